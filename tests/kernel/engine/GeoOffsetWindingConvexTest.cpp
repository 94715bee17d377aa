// The convex shortcut of the winding offset against the general path: wherever it answers, its
// loops must be the general path's loops (same start, sense, pieces and report).
#include "kernel/engine/GeoOffsetWindingConvex.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "kernel/engine/GeoOffsetWinding.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr GeoVec3 kUp{0.0, 0.0, 1.0};
constexpr GeoVec3 kDown{0.0, 0.0, -1.0};
// Both paths compute the same crossings by different formulas: they agree to rounding.
constexpr double kSamePoint = 1e-9;

std::vector<GeoSeg> ClosedLines(const std::vector<GeoVec3>& corners) {
    std::vector<GeoSeg> lines;
    for (size_t i = 0; i < corners.size(); ++i)
        lines.push_back(GeoSegMakeLine(corners[i], corners[(i + 1) % corners.size()]));
    return lines;
}

std::string PointText(const GeoVec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

::testing::AssertionResult SameLoops(const GeoWindingOffset& fast, const GeoWindingOffset& general) {
    if (fast.report.status != general.report.status || fast.report.openChains != general.report.openChains)
        return ::testing::AssertionFailure() << "the reports differ";
    if (fast.loops.size() != general.loops.size())
        return ::testing::AssertionFailure()
               << fast.loops.size() << " loops, the general path has " << general.loops.size();
    for (size_t i = 0; i < fast.loops.size(); ++i) {
        const std::vector<GeoSeg> a = fast.loops[i].Explode();
        const std::vector<GeoSeg> b = general.loops[i].Explode();
        if (a.size() != b.size())
            return ::testing::AssertionFailure()
                   << "loop " << i << ": " << a.size() << " pieces, the general path has " << b.size();
        for (size_t k = 0; k < a.size(); ++k) {
            if (a[k].CurveType() != b[k].CurveType())
                return ::testing::AssertionFailure()
                       << "loop " << i << ", piece " << k << ": another curve type";
            // Arcs with the same ends may still run the other way round, or about another centre.
            if (!(std::fabs(a[k].Length() - b[k].Length()) <= kSamePoint) ||
                (a[k].IsCircle() && !(GeoVec3Distance(a[k].Center(), b[k].Center()) <= kSamePoint)))
                return ::testing::AssertionFailure()
                       << "loop " << i << ", piece " << k << ": another length or centre";
            for (const auto& [p, q] : {std::pair{a[k].StartPoint(), b[k].StartPoint()},
                                       std::pair{a[k].EndPoint(), b[k].EndPoint()}})
                if (!(GeoVec3Distance(p, q) <= kSamePoint))
                    return ::testing::AssertionFailure() << "loop " << i << ", piece " << k << ": "
                                                         << PointText(p) << " against " << PointText(q);
        }
    }
    return ::testing::AssertionSuccess();
}

// Runs the shortcut and, when it answers, compares it with the general path about the normal
// the loop runs counter-clockwise about. Returns whether it answered.
bool AnswersAsTheGeneralPath(const std::vector<GeoSeg>& pieces, const GeoVec3& normal, int cornerMode,
                             double distance) {
    const std::optional<GeoConvexLoopOffset> fast = GeoOffsetConvexLoop(pieces, normal, cornerMode, distance);
    if (!fast)
        return false;
    const int winding = GeoSegWinding(GeoSegMakeCompound(pieces), normal);
    EXPECT_EQ(fast->sense, winding < 0 ? -1 : 1);
    const std::vector<GeoSeg> loops[] = {pieces};
    const GeoWindingOffset general = GeoOffsetLoopsByWinding(loops, normal * static_cast<double>(fast->sense),
                                                             cornerMode, distance * fast->sense);
    EXPECT_TRUE(SameLoops(fast->offset, general));
    return true;
}

// ---- Random convex and nearly convex loops ------------------------------------------------

// The corners of an ellipse at sorted random angles, turned and moved at random: a strictly
// convex polygon, as irregular as the angles make it.
std::vector<GeoVec3> ConvexCorners(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> angles(static_cast<size_t>(count));
    for (double& angle : angles)
        angle = 2.0 * kPi * unit(random);
    std::sort(angles.begin(), angles.end());
    const double a = 2.0 + 18.0 * unit(random);
    const double b = a * (0.2 + 0.8 * unit(random));
    const double turn = 2.0 * kPi * unit(random);
    const GeoVec3 centre{-50.0 + 100.0 * unit(random), -50.0 + 100.0 * unit(random), 0.0};
    std::vector<GeoVec3> corners;
    for (double angle : angles) {
        const double x = a * std::cos(angle);
        const double y = b * std::sin(angle);
        corners.push_back(centre + GeoVec3{x * std::cos(turn) - y * std::sin(turn),
                                           x * std::sin(turn) + y * std::cos(turn), 0.0});
    }
    return corners;
}

enum class Kind { Convex, NearlyConvex, WithArc, Count };

struct Tally {
    int answered = 0;
    int vanished = 0;  // answered with no loop left
    int lostSides = 0; // answered with fewer sides than the source
};

TEST(GeoOffsetConvexLoop, AnswersAsTheGeneralPathOnRandomLoops) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Tally tally[static_cast<int>(Kind::Count)][2];
    for (int trial = 0; trial < 1500; ++trial) {
        const Kind kind = static_cast<Kind>(trial % static_cast<int>(Kind::Count));
        const int count = 3 + static_cast<int>(unit(random) * 10.0);
        std::vector<GeoVec3> corners = ConvexCorners(random, count);
        if (kind == Kind::NearlyConvex) {
            // One corner pulled a little toward the middle of its neighbours and beyond.
            const size_t k = static_cast<size_t>(unit(random) * count) % corners.size();
            const GeoVec3 middle =
                (corners[(k + 1) % corners.size()] + corners[(k + corners.size() - 1) % corners.size()]) *
                0.5;
            corners[k] = corners[k] + (middle - corners[k]) * (1.0 + 0.1 * unit(random));
        }
        std::vector<GeoSeg> pieces = ClosedLines(corners);
        if (kind == Kind::WithArc) {
            // One side bulged outward into an arc: still convex, no longer lines only.
            const GeoVec3 a = pieces[0].StartPoint();
            const GeoVec3 b = pieces[0].EndPoint();
            const GeoVec3 along = b - a;
            const GeoVec3 out{along.y, -along.x, 0.0};
            pieces[0] = GeoSegMakeArc3P(a, (a + b) * 0.5 + out * (0.02 + 0.1 * unit(random)), b);
        }
        if (trial % 2 == 1)
            for (GeoSeg& piece : pieces)
                piece.Reverse();
        if (trial % 2 == 1)
            std::reverse(pieces.begin(), pieces.end());
        const GeoVec3 normal = trial % 4 < 2 ? kUp : kDown;
        const int sense = GeoSegWinding(GeoSegMakeCompound(pieces), normal) < 0 ? -1 : 1;
        // About the loop's own sense: shrinking up to past the point where it vanishes, or
        // growing; every third distance drawn on a log scale down to near the tolerance.
        const bool shrinks = unit(random) < 0.6;
        const double size = GeoVec3Distance(corners[0], corners[corners.size() / 2]);
        const double scale = trial % 3 == 2 ? std::pow(10.0, -5.0 * unit(random)) : unit(random);
        const double distance = sense * (shrinks ? size * 0.7 * scale : -size * scale);
        for (int mode = 0; mode < 2; ++mode) {
            SCOPED_TRACE("trial " + std::to_string(trial) + ", corner mode " + std::to_string(mode));
            if (!AnswersAsTheGeneralPath(pieces, normal, mode, distance))
                continue;
            Tally& t = tally[static_cast<int>(kind)][mode];
            ++t.answered;
            const std::optional<GeoConvexLoopOffset> fast =
                GeoOffsetConvexLoop(pieces, normal, mode, distance);
            if (fast->offset.loops.empty())
                ++t.vanished;
            else if (fast->offset.loops.front().CountSimplePieces() < static_cast<int>(pieces.size()))
                ++t.lostSides;
        }
    }
    // The comparison means something only where the shortcut answers: it must do so for convex
    // loops in both modes, including loops that lose sides or vanish, and never for the others.
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE("corner mode " + std::to_string(mode));
        const Tally& convex = tally[static_cast<int>(Kind::Convex)][mode];
        EXPECT_GT(convex.answered, 100);
        EXPECT_GT(convex.vanished, 0);
        EXPECT_GT(convex.lostSides, 0);
        EXPECT_EQ(tally[static_cast<int>(Kind::WithArc)][mode].answered, 0);
    }
}

// ---- Degenerate loops ---------------------------------------------------------------------

struct DegenerateCase {
    const char* name;
    std::vector<GeoVec3> corners;
    double distance; // about +Z; the loops run counter-clockwise
    int cornerMode;
};

std::vector<DegenerateCase> DegenerateCases() {
    const std::vector<GeoVec3> rectangle{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    const std::vector<GeoVec3> triangle{{0, 0, 0}, {6, 0, 0}, {0, 8, 0}}; // inradius 2
    const double t = gTolerance;
    return {
        {"rectangle shrunk by 2", rectangle, 2.0, 0},
        {"rectangle grown by 2, sharp", rectangle, -2.0, 1},
        {"rectangle with a corner on its bottom side, shrunk",
         {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}},
         2.0,
         0},
        {"rectangle with a corner on its bottom side, grown sharp",
         {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}},
         -2.0,
         1},
        {"rectangle with a repeated corner, shrunk",
         {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}},
         2.0,
         0},
        {"rectangle with a side of the tolerance, grown sharp",
         {{0, 0, 0}, {10, 0, 0}, {10, t, 0}, {10, 6, 0}, {0, 6, 0}},
         -2.0,
         1},
        {"rectangle shrunk by 1e-3", rectangle, 1e-3, 0},
        {"rectangle grown by 1e-3, sharp", rectangle, -1e-3, 1},
        {"rectangle shrunk by the tolerance", rectangle, t, 0},
        {"rectangle grown by the tolerance, sharp", rectangle, -t, 1},
        {"rectangle shrunk by 100 tolerances", rectangle, 100.0 * t, 0},
        {"rectangle shrunk to a line", rectangle, 3.0, 0},
        {"rectangle shrunk to just wider than a line", rectangle, 3.0 - 5.0 * t, 0},
        {"rectangle shrunk to just beyond a line", rectangle, 3.0 + 5.0 * t, 0},
        {"rectangle shrunk past nothing", rectangle, 3.5, 1},
        {"triangle shrunk to its incentre", triangle, 2.0, 0},
        {"triangle shrunk nearly to its incentre", triangle, 2.0 - 100.0 * t, 0},
        {"triangle shrunk just past its incentre", triangle, 2.0 + 100.0 * t, 1},
        {"trapezoid whose top side vanishes at once with the loop",
         {{0, 0, 0}, {10, 0, 0}, {6, 4, 0}, {4, 4, 0}},
         2.0,
         0},
        {"nearly straight corner, shrunk", {{0, 0, 0}, {10, 0, 0}, {20, 0.5, 0}, {10, 8, 0}}, 1.0, 0},
        {"nearly straight corner, grown sharp", {{0, 0, 0}, {10, 0, 0}, {20, 0.5, 0}, {10, 8, 0}}, -1.0, 1},
        {"nearly reversing corner, grown sharp", {{0, 0, 0}, {20, 0, 0}, {0, 0.8, 0}}, -1.0, 1},
        {"sliver triangle shrunk", {{0, 0, 0}, {20, 0, 0}, {10, 0.01, 0}}, 0.001, 0},
        {"pentagram: every corner turns left, twice round",
         {{10, 0, 0}, {-8.09, 5.88, 0}, {3.09, -9.51, 0}, {3.09, 9.51, 0}, {-8.09, -5.88, 0}},
         -1.0,
         1},
        {"pentagram shrunk",
         {{10, 0, 0}, {-8.09, 5.88, 0}, {3.09, -9.51, 0}, {3.09, 9.51, 0}, {-8.09, -5.88, 0}},
         0.5,
         0},
    };
}

TEST(GeoOffsetConvexLoop, AnswersAsTheGeneralPathOnDegenerateLoops) {
    int answered = 0;
    for (const DegenerateCase& c : DegenerateCases()) {
        for (const GeoVec3& normal : {kUp, kDown}) {
            SCOPED_TRACE(std::string(c.name) + (normal.z > 0.0 ? " about +Z" : " about -Z"));
            // About -Z the loop runs clockwise: the same offset by the negated distance.
            if (AnswersAsTheGeneralPath(ClosedLines(c.corners), normal, c.cornerMode,
                                        normal.z > 0.0 ? c.distance : -c.distance))
                ++answered;
        }
    }
    // The plain rectangles and triangles of the table are the shortcut's: the comparison is made.
    EXPECT_GT(answered, 0);
}

TEST(GeoOffsetConvexLoop, LeavesTwiceRoundLoopsToTheGeneralPath) {
    const std::vector<GeoSeg> pentagram =
        ClosedLines({{10, 0, 0}, {-8.09, 5.88, 0}, {3.09, -9.51, 0}, {3.09, 9.51, 0}, {-8.09, -5.88, 0}});
    for (int mode = 0; mode < 2; ++mode)
        EXPECT_FALSE(GeoOffsetConvexLoop(pentagram, kUp, mode, -1.0));
}

TEST(GeoOffsetConvexLoop, ShrunkRectangleStartsOnItsFirstSideAndRunsItsWay) {
    struct Case {
        const char* name;
        bool clockwise;
        GeoVec3 start;
        GeoVec3 second;
    };
    const Case cases[] = {
        {"counter-clockwise", false, {2, 2, 0}, {8, 2, 0}},
        {"clockwise", true, {2, 2, 0}, {2, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GeoVec3> corners{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
        if (c.clockwise)
            corners = {{0, 0, 0}, {0, 6, 0}, {10, 6, 0}, {10, 0, 0}};
        const std::optional<GeoConvexLoopOffset> fast =
            GeoOffsetConvexLoop(ClosedLines(corners), kUp, 0, c.clockwise ? -2.0 : 2.0);
        ASSERT_TRUE(fast);
        EXPECT_EQ(fast->sense, c.clockwise ? -1 : 1);
        ASSERT_EQ(fast->offset.loops.size(), 1u);
        // The loop is given counter-clockwise about the normal it was offset about.
        const std::vector<GeoSeg> pieces = fast->offset.loops.front().Explode();
        ASSERT_EQ(pieces.size(), 4u);
        EXPECT_LT(GeoVec3Distance(pieces[0].StartPoint(), c.start), kSamePoint);
        EXPECT_LT(GeoVec3Distance(pieces[0].EndPoint(), c.second), kSamePoint);
    }
}

} // namespace
