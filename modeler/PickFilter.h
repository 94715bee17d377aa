// The pick filters the tools hand to GKernova::SetPickFilter as its first mask. Whether an object
// takes part in a tool's picking is its own rule (GObject::MatchesFilter): every geometric class
// accepts the snap bits 0 to 11, and single higher bits select kinds: 0x1000 lines and polylines,
// 0x2000 arcs, 0x4000 ellipses, 0x8000 Bézier curves, 0x10000 splines, 0x100000 paths, 0x200000
// loops and closed curves, 0x400000 areas and form objects, 0x800000 gears, 0x1000000 operators,
// 0x2000000 dimensions and symbols, 0x4000000 hatches, bits 30 and 31 groups by their first
// contour. Filters used by one tool only stay beside that tool.
#pragma once

#include <cstdint>

// Every geometric object (curves, points, paths, areas, forms, dimensions, symbols) stays
// pickable and snappable, hatches do not: the drawing tools' filter and the drag's.
inline constexpr uint32_t kPickAnyGeometry = 0xFFF;
// What the move tool and the rotate and scale drags pick: the snap kinds of bits 1 to 5, 10 and
// 11, the curves, the dimensions and symbols, and the hatches.
inline constexpr uint32_t kPickMovable = 0x0601FC3E;
// Open or closed curves: lines, polylines, arcs, ellipses, Bézier curves and splines.
inline constexpr uint32_t kPickCurves = 0x1F000;
// The curves and paths: what a chain or contour is followed along.
inline constexpr uint32_t kPickCurvesAndPaths = 0x11F000;
// The closed outlines: loops, areas and form objects, gears, operators and groups by their first
// contour.
inline constexpr uint32_t kPickOutlines = 0x81E00000;
// The closed outlines and the paths.
inline constexpr uint32_t kPickOutlinesAndPaths = 0x81F00000;
// Every geometric object and the dimensions and symbols themselves: what a leader or a text can
// point at.
inline constexpr uint32_t kPickGeometryAndAnnotations = 0x2000FFF;
