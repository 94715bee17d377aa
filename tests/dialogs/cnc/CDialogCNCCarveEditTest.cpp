// The carving editor as a user drives it, by control id on Qt's offscreen platform: the V tool's
// hints, the depth and width that follow each other once, the bottom page's infeed check, the
// tab it opens on, the stored plunge strategy and the change test with the material in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>

#include "app/document/ObjectEditDialog.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CDialogCNCCarveEdit.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "tests/dialogs/cnc/CncEditorDriver.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/support/UiLanguageScope.h"

namespace {

using namespace CarvePageControl;

// The tool table, the engraving's finish tool and the hint cases all use this number, so they mean
// the same tool.
constexpr int kVTool = 9; // "V10": an engraver D 10, tip 0, angle 90

// Builds an engraver of diameter 10 with a pointed tip and the given angle. Its one material is
// the steel that the drawing uses, at a speed of 12000.
CNCTool VTool(int32_t number, const char* name, double angle) {
    CNCTool tool = MakeTool(number, name, CNCToolEngraver, 10.0);
    tool.d = 0.0;
    tool.W = angle;
    tool.materials.push_back(RoughData("Steel", 12000, 1.0, 1.0));
    return tool;
}

// An engraving set as the dispatcher hands it over: a bottom pocket with an end mill D 6 and the
// carving with the V tool, contour-parallel, from 0 to 2.
std::unique_ptr<GCNCCarve> Engraving() {
    auto set = std::make_unique<GCNCCarve>();
    CNCMachiningParams& params = set->params;
    // One path type serves both processes, while each has its own tool and its own depth range.
    params.pathType = CNCPathPocketParallel;
    params.roughToolOn = true;
    params.roughOn = true;
    params.roughTool.type = CNCToolEndMill;
    params.roughTool.name = "Mill6";
    params.roughTool.number = 3;
    params.roughTool.dia = 6.0;
    params.roughTool.rev = 8000.0;
    params.roughTool.feedxy = 20.0;
    params.roughTool.feedz = 5.0;
    params.rough.stepxy = 2.0;
    params.rough.start = 0.0;
    params.rough.depth = 2.0;
    params.rough.stepz = 1.0;
    params.finishToolOn = true;
    params.finishOn = true;
    // The V tool starts as a copy of the mill, so it keeps the mill's speed of 8000 and its feeds;
    // only type, name, number and shape are replaced. A test that needs the speed from the tool
    // table has to set it.
    params.finishTool = params.roughTool;
    params.finishTool.type = CNCToolEngraver;
    params.finishTool.name = "V10";
    params.finishTool.number = kVTool;
    params.finishTool.dia = 10.0;
    params.finishTool.tip = 0.0;
    params.finishTool.angle = 90.0;
    // Copying the roughing data gives both processes the range 0 to 2; afterwards only the XY
    // infeed differs, 1 for carving against 2 for the pocket.
    params.finish = params.rough;
    params.finish.stepxy = 1.0;
    return set;
}

// Members are built before the constructor body runs, so the tool table scope is in place before
// the body adds its tools. All runs in one test share the drawing, and with it the list of
// messages shown.
struct CarveEditorTest : testing::Test {
    CarveEditorTest() {
        CNCTool mill = MakeTool(3, "Mill6", CNCToolEndMill, 6.0);
        mill.materials.push_back(RoughData("Steel", 8000, 2.0, 1.0));
        gToolTable.tools.push_back(mill);
        gToolTable.tools.push_back(VTool(kVTool, "V10", 90.0));
        // Angles of 0 and 200 degrees lie outside what the hint formula can use, so these two
        // tools exercise both ends of its clamp.
        gToolTable.tools.push_back(VTool(10, "V0", 0.0));
        gToolTable.tools.push_back(VTool(11, "V200", 200.0));
        gToolTable.materials.materials.resize(1);
        gToolTable.materials.materials[0].name = "Steel";
        drawing.model.SetMaterial("Steel");
    }

    // Takes over the set, opens the editor on it, lets the callback act as the user, and returns
    // the result together with the edited set.
    EditorRun<GCNCCarve> Run(std::unique_ptr<GCNCCarve> set,
                             const std::function<void(CDialogCNCCarveEdit&)>& edit) {
        return RunCncEditor<CDialogCNCCarveEdit, GCNCCarve>(drawing, std::move(set), edit);
    }

    // The tests compare tab titles and messages in English, so the language is fixed for the whole
    // fixture.
    const UiLanguageScope english{1};
    ToolTableScope scope;
    EditorDrawing drawing;
};

ControlDialog& CarveWindow(CDialogCNCCarveEdit& editor) {
    return *editor.CarvePage().Window();
}

TEST_F(CarveEditorTest, TheDispatcherRowOfCarvingOpensIt) {
    ObjectDialogRegistry registry;
    RegisterCncDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(kCarveDialogId);
    ASSERT_NE(factory, nullptr);
    EXPECT_NE(dynamic_cast<CDialogCNCCarveEdit*>((*factory)(drawing.model, Engraving()).get()), nullptr);
    // The factory answers a set of another type with null instead of opening the editor on it.
    EXPECT_EQ((*factory)(drawing.model, std::make_unique<GCNCMill>()), nullptr);
}

// With both processes on, the editor opens on the second tab. Both hints are 5.00: half the tool's
// diameter of 10 across, and at 90 degrees the same distance down, since tan 45 is 1.
TEST_F(CarveEditorTest, BothProcessesOpenOnCarvingWithTheToolsHints) {
    Run(Engraving(), [](CDialogCNCCarveEdit& editor) {
        EXPECT_EQ(TabTitles(editor, kCarveTabs), (std::vector<std::string>{"Bottom", "Carving", "Relays"}));
        EXPECT_EQ(editor.Control<QTabWidget>(kCarveTabs)->currentIndex(), 1);
        EXPECT_EQ(ControlText(CarveWindow(editor), kInfeedXyHint), "(5.00)");
        EXPECT_EQ(ControlText(CarveWindow(editor), kInfeedZHint), "(5.00)");
        // Carving from 0 to 2 with 90 degrees cuts 4 wide.
        EXPECT_EQ(ControlText(CarveWindow(editor), kWidth), "4.000");
    });
}

// An angle of 0 is raised to 1, giving 5 / tan(0.5) = 572.94, and 200 is lowered to 179, giving 5
// / tan(89.5) = 0.04. Without the clamp, 0 would divide by zero and 200 would give a negative
// depth. The XY hint depends on the diameter alone.
TEST_F(CarveEditorTest, TheToolAngleIsClampedForTheHints) {
    const struct {
        int number;
        std::string depthHint; // 5 / tan(angle / 2) with the angle clamped to 1..179
    } cases[] = {
        {10, "(572.94)"},
        {11, "(0.04)"},
        {kVTool, "(5.00)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Run(Engraving(), [&](CDialogCNCCarveEdit& editor) {
            ControlDialog& page = CarveWindow(editor);
            auto* tools = page.Control<QComboBox>(ToolPageControl::kToolList);
            // The row is found by tool number, so the test does not depend on the order of the
            // list.
            tools->setCurrentIndex(tools->findData(c.number));
            // The page acts on the selection notice, so it is delivered explicitly once the new
            // row is set.
            page.Notifications().Deliver(ToolPageControl::kToolList, ControlNotice::SelectionChange);
            EXPECT_EQ(ControlText(page, kInfeedZHint), c.depthHint);
            EXPECT_EQ(ControlText(page, kInfeedXyHint), "(5.00)");
        });
    }
}

// For a pointed tip the width is 2 * depth * tan(angle / 2): at 90 degrees a width of 6 gives
// depth 3, and a depth of 1.5 gives width 3. The field typed into keeps its text as typed, such as
// "6", and only the other one is rewritten with three decimals.
TEST_F(CarveEditorTest, DepthAndWidthFollowEachOtherOnce) {
    const struct {
        const char* why;
        const char* tipAngle;
        int typedInto;
        const char* typed;
        std::string depth;
        std::string width;
    } cases[] = {
        {"width 6 at 90 degrees", "90", kWidth, "6", "3.000", "6"},
        {"depth 1.5 at 90 degrees", "90", kDepth, "1.5", "1.5", "3.000"},
        // At a tiny angle the rounded width would give a depth 0.06 away, which would rewrite the
        // width again: the typed depth stands.
        {"depth at half a degree", "0.5", kDepth, "2.0007", "2.0007", "0.017"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Run(Engraving(), [&](CDialogCNCCarveEdit& editor) {
            ControlDialog& page = CarveWindow(editor);
            // The tip angle goes in first because the conversion of the next entry depends on it.
            TypeInto(page, ToolPageControl::kTipAngle, c.tipAngle);
            TypeInto(page, c.typedInto, c.typed);
            EXPECT_EQ(ControlText(page, kDepth), c.depth);
            EXPECT_EQ(ControlText(page, kWidth), c.width);
        });
    }
}

// The bottom pocket and the carving machine one depth range: the range typed on either page, with
// OK pressed on that page, is written into both; a stored set whose two ranges differ keeps each
// of them while neither is typed.
TEST_F(CarveEditorTest, ARangeTypedOnEitherPageIsWrittenIntoBoth) {
    const struct {
        const char* why;
        bool onBottom;
        const char* depth;
        double bottomDepth;
        double carvingDepth;
    } cases[] = {
        {"typed on the carving page", false, "4", 4.0, 4.0},
        {"typed on the bottom page", true, "5", 5.0, 5.0},
        {"nothing typed", false, nullptr, 3.0, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto set = Engraving();
        // The pocket's depth of 3 now differs from the carving's 2, so the row without typing can
        // tell a kept range from a copied one.
        set->params.rough.depth = 3.0;
        const auto result = Run(std::move(set), [&](CDialogCNCCarveEdit& editor) {
            if (c.depth == nullptr)
                return;
            // The editor opens on the carving tab, so the bottom tab has to be selected before its
            // page is used and OK is pressed there.
            if (c.onBottom)
                SelectTabAt(editor, kCarveTabs, 0);
            ControlDialog& page = c.onBottom ? *editor.BottomPage().Window() : CarveWindow(editor);
            TypeInto(page, kDepth, c.depth);
        });
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(drawing.messages.shown.empty())
            << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
        // Two differing stored ranges are not a change in themselves; only the rows that type a
        // depth report one.
        EXPECT_EQ(result.changed, c.depth != nullptr);
        EXPECT_DOUBLE_EQ(result.set->params.rough.depth, c.bottomDepth);
        EXPECT_DOUBLE_EQ(result.set->params.finish.depth, c.carvingDepth);
    }
}

TEST_F(CarveEditorTest, SwitchingThePatternAwayAndBackKeepsTheStoredAngle) {
    for (const bool onBottom : {true, false}) {
        SCOPED_TRACE(onBottom ? "bottom page" : "carving page");
        auto set = Engraving();
        // The axis pattern is the one that works with an angle, so the test starts from it with a
        // different angle for each process.
        set->params.pathType = CNCPathPocketAxis;
        set->params.rough.angle = 30.0;
        // This angle has more decimals than the field shows: -15.125 appears as -15.13. The exact
        // comparison at the end fails if the switch of pattern stores the rounded text.
        set->params.finish.angle = -15.125;
        const auto result = Run(std::move(set), [&](CDialogCNCCarveEdit& editor) {
            if (onBottom)
                SelectTabAt(editor, kCarveTabs, 0);
            ControlDialog& page = onBottom ? *editor.BottomPage().Window() : CarveWindow(editor);
            EXPECT_EQ(ControlText(page, kAngle), onBottom ? "30.00" : "-15.13");
            ClickControl(page, kOffset);
            ClickControl(page, kAxis);
            EXPECT_EQ(ControlText(page, kAngle), onBottom ? "30.00" : "-15.13");
        });
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(drawing.messages.shown.empty())
            << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
        EXPECT_EQ(result.set->params.pathType, CNCPathPocketAxis);
        EXPECT_EQ(result.set->params.rough.angle, 30.0);
        EXPECT_EQ(result.set->params.finish.angle, -15.125);
    }
}

// The limit depends on the pattern. Along an axis the infeed may go up to the cutter's diameter,
// so 7 is too much for 6; parallel to the contour it may only reach the radius, so 4 is too much
// for 3, though it would pass along an axis.
TEST_F(CarveEditorTest, TheBottomInfeedIsCheckedAgainstTheCutterByPattern) {
    const struct {
        int patternButton;
        const char* stepxy;
        std::string line;
    } cases[] = {
        {kAxis, "7", "- XY infeed bottom pocket is larger than cutter diameter\n"},
        {kOffset, "4", "- XY infeed bottom pocket is larger than cutter radius\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case has its own drawing, so its message list starts empty and the count below
        // covers this run alone.
        EditorDrawing own;
        own.model.SetMaterial("Steel");
        // The message box is answered with Abort, which makes the run end without OK.
        own.messages.answers = {MessageAnswer::Abort};
        auto set = Engraving();
        // With carving switched off, its page cannot add lines of its own, and the message holds
        // just the one under test.
        set->params.finishOn = false;
        set->params.finishToolOn = false;
        const auto result =
            RunCncEditor<CDialogCNCCarveEdit, GCNCCarve>(own, std::move(set), [&](auto& editor) {
                ControlDialog& page = *editor.BottomPage().Window();
                ClickControl(page, c.patternButton);
                TypeInto(page, kInfeedXy, c.stepxy);
            });
        EXPECT_FALSE(result.ok);
        // This one is fatal because the next line reads the first message.
        ASSERT_EQ(own.messages.shown.size(), 1u);
        EXPECT_EQ(own.messages.shown[0].text,
                  "The following Parameters have not yet been set correctly:\n\n" + c.line);
    }
}

// The stored plunge has to appear in the button's text, with its diameter in millimetres and its
// angle in degrees, and come through an untouched OK without being reset or reported as a change.
TEST_F(CarveEditorTest, UntouchedOkKeepsAHelixPlunge) {
    auto set = Engraving();
    set->params.entryMode = 2;
    set->params.diameter = 3.0;
    set->params.angle = 5.0;
    const auto result = Run(std::move(set), [](CDialogCNCCarveEdit& editor) {
        EXPECT_EQ(ControlText(editor, kCncPlungeText), "Helix \u00f83mm 5\u00b0");
    });
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(drawing.messages.shown.empty());
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(result.set->params.entryMode, 2);
}

// The document keeps the material chosen in the editor: a new material alone is a change, whose
// tools carry the same cutting data for both materials so that nothing else differs.
TEST_F(CarveEditorTest, UntouchedOkWritesNothingAndANewMaterialAloneIsAChange) {
    for (CNCTool& tool : gToolTable.tools) {
        // The entry is copied by value before the push: adding to the vector may move its storage,
        // and a reference to the front entry would then dangle.
        CNCCuttingEntry brass = tool.materials.front();
        brass.name = "Brass";
        tool.materials.push_back(brass);
    }
    // The table needs the second material as well, or the new cutting data would have no material
    // to be chosen by.
    gToolTable.materials.materials.resize(2);
    gToolTable.materials.materials[1].name = "Brass";
    // The helper takes a function that makes the set, not a finished set, so it can start from an
    // unedited engraving whenever it needs one.
    ExpectANewMaterialAloneIsAChange<CDialogCNCCarveEdit, GCNCCarve>(
        [] {
            auto set = Engraving();
            // The V tool's speed on both materials (12000), held to the spindle's range.
            set->params.finishTool.rev = std::clamp(12000.0, gCNCConfig.rev_min, gCNCConfig.rev_max);
            return set;
        },
        "Brass");
}

// While carving is on, the bottom page shows the tip angle but does not let it be edited, since
// the carving page owns it. Once carving is unticked, its tab goes and the bottom page takes over
// the entry.
TEST_F(CarveEditorTest, UncheckingCarvingLetsTheBottomPageTakeTheTipAngle) {
    // A message box about the parameters is answered with Ignore, so the values are still written.
    drawing.messages.answers = {MessageAnswer::Ignore};
    const auto result = Run(Engraving(), [](CDialogCNCCarveEdit& editor) {
        ControlDialog& bottom = *editor.BottomPage().Window();
        EXPECT_FALSE(bottom.Control<QWidget>(kCarvingTipAngle)->isEnabled());
        EXPECT_EQ(ControlText(bottom, kCarvingTipAngle), "90.00");
        ClickControl(editor, kCarveCarving);
        EXPECT_EQ(TabTitles(editor, kCarveTabs), (std::vector<std::string>{"Bottom", "Relays"}));
        // The page is fetched again after the tabs have changed, so nothing from before the click
        // is relied on.
        ControlDialog& alone = *editor.BottomPage().Window();
        EXPECT_TRUE(alone.Control<QWidget>(kCarvingTipAngle)->isEnabled());
        TypeInto(alone, kCarvingTipAngle, "60");
    });
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.set->params.finishOn);
    EXPECT_FALSE(result.set->params.finishToolOn);
    // The angle typed on the bottom page is stored with the finish tool even though the carving
    // process and its tool are switched off.
    EXPECT_DOUBLE_EQ(result.set->params.finishTool.angle, 60.0);
}

} // namespace
