// Offsets and depths of the edge passes.
#include "cnc/CNCEdgePasses.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

// The number of steps of `step` that fit into `length` (within the fine tolerance), capped; the
// loops count instead of adding up steps, so no rounding and no step of 0 can keep them going.
int StepsWithin(double length, double step, int cap) {
    if (!(step > 0.0) || !(length + Fine() >= step))
        return 0;
    return std::min(cap, static_cast<int>(std::floor((length + Fine()) / step)));
}

} // namespace

double EdgeStepOver(double stepxy) {
    return stepxy < 0.01 - Fine() || !std::isfinite(stepxy) ? 0.01 : stepxy;
}

CNCEdgeCorners EdgeSharpestCorners(const GeoBer& region, bool materialLeft) {
    CNCEdgeCorners corners;
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        const std::vector<GeoSeg> pieces = loop.Explode();
        for (size_t i = 0; i < pieces.size(); ++i) {
            const GeoVec3 before = pieces[i].EndTangent();
            const GeoVec3 after = pieces[(i + 1) % pieces.size()].StartTangent();
            const double turn = std::atan2(GeoVec3Cross(before, after).z, GeoVec3Dot(before, after));
            double& sharpest = (turn > 0.0) == materialLeft ? corners.convexTurn : corners.innerTurn;
            sharpest = std::max(sharpest, std::fabs(turn));
        }
    }
    return corners;
}

double EdgeConvexCornerFactor(double turn) {
    return 1.0 / std::max(1e-6, std::cos(0.5 * std::fabs(turn)));
}

double EdgeInnerCornerLeftOver(double t0, double rounding, double turn, double width, double height) {
    if (!(t0 > rounding) || !(width > 0.0) || !(height > 0.0))
        return 0.0;
    const double farther = (t0 - rounding) * (EdgeConvexCornerFactor(turn) - 1.0);
    return farther * height / std::hypot(width, height);
}

double RegionMinCurvatureRadius(const GeoBer& region) {
    if (region.segments.empty())
        return gInfinite;
    for (const GeoSeg& loop : region.segments)
        if (loop.IsValid() && loop.CountCorners() != 0)
            return 0.0;
    double best = gInfinite;
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        for (const GeoSeg& piece : loop.Explode()) {
            const int type = piece.CurveType();
            const bool rounded = type == CURVE_CIRCLE || type == CURVE_ELLIPSE || type == CURVE_HELIX;
            const double radius = rounded ? piece.Radius() : 1e10 / gTolerance;
            if (radius > Fine() && radius < best - Fine())
                best = radius;
        }
    }
    return best;
}

CNCVToolFit EdgeVToolFit(double angleDeg, double width, double height) {
    if (!(width > 0.01) || !(height > 0.01))
        return CNCVToolFit::Fits;
    if (!(angleDeg > Fine()))
        return CNCVToolFit::NoAngle;
    if (!(angleDeg < 180.0))
        return CNCVToolFit::WiderThanChamfer;
    // With its tip on the face's foot, a flank that rises `ratio` times slower than the face lies
    // H (1 - 1 / ratio) below the face's top edge; normal to the face, that times its cosine.
    const double ratio = std::tan(0.5 * angleDeg * std::numbers::pi / 180.0) * height / width;
    const double below = height * (1.0 - 1.0 / ratio) * width / std::hypot(width, height);
    return below > Fine() ? CNCVToolFit::WiderThanChamfer : CNCVToolFit::Fits;
}

double EdgeChamferAngleDeg(double width, double height) {
    return 2.0 * std::atan2(width, height) * 180.0 / std::numbers::pi;
}

CNCEdgeSeries EdgeProfileSeries(const CNCEdgeSetup& setup, double f, double c, double width, double height) {
    CNCEdgeSeries series;
    const double e = setup.stepOver;
    if (!(width > 0.01) || !(height > 0.01) || !(e > 0.0))
        return series;
    const double k = e * height / width;
    const double m = std::atan2(e, k);
    const double cm = std::cos(m);
    const double sm = std::sin(m);
    const auto pass = [&](double v) {
        return CNCEdgePass{(cm * c + f - (v + setup.reduce)) * setup.side,
                           setup.top - (height - v * k / e) - (1.0 - sm) * c};
    };
    if (setup.dirz == 2) {
        series.feedStartZ = setup.top + setup.mstart;
        const int count = StepsWithin(width, e, kCNCEdgeMaxPasses);
        for (int i = 1; i <= count; ++i)
            series.passes.push_back(pass(i * e));
    } else if (setup.dirz == 1) {
        series.feedStartZ = setup.top + height + setup.mstart;
        const int count = StepsWithin(width, e, kCNCEdgeMaxPasses);
        for (int i = 0; i < count; ++i)
            series.passes.push_back(pass(width - i * e));
    }
    return series;
}

namespace {

// How the V-shaped tool's levels step down: by `dz` from the top, the tip never below `floor`.
struct VToolPlan {
    double dz = 0.0;
    double floor = 0.0;
};

// The tip's depth at each level of the plan.
std::vector<double> VToolLevelDepths(double top, double height, const VToolPlan& plan) {
    std::vector<double> depths;
    // The level count is fixed before the loop: the levels step down by dz from the top until
    // one reaches the bottom.
    const auto count = static_cast<int>(std::ceil((height - Fine()) / plan.dz));
    for (int i = 0; i < std::max(count, 1); ++i)
        depths.push_back(std::max(plan.floor, top - (i + 1) * plan.dz));
    return depths;
}

// The levels of the plan: each sweeps the tip at its depth from the outside in, in lateral steps
// of at most g, and its last pass puts the tip's inner edge on the chamfer's face.
std::vector<CNCEdgeSeries> VToolLevels(const CNCEdgeSetup& setup, double t0, double g, double width, double height,
                                       const VToolPlan& plan) {
    std::vector<CNCEdgeSeries> levels;
    const double top = setup.top;
    const std::vector<double> depths = VToolLevelDepths(top, height, plan);
    for (size_t i = 0; i < depths.size(); ++i) {
        const double z = top - static_cast<double>(i) * plan.dz;
        const double zl = depths[i];
        CNCEdgeSeries series;
        series.feedStartZ = zl + setup.mstart;
        const double w = (z - top + height) * width / height;
        // The loops lie `reduce` out from the contour: the tip's inner edge comes onto the face.
        const double base = setup.reduce - (z - zl) * width / height - t0;
        if (w > Fine()) {
            const double n = std::ceil(w / g);
            const double q = std::max(w / kCNCEdgeMaxLateralPasses, w / n);
            const int passes = StepsWithin(w, q, kCNCEdgeMaxLateralPasses);
            for (int k = 1; k <= passes; ++k)
                series.passes.push_back({-setup.side * (k * q + base), zl});
        }
        levels.push_back(std::move(series));
    }
    return levels;
}

// The ridge two tips `step` apart in depth leave between them (in z). The face rises 1 per unit
// of depth; the flank of the lower tip rises 1 / r of that inward, the flank of the upper one
// k / r outward, k the corner factor: they meet u = step (r + k) / (1 + k) above the lower tip's
// depth, measured along the face, and stand u (1 - r) / r above it there. Along a side (k = 1)
// that is step (1 - r^2) / (2 r).
double VToolRidge(double step, double flankRatio, double cornerFactor) {
    const double r = flankRatio;
    const double k = cornerFactor;
    return step * (r + k) * (1.0 - r) / ((1.0 + k) * r);
}

// How far the chamfer's face is left uncut by levels whose tips end on the face at these depths
// (measured normal to the face); infinite when the lowest tip stays above the bottom, so that a
// strip at the foot is left. The flank rises at `flankRatio` = tan(angle / 2) x height / width of
// the face's own rise: at 1 or more it lies along the face above each tip; below 1 it is
// steeper, and each tip leaves a ridge up to the next one (and the top edge a wedge above the
// first).
double VToolLeftOver(const std::vector<double>& depths, double top, double bottom, double slope, double flankRatio,
                     double cornerFactor) {
    if (depths.empty() || depths.back() > bottom + Fine())
        return gInfinite;
    if (flankRatio >= 1.0)
        return 0.0;
    double left = (top - depths.front()) * (1.0 - flankRatio);
    for (size_t i = 1; i < depths.size(); ++i)
        left = std::max(left, VToolRidge(depths[i - 1] - depths[i], flankRatio, cornerFactor));
    return left / std::sqrt(1.0 + slope * slope);
}

} // namespace

namespace {

// The levels a V-shaped tool cuts a chamfer with, its lateral reach per pass and what the levels
// leave of the face (normal to it).
struct VToolPlanned {
    VToolPlan plan;
    double reach = 0.0;
    double leftOver = 0.0;
};

std::optional<VToolPlanned> PlanVTool(const CNCEdgeSetup& setup, double h0, double t0, double angle, double width,
                                      double height, double lowest, double accuracy) {
    if (!(width > 0.01) || !(height > 0.01) || EdgeVToolFit(angle, width, height) != CNCVToolFit::Fits)
        return std::nullopt;
    const double fine = Fine();
    const double top = setup.top;
    const double bottom = top - height;
    double g = 0.8 * (h0 - t0);
    if (std::fabs(g) < fine)
        g = 0.8 * std::max(0.01, setup.reduce);
    const double flank = std::tan(0.5 * angle * std::numbers::pi / 180.0);
    double dz = std::fabs(g / flank);
    if (dz < 0.01)
        dz = 0.5;
    // A level deeper than the chamfer is lowered by half the excess, so that the flank of a tool
    // whose angle is the chamfer's cuts the whole face; levels shallower than the chamfer end at
    // its bottom, where the last one puts the tip on the face's foot.
    const VToolPlan plan{dz, std::max(lowest, bottom - 0.5 * std::max(0.0, dz - height))};
    const double slope = height / width;
    const double flankRatio = flank * slope;
    const double k = std::max(1.0, setup.cornerFactor);
    const double leftOver = VToolLeftOver(VToolLevelDepths(top, height, plan), top, bottom, slope, flankRatio, k);
    if (leftOver <= accuracy || flankRatio >= 1.0 || !(flankRatio > 0.0))
        return VToolPlanned{plan, g, leftOver};
    // A tool steeper than the chamfer cuts the face with its tip only: the levels end on the face
    // close enough together that the ridges between them stay within the accuracy, as far as the
    // level count allows.
    const double fitting = accuracy * std::sqrt(1.0 + slope * slope) / VToolRidge(1.0, flankRatio, k);
    const double levelCount = std::min<double>(kCNCEdgeMaxPasses, std::ceil((height - fine) / std::min(dz, fitting)));
    const VToolPlan close{height / std::max(1.0, levelCount), std::max(lowest, bottom)};
    return VToolPlanned{close, g,
                        VToolLeftOver(VToolLevelDepths(top, height, close), top, bottom, slope, flankRatio, k)};
}

} // namespace

std::vector<CNCEdgeSeries> EdgeChamferVToolSeries(const CNCEdgeSetup& setup, double h0, double t0, double angle,
                                                  double width, double height, double lowest, double accuracy) {
    const std::optional<VToolPlanned> planned = PlanVTool(setup, h0, t0, angle, width, height, lowest, accuracy);
    if (!planned)
        return {};
    return VToolLevels(setup, t0, planned->reach, width, height, planned->plan);
}

double EdgeChamferVToolLeftOver(const CNCEdgeSetup& setup, double h0, double t0, double angle, double width,
                                double height, double lowest, double accuracy) {
    const std::optional<VToolPlanned> planned = PlanVTool(setup, h0, t0, angle, width, height, lowest, accuracy);
    return planned ? planned->leftOver : 0.0;
}

CNCEdgeSeries EdgeFilletSeries(const CNCEdgeSetup& setup, double f, double c, double radius) {
    CNCEdgeSeries series;
    series.feedStartZ = setup.top + setup.mstart;
    const double e = setup.stepOver;
    if (!(radius > Fine()) || !(e > 0.0))
        return series;
    const double quarter = 0.5 * std::numbers::pi;
    const int n = std::max(1, static_cast<int>(std::ceil(radius * quarter / e)));
    const double o = quarter / n;
    const auto pass = [&](double r) {
        return CNCEdgePass{(std::cos(r) * c + f - ((1.0 - std::cos(r)) * radius + setup.reduce)) * setup.side,
                           setup.top - (1.0 - std::sin(r)) * radius - (1.0 - std::sin(r)) * c};
    };
    const int count = std::min(n, kCNCEdgeMaxPasses);
    for (int i = 1; i <= count; ++i) {
        if (setup.dirz == 2)
            series.passes.push_back(pass(i * o));
        else if (setup.dirz == 1)
            series.passes.push_back(pass(quarter - (i - 1) * o));
    }
    return series;
}

CNCEdgeSeries EdgeRadiusCutterSeries(const CNCEdgeSetup& setup, double flat, double radius) {
    CNCEdgeSeries series;
    series.feedStartZ = setup.top + setup.mstart;
    const double e = setup.stepOver;
    if (!(radius > Fine()) || !(e > 0.0))
        return series;
    const double q = radius * (1.0 - std::numbers::sqrt2 / 2.0);
    const int n = std::max(1, static_cast<int>(std::ceil(q / e)));
    const double step = q / n;
    for (int i = 1; i <= std::min(n, kCNCEdgeMaxPasses); ++i) {
        const double w = i * step;
        series.passes.push_back({(q + flat - w - setup.reduce) * setup.side, setup.top - radius + q - w});
    }
    return series;
}

namespace {

// The line or circle a piece runs on; none for other curves.
struct Carrier {
    bool circle = false;
    GeoVec3 point;     // a point of the line, or the circle's centre
    GeoVec3 direction; // the line's unit direction
    double radius = 0.0;
};

std::optional<Carrier> CarrierOf(const GeoSeg& piece) {
    if (piece.IsLine())
        return Carrier{false, piece.StartPoint(), GeoVec3Normalized(piece.EndPoint() - piece.StartPoint()), 0.0};
    if (piece.CurveType() == CURVE_CIRCLE)
        return Carrier{true, piece.Center(), {}, piece.Radius()};
    return std::nullopt;
}

// Where two carriers cross in XY (at height z).
std::vector<GeoVec3> Crossings(const Carrier& a, const Carrier& b, double z) {
    std::vector<GeoVec3> points;
    if (!a.circle && !b.circle) {
        const double denominator = a.direction.x * b.direction.y - a.direction.y * b.direction.x;
        if (std::fabs(denominator) < 1e-12)
            return points;
        const double dx = b.point.x - a.point.x;
        const double dy = b.point.y - a.point.y;
        const double s = (dx * b.direction.y - dy * b.direction.x) / denominator;
        points.push_back({a.point.x + s * a.direction.x, a.point.y + s * a.direction.y, z});
        return points;
    }
    if (a.circle != b.circle) {
        const Carrier& line = a.circle ? b : a;
        const Carrier& circle = a.circle ? a : b;
        const double dx = circle.point.x - line.point.x;
        const double dy = circle.point.y - line.point.y;
        const double along = dx * line.direction.x + dy * line.direction.y;
        const double footX = line.point.x + along * line.direction.x;
        const double footY = line.point.y + along * line.direction.y;
        const double off2 = (circle.point.x - footX) * (circle.point.x - footX) +
                            (circle.point.y - footY) * (circle.point.y - footY);
        const double half2 = circle.radius * circle.radius - off2;
        if (half2 < 0.0)
            return points;
        const double half = std::sqrt(half2);
        for (const double sign : {-1.0, 1.0})
            points.push_back({footX + sign * half * line.direction.x, footY + sign * half * line.direction.y, z});
        return points;
    }
    const double dx = b.point.x - a.point.x;
    const double dy = b.point.y - a.point.y;
    const double distance = std::hypot(dx, dy);
    if (distance < 1e-12 || distance > a.radius + b.radius || distance < std::fabs(a.radius - b.radius))
        return points;
    const double along = (a.radius * a.radius - b.radius * b.radius + distance * distance) / (2.0 * distance);
    const double half = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
    const double mx = a.point.x + along * dx / distance;
    const double my = a.point.y + along * dy / distance;
    for (const double sign : {-1.0, 1.0})
        points.push_back({mx - sign * half * dy / distance, my + sign * half * dx / distance, z});
    return points;
}

// The piece running from `from` to `to` on its own line or circle, in its own sense.
GeoSeg OnCarrier(const GeoSeg& piece, const GeoVec3& from, const GeoVec3& to) {
    if (piece.IsLine())
        return GeoSegMakeLine(from, to);
    const GeoVec3 centre = piece.Center();
    const double turn = GeoVec3Cross(piece.StartTangent(), centre - piece.StartPoint()).z;
    return GeoSegMakeArcCenterStartEnd(centre, from, to, turn > 0.0 ? gUnitZ : -gUnitZ);
}

// Whether the pass turns left at the piece between `before` and `after`.
bool TurnsLeft(const GeoSeg& before, const GeoSeg& piece, const GeoSeg& after) {
    if (piece.CurveType() == CURVE_CIRCLE)
        return GeoVec3Cross(piece.StartTangent(), piece.Center() - piece.StartPoint()).z > 0.0;
    return GeoVec3Cross(before.EndTangent(), after.StartTangent()).z > 0.0;
}

// The short piece at `index` replaced by the corner where its neighbours meet, extended: they
// must meet near it, ahead of the piece before and behind the piece after.
bool MeetNeighbours(std::vector<GeoSeg>& pieces, size_t index, double shortest) {
    const size_t count = pieces.size();
    GeoSeg& before = pieces[(index + count - 1) % count];
    GeoSeg& after = pieces[(index + 1) % count];
    const std::optional<Carrier> a = CarrierOf(before);
    const std::optional<Carrier> b = CarrierOf(after);
    if (!a || !b)
        return false;
    const GeoVec3 middle = pieces[index].MidPoint();
    std::optional<GeoVec3> corner;
    for (const GeoVec3& point : Crossings(*a, *b, middle.z)) {
        if (GeoVec3Dot(point - before.EndPoint(), before.EndTangent()) < -GeoFineTolerance() ||
            GeoVec3Dot(after.StartPoint() - point, after.StartTangent()) < -GeoFineTolerance())
            continue;
        if (!corner || GeoVec3Distance(point, middle) < GeoVec3Distance(*corner, middle))
            corner = point;
    }
    // A corner far out (a hairpin) would leave the part's edge by more than the piece did.
    if (!corner || GeoVec3Distance(*corner, middle) > 4.0 * shortest)
        return false;
    GeoSeg extendedBefore = OnCarrier(before, before.StartPoint(), *corner);
    GeoSeg extendedAfter = OnCarrier(after, *corner, after.EndPoint());
    if (!extendedBefore.IsValid() || !extendedAfter.IsValid())
        return false;
    before = std::move(extendedBefore);
    after = std::move(extendedAfter);
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// The short piece at `index` replaced by a chord from the piece before to the piece after, each
// shortened by as little as makes the chord no shorter than `shortest`.
bool CutAcross(std::vector<GeoSeg>& pieces, size_t index, double shortest) {
    const size_t count = pieces.size();
    const size_t beforeIndex = (index + count - 1) % count;
    const size_t afterIndex = (index + 1) % count;
    const GeoSeg& before = pieces[beforeIndex];
    const GeoSeg& after = pieces[afterIndex];
    for (double back = 0.5 * shortest; back <= 4.0 * shortest; back *= 2.0) {
        if (before.Length() - back < shortest || after.Length() - back < shortest)
            return false;
        GeoSeg shortenedBefore;
        GeoSeg shortenedAfter;
        const double beforeSpan = (before.t1 - before.t0) * back / before.Length();
        const double afterSpan = (after.t1 - after.t0) * back / after.Length();
        before.SubSegment(before.t0, before.t1 - beforeSpan, shortenedBefore);
        after.SubSegment(after.t0 + afterSpan, after.t1, shortenedAfter);
        if (!shortenedBefore.IsValid() || !shortenedAfter.IsValid())
            return false;
        GeoSeg chord = GeoSegMakeLine(shortenedBefore.EndPoint(), shortenedAfter.StartPoint());
        if (chord.Length() < shortest)
            continue;
        pieces[beforeIndex] = std::move(shortenedBefore);
        pieces[afterIndex] = std::move(shortenedAfter);
        pieces[index] = std::move(chord);
        return true;
    }
    return false;
}

} // namespace

GeoSeg EdgePassWithoutShortPieces(const GeoSeg& pass, double shortest, bool materialLeft) {
    std::vector<GeoSeg> pieces = pass.Explode();
    const auto isShort = [shortest](const GeoSeg& piece) { return piece.Length() < shortest; };
    if (pieces.size() < 3 || std::none_of(pieces.begin(), pieces.end(), isShort))
        return pass;
    bool changed = false;
    // Each replacement takes one short piece out (or makes it a chord no shorter than
    // `shortest`); a piece that cannot be replaced is passed over.
    for (size_t index = 0; index < pieces.size() && pieces.size() >= 3;) {
        if (!isShort(pieces[index])) {
            ++index;
            continue;
        }
        const size_t count = pieces.size();
        const bool left = TurnsLeft(pieces[(index + count - 1) % count], pieces[index], pieces[(index + 1) % count]);
        const bool towardMaterial = left == materialLeft;
        if (towardMaterial ? MeetNeighbours(pieces, index, shortest) : CutAcross(pieces, index, shortest)) {
            changed = true;
            // The neighbours changed: look again from the piece before.
            index = index > 0 ? index - 1 : 0;
            continue;
        }
        ++index;
    }
    return changed ? GeoSegMakeCompound(pieces) : pass;
}
