// The chamfer a V-shaped edge tool cuts on the top edge of a milled part, judged by its moves: the
// interpreter runs the program, the tool's cone is swept along every move of the edge tool, and
// the surface it leaves is compared with the chamfer as typed. The face must be reached within
// the machine's accuracy everywhere (measured normal to it) and never cut below, whatever tool
// milled the contour before it: a small one gives the edge tool levels shallower than the chamfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "tests/cnc/CNCLeadTestModel.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

constexpr int kEdgeToolNumber = 5;
constexpr double kEdgeToolDiameter = 10.0;
constexpr double kAccuracy = 0.05;
// The part: the rectangle (0, 0) - (40, 30), milled outside, its top at z = 0.
constexpr double kPartX = 40.0;
constexpr double kPartY = 30.0;

struct Chamfer {
    double width;
    double height;
};

struct VTool {
    double angle; // the cone's full angle (degrees)
    double tip;   // the tip's flat diameter
};

// The cone of the edge tool: the height of its cutting surface above the tip at the distance
// from its axis; none beyond its diameter.
struct Cone {
    double tipRadius;
    double flankRun; // tan(angle / 2): the flank's run per unit of rise
    double radius;

    std::optional<double> HeightAt(double distance) const {
        if (distance > radius)
            return std::nullopt;
        return distance <= tipRadius ? 0.0 : (distance - tipRadius) / flankRun;
    }
};

// The distance in XY from the point to the move, for a move at one height; nothing for a move
// that changes its height (sampled instead).
std::optional<double> LevelDistance(const Rs274Move& move, double x, double y) {
    if (std::fabs(move.from.z - move.to.z) > 1e-9)
        return std::nullopt;
    if (move.kind != Rs274Move::Kind::Arc) {
        const double dx = move.to.x - move.from.x;
        const double dy = move.to.y - move.from.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0.0 ? ((x - move.from.x) * dx + (y - move.from.y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(x - (move.from.x + t * dx), y - (move.from.y + t * dy));
    }
    if (std::abs(move.turn) != 1)
        return std::nullopt;
    const double cx = move.centerX;
    const double cy = move.centerY;
    const double radius = std::hypot(move.from.x - cx, move.from.y - cy);
    const auto angleOf = [&](double px, double py) { return std::atan2(py - cy, px - cx); };
    const auto ccwSpan = [](double from, double to) {
        double span = std::fmod(to - from, 2.0 * std::numbers::pi);
        return span < 0.0 ? span + 2.0 * std::numbers::pi : span;
    };
    const double a0 = angleOf(move.from.x, move.from.y);
    const double a1 = angleOf(move.to.x, move.to.y);
    const double ap = angleOf(x, y);
    double sweep = move.turn > 0 ? ccwSpan(a0, a1) : ccwSpan(a1, a0);
    if (sweep < 1e-12)
        sweep = 2.0 * std::numbers::pi;
    const double along = move.turn > 0 ? ccwSpan(a0, ap) : ccwSpan(ap, a0);
    if (along <= sweep)
        return std::fabs(std::hypot(x - cx, y - cy) - radius);
    return std::min(std::hypot(x - move.from.x, y - move.from.y), std::hypot(x - move.to.x, y - move.to.y));
}

// The lowest point the cone reaches above (x, y) along the moves; nothing where it never comes
// below the part's top.
std::optional<double> CutHeight(const std::vector<Rs274Move>& moves, const Cone& cone, double x, double y) {
    std::optional<double> lowest;
    const auto take = [&](double tipZ, double distance) {
        if (const std::optional<double> rise = cone.HeightAt(distance))
            lowest = std::min(lowest.value_or(tipZ + *rise), tipZ + *rise);
    };
    for (const Rs274Move& move : moves) {
        if (std::min(move.from.z, move.to.z) > 0.0)
            continue;
        // Moves whose tool never comes within reach of the point in XY.
        double reach = cone.radius;
        if (move.kind == Rs274Move::Kind::Arc)
            reach += 2.0 * std::hypot(move.from.x - move.centerX, move.from.y - move.centerY);
        if (std::min(move.from.x, move.to.x) - x > reach || x - std::max(move.from.x, move.to.x) > reach ||
            std::min(move.from.y, move.to.y) - y > reach || y - std::max(move.from.y, move.to.y) > reach)
            continue;
        if (const std::optional<double> distance = LevelDistance(move, x, y)) {
            take(move.from.z, *distance);
            continue;
        }
        if (move.kind != Rs274Move::Kind::Arc && std::hypot(move.to.x - move.from.x, move.to.y - move.from.y) < 1e-9) {
            take(std::min(move.from.z, move.to.z), std::hypot(x - move.from.x, y - move.from.y));
            continue;
        }
        for (const GeoVec3& p : Rs274Sample(move, 0.005))
            take(p.z, std::hypot(x - p.x, y - p.y));
    }
    return lowest;
}

// Judges the surface the edge tool leaves near the part's top edge: at points inside the part,
// at a distance d from its outline, the chamfer lies at bottom + d x height / width (the
// outline's corners mitred), the top beyond the chamfer's width.
::testing::AssertionResult ChamferCutAsTyped(const std::vector<Rs274Move>& moves, const Cone& cone,
                                             const Chamfer& chamfer) {
    const double slope = chamfer.height / chamfer.width;
    const double normal = 1.0 / std::sqrt(1.0 + slope * slope);
    double worstLeft = 0.0;
    std::string worstAt;
    for (int side = 0; side < 4; ++side) {
        const double length = side % 2 == 0 ? kPartX : kPartY;
        for (double along = 0.25; along < length; along += 2.5) {
            for (double in = 0.005; in <= chamfer.width + 0.3; in += 0.02) {
                double x = 0.0;
                double y = 0.0;
                switch (side) {
                case 0: x = along, y = in; break;
                case 1: x = kPartX - in, y = along; break;
                case 2: x = kPartX - along, y = kPartY - in; break;
                default: x = in, y = kPartY - along; break;
                }
                const double d = std::min({x, kPartX - x, y, kPartY - y});
                const bool onFace = d < chamfer.width;
                const double face = onFace ? -chamfer.height + d * slope : 0.0;
                const std::optional<double> cut = CutHeight(moves, cone, x, y);
                if (cut && *cut < face - kMoveCheckSlack)
                    return ::testing::AssertionFailure()
                           << "at (" << x << ", " << y << ") the edge tool cuts to z " << *cut << ", "
                           << face - *cut << " below the chamfer's face";
                if (!onFace)
                    continue;
                // The material ends at the top: the tool's surface above it leaves nothing.
                const double left = (std::min(cut.value_or(0.0), 0.0) - face) * normal;
                if (left > worstLeft) {
                    worstLeft = left;
                    worstAt = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    if (worstLeft > kAccuracy + kMoveCheckSlack)
        return ::testing::AssertionFailure()
               << worstLeft << " of the chamfer is left standing (normal to its face) at " << worstAt;
    return ::testing::AssertionSuccess();
}

// The milling set of the part, its contour milled 4 deep with an end mill of the diameter before
// the chamfer (none: an edge-only set, whose pre-machining diameter is undefined).
GCNCMill& AddChamferSet(LeadTestModel& model, std::optional<double> endMill, const Chamfer& chamfer,
                        const VTool& vtool) {
    GCNCMill& set = model.AddMillSet(CNCPathOutside);
    GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {kPartX, kPartY, 0});
    outline.MakeCounterClockwise();
    set.InsertOwnedAfter(std::make_unique<GPath>(outline, "part"));
    CNCMachiningParams& p = set.params;
    p.edgeToolOn = true;
    p.edgeTool = p.roughTool;
    p.edgeTool.type = CNCToolChamfer;
    p.edgeTool.number = kEdgeToolNumber;
    p.edgeTool.name = "V";
    p.edgeTool.dia = kEdgeToolDiameter;
    p.edgeTool.angle = vtool.angle;
    p.edgeTool.tip = vtool.tip;
    p.edgeType = 1;
    p.edge.radius = chamfer.width;
    p.edge.chamz = chamfer.height;
    p.edge.stepxy = 0.25;
    p.edge.dirz = 2;
    if (endMill) {
        p.roughTool.dia = *endMill;
    } else {
        p.roughToolOn = false;
        p.roughOn = false;
        p.roughTool.dia = CNCUndefined;
    }
    return set;
}

std::string EndMillName(std::optional<double> endMill) {
    return endMill ? "D" + std::to_string(*endMill) : std::string("undefined");
}

} // namespace

TEST(MillChamfer, AVToolCutsTheChamferAsTypedAfterAnyPreMachining) {
    const CodeListScope scope;
    SetInterpreterProgramTexts();
    gCNCConfig.helix_acc = kAccuracy;
    const Chamfer chamfers[] = {{1.0, 1.0}, {2.0, 0.5}};
    const VTool tools[] = {{60.0, 0.0}, {60.0, 0.2}, {90.0, 0.0}, {90.0, 0.2}};
    const std::optional<double> endMills[] = {1.0, 2.0, 3.0, 6.0, std::nullopt};
    for (const Chamfer& chamfer : chamfers) {
        for (const VTool& vtool : tools) {
            for (const std::optional<double>& endMill : endMills) {
                SCOPED_TRACE(testing::Message() << "chamfer " << chamfer.width << " x " << chamfer.height << ", "
                                                << vtool.angle << " degrees, tip " << vtool.tip
                                                << ", pre-machining " << EndMillName(endMill));
                LeadTestModel model;
                AddChamferSet(model, endMill, chamfer, vtool);
                GCNCResetToolPosition();
                model.GenerateCode();
                std::string text;
                ASSERT_TRUE(model.AssembleProgram(text).has_value());
                EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
                const Rs274Tool interpreterTools[] = {{3, endMill.value_or(6.0)},
                                                      {kEdgeToolNumber, kEdgeToolDiameter}};
                const Rs274Run run = RunAccepted(text, interpreterTools);
                std::vector<Rs274Move> edgeMoves;
                for (const Rs274Move& move : run.moves)
                    if (move.tool == kEdgeToolNumber)
                        edgeMoves.push_back(move);
                ASSERT_FALSE(edgeMoves.empty()) << text;
                const Cone cone{0.5 * vtool.tip, std::tan(0.5 * vtool.angle * std::numbers::pi / 180.0),
                                0.5 * kEdgeToolDiameter};
                EXPECT_TRUE(ChamferCutAsTyped(edgeMoves, cone, chamfer));
            }
        }
    }
}
