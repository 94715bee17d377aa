// The editors of the beam, the drag knife, the beam lead and the beam tabs against their
// records' field lists, by control id on Qt's offscreen platform: each field of the record that an
// editor shows, typed or ticked to another value, comes out of the editor's OK with that value and
// every other field of the record as it was. The fields are walked from the lists the records are
// written from; the table below says only where each editor shows a field.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/CDialogBeamLeadEdit.h"
#include "dialogs/cnc/CDialogBeamTabEdit.h"
#include "dialogs/cnc/CDialogCNCBeamEdit.h"
#include "dialogs/cnc/CDialogCNCDragEdit.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "tests/cnc/RecordFieldRefs.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

using namespace record_field_refs;

// How a field is entered in its control.
enum class Entry {
    Number,  // typed as it is stored (lengths in mm, feeds in mm/s with the feed unit mm/s)
    Degrees, // stored in radians, typed in degrees
    Toggle,  // a check box ticked or unticked
    Choice,  // a pair of radio buttons: `control` for 1, `other` for 0
};

struct Shown {
    std::string_view key;
    int control;
    Entry entry = Entry::Number;
    int other = 0;
};

struct EditorCase {
    const char* name;
    int dialogId;
    std::function<std::unique_ptr<GObject>()> make;
    std::function<FieldRefs()> fields;
    std::vector<Shown> shown;
};

std::unique_ptr<GObject> Beam() {
    auto beam = std::make_unique<GCNCBeam>("beam");
    beam->diameter = 0.25;
    beam->power = 60.0;
    beam->feedxy = 20.0;
    beam->direction = 1;
    beam->retractZ = 5.0;
    beam->depth = 1.0;
    beam->step_z = 0.5;
    beam->num = 1;
    return beam;
}

std::unique_ptr<GObject> Drag() {
    auto drag = std::make_unique<GCNCDrag>("drag");
    drag->feedxy = 20.0;
    drag->feedz = 5.0;
    drag->trail = 0.25;
    drag->align = 1.0;
    drag->retractZ = 5.0;
    drag->cut = 1.5;
    drag->swivel = 0.5;
    drag->tol = 0.25;
    drag->num = 1;
    return drag;
}

// A lead-out of its own, so that every value is shown.
std::unique_ptr<GObject> BeamLead() {
    auto lead = std::make_unique<GCNCBeamLead>("lead");
    lead->angIn = std::numbers::pi / 4;
    lead->lenIn = 2.0;
    lead->radIn = 1.0;
    lead->overlap = 0.5;
    lead->symmetry = false;
    lead->angOut = std::numbers::pi / 6;
    lead->lenOut = 4.0;
    lead->radOut = 3.0;
    return lead;
}

// A tab in no group: the dialog shows its own values.
std::unique_ptr<GObject> BeamTab() {
    auto tab = std::make_unique<GCNCBeamTab>("tab");
    tab->width = 3.0;
    tab->overhang = 1.0;
    tab->radius = 0.5;
    return tab;
}

std::unique_ptr<GObject> BeamTabGroup() {
    auto group = std::make_unique<GCNCBeamMTab>("group");
    group->width = 4.0;
    group->overhang = 1.5;
    group->radius = 0.75;
    return group;
}

template <class Object> FieldRefs SetFields() {
    FieldRefs refs;
    AddFields<GCNCSet>(refs, "", GCNCSetHeadFields(),
                       [](GObject& object) -> GCNCSet& { return static_cast<GCNCSet&>(object); });
    AddFields<Object>(refs, "", Object::RecordFields(),
                      [](GObject& object) -> Object& { return static_cast<Object&>(object); });
    return refs;
}

// The record's own fields of a lead or tab.
template <class Object> FieldRefs OwnFields() {
    FieldRefs refs;
    AddFields<Object>(refs, "", Object::RecordFields(),
                      [](GObject& object) -> Object& { return static_cast<Object&>(object); });
    return refs;
}

const EditorCase kEditorCases[] = {
    {"beam",
     kBeamDialogId,
     Beam,
     SetFields<GCNCBeam>,
     {{"diameter", kBeamDiameter},
      {"power", kBeamPower},
      {"feedxy", kBeamFeedXy},
      {"direction", kBeamReverse, Entry::Toggle},
      {"process1", kBeamProcess1, Entry::Toggle},
      {"process2", kBeamProcess2, Entry::Toggle},
      {"bstep", kBeamRetraction},
      {"depth", kBeamDepth},
      {"step_z", kBeamStepZ},
      {"num", kBeamLoops}}},
    {"drag knife",
     kDragDialogId,
     Drag,
     SetFields<GCNCDrag>,
     {{"feedxy", kDragFeedXy},
      {"feedz", kDragFeedZ},
      {"trail", kDragTrail},
      {"align", kDragAlign},
      {"right", kDragRight, Entry::Choice, kDragLeft},
      {"bstep", kDragRetreat},
      {"swivel", kDragContact},
      {"cut", kDragCut},
      {"tol", kDragAngleTolerance, Entry::Degrees},
      {"num", kDragLoops}}},
    {"beam lead",
     kBeamLeadDialogId,
     BeamLead,
     OwnFields<GCNCBeamLead>,
     {{"ang_in", kLeadAngleIn, Entry::Degrees},
      {"len_in", kLeadLengthIn},
      {"rad_in", kLeadRadiusIn},
      {"overlap", kLeadOverlap},
      {"ang_out", kLeadAngleOut, Entry::Degrees},
      {"len_out", kLeadLengthOut},
      {"rad_out", kLeadRadiusOut}}},
    {"beam tab",
     kBeamTabDialogId,
     BeamTab,
     OwnFields<GCNCBeamTab>,
     {{"width", kBeamTabWidth}, {"overhang", kBeamTabOverhang}, {"radius", kBeamTabRadius}}},
    {"beam tab group",
     kBeamTabGroupDialogId,
     BeamTabGroup,
     OwnFields<GCNCBeamMTab>,
     {{"width", kBeamTabWidth}, {"overhang", kBeamTabOverhang}, {"radius", kBeamTabRadius}}},
};

const Shown* ShownIn(const EditorCase& editor, const std::string& key) {
    for (const Shown& shown : editor.shown) {
        if (shown.key == key)
            return &shown;
    }
    return nullptr;
}

void Enter(CDialogObjectEdit& dialog, const Shown& shown, double value) {
    if (shown.entry == Entry::Toggle) {
        dialog.Require<QAbstractButton>(shown.control).click();
        return;
    }
    if (shown.entry == Entry::Choice) {
        dialog.Require<QAbstractButton>(value != 0.0 ? shown.control : shown.other).click();
        return;
    }
    const double typed = shown.entry == Entry::Degrees ? value * 180.0 / std::numbers::pi : value;
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", typed);
    TypeInto(dialog, shown.control, text);
}

std::unique_ptr<ObjectEditDialog> Open(DriverDrawing& drawing, int dialogId,
                                       std::unique_ptr<GObject> object) {
    ObjectDialogRegistry registry;
    RegisterCncDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(dialogId);
    EXPECT_NE(factory, nullptr) << dialogId;
    return factory ? (*factory)(drawing.model, std::move(object)) : nullptr;
}

TEST(RecordFieldEditors, EveryShownFieldChangedAloneLeavesTheOkWithThatChangeOnly) {
    const ToolTableScope technology;
    // Feeds in mm/s, as the records hold them; both process boxes shown.
    gCNCConfig.feed_unit = 0;
    gCNCConfig.process1 = gCNCConfig.process2 = true;
    for (const EditorCase& editor : kEditorCases) {
        SCOPED_TRACE(editor.name);
        const FieldRefs fields = editor.fields();
        // The table names only fields of the record.
        for (const Shown& shown : editor.shown) {
            bool listed = false;
            for (const FieldRef& field : fields)
                listed = listed || field.name == shown.key;
            EXPECT_TRUE(listed) << shown.key << " is no field of the record";
        }
        for (const FieldRef& field : fields) {
            const Shown* shown = ShownIn(editor, field.name);
            if (!shown)
                continue;
            SCOPED_TRACE(field.name);
            const std::unique_ptr<GObject> original = editor.make();
            const double value = ChangedValue(field.spec, field.get(*original));
            DriverDrawing drawing;
            DialogRun run = RunObjectDialog(Open(drawing, editor.dialogId, original->Clone()),
                                            [&](CDialogObjectEdit& dialog) { Enter(dialog, *shown, value); });
            EXPECT_TRUE(drawing.messages.shown.empty());
            EXPECT_TRUE(run.ok);
            EXPECT_TRUE(run.changed);
            ASSERT_NE(run.object, nullptr);
            EXPECT_NEAR(field.get(*run.object), value, 1e-9);
            for (const FieldRef& other : fields) {
                if (other.name != field.name) {
                    EXPECT_EQ(ValueOf(other, *run.object), ValueOf(other, *original)) << other.name;
                }
            }
        }
    }
}

} // namespace
