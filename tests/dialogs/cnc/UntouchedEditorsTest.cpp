// An OK that follows no touch on the drilling, carving, beam cutting and drag-knife editors: the
// operation is written as it came in, byte for byte, and the values the editor read back from its
// pages are the stored ones bit for bit, with values no field shows as they are, values at the
// ends of what the fields take and values a field would not take when typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CDialogCNCBeamEdit.h"
#include "dialogs/cnc/CDialogCNCCarveEdit.h"
#include "dialogs/cnc/CDialogCNCDragEdit.h"
#include "dialogs/cnc/CDialogCNCDrillEdit.h"
#include "model/GObjectRecord.h"
#include "tests/dialogs/cnc/CncEditorDriver.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Opens each of four operation editors on a stored set, presses OK without touching a field, and
// compares the result with copies taken beforehand. A table row first adjusts the set, and
// sometimes the global configuration; the values are then copied, and the set moves into
// ExpectAnUntouchedOkKeeps, which drives the editor and gets the set back. The editor's own values
// are compared through a callback while it still exists, the written record afterwards. The
// fixture supplies the tools and the material and keeps the changed globals from leaking into
// other tests.
constexpr double kThird = 1.0 / 3.0;
// Like a third, a seventh has no finite decimal form, so a value re-read from a field's text with
// a few decimals would differ from the stored one.
constexpr double kSeventh = 1.0 / 7.0;
// 4294967295 does not fit a signed 32-bit integer, so a loop count handled as one along the way
// would be caught.
constexpr uint32_t kMostLoops = std::numeric_limits<uint32_t>::max();

// Gives the bytes that are compared. The sets before and after the editor go through this same
// call and file version, so a difference can come only from the object.
std::string Written(GObject& object) {
    TestTextStream stream;
    object.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    return stream.Contents();
}

// The editor opened on the set as the dispatcher opens it, confirmed without a touch. `read`
// looks at the editor after its OK; the set comes back unchanged.
template <class Editor, class Set>
void ExpectAnUntouchedOkKeeps(std::unique_ptr<Set> set, const std::function<void(Editor&)>& read) {
    // Declared before the editor and therefore destroyed after it, as the editor is built on this
    // drawing's model.
    EditorDrawing drawing;
    // The same name as the fixture's only material and the tools' cutting data. The check further
    // down that no material change is handed over starts from this one.
    drawing.model.SetMaterial("Steel");
    // Has to be taken now: the set is moved into the editor below, and the pointer is null from
    // then on.
    const std::string before = Written(*set);
    auto editor = std::make_unique<Editor>(drawing.model, std::move(set));
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        // The editor must be shown first, because isVisible() below is what tells a refused OK
        // from an accepted one.
        editor->show();
        ClickControl(*editor, kDialogOk);
        // Reads the editor even if OK was refused, so a failure also shows which values differ.
        read(*editor);
        // A refused OK leaves the editor open. Cancel closes it so that the script returns a final
        // result, and the expectation on Run then fails.
        if (editor->isVisible())
            ClickControl(*editor, kDialogCancel);
        return editor->result();
    };
    EXPECT_TRUE(editor->Run(runner));
    // A message box counts as a failure even if the editor closed, and its text is printed to show
    // what the editor objected to.
    EXPECT_TRUE(drawing.messages.shown.empty())
        << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
    // Pressing OK alone must not count as an edit, neither of the operation nor of the drawing's
    // material.
    EXPECT_FALSE(editor->Changed());
    EXPECT_FALSE(editor->TakeDocumentChanges().material.has_value());
    // Takes ownership back from the editor. A failed assertion on the next line leaves only this
    // helper, so the calling test goes on with its next row.
    std::unique_ptr<GObject> after = editor->TakeObject();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Written(*after), before);
}

// Compares doubles with == on purpose: a tolerance would hide the small rounding that these tests
// look for. The stage name labels the failure, since the same lines serve several stages.
void ExpectSameSteps(const CNCStepParams& read, const CNCStepParams& stored, const char* stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(read.stepxy, stored.stepxy);
    EXPECT_EQ(read.start, stored.start);
    EXPECT_EQ(read.depth, stored.depth);
    EXPECT_EQ(read.stepz, stored.stepz);
    EXPECT_EQ(read.angle, stored.angle);
    EXPECT_EQ(read.radius, stored.radius);
    EXPECT_EQ(read.chamz, stored.chamz);
    EXPECT_EQ(read.dirz, stored.dirz);
}

// The values of the milling block the drilling and carving pages show, read back bit for bit.
void ExpectSameMachining(const CNCMachiningParams& read, const CNCMachiningParams& stored) {
    EXPECT_EQ(read.bstep, stored.bstep);
    EXPECT_EQ(read.mstart, stored.mstart);
    EXPECT_EQ(read.tol, stored.tol);
    EXPECT_EQ(read.angle, stored.angle);
    EXPECT_EQ(read.pathType, stored.pathType);
    // Walks pairs of pointers, so one body checks all three tools without copying them, and the
    // trace names the tool that differs.
    for (const auto& [name, r, s] : {std::tuple{"rough tool", &read.roughTool, &stored.roughTool},
                                     std::tuple{"finish tool", &read.finishTool, &stored.finishTool},
                                     std::tuple{"edge tool", &read.edgeTool, &stored.edgeTool}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(r->Equals(*s));
        // Compared separately, so that the check of the angle does not depend on what Equals
        // covers.
        EXPECT_EQ(r->angle, s->angle);
    }
}

// ---- Shared technology ---------------------------------------------------------------------------

struct UntouchedEditors : testing::Test {
    // The members below are built before this body runs, so the scope has already saved and
    // emptied the global tool table when the three tools are added.
    UntouchedEditors() {
        // Numbers, names, types and diameters are the same as in the tools that OddBore and
        // OddEngraving store. Change them in both places, or the stored tools no longer correspond
        // to the table.
        CNCTool mill = MakeTool(3, "Mill6", CNCToolEndMill, 6.0);
        CNCTool thread = MakeTool(5, "Thread5", 8, 5.0);
        CNCTool vtool = MakeTool(9, "V10", CNCToolEngraver, 10.0);
        // These two values match the tip of 0 and the angle of 90 that OddEngraving gives its
        // finishing tool.
        vtool.d = 0.0;
        vtool.W = 90.0;
        // Pointers are used so that the cutting data goes into the tool itself before it is copied
        // into the table; looping over values would change a temporary copy.
        for (CNCTool* tool : {&mill, &thread, &vtool}) {
            tool->materials.push_back(RoughData("Steel", 8000, 1.0, 1.0));
            gToolTable.tools.push_back(*tool);
        }
        gToolTable.materials.materials.resize(1);
        gToolTable.materials.materials[0].name = "Steel";
    }

    const UiLanguageScope english{1};
    // Saves the technology globals when the fixture is built and restores them when it is
    // destroyed, also after a failed test.
    ToolTableScope scope;
};

CNCToolParams Tool(int32_t type, const char* name, int32_t number, double diameter) {
    CNCToolParams tool;
    tool.type = type;
    tool.name = name;
    tool.number = number;
    tool.dia = diameter;
    // Speed and feeds differ deliberately from the table's 8000, 20 and 5. An editor that refilled
    // them from the tool's cutting data on opening or on OK would fail the comparison.
    tool.rev = 8000.0 + kThird;
    tool.feedxy = 100.0 / 7.0;
    tool.feedz = kThird;
    return tool;
}

// ---- Drilling ------------------------------------------------------------------------------------

// An M8 thread over a core hole with a counterbore and a chamfer, every length odd.
std::unique_ptr<GCNCBore> OddBore() {
    // Each call returns a fresh set, so a table row can change it without affecting the next.
    // Drilling, thread and edge stages are all switched on, which gives every stage values to
    // keep.
    auto set = std::make_unique<GCNCBore>("holes");
    CNCMachiningParams& params = set->params;
    params.pathType = CNCPathDrill;
    params.bstep = 5.0 + kThird;
    params.mstart = 2.0 * kSeventh;
    params.angle = 3.0 + kThird;
    params.roughToolOn = params.roughOn = true;
    params.roughTool = Tool(CNCToolEndMill, "Mill6", 3, 6.0);
    params.rough.stepxy = kThird;
    params.rough.stepz = 2.0 * kThird;
    // The same 12 + 1/7 as bore.t3 below; keep the two equal when changing either.
    params.rough.depth = 12.0 + kSeventh;
    params.finishToolOn = params.finishOn = true;
    params.finishTool = Tool(8, "Thread5", 5, 5.0);
    params.finish.stepxy = 0.5 + kSeventh;
    params.edgeToolOn = true;
    params.edgeType = 1;
    params.edgeTool = Tool(CNCToolEndMill, "Mill6", 3, 6.0);
    params.edge.stepxy = kThird;
    params.edge.radius = 0.5 + kSeventh;
    params.edge.chamz = kSeventh;
    CNCBoreParams& bore = set->bore;
    bore.dn = 8.0;
    bore.p = 1.25;
    // Differs from 6.8 only in the ninth decimal. A field with three decimals shows 6.800, and a
    // value taken from that text would lose the difference.
    bore.dc = 6.8 + 1e-9;
    bore.ds = 10.0 + kThird;
    bore.sink = true;
    // The four values t0 to t3 rise, about 0.143, 3.333, 10.143 and 12.143. A row that changes one
    // of them should keep this in mind.
    bore.t0 = kSeventh;
    bore.t1 = 3.0 + kThird;
    bore.t2 = 10.0 + kSeventh;
    bore.t3 = 12.0 + kSeventh;
    bore.bs = kThird;
    bore.rt = 4.0 + kSeventh;
    return set;
}

void ExpectSameBore(const CNCBoreParams& read, const CNCBoreParams& stored) {
    // All comparisons share one line of code, so the name in the message is what tells which value
    // differs.
    for (const auto& [name, r, s] :
         {std::tuple{"dn", read.dn, stored.dn}, std::tuple{"dc", read.dc, stored.dc},
          std::tuple{"ds", read.ds, stored.ds}, std::tuple{"bs", read.bs, stored.bs},
          std::tuple{"rt", read.rt, stored.rt}, std::tuple{"p", read.p, stored.p},
          std::tuple{"t0", read.t0, stored.t0}, std::tuple{"t1", read.t1, stored.t1},
          std::tuple{"t2", read.t2, stored.t2}, std::tuple{"t3", read.t3, stored.t3}})
        EXPECT_EQ(r, s) << name;
}

// The rows vary what is shown: the feed unit, the counterbore, the thread's direction and zero
// lengths. Each starts from a new OddBore and changes only what its name says.
TEST_F(UntouchedEditors, TheDrillingEditorKeepsEveryStoredValue) {
    const struct {
        const char* name;
        std::function<void(GCNCBore&)> set;
    } rows[] = {
        {"odd lengths, counterbore, chamfer", [](GCNCBore&) {}},
        {"no counterbore, a pitch the table lacks, feeds in inch/min",
         [](GCNCBore& set) {
             // The stored feeds do not change with the unit; only their display does. A feed
             // converted for the field and back again could differ in its last bits, which the
             // exact comparison would notice.
             gCNCConfig.feed_unit = 4;
             set.bore.sink = false;
             set.bore.t1 = 0.0;
             set.bore.p = 1.0 + kSeventh;
         }},
        {"a thread milled down, left-handed, feeds in 0.1 mm/s, zero lengths",
         [](GCNCBore& set) {
             gCNCConfig.feed_unit = 1;
             set.bore.left = true;
             set.bore.down = true;
             // Zero is a stored value here and must come back as 0, not as an empty entry.
             set.bore.t0 = 0.0;
             set.params.edge.radius = 0.0;
             set.params.bstep = 0.0;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows change the feed unit, so the configuration is reset first; otherwise one row's unit
        // would carry over into the next.
        gCNCConfig = CNCConfig();
        std::unique_ptr<GCNCBore> set = OddBore();
        row.set(*set);
        // Copied after the row's changes and before the set is moved away. A copy taken earlier
        // would miss the changes, a later one would read through a null pointer.
        const CNCMachiningParams params = set->params;
        const CNCBoreParams bore = set->bore;
        // The editor type is named explicitly because it cannot be deduced from a lambda passed as
        // std::function.
        ExpectAnUntouchedOkKeeps<CDialogCNCDrillEdit, GCNCBore>(
            std::move(set), [&](CDialogCNCDrillEdit& editor) {
                ExpectSameMachining(editor.WorkingCopy(), params);
                ExpectSameSteps(editor.WorkingCopy().finish, params.finish, "thread");
                ExpectSameSteps(editor.WorkingCopy().edge, params.edge, "edge");
                ExpectSameBore(editor.Bore(), bore);
            });
    }
}

// ---- Carving -------------------------------------------------------------------------------------

// A bottom pocket and the carving with the V tool, every value odd.
std::unique_ptr<GCNCCarve> OddEngraving() {
    auto set = std::make_unique<GCNCCarve>();
    CNCMachiningParams& params = set->params;
    params.pathType = CNCPathPocketParallel;
    params.bstep = 5.0 + kThird;
    params.mstart = kSeventh;
    // About 0.01143, so rounding to three decimals would already change it.
    params.tol = 0.01 + kSeventh / 100.0;
    params.roughToolOn = params.roughOn = true;
    params.roughTool = Tool(CNCToolEndMill, "Mill6", 3, 6.0);
    params.rough.stepxy = 2.0 + kThird;
    params.rough.start = kSeventh;
    params.rough.depth = 2.0 + kThird;
    params.rough.stepz = 1.0 + kSeventh;
    params.finishToolOn = params.finishOn = true;
    params.finishTool = Tool(CNCToolEngraver, "V10", 9, 10.0);
    params.finishTool.tip = 0.0;
    params.finishTool.angle = 90.0;
    // Copies start, depth and step from the bottom stage, so it has to follow the lines that fill
    // rough. It is a one-time copy: when a row changes rough later, the finishing values stay.
    params.finish = params.rough;
    params.finish.stepxy = 1.0 + kSeventh;
    return set;
}

TEST_F(UntouchedEditors, TheCarvingEditorKeepsEveryStoredValue) {
    const struct {
        const char* name;
        std::function<void(GCNCCarve&)> set;
    } rows[] = {
        {"odd values, contour-parallel", [](GCNCCarve&) {}},
        {"axis-parallel at an odd angle, feeds in mm/min",
         [](GCNCCarve& set) {
             gCNCConfig.feed_unit = 2;
             set.params.pathType = CNCPathPocketAxis;
             // The two stages get different angles, 45.33 and about -89.86, so swapping them or
             // dropping the sign would show.
             set.params.rough.angle = 45.0 + kThird;
             set.params.finish.angle = -90.0 + kSeventh;
         }},
        {"the bottom pocket deeper than the carving",
         [](GCNCCarve& set) {
             // Makes the bottom 3.33 deep while the carving stays at 2.33, since finish was copied
             // before this change.
             set.params.rough.depth = 3.0 + kThird;
             set.params.rough.start = kThird;
         }},
        {"carving only, a depth below what three decimals show",
         [](GCNCCarve& set) {
             set.params.roughToolOn = set.params.roughOn = false;
             // A field with three decimals shows this as 0.000. Reading it back from there would
             // turn the depth into zero.
             set.params.finish.depth = 1e-9;
             set.params.finish.start = 0.0;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gCNCConfig = CNCConfig();
        std::unique_ptr<GCNCCarve> set = OddEngraving();
        row.set(*set);
        const CNCMachiningParams params = set->params;
        ExpectAnUntouchedOkKeeps<CDialogCNCCarveEdit, GCNCCarve>(
            std::move(set), [&](CDialogCNCCarveEdit& editor) {
                ExpectSameMachining(editor.WorkingCopy(), params);
                ExpectSameSteps(editor.WorkingCopy().finish, params.finish, "carving");
                // The carving-only row switches the bottom stage off, so its step values are
                // compared only when the stage is in use.
                if (params.roughOn)
                    ExpectSameSteps(editor.WorkingCopy().rough, params.rough, "bottom");
            });
    }
}

// ---- Beam cutting --------------------------------------------------------------------------------

void ExpectSameBeam(const BeamValues& read, const BeamValues& stored) {
    EXPECT_EQ(read.type, stored.type);
    EXPECT_EQ(read.diameter, stored.diameter);
    EXPECT_EQ(read.power, stored.power);
    EXPECT_EQ(read.feedxy, stored.feedxy);
    EXPECT_EQ(read.process1, stored.process1);
    EXPECT_EQ(read.process2, stored.process2);
    EXPECT_EQ(read.bstep, stored.bstep);
    EXPECT_EQ(read.depth, stored.depth);
    EXPECT_EQ(read.step_z, stored.step_z);
    // A missing count and a count of 0 are treated as equal here; other counts must match exactly.
    EXPECT_EQ(read.num.value_or(0), stored.num.value_or(0));
    EXPECT_EQ(read.direction, stored.direction);
}

// Besides ordinary values, the rows hold some that a typed entry would not give. An untouched OK
// must neither clamp nor replace them.
TEST_F(UntouchedEditors, TheBeamEditorKeepsEveryStoredValue) {
    const struct {
        const char* name;
        std::function<void(GCNCBeam&)> set;
    } rows[] = {
        {"odd values, reversed, outer correction, feeds in mm/min",
         [](GCNCBeam& beam) {
             gCNCConfig.feed_unit = 2;
             beam.type = 4;
             beam.diameter = kThird;
             beam.power = 100.0 * kThird;
             beam.feedxy = 100.0 * kSeventh;
             beam.retractZ = 5.0 + kThird;
             beam.depth = 1.0 + kSeventh;
             beam.step_z = kSeventh;
             beam.num = 3;
             beam.direction = -1;
         }},
        {"the ends of the power, the most loops, both relays, feeds in inch/s",
         [](GCNCBeam& beam) {
             gCNCConfig.feed_unit = 3;
             // The relays are switched on in the configuration as well as in the beam, so the row
             // covers both being available and both being set.
             gCNCConfig.process1 = gCNCConfig.process2 = true;
             beam.process1 = beam.process2 = true;
             beam.power = 100.0;
             beam.num = kMostLoops;
             beam.feedxy = 1e-4;
         }},
        {"no power, a retraction of zero",
         [](GCNCBeam& beam) {
             beam.power = 0.0;
             beam.retractZ = 0.0;
         }},
        {"values a typed entry would not give: a power beyond 100 %, no direction, a path type "
         "without a button",
         [](GCNCBeam& beam) {
             // 150 must not become 100, direction 0 must not turn into 1 or -1, and type 7 must
             // survive although no button stands for it.
             beam.power = 150.0;
             beam.direction = 0;
             beam.type = 7;
         }},
        {"a power below nothing", [](GCNCBeam& beam) { beam.power = -5.0 - kThird; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gCNCConfig = CNCConfig();
        auto beam = std::make_unique<GCNCBeam>("beam");
        // Base values that are filled before the row runs, so a row that sets only the power still
        // has a complete operation.
        beam->diameter = 0.2;
        beam->feedxy = 20.0;
        beam->retractZ = 5.0;
        beam->depth = 1.0;
        beam->step_z = 0.5;
        row.set(*beam);
        // Taken after the row's changes and before the move; it has the same type that the
        // editor's Values() is compared with.
        const BeamValues stored = BeamValues::From(*beam);
        ExpectAnUntouchedOkKeeps<CDialogCNCBeamEdit, GCNCBeam>(
            std::move(beam), [&](CDialogCNCBeamEdit& editor) { ExpectSameBeam(editor.Values(), stored); });
    }
}

// ---- Drag knife ----------------------------------------------------------------------------------

void ExpectSameDrag(const DragValues& read, const DragValues& stored) {
    // Exact comparison as for the beam, with a missing count again equal to 0.
    EXPECT_EQ(read.trail, stored.trail);
    EXPECT_EQ(read.align, stored.align);
    EXPECT_EQ(read.right, stored.right);
    EXPECT_EQ(read.bstep, stored.bstep);
    EXPECT_EQ(read.swivel, stored.swivel);
    EXPECT_EQ(read.cut, stored.cut);
    EXPECT_EQ(read.tol, stored.tol);
    EXPECT_EQ(read.num.value_or(0), stored.num.value_or(0));
    EXPECT_EQ(read.feedxy, stored.feedxy);
    EXPECT_EQ(read.feedz, stored.feedz);
}

TEST_F(UntouchedEditors, TheDragKnifeEditorKeepsEveryStoredValue) {
    const struct {
        const char* name;
        std::function<void(GCNCDrag&)> set;
    } rows[] = {
        {"odd values, on the right, feeds in mm/min",
         [](GCNCDrag& drag) {
             gCNCConfig.feed_unit = 2;
             drag.trail = kThird;
             drag.align = 2.0 * kSeventh;
             drag.right = true;
             drag.retractZ = 5.0 + kThird;
             // In doubles this sum is slightly above 0.3 and not equal to the literal 0.3, so
             // re-reading a displayed 0.3 would be detected.
             drag.swivel = 0.1 + 0.2;
             drag.cut = 1.5 + kSeventh;
             drag.tol = kThird;
             drag.num = 2;
             drag.feedxy = 100.0 * kSeventh;
             drag.feedz = kThird;
         }},
        {"no alignment length, a tolerance of zero, the most loops, feeds in 0.1 mm/s",
         [](GCNCDrag& drag) {
             gCNCConfig.feed_unit = 1;
             // The undefined marker must come back as it is, not as 0 or as the number a field
             // might make of it.
             drag.align = CNCUndefined;
             drag.tol = 0.0;
             drag.num = kMostLoops;
         }},
        {"a half turn of tolerance, a trail below what three decimals show, feeds in inch/min",
         [](GCNCDrag& drag) {
             gCNCConfig.feed_unit = 4;
             // Pi is a half turn in radians and has no finite decimal form, so it must not be
             // rebuilt from a rounded display.
             drag.tol = std::numbers::pi;
             // Shows as 0.010 with three decimals; the extra 1e-9 is lost if the field's text is
             // taken as the value.
             drag.trail = 0.01 + 1e-9;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Needed for each row, as all three choose their own feed unit.
        gCNCConfig = CNCConfig();
        auto drag = std::make_unique<GCNCDrag>("drag");
        drag->trail = 0.25;
        drag->retractZ = 5.0;
        drag->cut = 1.5;
        drag->swivel = 0.5;
        row.set(*drag);
        // Must come before the move below, which leaves the pointer null.
        const DragValues stored = DragValues::From(*drag);
        ExpectAnUntouchedOkKeeps<CDialogCNCDragEdit, GCNCDrag>(
            std::move(drag), [&](CDialogCNCDragEdit& editor) { ExpectSameDrag(editor.Values(), stored); });
    }
}

} // namespace
