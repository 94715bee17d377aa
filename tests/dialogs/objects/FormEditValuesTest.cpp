// The arithmetic of the form dialogs: placement edits, centring, wrench size and outer radius,
// lobe counts, the sector's segment and the circular cap's chord, radius and height.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "dialogs/objects/FormEditValues.h"
#include "kernel/GeoSegFactory.h"

namespace {

// Checks the conversions between the numbers a form dialog shows and the geometry behind them,
// without opening a dialog. Placement, sector and cap values are read out of the geometry and
// turned back into it, so the tests compare both directions. Placement edits and turned caps also
// take the state at opening, because the fields alone do not carry the z value, the mirroring or
// the side of the bulge. Many tests run over tables of rows, and a trace names the row that
// failed.
constexpr double kPi = std::numbers::pi;

// Each component has its own non-fatal check, so one failure does not hide the other two. A
// failure is reported at these lines and not at the caller, which is why callers that loop over
// rows set a trace first.
void ExpectNear(const GeoVec3& is, const GeoVec3& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(is.x, expected.x, tolerance);
    EXPECT_NEAR(is.y, expected.y, tolerance);
    EXPECT_NEAR(is.z, expected.z, tolerance);
}

TEST(FormPlacement, UntouchedFieldsKeepThePlacementExactly) {
    // The digits go beyond what a field is likely to show. Rebuilding the placement from the field
    // values would therefore disturb the exact comparisons below.
    GeoAxes placement = GeoAxesFromAngle({1.234567891, -2.5, 3.0}, 0.123456789);
    GeoAxesFlipZ(placement);
    const PlacementFields shown = PlacementFieldsOf(placement);
    // The same fields are passed as shown and as edited, which means that the user changed
    // nothing. The result has to be the old placement itself, so the checks use EXPECT_EQ and no
    // tolerance.
    const GeoAxes same = EditedPlacement(placement, shown, shown);
    EXPECT_EQ(same.origin.x, placement.origin.x);
    EXPECT_EQ(same.origin.z, 3.0) << "an untouched origin keeps its z";
    EXPECT_EQ(same.xAxis.x, placement.xAxis.x);
    EXPECT_EQ(same.zAxis.z, placement.zAxis.z);
}

TEST(FormPlacement, AnAngleAloneKeepsTheOriginAndTheMirroredZAxis) {
    GeoAxes placement = GeoAxesFromAngle({5.0, 6.0, 0.0}, 0.0);
    GeoAxesFlipZ(placement);
    // At angle 0, z x x is (0, 0, -1) x (1, 0, 0) = (0, -1, 0), so y has to point down for the
    // frame to be consistent before the edit.
    placement.yAxis = -placement.yAxis; // y = z x x of the mirrored frame
    const PlacementFields shown = PlacementFieldsOf(placement);
    PlacementFields edited = shown;
    edited.angleDeg = 90.0;
    const GeoAxes turned = EditedPlacement(placement, shown, edited);
    ExpectNear(turned.origin, {5.0, 6.0, 0.0});
    ExpectNear(turned.xAxis, {0.0, 1.0, 0.0});
    ExpectNear(turned.zAxis, {0.0, 0.0, -1.0});
    // After the turn the expected y axis is (0, 0, -1) x (0, 1, 0) = (1, 0, 0). An unmirrored
    // frame would give (-1, 0, 0), so this catches a lost mirroring.
    ExpectNear(turned.yAxis, GeoVec3Cross(turned.zAxis, turned.xAxis));
}

TEST(RectangleCentring, CentringTheLengthMovesHalfOfItAlongTheXAxisAndBack) {
    const struct {
        const char* what;
        double angle;
        bool oldH, newH, oldV, newV;
        // Expected move of the origin for length 40 and width 10: half the length along the x
        // axis, half the width along the y axis, positive when centring is switched on. At 90
        // degrees the y axis is (-1, 0, 0), which turns the 5 of the width into -5 in x.
        GeoVec3 shift;
    } rows[] = {
        {"length centred at angle 0", 0.0, false, true, false, false, {20.0, 0.0, 0.0}},
        {"length uncentred", 0.0, true, false, false, false, {-20.0, 0.0, 0.0}},
        {"width centred at 90 degrees", kPi / 2, false, false, false, true, {-5.0, 0.0, 0.0}},
        {"both at once", 0.0, false, true, false, true, {20.0, 5.0, 0.0}},
        {"nothing changed", 0.3, true, true, false, false, {0.0, 0.0, 0.0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const GeoAxes placement = GeoAxesFromAngle({10, 10, 0}, row.angle);
        ExpectNear(CentringShift(placement, row.oldH, row.newH, row.oldV, row.newV, 40.0, 10.0), row.shift);
    }
}

TEST(Polygon, WrenchSizeAndOuterRadiusFollowEachOther) {
    // For a hexagon the wrench size is the distance between opposite sides, 2 * 10 * cos(30
    // degrees) = 17.32. The next line is the reverse, 20 / (2 * cos(30 degrees)) = 11.547.
    EXPECT_NEAR(PolygonWrenchSize(10.0, 6), 17.320508075688775, 1e-12);
    EXPECT_NEAR(PolygonRadiusFromWrenchSize(20.0, 6), 11.547005383792516, 1e-12);
    // Five corners have no opposite parallel sides, so this row checks only that the two functions
    // undo each other.
    EXPECT_NEAR(PolygonWrenchSize(PolygonRadiusFromWrenchSize(7.5, 5), 5), 7.5, 1e-12);
    // A count below 3 works as 3.
    EXPECT_NEAR(PolygonWrenchSize(10.0, -5), PolygonWrenchSize(10.0, 3), 1e-12);
}

TEST(Polygon, CountsBelowThreeAreThree) {
    // A negative count does not lose its sign here: -5 becomes 3 and not 5. The lobe count of a
    // polylob behaves differently, there -4 becomes 4.
    const int rows[][2] = {{0, 3}, {2, 3}, {-5, 3}, {3, 3}, {12, 12}};
    for (const auto& row : rows)
        EXPECT_EQ(PolygonCornerCount(row[0]), row[1]) << row[0];
}

TEST(Polylob, EntriesTakeMagnitudesAndAtLeastThreeLobes) {
    const struct {
        const char* what;
        PolylobEntries typed;
        int count;
    } rows[] = {
        {"a negative count", {-4, 2.0, 30.0, 20.0}, 4},
        {"one lobe", {1, 2.0, 30.0, 20.0}, 3},
        {"no lobe", {0, 2.0, 30.0, 20.0}, 3},
        {"negative sizes", {5, -2.0, -30.0, -20.0}, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const PolylobEntries normal = NormalisedPolylobEntries(row.typed);
        EXPECT_EQ(normal.count, row.count);
        EXPECT_DOUBLE_EQ(normal.tip, 2.0);
        EXPECT_DOUBLE_EQ(normal.headDiameter, 30.0);
        // Only the sign is checked, because the root diameter can also be reduced to fit the other
        // values, as the next test shows.
        EXPECT_GT(normal.rootDiameter, 0.0);
    }
}

TEST(Polylob, ATooLargeRootDiameterIsCapped) {
    // Tip 2, head radius 15, four lobes: the root radius is at most 2 + cos(pi/4) 13.
    const PolylobEntries normal = NormalisedPolylobEntries({4, 2.0, 30.0, 29.0});
    // The bound is 2 + 0.7071 * 13 = 11.19 as a radius and 22.39 as a diameter, so the 29 typed
    // must shrink.
    EXPECT_LE(normal.rootDiameter, 2.0 * (2.0 + std::cos(kPi / 4) * 13.0) + 1e-9);
    EXPECT_LT(normal.rootDiameter, 29.0);
}

TEST(Sector, TheOpeningDecidesTheSegment) {
    const struct {
        const char* what;
        double opening;
        bool arc;
        // Read only for the rows that give an arc. The sign carries the direction, and a sweep
        // beyond a full turn stops gTolerance short of it, so that start and end do not coincide.
        double sweep; // signed, radians
    } rows[] = {
        {"a quarter counter-clockwise", 90.0, true, kPi / 2},
        {"a quarter clockwise", -90.0, true, -kPi / 2},
        {"beyond a full turn", 400.0, true, 2 * kPi - gTolerance},
        {"beyond a full turn clockwise", -400.0, true, -(2 * kPi - gTolerance)},
        {"a half turn is a straight segment", 180.0, false, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const SectorFields fields{1.0, 2.0, 5.0, 30.0, row.opening};
        const std::optional<GeoSeg> segment = SectorSegmentOf(fields);
        ASSERT_TRUE(segment.has_value());
        ASSERT_EQ(segment->IsCircle(), row.arc);
        if (!row.arc) {
            // The straight segment starts at the x and y of the fields and ends at radius 5 in the
            // base direction of 30 degrees, about (5.33, 4.5). An arc instead starts at that outer
            // point.
            ExpectNear(segment->StartPoint(), {1.0, 2.0, 0.0});
            ExpectNear(segment->EndPoint(),
                       {1.0 + 5.0 * std::cos(kPi / 6), 2.0 + 5.0 * std::sin(kPi / 6), 0.0});
            continue;
        }
        ExpectNear(segment->StartPoint(),
                   {1.0 + 5.0 * std::cos(kPi / 6), 2.0 + 5.0 * std::sin(kPi / 6), 0.0});
        // What the dialog shows of the segment again.
        const SectorFields shown = SectorFieldsOf(*segment);
        EXPECT_NEAR(shown.x, 1.0, 1e-9);
        EXPECT_NEAR(shown.radius, 5.0, 1e-9);
        EXPECT_NEAR(shown.baseDeg, 30.0, 1e-9);
        // The opening comes back as limited, not as typed: 400 is shown as slightly less than 360
        // and -400 as slightly more than -360.
        EXPECT_NEAR(shown.openingDeg, row.sweep * 180.0 / kPi, 1e-7);
    }
}

TEST(Sector, AZeroRadiusOrOpeningGivesNothing) {
    EXPECT_FALSE(SectorSegmentOf({0, 0, 0.0, 0, 90}).has_value());
    EXPECT_FALSE(SectorSegmentOf({0, 0, 5.0, 0, 0.0}).has_value());
}

TEST(CircularCap, RadiusAndHeightFollowEachOther) {
    // Chord 10: radius 5 is the half circle, radius 4 cannot span it.
    EXPECT_NEAR(CapHeightFromRadius(10.0, 5.0, 1.0).value(), 5.0, 1e-12);
    EXPECT_FALSE(CapHeightFromRadius(10.0, 4.0, 1.0).has_value());
    EXPECT_FALSE(CapHeightFromRadius(0.0, 4.0, 1.0).has_value());
    // With half the chord 5 and height 2 the radius is (25 + 4) / (2 * 2) = 7.25. A height of 0
    // would divide by zero, hence the empty result in the next check.
    EXPECT_NEAR(CapRadiusFromHeight(10.0, 2.0).value(), 7.25, 1e-12);
    EXPECT_FALSE(CapRadiusFromHeight(10.0, 0.0).has_value());
    // Of the minor and the major cap the one nearer the opening height.
    EXPECT_NEAR(CapHeightFromRadius(10.0, 7.25, 2.0).value(), 2.0, 1e-12);
    // The two heights for radius 7.25 add up to its diameter: 2 and 14.5 - 2 = 12.5. The opening
    // height 11 is nearer to 12.5, so the major cap is chosen.
    EXPECT_NEAR(CapHeightFromRadius(10.0, 7.25, 11.0).value(), 12.5, 1e-12);
}

// Seeded: for random caps, the height computed from the radius and the radius from the height
// give each other back.
TEST(CircularCap, RadiusAndHeightAreInverse) {
    const unsigned seed = 9951;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> length(0.5, 50.0);
    // The share is relative to half the chord, so values above 1 produce caps higher than a half
    // circle and both solutions of the height get tested.
    std::uniform_real_distribution<double> share(0.05, 3.0);
    for (int i = 0; i < 200; ++i) {
        const double chord = length(random);
        const double height = share(random) * chord / 2.0;
        const double radius = CapRadiusFromHeight(chord, height).value();
        // The true height is passed as the opening height to pick the right cap. Chord 10 and
        // height 15 give radius 8.333, which also fits height 1.667. The tolerance grows with the
        // height, which can reach 75.
        EXPECT_NEAR(CapHeightFromRadius(chord, radius, height).value(), height, 1e-9 * (1.0 + height));
    }
}

TEST(CircularCap, TheHeightIsLaidOffTowardsTheArcsMiddle) {
    const struct {
        const char* what;
        GCirCap::Points points;
        // The chord turns about its midpoint (5, 0). Left of the new upward direction is negative
        // x, so a left bulge of height 2 ends at (3, 0) and a right one at (7, 0).
        GeoVec3 middleAfterTurn; // chord turned to 90 degrees, same length and height
    } rows[] = {
        {"bulging to the left", {{0, 0, 0}, {5, 2, 0}, {10, 0, 0}}, {3, 0, 0}},
        {"bulging to the right", {{0, 0, 0}, {5, -2, 0}, {10, 0, 0}}, {7, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const CapOpening opening = CapOpeningOf(row.points);
        EXPECT_NEAR(opening.length, 10.0, 1e-12);
        // The height is positive for both rows, so it does not tell the side. CapPointsOf has to
        // take the side from the opening passed to it.
        EXPECT_NEAR(opening.height, 2.0, 1e-9);
        EXPECT_NEAR(opening.radius, 7.25, 1e-9);
        // Unchanged, the points come back.
        const GCirCap::Points same = CapPointsOf(opening, opening.length, opening.angle, opening.height);
        ExpectNear(same.start, row.points.start);
        ExpectNear(same.middle, row.points.middle);
        ExpectNear(same.end, row.points.end);
        // Turned, the middle stays on the perpendicular bisector of the new chord.
        const GCirCap::Points turned = CapPointsOf(opening, 10.0, kPi / 2, 2.0);
        ExpectNear(turned.start, {5, -5, 0});
        ExpectNear(turned.end, {5, 5, 0});
        ExpectNear(turned.middle, row.middleAfterTurn);
    }
}

} // namespace
