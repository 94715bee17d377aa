// The gear profile: defaults, the bounds of the basic rack, the working centre distance, and
// the gear category bit that filters, groups and operators ask for.
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "model/GGroup.h"
#include "shapes/GOpAdd.h"
#include "shapes/GRack.h"
#include "shapes/GRect.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"
#include "shapes/GearProfile.h"

namespace {

constexpr double kPi = std::numbers::pi;

GearProfile Module(double m) {
    GearProfile p;
    GearProfileSetDefaults(p, m);
    return p;
}

TEST(GearProfileDefaults, AreTheReferenceProfile) {
    const GearProfile p = Module(1.0);
    EXPECT_EQ(p.m, 1.0);
    EXPECT_EQ(p.a, 0.3490658402442932);
    EXPECT_EQ(static_cast<double>(static_cast<float>(20.0 * kPi / 180.0)), p.a) << "20 degrees as a float";
    EXPECT_EQ(p.c, 0.167);
    EXPECT_EQ(p.f, 0.0);
    EXPECT_EQ(p.r, 0.18);
    EXPECT_EQ(p.rk, 0.0);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.k, 0.0);
    EXPECT_EQ(p.tol, 0.01);
    EXPECT_FALSE(p.dp);
}

// The bounds at m 1, 20 degrees, from the basic rack: clearance pi / (4 tan a) - 1 (the rack
// tooth's tip has no width left), the fillet (pi/2 - 2 tan a) m / (2 cos a) that fills the rack's
// tooth space (the clearance follows it: r (1 - sin a) / m), the tip rounding
// (pi/4 - tan a) m / tan(pi/4 - a/2) that fits twice on the rack tooth's tip.
TEST(GearProfileClamp, KeepsTheBoundsOfTheBasicRack) {
    const double a = Module(1.0).a;
    const double t = std::tan(a);
    struct Case {
        const char* what;
        void (*change)(GearProfile&);
        double GearProfile::*field;
        double expected;
        double formula;
    };
    const Case cases[] = {
        {"clearance", [](GearProfile& p) { p.c = 2.0; }, &GearProfile::c, 1.1579, kPi / (4.0 * t) - 1.0},
        {"negative clearance", [](GearProfile& p) { p.c = -0.2; }, &GearProfile::c, 0.2, 0.2},
        {"fillet", [](GearProfile& p) { p.r = 1.0; }, &GearProfile::r, 0.4485,
         (0.5 * kPi - 2.0 * t) / (2.0 * std::cos(a))},
        {"fillet's clearance", [](GearProfile& p) { p.r = 1.0; }, &GearProfile::c, 0.2951,
         (0.5 * kPi - 2.0 * t) / (2.0 * std::cos(a)) * (1.0 - std::sin(a))},
        {"tip rounding", [](GearProfile& p) { p.rk = 1.0; }, &GearProfile::rk, 0.6019,
         (0.25 * kPi - t) / std::tan(0.25 * kPi - 0.5 * a)},
        {"shift up", [](GearProfile& p) { p.x = 3.0; }, &GearProfile::x, 2.0, 2.0},
        {"shift down", [](GearProfile& p) { p.x = -5.0; }, &GearProfile::x, -2.0, -2.0},
        {"shortening up", [](GearProfile& p) { p.k = 1.5; }, &GearProfile::k, 1.0, 1.0},
        {"shortening down", [](GearProfile& p) { p.k = -1.0; }, &GearProfile::k, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GearProfile p = Module(1.0);
        c.change(p);
        GearProfileClamp(p);
        EXPECT_NEAR(p.*c.field, c.expected, 1e-4);
        EXPECT_NEAR(p.*c.field, c.formula, 1e-12);
    }
    const GearProfile defaults = Module(1.0);
    GearProfile clamped = defaults;
    GearProfileClamp(clamped);
    EXPECT_FALSE(GearProfileDiffers(clamped, defaults)) << "the default profile is within its bounds";
    EXPECT_EQ(clamped.r, defaults.r);
}

TEST(GearProfileCompare, DiffersBeyondAHundredthOfTheToleranceOrByTheFlag) {
    const GearProfile a = Module(1.0);
    GearProfile b = a;
    b.x += 0.005 * gTolerance;
    EXPECT_FALSE(GearProfileDiffers(a, b));
    b.x += 0.01 * gTolerance;
    EXPECT_TRUE(GearProfileDiffers(a, b));
    GearProfile flagged = a;
    flagged.dp = true;
    EXPECT_TRUE(GearProfileDiffers(a, flagged));
    EXPECT_TRUE(GearProfileSameBasis(a, b));
    EXPECT_FALSE(GearProfileSameBasis(a, Module(2.0)));
}

// inv aw = 2 (x1 + x2) tan a / (z1 + z2) + inv a, distance m (z1 + z2) / 2 cos a / cos aw; the
// expected values are worked out from ISO 21771 by hand.
TEST(GearCentreDistance, WorkingDistancesOfPairs) {
    struct Case {
        double m;
        int z1;
        int z2;
        double x1;
        double x2;
        double expected;
    };
    const Case cases[] = {{1, 20, 30, 0, 0, 25.0},     {1, 20, 30, 0.25, 0.25, 25.4688},
                          {1, 20, -60, 0, 0, 20.0},    {2, 20, 40, 0.3, 0.2, 60.9465},
                          {1, 20, -20, 0.5, 0.5, 0.0}, {1, -60, 20, 0, 0, 20.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.z1 << " " << c.z2 << " " << c.x1 << " " << c.x2);
        EXPECT_NEAR(GearCentreDistance(Module(c.m), c.z1, c.z2, c.x1, c.x2), c.expected, 1e-4);
    }
    EXPECT_NEAR(GearWorkingAngle(Module(1.0), 20, 30, 0.25, 0.25) * 180.0 / kPi, 22.721, 1e-3);
}

// ---- The gear category bit ----------------------------------------------------------------------

// Every gear answers the gear bit and the area bits, never 0x1000000; a group or an operator
// holding one answers the gear bit, and one holding none does not.
TEST(GearFilter, GearsAndWhatHoldsThemAnswerTheGearBit) {
    const GSpur spur(Module(1.0), 20, GeoAxes{}, "spur");
    const GRack rack(Module(1.0), 5, GeoAxes{}, "rack", 4.0);
    const GRing ring(Module(1.0), 40, GeoAxes{}, "ring", 0.0);
    for (const GGear* gear : {static_cast<const GGear*>(&spur), static_cast<const GGear*>(&rack),
                              static_cast<const GGear*>(&ring)}) {
        SCOPED_TRACE(gear->Name());
        EXPECT_TRUE(gear->MatchesFilter(0x800000));
        EXPECT_TRUE(gear->MatchesFilter(0x400000));
        EXPECT_FALSE(gear->MatchesFilter(0x1000000));
        EXPECT_TRUE(gear->HasRole(GObjectRole::Gear));
    }

    GOpAdd withGear("union");
    withGear.Operands().InsertOwnedAfter(std::make_unique<GSpur>(Module(1.0), 20, GeoAxes{}, "spur"));
    EXPECT_TRUE(withGear.MatchesFilter(kGearFilterBit));
    GOpAdd withoutGear("union");
    auto rect = std::make_unique<GRect>("rect");
    rect->SetFields(10, 5, 0, 0, false, false);
    rect->BuildShape();
    withoutGear.Operands().InsertOwnedAfter(std::move(rect));
    EXPECT_FALSE(withoutGear.MatchesFilter(kGearFilterBit));

    GGroup outer("outer");
    auto inner = std::make_unique<GGroup>("inner");
    GGear* deep = static_cast<GGear*>(
        inner->InsertOwnedAfter(std::make_unique<GRack>(Module(1.0), 5, GeoAxes{}, "rack", 4.0)));
    outer.InsertOwnedAfter(std::move(inner));
    EXPECT_EQ(GearFindInTree(&outer), deep);
    EXPECT_EQ(GearFindInGroup(&outer), nullptr) << "only direct children";
    EXPECT_FALSE(outer.MatchesFilter(kGearFilterBit));
    EXPECT_EQ(GearFindInGroup(outer.FirstChild()), deep);
    EXPECT_TRUE(outer.FirstChild()->MatchesFilter(kGearFilterBit));
    EXPECT_EQ(GearFindInTree(nullptr), nullptr);
}

} // namespace
