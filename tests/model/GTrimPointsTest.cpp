// Tests of the trim points of an object among the other objects of its plane: open and closed
// contours, the seam of a closed one, boxes that only touch, and what the search passes over.
#include <cmath>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "tests/model/GroupTestShapes.h"
#include "tests/model/ModelTestObjects.h"

namespace {

void ExpectPoint(const GeoVec3& actual, const GeoVec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

TEST(GTrimPoints, ClosedContourCrossedOnceGivesThatCrossingOnBothSides) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    GArc* circle = AddCircle(plane, {0, 0, 0}, 5.0);
    AddLine(plane, {0, -5, 0}, {0, -9, 0}); // touches the circle at its bottom only
    plane.GetBoxIn(GeoAxes{});
    const GTrimPoints trim = circle->GetTrimPoints({0, 5, 0});
    ExpectPoint(trim.before, {0, -5, 0});
    ExpectPoint(trim.after, {0, -5, 0});
}

TEST(GTrimPoints, ClosedContourBetweenTwoCrossingsAcrossItsSeam) {
    // The circle starts at (5, 0); the crossings at 45 and -45 degrees lie on both sides of
    // that seam, and the point between them must see both.
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    GArc* circle = AddCircle(plane, {0, 0, 0}, 5.0);
    const double c = 5.0 / std::sqrt(2.0);
    AddLine(plane, {c, -8, 0}, {c, 8, 0});
    plane.GetBoxIn(GeoAxes{});
    const GTrimPoints right = circle->GetTrimPoints({5, 0, 0});
    ExpectPoint(right.before, {c, -c, 0});
    ExpectPoint(right.after, {c, c, 0});
    const GTrimPoints left = circle->GetTrimPoints({-5, 0, 0});
    ExpectPoint(left.before, {c, c, 0});
    ExpectPoint(left.after, {c, -c, 0});
}

TEST(GTrimPoints, GuidesHiddenObjectsAndOtherPlanesAreNotCuts) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    GLine* line = AddLine(plane, {0, 0, 0}, {10, 0, 0});
    AddLine(plane, {3, -1, 0}, {3, 1, 0})->SetOn(false);
    plane.InsertOwnedAfter(
        std::make_unique<TestCurve>("guide", GeoSeg(-1.0, 1.0, GeoGrd({4, 0, 0}, gUnitY)),
                                    RoleBits(GObjectRole::Segment) | RoleBits(GObjectRole::Guide)));
    auto* inner = static_cast<TestList*>(
        plane.InsertOwnedAfter(std::make_unique<TestList>("inner plane", RoleBits(GObjectRole::Plane))));
    AddLine(*inner, {6, -1, 0}, {6, 1, 0});
    auto* group = static_cast<TestList*>(
        plane.InsertOwnedAfter(std::make_unique<TestList>("group", RoleBits(GObjectRole::Group))));
    AddLine(*group, {8, -1, 0}, {8, 1, 0});
    plane.GetBoxIn(GeoAxes{});
    const GTrimPoints trim = line->GetTrimPoints({5, 0, 0});
    EXPECT_EQ(trim.before, gUndefinedPoint) << "nothing that counts lies before the point";
    ExpectPoint(trim.after, {8, 0, 0});
}

TEST(GTrimPoints, ObjectsWhoseBoxesDoNotOverlapAreNotIntersected) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    GLine* line = AddLine(plane, {0, 0, 0}, {10, 0, 0});
    GLine* cutter = AddLine(plane, {5, -1, 0}, {5, 1, 0});
    plane.GetBoxIn(GeoAxes{});
    ExpectPoint(line->GetTrimPoints({2, 0, 0}).after, {5, 0, 0});
    // A cached box that only touches the line's box (as a stale box might) is passed over
    // without intersecting the two.
    const GBox2 lineBox = line->GetCachedBox();
    GBox2 touching;
    touching.xmin = lineBox.xmin - 2;
    touching.xmax = lineBox.xmin;
    touching.ymin = lineBox.ymin;
    touching.ymax = lineBox.ymax;
    cutter->SetCachedBox(touching);
    EXPECT_EQ(line->GetTrimPoints({2, 0, 0}).after, gUndefinedPoint);
}

} // namespace
