// The roughing and finishing pages' "Milling Path" groups by control id on Qt's offscreen
// platform: the rows each path type, tool and user-interface level shows, the values shown from
// and read back into the working copy, and the option both pages share.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/cnc/CPageCNCFinish.h"
#include "dialogs/cnc/CPageCNCRough.h"
#include "tests/dialogs/cnc/FakePageOwner.h"
#include "tests/dialogs/cnc/ToolTableScope.h"

namespace {

using namespace MillPathControl;

struct MillingPagesTest : testing::Test {
    MillingPagesTest() {
        // Half of this diameter, 3, is the most a parallel pocket accepts as XY infeed; the 2
        // below stays under it, so pages show it unchanged unless a test raises it.
        owner.params.roughTool.dia = 6.0;
        owner.params.rough.stepxy = 2.0;
        owner.params.rough.start = 1.0;
        owner.params.rough.depth = 5.0;
        owner.params.rough.stepz = 1.0;
        owner.params.rough.angle = 30.0;
        owner.params.gapxy = 0.2;
        owner.params.gapz = 0.1;
    }

    // Members are built in this order and destroyed in reverse, so the scope is in place before
    // the owner is made and is still there when the owner goes.
    ToolTableScope scope;
    FakePageOwner owner;
};

TEST_F(MillingPagesTest, RowsFollowThePathType) {
    struct Case {
        int32_t pathType;
        bool xyInfeed, angle, depthRange, backToStart, gapXy, gapZ;
    };
    // The allowance is on: its rows show by path type.
    const Case cases[] = {
        {CNCPathCenter, false, false, true, true, true, false},
        {CNCPathInside, false, false, true, false, true, false},
        {CNCPathPocketParallel, true, false, true, false, true, true},
        {CNCPathPocketAxis, true, true, true, false, true, true},
        {CNCPathExpose, true, true, true, false, true, true},
        {CNCPathFace, true, true, false, false, false, true},
    };
    owner.params.gapOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathType);
        owner.params.pathType = c.pathType;
        CPageCNCRough rough;
        owner.Open(rough, -1);
        // Label, field, unit and hint form one row and must appear and vanish together; the trace
        // and the id name the control that does not.
        for (int id : {kInfeedXyLabel, kInfeedXy, kInfeedXyUnit, kInfeedXyHint})
            EXPECT_EQ(Shows(rough, id), c.xyInfeed) << id;
        for (int id : {kAngleLabel, kAngle, kAngleUnit})
            EXPECT_EQ(Shows(rough, id), c.angle) << id;
        for (int id : {kDepthFromLabel, kDepthTo, kDepth, kDepthUnit})
            EXPECT_EQ(Shows(rough, id), c.depthRange) << id;
        // These two take the place of the depth range: they show exactly when it is hidden, which
        // in this table is face milling.
        for (int id : {kFaceDepthLabel, kStartUnit})
            EXPECT_EQ(Shows(rough, id), !c.depthRange) << id;
        // The start field serves both layouts, as the upper end of the depth range and as the
        // single depth of face milling, so it is visible for each path type.
        EXPECT_TRUE(Shows(rough, kStart));
        EXPECT_EQ(Shows(rough, kBackToStart), c.backToStart);
        for (int id : {kGapXyLabel, kGapXy, kGapXyUnit})
            EXPECT_EQ(Shows(rough, id), c.gapXy) << id;
        for (int id : {kGapZLabel, kGapZ, kGapZUnit})
            EXPECT_EQ(Shows(rough, id), c.gapZ) << id;
        // Where the angle does not apply, its hidden field reads as undefined although the working
        // copy still holds 30. Reading such a page back must therefore leave the stored angle
        // alone.
        EXPECT_EQ(TextOf(rough, kAngle), c.angle ? "30.0000" : "- ? -");

        CPageCNCFinish finish;
        owner.Open(finish, -1);
        for (int id : {kInfeedXyLabel, kInfeedXy, kInfeedXyUnit, kInfeedXyHint})
            EXPECT_EQ(Shows(finish, id), c.xyInfeed) << id;
        EXPECT_EQ(Shows(finish, kBackToStart), c.backToStart);
        // Both pages end with this pass while the owner lives on, so its list is emptied before
        // the next path type opens new ones.
        owner.pages.clear();
    }
}

TEST_F(MillingPagesTest, FaceMillingEditsOneDepth) {
    owner.params.pathType = CNCPathFace;
    CPageCNCRough rough;
    owner.Open(rough, -1);
    TypeInto(rough, kStart, "3");
    rough.ReadValues();
    // The one typed value replaces both ends of the range, 1 and 5 from the fixture, although the
    // second depth field is hidden.
    EXPECT_DOUBLE_EQ(owner.params.rough.start, 3.0);
    EXPECT_DOUBLE_EQ(owner.params.rough.depth, 3.0);
}

TEST_F(MillingPagesTest, APocketStoresAtMostHalfTheCutterAsXyInfeed) {
    owner.params.pathType = CNCPathPocketParallel;
    owner.params.rough.stepxy = 5.0;
    CPageCNCRough rough;
    owner.Open(rough, -1);
    // The cutter of 6 allows 3, so the stored 5 is shown cut down to the limit.
    EXPECT_EQ(TextOf(rough, kInfeedXy), "3.000");
    // Showing the page changes only the field. The working copy takes the limited value when the
    // page is read, as the last expectation confirms.
    EXPECT_DOUBLE_EQ(owner.params.rough.stepxy, 5.0);
    rough.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.rough.stepxy, 3.0);
}

TEST_F(MillingPagesTest, DrillsTapsAndReamersShowNoXyInfeed) {
    // This path type shows the XY infeed by itself, so a hidden row can only come from the tool
    // type.
    owner.params.pathType = CNCPathPocketParallel;
    for (int32_t type : {CNCToolDrill, CNCToolTap, CNCToolReamer, CNCToolEndMill}) {
        SCOPED_TRACE(type);
        owner.params.roughTool.type = type;
        CPageCNCRough rough;
        owner.Open(rough, -1);
        const bool shown = type == CNCToolEndMill;
        for (int id : {kInfeedXyLabel, kInfeedXy, kInfeedXyUnit, kInfeedXyHint})
            EXPECT_EQ(Shows(rough, id), shown) << id;
        owner.pages.clear();
    }
}

TEST_F(MillingPagesTest, RoughingValuesGoToTheWorkingCopy) {
    owner.params.pathType = CNCPathPocketAxis;
    owner.params.gapOn = true;
    CPageCNCRough rough;
    owner.Open(rough, -1);
    // The hint gives the infeed with two decimals, here the stored 2; once 1.5 has been read and
    // the page shown again, it gives (1.50).
    EXPECT_EQ(TextOf(rough, kInfeedXyHint), "(2.00)");
    EXPECT_EQ(TextOf(rough, kInfeedZHint), "(1.00)");
    TypeInto(rough, kInfeedXy, "1.5");
    TypeInto(rough, kAngle, "-45");
    TypeInto(rough, kStart, "0.5");
    TypeInto(rough, kDepth, "-8");
    TypeInto(rough, kInfeedZ, "2");
    TypeInto(rough, kGapXy, "0.3");
    // An emptied field must become undefined, neither zero nor the 0.1 it held before, and it is
    // shown again as undefined further down.
    TypeInto(rough, kGapZ, "");
    rough.ReadValues();
    const CNCMachiningParams& params = owner.params;
    EXPECT_DOUBLE_EQ(params.rough.stepxy, 1.5);
    // The angle and the depths keep their signs (a depth's magnitude is cut below the top, and
    // it shows again as typed); other lengths are magnitudes.
    EXPECT_DOUBLE_EQ(params.rough.angle, -45.0);
    EXPECT_DOUBLE_EQ(params.rough.start, 0.5);
    EXPECT_DOUBLE_EQ(params.rough.depth, -8.0);
    EXPECT_DOUBLE_EQ(params.rough.stepz, 2.0);
    EXPECT_DOUBLE_EQ(params.gapxy, 0.3);
    EXPECT_DOUBLE_EQ(params.gapz, CNCUndefined);
    rough.ShowValues();
    EXPECT_EQ(TextOf(rough, kGapZ), "- ? -");
    EXPECT_EQ(TextOf(rough, kInfeedXyHint), "(1.50)");
}

// A text that reads as no number leaves the value undefined, which the editor's check names; it
// never keeps the value the field showed before.
TEST_F(MillingPagesTest, ATextThatIsNoNumberLeavesTheValueUndefined) {
    owner.params.pathType = CNCPathPocketAxis;
    owner.params.gapOn = true;
    const struct {
        int id;
        // Each row sets exactly one of the two member pointers: the allowance lies in the
        // parameters themselves, the other values in their roughing steps.
        double CNCMachiningParams::*value;
        double CNCStepParams::*step;
    } cases[] = {
        {kInfeedXy, nullptr, &CNCStepParams::stepxy},  {kAngle, nullptr, &CNCStepParams::angle},
        {kDepth, nullptr, &CNCStepParams::depth},      {kInfeedZ, nullptr, &CNCStepParams::stepz},
        {kGapXy, &CNCMachiningParams::gapxy, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CPageCNCRough rough;
        owner.Open(rough, -1);
        TypeInto(rough, c.id, "abc");
        // This text begins with a valid number, so a reader that stops at the first bad character
        // would store 2. The whole text has to be a number.
        TypeInto(rough, ToolPageControl::kFeedXy, "2+");
        rough.ReadValues();
        // Picks the owner of the member by whichever pointer is set. The exact comparison suits a
        // marker that is stored and never calculated.
        EXPECT_EQ(c.value != nullptr ? owner.params.*c.value : owner.params.rough.*c.step, CNCUndefined);
        EXPECT_EQ(owner.params.roughTool.feedxy, CNCUndefined);
        owner.pages.clear();
        // The pass has left two values undefined. They are put back so that in the next pass an
        // undefined value can only come from the text typed there.
        owner.params.roughTool.feedxy = 10.0;
        owner.params.rough.stepxy = 2.0;
        owner.params.rough.angle = 30.0;
        owner.params.rough.depth = 5.0;
        owner.params.rough.stepz = 1.0;
        owner.params.gapxy = 0.2;
    }
}

TEST_F(MillingPagesTest, ThePathAngleOfOtherPathTypesIsKept) {
    owner.params.pathType = CNCPathInside;
    CPageCNCRough rough;
    owner.Open(rough, -1);
    // An inside contour hides the angle field, which then reads as undefined. If the page read it
    // anyway, the 30 would be lost for a later change back to a pocket.
    rough.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.rough.angle, 30.0);
}

TEST_F(MillingPagesTest, TheAllowanceBoxSwitchesItsRows) {
    owner.params.pathType = CNCPathPocketParallel;
    CPageCNCRough rough;
    owner.Open(rough, -1);
    // The two tests that click a control show the host window first; the others read and fill the
    // controls without it.
    owner.host.show();
    EXPECT_FALSE(Shows(rough, kGapXy));
    // Typed but not yet read when the box is clicked. The click shows the page again, so without
    // reading first the field would fall back to the stored 1.
    TypeInto(rough, kInfeedZ, "0.7");
    Click(rough, kAllowance);
    // The click itself writes the switch to the working copy; the test has not called ReadValues.
    EXPECT_TRUE(owner.params.gapOn);
    EXPECT_TRUE(Shows(rough, kGapXy));
    EXPECT_TRUE(Shows(rough, kGapZ));
    // The values typed before were read first, not replaced.
    EXPECT_DOUBLE_EQ(owner.params.rough.stepz, 0.7);
    // The typed 0.7 comes back with three decimals, which shows that the page was filled again
    // from the value just read.
    EXPECT_EQ(TextOf(rough, kInfeedZ), "0.700");
}

TEST_F(MillingPagesTest, LiteHidesTheAllowanceAndSwitchesItOff) {
    // Set before the page is opened, so that its first showing already follows this level.
    gUiLevel = 2;
    owner.params.pathType = CNCPathPocketParallel;
    owner.params.gapOn = true;
    CPageCNCRough rough;
    owner.Open(rough, -1);
    EXPECT_FALSE(Shows(rough, kAllowance));
    // The box is off although the working copy says on. Opening leaves the copy as it is; reading
    // the page then stores the state of the box and so switches the allowance off.
    EXPECT_FALSE(IsChecked(rough, kAllowance));
    EXPECT_FALSE(Shows(rough, kGapXy));
    EXPECT_FALSE(Shows(rough, kGapZ));
    rough.ReadValues();
    EXPECT_FALSE(owner.params.gapOn);
}

TEST_F(MillingPagesTest, FinishingValuesGoToTheWorkingCopy) {
    owner.params.pathType = CNCPathPocketParallel;
    owner.params.finishTool.dia = 4.0;
    owner.params.finish.stepxy = 0.5;
    CPageCNCFinish finish;
    owner.Open(finish, -1);
    // The 4 of the finishing tool, not the roughing tool's 6, shows which tool this page edits.
    EXPECT_EQ(TextOf(finish, ToolPageControl::kDiameter), "4.000");
    EXPECT_EQ(TextOf(finish, kInfeedXy), "0.500");
    // The fixture gives finishing no Z infeed, so the field shows the undefined text and its hint
    // a bare dash.
    EXPECT_EQ(TextOf(finish, kInfeedZ), "- ? -");
    EXPECT_EQ(TextOf(finish, kInfeedXyHint), "(0.50)");
    EXPECT_EQ(TextOf(finish, kInfeedZHint), "(-)");
    TypeInto(finish, kInfeedZ, "0.25");
    TypeInto(finish, ToolPageControl::kDiameter, "5");
    finish.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.finish.stepz, 0.25);
    EXPECT_DOUBLE_EQ(owner.params.finishTool.dia, 5.0);
    // Typing a diameter on the finishing page must not reach the roughing tool, even though both
    // pages use the same control ids.
    EXPECT_DOUBLE_EQ(owner.params.roughTool.dia, 6.0);
}

TEST_F(MillingPagesTest, BackToStartSwitchedOnOnePageSurvivesTheOthersRead) {
    owner.params.pathType = CNCPathCenter;
    CPageCNCRough rough;
    CPageCNCFinish finish;
    owner.Open(rough, -1);
    owner.Open(finish, -1);
    owner.host.show();
    // The click is tried on each page in turn, because the page read last could otherwise hide a
    // mistake on the one read first.
    for (CPageCNCMill* page : {static_cast<CPageCNCMill*>(&rough), static_cast<CPageCNCMill*>(&finish)}) {
        SCOPED_TRACE(page->Kind());
        // Both pages are filled again so that their boxes agree with the shared option, which the
        // previous pass has changed.
        rough.ShowValues();
        finish.ShowValues();
        // The state is noted before each click, so the two passes test the switch in both
        // directions whatever it starts from.
        const bool before = owner.params.back;
        Click(*page, kBackToStart);
        // The editor reads its pages in order.
        rough.ReadValues();
        // Both pages store the same option, and this one is read last. After a click on the
        // roughing page, an outdated box here would undo the change.
        finish.ReadValues();
        EXPECT_EQ(owner.params.back, !before);
    }
}

} // namespace
