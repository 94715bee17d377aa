// The ellipse and oblong tools driven through the container's mouse and keyboard entries.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GArc.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GRasterDevice.h"
#include "shapes/GOblong.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/EllipseOblongTools.h"
#include "tools/ToolCommands.h"
#include "tools/ToolMemory.h"

namespace {

constexpr double kClose = 1e-9;
// Half a unit in the fourth decimal place, the most by which a coordinate rounded to four decimals
// can differ from its exact value.
constexpr double kFourDigits = 5e-5;

// The largest and the smallest distance of the curve from the point, sampled.
std::pair<double, double> DistanceRange(const GeoSeg& segment, const GeoVec3& centre) {
    // Starts above every distance expected here, so the first sample replaces it.
    double low = 1e300, high = 0.0;
    // 721 samples, both ends included. A sampled extreme can only fall short of the true one,
    // which is why callers compare with a wider tolerance than kClose.
    for (int i = 0; i <= 720; ++i) {
        const double d =
            GeoVec3Distance(segment.PointAt(segment.t0 + (segment.t1 - segment.t0) * i / 720.0), centre);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    return {low, high};
}

// Fixed values stand in for clicks: with nothing fixed it takes three, with angle and first radius
// two, with all three values one. A fixed angle alone still takes three, and the cursor at (-8, 3)
// then gives both semi-axes, 8 and 3. As that cursor is left of the centre, the first axis points
// to 180 degrees although the field says 0.
TEST(EllipseTool, ClicksNeededFollowWhatIsFixed) {
    struct Case {
        const char* why;
        // Pairs of field number and value, with fields counted from 1: angle, first radius, second
        // radius.
        std::vector<Fixed> fixed;
        std::vector<GeoVec3> clicks;
        GeoVec3 centre;
        double a, b, angleDegrees;
    } const cases[] = {
        {"angle 30, radii 20 and 10: one click",
         {{1, 30.0}, {2, 20.0}, {3, 10.0}},
         {{0, 0, 0}},
         {0, 0, 0},
         20,
         10,
         30},
        {"nothing fixed: centre, axis end, second axis",
         {},
         {{1, 1, 0}, {1, 21, 0}, {6, 1, 0}},
         {1, 1, 0},
         20,
         5,
         90},
        {"angle 0 fixed: the cursor is a corner of the box",
         {{1, 0.0}},
         {{0, 0, 0}, {-8, 3, 0}, {-8, 3, 0}},
         {0, 0, 0},
         8,
         3,
         180},
        {"angle 0 and radius1 8 fixed: two clicks",
         {{1, 0.0}, {2, 8.0}},
         {{0, 0, 0}, {2, 3, 0}},
         {0, 0, 0},
         8,
         3,
         0},
        {"radius2 fixed: two clicks", {{3, 2.0}}, {{0, 0, 0}, {0, -9, 0}}, {0, 0, 0}, 9, 2, -90},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        ASSERT_TRUE(StartToolCommand(session.model, 1086));
        if (!row.fixed.empty())
            EnterValues(session.model, session.driver, row.fixed, 50, 50);
        const uint32_t undos = session.model.UndoCount();
        for (size_t i = 0; i < row.clicks.size(); ++i) {
            // Checked before every click. Together with the count after the loop it pins the
            // creation to the last click of the row, neither earlier nor later.
            EXPECT_TRUE(FindAll<GEllipse>(session.model).empty()) << "made before click " << i + 1;
            session.driver.Click(row.clicks[i].x, row.clicks[i].y);
        }
        const std::vector<GEllipse*> ellipses = FindAll<GEllipse>(session.model);
        ASSERT_EQ(ellipses.size(), 1u);
        EXPECT_EQ(session.model.UndoCount(), undos + 1);
        const GeoSeg& segment = ellipses[0]->GetContour();
        EXPECT_VEC_NEAR(ellipses[0]->Centre(), row.centre, kClose);
        // Measured from the centre, the farthest point of an ellipse is its first semi-axis away
        // and the nearest its second, as a is the larger one in every row. This checks both radii
        // without regard to the rotation.
        const auto [low, high] = DistanceRange(segment, row.centre);
        EXPECT_NEAR(high, row.a, 1e-3);
        EXPECT_NEAR(low, row.b, 1e-3);
        // Degrees to radians. For the row with nothing fixed, 90 degrees and a = 20 give the start
        // (1, 1) + (0, 20) = (1, 21), which is the second click.
        const double turn = row.angleDegrees * 0.017453292519943295;
        EXPECT_VEC_NEAR(segment.StartPoint(), row.centre + GeoVec3{std::cos(turn), std::sin(turn), 0} * row.a,
                        kFourDigits)
            << "the ellipse starts at the end of its first axis";
    }
}

// With the angle at 0 and the first semi-axis at 5, the cursor at (10, 10) is the middle of an
// axis from x = 5 to x = 15.
TEST(EllipseTool, BeforeTheCentreAFixedSemiAxisHangsAtTheCursorAsItsAxis) {
    ToolSession session;
    StartToolCommand(session.model, 1086);
    EnterValues(session.model, session.driver, {{kEllipseAngleField, 0.0}, {kEllipseRadius1Field, 5.0}}, 50,
                50);
    session.driver.MoveTo(10, 10);
    // The run's lines are read after the overlay has been drawn for the new cursor position.
    session.model.View().DrawToolOverlay();
    const std::shared_ptr<EllipseRun> run = session.model.View().ToolState<EllipseRun>();
    ASSERT_TRUE(run);
    // One semi-axis does not determine an ellipse, so the preview has the axis line and no curve
    // yet.
    EXPECT_FALSE(run->segment.IsValid());
    ASSERT_TRUE(run->axisLine.IsValid());
    EXPECT_VEC_NEAR(run->axisLine.StartPoint(), (GeoVec3{5, 10, 0}), kClose);
    EXPECT_VEC_NEAR(run->axisLine.EndPoint(), (GeoVec3{15, 10, 0}), kClose);
}

// With the cursor at (10, 10) the marks lie at 10 ± 5 in x and, once the second semi-axis is fixed
// too, at 10 ± 2 in y. The order counts, since the marks are compared one by one: the four
// vertices go counter-clockwise from the end of the first axis.
TEST(EllipseTool, BeforeTheCentreOnlyTheEndsOfTheFixedSemiAxesAreMarked) {
    struct Case {
        const char* why;
        std::vector<Fixed> fixed;
        std::vector<GeoVec3> markers;
    } const cases[] = {
        {"first semi-axis 5: the ends of its axis",
         {{kEllipseAngleField, 0.0}, {kEllipseRadius1Field, 5.0}},
         {{5, 10, 0}, {15, 10, 0}}},
        {"semi-axes 5 and 2: the four vertices, not the centre",
         {{kEllipseAngleField, 0.0}, {kEllipseRadius1Field, 5.0}, {kEllipseRadius2Field, 2.0}},
         {{15, 10, 0}, {10, 12, 0}, {5, 10, 0}, {10, 8, 0}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        StartToolCommand(session.model, 1086);
        EnterValues(session.model, session.driver, row.fixed, 50, 50);
        session.driver.MoveTo(10, 10);
        PreviewRecorder device;
        session.model.View().DispatchOverlay(&device);
        // Stops the test before the loop could index past the recorded marks, and rules out an
        // additional mark at the centre.
        ASSERT_EQ(device.markers.size(), row.markers.size());
        for (size_t i = 0; i < row.markers.size(); ++i)
            EXPECT_VEC_NEAR(device.markers[i], row.markers[i], kClose);
    }
}

// The second click falls on the centre, so the first axis has neither length nor direction. The
// third click must not finish an ellipse from it, and the tool has to be running again afterwards.
TEST(EllipseTool, AnAxisOnTheCentreMakesNothingAndTheCommandStartsAgain) {
    ToolSession session;
    StartToolCommand(session.model, 1086);
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(2, 2);
    session.driver.Click(2, 2);
    session.driver.Click(5, 5);
    EXPECT_TRUE(FindAll<GEllipse>(session.model).empty());
    EXPECT_EQ(session.model.UndoCount(), undos);
    EXPECT_TRUE(session.model.View().IsToolRunning());
}

// The pieces of the one group the tool made, in their order.
std::vector<GeoSeg> Pieces(GKernova& model) {
    std::vector<GeoSeg> pieces;
    const std::vector<GGroup*> groups = FindDrawn<GGroup>(model);
    // A wrong number of groups is reported here and yields an empty list, so the size check in the
    // calling test stops it before it indexes the pieces.
    EXPECT_EQ(groups.size(), 1u);
    if (groups.size() != 1u)
        return pieces;
    // Follows the chain of children, so the result has the order in which the pieces stand in the
    // group; callers compare it index by index.
    for (GObject* object = groups[0]->FirstChild(); object; object = object->Next()) {
        if (auto* line = dynamic_cast<GLine*>(object))
            pieces.push_back(line->GetContour());
        else if (auto* arc = dynamic_cast<GArc*>(object))
            pieces.push_back(arc->GetContour());
        else
            ADD_FAILURE() << "a piece that is neither line nor arc";
    }
    return pieces;
}

TEST(OblongTool, AllFixedOneClickMakesTheFourPiecesCounterClockwise) {
    ToolSession session;
    // Set explicitly so that the direction of the outline does not depend on what an earlier test
    // left in this global.
    gShapeOrientation = 0;
    ASSERT_TRUE(StartToolCommand(session.model, 1087));
    EnterValues(session.model, session.driver, {{1, 0.0}, {2, 40.0}, {3, 5.0}}, 50, 50);
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(0, 0);
    const std::vector<GeoSeg> pieces = Pieces(session.model);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(session.model.UndoCount(), undos + 1);
    // The end centres are (0, 0) and (40, 0) and the radius is 5. Each piece starts where the one
    // before it ends, and the last returns to (40, 5). The middle point is needed for the arcs:
    // both halves of the left circle join (0, 5) and (0, -5), and only (-5, 0) identifies the
    // outer one.
    struct Piece {
        int type;
        GeoVec3 start, middle, end;
    } const expected[] = {{CURVE_STRAIGHT, {40, 5, 0}, {20, 5, 0}, {0, 5, 0}},
                          {CURVE_CIRCLE, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}},
                          {CURVE_STRAIGHT, {0, -5, 0}, {20, -5, 0}, {40, -5, 0}},
                          {CURVE_CIRCLE, {40, -5, 0}, {45, 0, 0}, {40, 5, 0}}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].CurveType(), expected[i].type);
        EXPECT_VEC_NEAR(pieces[i].StartPoint(), expected[i].start, kFourDigits);
        EXPECT_VEC_NEAR(pieces[i].PointAt(0.5 * (pieces[i].t0 + pieces[i].t1)), expected[i].middle,
                        kFourDigits);
        EXPECT_VEC_NEAR(pieces[i].EndPoint(), expected[i].end, kFourDigits);
    }
}

// The first two clicks set the end centres. The third sets the radius by its distance from the
// axis: (4, 12) lies 4 from the line x = 0. This command makes a single GOblong, so no separate
// lines may appear, and with one radius for both ends it is symmetric.
TEST(OblongTool, FreeValuesTakeThreeClicksAndTheFormCommandMakesOneOblong) {
    ToolSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1956));
    session.driver.Click(0, 0);
    session.driver.Click(0, 30);
    EXPECT_TRUE(FindAll<GOblong>(session.model).empty());
    session.driver.Click(4, 12);
    const std::vector<GOblong*> oblongs = FindAll<GOblong>(session.model);
    ASSERT_EQ(oblongs.size(), 1u);
    EXPECT_TRUE(FindDrawn<GLine>(session.model).empty());
    const GOblong::Params params = oblongs[0]->GetParams();
    EXPECT_VEC_NEAR(params.first, (GeoVec3{0, 0, 0}), kClose);
    EXPECT_VEC_NEAR(params.second, (GeoVec3{0, 30, 0}), kClose);
    EXPECT_NEAR(params.rad1, 4.0, kClose);
    EXPECT_TRUE(params.sym);
}

// The small circle reaches 10 + 5 = 15 from the first centre and so lies inside the radius of 20.
// No common tangents exist, and the outline shrinks to the larger circle, still as the one piece
// of a group.
TEST(OblongTwoRadiiTool, OneCircleInsideTheOtherGivesOnlyTheLargerCircle) {
    ToolSession session;
    gShapeOrientation = 0;
    ASSERT_TRUE(StartToolCommand(session.model, 1088));
    EnterValues(session.model, session.driver, {{1, 0.0}, {2, 10.0}, {3, 20.0}, {4, 5.0}}, 50, 50);
    session.driver.Click(0, 0);
    const std::vector<GeoSeg> pieces = Pieces(session.model);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].CurveType(), CURVE_CIRCLE);
    EXPECT_VEC_NEAR(pieces[0].Center(), (GeoVec3{0, 0, 0}), kClose);
    EXPECT_NEAR(pieces[0].Radius(), 20.0, kClose);
}

TEST(OblongTwoRadiiTool, TabFlipsTheEndsAndShiftTabExchangesTheRadii) {
    ToolSession session;
    gShapeOrientation = 0;
    ASSERT_TRUE(StartToolCommand(session.model, 1957));
    EnterValues(session.model, session.driver, {{1, 0.0}, {2, 40.0}, {3, 10.0}, {4, 5.0}}, 50, 50);
    // Pressed before the placing click, so the flip applies to the oblong that click makes: the
    // radii entered as 10 and 5 arrive as 5 and 10.
    session.driver.Key(kKeyTab, 0, 0);
    session.driver.Click(0, 0);
    ASSERT_EQ(FindAll<GOblong>(session.model).size(), 1u);
    GOblong::Params params = FindAll<GOblong>(session.model)[0]->GetParams();
    EXPECT_NEAR(params.rad1, 5.0, kClose) << "Tab gives the first end the second radius";
    EXPECT_NEAR(params.rad2, 10.0, kClose);
    EXPECT_FALSE(params.sym);
    // Works on the values of the restarted tool, without a click. Fields count from 1 and the
    // value array from 0, hence the - 1 below.
    session.driver.Key(kKeyTab, 0, 0, HeadlessDriver::kShift);
    EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[kOblongRadiusField - 1], 5.0);
    EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[kOblongRadius2Field - 1], 10.0);
}

// Two equal centres leave the oblong without length or direction. The third click, which would
// give the radius, must make nothing from them either.
TEST(OblongTool, CoincidingCentresMakeNothingAndNoUndoStep) {
    ToolSession session;
    StartToolCommand(session.model, 1087);
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(0, 0);
    session.driver.Click(0, 0);
    session.driver.Click(3, 3);
    EXPECT_TRUE(FindDrawn<GLine>(session.model).empty());
    EXPECT_TRUE(FindDrawn<GArc>(session.model).empty());
    EXPECT_EQ(session.model.UndoCount(), undos);
}

} // namespace
