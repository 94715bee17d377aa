// Tests of the coordinate frame: constructors, moves, reflections, alignment, composition,
// inversion and comparison.
#include "kernel/GeoAxes.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Checks a coordinate frame made of an origin, three axes and a mirrored flag. Frames come from
// the library's constructors or from RandomFrame, go through one operation, and are then judged by
// their fields or by where they send a point. Handedness reads the orientation from the axes,
// while the flag is a separate field, so the tests check that operations keep the two in step.
// Some tests set the flag by hand on right-handed axes, to see that an operation carries it
// through. The random tests use fixed seeds and name seed and sample in the trace of a failure.
constexpr double kPi = std::numbers::pi;

// Determinant of the axes: +1 for a right-handed orthonormal frame, -1 for a left-handed one.
double Handedness(const GeoAxes& frame) {
    // This is the volume spanned by the axes with its sign, so it is 1 or -1 only for unit axes at
    // right angles. Scaled axes would give a larger or smaller number.
    return GeoVec3Dot(GeoVec3Cross(frame.xAxis, frame.yAxis), frame.zAxis);
}

// Six products cover three lengths and three right angles. They are the same for a left-handed
// frame, so callers check Handedness separately.
void ExpectOrthonormal(const GeoAxes& frame, double tol) {
    EXPECT_NEAR(GeoVec3Dot(frame.xAxis, frame.xAxis), 1.0, tol);
    EXPECT_NEAR(GeoVec3Dot(frame.yAxis, frame.yAxis), 1.0, tol);
    EXPECT_NEAR(GeoVec3Dot(frame.zAxis, frame.zAxis), 1.0, tol);
    EXPECT_NEAR(GeoVec3Dot(frame.xAxis, frame.yAxis), 0.0, tol);
    EXPECT_NEAR(GeoVec3Dot(frame.yAxis, frame.zAxis), 0.0, tol);
    EXPECT_NEAR(GeoVec3Dot(frame.zAxis, frame.xAxis), 0.0, tol);
}

GeoVec3 RandomVec(std::mt19937& rng, double range) {
    // The distribution is made anew on each call, so the generator is the only state carried on.
    // The braces below fix the order of the draws as x, y, z.
    std::uniform_real_distribution<double> coordinate(-range, range);
    return {coordinate(rng), coordinate(rng), coordinate(rng)};
}

// A random orthonormal frame, right-handed unless `mirrored`, then with Z flipped.
GeoAxes RandomFrame(std::mt19937& rng, bool mirrored) {
    GeoAxes frame = GeoAxesFromXY(RandomVec(rng, 100.0), RandomVec(rng, 1.0), RandomVec(rng, 1.0));
    // The flip negates Z and sets the flag together, so a mirrored frame has left-handed axes and
    // the flag 1, and the two agree.
    if (mirrored)
        GeoAxesFlipZ(frame);
    return frame;
}

} // namespace

// ---- Construction ----------------------------------------------------------------------------

TEST(GeoAxesConstruction, IdentityAndTranslatedIdentity) {
    GeoAxes dirty;
    // The flag and an axis are spoiled first, so the test shows that the identity overwrites them
    // and does not rely on their defaults.
    dirty.mirrored = 1;
    dirty.xAxis = {5, 5, 5};
    dirty = GeoAxesInitIdentity();
    EXPECT_EQ(dirty.mirrored, 0);
    EXPECT_EQ(dirty.origin, gOrigin);
    EXPECT_EQ(dirty.xAxis, gUnitX);
    EXPECT_EQ(dirty.yAxis, gUnitY);
    EXPECT_EQ(dirty.zAxis, gUnitZ);

    const GeoAxes at = GeoAxesInitAt({1, 2, 3});
    EXPECT_EQ(at.origin, GeoVec3(1, 2, 3));
    EXPECT_EQ(at.xAxis, gUnitX);
    EXPECT_EQ(at.mirrored, 0);
}

TEST(GeoAxesConstruction, FromAngleTurnsTheIdentityAboutZ) {
    const GeoAxes frame = GeoAxesFromAngle({4, 5, 6}, kPi / 6.0);
    EXPECT_EQ(frame.origin, GeoVec3(4, 5, 6));
    // X is (cos, sin) of 30 degrees, and Y is X turned by a further quarter, (-sin, cos).
    EXPECT_VEC_NEAR(frame.xAxis, {std::sqrt(3.0) / 2.0, 0.5, 0}, 1e-15);
    EXPECT_VEC_NEAR(frame.yAxis, {-0.5, std::sqrt(3.0) / 2.0, 0}, 1e-15);
    EXPECT_EQ(frame.zAxis, gUnitZ);
    EXPECT_EQ(frame.mirrored, 0);
    EXPECT_NEAR(Handedness(frame), 1.0, 1e-15);
}

TEST(GeoAxesConstruction, FromXYPutsTheHintOnThePositiveYSide) {
    struct Row {
        const char* name;
        GeoVec3 x, hint;
        GeoVec3 expectedX, expectedY, expectedZ;
    };
    // Y is what remains of the hint once its part along X is taken off, and Z is X x Y. In the
    // second row (5, -1, 0) leaves (0, -1, 0), and (1, 0, 0) x (0, -1, 0) gives Z = (0, 0, -1). In
    // the third, (1, 0, 7) loses its 7 along X and leaves (1, 0, 0).
    const Row rows[] = {
        {"hint above the x axis", {2, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"hint below the x axis flips Z", {2, 0, 0}, {5, -1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {"tilted x", {0, 0, 3}, {1, 0, 7}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoAxes frame = GeoAxesFromXY({1, 1, 1}, row.x, row.hint);
        EXPECT_EQ(frame.origin, GeoVec3(1, 1, 1));
        EXPECT_VEC_NEAR(frame.xAxis, row.expectedX, 1e-15);
        EXPECT_VEC_NEAR(frame.yAxis, row.expectedY, 1e-15);
        EXPECT_VEC_NEAR(frame.zAxis, row.expectedZ, 1e-15);
        // A Z axis pointing down does not make the frame mirrored: Y has turned with it, so the
        // axes are still right-handed.
        EXPECT_EQ(frame.mirrored, 0);
    }
}

TEST(GeoAxesConstruction, FromXYWithAHintAlongXGivesZeroYAndZ) {
    // A hint along X spans no plane with it, so there is no direction for Y or Z. They come back
    // as zero vectors, and a caller who cannot rule this out has to test for them.
    const GeoAxes frame = GeoAxesFromXY({0, 0, 0}, {3, 0, 0}, {-2, 0, 0});
    EXPECT_EQ(frame.xAxis, gUnitX);
    EXPECT_EQ(frame.yAxis, gZeroVector);
    EXPECT_EQ(frame.zAxis, gZeroVector);
    const GeoAxes allZero = GeoAxesFromXY(gOrigin, gZeroVector, gZeroVector);
    EXPECT_EQ(allZero.xAxis, gZeroVector);
    EXPECT_EQ(allZero.yAxis, gZeroVector);
    EXPECT_EQ(allZero.zAxis, gZeroVector);
}

TEST(GeoAxesConstruction, FromXYBuildsRightHandedOrthonormalFrames) {
    const unsigned seed = 4711;
    std::mt19937 rng(seed);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoVec3 x = RandomVec(rng, 10.0);
        const GeoVec3 hint = RandomVec(rng, 10.0);
        const GeoAxes frame = GeoAxesFromXY(gOrigin, x, hint);
        ExpectOrthonormal(frame, 1e-12);
        EXPECT_NEAR(Handedness(frame), 1.0, 1e-12);
        EXPECT_VEC_NEAR(frame.xAxis, GeoVec3Normalized(x), 1e-15);
        EXPECT_NEAR(GeoVec3Dot(frame.zAxis, hint), 0.0, 1e-12); // the hint lies in the XY plane
        // Two directions in the plane of X and the hint are perpendicular to X. The positive
        // product picks the one on the side of the hint.
        EXPECT_GT(GeoVec3Dot(frame.yAxis, hint), 0.0);
    }
}

// ---- Changes in place ------------------------------------------------------------------------

TEST(GeoAxesChanges, NormalizeLeavesAZeroAxisAlone) {
    GeoAxes frame;
    frame.xAxis = {2, 0, 0};
    // Only the length is corrected, so the direction and its sign stay: -0.5 becomes -1. The zero
    // axis below has no length to divide by and must not turn into invalid numbers.
    frame.yAxis = {0, 0, -0.5};
    frame.zAxis = gZeroVector;
    GeoAxesNormalize(frame);
    EXPECT_EQ(frame.xAxis, gUnitX);
    EXPECT_EQ(frame.yAxis, GeoVec3(0, 0, -1));
    EXPECT_EQ(frame.zAxis, gZeroVector);
}

TEST(GeoAxesChanges, TranslationsMoveOnlyTheOrigin) {
    GeoAxes frame = GeoAxesFromAngle({1, 2, 3}, 0.3);
    const GeoAxes before = frame;
    GeoAxes& returned = GeoAxesTranslate(frame, {10, 20, 30});
    // The addresses are compared to show that the function returns the frame it was given and not
    // a copy, so that calls can be nested.
    EXPECT_EQ(&returned, &frame);
    EXPECT_EQ(frame.origin, GeoVec3(11, 22, 33));
    EXPECT_EQ(frame.xAxis, before.xAxis);
    GeoAxesTranslateBack(frame, {10, 20, 30});
    EXPECT_EQ(frame.origin, before.origin);
}

TEST(GeoAxesChanges, FlipsNegateOneAxisAndToggleTheFlag) {
    GeoAxes frame = GeoAxesInitAt({1, 1, 1});
    GeoAxesFlipX(frame);
    EXPECT_EQ(frame.xAxis, GeoVec3(-1, 0, 0));
    EXPECT_EQ(frame.mirrored, 1);
    EXPECT_NEAR(Handedness(frame), -1.0, 0.0);
    // The second flip sets the flag back to 0, since negating two axes is only a half turn. The
    // third makes the axes left-handed again and the flag 1.
    GeoAxesFlipY(frame);
    EXPECT_EQ(frame.yAxis, GeoVec3(0, -1, 0));
    EXPECT_EQ(frame.mirrored, 0);
    GeoAxesFlipZ(frame);
    EXPECT_EQ(frame.zAxis, GeoVec3(0, 0, -1));
    EXPECT_EQ(frame.mirrored, 1);
    EXPECT_EQ(frame.origin, GeoVec3(1, 1, 1));
}

TEST(GeoAxesChanges, ScaleAxesScalesConvertedCoordinates) {
    // After the quarter turn X is (0, 1, 0) and Y is (-1, 0, 0), which makes the scaled results
    // below easy to follow.
    GeoAxes frame = GeoAxesFromAngle({1, 0, 0}, 0.5 * kPi);
    frame.mirrored = 1;
    GeoAxesScaleAxes(frame, 3.0);
    EXPECT_EQ(frame.origin, GeoVec3(1, 0, 0));
    EXPECT_EQ(frame.mirrored, 1);
    // Each axis now has length 3: (1, 0, 0) + (0, 3, 0) + (-3, 0, 0) + (0, 0, 3) = (-2, 3, 3). The
    // origin is not scaled.
    EXPECT_VEC_NEAR(GeoVec3ToGlobal({1, 1, 1}, frame), {-2, 3, 3}, 1e-14);

    const GeoAxes copy = GeoAxesScaledAxes(frame, 0.5);
    EXPECT_VEC_NEAR(copy.yAxis, {-1.5, 0, 0}, 1e-14);
    EXPECT_VEC_NEAR(frame.yAxis, {-3, 0, 0}, 1e-14); // the source of the copy is unchanged
}

TEST(GeoAxesChanges, RotateAboutAxisTurnsOriginAndAxes) {
    GeoAxes frame = GeoAxesInitAt({2, 0, 0});
    frame.mirrored = 1;
    // The origin turns about the line through (1, 0, 0), so its arm (1, 0, 0) becomes (0, 1, 0)
    // and it lands on (1, 1, 0). The axes are directions and turn without regard to where the line
    // lies.
    GeoAxesRotateAboutAxis(frame, 0.5 * kPi, GeoGrd({1, 0, 0}, {0, 0, 1}));
    EXPECT_VEC_NEAR(frame.origin, {1, 1, 0}, 1e-15);
    EXPECT_VEC_NEAR(frame.xAxis, {0, 1, 0}, 1e-15);
    EXPECT_VEC_NEAR(frame.yAxis, {-1, 0, 0}, 1e-15);
    EXPECT_VEC_NEAR(frame.zAxis, {0, 0, 1}, 1e-15);
    EXPECT_EQ(frame.mirrored, 1);
}

// A reflected frame maps each local point to the reflection of the point the frame mapped it to
// before: that is what moving a curve by the frame relies on.
TEST(GeoAxesChanges, ReflectionsCommuteWithTheFrameMapping) {
    const unsigned seed = 1234;
    std::mt19937 rng(seed);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoAxes frame = RandomFrame(rng, i % 2 == 1);
        const GeoVec3 local = RandomVec(rng, 20.0);
        // The global point before any reflection is kept constant. Each of the three checks copies
        // the frame and takes its expected point from here again, so none builds on the one
        // before.
        const GeoVec3 image = GeoVec3ToGlobal(local, frame);

        const GeoPlane plane = GeoPlaneFromPointNormal(RandomVec(rng, 50.0), RandomVec(rng, 1.0));
        GeoAxes inPlane = frame;
        GeoAxesMirrorInPlane(inPlane, plane);
        GeoVec3 expected = image;
        EXPECT_VEC_NEAR(GeoVec3ToGlobal(local, inPlane), GeoVec3MirrorInPlane(expected, plane), 1e-9);
        // A reflection in a plane reverses the orientation, so the flag must change together with
        // the sign of Handedness.
        EXPECT_EQ(inPlane.mirrored, 1 - frame.mirrored);
        EXPECT_NEAR(Handedness(inPlane), -Handedness(frame), 1e-12);

        const GeoGrd line(RandomVec(rng, 50.0), RandomVec(rng, 1.0));
        GeoAxes atLine = frame;
        GeoAxesMirrorAtLine(atLine, line);
        expected = image;
        EXPECT_VEC_NEAR(GeoVec3ToGlobal(local, atLine), GeoVec3MirrorAtLine(expected, line), 1e-9);
        // A reflection at a line is a half turn about it, which keeps the orientation, so the flag
        // must not change.
        EXPECT_EQ(atLine.mirrored, frame.mirrored);
        EXPECT_NEAR(Handedness(atLine), Handedness(frame), 1e-12);

        const GeoVec3 centre = RandomVec(rng, 50.0);
        GeoAxes atPoint = frame;
        GeoAxesMirrorAtPoint(atPoint, centre);
        expected = image;
        EXPECT_VEC_NEAR(GeoVec3ToGlobal(local, atPoint), GeoVec3MirrorAtPoint(expected, centre), 1e-9);
        // A reflection at a point negates all three axes. Three changes of sign reverse the
        // orientation, so the flag changes as it does for a plane.
        EXPECT_EQ(atPoint.mirrored, 1 - frame.mirrored);
        EXPECT_NEAR(Handedness(atPoint), -Handedness(frame), 1e-12);
    }
}

TEST(GeoAxesChanges, TwoReflectionsRestoreTheFlag) {
    GeoAxes frame = GeoAxesInitIdentity();
    const GeoPlane plane = GeoPlaneFromPointNormal({0, 0, 1}, {0, 0, 1});
    GeoAxesMirrorInPlane(frame, plane);
    // The plane lies at z = 1, so the origin goes from 0 to 2. The Z axis is a direction and is
    // only reversed, without this shift.
    EXPECT_VEC_NEAR(frame.origin, {0, 0, 2}, 1e-15);
    EXPECT_VEC_NEAR(frame.zAxis, {0, 0, -1}, 1e-15);
    EXPECT_EQ(frame.mirrored, 1);
    GeoAxesMirrorInPlane(frame, plane);
    EXPECT_EQ(frame.mirrored, 0);
    EXPECT_FRAME_NEAR(frame, GeoAxesInitIdentity(), 1e-15);

    GeoAxesMirrorAtPoint(frame, {1, 1, 1});
    EXPECT_EQ(frame.origin, GeoVec3(2, 2, 2));
    EXPECT_EQ(frame.xAxis, GeoVec3(-1, 0, 0));
    // The point reflection has set the flag to 1 and the half turn about the line keeps it there.
    // Toggling on every kind of reflection would give 0 here.
    GeoAxesMirrorAtLine(frame, GeoGrd(gOrigin, gUnitZ));
    EXPECT_EQ(frame.mirrored, 1);
}

// ---- Alignment -------------------------------------------------------------------------------

TEST(GeoAxesAlign, TheSameDirectionChangesNothing) {
    const GeoAxes frame = GeoAxesFromAngle({1, 2, 3}, 0.7);
    GeoAxes aligned = frame;
    // The direction is five times as long as the axis. Its length must not matter, and the axis
    // must not be stretched by it.
    GeoAxesAlignXTo(aligned, frame.xAxis * 5.0);
    EXPECT_FRAME_NEAR(aligned, frame, 1e-15);
    GeoAxesAlignZTo(aligned, gUnitZ);
    EXPECT_FRAME_NEAR(aligned, frame, 1e-15);
}

TEST(GeoAxesAlign, AnOppositeDirectionTurnsTheFrameHalfWay) {
    struct Row {
        const char* name;
        GeoAxes& (*align)(GeoAxes&, const GeoVec3&);
        GeoVec3 direction;
        GeoVec3 x, y, z;
    };
    // For an opposite direction the cross product with the axis is zero and gives no axis to turn
    // about, so a fixed one is used: Z for X and Y, and X for Z. Two axes are negated in every
    // row, which keeps the frame right-handed and the flag 0.
    const Row rows[] = {
        {"X opposite negates X and Y", GeoAxesAlignXTo, {-2, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"Y opposite negates X and Y", GeoAxesAlignYTo, {0, -1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"Z opposite negates Y and Z", GeoAxesAlignZTo, {0, 0, -3}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoAxes frame = GeoAxesInitAt({4, 4, 4});
        row.align(frame, row.direction);
        EXPECT_EQ(frame.origin, GeoVec3(4, 4, 4));
        EXPECT_EQ(frame.xAxis, row.x);
        EXPECT_EQ(frame.yAxis, row.y);
        EXPECT_EQ(frame.zAxis, row.z);
        EXPECT_EQ(frame.mirrored, 0);
    }
}

TEST(GeoAxesAlign, AZeroDirectionChangesNothing) {
    const GeoAxes frame = GeoAxesFromAngle({1, 2, 3}, 0.7);
    GeoAxes aligned = frame;
    GeoAxesAlignYTo(aligned, gZeroVector);
    // The tolerance 0 demands an exact match: without a direction the frame must not even be
    // recomputed with rounding.
    EXPECT_FRAME_NEAR(aligned, frame, 0.0);
}

TEST(GeoAxesAlign, QuarterTurnKnownResult) {
    GeoAxes frame = GeoAxesInitIdentity();
    GeoAxesAlignZTo(frame, {1, 0, 0}); // about Z x X = +Y by 90 degrees
    // Y is the axis of the turn and stays. Z moves to where X was, and X moves on to -Z.
    EXPECT_VEC_NEAR(frame.xAxis, {0, 0, -1}, 1e-15);
    EXPECT_VEC_NEAR(frame.yAxis, {0, 1, 0}, 1e-15);
    EXPECT_VEC_NEAR(frame.zAxis, {1, 0, 0}, 1e-15);
}

// Alignment is the shortest rotation: the axis ends along the direction, the frame stays a
// rotation of itself (orthonormal, same handedness, same origin and flag), and a vector
// perpendicular to both the old axis and the direction keeps its local coordinates.
TEST(GeoAxesAlign, RandomFramesEndAlignedByTheShortestRotation) {
    const unsigned seed = 86;
    std::mt19937 rng(seed);
    // The order must match the choice of axis by the same index below, 0 for X, 1 for Y and 2 for
    // Z.
    GeoAxes& (*const aligners[])(GeoAxes&, const GeoVec3&) = {GeoAxesAlignXTo, GeoAxesAlignYTo,
                                                              GeoAxesAlignZTo};
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const int which = i % 3;
        // The aligner changes with i % 3 and the mirroring with i % 2, so within six samples every
        // aligner meets both kinds of frame.
        const GeoAxes frame = RandomFrame(rng, i % 2 == 0);
        const GeoVec3 direction = RandomVec(rng, 3.0);
        GeoAxes aligned = frame;
        aligners[which](aligned, direction);

        const GeoVec3 axisBefore = which == 0 ? frame.xAxis : which == 1 ? frame.yAxis : frame.zAxis;
        const GeoVec3 axisAfter = which == 0 ? aligned.xAxis : which == 1 ? aligned.yAxis : aligned.zAxis;
        EXPECT_VEC_NEAR(axisAfter, GeoVec3Normalized(direction), 1e-12);
        ExpectOrthonormal(aligned, 1e-12);
        EXPECT_NEAR(Handedness(aligned), Handedness(frame), 1e-12);
        EXPECT_EQ(aligned.origin, frame.origin);
        EXPECT_EQ(aligned.mirrored, frame.mirrored);

        // This is the axis of the shortest rotation, which that rotation leaves in place, so its
        // local coordinates are the same before and after. An additional twist about the aligned
        // axis would pass the checks above but change them.
        const GeoVec3 hinge = GeoVec3Normalized(GeoVec3Cross(axisBefore, direction));
        EXPECT_VEC_NEAR(GeoVec3DirToLocal(hinge, aligned), GeoVec3DirToLocal(hinge, frame), 1e-12);
    }
}

// ---- Composition, inversion, comparison --------------------------------------------------------

TEST(GeoAxesCompose, ComposedFrameMapsThroughBothFrames) {
    const unsigned seed = 555;
    std::mt19937 rng(seed);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoAxes child = RandomFrame(rng, i % 2 == 0);
        // Together with i % 2 for the child, this goes through all four pairings of mirrored and
        // unmirrored frames in every four samples.
        const GeoAxes parent = RandomFrame(rng, i % 4 < 2);
        const GeoVec3 p = RandomVec(rng, 20.0);

        const GeoAxes composed = GeoAxesComposeCopy(child, parent);
        // The order matters: the composed frame applies the child first and the parent to its
        // result.
        EXPECT_VEC_NEAR(GeoVec3ToGlobal(p, composed), GeoVec3ToGlobal(GeoVec3ToGlobal(p, child), parent),
                        1e-9);
        // Two mirrored frames cancel out, so the flags combine by exclusive or. This relies on the
        // flag being exactly 0 or 1.
        EXPECT_EQ(composed.mirrored, child.mirrored ^ parent.mirrored);

        const GeoAxes expressed = GeoAxesToLocalCopy(child, parent);
        // Here the parent is undone instead of applied: the result is the child as seen from
        // within the parent.
        EXPECT_VEC_NEAR(GeoVec3ToGlobal(p, expressed), GeoVec3ToLocal(GeoVec3ToGlobal(p, child), parent),
                        1e-9);
        EXPECT_EQ(expressed.mirrored, child.mirrored ^ parent.mirrored);

        // Compose then express in the same orthonormal frame gives back the start, flag included.
        GeoAxes roundTrip = child;
        // The inner call changes roundTrip and passes on that same frame. If it returned a copy,
        // the outer call would leave roundTrip composed and the comparison would fail.
        GeoAxesToLocal(GeoAxesCompose(roundTrip, parent), parent);
        EXPECT_FRAME_NEAR(roundTrip, child, 1e-9);
    }
}

TEST(GeoAxesCompose, CopiesLeaveTheirSourceUnchanged) {
    const GeoAxes child = GeoAxesFromAngle({1, 2, 3}, 0.25);
    GeoAxes parent = GeoAxesFromAngle({-5, 0, 1}, 1.0);
    parent.mirrored = 1;
    const GeoAxes childBefore = child;
    // The results are dropped on purpose, as only the effect on the source counts here.
    static_cast<void>(GeoAxesComposeCopy(child, parent));
    static_cast<void>(GeoAxesToLocalCopy(child, parent));
    EXPECT_FRAME_NEAR(child, childBefore, 0.0);
}

TEST(GeoAxesInverse, UndoesTheFrameMapping) {
    const unsigned seed = 31337;
    std::mt19937 rng(seed);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoAxes frame = RandomFrame(rng, i % 2 == 0);
        const GeoAxes inverse = GeoAxesInverse(frame);
        const GeoVec3 p = RandomVec(rng, 20.0);
        EXPECT_VEC_NEAR(GeoVec3ToGlobal(GeoVec3ToGlobal(p, frame), inverse), p, 1e-9);
        // The frame is orthonormal, so mapping out through the inverse is the same as mapping into
        // the frame.
        EXPECT_VEC_NEAR(GeoVec3ToGlobal(p, inverse), GeoVec3ToLocal(p, frame), 1e-9);
        EXPECT_FRAME_NEAR(GeoAxesInverse(inverse), frame, 1e-9);
    }
}

// The transposed axes of a left-handed frame are left-handed too, so the inverse of a mirrored
// frame keeps the flag consistent with its axes.
TEST(GeoAxesInverse, KeepsTheHandednessOfTheFrame) {
    GeoAxes frame = GeoAxesFromAngle({1, 2, 3}, 0.4);
    // The flip makes the axes left-handed and sets the flag, so both have to come through the
    // inversion.
    GeoAxesFlipY(frame);
    const GeoAxes inverse = GeoAxesInverse(frame);
    EXPECT_NEAR(Handedness(inverse), -1.0, 1e-15);
    EXPECT_EQ(inverse.mirrored, 1);
    // The unmirrored case shows that the flag is carried over and not simply set by the inversion.
    EXPECT_EQ(GeoAxesInverse(GeoAxesInitAt({1, 1, 1})).mirrored, 0);
}

TEST(GeoAxesEqual, ComparesOriginCoarselyAndXYAxesFinely) {
    const GeoAxes base = GeoAxesFromAngle({10, 20, 30}, 0.3);
    struct Row {
        const char* name;
        GeoVec3 originShift, xShift, yShift, zShift;
        int32_t mirrored;
        bool equal;
    };
    // Each row adds its shifts to the same base frame, with values on both sides of each limit:
    // 0.5e-4 and 2e-4 for the origin, 0.5e-6 and 2e-6 for the axes. The last two rows show that Z
    // and the flag are not compared. Frames of opposite handedness can thus count as equal, and a
    // caller who cares must compare the flag as well.
    const Row rows[] = {
        {"identical", {}, {}, {}, {}, 0, true},
        {"origin 0.5e-4 off is within gTolerance", {0.5e-4, 0, 0}, {}, {}, {}, 0, true},
        {"origin 2e-4 off", {0, 0, 2e-4}, {}, {}, {}, 0, false},
        {"X axis 0.5e-6 off is within the fine tolerance", {}, {0, 0.5e-6, 0}, {}, {}, 0, true},
        {"X axis 2e-6 off", {}, {0, 2e-6, 0}, {}, {}, 0, false},
        {"Y axis 2e-6 off", {}, {}, {2e-6, 0, 0}, {}, 0, false},
        {"only the Z axis differs", {}, {}, {}, {0, 0, -2}, 0, true},
        {"only the flag differs", {}, {}, {}, {}, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoAxes other = base;
        other.origin += row.originShift;
        other.xAxis += row.xShift;
        other.yAxis += row.yShift;
        other.zAxis += row.zShift;
        other.mirrored = row.mirrored;
        EXPECT_EQ(GeoAxesEqual(base, other), row.equal);
        // The comparison is made both ways round, since the result must not depend on which frame
        // comes first.
        EXPECT_EQ(GeoAxesEqual(other, base), row.equal);
        EXPECT_EQ(GeoAxesDiffers(base, other), row.equal ? 0 : 1);
    }
}
