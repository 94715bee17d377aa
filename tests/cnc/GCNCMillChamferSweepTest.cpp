// The chamfer a V-shaped edge tool cuts along an outline with sharp convex and reflex corners and
// arcs, over the whole range of values a user can type: tool angles, chamfer proportions, tip
// widths, the tool that milled the contour before (or none), outside and inside, two machine
// accuracies. Each program runs through the interpreter; the part is what the end mill's moves
// leave of the drawn outline (the outline itself without pre-machining), and the edge tool's cone
// with its flat tip is swept along its moves against the chamfer face on that part. A tool that
// cannot cut the chamfer is refused with its reason; any other reaches the face within the
// accuracy and never cuts below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "tests/cnc/CNCLeadTestModel.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cnc/VToolChamferParams.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/ConeSweep.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

constexpr int kEndMillNumber = 3;
constexpr int kEdgeToolNumber = 5;
constexpr double kEdgeToolDiameter = 10.0;
constexpr double kMillingDepth = 4.0;

// One piece of the outline: a line, or an arc about `centre` (clockwise when `clockwise`).
struct OutlinePiece {
    GeoVec3 from;
    GeoVec3 to;
    std::optional<GeoVec3> centre;
    bool clockwise = false;
};

// Counter-clockwise: a plate with a half-round lobe, a notch whose floor is an arc bulging into
// the plate (two reflex corners between line and arc), and a side bulging out as an arc (two
// convex corners between arc and line, and the plate's three square convex corners). Every
// gap and every notch is wider than the largest end mill, inside and out.
std::vector<OutlinePiece> Outline() {
    return {
        {{0, 0, 0}, {60, 0, 0}, std::nullopt},
        {{60, 0, 0}, {60, 40, 0}, std::nullopt},
        {{60, 40, 0}, {44, 40, 0}, GeoVec3{52, 40, 0}},
        {{44, 40, 0}, {44, 22, 0}, std::nullopt},
        {{44, 22, 0}, {16, 22, 0}, GeoVec3{30, 36, 0}, true},
        {{16, 22, 0}, {16, 40, 0}, std::nullopt},
        {{16, 40, 0}, {0, 40, 0}, std::nullopt},
        {{0, 40, 0}, {0, 0, 0}, GeoVec3{10, 20, 0}},
    };
}

GeoSeg OutlineLoop(const std::vector<OutlinePiece>& outline) {
    std::vector<GeoSeg> pieces;
    for (const OutlinePiece& piece : outline)
        pieces.push_back(piece.centre ? GeoSegMakeArcCenterStartEnd(*piece.centre, piece.from, piece.to,
                                                                    piece.clockwise ? -gUnitZ : gUnitZ)
                                      : GeoSegMakeLine(piece.from, piece.to));
    return GeoSegMakeCompound(pieces);
}

// The outline as moves at the top, to measure distances from it.
std::vector<Rs274Move> OutlineMoves(const std::vector<OutlinePiece>& outline) {
    std::vector<Rs274Move> moves;
    for (const OutlinePiece& piece : outline) {
        Rs274Move move;
        move.kind = piece.centre ? Rs274Move::Kind::Arc : Rs274Move::Kind::Feed;
        move.from = piece.from;
        move.to = piece.to;
        if (piece.centre) {
            move.centerX = piece.centre->x;
            move.centerY = piece.centre->y;
            move.turn = piece.clockwise ? -1 : 1;
        }
        moves.push_back(move);
    }
    return moves;
}

// Whether the point lies inside the outline: the crossings of the ray from it toward +x with
// the outline's lines and arcs, counted.
bool InsideOutline(const std::vector<Rs274Move>& outline, double x, double pointY) {
    // The ray runs a hair above the point, so that it never passes through a vertex of the
    // outline or along one of its lines.
    const double y = pointY + 1e-9;
    bool inside = false;
    const auto span = [](double from, double to) {
        const double turn = std::fmod(to - from, 2.0 * std::numbers::pi);
        return turn < 0.0 ? turn + 2.0 * std::numbers::pi : turn;
    };
    for (const Rs274Move& move : outline) {
        if (move.kind != Rs274Move::Kind::Arc) {
            if ((move.from.y > y) != (move.to.y > y)) {
                const double at = move.from.x + (y - move.from.y) * (move.to.x - move.from.x) / (move.to.y - move.from.y);
                if (at > x)
                    inside = !inside;
            }
            continue;
        }
        const double radius = std::hypot(move.from.x - move.centerX, move.from.y - move.centerY);
        const double dy = y - move.centerY;
        if (std::fabs(dy) >= radius)
            continue;
        const double half = std::sqrt(radius * radius - dy * dy);
        for (const double sign : {-1.0, 1.0}) {
            const double px = move.centerX + sign * half;
            if (px <= x)
                continue;
            // On the arc: within its sweep from its start, in its sense.
            const auto angleOf = [&](double ax, double ay) { return std::atan2(ay - move.centerY, ax - move.centerX); };
            const double a0 = angleOf(move.from.x, move.from.y);
            const double a1 = angleOf(move.to.x, move.to.y);
            const double ap = angleOf(px, y);
            const bool onArc = move.turn > 0 ? span(a0, ap) <= span(a0, a1) : span(ap, a0) <= span(a1, a0);
            if (onArc)
                inside = !inside;
        }
    }
    return inside;
}

// Where the chamfer is judged: stations along the outline (every 2.5 mm, every 0.2 mm within 1 mm
// of a piece's ends), at each points 0.03 apart along the normal into and out of the plate out to
// beyond the chamfer's width, and fans about every corner.
std::vector<GeoVec3> JudgedPoints(const std::vector<Rs274Move>& outline, double width) {
    std::vector<GeoVec3> points;
    const double reach = width + 0.4;
    for (const Rs274Move& move : outline) {
        const double length = Rs274MoveLength(move);
        std::vector<double> along;
        for (double s = 0.0; s < length; s += s < 1.0 || s > length - 1.0 ? 0.2 : 2.5)
            along.push_back(s / length);
        for (const double t : along) {
            const GeoVec3 p = Rs274PointAt(move, t);
            const GeoVec3 q = Rs274PointAt(move, std::min(1.0, t + 1e-4));
            const GeoVec3 r = Rs274PointAt(move, std::max(0.0, t - 1e-4));
            const double dx = q.x - r.x;
            const double dy = q.y - r.y;
            const double norm = std::hypot(dx, dy);
            for (double n = -reach; n <= reach; n += 0.03)
                points.push_back({p.x - dy / norm * n, p.y + dx / norm * n, 0.0});
        }
        for (double angle = 0.0; angle < 2.0 * std::numbers::pi; angle += std::numbers::pi / 45.0)
            for (double n = 0.03; n <= reach; n += 0.03)
                points.push_back({move.from.x + n * std::cos(angle), move.from.y + n * std::sin(angle), 0.0});
    }
    return points;
}

struct ChamferCase {
    double angle;                  // the V tool's cone angle (degrees)
    double tip;                    // its flat tip's diameter
    double width;                  // the chamfer's width
    double height;                 // and height
    std::optional<double> endMill; // the diameter that milled the contour; none: an edge-only set
    bool inside;
    double accuracy;
};

std::string Describe(const ChamferCase& c) {
    std::ostringstream text;
    text << (c.inside ? "inside" : "outside") << ", chamfer " << c.width << " x " << c.height << ", " << c.angle
         << " degrees, tip " << c.tip << ", pre-machining "
         << (c.endMill ? "D" + std::to_string(*c.endMill) : std::string("undefined")) << ", accuracy "
         << c.accuracy;
    return text.str();
}

// Whether the cone's flank is at least as steep as the face: measured by the face's own rise.
bool FlankFitsFace(const ChamferCase& c) {
    const double flankRun = std::tan(0.5 * c.angle * std::numbers::pi / 180.0);
    return flankRun * c.height / c.width <= 1.0 + 1e-12;
}

GCNCMill& AddChamferSet(LeadTestModel& model, const ChamferCase& c) {
    GCNCMill& set = model.AddMillSet(c.inside ? CNCPathInside : CNCPathOutside);
    set.InsertOwnedAfter(std::make_unique<GPath>(OutlineLoop(Outline()), "part"));
    CNCMachiningParams& p = set.params;
    p.rough.depth = kMillingDepth;
    SetVToolChamfer(p, {kEdgeToolNumber, kEdgeToolDiameter, c.angle, c.tip, c.width, c.height}, c.endMill);
    return set;
}

// Judges the surface the edge tool leaves against the chamfer face on the part: at a point of
// the part at the distance d from its edge the face lies at -height + d x height / width, the top
// beyond the width. The part's edge is the drawn outline, or what the end mill's moves leave of
// it: a point of the plate at the distance D from the end mill's path lies D - radius from it.
::testing::AssertionResult ChamferCutAsTyped(const ChamferCase& c, const std::vector<Rs274Move>& edgeMoves,
                                             const std::vector<Rs274Move>& endMillMoves, double mayLeave) {
    const std::vector<Rs274Move> outline = OutlineMoves(Outline());
    const double millRadius = c.endMill ? 0.5 * *c.endMill : 0.0;
    const std::vector<Rs274Move>& edgeOfPart = c.endMill ? endMillMoves : outline;
    // The part's edge is found within the chamfer's width beyond the end mill's radius.
    const double edgeReach = millRadius + c.width + 0.5;
    const Rs274MoveIndex edgeIndex(edgeOfPart, 0.0, 0.01, [edgeReach](double) { return edgeReach; });
    const VCone cone{CNCIsDefined(c.tip) ? 0.5 * c.tip : 0.0, std::tan(0.5 * c.angle * std::numbers::pi / 180.0), 0.5 * kEdgeToolDiameter};
    const Rs274MoveIndex coneIndex = ConeMoveIndex(edgeMoves, cone, 0.0);
    const double slope = c.height / c.width;
    const double normal = 1.0 / std::sqrt(1.0 + slope * slope);
    double worstLeft = 0.0;
    GeoVec3 worstAt;
    for (const GeoVec3& p : JudgedPoints(outline, c.width)) {
        if (InsideOutline(outline, p.x, p.y) == c.inside)
            continue;
        std::optional<double> toEdge;
        edgeIndex.ForEachNear(p.x, p.y, [&](double, double distance) {
            toEdge = std::min(toEdge.value_or(distance), distance);
        });
        // Beyond the reach the plate lies under its top; nearer than the mill's radius is cut away.
        const double d = toEdge ? *toEdge - millRadius : c.width;
        if (d < 0.0)
            continue;
        const bool onFace = d < c.width;
        const double face = onFace ? -c.height + d * slope : 0.0;
        const std::optional<double> cut = ConeCutHeight(coneIndex, cone, 0.0, p.x, p.y);
        // Normal to the face on it, straight down on the top.
        if (cut && (face - *cut) * (onFace ? normal : 1.0) > kMoveCheckSlack)
            return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << ") the edge tool cuts to z "
                                                 << *cut << ", " << (face - *cut) * (onFace ? normal : 1.0)
                                                 << " below the chamfer's face (normal to it)";
        if (!onFace)
            continue;
        const double left = (std::min(cut.value_or(0.0), 0.0) - face) * normal;
        if (left > worstLeft) {
            worstLeft = left;
            worstAt = p;
        }
    }
    if (worstLeft > mayLeave + kMoveCheckSlack)
        return ::testing::AssertionFailure() << worstLeft << " of the chamfer is left standing (normal to its face) at ("
                                             << worstAt.x << ", " << worstAt.y << ")";
    return ::testing::AssertionSuccess();
}

void ExpectChamferCutOrRefused(const ChamferCase& c) {
    SCOPED_TRACE(Describe(c));
    gCNCConfig.helix_acc = c.accuracy;
    LeadTestModel model;
    AddChamferSet(model, c);
    GCNCResetToolPosition();
    model.GenerateCode();
    std::string text;
    ASSERT_TRUE(model.AssembleProgram(text).has_value());
    if (!FlankFitsFace(c)) {
        EXPECT_NE(text.find("tip angle wider than the chamfer"), std::string::npos) << text;
        EXPECT_EQ(text.find("G01"), std::string::npos) << text;
        return;
    }
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    // Where the levels cannot keep within the accuracy (too many for the cap), or the tip cannot
    // reach into an inner corner, the program says how much is left.
    double mayLeave = c.accuracy;
    for (const std::string note : {"levels leave up to ", "the tip leaves up to "})
        if (const size_t at = text.find(note); at != std::string::npos)
            mayLeave = std::max(mayLeave, std::stod(text.substr(at + note.size())));
    const Rs274Tool tools[] = {{kEndMillNumber, c.endMill.value_or(6.0)}, {kEdgeToolNumber, kEdgeToolDiameter}};
    const Rs274Run run = RunAccepted(text, tools);
    std::vector<Rs274Move> edgeMoves;
    std::vector<Rs274Move> endMillMoves;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid)
            continue;
        if (move.tool == kEdgeToolNumber)
            edgeMoves.push_back(move);
        else if (move.tool == kEndMillNumber)
            endMillMoves.push_back(move);
    }
    ASSERT_FALSE(edgeMoves.empty()) << text;
    EXPECT_TRUE(ChamferCutAsTyped(c, edgeMoves, endMillMoves, mayLeave));
}

} // namespace

// The cases the sweep first failed on: a 120 degree tool on a 45 degree face, the corner arc of a
// level left out, an arc re-fitted from a moved start, levels too many for the cap, a pointed
// tool of an edge-only set whose shank was taken for the tool that milled the contour, and a flat
// tip that cannot reach into the sharp inner corners of an edge-only set.
TEST(MillChamferSweep, KnownCasesAreCutOrRefused) {
    const CodeListScope scope;
    SetInterpreterProgramTexts();
    const ChamferCase cases[] = {
        {120.0, 0.0, 1.0, 1.0, 6.0, false, 0.05},
        {120.0, 0.0, 0.5, 0.5, 1.0, true, 0.05},
        {150.0, 0.0, 1.0, 3.0, 3.0, false, 0.05},
        {60.0, 0.5, 1.0, 1.0, 3.0, false, 0.05},
        {45.0, 0.0, 1.0, 2.0, std::nullopt, true, 0.05},
        {60.0, 0.0, 3.0, 1.0, 4.0, false, 0.01},
        {60.0, 0.2, 0.5, 0.5, 10.0, false, 0.05},
        {90.0, CNCUndefined, 1.0, 1.0, std::nullopt, false, 0.05},
        {118.414, 0.41, 1.98, 1.18, std::nullopt, true, 0.01},
    };
    for (const ChamferCase& c : cases)
        ExpectChamferCutOrRefused(c);
}

TEST(MillChamferSweep, EveryToolAndChamferIsCutWithinTheAccuracyOrRefused) {
    const CodeListScope scope;
    SetInterpreterProgramTexts();
    const unsigned seed = 131'2026;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<>(low, high)(random); };
    const auto chance = [&](double p) { return uniform(0.0, 1.0) < p; };
    for (int i = 0; i < 16; ++i) {
        ChamferCase c{};
        // Half the chamfers are at least as wide as deep, half deeper than wide, 0.5 to 3 on the
        // long side and at least a third of it on the short one.
        const double longSide = uniform(0.5, 3.0);
        const double shortSide = std::max(0.5, longSide * uniform(1.0 / 3.0, 1.0));
        const bool wide = chance(0.5);
        c.width = std::round((wide ? longSide : shortSide) * 100.0) / 100.0;
        c.height = std::round((wide ? shortSide : longSide) * 100.0) / 100.0;
        // Whole degrees from 30 to 150; every fourth tool the angle the chamfer asks for.
        c.angle = chance(0.25) ? 2.0 * std::atan2(c.width, c.height) * 180.0 / std::numbers::pi
                               : std::round(uniform(30.0, 150.0));
        c.tip = chance(0.4) ? 0.0 : std::round(uniform(0.0, 0.5) * 100.0) / 100.0;
        if (!chance(0.2))
            c.endMill = std::round(uniform(1.0, 10.0));
        c.inside = chance(0.5);
        c.accuracy = chance(0.5) ? 0.05 : 0.01;
        ExpectChamferCutOrRefused(c);
    }
}
