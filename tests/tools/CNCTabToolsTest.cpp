// The holding-tab tools driven through the container's mouse entry points, with the value entry
// answered by the test.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCTab.h"
#include "kernel/GeoSegCurveFactory.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GSpline.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/CNCToolTestSupport.h"
#include "tools/CNCSetTools.h"
#include "tools/CNCTabTools.h"

namespace {

// A milling set on the square 0..25 x 0..25.
struct TabToolTest : ::testing::Test {
    CamSession s;
    // Ids are kept instead of pointers, so each use looks the object up in the model as it stands
    // after tool runs and undos.
    uint64_t squareId = 0;
    uint64_t setId = 0;

    void SetUp() override {
        // Four sides of 25 give a contour of length 100; AheadBy and the expected spacings below
        // count on that length.
        GObject* square = s.AddRectangle(0, 0, 25, 25, "square");
        squareId = square->GetId();
        // The click lands on the bottom edge. MillAt returns null unless exactly one new milling
        // set appeared, and the assertion then leaves before the id is read.
        GCNCMill* set = s.MillAt(10, 0);
        ASSERT_NE(set, nullptr);
        setId = set->GetId();
    }
    // The lookup by id also finds the set again after an undo has brought it back, which the
    // deletion test relies on.
    GCNCSet* Set() { return GObjectAs<GCNCSet>(s.model.FindObjectById(setId)); }
    // The arc-length parameters of the tabs on the square's contour, in the group's order.
    std::vector<double> TabParameters(const GObject& group) {
        // The contour consists of straight lines, so its parameter can be read as a length.
        // Children that are not tabs are skipped, so the result can be shorter than the group's
        // child count.
        const GeoSeg contour = s.model.FindObjectById(squareId)->GetContour();
        std::vector<double> parameters;
        for (const GObject* child = group.FirstChild(); child; child = child->Next()) {
            const auto* tab = GObjectAs<GCNCTab>(child);
            if (tab)
                parameters.push_back(contour.NearestParameter(tab->position));
        }
        return parameters;
    }
};

// The distance from a to b along a closed contour of length 100 in its running direction.
double AheadBy(double a, double b) {
    // Adding two turns keeps the argument of fmod positive for parameters within one turn, since
    // fmod takes the sign of its first argument. From 90 to 15 it gives -75 + 200 = 125, hence 25
    // ahead across the contour's start.
    return std::fmod(b - a + 200.0, 100.0);
}

// The spacing is measured from tab to tab in the group's order, so the test fixes the order of the
// children as well as their places.
TEST_F(TabToolTest, MultipleTabsLieEvenlyFromTheClickInOneGroupAsOneUndoStep) {
    struct Case {
        double number;
        int tabs;
        GeoVec3 click;
    };
    // A typed 250 is expected to yield 100 tabs lying 1 apart, and a typed 0 still yields one tab
    // at the click. The other rows start at a corner, within an edge and on the right side.
    const Case cases[] = {{4, 4, {0, 0, 0}},
                          {4, 4, {10, 0, 0}},
                          {3, 3, {25, 5, 0}},
                          {250, 100, {10, 0, 0}},
                          {0, 1, {10, 0, 0}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.number);
        const uint32_t undos = s.model.UndoCount();
        ASSERT_TRUE(StartToolCommand(s.model, 1155));
        // The pair names the entry field, here field 4 with the number of tabs, and the value
        // typed into it.
        EnterValues(s.model, s.driver, {{4, row.number}});
        s.Click(row.click.x, row.click.y);
        const std::vector<GCNCMillMTab*> groups = FindAll<GCNCMillMTab>(s.model);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->Parent(), Set());
        ASSERT_EQ(groups[0]->ChildCount(), row.tabs);
        const std::vector<double> at = TabParameters(*groups[0]);
        const GeoSeg contour = s.model.FindObjectById(squareId)->GetContour();
        // Parameters 0 and 100 count as the same place here, because AheadBy works modulo the
        // closed length.
        EXPECT_NEAR(AheadBy(contour.NearestParameter(row.click), at.front()), 0.0, 1e-6);
        // Starting at the second tab leaves the gap from the last back to the first unchecked;
        // with equal steps of 100 / tabs it follows from the others. A single tab skips the loop.
        for (size_t k = 1; k < at.size(); ++k)
            EXPECT_NEAR(AheadBy(at[k - 1], at[k]), 100.0 / row.tabs, 1e-6) << "tab " << k;
        EXPECT_EQ(s.model.UndoCount(), undos + 1);
        // The undo also clears the way for the next row, which again expects exactly one group
        // under the set.
        s.model.Undo();
        EXPECT_TRUE(FindAll<GCNCMTab>(s.model).empty());
        EXPECT_TRUE(FindAll<GCNCTab>(s.model).empty());
    }
}

// The length along the contour from its start to the point nearest `point`.
double LengthTo(const GeoSeg& contour, const GeoVec3& point) {
    // Integrating along the curve gives a true length even where equal parameter steps cover
    // unequal distances.
    return contour.Curve().LengthBetween(contour.t0, contour.NearestParameter(point));
}

TEST(TabTools, MultipleTabsLieEquallyFarApartByLengthOnCurvedPieces) {
    // Open curves keep their own curve as the set's contour piece; its parameter is not its
    // length (a closed ellipse or spline becomes a loop of lines and arcs, whose is).
    struct Case {
        const char* why;
        std::unique_ptr<GObject> (*make)();
        double clickShare; // where the click lies, as a share of the parameter span
        int tabs;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    // The rows build their curves anew, as each runs in a session of its own.
    const auto ellipseArc = []() -> std::unique_ptr<GObject> {
        return std::make_unique<GEllipse>(GeoSegMakeEllipseArcXY(0, 0, 0, 40, 10, 0, 5, 100), "arc");
    };
    const auto spline = []() -> std::unique_ptr<GObject> {
        // The straight distances between these points are about 60, 5.7, 26.7 and 60, so steps
        // that are even in the parameter would hardly pass for even in length.
        const GeoVec3 points[] = {{0, 0, 0}, {60, 0, 0}, {64, 4, 0}, {70, 30, 0}, {10, 30, 0}};
        return std::make_unique<GSpline>(std::span<const GeoVec3>(points),
                                         static_cast<uint8_t>(SplineType::SPLINE_LOCAL), "spline");
    };
    const Case cases[] = {
        {"flat elliptical arc", ellipseArc, 0.15, 4},
        {"flat elliptical arc, five tabs from further on", ellipseArc, 0.6, 5},
        {"open spline of uneven legs", spline, 0.3, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        CamSession s;
        GObject* curve = AddToModel(s.model, row.make());
        const uint64_t curveId = curve->GetId();
        const GeoSeg drawn = curve->GetContour();
        ASSERT_TRUE(drawn.IsValid());
        // The middle of the parameter span is certain to lie on the curve, away from its ends; the
        // set is made there, apart from the place where the tabs will start.
        const GeoVec3 setClick = drawn.PointAt(drawn.t0 + 0.5 * drawn.ParameterSpan());
        ASSERT_NE(s.MillAt(setClick.x, setClick.y), nullptr);
        // The contour is fetched again by id once the set exists, so the click and the
        // measurements use the curve as the set holds it.
        const GeoSeg contour = s.model.FindObjectById(curveId)->GetContour();
        const GeoVec3 click = contour.PointAt(contour.t0 + row.clickShare * contour.ParameterSpan());
        ASSERT_TRUE(StartToolCommand(s.model, 1155));
        EnterValues(s.model, s.driver, {{4, static_cast<double>(row.tabs)}});
        s.Click(click.x, click.y);
        const std::vector<GCNCMillMTab*> groups = FindAll<GCNCMillMTab>(s.model);
        ASSERT_EQ(groups.size(), 1u);
        ASSERT_EQ(groups[0]->ChildCount(), row.tabs);
        const double total = contour.Length();
        const double even = total / row.tabs;
        // Starting from the click makes the first pass of the loop measure the first tab's offset
        // from it; later passes measure from tab to tab.
        double previous = LengthTo(contour, click);
        int k = 0;
        for (const GObject* child = groups[0]->FirstChild(); child; child = child->Next(), ++k) {
            const auto* tab = GObjectAs<GCNCTab>(child);
            ASSERT_NE(tab, nullptr);
            EXPECT_LT(contour.DistanceTo(tab->position), 1e-6) << "tab " << k << " on the curve";
            const double at = LengthTo(contour, tab->position);
            // Tabs running past the end of the open curve continue at its start, so distances are
            // taken modulo the total. With a total of 120 and four tabs, going from 110 to 20
            // gives -90 + 240 = 150, hence 30, the even spacing.
            const double ahead = std::fmod(at - previous + 2.0 * total, total);
            // A first tab a rounding error behind the click comes out as almost the whole length,
            // so the shorter way round is compared with zero.
            if (k == 0)
                EXPECT_LT(std::min(ahead, total - ahead), 1e-6 * total) << "the first tab at the click";
            else
                EXPECT_NEAR(ahead, even, 1e-4 * total) << "tab " << k;
            previous = at;
        }
    }
}

// Keeps the polylines a preview draws (the tabs' icons) besides the pieces.
class PolylineRecorder : public PreviewRecorder {
public:
    std::vector<std::vector<GeoVec3>> polylines;
    void DrawPolyline(int count, const GeoVec3* points) override {
        // The points are copied, one entry per call in drawing order, so two recordings can be
        // compared index by index.
        polylines.emplace_back(points, points + count);
    }
};

TEST_F(TabToolTest, PreviewTabsPointAlongTheContourOrAgainstItWhenItsOrientationAndInsideDisagree) {
    const bool rightSide = Set()->IsRightSide();
    // Four tabs from (10, 0) around the square 0..25 of length 100, away from its corners.
    const GeoVec3 places[] = {{10, 0, 0}, {25, 10, 0}, {15, 25, 0}, {0, 15, 0}};
    for (const bool disagree : {false, true}) {
        SCOPED_TRACE(disagree ? "orientation and inside disagree" : "orientation and inside agree");
        auto* square = GObjectAs<GLoop>(s.model.FindObjectById(squareId));
        ASSERT_NE(square, nullptr);
        // The two agree when the loop's inner flag equals the set's right-side flag; the second
        // pass sets the flag to the opposite value.
        square->SetInner(disagree ? !rightSide : rightSide);
        const GeoSeg contour = square->GetContour();
        PolylineRecorder preview;
        preview.SetViewport(0, 0, 400, 400);
        preview.SetPickSize(0.01);
        // The recorder is local to this pass, so the former device is kept and put back below
        // before the recorder goes out of scope.
        GDevice* previous = s.model.View().AttachDevice(&preview);
        ASSERT_TRUE(StartToolCommand(s.model, 1155));
        EnterValues(s.model, s.driver, {{4, 4}});
        // Moving without clicking brings up the preview while adding no tabs to the model.
        s.model.View().OnViewMouseMove(GeoVec3{10, 0, 0}, 0, false);
        // Anything recorded while the tool started or the mouse moved is dropped, leaving just the
        // one overlay drawing to compare.
        preview.polylines.clear();
        s.model.View().DispatchOverlay(&preview);
        s.model.View().AttachDevice(previous);
        s.model.View().EndToolWithMode(ToolMode::ThenSelect);

        // The same tabs drawn on their own in the drawing's style, turned against the contour
        // where the two disagree.
        const GKernovaActivation active(s.model);
        PolylineRecorder expected;
        expected.SetViewport(0, 0, 400, 400);
        expected.SetPickSize(0.01);
        const double sign = disagree ? -1.0 : 1.0;
        // The places stand in the order in which the tool draws its tabs, as the polylines are
        // matched by index. Counted from the corner (0, 0) they lie at 10, 35, 60 and 85, steps of
        // 25.
        for (const GeoVec3& at : places) {
            const GeoVec3 along = contour.TangentAt(contour.NearestParameter(at));
            GCNCMillTab(at, along * sign, "T").Draw(expected);
        }
        // Equal counts are asserted first because the loops below index both recordings with the
        // expected sizes.
        ASSERT_EQ(preview.polylines.size(), expected.polylines.size());
        for (size_t i = 0; i < expected.polylines.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(preview.polylines[i].size(), expected.polylines[i].size());
            for (size_t k = 0; k < expected.polylines[i].size(); ++k)
                EXPECT_VEC_NEAR(preview.polylines[i][k], expected.polylines[i][k], 1e-9);
        }
    }
}

TEST_F(TabToolTest, DeletingTheSetAfterTabsKeepsTheSquareAndTheGroupInAFolder) {
    ASSERT_TRUE(StartToolCommand(s.model, 1155));
    EnterValues(s.model, s.driver, {{4, 4}});
    s.Click(0, 0);
    ASSERT_EQ(FindAll<GCNCMillMTab>(s.model).size(), 1u);
    // Name and marker are copied while the set still exists; the command removes it, and the
    // folder that takes its place is recognised by this name.
    const std::string name = Set()->Name();
    const GeoVec3 marker = Set()->position;
    s.RunAndClick(1151, marker.x, marker.y);
    EXPECT_TRUE(FindAll<GCNCSet>(s.model).empty());
    GGroup* folder = nullptr;
    for (GGroup* group : FindAll<GGroup>(s.model))
        if (group->Name() == name)
            folder = group;
    ASSERT_NE(folder, nullptr);
    // The order matters too: the square comes first and the tab group last, with its four tabs
    // still inside.
    ASSERT_EQ(folder->ChildCount(), 2);
    EXPECT_EQ(folder->FirstChild()->GetId(), squareId);
    EXPECT_NE(GObjectAs<GCNCMillMTab>(folder->LastChild()), nullptr);
    EXPECT_EQ(GObjectAs<GCNCMillMTab>(folder->LastChild())->ChildCount(), 4);
    // A single undo must bring back the set and return the square to it.
    s.model.Undo();
    ASSERT_NE(Set(), nullptr);
    EXPECT_EQ(s.model.FindObjectById(squareId)->Parent(), Set());
}

TEST_F(TabToolTest, ASingleTabTakesTheEnteredValuesAndTheDrawingRemembersThem) {
    // A second drawing open at the same time shows that the remembered values belong to a drawing
    // and are not shared between them.
    CamSession other;
    ASSERT_TRUE(StartToolCommand(s.model, 1154));
    // Entry fields count from 1 while the value array counts from 0, so the width typed into field
    // 1 is read back below as value[0]. A form of 1 means triangular.
    EnterValues(s.model, s.driver, {{1, 3.0}, {2, 2.5}, {3, 1}});
    s.Click(25, 10);
    const std::vector<GCNCMillTab*> tabs = FindAll<GCNCMillTab>(s.model);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0]->Parent(), Set());
    EXPECT_DOUBLE_EQ(GCNCTabWidth(*tabs[0]), 3.0);
    EXPECT_DOUBLE_EQ(GCNCMillTabHeight(*tabs[0]), 2.5);
    EXPECT_TRUE(GCNCMillTabIsTriangular(*tabs[0]));
    EXPECT_DOUBLE_EQ(s.model.tabWidth, 3.0);
    EXPECT_DOUBLE_EQ(s.model.tabHeight, 2.5);
    EXPECT_EQ(s.model.tabForm, 1);
    EXPECT_DOUBLE_EQ(other.model.tabWidth, 1.0) << "another drawing keeps its values";
    // The restarted tool offers the remembered values.
    ASSERT_TRUE(s.model.View().HasToolValues());
    EXPECT_DOUBLE_EQ(s.model.View().CurrentToolValues().value[0], 3.0);
}

TEST_F(TabToolTest, AClickOffEverySetMakesNoTabButRemembersTheValues) {
    s.AddRectangle(40, 0, 60, 10, "free");
    // The count is taken after the rectangle is added, since that is a change of its own.
    // Remembering the values must not add an undo step.
    const uint32_t undos = s.model.UndoCount();
    ASSERT_TRUE(StartToolCommand(s.model, 1154));
    EnterValues(s.model, s.driver, {{1, 4.0}});
    s.Click(50, 0);
    EXPECT_TRUE(FindAll<GCNCTab>(s.model).empty());
    EXPECT_EQ(s.model.UndoCount(), undos);
    EXPECT_DOUBLE_EQ(s.model.tabWidth, 4.0);
}

TEST(TabTools, TheFieldsFollowTheSetKindAndEachKindKeepsItsOwnValues) {
    CamSession s;
    s.AddRectangle(0, 0, 20, 10, "mill");
    s.AddRectangle(40, 0, 60, 10, "beam");
    ASSERT_NE(s.MillAt(10, 0), nullptr);
    StartBeamSetTool(s.model, ToolMode::ThenSelect);
    s.Click(50, 0);
    ASSERT_EQ(FindAll<GCNCBeam>(s.model).size(), 1u);
    // This milling height differs from the 2.0 typed below as the beam overhang, so a mix-up of
    // the two would show, although both use the second field.
    s.model.tabHeight = 1.5;

    ASSERT_TRUE(StartToolCommand(s.model, 1154));
    EXPECT_EQ(s.model.View().CurrentToolValues().label[1], "overhang") << "the beam set was made last";
    // With the beam fields on offer, field 2 is the overhang and field 3 the radius.
    EnterValues(s.model, s.driver, {{1, 3.0}, {2, 2.0}, {3, 0.8}});
    s.Click(50, 10);
    const std::vector<GCNCBeamTab*> beamTabs = FindAll<GCNCBeamTab>(s.model);
    ASSERT_EQ(beamTabs.size(), 1u);
    EXPECT_DOUBLE_EQ(GCNCBeamTabOverhang(*beamTabs[0]), 2.0);
    EXPECT_DOUBLE_EQ(GCNCBeamTabRadius(*beamTabs[0]), 0.8);

    // Over the milling set the fields switch to width, height and form with the milling values.
    s.driver.MoveTo(10, 10);
    s.model.View().DrawToolOverlay();
    const ToolValues& mill = s.model.View().CurrentToolValues();
    EXPECT_EQ(mill.label[1], "height");
    // The 3.0 was typed over the beam set: the width carries over between the kinds, while the
    // second field keeps a value for each kind.
    EXPECT_DOUBLE_EQ(mill.value[0], 3.0);
    EXPECT_DOUBLE_EQ(mill.value[1], 1.5);
    // And back over the beam set the beam values return.
    s.driver.MoveTo(50, 10);
    s.model.View().DrawToolOverlay();
    EXPECT_EQ(s.model.View().CurrentToolValues().label[1], "overhang");
    EXPECT_DOUBLE_EQ(s.model.View().CurrentToolValues().value[1], 2.0);
    EXPECT_DOUBLE_EQ(s.model.View().CurrentToolValues().value[2], 0.8);
}

TEST(TabTools, GroupTabsPutsBeamTabsIntoABeamGroupAndLeavesATabOfNoSetAlone) {
    CamSession s;
    s.AddRectangle(0, 0, 20, 10, "rect");
    StartBeamSetTool(s.model, ToolMode::ThenSelect);
    s.Click(10, 0);
    for (const double x : {5.0, 15.0}) {
        ASSERT_TRUE(StartToolCommand(s.model, 1154));
        s.Click(x, 0);
    }
    // This tab is added straight to the model and belongs to no set. It is selected along with the
    // two beam tabs, yet must stay where it is.
    AddToModel(s.model, std::make_unique<GCNCMillTab>(GeoVec3{90, 90, 0}, gUnitX, "loose"));
    ASSERT_EQ(FindAll<GCNCBeamTab>(s.model).size(), 2u);
    s.model.SetSelectionMode(true);
    for (GCNCTab* tab : FindAll<GCNCTab>(s.model))
        s.model.Selection().SetSelected(tab, 1, nullptr);
    const uint32_t undos = s.model.UndoCount();
    // The command works on the selection at once, without a click, and leaves no tool running.
    ASSERT_TRUE(StartToolCommand(s.model, 1157));
    EXPECT_TRUE(FindAll<GCNCMillMTab>(s.model).empty());
    const std::vector<GCNCBeamMTab*> groups = FindAll<GCNCBeamMTab>(s.model);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->ChildCount(), 2);
    EXPECT_NE(groups[0]->GetId(), 0u);
    EXPECT_EQ(FindAll<GCNCMillTab>(s.model)[0]->Parent(), s.model.BasePlane());
    EXPECT_EQ(s.model.UndoCount(), undos + 1);
    EXPECT_FALSE(s.model.View().IsToolRunning());
}

TEST(TabTools, TypedCountsAreHeldBetweenOneAndTheCap) {
    struct Case {
        double typed;
        int count;
    };
    // Fractions are cut off, not rounded: 4.7 gives 4. Results below one, as from -5, 0 or 0.9,
    // are raised to 1, and 250 is lowered to 100.
    const Case cases[] = {{-5, 1}, {0, 1}, {0.9, 1}, {1, 1}, {4.7, 4}, {100, 100}, {250, 100}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(TabCountOf(row.typed), row.count);
    }
}

} // namespace
