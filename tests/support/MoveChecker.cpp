// The move checks: one walk over the sampled moves that stops at the first sample a rule rejects.
#include "tests/support/MoveChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const char* KindName(Rs274Move::Kind kind) {
    switch (kind) {
    case Rs274Move::Kind::Rapid:
        return "rapid";
    case Rs274Move::Kind::Feed:
        return "feed";
    case Rs274Move::Kind::Arc:
        return "arc";
    }
    return "move";
}

std::string PointText(const GeoVec3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", p.x, p.y, p.z);
    return text;
}

std::string MoveText(const Rs274Move& move, size_t index) {
    return std::string(KindName(move.kind)) + " move " + std::to_string(index) + " (canonical line " +
           std::to_string(move.canonLine) + ") from " + PointText(move.from) + " to " + PointText(move.to);
}

bool IsFeed(const Rs274Move& move) {
    return move.kind != Rs274Move::Kind::Rapid;
}

// A rule says why a sample is wrong, or nothing when it is fine.
using SampleRule = std::function<std::optional<std::string>(const GeoVec3&)>;

// Applies the rule to every sample of the selected moves in program order; the first rejected
// sample fails the check.
::testing::AssertionResult WalkSamples(std::span<const Rs274Move> moves, bool feeds, double step,
                                       const SampleRule& rule) {
    for (size_t index = 0; index < moves.size(); ++index) {
        const Rs274Move& move = moves[index];
        if (IsFeed(move) != feeds)
            continue;
        for (const GeoVec3& point : Rs274Sample(move, step)) {
            if (auto fault = rule(point))
                return ::testing::AssertionFailure()
                       << "point " << PointText(point) << " of " << MoveText(move, index) << ": " << *fault;
        }
    }
    return ::testing::AssertionSuccess();
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

bool BelowTop(const GeoVec3& point, double materialTop) {
    return point.z < materialTop - kMoveCheckSlack;
}

} // namespace

::testing::AssertionResult Rs274Accepted(const Rs274Run& run) {
    if (run.ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the interpreter rejected the program:\n" << run.messages;
}

::testing::AssertionResult FeedsNotBelow(std::span<const Rs274Move> moves, double finalDepth, double step) {
    return WalkSamples(moves, true, step, [finalDepth](const GeoVec3& point) -> std::optional<std::string> {
        if (point.z >= finalDepth - kMoveCheckSlack)
            return std::nullopt;
        return "it lies " + Number(finalDepth - point.z) + " below the final depth " + Number(finalDepth);
    });
}

::testing::AssertionResult FeedsCutAtLevels(std::span<const Rs274Move> moves, std::span<const double> levels,
                                            double materialTop) {
    std::vector<bool> levelCut(levels.size(), false);
    for (size_t index = 0; index < moves.size(); ++index) {
        const Rs274Move& move = moves[index];
        if (!IsFeed(move) || std::abs(move.to.z - move.from.z) > 1e-9 || !BelowTop(move.from, materialTop))
            continue;
        bool onLevel = false;
        for (size_t level = 0; level < levels.size(); ++level) {
            if (std::abs(move.from.z - levels[level]) <= kMoveCheckSlack) {
                onLevel = true;
                levelCut[level] = true;
            }
        }
        if (!onLevel)
            return ::testing::AssertionFailure()
                   << MoveText(move, index) << " cuts at z " << Number(move.from.z) << ", which is no level";
    }
    for (size_t level = 0; level < levels.size(); ++level) {
        if (!levelCut[level])
            return ::testing::AssertionFailure()
                   << "no horizontal feed move cuts the level " << Number(levels[level]);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ToolCentreClearOf(std::span<const Rs274Move> moves, const GeoBer& keep,
                                             double toolRadius, double materialTop, double step) {
    return WalkSamples(moves, true, step, [&](const GeoVec3& point) -> std::optional<std::string> {
        if (!BelowTop(point, materialTop))
            return std::nullopt;
        // Positive outside the material: the material lies left of the loops.
        const double clearance = -keep.SignedDistanceXY(point);
        if (clearance >= toolRadius - kMoveCheckSlack)
            return std::nullopt;
        if (clearance < 0.0)
            return "the tool centre lies " + Number(-clearance) + " inside the material";
        return "the tool centre lies only " + Number(clearance) + " from the material, the tool radius is " +
               Number(toolRadius);
    });
}

::testing::AssertionResult FeedsAlongContour(std::span<const Rs274Move> moves, const GeoBer& contour,
                                             double distance, double materialTop, double step) {
    return WalkSamples(moves, true, step, [&](const GeoVec3& point) -> std::optional<std::string> {
        if (!BelowTop(point, materialTop))
            return std::nullopt;
        const double actual = GeoBerDistanceXY(contour, point);
        if (std::abs(actual - distance) <= kMoveCheckSlack)
            return std::nullopt;
        return "it lies " + Number(actual) + " from the contour instead of " + Number(distance);
    });
}

::testing::AssertionResult LevelCutAlong(std::span<const Rs274Move> moves, const GeoBer& path, double level,
                                         double reach, double step) {
    std::vector<GeoVec3> cut;
    for (const Rs274Move& move : moves) {
        if (IsFeed(move) && std::abs(move.from.z - level) <= kMoveCheckSlack &&
            std::abs(move.to.z - level) <= kMoveCheckSlack) {
            const std::vector<GeoVec3> samples = Rs274Sample(move, step);
            cut.insert(cut.end(), samples.begin(), samples.end());
        }
    }
    std::vector<GeoVec3> points;
    for (const GeoSeg& loop : path.segments) {
        const std::vector<GeoVec3> corners = loop.Flattened(0, 0.1 * kMoveCheckSlack);
        for (size_t i = 0; i + 1 < corners.size(); ++i) {
            const GeoVec3 a = corners[i];
            const GeoVec3 b = corners[i + 1];
            const auto count =
                std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step)));
            for (int k = 0; k < count; ++k)
                points.push_back(a + (b - a) * (static_cast<double>(k) / count));
        }
    }
    for (const GeoVec3& point : points) {
        const bool reached = std::any_of(cut.begin(), cut.end(), [&](const GeoVec3& done) {
            return std::hypot(done.x - point.x, done.y - point.y) <= reach;
        });
        if (!reached)
            return ::testing::AssertionFailure() << "the level " << Number(level) << " never reaches "
                                                 << PointText(point) << " of the path";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RapidsOnlyThroughCutMaterial(std::span<const Rs274Move> moves, double materialTop,
                                                        double clearance, double step) {
    // Feed points below the top, bucketed by XY cells of the clearance's size so that each rapid
    // point looks at its own cell and the eight around it.
    std::unordered_map<long long, std::vector<GeoVec3>> cut;
    const auto cellOf = [clearance](double coordinate) {
        return static_cast<long long>(std::floor(coordinate / clearance));
    };
    const auto key = [](long long cx, long long cy) { return cx * 2000003LL + cy; };
    for (size_t index = 0; index < moves.size(); ++index) {
        const Rs274Move& move = moves[index];
        if (IsFeed(move)) {
            for (const GeoVec3& point : Rs274Sample(move, step)) {
                if (BelowTop(point, materialTop))
                    cut[key(cellOf(point.x), cellOf(point.y))].push_back(point);
            }
            continue;
        }
        for (const GeoVec3& point : Rs274Sample(move, step)) {
            if (!BelowTop(point, materialTop))
                continue;
            bool cleared = false;
            const long long cx = cellOf(point.x);
            const long long cy = cellOf(point.y);
            for (long long dx = -1; dx <= 1 && !cleared; ++dx) {
                for (long long dy = -1; dy <= 1 && !cleared; ++dy) {
                    const auto found = cut.find(key(cx + dx, cy + dy));
                    if (found == cut.end())
                        continue;
                    for (const GeoVec3& done : found->second) {
                        if (done.z <= point.z + kMoveCheckSlack &&
                            std::hypot(done.x - point.x, done.y - point.y) <= clearance) {
                            cleared = true;
                            break;
                        }
                    }
                }
            }
            if (!cleared)
                return ::testing::AssertionFailure()
                       << "point " << PointText(point) << " of " << MoveText(move, index)
                       << ": a rapid move below the material top " << Number(materialTop)
                       << " through material that was not cut";
        }
    }
    return ::testing::AssertionSuccess();
}
