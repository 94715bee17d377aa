// Every region offset entry point of the kernel behind one signature, for tests that run the
// same shapes through all of them: the offset region about +Z and its report.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoBerOffset.h"

// roundOnly: no corner mode (round corners always); singleLoopOnly: takes a region of one loop.
struct EntryPoint {
    const char* name;
    bool roundOnly;
    bool singleLoopOnly;
    std::function<GeoBoolResult(const GeoBer&, double, int)> run;
};

inline const std::vector<EntryPoint>& EntryPoints() {
    static const std::vector<EntryPoint> points = {
        {"GeoBerOffset", true, false,
         [](const GeoBer& region, double d, int) {
             GeoBer source = region;
             return GeoBerOffset(source, d, gUnitZ);
         }},
        {"GeoSeg::Offset", false, true,
         [](const GeoBer& region, double d, int mode) {
             GeoBoolResult result;
             region.segments.front().Offset(result.region, gUnitZ, mode, d, result.report);
             return result;
         }},
        {"GeoBerOffsetRegion", false, false,
         [](const GeoBer& region, double d, int mode) {
             GeoOffsetEngineResult r = GeoBerOffsetRegion(region, d, mode);
             return GeoBoolResult{std::move(r.region), r.report};
         }},
        {"GeoBerOffsetLoops", false, false,
         [](const GeoBer& region, double d, int mode) {
             GeoOffsetEngineResult r = GeoBerOffsetLoops(region, gUnitZ, mode, d);
             return GeoBoolResult{std::move(r.region), r.report};
         }},
        {"GeoSegOffsetLoop", false, true,
         [](const GeoBer& region, double d, int mode) {
             GeoOffsetEngineResult r = GeoSegOffsetLoop(region.segments.front(), gUnitZ, mode, d);
             return GeoBoolResult{std::move(r.region), r.report};
         }},
        {"GeoSegOffsetClosed", false, true,
         [](const GeoBer& region, double d, int mode) {
             GeoOffsetEngineResult r = GeoSegOffsetClosed(region.segments.front(), d, mode);
             return GeoBoolResult{std::move(r.region), r.report};
         }},
    };
    return points;
}
