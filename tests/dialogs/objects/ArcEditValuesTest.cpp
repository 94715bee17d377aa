// The arc dialog's arithmetic: the values read from an arc, the four modes and the selector
// transitions between them, the centre from start, end and radius, Closed Circle and the sense,
// and which contour OK writes.
#include "dialogs/objects/ArcEditValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "dialogs/objects/LineEditValues.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

using enum ArcSelector;

constexpr GeoVec3 kUp{0, 0, 1};
constexpr GeoVec3 kDown{0, 0, -1};

GeoSeg Arc(const GeoVec3& centre, const GeoVec3& start, const GeoVec3& end, const GeoVec3& normal = kUp) {
    return GeoSegMakeArcCenterStartEnd(centre, start, end, normal);
}

// Angles in degrees that name the same direction (GeoAngleOf gives 270 for a direction straight
// down and about -90 for one a rounding error beside it).
::testing::AssertionResult SameDirectionDeg(double actual, double expected) {
    const double difference = std::remainder(actual - expected, 360.0);
    if (std::fabs(difference) <= 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " and " << expected << " differ by " << difference << " degrees";
}

GeoVec3 Centre(const ArcEditValues& values) {
    return {values.Value(ArcValue::CenterX), values.Value(ArcValue::CenterY), 0.0};
}
GeoVec3 EndPoint(const ArcEditValues& values) {
    return {values.Value(ArcValue::EndX), values.Value(ArcValue::EndY), 0.0};
}

TEST(ArcEditValues, OpensWithTheArcsValuesInModeZero) {
    const ArcEditValues values(Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0}));
    EXPECT_EQ(values.Mode(), ArcMode::StartEndAngleCenter);
    EXPECT_FALSE(values.IsClosedCircle());
    EXPECT_FALSE(values.IsClockwise());
    EXPECT_NEAR(values.Value(ArcValue::StartAngleDeg), 0.0, 1e-9);
    EXPECT_NEAR(values.Value(ArcValue::EndAngleDeg), 90.0, 1e-9);
    EXPECT_NEAR(values.Value(ArcValue::Radius), 10.0, 1e-9);
    EXPECT_VEC_NEAR(EndPoint(values), {0, 10, 0}, 1e-9);
    // Mode 0 gives start point, end angle and centre.
    for (ArcSelector selector : {StartingPoint, EndAngle, Center})
        EXPECT_TRUE(values.IsChecked(selector)) << static_cast<int>(selector);
    for (ArcSelector selector : {Endpoint, StartingAngle, Radius})
        EXPECT_FALSE(values.IsChecked(selector)) << static_cast<int>(selector);
    EXPECT_TRUE(values.IsEditable(ArcValue::EndAngleDeg));
    EXPECT_FALSE(values.IsEditable(ArcValue::EndX));
}

TEST(ArcEditValues, SenseAndClosedCircleComeFromTheContour) {
    const ArcEditValues clockwise(Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, kDown));
    EXPECT_TRUE(clockwise.IsClockwise());
    EXPECT_FALSE(clockwise.IsClosedCircle());

    const ArcEditValues circle(GeoSegMakeCircle({3, 4, 0}, 5.0));
    EXPECT_TRUE(circle.IsClosedCircle());
    EXPECT_EQ(circle.Mode(), ArcMode::CenterRadiusAngles);
    EXPECT_NEAR(circle.Value(ArcValue::Radius), 5.0, 1e-12);
    // A closed circle gives only its centre and radius.
    for (ArcSelector selector : {StartingPoint, Endpoint, StartingAngle, EndAngle})
        EXPECT_FALSE(circle.IsChecked(selector)) << static_cast<int>(selector);
    EXPECT_TRUE(circle.IsChecked(Center));
    EXPECT_TRUE(circle.IsChecked(Radius));
}

TEST(ArcEditValues, ModeZeroTypedEndAngleMovesTheEndOnTheCircle) {
    ArcEditValues values(Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0}));
    values.Type(ArcValue::EndAngleDeg, 180.0);
    EXPECT_VEC_NEAR(EndPoint(values), {-10, 0, 0}, 1e-12);
    EXPECT_NEAR(values.Value(ArcValue::Radius), 10.0, 1e-12);
    // A typed start point changes the radius and the start angle; the end follows.
    values.Type(ArcValue::StartX, 0.0);
    values.Type(ArcValue::StartY, -4.0);
    EXPECT_NEAR(values.Value(ArcValue::Radius), 4.0, 1e-12);
    EXPECT_NEAR(values.Value(ArcValue::StartAngleDeg), 270.0, 1e-12);
    EXPECT_VEC_NEAR(EndPoint(values), {-4, 0, 0}, 1e-12);
}

TEST(ArcEditValues, ModesDeriveTheirValues) {
    // Mode 1: end point, start angle and centre given.
    ArcEditValues one(Arc({1, 1, 0}, {3, 1, 0}, {1, 3, 0}));
    one.Click(Endpoint);
    ASSERT_EQ(one.Mode(), ArcMode::EndStartAngleCenter);
    one.Type(ArcValue::StartAngleDeg, -90.0);
    EXPECT_VEC_NEAR((GeoVec3{one.Value(ArcValue::StartX), one.Value(ArcValue::StartY), 0}), {1, -1, 0},
                    1e-12);
    one.Type(ArcValue::EndX, 1.0);
    one.Type(ArcValue::EndY, 5.0);
    EXPECT_NEAR(one.Value(ArcValue::Radius), 4.0, 1e-12);
    EXPECT_NEAR(one.Value(ArcValue::EndAngleDeg), 90.0, 1e-12);
    EXPECT_VEC_NEAR((GeoVec3{one.Value(ArcValue::StartX), one.Value(ArcValue::StartY), 0}), {1, -3, 0},
                    1e-12);

    // Mode 2: centre, radius and both angles given.
    ArcEditValues two(Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0}));
    two.Click(StartingAngle);
    ASSERT_EQ(two.Mode(), ArcMode::CenterRadiusAngles);
    two.Type(ArcValue::Radius, -2.0); // a radius counts by its magnitude
    EXPECT_NEAR(two.Value(ArcValue::Radius), 2.0, 0.0);
    two.Type(ArcValue::CenterX, 5.0);
    EXPECT_VEC_NEAR((GeoVec3{two.Value(ArcValue::StartX), two.Value(ArcValue::StartY), 0}), {7, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(EndPoint(two), {5, 2, 0}, 1e-12);
}

// Start (10, 0) and end (0, 10) with radius 10: the two circles about them meet in (0, 0) and
// (10, 10). Each row opens an arc between those ends about a centre on their bisector, switches to
// mode 3 (Radius) and types the radius.
TEST(ArcEditValues, ModeThreeTakesTheCrossingNearerThePreviousCentre) {
    struct Row {
        const char* name;
        double previous; // the centre before is (previous, previous)
        double radius;
        GeoVec3 centre;
    };
    const Row rows[] = {
        {"previous centre near the origin", 2.0, 10.0, {0, 0, 0}},
        {"previous centre beyond the origin", -3.0, 10.0, {0, 0, 0}},
        {"previous centre near (10, 10)", 7.0, 10.0, {10, 10, 0}},
        {"previous centre beyond (10, 10)", 12.0, 10.0, {10, 10, 0}},
        {"radius below half the chord: the centre stays", 2.0, 4.0, {2, 2, 0}},
        {"radius below half the chord, other side", 7.0, 7.0, {7, 7, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ArcEditValues values(Arc({row.previous, row.previous, 0}, {10, 0, 0}, {0, 10, 0}));
        values.Click(Radius);
        ASSERT_EQ(values.Mode(), ArcMode::StartEndRadius);
        values.Type(ArcValue::Radius, row.radius);
        EXPECT_VEC_NEAR(Centre(values), row.centre, 1e-9);
        EXPECT_NEAR(values.Value(ArcValue::Radius), row.radius, 0.0);
        // The angles follow the centre that was kept or found.
        EXPECT_TRUE(SameDirectionDeg(values.Value(ArcValue::StartAngleDeg),
                                     DirectionAngleDeg(10 - row.centre.x, -row.centre.y)));
        EXPECT_TRUE(SameDirectionDeg(values.Value(ArcValue::EndAngleDeg),
                                     DirectionAngleDeg(-row.centre.x, 10 - row.centre.y)));
    }
}

TEST(ArcEditValues, ModeThreeKeepsTheCentreWhenStartAndEndMeet) {
    // A full circle opened, then no longer closed: its start and end point are the same point, and
    // the two circles about them are one circle without a crossing.
    ArcEditValues values(GeoSegMakeCircle({3, 4, 0}, 5.0));
    values.SetClosedCircle(false);
    values.Click(Radius);
    ASSERT_EQ(values.Mode(), ArcMode::StartEndRadius);
    values.Type(ArcValue::Radius, 7.0);
    EXPECT_VEC_NEAR(Centre(values), {3, 4, 0}, 1e-12);
}

// Each row clicks the boxes in order on an arc opened in mode 0 (Starting Point last clicked).
TEST(ArcEditValues, SelectorClicksChangeTheMode) {
    struct Row {
        const char* name;
        std::initializer_list<ArcSelector> clicks;
        ArcMode mode;
        ArcSelector last;
    };
    using enum ArcMode;
    const Row rows[] = {
        {"opened", {}, StartEndAngleCenter, StartingPoint},
        {"Radius right after opening", {Radius}, StartEndRadius, Radius},
        {"Center, then Radius", {Center, Radius}, CenterRadiusAngles, Radius},
        {"Endpoint: 0 becomes 1", {Endpoint}, EndStartAngleCenter, Endpoint},
        {"Starting Point: 1 becomes 0", {Endpoint, StartingPoint}, StartEndAngleCenter, StartingPoint},
        {"Starting Angle: 0 becomes 2, last kept", {StartingAngle}, CenterRadiusAngles, StartingPoint},
        {"Starting Point: 2 becomes 3", {StartingAngle, StartingPoint}, StartEndRadius, StartingPoint},
        {"Endpoint: 2 becomes 3", {StartingAngle, Endpoint}, StartEndRadius, Endpoint},
        {"End Angle: 1 becomes 2, last kept", {Endpoint, EndAngle}, CenterRadiusAngles, Endpoint},
        {"Starting Angle: 3 becomes 1", {Radius, StartingAngle}, EndStartAngleCenter, Radius},
        {"End Angle: 3 becomes 0", {Radius, EndAngle}, StartEndAngleCenter, Radius},
        {"Center after Endpoint gives 1", {Endpoint, EndAngle, Center}, EndStartAngleCenter, Center},
        {"Center after Starting Point gives 0", {Radius, StartingPoint, Center}, StartEndAngleCenter, Center},
        {"Center after Radius gives 2", {Radius, Center}, CenterRadiusAngles, Center},
        {"Center after Center keeps the mode",
         {Endpoint, Center, EndAngle, Center},
         CenterRadiusAngles,
         Center},
        {"Radius after Starting Point gives 3", {StartingAngle, Radius}, StartEndRadius, Radius},
        {"a given box clicked again keeps mode 3",
         {Radius, StartingPoint, Endpoint},
         StartEndRadius,
         Endpoint},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ArcEditValues values(Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0}));
        for (ArcSelector selector : row.clicks)
            values.Click(selector);
        EXPECT_EQ(values.Mode(), row.mode);
        EXPECT_EQ(values.LastClicked(), row.last);
    }
}

TEST(ArcEditValues, ClosedCircleGivesCentreAndRadiusButKeepsTheMode) {
    ArcEditValues values(Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0}));
    values.SetClosedCircle(true);
    EXPECT_EQ(values.Mode(), ArcMode::StartEndAngleCenter);
    EXPECT_TRUE(values.IsEditable(ArcValue::Radius));
    EXPECT_FALSE(values.IsEditable(ArcValue::StartX));
    EXPECT_FALSE(values.IsEditable(ArcValue::EndAngleDeg));
    // Mode 0 still derives the radius from the start point and the centre.
    values.Type(ArcValue::Radius, 20.0);
    EXPECT_NEAR(values.Value(ArcValue::Radius), 10.0, 1e-12);
    values.SetClosedCircle(false);
    EXPECT_TRUE(values.IsChecked(StartingPoint));
    EXPECT_FALSE(values.IsChecked(Radius));
}

TEST(ArcEditValues, AClosedCircleIsWrittenCounterClockwise) {
    const GeoSeg old = Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    ArcEditValues values(old);
    values.SetClockwise(true);
    values.SetClosedCircle(true);
    const std::optional<GeoSeg> written = values.ChangedContour(old);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->IsCircle());
    EXPECT_VEC_NEAR(written->Center(), {0, 0, 0}, 1e-12);
    EXPECT_NEAR(written->Radius(), 10.0, 1e-12);
    EXPECT_GT(written->CarrierPlane().normal.z, 0.0);
    EXPECT_VEC_NEAR(written->PointAt(written->t0), written->PointAt(written->t1), 1e-9);
}

TEST(ArcEditValues, AnUntouchedDialogWritesNoContour) {
    const GeoSeg rows[] = {
        Arc({0.123456789, 1.987654321, 0}, {10.000012345, 2.5, 0}, {-3.3333333, 8.1, 0}),
        Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, kDown),
        GeoSegMakeCircle({1.23456789, 0, 0}, 3.14159265),
    };
    for (const GeoSeg& old : rows) {
        ArcEditValues values(old);
        EXPECT_FALSE(values.ChangedContour(old).has_value());
    }
}

TEST(ArcEditValues, TheSenseAloneChangesTheContour) {
    // The clockwise arc between the same ends runs on the same circle the other way round.
    const GeoSeg old = Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    ArcEditValues values(old);
    values.SetClockwise(true);
    const std::optional<GeoSeg> written = values.ChangedContour(old);
    ASSERT_TRUE(written.has_value());
    EXPECT_LT(written->CarrierPlane().normal.z, 0.0);
    EXPECT_VEC_NEAR(written->StartPoint(), {10, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(written->EndPoint(), {0, 10, 0}, 1e-9);
    EXPECT_VEC_NEAR(written->MidPoint(), {-7.0710678118654755, -7.0710678118654755, 0}, 1e-9);
}

TEST(ArcEditValues, AGeneratedArcCannotBeEditedAndWritesNoContour) {
    const GeoSeg old = Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    ArcEditValues values(old, false);
    EXPECT_FALSE(values.IsEditable(ArcValue::EndAngleDeg));
    values.Type(ArcValue::EndAngleDeg, 180.0);
    values.Click(Radius);
    values.SetClosedCircle(true);
    values.SetClockwise(true);
    EXPECT_EQ(values.Mode(), ArcMode::StartEndAngleCenter);
    EXPECT_FALSE(values.IsClosedCircle());
    EXPECT_FALSE(values.ChangedContour(GeoSegMakeCircle({0, 0, 0}, 1.0)).has_value());
}

} // namespace
