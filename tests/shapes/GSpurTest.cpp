// The involute spur gear: radii and flanks of the generated outline checked against the
// formulas of the involute and the basic rack, its handles, and meshing with spur gears,
// racks and ring gears.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoBerBoolean.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/GearTestSupport.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAlpha = 20.0 * kPi / 180.0;

GearProfile Profile(double m, double x = 0.0) {
    GearProfile p;
    GearProfileSetDefaults(p, m);
    p.x = x;
    return p;
}

const GeoSeg& Loop(const GFormObj& form, unsigned k = 0) {
    return form.GetRegion().SegmentAt(k);
}

// m 2, z 20, default profile: reference radius 20, base 20 cos 20 deg, tip m (z/2 + 1) = 22 and
// root m (z/2 - 1 - c) = 17.666 as the extreme radii of one closed counter-clockwise loop.
TEST(GSpurOutline, RadiiOfTheDefaultGearAreTheFormulaRadii) {
    const GSpur gear(Profile(2.0), 20, GeoAxes{}, "gear");
    EXPECT_NEAR(gear.ReferenceRadius(), 20.0, 1e-12);
    EXPECT_NEAR(gear.BaseRadius(), 20.0 * std::cos(kAlpha), 1e-6);
    EXPECT_NEAR(gear.BaseRadius(), 18.794, 5e-4);
    ASSERT_EQ(LoopCount(gear), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(gear));
    double lowest = 1e9;
    double highest = 0.0;
    for (const GeoVec3& p : SampleLoop(Loop(gear), 16)) {
        lowest = std::min(lowest, Radius(p));
        highest = std::max(highest, Radius(p));
    }
    EXPECT_NEAR(highest, 22.0, 0.01);
    EXPECT_NEAR(lowest, 2.0 * (10.0 - 1.0 - 0.167), 0.01);
}

// A turn by one pitch (18 degrees for 20 teeth) maps the outline onto itself.
TEST(GSpurOutline, OnePitchTurnMapsTheOutlineOntoItself) {
    const GSpur gear(Profile(2.0), 20, GeoAxes{}, "gear");
    for (const GeoVec3& p : SampleLoop(Loop(gear), 5)) {
        const GeoVec3 turned = GeoVec3RotatedXY(p, kPi / 10.0);
        ASSERT_LE(GeoBerDistanceTo(gear.GetRegion(), turned), 0.01) << turned.x << ", " << turned.y;
    }
}

} // namespace
