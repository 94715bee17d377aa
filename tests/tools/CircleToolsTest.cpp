// The circle and arc tools driven through the container's mouse entry points.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/CircleTools.h"
#include "tools/ToolCommands.h"
#include "tools/ToolMemory.h"

namespace {

// Scripted presses, moves, drags and clicks run the tools behind commands 1080 to 1085, and the
// tests then look at what landed in the model. A test builds its own ToolSession, adds the
// geometry it needs, starts the command, optionally enters fixed values and then sends the mouse
// input. Results are read back with FindAll as GArc or GLine objects, while band tests read the
// ThreeObjectRun state of the running tool. Undo counts are taken before the clicks, so a
// difference of 0 or 1 tells whether the clicks made something.
constexpr double kClose = 1e-9;
constexpr double kNear = 1e-3;

// A scripted mouse action. Drive passes on x and y, so the z of the position has no effect.
struct Step {
    enum Kind { Click, Move } kind;
    GeoVec3 at;
};

// Moves (each painted, as the view paints the rubber band) and clicks.
void Drive(ToolSession& session, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.kind == Step::Move) {
            // The paint follows its move directly, so the tool sees the same sequence as in a live
            // view: cursor first, then the overlay for that cursor.
            session.driver.MoveTo(step.at.x, step.at.y);
            session.model.View().DrawToolOverlay();
        } else {
            session.driver.Click(step.at.x, step.at.y);
        }
    }
}

// The arc's middle: which way it runs round its centre.
GeoVec3 Middle(const GeoSeg& segment) {
    // Start and end alone cannot tell a quarter arc from the three-quarter arc on the other side;
    // the point at the mean of t0 and t1 can. On a full circle it lies opposite the start: centre
    // (5, 5) and radius 10 give start (15, 5) and middle (-5, 5).
    return segment.PointAt(0.5 * (segment.t0 + segment.t1));
}

// Three points on the contour in running order. For a full circle start and end coincide, and the
// middle then fixes the diameter and with it centre and radius.
struct Expected {
    GeoVec3 start;
    GeoVec3 middle;
    GeoVec3 end;
};

TEST(CircleAndArcTools, ClicksGiveTheArcOrNothing) {
    // (h, h) lies on the circle of radius 10 at 45 degrees, because 50 + 50 = 100. It serves both
    // as a cursor position on the way and as the expected middle of a quarter arc.
    const double h = std::sqrt(50.0);
    // The 1083 rows use the moves between the second and the last click to say which way the arc
    // runs. With a fixed radius of 5 the clicks give directions from the centre: (10, 0) becomes
    // the start (5, 0), (0, 8) becomes the end (0, 5), and the middle is 5 at 45 degrees, or
    // sqrt(12.5) = 3.536 in x and y.
    struct Case {
        const char* why;
        int command;
        // Field number and value, entered before the first click. Field 1 is the one that appears
        // as lock[0] in the tool values.
        std::vector<Fixed> fixed;
        std::vector<Step> steps;
        bool made; // a GArc, else nothing and no undo step
        // Stays empty where made is false, since the loop leaves such a row before comparing
        // points.
        Expected arc;
    } const cases[] = {
        {"1080 radius 10 fixed: a counter-clockwise circle about the click from +X",
         1080,
         {{1, 10.0}},
         {{Step::Click, {5, 5, 0}}},
         true,
         {{15, 5, 0}, {-5, 5, 0}, {15, 5, 0}}},
        {"1080 centre and point",
         1080,
         {},
         {{Step::Click, {0, 0, 0}}, {Step::Click, {0, 3, 0}}},
         true,
         {{0, 3, 0}, {0, -3, 0}, {0, 3, 0}}},
        {"1080 point on the centre",
         1080,
         {},
         {{Step::Click, {1, 1, 0}}, {Step::Click, {1, 1, 0}}},
         false,
         {}},
        {"1081 diameter",
         1081,
         {},
         {{Step::Click, {0, 0, 0}}, {Step::Click, {4, 0, 0}}},
         true,
         {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}}},
        {"1081 both ends on one point",
         1081,
         {},
         {{Step::Click, {2, 2, 0}}, {Step::Click, {2, 2, 0}}},
         false,
         {}},
        {"1082 three points",
         1082,
         {},
         {{Step::Click, {10, 0, 0}}, {Step::Click, {0, 10, 0}}, {Step::Click, {-10, 0, 0}}},
         true,
         {{10, 0, 0}, {-10, 0, 0}, {10, 0, 0}}},
        {"1082 three collinear points",
         1082,
         {},
         {{Step::Click, {0, 0, 0}}, {Step::Click, {5, 0, 0}}, {Step::Click, {10, 0, 0}}},
         false,
         {}},
        {"1082 two coincident points",
         1082,
         {},
         {{Step::Click, {0, 0, 0}}, {Step::Click, {5, 5, 0}}, {Step::Click, {5, 5, 0}}},
         false,
         {}},
        {"1083 moving counter-clockwise",
         1083,
         {},
         {{Step::Click, {0, 0, 0}},
          {Step::Click, {10, 0, 0}},
          {Step::Move, {h, h, 0}},
          {Step::Click, {0, 10, 0}}},
         true,
         {{10, 0, 0}, {h, h, 0}, {0, 10, 0}}},
        {"1083 moving clockwise turns the normal to -Z",
         1083,
         {},
         {{Step::Click, {0, 0, 0}},
          {Step::Click, {10, 0, 0}},
          {Step::Move, {h, -h, 0}},
          {Step::Click, {0, -10, 0}}},
         true,
         {{10, 0, 0}, {h, -h, 0}, {0, -10, 0}}},
        {"1083 clockwise, then back over the start and on counter-clockwise",
         1083,
         {},
         {{Step::Click, {0, 0, 0}},
          {Step::Click, {10, 0, 0}},
          {Step::Move, {h, -h, 0}},
          {Step::Move, {10, -0.5, 0}},
          {Step::Move, {10, 0.5, 0}},
          {Step::Move, {h, h, 0}},
          {Step::Click, {0, 10, 0}}},
         true,
         {{10, 0, 0}, {h, h, 0}, {0, 10, 0}}},
        {"1083 fixed radius puts the start on its circle",
         1083,
         {{1, 5.0}},
         {{Step::Click, {0, 0, 0}},
          {Step::Click, {10, 0, 0}},
          {Step::Move, {3, 3, 0}},
          {Step::Click, {0, 8, 0}}},
         true,
         {{5, 0, 0}, {std::sqrt(12.5), std::sqrt(12.5), 0}, {0, 5, 0}}},
        {"1083 end on the start",
         1083,
         {},
         {{Step::Click, {0, 0, 0}}, {Step::Click, {10, 0, 0}}, {Step::Click, {10, 0, 0}}},
         false,
         {}},
        {"1084 through three points",
         1084,
         {},
         {{Step::Click, {10, 0, 0}}, {Step::Click, {0, 10, 0}}, {Step::Click, {-10, 0, 0}}},
         true,
         {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // A new session for each row keeps clicks, locked values and made objects of one row out
        // of the next.
        ToolSession session;
        ASSERT_TRUE(StartToolCommand(session.model, row.command));
        if (!row.fixed.empty())
            EnterValues(session.model, session.driver, row.fixed, 50, 50);
        // Taken after the command start and the value entry, so the later comparison counts just
        // what the steps add.
        const uint32_t undos = session.model.UndoCount();
        Drive(session, row.steps);
        const std::vector<GArc*> arcs = FindAll<GArc>(session.model);
        // Holds for the collinear row of 1082 too: three points on a line make nothing there,
        // whereas 1084 answers the same situation with a GLine.
        EXPECT_TRUE(FindAll<GLine>(session.model).empty());
        if (!row.made) {
            EXPECT_TRUE(arcs.empty());
            EXPECT_EQ(session.model.UndoCount(), undos) << "no undo step";
            // A degenerate last click does not end the command; the tool is still running
            // afterwards.
            EXPECT_TRUE(session.model.View().IsToolRunning());
            // There is no arc to compare in such a row, so arcs[0] must not be reached.
            continue;
        }
        // Guards the arcs[0] below. A failure here leaves the whole test, so the rows after it are
        // not run.
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(session.model.UndoCount(), undos + 1);
        const GeoSeg& segment = arcs[0]->GetContour();
        EXPECT_VEC_NEAR(segment.StartPoint(), row.arc.start, kNear);
        EXPECT_VEC_NEAR(Middle(segment), row.arc.middle, kNear);
        EXPECT_VEC_NEAR(segment.EndPoint(), row.arc.end, kNear);
    }
}

// With the radius locked, a single click makes a circle, and the next click makes another without
// a new command start or a new value.
TEST(CircleTool, AFixedRadiusKeepsPlacingCirclesWithItsLock) {
    ToolSession session;
    StartToolCommand(session.model, 1080);
    EnterValues(session.model, session.driver, {{1, 10.0}});
    session.driver.Click(5, 5);
    session.driver.Click(40, 0);
    const std::vector<GArc*> arcs = FindAll<GArc>(session.model);
    ASSERT_EQ(arcs.size(), 2u);
    // The second circle is the telling one: it shows that the lock outlived the first placement.
    EXPECT_VEC_NEAR(arcs[1]->GetContour().Center(), (GeoVec3{40, 0, 0}), kClose);
    EXPECT_NEAR(arcs[1]->GetContour().Radius(), 10.0, kClose);
    EXPECT_EQ(session.model.View().CurrentToolValues().lock[0], 1);
}

// The paint before the release showed the circle at another cursor: the circle follows the
// release itself.
TEST(CircleTool, TheClickPlacesThePointNotTheLastPaint) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartToolCommand(model, 1080);
    session.driver.Click(0, 0);
    // The painted band has radius 4 at this point, the distance from (0, 0) to (4, 0).
    session.driver.MoveTo(4, 0);
    model.View().DrawToolOverlay();
    // Press and release go straight to the view, with no move or paint at (0, 10) in between. A
    // circle taken from the last paint would have radius 4 and start at (4, 0); the release gives
    // radius 10 and start (0, 10).
    model.View().OnViewLeftDown(GeoVec3{0, 10, 0}, 0);
    model.View().OnViewLeftUp(GeoVec3{0, 10, 0}, 0);
    const std::vector<GArc*> arcs = FindAll<GArc>(model);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetContour().Radius(), 10.0, kClose);
    EXPECT_VEC_NEAR(arcs[0]->GetContour().StartPoint(), (GeoVec3{0, 10, 0}), kClose);
}

// The first point dragged along the line y = 0 touches it: through (3, 5) and (-3, 5) the circle
// touches at the origin (centre (0, 3.4)); through points on both sides of the line no circle
// touches it, and nothing is made.
TEST(CircleThreeObjectsTool, ATouchingFirstPointGivesTheTangentCircleOrNothing) {
    struct Case {
        GeoVec3 second, third;
        bool made;
    } const cases[] = {{{3, 5, 0}, {-3, 5, 0}, true}, {{3, 5, 0}, {3, -5, 0}, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.made);
        ToolSession session;
        ScriptedKernova& model = session.model;
        AddToModel(model, std::make_unique<GLine>(GeoVec3{-50, 0, 0}, GeoVec3{50, 0, 0}, "L"));
        StartToolCommand(model, 1082);
        // Counted after the line was added, so the setup does not show up in the comparison.
        const uint32_t undos = model.UndoCount();
        session.driver.Press(0, 0);
        // Four drags to x = 2, 4, 6 and 8 keep the cursor on the line while the button is down.
        for (int step = 1; step <= 4; ++step) {
            session.driver.DragTo(2.0 * step, 0.0); // along the line: a touching point
            model.View().DrawToolOverlay();
        }
        session.driver.Release(8, 0);
        // The state pointer has to be non-null before the next line reads through it.
        ASSERT_TRUE(model.View().ToolState<ThreeObjectRun>());
        // Entry 0 belongs to the first point. The drag marks it as touching, so it stands for the
        // condition of touching the line and not for the fixed spot (0, 0) or (8, 0).
        EXPECT_TRUE(model.View().ToolState<ThreeObjectRun>()->touching[0]);
        session.driver.Click(row.second.x, row.second.y);
        session.driver.Click(row.third.x, row.third.y);
        const std::vector<GArc*> arcs = FindAll<GArc>(model);
        if (!row.made) {
            EXPECT_TRUE(arcs.empty());
            EXPECT_EQ(model.UndoCount(), undos);
            continue;
        }
        ASSERT_EQ(arcs.size(), 1u);
        // A circle touching y = 0 at the origin has its centre at (0, r). Through (3, 5) this
        // gives 9 + (5 - r)^2 = r^2, so 34 = 10r and r = 3.4; (-3, 5) fits by symmetry.
        EXPECT_VEC_NEAR(arcs[0]->GetContour().Center(), (GeoVec3{0, 3.4, 0}), kNear);
        EXPECT_NEAR(arcs[0]->GetContour().Radius(), 3.4, kNear);
    }
}

// After a first press dragged along the line (-50,0)-(50,0) from the origin, the band leaves
// the origin along the line for one unit and bends up to the cursor: the arc from (+-1,0) that
// starts along the line and ends at the cursor lies on the circle touching the line at (+-1,0).
TEST(ThreeObjectTools, ATouchingFirstPointShowsTheBandLeavingTheCurveAlongItsTangent) {
    // The expected values follow from a centre (x, r) above the touching point (x, 0). From (1, 0)
    // to the cursor (3, 5): 2^2 + (5 - r)^2 = r^2, so r = 29 / 10 = 2.9. From (1, 0) to (-3, 5):
    // 4^2 + 25 = 41, so r = 4.1.
    struct Case {
        const char* why;
        int command;
        double dragToX; // the press at the origin is dragged along the line to here
        GeoVec3 cursor;
        GeoVec3 centre;
        double radius;
        // 1082 shows the band as a closed circle, 1084 as an open arc ending at the cursor.
        bool wholeCircle;
    } const cases[] = {
        {"circle: cursor ahead along the line", 1082, 8, {3, 5, 0}, {1, 2.9, 0}, 2.9, true},
        {"circle: cursor behind the touching point turns the tangent",
         1082,
         8,
         {-3, 5, 0},
         {-1, 2.9, 0},
         2.9,
         true},
        {"arc: the drag direction, not the cursor, sets the way",
         1084,
         8,
         {-3, 5, 0},
         {1, 4.1, 0},
         4.1,
         false},
        {"arc dragged the other way", 1084, -8, {-3, 5, 0}, {-1, 2.9, 0}, 2.9, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        ScriptedKernova& model = session.model;
        AddToModel(model, std::make_unique<GLine>(GeoVec3{-50, 0, 0}, GeoVec3{50, 0, 0}, "L"));
        StartToolCommand(model, row.command);
        session.driver.Press(0, 0);
        for (int step = 1; step <= 4; ++step) {
            // Quarter steps towards the target: 2, 4, 6, 8 for 8 and -2, -4, -6, -8 for -8. The
            // sign is what the arc rows depend on.
            session.driver.DragTo(row.dragToX * step / 4.0, 0.0);
            model.View().DrawToolOverlay();
        }
        session.driver.Release(row.dragToX, 0);
        session.driver.MoveTo(row.cursor.x, row.cursor.y);
        // The band is looked at after a paint with the cursor at its final place; the paints
        // during the drag belong to other cursors.
        model.View().DrawToolOverlay();
        // Holding the shared pointer keeps the state alive for as long as the band reference below
        // is in use.
        const std::shared_ptr<ThreeObjectRun> run = model.View().ToolState<ThreeObjectRun>();
        ASSERT_TRUE(run);
        ASSERT_TRUE(run->touching[0]);
        const GeoSeg& band = run->startBand;
        ASSERT_TRUE(band.IsValid());
        EXPECT_EQ(band.CurveType(), CURVE_CIRCLE);
        EXPECT_VEC_NEAR(band.Center(), row.centre, kNear);
        EXPECT_NEAR(band.Radius(), row.radius, kNear);
        EXPECT_EQ(band.IsClosed(), row.wholeCircle);
        // A closed circle has no end at the cursor, so the end points are compared for arcs alone.
        // The start is straight below the centre, because the radius at the touching point is
        // perpendicular to the line y = 0.
        if (!row.wholeCircle) {
            EXPECT_VEC_NEAR(band.StartPoint(), (GeoVec3{row.centre.x, 0, 0}), kNear);
            EXPECT_VEC_NEAR(band.EndPoint(), row.cursor, kNear);
        }
    }
}

// No circle passes through three points on a line, so 1084 falls back to a GLine. The second click
// at (3, 0) leaves no trace in it: the line runs from (0, 0) to (10, 0) and costs one undo step.
TEST(ArcThreeObjectsTool, CollinearPointsGiveTheLineFromTheFirstToTheThird) {
    ToolSession session;
    StartToolCommand(session.model, 1084);
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(0, 0);
    session.driver.Click(3, 0);
    session.driver.Click(10, 0);
    const std::vector<GLine*> lines = FindAll<GLine>(session.model);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(FindAll<GArc>(session.model).empty());
    EXPECT_VEC_NEAR(lines[0]->GetContour().StartPoint(), (GeoVec3{0, 0, 0}), kClose);
    EXPECT_VEC_NEAR(lines[0]->GetContour().EndPoint(), (GeoVec3{10, 0, 0}), kClose);
    EXPECT_EQ(session.model.UndoCount(), undos + 1);
}

// Gives a test a model with one line running from (0, 0) to (10, 0) and command 1085 already
// started. The line's direction matters, as the arc continues it beyond the end that is clicked.
struct TangentArc : ::testing::Test {
    ToolSession session;
    // Bound to the session's member, so session has to be declared first.
    ScriptedKernova& model = session.model;

    void SetUp() override {
        AddToModel(model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
        StartToolCommand(model, 1085);
    }
    // Searches the model again at each call, so the answer follows the clicks made so far.
    std::vector<GArc*> Arcs() { return FindAll<GArc>(model); }
};

// Beyond its start the line continues towards -X, so the centre lies on x = 0 at (0, r). Through
// (-10, 10) this gives 100 + (10 - r)^2 = r^2, so r = 10.
TEST_F(TangentArc, FromTheStartOfALineTheArcContinuesItBackwards) {
    session.driver.Click(0, 0);
    session.driver.Click(-10, 10);
    ASSERT_EQ(Arcs().size(), 1u);
    const GeoSeg& arc = Arcs()[0]->GetContour();
    EXPECT_VEC_NEAR(arc.Center(), (GeoVec3{0, 10, 0}), kNear);
    EXPECT_NEAR(arc.Radius(), 10.0, kNear);
    EXPECT_VEC_NEAR(arc.StartPoint(), (GeoVec3{0, 0, 0}), kNear);
    EXPECT_VEC_NEAR(arc.EndPoint(), (GeoVec3{-10, 10, 0}), kNear);
    // The middle lies 45 degrees between the two ends as seen from (0, 10): x = -7.071 and y = 10
    // - 7.071 = 2.929. The long way round would put it on the opposite side of the centre.
    const double h = 10.0 - std::sqrt(50.0);
    EXPECT_VEC_NEAR(Middle(arc), (GeoVec3{-std::sqrt(50.0), h, 0}), kNear) << "clockwise";
}

TEST_F(TangentArc, AClickOnNothingIsIgnoredAndTheEndOnTheElementsEndMakesNothing) {
    const uint32_t undos = model.UndoCount();
    session.driver.Click(30, 30); // no element
    // The missed click is not counted, so the next click is still the one that picks the element.
    EXPECT_EQ(model.View().ClickCount(), 0);
    session.driver.Click(10, 0);
    // Start and end of the arc would be the same point here, which gives no arc and no undo step.
    session.driver.Click(10, 0);
    EXPECT_TRUE(Arcs().empty());
    EXPECT_EQ(model.UndoCount(), undos);
}

TEST_F(TangentArc, TheCursorOnTheTangentGivesAStraightPiece) {
    session.driver.Click(10, 0);
    session.driver.Click(25, 0);
    ASSERT_EQ(Arcs().size(), 1u);
    // The tangent at (10, 0) runs along +X and (25, 0) lies on it, so no finite radius fits. The
    // object is still a GArc, but its contour is a straight piece.
    EXPECT_EQ(Arcs()[0]->GetContour().CurveType(), CURVE_STRAIGHT);
    EXPECT_VEC_NEAR(Arcs()[0]->GetContour().EndPoint(), (GeoVec3{25, 0, 0}), kClose);
}

} // namespace
