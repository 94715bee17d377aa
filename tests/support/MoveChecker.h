// Judges the moves of a program as a machinist would, after the interpreter has run it: every
// move is sampled along its true path (arcs and helices included) and each sample is checked
// against the depth, the cutting levels, the part outline and the uncut material. A failure names
// the first sample that breaks the rule, its move and the line of the canonical output.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "kernel/GeoBer.h"
#include "tests/support/Rs274.h"

// The sample spacing of every check (mm); the checks take a finer one when asked.
inline constexpr double kMoveCheckStep = 0.05;
// What a sample may be off in z or in its distance to a contour before it counts as a fault (mm).
inline constexpr double kMoveCheckSlack = 0.001;

// The interpreter ran the whole program; on failure its messages.
::testing::AssertionResult Rs274Accepted(const Rs274Run& run);

// No point of a feed move (straight or arc) lies below the final depth.
::testing::AssertionResult FeedsNotBelow(std::span<const Rs274Move> moves, double finalDepth,
                                         double step = kMoveCheckStep);

// Every horizontal feed move below the material top runs at one of the levels, and every level
// is cut by at least one horizontal feed move. Plunges, ramps and helices are not judged here.
::testing::AssertionResult FeedsCutAtLevels(std::span<const Rs274Move> moves, std::span<const double> levels,
                                            double materialTop);

// The tool centre of every feed point below the material top stays at least `toolRadius` -
// kMoveCheckSlack away from the material to keep, measured in XY: the material is the inside of
// `keep` (left of its loops about +Z: counter-clockwise loops keep what they enclose, a
// clockwise loop keeps what lies around it, an open contour keeps its left side).
::testing::AssertionResult ToolCentreClearOf(std::span<const Rs274Move> moves, const GeoBer& keep,
                                             double toolRadius, double materialTop,
                                             double step = kMoveCheckStep);

// The side of its travel, seen from above (about +Z), on which a cut leaves the material.
enum class MaterialSide { Left, Right };

// How far beyond the tool's edge the side checks probe for material (mm).
inline constexpr double kSideProbeBeyond = 0.1;

// Every horizontal feed move below the material top that runs beside the material of `keep`
// (left of its loops about +Z, as above) has that material on `side` of its travel: at each sample
// the points `toolRadius` + kSideProbeBeyond to the left and to the right of the travel are probed,
// and where either lies in the material, the one on `side` must and the other must not. Moves
// through waste only (the inner loops of a pocket, links) are not judged; a program none of whose
// cuts runs beside the material fails, since there was nothing to judge. Ramps and helices change
// their height and are left out; so are plunges.
::testing::AssertionResult MaterialOnSideOfCuts(std::span<const Rs274Move> moves, const GeoBer& keep,
                                                double toolRadius, double materialTop, MaterialSide side,
                                                double step = kMoveCheckStep);

// Every feed point below the material top lies at the XY distance `distance` (within
// kMoveCheckSlack) from the loops of `contour`: 0 for a cut on the contour itself.
::testing::AssertionResult FeedsAlongContour(std::span<const Rs274Move> moves, const GeoBer& contour,
                                             double distance, double materialTop,
                                             double step = kMoveCheckStep);

// The level is cut all along `path`: every point of its loops lies within `reach` in XY of a
// horizontal feed move at the height `level` (within kMoveCheckSlack). A lap that leaves the path
// for a chord, or a level that stops short, leaves points of the path out of reach.
::testing::AssertionResult LevelCutAlong(std::span<const Rs274Move> moves, const GeoBer& path, double level,
                                         double reach = 2.0 * kMoveCheckStep, double step = kMoveCheckStep);

// No rapid move runs below the material top except where the tool has already cut: a rapid
// point below the top must lie within `clearance` in XY of an earlier feed point at its height
// or deeper.
::testing::AssertionResult RapidsOnlyThroughCutMaterial(std::span<const Rs274Move> moves, double materialTop,
                                                        double clearance = 2.0 * kMoveCheckStep,
                                                        double step = kMoveCheckStep);

// No rapid move runs below the material top through material the tool has not cut, judged by
// the tool's body: at every rapid point below the top, each probe of the disc of `toolRadius`
// about it lies within `toolRadius` of an earlier feed point at its height or deeper. A rapid down
// onto the axis of a helix the tool has cut (a helix narrower than the tool) passes, a rapid
// into the wall beside a cut fails.
::testing::AssertionResult RapidsOnlyThroughSweptMaterial(std::span<const Rs274Move> moves, double toolRadius,
                                                          double materialTop, double step = kMoveCheckStep);
