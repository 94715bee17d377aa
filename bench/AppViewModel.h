// The drawing the view benchmarks draw: short lines and arcs of radius 3..8 spread over 1600 x 1000
// model units in the base plane, in 50 groups, each group with a pen of its own.
#pragma once

#include <memory>
#include <numbers>

#include "app/document/QuillmarDoc.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"

inline constexpr int kViewBenchWidth = 1600;
inline constexpr int kViewBenchHeight = 1000;

// About `objects` objects (half lines, half arcs, a multiple of 100); returns how many were made.
inline int BuildViewBenchModel(QuillmarDoc& document, int objects) {
    constexpr int kGroups = 50;
    const int pairsPerGroup = objects / kGroups / 2;
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    int made = 0;
    GPlane* plane = document.BasePlane();
    for (int g = 0; g < kGroups && pairsPerGroup > 0; ++g) {
        auto group = std::make_unique<GGroup>("G");
        group->SetColour(GColour(static_cast<uint8_t>(g * 5), 0, static_cast<uint8_t>(255 - g * 5), 255));
        group->SetLineWidth(3 + g % 3);
        for (int i = 0; i < pairsPerGroup; ++i) {
            const double x = 10 + next(kViewBenchWidth - 20);
            const double y = 10 + next(kViewBenchHeight - 20);
            group->InsertOwnedAfter(std::make_unique<GLine>(
                GeoVec3{x, y, 0}, GeoVec3{x + next(40) - 20.0, y + next(40) - 20.0, 0}, "L"));
            const double a0 = next(360) * std::numbers::pi / 180.0;
            group->InsertOwnedAfter(std::make_unique<GArc>(
                GeoSegMakeArcXY(x, y, 3 + next(6), a0, a0 + std::numbers::pi / 2), "A"));
            made += 2;
        }
        plane->InsertOwnedAfter(std::move(group));
    }
    return made;
}
