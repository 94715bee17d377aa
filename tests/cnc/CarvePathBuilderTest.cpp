// The engraving path of one loop: plunges into small circles, full-width stretches at the depth
// of the step width, the middle of narrow material, arcs about reflex corners, the choice of the
// start element, and the rule that the cutter never cuts past the outline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cnc/CarvePathBuilder.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegFactory.h"
#include "tests/cnc/CarveFixtures.h"

namespace {

CNCVCutter VCutter(double diameter, double tip, double angle) {
    CNCVCutter cutter;
    CNCVCutterDepth(cutter, diameter, tip, angle);
    return cutter;
}

// Points along every element, no more than 0.05 apart.
std::vector<GeoVec3> SampledPoints(const std::vector<GeoSeg>& elements) {
    std::vector<GeoVec3> points;
    for (const GeoSeg& element : elements) {
        const int count = std::max(1, static_cast<int>(std::ceil(element.Length() / 0.05)));
        for (int i = 0; i <= count; ++i)
            points.push_back(element.PointAt(element.t0 + (element.t1 - element.t0) * i / count));
    }
    return points;
}

double Lowest(const std::vector<GeoVec3>& points) {
    double lowest = 0.0;
    for (const GeoVec3& p : points)
        lowest = std::min(lowest, p.z);
    return lowest;
}

} // namespace

TEST(CarvePathBuilder, SmallCircleIsOnePlungeAtItsCentre) {
    struct Case {
        const char* what;
        double radius;
        double angle;
        double step;
        double depth; // of the plunge: the radius times the V's slope
    };
    const Case cases[] = {
        {"radius 1 under a step width of 2 (90 degrees)", 1.0, 90.0, 2.0, 1.0},
        {"radius 0.5 under a step width of 1.15 (60 degrees)", 0.5, 60.0, 2.0, 0.5 * std::sqrt(3.0)},
    };
    const GeoVec3 centre{4, -2, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarvePathBuilder builder(VCutter(6.0, 0.0, c.angle), c.step, 0.01);
        builder.BuildLoop(GeoBer(GeoSegMakeCircle(centre, c.radius)), 0);
        ASSERT_EQ(builder.ElementCount(), 1u);
        const GeoSeg& plunge = builder.Elements().front();
        EXPECT_TRUE(GeoVec3Equal(plunge.StartPoint(), centre));
        EXPECT_TRUE(GeoVec3Equal(plunge.EndPoint(), centre + GeoVec3{0, 0, -c.depth}));
    }
}

TEST(CarvePathBuilder, WideCircleIsCarvedAroundItsInside) {
    // Radius 5 is wider than the step width 2: the cutter runs on the circle of radius 3, 2 deep.
    CarvePathBuilder builder(VCutter(6.0, 0.0, 90.0), 2.0, 0.01);
    const GeoBer circle(GeoSegMakeCircle({0, 0, 0}, 5.0));
    builder.BuildLoop(circle, 0);
    ASSERT_GT(builder.ElementCount(), 0u);
    double length = 0.0;
    for (const GeoSeg& element : builder.Elements()) {
        length += element.Length();
        for (const GeoVec3& p : SampledPoints({element})) {
            EXPECT_NEAR(std::hypot(p.x, p.y), 3.0, 1e-6);
            EXPECT_NEAR(p.z, -2.0, 1e-6);
        }
    }
    EXPECT_NEAR(length, 2.0 * std::numbers::pi * 3.0, 1e-4);
}

TEST(CarvePathBuilder, FullWidthStretchesLieAtTheDepthOfTheStepWidth) {
    struct Case {
        const char* what;
        double step;
        double width; // the step width: step / slope, or the V's half width for a deeper step
    };
    // The V is 3 deep and 3 wide on each side (90 degrees, 6 wide at the top).
    const Case cases[] = {
        {"step shallower than the V", 1.0, 1.0},
        {"step as deep as the V", 3.0, 3.0},
        {"step deeper than the V", 5.0, 3.0},
    };
    const GeoBer plate = CarveRectangle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarvePathBuilder builder(VCutter(6.0, 0.0, 90.0), c.step, 0.01);
        EXPECT_DOUBLE_EQ(builder.StepWidth(), c.width);
        builder.BuildLoop(plate, 0);
        // The bottom edge's stretch: along y = width at z = -width, from x = width to 30 - width.
        double along = 0.0;
        for (const GeoSeg& element : builder.Elements()) {
            const GeoVec3 a = element.StartPoint();
            const GeoVec3 b = element.EndPoint();
            if (std::fabs(a.y - c.width) < 1e-6 && std::fabs(b.y - c.width) < 1e-6 &&
                std::fabs(a.z + c.width) < 1e-6 && std::fabs(b.z + c.width) < 1e-6)
                along += std::fabs(b.x - a.x);
        }
        EXPECT_NEAR(along, 30.0 - 2.0 * c.width, 0.02);
        const std::vector<GeoVec3> points = SampledPoints(builder.Elements());
        EXPECT_NEAR(Lowest(points), -c.width, 1e-6);
        EXPECT_TRUE(CarvePointsSafe(points, plate, builder.Cutter(), 0.0, 0.01, c.width));
    }
}

TEST(CarvePathBuilder, ConvexCornersRiseToTheCornerPoint) {
    // The cutter leaves a sharp corner: the path climbs the bisector up to the corner itself.
    CarvePathBuilder builder(VCutter(6.0, 0.0, 90.0), 2.0, 0.01);
    builder.BuildLoop(CarveRectangle(), 0);
    const GeoVec3 corners[] = {{0, 0, 0}, {30, 0, 0}, {30, 10, 0}, {0, 10, 0}};
    const std::vector<GeoVec3> points = SampledPoints(builder.Elements());
    for (const GeoVec3& corner : corners) {
        SCOPED_TRACE(std::to_string(corner.x) + ", " + std::to_string(corner.y));
        double nearest = 1e9;
        for (const GeoVec3& p : points)
            nearest = std::min(nearest, GeoVec3Distance(p, corner));
        EXPECT_LT(nearest, 0.02);
    }
}

TEST(CarvePathBuilder, ReflexCornersAreRoundedAboutTheCornerPoint) {
    struct Case {
        const char* what;
        GeoBer outline;
        std::vector<GeoVec3> reflexCorners;
    };
    const Case cases[] = {
        {"letter T", CarveLetterT(), {{0, 10, 0}, {4, 10, 0}}},
        {"plate without reflex corners", CarveRectangle(), {}},
    };
    const double width = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarvePathBuilder builder(VCutter(6.0, 0.0, 90.0), width, 0.01);
        builder.BuildLoop(c.outline, 0);
        std::vector<GeoVec3> arcCentres;
        for (const GeoSeg& element : builder.Elements()) {
            if (!element.IsCircle())
                continue;
            EXPECT_NEAR(element.Radius(), width, 1e-6);
            EXPECT_NEAR(element.StartPoint().z, -width, 1e-6);
            arcCentres.push_back(element.Center());
        }
        for (const GeoVec3& corner : c.reflexCorners) {
            const bool found = std::any_of(arcCentres.begin(), arcCentres.end(), [&](const GeoVec3& centre) {
                return std::hypot(centre.x - corner.x, centre.y - corner.y) < 1e-6;
            });
            EXPECT_TRUE(found) << "no arc about (" << corner.x << ", " << corner.y << ")";
        }
        for (const GeoVec3& centre : arcCentres) {
            const bool atReflex =
                std::any_of(c.reflexCorners.begin(), c.reflexCorners.end(), [&](const GeoVec3& r) {
                    return std::hypot(centre.x - r.x, centre.y - r.y) < 1e-6;
                });
            EXPECT_TRUE(atReflex) << "an arc about (" << centre.x << ", " << centre.y << ")";
        }
    }
}

TEST(CarvePathBuilder, NarrowMaterialIsCarvedAlongItsMiddle) {
    // A strip 2 wide under a step width of 3: the offset by 3 leaves nothing, the cutter follows
    // the middle line y = 1 at the depth where its flanks touch both sides, 1 deep.
    const GeoBer strip(CarveOutline({{0, 0, 0}, {30, 0, 0}, {30, 2, 0}, {0, 2, 0}}));
    CarvePathBuilder builder(VCutter(6.0, 0.0, 90.0), 5.0, 0.01);
    builder.BuildLoop(strip, 0);
    ASSERT_GT(builder.ElementCount(), 0u);
    EXPECT_TRUE(GeoBerIsSingleClosedCurve(builder.Inner()));
    const std::vector<GeoVec3> points = SampledPoints(builder.Elements());
    EXPECT_NEAR(Lowest(points), -1.0, 0.011);
    bool middleReached = false;
    for (const GeoVec3& p : points)
        middleReached = middleReached || (p.x > 5 && p.x < 25 && std::fabs(p.y - 1.0) < 0.011 && p.z < -0.98);
    EXPECT_TRUE(middleReached);
    EXPECT_TRUE(CarvePointsSafe(points, strip, builder.Cutter(), 0.0, 0.01, 1.0));
}

TEST(CarvePathBuilder, CutterNeverCutsPastTheOutline) {
    struct Case {
        const char* what;
        GeoBer outline;
        unsigned loop;
        double angle;
        double step;
        double tolerance;
    };
    const Case cases[] = {
        {"plate, 90 degrees, shallow step", CarveRectangle(), 0, 90.0, 1.0, 0.01},
        {"plate, 60 degrees, deep step", CarveRectangle(), 0, 60.0, 6.0, 0.01},
        {"letter T, 90 degrees", CarveLetterT(), 0, 90.0, 2.0, 0.01},
        {"letter T, coarse tolerance", CarveLetterT(), 0, 90.0, 3.0, 0.05},
        {"letter O outside, 90 degrees", CarveLetterO(), 0, 90.0, 3.0, 0.01},
        {"letter O counter, 90 degrees", CarveLetterO(), 1, 90.0, 3.0, 0.01},
        {"letter O counter, 30 degrees", CarveLetterO(), 1, 30.0, 4.0, 0.01},
        // A tolerance of 0 once made the search for the middle offset the region about a thousand
        // times, and left chords across the steps of the middle line.
        {"letter T, tolerance 0", CarveLetterT(), 0, 90.0, 3.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarvePathBuilder builder(VCutter(6.0, 0.0, c.angle), c.step, c.tolerance);
        builder.BuildLoop(c.outline, c.loop);
        ASSERT_GT(builder.ElementCount(), 0u);
        const double depth = std::min(c.step, builder.Cutter().depth);
        EXPECT_TRUE(CarvePointsSafe(SampledPoints(builder.Elements()), c.outline, builder.Cutter(), 0.0,
                                    c.tolerance, depth));
    }
}

TEST(CarvePathBuilder, StartElementIsTheNearestOrElseTheHighest) {
    CarvePathBuilder builder(VCutter(6.0, 0.0, 90.0), 2.0, 0.01);
    builder.BuildLoop(CarveLetterT(), 0);
    const std::vector<GeoSeg>& elements = builder.Elements();
    ASSERT_GT(elements.size(), 2u);

    GeoVec3 undefined = gUndefinedPoint;
    const size_t highest = builder.NearestElement(undefined);
    for (const GeoSeg& element : elements)
        EXPECT_LE(element.StartPoint().z, elements[highest].StartPoint().z);
    EXPECT_TRUE(GeoVec3Equal(undefined, elements[highest].StartPoint()));

    for (const size_t wanted : {size_t{0}, elements.size() / 2, elements.size() - 1}) {
        GeoVec3 near = elements[wanted].StartPoint() + GeoVec3{0, 0, 7};
        const size_t found = builder.NearestElement(near);
        EXPECT_NEAR(
            std::hypot(near.x - elements[wanted].StartPoint().x, near.y - elements[wanted].StartPoint().y),
            0.0, 1e-9);
        EXPECT_TRUE(GeoVec3Equal(near, elements[found].StartPoint()));
    }
}

TEST(CarvePathBuilder, NothingToBuildGivesNoElement) {
    struct Case {
        const char* what;
        double step;
        unsigned loop;
    };
    const Case cases[] = {{"step 0", 0.0, 0}, {"no such loop", 2.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarvePathBuilder builder(VCutter(6.0, 0.0, 90.0), c.step, 0.01);
        builder.BuildLoop(CarveRectangle(), c.loop);
        EXPECT_EQ(builder.ElementCount(), 0u);
        GeoVec3 point{1, 2, 3};
        EXPECT_EQ(builder.NearestElement(point), 0u);
        EXPECT_TRUE(GeoVec3Equal(point, {1, 2, 3}));
    }
}
