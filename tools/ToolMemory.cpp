// The remembered tool values and the scope that restores them.
#include "tools/ToolMemory.h"

#include <array>
#include <cstddef>
#include <tuple>

// Holds the values the drawing tools carry from one run to the next and lets a scope object
// snapshot and restore them. Constructor and destructor walk the same address list, so slot i of
// the saved array belongs to the same global both times. The two integers are copied separately
// because the list holds only doubles.
double gToolAngle = 0.0;
double gToolRelAngle = 0.0;
double gToolRefAngle = 0.0;
double gToolLength = 0.0;
double gToolWidth = 0.0;
double gToolRadius = 0.0;
double gToolRadius2 = 0.0;
double gToolDiameter = 0.0;
double gToolAcrossFlats = 0.0;
double gToolPointX = 0.0;
double gToolPointY = 0.0;
// gFilletRadius, gCornerArcRadius and the chamfer lengths live with the corner constructions
// that read them (kernel/GeoSegCornerPick.cpp).
double gShapeAngle = 0.0;
int gShapeOrientation = 0;
double gLastToolDistance = 0.0;
int gPolygonCorners = 6;

namespace {

// A further remembered double needs an entry here and a higher kValueCount; the static_assert in
// the constructor stops the build when the two disagree.
std::array<double*, 17> RememberedValues() {
    return {&gToolAngle,  &gToolRelAngle,    &gToolRefAngle,    &gToolLength,      &gToolWidth,
            &gToolRadius, &gToolRadius2,     &gToolDiameter,    &gToolAcrossFlats, &gToolPointX,
            &gToolPointY, &gFilletRadius,    &gCornerArcRadius, &gChamferLength,   &gChamferSecondLength,
            &gShapeAngle, &gLastToolDistance};
}

} // namespace

ToolMemoryScope::ToolMemoryScope() {
    const auto values = RememberedValues();
    static_assert(std::tuple_size_v<decltype(RememberedValues())> == kValueCount);
    for (int i = 0; i < kValueCount; ++i)
        saved_[static_cast<std::size_t>(i)] = *values[static_cast<std::size_t>(i)];
    savedOrientation_ = gShapeOrientation;
    savedCorners_ = gPolygonCorners;
}

ToolMemoryScope::~ToolMemoryScope() {
    const auto values = RememberedValues();
    for (int i = 0; i < kValueCount; ++i)
        *values[static_cast<std::size_t>(i)] = saved_[static_cast<std::size_t>(i)];
    gShapeOrientation = savedOrientation_;
    gPolygonCorners = savedCorners_;
}
