// Tests of the drag transform: typed input and the step and total quantities of moves,
// rotations and scalings.
#include "kernel/GDragTransform.h"
#include "tests/support/GeoTestAssert.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// Checks how a drag turns cursor positions or typed numbers into a move, an angle or a scale
// factor. BeginDrag sets up the points and the mode, and MoveCursor writes the current point and
// runs the update. The update measures the step from previousPoint and the total from startPoint,
// then normally moves previousPoint up to the cursor. GDragTransformApplyInput instead works out
// the current point from the start point and the typed values, and leaves step and total matching
// it. Rotation and scaling are measured about the centre, so a point lying on the centre is a case
// of its own.
constexpr double kPi = std::numbers::pi;

// A drag as the modeler begins it: start, previous point and centre set, the mode chosen.
GDragTransform BeginDrag(GDragMode mode, const GeoVec3& start, const GeoVec3& centre) {
    GDragTransform drag;
    drag.mode = mode;
    drag.startPoint = start;
    // A new drag holds the zero vector here, so without this line the first step would be measured
    // from the origin instead of from the start.
    drag.previousPoint = start;
    drag.currentPoint = start;
    drag.centre = centre;
    return drag;
}

// The point must be stored before the update, which reads it to work out the step and then takes
// it over as the previous point.
void MoveCursor(GDragTransform& drag, const GeoVec3& point) {
    drag.currentPoint = point;
    GDragTransformUpdate(drag);
}

} // namespace

TEST(GDragTransform, InitialState) {
    const GDragTransform drag;
    EXPECT_EQ(drag.startPoint, gUndefinedPoint);
    EXPECT_EQ(drag.currentPoint, gUndefinedPoint);
    EXPECT_EQ(drag.centre, gUndefinedPoint);
    // The previous point starts at zero, unlike the other points, which start undefined.
    EXPECT_EQ(drag.previousPoint, gZeroVector);
    EXPECT_EQ(drag.stepMove, gZeroVector);
    EXPECT_EQ(drag.totalMove, gZeroVector);
    EXPECT_EQ(drag.referenceLine.origin, gUndefinedPoint);
    EXPECT_EQ(drag.referenceLine.direction, gZeroVector);
    EXPECT_EQ(drag.rotationAxis.origin, gUndefinedPoint);
    EXPECT_EQ(drag.rotationAxis.direction, gZeroVector);
    EXPECT_EQ(drag.stepAngle, 0.0);
    EXPECT_EQ(drag.totalAngle, 0.0);
    // Scales start at 1 and moves and angles at 0, the values that change nothing when applied.
    EXPECT_EQ(drag.stepScale, 1.0);
    EXPECT_EQ(drag.totalScale, 1.0);
    EXPECT_EQ(drag.mappedFlag, 0);
    EXPECT_EQ(drag.extraFlag, 0);
    EXPECT_EQ(drag.mode, GDragMode::Move);
}

// ---- Move --------------------------------------------------------------------------------------

TEST(GDragTransformMove, StepsAddUpToTheTotal) {
    // A move needs no centre, so an undefined one must not disturb the result.
    GDragTransform drag = BeginDrag(GDragMode::Move, {1, 2, 0}, gUndefinedPoint);
    MoveCursor(drag, {4, 6, 0});
    EXPECT_EQ(drag.stepMove, GeoVec3(3, 4, 0));
    EXPECT_EQ(drag.totalMove, GeoVec3(3, 4, 0));
    EXPECT_EQ(drag.previousPoint, GeoVec3(4, 6, 0));
    // The step is (5, 5) - (4, 6) = (1, -1), and the total (5, 5) - (1, 2) = (4, 3), which is the
    // sum of both steps.
    MoveCursor(drag, {5, 5, 0});
    EXPECT_EQ(drag.stepMove, GeoVec3(1, -1, 0));
    EXPECT_EQ(drag.totalMove, GeoVec3(4, 3, 0));
}

TEST(GDragTransformMove, TypedValuesAreMeasuredFromTheStart) {
    GDragTransform drag = BeginDrag(GDragMode::Move, {1, 2, 3}, gUndefinedPoint);
    MoveCursor(drag, {50, 50, 3});
    // The typed values are added to the start, (1 + 10, 2 - 5) = (11, -3), wherever the cursor
    // was. The step must then lead back from (50, 50), which gives (-39, -53).
    GDragTransformApplyInput(drag, 10.0, -5.0);
    EXPECT_EQ(drag.currentPoint, GeoVec3(11, -3, 3));
    EXPECT_EQ(drag.totalMove, GeoVec3(10, -5, 0));
    EXPECT_EQ(drag.stepMove, GeoVec3(-39, -53, 0));
    EXPECT_EQ(drag.previousPoint, GeoVec3(11, -3, 3));
}

// ---- Rotate ------------------------------------------------------------------------------------

TEST(GDragTransformRotate, StepAnglesFollowTheDirectionAngleConvention) {
    const GeoVec3 centre{1, 1, 0};
    const double almostQuarter = 0.5 * kPi - 0.01;
    struct Row {
        const char* name;
        GeoVec3 cursor;
        double expected;
    };
    // The angles expected here lie above -pi/2 and reach up to 3pi/2. A clockwise turn therefore
    // stays negative until it reaches a full quarter, where it jumps to 3pi/2.
    const Row rows[] = {
        {"a quarter turn counter-clockwise", {1, 2, 0}, 0.5 * kPi},
        {"a quarter turn clockwise comes back as 3pi/2", {1, 0, 0}, 1.5 * kPi},
        {"a little less than a quarter turn clockwise is negative",
         centre + GeoVec3(std::cos(almostQuarter), -std::sin(almostQuarter), 0) * 3.0, -almostQuarter},
        {"half a turn", {-4, 1, 0}, kPi},
        {"no turn, farther out", {7, 1, 0}, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The start lies on the +X side of the centre, so the expected angle is simply the
        // direction of the cursor seen from the centre. With a single move, step and total are the
        // same.
        GDragTransform drag = BeginDrag(GDragMode::Rotate, {2, 1, 0}, centre);
        MoveCursor(drag, row.cursor);
        EXPECT_NEAR(drag.stepAngle, row.expected, 1e-12);
        EXPECT_NEAR(drag.totalAngle, row.expected, 1e-12);
        EXPECT_EQ(drag.previousPoint, row.cursor);
        EXPECT_EQ(drag.rotationAxis.origin, centre);
        EXPECT_EQ(drag.rotationAxis.direction, gUnitZ);
    }
}

TEST(GDragTransformRotate, StepIsFromThePreviousPointTotalFromTheStart) {
    GDragTransform drag = BeginDrag(GDragMode::Rotate, {3, 0, 0}, gOrigin);
    MoveCursor(drag, {2, 2, 0}); // 45 degrees
    MoveCursor(drag, {0, 5, 0}); // 90 degrees
    // Only directions count: the cursor goes from distance 2.83 to 5, but the step is still 90 -
    // 45 = 45 degrees.
    EXPECT_NEAR(drag.stepAngle, 0.25 * kPi, 1e-12);
    EXPECT_NEAR(drag.totalAngle, 0.5 * kPi, 1e-12);
}

TEST(GDragTransformRotate, TheCursorOnTheCentreGivesAZeroStepAndKeepsTheRest) {
    GDragTransform drag = BeginDrag(GDragMode::Rotate, {3, 0, 0}, {1, 1, 0});
    MoveCursor(drag, {1, 4, 0});
    const double totalBefore = drag.totalAngle;
    // On the centre the cursor has no direction. The total and the previous point stay, so the
    // next step can be measured from the last point that had one.
    MoveCursor(drag, {1, 1, 0});
    EXPECT_EQ(drag.stepAngle, 0.0);
    EXPECT_EQ(drag.totalAngle, totalBefore);
    EXPECT_EQ(drag.previousPoint, GeoVec3(1, 4, 0));
    // The plain difference of the points is recorded even when no angle can be found: (1, 1) - (1,
    // 4) = (0, -3).
    EXPECT_EQ(drag.stepMove, GeoVec3(0, -3, 0));
}

TEST(GDragTransformRotate, ATypedAngleTurnsTheStartPointCounterClockwise) {
    GDragTransform drag = BeginDrag(GDragMode::Rotate, {3, 1, 0}, {1, 1, 0});
    MoveCursor(drag, {1, -5, 0}); // the axis is set by this update
    // The arm (2, 0) of the start turns to (0, 2), so the current point is (1, 3) and the total a
    // quarter turn. The step runs from the cursor below the centre to the point above it, which is
    // half a turn.
    GDragTransformApplyInput(drag, 90.0, 0.0);
    EXPECT_VEC_NEAR(drag.currentPoint, {1, 3, 0}, 1e-14);
    EXPECT_NEAR(drag.totalAngle, 0.5 * kPi, 1e-12);
    EXPECT_NEAR(drag.stepAngle, kPi, 1e-12);
}

TEST(GDragTransformRotate, ATypedAngleUsesTheStoredAxis) {
    GDragTransform drag = BeginDrag(GDragMode::Rotate, {3, 1, 2}, {1, 1, 2});
    drag.rotationAxis = GeoGrd({1, 1, 2}, {0, 0, -1});
    GDragTransformApplyInput(drag, 90.0, 0.0);
    EXPECT_VEC_NEAR(drag.currentPoint, {1, -1, 2}, 1e-14); // clockwise seen from +Z
    // A quarter turn clockwise about +Z: -pi/2 or 3pi/2, depending on how the cosine rounds.
    EXPECT_NEAR(std::remainder(drag.totalAngle + 0.5 * kPi, 2.0 * kPi), 0.0, 1e-12);
    EXPECT_EQ(drag.rotationAxis.direction, gUnitZ); // the update puts back the +Z axis
}

// Typing an angle before the cursor has moved finds the axis without a direction; turning about
// a zero direction would scale the arm by cos(angle) and, for 90 degrees, drop the selection
// onto the centre.
TEST(GDragTransformRotate, ATypedAngleBeforeAnyUpdateTurnsAboutZ) {
    GDragTransform drag = BeginDrag(GDragMode::Rotate, {3, 1, 0}, {1, 1, 0});
    GDragTransformApplyInput(drag, 90.0, 0.0);
    EXPECT_VEC_NEAR(drag.currentPoint, {1, 3, 0}, 1e-14);
    EXPECT_NEAR(drag.totalAngle, 0.5 * kPi, 1e-12);
}

// ---- Scale -------------------------------------------------------------------------------------

TEST(GDragTransformScale, RatiosOfDistancesFromTheCentre) {
    GDragTransform drag = BeginDrag(GDragMode::Scale, {3, 1, 0}, {1, 1, 0});
    MoveCursor(drag, {1, 5, 0}); // distance 4 from the centre, start at 2
    EXPECT_DOUBLE_EQ(drag.stepScale, 2.0);
    EXPECT_DOUBLE_EQ(drag.totalScale, 2.0);
    // The step is 1/4 and the total 1/2. The steps multiply up to the total, 2 times 0.25, as
    // moves add up to theirs.
    MoveCursor(drag, {0, 1, 0}); // distance 1
    EXPECT_DOUBLE_EQ(drag.stepScale, 0.25);
    EXPECT_DOUBLE_EQ(drag.totalScale, 0.5);
    EXPECT_EQ(drag.previousPoint, GeoVec3(0, 1, 0));
}

TEST(GDragTransformScale, TheCursorOnTheCentreGivesAStepScaleOfOne) {
    GDragTransform drag = BeginDrag(GDragMode::Scale, {3, 1, 0}, {1, 1, 0});
    MoveCursor(drag, {5, 1, 0});
    // A distance of 0 would give the factor 0 and flatten the selection, and as the previous
    // distance it would be the next divisor. So the step is 1 and both the total 4/2 and the
    // previous point stay.
    MoveCursor(drag, {1, 1, 0});
    EXPECT_EQ(drag.stepScale, 1.0);
    EXPECT_DOUBLE_EQ(drag.totalScale, 2.0);
    EXPECT_EQ(drag.previousPoint, GeoVec3(5, 1, 0));
}

TEST(GDragTransformScale, AStartPointOnTheCentreGivesATotalScaleOfOne) {
    GDragTransform drag = BeginDrag(GDragMode::Scale, {1, 1, 0}, {1, 1, 0});
    // The previous point is moved off the centre by hand, so only the total would divide by zero.
    // The step is the ordinary 3/1.
    drag.previousPoint = {2, 1, 0};
    MoveCursor(drag, {4, 1, 0});
    EXPECT_DOUBLE_EQ(drag.stepScale, 3.0);
    EXPECT_EQ(drag.totalScale, 1.0);
}

TEST(GDragTransformScale, TypedFactorsScaleTheStartPointAboutTheCentre) {
    GDragTransform drag = BeginDrag(GDragMode::Scale, {3, 2, 0}, {1, 1, 0});
    // The second number, 99, has no effect when scaling. The arm (2, 1) times 2.5 is (5, 2.5),
    // which added to the centre gives (6, 3.5).
    GDragTransformApplyInput(drag, 2.5, 99.0);
    EXPECT_VEC_NEAR(drag.currentPoint, {6, 3.5, 0}, 1e-15);
    EXPECT_DOUBLE_EQ(drag.totalScale, 2.5);

    GDragTransformApplyInput(drag, 0.0, 0.0); // a zero factor leaves the current point
    EXPECT_VEC_NEAR(drag.currentPoint, {6, 3.5, 0}, 1e-15);
    EXPECT_DOUBLE_EQ(drag.totalScale, 2.5);

    // Typed factors do not pile up, as each is applied to the start point: (1, 1) - (2, 1) = (-1,
    // 0). Applied to the current point it would give (-4, -1.5).
    GDragTransformApplyInput(drag, -1.0, 0.0); // a negative factor mirrors through the centre
    EXPECT_VEC_NEAR(drag.currentPoint, {-1, 0, 0}, 1e-15);
}

// ---- Other modes -------------------------------------------------------------------------------

TEST(GDragTransform, AnUnknownModeOnlyRecordsTheStep) {
    GDragTransform drag = BeginDrag(static_cast<GDragMode>(7), {1, 1, 0}, {0, 0, 0});
    // Typed input has no meaning in this mode and must leave the current point alone.
    GDragTransformApplyInput(drag, 5.0, 5.0);
    EXPECT_EQ(drag.currentPoint, GeoVec3(1, 1, 0));
    drag.currentPoint = {4, 5, 0};
    GDragTransformUpdate(drag);
    EXPECT_EQ(drag.stepMove, GeoVec3(3, 4, 0));
    // The previous point is not moved up here, so a further update would again measure its step
    // from (1, 1).
    EXPECT_EQ(drag.previousPoint, GeoVec3(1, 1, 0));
    EXPECT_EQ(drag.totalMove, gZeroVector);
    EXPECT_EQ(drag.stepAngle, 0.0);
    EXPECT_EQ(drag.stepScale, 1.0);
}
