// The beam lead dialog as a user drives it, by control id on Qt's offscreen platform: the angles'
// rule, "same as Lead In" and what unticking it shows, the overlap's sign, and the untouched OK.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include <QCheckBox>
#include <QLineEdit>

#include "cnc/GCNCLead.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CDialogBeamLeadEdit.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

// Angles are stored in radians, while the dialog's fields show and take degrees.
constexpr double kPi = std::numbers::pi;

// Lead-in 45°, 2 mm, radius 1, overlap 0.5; lead-out 30°, 4 mm, radius 3, not the same.
std::unique_ptr<GCNCBeamLead> Lead(bool same) {
    // The lead-in and lead-out values differ in every field, so a value taken from the wrong side
    // shows up in a comparison.
    auto lead = std::make_unique<GCNCBeamLead>("lead");
    lead->angIn = kPi / 4;
    lead->lenIn = 2.0;
    lead->radIn = 1.0;
    lead->overlap = 0.5;
    // Even with the flag set the lead-out keeps its own values, which the unticking test relies
    // on.
    lead->symmetry = same;
    lead->angOut = kPi / 6;
    lead->lenOut = 4.0;
    lead->radOut = 3.0;
    return lead;
}

// What a dialog run leaves behind: whether it reported a change, and the lead, now owned by the
// test.
struct LeadRun {
    bool changed = false;
    std::unique_ptr<GCNCBeamLead> lead;
};

// Runs the dialog through the registered factory rather than by constructing it, so a missing
// registration fails here too. The edit callback acts as the user before OK, and no message box
// may appear.
LeadRun RunLead(std::unique_ptr<GCNCBeamLead> lead, const std::function<void(CDialogObjectEdit&)>& edit) {
    DriverDrawing drawing;
    ObjectDialogRegistry registry;
    RegisterCncDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(kBeamLeadDialogId);
    // A fatal ASSERT needs a function returning void, so a missing factory is only recorded here.
    EXPECT_NE(factory, nullptr);
    DialogRun run = RunObjectDialog((*factory)(drawing.model, std::move(lead)), edit);
    EXPECT_TRUE(drawing.messages.shown.empty());
    // Ownership passes from the base pointer to a typed one. The cast holds because the factory
    // was handed a beam lead.
    return {run.changed, std::unique_ptr<GCNCBeamLead>(static_cast<GCNCBeamLead*>(run.object.release()))};
}

// The sign is dropped first and the magnitude is then held to 90 degrees: -30 is stored as 30, and
// -200 becomes 200 and then 90.
TEST(BeamLeadDialog, AnglesAreMagnitudesUpToARightAngle) {
    const ToolTableScope technology;
    const struct {
        const char* typed;
        double angIn;
    } cases[] = {{"120", kPi / 2}, {"-30", kPi / 6}, {"90", kPi / 2},  {"10", kPi / 18},
                 {"45", kPi / 4},  {"0", 0.0},       {"-200", kPi / 2}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        const LeadRun run = RunLead(Lead(false), [&](CDialogObjectEdit& d) {
            TypeInto(d, kLeadAngleIn, row.typed);
            TypeInto(d, kLeadAngleOut, row.typed);
        });
        // Every row is a change, even 45, which equals the stored lead-in angle: the same text
        // also goes into the lead-out, where 30 was stored.
        EXPECT_TRUE(run.changed);
        EXPECT_NEAR(run.lead->angIn, row.angIn, 1e-12);
        EXPECT_NEAR(run.lead->angOut, row.angIn, 1e-12);
    }
}

TEST(BeamLeadDialog, SameAsLeadInStoresTheLeadInAsLeadOut) {
    const ToolTableScope technology;
    const LeadRun run = RunLead(Lead(false), [](CDialogObjectEdit& d) {
        d.Control<QCheckBox>(kLeadSameAsIn)->click();
        EXPECT_FALSE(d.Control<QLineEdit>(kLeadAngleOut)->isEnabled());
        EXPECT_EQ(FieldText(d, kLeadAngleOut), "- ? -");
        // The length is typed after the box is ticked. The lead-out still ends at 2.5 and not 2.0,
        // so the copy has to use the lead-in as it stands at OK.
        TypeInto(d, kLeadLengthIn, "2.5");
    });
    EXPECT_TRUE(run.changed);
    EXPECT_TRUE(run.lead->symmetry);
    EXPECT_EQ(run.lead->angOut, run.lead->angIn);
    EXPECT_EQ(run.lead->lenOut, 2.5);
    EXPECT_EQ(run.lead->radOut, 1.0);
}

TEST(BeamLeadDialog, UntickingSameShowsTheStoredLeadOut) {
    const ToolTableScope technology;
    const LeadRun run = RunLead(Lead(true), [](CDialogObjectEdit& d) {
        EXPECT_EQ(FieldText(d, kLeadLengthOut), "- ? -");
        // A new lead-in length while the box is ticked must not leak into the stored lead-out,
        // which is still 4 when the box is cleared.
        TypeInto(d, kLeadLengthIn, "7");
        d.Control<QCheckBox>(kLeadSameAsIn)->click();
        EXPECT_TRUE(d.Control<QLineEdit>(kLeadLengthOut)->isEnabled());
        EXPECT_EQ(FieldText(d, kLeadAngleOut), "30.00");
        EXPECT_EQ(FieldText(d, kLeadLengthOut), "4.000");
        EXPECT_EQ(FieldText(d, kLeadRadiusOut), "3.000");
    });
    EXPECT_FALSE(run.lead->symmetry);
    EXPECT_EQ(run.lead->lenIn, 7.0);
    EXPECT_EQ(run.lead->angOut, kPi / 6);
    EXPECT_EQ(run.lead->lenOut, 4.0);
}

// Unlike the angles, the overlap may be negative and is stored with its sign. An empty field means
// undefined, not zero.
TEST(BeamLeadDialog, TheOverlapKeepsItsSignAndAnEmptyOneIsTheMarker) {
    const ToolTableScope technology;
    const struct {
        const char* typed;
        double overlap;
    } cases[] = {{"-0.3", -0.3}, {"", CNCUndefined}, {"1.25", 1.25}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        const LeadRun run =
            RunLead(Lead(false), [&](CDialogObjectEdit& d) { TypeInto(d, kLeadOverlap, row.typed); });
        EXPECT_TRUE(run.changed);
        EXPECT_DOUBLE_EQ(run.lead->overlap, row.overlap);
    }
}

TEST(BeamLeadDialog, AnUntouchedOkWritesNothing) {
    const ToolTableScope technology;
    for (bool same : {false, true}) {
        SCOPED_TRACE(same);
        auto lead = Lead(same);
        // The field shows this angle as 7.07 degrees, which would read back as about 0.12339. The
        // exact comparison at the end therefore fails if OK writes the shown text back.
        lead->angIn = 0.123456789; // more digits than the field shows
        if (same) {
            // A lead written with "same as Lead In" holds the lead-in as its lead-out.
            lead->angOut = lead->angIn;
            lead->lenOut = lead->lenIn;
            lead->radOut = lead->radIn;
        }
        const LeadRun run = RunLead(std::move(lead), [](CDialogObjectEdit&) {});
        EXPECT_FALSE(run.changed);
        EXPECT_EQ(run.lead->angIn, 0.123456789);
    }
}

} // namespace
