// The move checks: one walk over the sampled moves that stops at the first sample a rule rejects.
#include "tests/support/MoveChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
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

// Four decimals show a tenth of kMoveCheckSlack, so a sample that only just breaks a rule still
// reads differently from the limit in the message.
std::string PointText(const GeoVec3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", p.x, p.y, p.z);
    return text;
}

// The index is the move's zero-based position in the list the check was given; the canonical line
// comes from the move itself.
std::string MoveText(const Rs274Move& move, size_t index) {
    return std::string(KindName(move.kind)) + " move " + std::to_string(index) + " (canonical line " +
           std::to_string(move.canonLine) + ") from " + PointText(move.from) + " to " + PointText(move.to);
}

// Anything but a rapid counts as a feed, so arcs and helices are judged and recorded as cuts
// together with the straight feeds.
bool IsFeed(const Rs274Move& move) {
    return move.kind != Rs274Move::Kind::Rapid;
}

// A rule says why a sample is wrong, or nothing when it is fine.
using SampleRule = std::function<std::optional<std::string>(const GeoVec3&)>;

// Applies the rule to every sample of the selected moves in program order; the first rejected
// sample fails the check.
::testing::AssertionResult WalkSamples(std::span<const Rs274Move> moves, bool feeds, double step,
                                       const SampleRule& rule) {
    // The index also counts the moves that are skipped, so the number in a failure message points
    // into the caller's list and not into the selected moves.
    for (size_t index = 0; index < moves.size(); ++index) {
        const Rs274Move& move = moves[index];
        if (IsFeed(move) != feeds)
            continue;
        for (const GeoVec3& point : Rs274Sample(move, step)) {
            // The rule supplies only the reason, such as "it lies 0.0020 below ..."; the point and
            // its move are put in front of it here, so rules need not know which move they judge.
            if (auto fault = rule(point))
                return ::testing::AssertionFailure()
                       << "point " << PointText(point) << " of " << MoveText(move, index) << ": " << *fault;
        }
    }
    // A list with no selected move ends here too: the walk passes when there is nothing to judge.
    return ::testing::AssertionSuccess();
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// Being below takes more than the slack: with the top at 0, a point at z -0.0005 still counts as
// on the surface and one at -0.002 is in the material.
bool BelowTop(const GeoVec3& point, double materialTop) {
    return point.z < materialTop - kMoveCheckSlack;
}

// Cut points bucketed by XY cells of the largest distance asked for, so that a query looks at its
// own cell and the eight around it.
class CutCells {
public:
    // The size must be above zero, since Cell divides by it, and no smaller than any distance
    // later given to Reaches, or cut points beyond the neighbouring cells would be missed.
    explicit CutCells(double cellSize) : size(cellSize) {}

    void Add(const GeoVec3& point) { cells[Key(Cell(point.x), Cell(point.y))].push_back(point); }

    // Whether a point at the probe's height or deeper lies within `distance` of it in XY.
    bool Reaches(const GeoVec3& probe, double distance) const {
        // One cell to each side is enough while the distance does not exceed the cell size. With
        // cells of 0.1, a probe at x 0.25 lies in cell 2, and cut points within 0.1 of it span x
        // 0.15 to 0.35, which are cells 1 to 3.
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto found = cells.find(Key(Cell(probe.x) + dx, Cell(probe.y) + dy));
                if (found == cells.end())
                    continue;
                for (const GeoVec3& done : found->second) {
                    // The bucket only narrows the search; height and true distance decide. A cut
                    // shallower than the probe by more than the slack does not count, as it leaves
                    // material at the probe's height.
                    if (done.z <= probe.z + kMoveCheckSlack &&
                        std::hypot(done.x - probe.x, done.y - probe.y) <= distance)
                        return true;
                }
            }
        }
        return false;
    }

private:
    // Rounding down keeps cells equally wide across zero: with size 0.1, x -0.05 falls in cell -1
    // and x 0.05 in cell 0, where a plain cast would put both in cell 0.
    long long Cell(double coordinate) const { return static_cast<long long>(std::floor(coordinate / size)); }
    // Distant cells can share a key, for example (0, 2000003) and (1, 0). That only adds
    // candidates to a bucket, because Reaches still measures the distance to each of them.
    static long long Key(long long cx, long long cy) { return cx * 2000003LL + cy; }

    double size;
    std::unordered_map<long long, std::vector<GeoVec3>> cells;
};

} // namespace

::testing::AssertionResult Rs274Accepted(const Rs274Run& run) {
    if (run.ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the interpreter rejected the program:\n" << run.messages;
}

::testing::AssertionResult FeedsNotBelow(std::span<const Rs274Move> moves, double finalDepth, double step) {
    // With a final depth of -5, a sample at -5.0008 passes and one at -5.002 fails as 0.0020 below
    // it. Rapids are not looked at.
    return WalkSamples(moves, true, step, [finalDepth](const GeoVec3& point) -> std::optional<std::string> {
        if (point.z >= finalDepth - kMoveCheckSlack)
            return std::nullopt;
        return "it lies " + Number(finalDepth - point.z) + " below the final depth " + Number(finalDepth);
    });
}

::testing::AssertionResult FeedsCutAtLevels(std::span<const Rs274Move> moves, std::span<const double> levels,
                                            double materialTop) {
    // Runs parallel to `levels`; the walk ticks off each level it meets, and the loop after it
    // looks for one left over.
    std::vector<bool> levelCut(levels.size(), false);
    for (size_t index = 0; index < moves.size(); ++index) {
        const Rs274Move& move = moves[index];
        // Horizontal is taken far more strictly here than the slack: a feed that drops 0.0005
        // along its way is treated as a ramp and neither fails nor ticks off a level.
        if (!IsFeed(move) || std::abs(move.to.z - move.from.z) > 1e-9 || !BelowTop(move.from, materialTop))
            continue;
        bool onLevel = false;
        // The search goes on after a match, so a level listed twice, or two levels within the
        // slack of the same move, are all ticked off by it.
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
    // A level at the material top or above it can never be ticked off, since moves there were
    // skipped, so listing one makes the check fail.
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
        // For a tool radius of 3, a clearance of 2.9995 passes, while 2.99 is reported as too near
        // and -0.5 as 0.5000 inside the material.
        if (clearance >= toolRadius - kMoveCheckSlack)
            return std::nullopt;
        if (clearance < 0.0)
            return "the tool centre lies " + Number(-clearance) + " inside the material";
        return "the tool centre lies only " + Number(clearance) + " from the material, the tool radius is " +
               Number(toolRadius);
    });
}

namespace {

// The direction of travel in XY at a sample of the move, of unit length; zero where the move does
// not travel sideways there.
GeoVec3 TravelAt(const Rs274Move& move, const GeoVec3& point) {
    // For a straight move the direction is the same at each sample; a plunge has no XY part and
    // ends up as zero below.
    GeoVec3 direction{move.to.x - move.from.x, move.to.y - move.from.y, 0.0};
    // On an arc the travel is the tangent: the radius from centre to sample turned a quarter, to
    // the left for a positive turn. At (2, 0) about a centre at (0, 0) that gives (0, 2), travel
    // towards +Y. The chord would be wrong, and zero for a full circle.
    if (move.kind == Rs274Move::Kind::Arc) {
        const double dx = point.x - move.centerX;
        const double dy = point.y - move.centerY;
        direction = move.turn > 0 ? GeoVec3{-dy, dx, 0.0} : GeoVec3{dy, -dx, 0.0};
    }
    const double length = std::hypot(direction.x, direction.y);
    // Guards the division below; callers recognise this exact zero as no sideways travel.
    if (length < 1e-9)
        return {0.0, 0.0, 0.0};
    return direction * (1.0 / length);
}

const char* SideName(MaterialSide side) {
    return side == MaterialSide::Left ? "left" : "right";
}

} // namespace

::testing::AssertionResult MaterialOnSideOfCuts(std::span<const Rs274Move> moves, const GeoBer& keep,
                                                double toolRadius, double materialTop, MaterialSide side,
                                                double step) {
    // A tool of radius 3 that runs exactly along the outline has its probes 3.1 from its centre,
    // so the one on the material side lands 0.1 inside, well beyond the slack that inMaterial
    // demands.
    const double reach = toolRadius + kSideProbeBeyond;
    const auto inMaterial = [&keep](const GeoVec3& probe) {
        return keep.SignedDistanceXY(probe) > kMoveCheckSlack;
    };
    // Set once a probe meets material, so a program that cuts only in waste cannot pass unjudged.
    bool judged = false;
    for (size_t index = 0; index < moves.size(); ++index) {
        const Rs274Move& move = moves[index];
        // Only the end heights are compared, here within the slack, so a feed that changes height
        // by less than that is still judged as horizontal.
        if (!IsFeed(move) || std::abs(move.to.z - move.from.z) > kMoveCheckSlack ||
            !BelowTop(move.from, materialTop))
            continue;
        for (const GeoVec3& point : Rs274Sample(move, step)) {
            const GeoVec3 travel = TravelAt(move, point);
            if (travel.x == 0.0 && travel.y == 0.0)
                continue;
            // Left of the travel is the travel turned a quarter counter-clockwise.
            const GeoVec3 leftward{-travel.y, travel.x, 0.0};
            const bool left = inMaterial(point + leftward * reach);
            const bool right = inMaterial(point - leftward * reach);
            if (!left && !right)
                continue;
            judged = true;
            const bool wanted = side == MaterialSide::Left ? left : right;
            const bool other = side == MaterialSide::Left ? right : left;
            // Material on both sides fails as well, as in a slot cut through the part: the wanted
            // side alone must hold it.
            if (wanted && !other)
                continue;
            std::string found = left && right ? "on both sides" : left ? "on the left" : "on the right";
            return ::testing::AssertionFailure()
                   << "point " << PointText(point) << " of " << MoveText(move, index)
                   << ": the material lies " << found << " of the travel, not only on the " << SideName(side);
        }
    }
    if (!judged)
        return ::testing::AssertionFailure() << "no horizontal cut below the material top "
                                             << Number(materialTop) << " runs beside the material";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FeedsAlongContour(std::span<const Rs274Move> moves, const GeoBer& contour,
                                             double distance, double materialTop, double step) {
    // Plunges and ramps are judged too once they are below the top, so an entry away from the
    // contour fails just as a stray cut does.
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
        // Both ends must be at the level, so a ramp that merely arrives there adds nothing to the
        // cut.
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
            // Rounding up keeps the spacing within `step`: an edge of 0.12 at step 0.05 gives 3
            // pieces of 0.04. The minimum of 1 keeps an edge of zero length from dividing by zero.
            const auto count =
                std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step)));
            // Stops before b, so a corner shared by two edges is added once, as the start of the
            // second.
            for (int k = 0; k < count; ++k)
                points.push_back(a + (b - a) * (static_cast<double>(k) / count));
        }
    }
    // Each path point is held against the collected samples. Without a cut at this level the first
    // point fails; a path without points passes.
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
    // The cells are as large as the distance asked for below, as Reaches needs; the clearance must
    // therefore be above zero.
    CutCells cut(clearance);
    for (size_t index = 0; index < moves.size(); ++index) {
        const Rs274Move& move = moves[index];
        // Feeds enter the cells while the moves are walked in program order, so a rapid sees only
        // what was cut before it. Collecting all feeds first would excuse a rapid through material
        // that is cut later.
        if (IsFeed(move)) {
            for (const GeoVec3& point : Rs274Sample(move, step)) {
                if (BelowTop(point, materialTop))
                    cut.Add(point);
            }
            continue;
        }
        for (const GeoVec3& point : Rs274Sample(move, step)) {
            if (BelowTop(point, materialTop) && !cut.Reaches(point, clearance))
                return ::testing::AssertionFailure()
                       << "point " << PointText(point) << " of " << MoveText(move, index)
                       << ": a rapid move below the material top " << Number(materialTop)
                       << " through material that was not cut";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RapidsOnlyThroughSweptMaterial(std::span<const Rs274Move> moves, double toolRadius,
                                                          double materialTop, double step) {
    CutCells cut(toolRadius + kMoveCheckSlack);
    // The disc's probes: its centre and two rings, the outer just inside the tool's edge.
    std::vector<GeoVec3> disc{{0, 0, 0}};
    // For radius 3 and step 0.05 the rings lie at 1.5 and 2.95, making 25 probes with the centre.
    // The outer ring gives up one step because a rapid's samples may fall between those of the cut
    // it retraces, which would put a probe on the very edge out of reach.
    for (const auto& [radius, count] : {std::pair{0.5 * toolRadius, 8}, std::pair{toolRadius - step, 16}}) {
        for (int i = 0; i < count; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / count;
            disc.push_back({radius * std::cos(angle), radius * std::sin(angle), 0.0});
        }
    }
    for (size_t index = 0; index < moves.size(); ++index) {
        const Rs274Move& move = moves[index];
        if (IsFeed(move)) {
            for (const GeoVec3& point : Rs274Sample(move, step))
                if (BelowTop(point, materialTop))
                    cut.Add(point);
            continue;
        }
        for (const GeoVec3& point : Rs274Sample(move, step)) {
            if (!BelowTop(point, materialTop))
                continue;
            // Each probe may be covered by a different feed point. Above a deep enough helix of
            // radius 1 cut with a tool of radius 3, the centre probe is 1 from the path and an
            // outer one about 1.95, so both pass; with a helix of radius 4 the centre probe fails,
            // as a core is left standing.
            for (const GeoVec3& offset : disc) {
                if (!cut.Reaches(point + offset, toolRadius + kMoveCheckSlack))
                    return ::testing::AssertionFailure()
                           << "point " << PointText(point) << " of " << MoveText(move, index)
                           << ": a rapid move below the material top " << Number(materialTop)
                           << " with the tool's edge at " << PointText(point + offset)
                           << " in material that was not cut";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
