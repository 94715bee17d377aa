// The edge processing page worked by control id on the offscreen platform, with a small owner
// that holds the working copy: the shapes an edge tool allows, the chamfer height a V-shaped tool
// gives, and what reading the page leaves in the working copy.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CPageCNCEdge.h"
#include "tests/dialogs/cnc/FakePageOwner.h"
#include "tests/dialogs/cnc/ToolTableScope.h"

namespace {

using namespace EdgePageControl;

// The edge tools of the milling editor's list: chamfer cutters, engravers, fillet cutters, end
// mills (and the others of the mask).
constexpr int32_t kEdgeMask = 0x827D;

// A table of four edge tools, and a page of the edge tool opened by a stand-in editor whose
// working copy's edge tool is one of them.
class EdgePage : public ::testing::Test {
protected:
    void SetUp() override {
        struct {
            int32_t number;
            const char* name;
            int32_t type;
            double angle;
            double radius;
        } const tools[] = {
            {1, "Countersink 90", CNCToolChamfer, 90.0, CNCUndefined},
            {2, "Engraver 60", CNCToolEngraver, 60.0, CNCUndefined},
            {3, "Fillet R2", CNCToolFillet, CNCUndefined, 2.0},
            {4, "Mill 10", CNCToolEndMill, CNCUndefined, CNCUndefined},
        };
        for (const auto& row : tools) {
            CNCTool tool = MakeTool(row.number, row.name, row.type, 10.0);
            tool.W = row.angle;
            tool.r = row.radius;
            gToolTable.editTool = tool;
            gToolTable.AddTool();
        }
        owner.params.edgeToolOn = true;
    }

    void Open(int32_t toolNumber, int32_t edgeType, double width) {
        const CNCTool* tool = gToolTable.FindByNumber(toolNumber);
        ASSERT_NE(tool, nullptr);
        owner.params.edgeTool.kind = kToolPageEdge;
        owner.params.edgeTool.LoadFromTool(*tool);
        owner.params.edgeType = edgeType;
        owner.params.edge.radius = width;
        owner.Open(page, kEdgeMask);
        page.Window()->show();
        owner.host.show();
    }

    bool Enabled(int id) const { return page.Window()->Control<QWidget>(id)->isEnabled(); }
    bool Checked(int id) const { return IsChecked(page, id); }
    std::string Text(int id) const { return TextOf(page, id); }
    void Type(int id, const char* text) {
        EditOf(page, id).setFocus();
        TypeInto(page, id, text);
    }

    ToolTableScope technology;
    FakePageOwner owner;
    CPageCNCEdge page;
};

TEST_F(EdgePage, ACountersinkCutsAChamferWhoseHeightFollowsTheTypedWidth) {
    Open(1, 1, 0.5);
    EXPECT_TRUE(Checked(kChamfer));
    EXPECT_FALSE(Enabled(kFillet));
    EXPECT_FALSE(Enabled(kHeight));
    EXPECT_EQ(Text(kHeight), "0.5000");
    EXPECT_FALSE(Shows(page, kStep));

    Type(kWidth, "1");
    EXPECT_EQ(Text(kHeight), "1.0000");
    page.ReadValues();
    EXPECT_EQ(owner.params.edgeType, 1);
    EXPECT_EQ(owner.params.edgeTool.type, CNCToolChamfer);
    EXPECT_DOUBLE_EQ(owner.params.edge.radius, 1.0);
    EXPECT_DOUBLE_EQ(owner.params.edge.chamz, 1.0);
}

TEST_F(EdgePage, AnEngraverOfSixtyDegreesGivesTheHeightOfItsTipAngle) {
    // The operation had a fillet; the engraver cuts a chamfer whatever the operation had.
    Open(2, 2, 0.5);
    EXPECT_TRUE(Checked(kChamfer));
    EXPECT_FALSE(Checked(kFillet));
    EXPECT_TRUE(Shows(page, kWidth));
    EXPECT_FALSE(Shows(page, kRadius));
    EXPECT_EQ(Text(kHeight), "0.8660");
    page.ReadValues();
    EXPECT_EQ(owner.params.edgeType, 1);
    EXPECT_NEAR(owner.params.edge.chamz, 0.5 / std::tan(std::numbers::pi / 6.0), 1e-12);
}

TEST_F(EdgePage, AFilletCutterCutsAFilletOfItsOwnRadius) {
    Open(3, 1, 0.5);
    EXPECT_TRUE(Checked(kFillet));
    EXPECT_FALSE(Enabled(kChamfer));
    EXPECT_FALSE(Enabled(kRadius));
    EXPECT_EQ(Text(kRadius), "2.0000");
    EXPECT_TRUE(Shows(page, kRadius));
    EXPECT_FALSE(Shows(page, kWidth));
    page.ReadValues();
    EXPECT_EQ(owner.params.edgeType, 2);
    EXPECT_DOUBLE_EQ(owner.params.edge.radius, 2.0);
}

TEST_F(EdgePage, ChoosingAnotherToolAdaptsThePageAtOnce) {
    Open(4, 1, 1.0);
    EXPECT_TRUE(Enabled(kFillet));
    EXPECT_TRUE(Enabled(kHeight));
    // The countersink's entry: the placeholder, then the tools in table order.
    ChooseEntry(page, 1);
    EXPECT_EQ(owner.params.edgeTool.type, CNCToolChamfer);
    EXPECT_FALSE(Enabled(kFillet));
    EXPECT_FALSE(Enabled(kHeight));
    EXPECT_EQ(Text(kHeight), "1.0000");
}

TEST_F(EdgePage, AnEndMillOffersBothShapesWithTypedValuesAndPasses) {
    owner.params.edge.stepxy = 0.2;
    Open(4, 1, 0.5);
    EXPECT_TRUE(Enabled(kChamfer));
    EXPECT_TRUE(Enabled(kFillet));
    EXPECT_TRUE(Enabled(kHeight));
    EXPECT_TRUE(Shows(page, kStep));
    EXPECT_EQ(Text(kStepHint), "(0.20)");
    EXPECT_TRUE(Checked(kBottomUp));
    Type(kWidth, "0.8");
    Type(kHeight, "0.3");
    Type(kStep, "0.1");
    Click(page, kTopDown);
    page.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.edge.radius, 0.8);
    EXPECT_DOUBLE_EQ(owner.params.edge.chamz, 0.3);
    EXPECT_DOUBLE_EQ(owner.params.edge.stepxy, 0.1);
    EXPECT_EQ(owner.params.edge.dirz, 1);

    Click(page, kFillet);
    EXPECT_EQ(owner.params.edgeType, 2);
    EXPECT_TRUE(Shows(page, kRadius));
    EXPECT_FALSE(Shows(page, kWidth));
    Type(kRadius, "1.5");
    page.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.edge.radius, 1.5);
}

TEST_F(EdgePage, WithoutAShapeNeitherIsCheckedUntilTheFirstClick) {
    Open(4, 0, 0.5);
    EXPECT_FALSE(Checked(kChamfer));
    EXPECT_FALSE(Checked(kFillet));
    EXPECT_TRUE(Shows(page, kWidth));
    // Reading the page (a tab change) does not choose a shape for the user.
    page.ReadValues();
    EXPECT_EQ(owner.params.edgeType, 0);
    Click(page, kChamfer);
    EXPECT_EQ(owner.params.edgeType, 1);
    EXPECT_TRUE(Checked(kChamfer));
}

TEST_F(EdgePage, PreMachiningIsReadOnlyWhileRoughingIsOn) {
    owner.params.roughTool.dia = 6.0;
    owner.params.rough.start = 0.0;
    owner.params.rough.depth = 4.0;
    owner.params.roughOn = true;
    Open(4, 1, 0.5);
    EXPECT_FALSE(Enabled(kToolDiameter));
    EXPECT_EQ(Text(kToolDiameter), "6.000");
    EXPECT_EQ(Text(kDepthTo), "4.000");

    owner.params.roughOn = false;
    page.ShowValues();
    EXPECT_TRUE(Enabled(kToolDiameter));
    Type(kToolDiameter, "8");
    Type(kDepthTo, "3");
    page.ReadValues();
    EXPECT_DOUBLE_EQ(owner.params.roughTool.dia, 8.0);
    EXPECT_DOUBLE_EQ(owner.params.rough.depth, 3.0);
}

} // namespace
