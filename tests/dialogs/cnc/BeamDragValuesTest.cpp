// The beam and drag-knife editors' value rules and checks without a platform: the power kept
// within 0..100 %, the ordered problem lines of both checks, and what a written set keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/BeamDragValues.h"
#include "dialogs/cnc/CncDialogTexts.h"

namespace {

using Id = CncDialogStringId;
constexpr double kTolerance = 0.01;

// Values outside the range move to the nearer end, so 150 becomes 100, and values inside pass
// unrounded, as 99.5 shows. The marker for an undefined number has to become 0 rather than reach
// the beam as a power.
TEST(BeamDragValues, PowerStaysWithinZeroAndHundredPercent) {
    const struct {
        double read;
        double power;
    } cases[] = {{150.0, 100.0}, {20.0, 20.0}, {100.0, 100.0}, {0.0, 0.0}, {CNCUndefined, 0.0}, {99.5, 99.5}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.read);
        EXPECT_DOUBLE_EQ(BeamPowerWithin(row.read), row.power);
    }
}

// Every value the beam check looks at is good here, so a case reports only what its own edit
// spoils. The power keeps its default because the check does not read it.
BeamValues CompleteBeam() {
    BeamValues values;
    values.diameter = 0.2;
    values.feedxy = 20.0;
    values.bstep = 5.0;
    values.depth = 1.0;
    values.step_z = 0.5;
    values.num = 1u;
    return values;
}

// The whole list of lines is compared, so a missing line, an extra one or a changed order each
// fail the case. The order matters because the user reads the lines in that sequence.
TEST(BeamDragValues, BeamCheckListsEachProblemInItsOrder) {
    struct Case {
        const char* why;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*edit)(BeamValues&);
        std::vector<Id> lines;
    };
    const Case cases[] = {
        {"complete", [](BeamValues&) {}, {}},
        {"no diameter, no feed",
         [](BeamValues& v) {
             // A diameter of zero and an undefined one count alike as missing; the row further
             // down covers the marker.
             v.diameter = 0.0;
             v.feedxy = CNCUndefined;
         },
         {Id::CheckBeamDiameter, Id::CheckRoughFeedXY}},
        {"diameter below the tolerance", [](BeamValues& v) { v.diameter = 0.005; }, {Id::CheckBeamDiameter}},
        {"no diameter set", [](BeamValues& v) { v.diameter = CNCUndefined; }, {Id::CheckBeamDiameter}},
        {"no retraction height", [](BeamValues& v) { v.bstep = CNCUndefined; }, {Id::CheckBackstep}},
        {"no depth", [](BeamValues& v) { v.depth = CNCUndefined; }, {Id::CheckDepth}},
        {"zero loops", [](BeamValues& v) { v.num = 0u; }, {Id::CheckLoopCount}},
        {"no loop count read", [](BeamValues& v) { v.num = std::nullopt; }, {Id::CheckLoopCount}},
        {"no Z step", [](BeamValues& v) { v.step_z = CNCUndefined; }, {Id::CheckLoopStepZ}},
        {"the power is not checked", [](BeamValues& v) { v.power = 0.0; }, {}},
        {"everything missing",
         [](BeamValues& v) {
             // Resetting to the defaults is what takes away the diameter and the feed. The four
             // assignments after it remove the rest by hand, so the expected list holds all six
             // lines in order.
             v = BeamValues{};
             v.bstep = CNCUndefined;
             v.depth = CNCUndefined;
             v.step_z = CNCUndefined;
             v.num = std::nullopt;
         },
         {Id::CheckBeamDiameter, Id::CheckRoughFeedXY, Id::CheckBackstep, Id::CheckDepth, Id::CheckLoopCount,
          Id::CheckLoopStepZ}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // Each row edits a fresh complete set, so no damage carries over from the row before.
        BeamValues values = CompleteBeam();
        row.edit(values);
        EXPECT_EQ(BeamParameterProblems(values, kTolerance), row.lines);
    }
}

// The feeds are not set here, yet the "complete" row expects no lines: the default feeds pass the
// check. The contact depth of 0.5 lies well above the cut of 1.5, which leaves room for the rows
// that move one past the other.
DragValues CompleteDrag() {
    DragValues values;
    values.trail = 0.25;
    values.bstep = 5.0;
    values.cut = 1.5;
    values.swivel = 0.5;
    values.num = 1u;
    return values;
}

// The contact depth may reach the cut plus the tolerance: 1.505 against 1.5 passes, 2.0 does not.
// An undefined cut gives nothing to compare with, so only the depth line appears; a cut of zero is
// a number, and the contact depth of 0.5 exceeds it, so both lines appear.
TEST(BeamDragValues, DragCheckListsEachProblemInItsOrder) {
    struct Case {
        const char* why;
        void (*edit)(DragValues&);
        std::vector<Id> lines;
    };
    const Case cases[] = {
        {"complete", [](DragValues&) {}, {}},
        {"contact below the cut", [](DragValues& v) { v.swivel = 2.0; }, {Id::CheckContactDepth}},
        {"contact at the cut", [](DragValues& v) { v.swivel = 1.5; }, {}},
        {"contact within the tolerance of the cut", [](DragValues& v) { v.swivel = 1.505; }, {}},
        {"undefined cut: the depth, not the contact",
         [](DragValues& v) { v.cut = CNCUndefined; },
         {Id::CheckDepth}},
        {"zero cut and a contact depth",
         [](DragValues& v) { v.cut = 0.0; },
         {Id::CheckDepth, Id::CheckContactDepth}},
        {"no retreat height", [](DragValues& v) { v.bstep = 0.0; }, {Id::CheckBackstep}},
        {"no trail", [](DragValues& v) { v.trail = 0.0; }, {Id::CheckDragOffset}},
        {"no loop count read", [](DragValues& v) { v.num = std::nullopt; }, {Id::CheckLoopCount}},
        {"no feeds",
         [](DragValues& v) {
             // The feeds must be set to the marker explicitly, since their defaults count as
             // valid.
             v.feedxy = CNCUndefined;
             v.feedz = CNCUndefined;
         },
         {Id::CheckRoughFeedXY, Id::CheckRoughFeedZ}},
        {"everything missing",
         [](DragValues& v) {
             v.bstep = 0.0;
             v.trail = 0.0;
             v.cut = 0.0;
             // A contact depth of 1.0 against a cut of 0 keeps the contact line in the list beside
             // the depth line.
             v.swivel = 1.0;
             v.num = 0u;
             v.feedxy = CNCUndefined;
             v.feedz = CNCUndefined;
         },
         {Id::CheckBackstep, Id::CheckDragOffset, Id::CheckDepth, Id::CheckContactDepth, Id::CheckLoopCount,
          Id::CheckRoughFeedXY, Id::CheckRoughFeedZ}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        DragValues values = CompleteDrag();
        row.edit(values);
        EXPECT_EQ(DragParameterProblems(values, kTolerance), row.lines);
    }
}

// An empty optional means that no loop count could be read from the field. It must neither count
// as a change nor overwrite the count the set already has.
TEST(BeamDragValues, WithoutALoopCountTheSetKeepsItsOwn) {
    GCNCBeam beam;
    beam.num = 4;
    BeamValues beamValues = BeamValues::From(beam);
    beamValues.num = std::nullopt;
    EXPECT_TRUE(beamValues.SameAs(beam));
    // Changing the depth shows that storing still writes the other values while the count stays at
    // 4.
    beamValues.depth = 2.0;
    beamValues.StoreIn(beam);
    EXPECT_EQ(beam.num, 4u);
    EXPECT_DOUBLE_EQ(beam.depth, 2.0);

    GCNCDrag drag;
    drag.num = 3;
    DragValues dragValues = DragValues::From(drag);
    dragValues.num = std::nullopt;
    EXPECT_TRUE(dragValues.SameAs(drag));
    // Zero is a count that was read, so it differs from the stored 3; only the empty optional is
    // passed over.
    dragValues.num = 0u;
    EXPECT_FALSE(dragValues.SameAs(drag));
    dragValues.num = std::nullopt;
    dragValues.StoreIn(drag);
    EXPECT_EQ(drag.num, 3u);
}

// Each edit touches one field, which SameAs must notice and StoreIn must carry over. A field added
// to either value struct needs a row in its list, or an edit to it could be lost without a failing
// test.
TEST(BeamDragValues, EveryBeamAndDragValueCountsAsAChange) {
    GCNCBeam beam;
    // The beam gets a feed of its own so that the row adding 1.0 starts from a defined number.
    beam.feedxy = 20.0;
    // The values are taken once and copied for each row; the beam itself is never edited, so it
    // stays the reference to compare with.
    const BeamValues beamShown = BeamValues::From(beam);
    void (*beamEdits[])(BeamValues&) = {
        [](BeamValues& v) { v.type = 3; },        [](BeamValues& v) { v.diameter += 0.1; },
        [](BeamValues& v) { v.power += 1.0; },    [](BeamValues& v) { v.feedxy += 1.0; },
        [](BeamValues& v) { v.process1 = true; }, [](BeamValues& v) { v.process2 = true; },
        [](BeamValues& v) { v.bstep += 1.0; },    [](BeamValues& v) { v.depth += 1.0; },
        [](BeamValues& v) { v.step_z += 1.0; },   [](BeamValues& v) { v.num = 7u; },
        [](BeamValues& v) { v.direction = -1; },
    };
    int index = 0;
    for (auto edit : beamEdits) {
        SCOPED_TRACE(index++);
        BeamValues values = beamShown;
        EXPECT_TRUE(values.SameAs(beam));
        edit(values);
        EXPECT_FALSE(values.SameAs(beam));
        // The values go into a newly built set. If StoreIn skipped the edited field, that set
        // would still hold its default there and the comparison below would fail.
        GCNCBeam written;
        values.StoreIn(written);
        EXPECT_TRUE(values.SameAs(written));
    }

    GCNCDrag drag;
    const DragValues dragShown = DragValues::From(drag);
    void (*dragEdits[])(DragValues&) = {
        [](DragValues& v) { v.trail += 0.1; },  [](DragValues& v) { v.align += 1.0; },
        [](DragValues& v) { v.right = true; },  [](DragValues& v) { v.bstep += 1.0; },
        [](DragValues& v) { v.swivel += 1.0; }, [](DragValues& v) { v.cut = 2.0; },
        [](DragValues& v) { v.tol += 0.1; },    [](DragValues& v) { v.num = 2u; },
        [](DragValues& v) { v.feedxy += 1.0; }, [](DragValues& v) { v.feedz += 1.0; },
    };
    // The trace number starts again at zero, so it gives the row within the drag list.
    index = 0;
    for (auto edit : dragEdits) {
        SCOPED_TRACE(index++);
        DragValues values = dragShown;
        EXPECT_TRUE(values.SameAs(drag));
        edit(values);
        EXPECT_FALSE(values.SameAs(drag));
        GCNCDrag written;
        values.StoreIn(written);
        EXPECT_TRUE(values.SameAs(written));
    }
}

// Clone has to copy the relay switches along with the rest. A copy that started with default
// relays would lack the ones set here and Equals would fail. The start and end relays are both
// covered for the beam.
TEST(BeamDragValues, ACopyOfABeamOrDragSetKeepsItsRelays) {
    GCNCBeam beam;
    beam.control.startRelays[1] = 1;
    beam.control.endRelays[4] = 1;
    const auto beamCopy = beam.Clone();
    EXPECT_TRUE(static_cast<GCNCBeam&>(*beamCopy).control.Equals(beam.control));
    GCNCDrag drag;
    drag.control.startRelays[7] = 1;
    const auto dragCopy = drag.Clone();
    EXPECT_TRUE(static_cast<GCNCDrag&>(*dragCopy).control.Equals(drag.control));
}

TEST(BeamDragValues, SameAsLeadInCopiesTheLeadInOnly) {
    // The initializer gives the lead-in angle, length and radius, the overlap, the "same" flag,
    // then the lead-out angle, length and radius. With the flag set, 1.2, 4.0 and 3.0 give way to
    // 0.5, 2.0 and 1.0, and the negative overlap is untouched.
    BeamLeadValues values{0.5, 2.0, 1.0, -0.3, true, 1.2, 4.0, 3.0};
    values.ApplySymmetry();
    EXPECT_EQ(values.angOut, 0.5);
    EXPECT_EQ(values.lenOut, 2.0);
    EXPECT_EQ(values.radOut, 1.0);
    EXPECT_EQ(values.overlap, -0.3);
    // Without the flag the call leaves the lead-out as it was given.
    BeamLeadValues apart{0.5, 2.0, 1.0, 0.3, false, 1.2, 4.0, 3.0};
    apart.ApplySymmetry();
    EXPECT_EQ(apart.angOut, 1.2);
    EXPECT_EQ(apart.lenOut, 4.0);
    EXPECT_EQ(apart.radOut, 3.0);
}

} // namespace

namespace {

// The language is passed with each call, 0 for German and 1 for English, so the test does not
// depend on the current interface language. The check lines carry their own dash and line break
// because they are joined into one message.
TEST(BeamDragValues, TheCheckLinesAndLabelsAreSpeltRight) {
    const struct {
        Id id;
        int language;
        const char* text;
    } cases[] = {
        {Id::CheckBeamDiameter, 0, "- der Durchmesser des Schneidstrahls ist nicht definiert\n"},
        {Id::CheckLoopStepZ, 0, "- die Zustellung Z je Durchlauf ist nicht definiert\n"},
        {Id::CheckLoopStepZ, 1, "- Z infeed per loop is not defined\n"},
        {Id::DragAngleToleranceLabel, 1, "Angle Tolerance\nto lift Cutter for Swiveling"},
        {Id::TabMachine, 1, "Machine"},
        {Id::TabCuttingParameters, 0, "Schneidparameter"},
    };
    for (const auto& row : cases) {
        // The enum is traced as a number, which is the id to look up in the text table when a row
        // fails.
        SCOPED_TRACE(static_cast<int>(row.id));
        EXPECT_EQ(AppText(row.id, row.language), row.text);
    }
}

} // namespace
