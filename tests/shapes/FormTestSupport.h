// Helpers of the form tests: the pieces and corners of a form's outline, handle drags, the
// checks every outline must pass, and a scope for the shared default counts.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "model/GInteraction.h"
#include "shapes/GFormObj.h"

inline std::vector<GeoSeg> OutlinePieces(const GFormObj& form, unsigned loop = 0) {
    if (form.GetRegion().Count() <= loop)
        return {};
    return form.GetRegion().SegmentAt(loop).Explode();
}

// The start point of every piece of a loop, in order.
inline std::vector<GeoVec3> OutlineVertices(const GFormObj& form, unsigned loop = 0) {
    std::vector<GeoVec3> points;
    for (const GeoSeg& piece : OutlinePieces(form, loop))
        points.push_back(piece.StartPoint());
    return points;
}

inline unsigned LoopCount(const GFormObj& form) {
    return form.GetRegion().Count();
}

// Counter-clockwise area positive.
inline double RegionArea(const GFormObj& form) {
    return form.GetRegion().AreaProperties().area;
}

// Areas of curved outlines are measured on their flattening, within a few tenths of a percent.
inline void ExpectAreaNear(const GFormObj& form, double expected) {
    EXPECT_NEAR(RegionArea(form), expected, 5e-3 * std::fabs(expected));
}

// The radii of the circular pieces of the first loop.
inline std::vector<double> ArcRadii(const GFormObj& form) {
    std::vector<double> radii;
    for (const GeoSeg& piece : OutlinePieces(form))
        if (piece.IsCircle())
            radii.push_back(piece.Radius());
    return radii;
}

// What a handle drag does: the pick leaves the code, the drag tracks the point.
inline void DragHandle(GFormObj& form, int32_t code, const GeoVec3& point) {
    form.SetActiveHandle(code);
    GHandleDrag drag;
    drag.inputPoint = point;
    form.TrackHandle(drag);
}

// Every loop closed, and each loop that lies in no other loop counter-clockwise about +Z
// (a loop inside another one runs the other way).
inline ::testing::AssertionResult LoopsClosedAndOriented(const GFormObj& form) {
    const GeoBer& region = form.GetRegion();
    for (unsigned k = 0; k < region.Count(); ++k) {
        const GeoSeg& loop = region.SegmentAt(k);
        if (!loop.IsClosed())
            return ::testing::AssertionFailure() << "loop " << k << " is open";
        const GeoBox3 box = loop.BoundingBox();
        int depth = 0;
        for (unsigned other = 0; other < region.Count(); ++other) {
            if (other == k)
                continue;
            const GeoBox3 around = region.SegmentAt(other).BoundingBox();
            if (around.xmin < box.xmin && around.xmax > box.xmax && around.ymin < box.ymin &&
                around.ymax > box.ymax)
                ++depth;
        }
        const int expected = depth % 2 == 0 ? 1 : -1;
        if (loop.Orientation(gUnitZ) != expected)
            return ::testing::AssertionFailure()
                   << "loop " << k << " at depth " << depth << " runs " << loop.Orientation(gUnitZ);
    }
    return ::testing::AssertionSuccess();
}

// The same region within the tolerance: as many loops, the same area, and every piece start of
// each on the boundary of the other (loops may start at other points of the same curve).
inline ::testing::AssertionResult SameOutline(const GeoBer& actual, const GeoBer& expected, double tol) {
    if (actual.Count() != expected.Count())
        return ::testing::AssertionFailure() << actual.Count() << " loops, expected " << expected.Count();
    const double areaActual = actual.AreaProperties().area;
    const double areaExpected = expected.AreaProperties().area;
    // Areas of curved outlines are measured on their flattening: compared loosely.
    if (std::fabs(areaActual - areaExpected) > 1e-3 * std::max(1.0, std::fabs(areaExpected)))
        return ::testing::AssertionFailure() << "area " << areaActual << ", expected " << areaExpected;
    const auto onBoundary = [tol](const GeoBer& from, const GeoBer& of) -> ::testing::AssertionResult {
        for (unsigned k = 0; k < from.Count(); ++k)
            for (const GeoSeg& piece : from.SegmentAt(k).Explode())
                for (const GeoVec3& point : {piece.StartPoint(), piece.MidPoint()})
                    if (GeoBerDistanceTo(of, point) > tol)
                        return ::testing::AssertionFailure()
                               << "(" << point.x << ", " << point.y << ") lies "
                               << GeoBerDistanceTo(of, point) << " off the other outline";
        return ::testing::AssertionSuccess();
    };
    if (::testing::AssertionResult there = onBoundary(actual, expected); !there)
        return there;
    return onBoundary(expected, actual);
}

// Restores the shared default count of new hole and spoke patterns.
class FormDefaultCountScope {
public:
    explicit FormDefaultCountScope(int32_t count) : saved_(gFormDefaultCount) { gFormDefaultCount = count; }
    ~FormDefaultCountScope() { gFormDefaultCount = saved_; }
    FormDefaultCountScope(const FormDefaultCountScope&) = delete;
    FormDefaultCountScope& operator=(const FormDefaultCountScope&) = delete;

private:
    int32_t saved_;
};
