// How a machining set turns geometry into moves: the region to machine, path emission, rapid
// approaches between paths, moves within a pass, the tabs of a path, and the two generic contour
// cutters with the tool-offset regions they cut along.
#include <cmath>
#include <numbers>
#include <vector>

#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCPathTabs.h"
#include "cnc/GCNCSet.h"
#include "cnc/GCNCSetLookup.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoKrv.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "model/ProgramOptions.h"

namespace {

bool SameXY(const GeoVec3& a, const GeoVec3& b) {
    return std::fabs(a.x - b.x) <= GeoFineTolerance() && std::fabs(a.y - b.y) <= GeoFineTolerance();
}

// The piece flattened within the chord tolerance; as many points as the tolerance needs.
std::vector<GeoVec3> Flattened(const GeoSeg& piece, double chordTolerance) {
    std::vector<GeoVec3> points(1024);
    while (true) {
        const int count = piece.Polygonize(0, static_cast<int>(points.size()), points.data(), chordTolerance);
        if (count < static_cast<int>(points.size())) {
            points.resize(static_cast<size_t>(std::max(count, 0)));
            return points;
        }
        points.resize(points.size() * 4);
    }
}

// The move `part` with its ends moved to `from` and `to`: a line stays a line, a level arc
// becomes the level arc through its middle; a helix or a tilted piece cannot follow (invalid).
GeoSeg WithEnds(const GeoSeg& part, const GeoVec3& from, const GeoVec3& to) {
    if (part.IsLine())
        return GeoSegMakeLine(from, to);
    const GeoVec3 middle = part.PointAt(0.5 * (part.t0 + part.t1));
    if (part.CurveType() != CURVE_CIRCLE || std::fabs(from.z - to.z) > gTolerance ||
        std::fabs(middle.z - to.z) > gTolerance)
        return GeoSeg();
    return GeoSegMakeArc3P(from, middle, to);
}

// The moves of a path without those shorter than `shortest`: the move after a dropped run starts
// where the run started (the one before it ends where the run ended when nothing follows), so that
// the tool path stays continuous and leaves the dropped moves by less than `shortest`. A run that
// adds up to `shortest` in a straight line becomes that line; a path of short moves alone becomes
// the line from its start to its end, or nothing when it ends where it starts.
std::vector<GeoSeg> WithoutShortMoves(std::vector<GeoSeg> parts, double shortest) {
    std::vector<GeoSeg> kept;
    bool gap = false;
    GeoVec3 gapStart;
    for (GeoSeg& part : parts) {
        if (part.Length() < shortest) {
            if (!gap) {
                gap = true;
                gapStart = part.StartPoint();
            } else if (GeoVec3Distance(gapStart, part.EndPoint()) >= shortest) {
                kept.push_back(GeoSegMakeLine(gapStart, part.EndPoint()));
                gap = false;
            }
            continue;
        }
        if (gap) {
            GeoSeg moved = WithEnds(part, gapStart, part.EndPoint());
            if (moved.IsValid()) {
                part = std::move(moved);
            } else {
                kept.push_back(GeoSegMakeLine(gapStart, part.StartPoint()));
            }
            gap = false;
        }
        kept.push_back(std::move(part));
    }
    if (!gap)
        return kept;
    const GeoVec3 end = parts.back().EndPoint();
    if (!kept.empty()) {
        GeoSeg moved = WithEnds(kept.back(), kept.back().StartPoint(), end);
        if (moved.IsValid()) {
            kept.back() = std::move(moved);
            return kept;
        }
    }
    if (GeoVec3Distance(gapStart, end) > gTolerance)
        kept.push_back(GeoSegMakeLine(gapStart, end));
    return kept;
}

bool IsClosedPath(const GeoSeg& path) {
    return std::fabs(path.t1 - path.t0) > GeoFineTolerance() &&
           GeoVec3Equal(path.StartPoint(), path.EndPoint());
}

} // namespace

double GCNCMachineAccuracy() {
    const double accuracy = gCNCConfig.helix_acc;
    if (!CNCIsDefined(accuracy) || std::fabs(accuracy) <= GeoFineTolerance()) {
        static const double kDefaultAccuracy = CNCConfigValues().helix_acc;
        return kDefaultAccuracy;
    }
    return std::fabs(accuracy);
}

double GCNCCurveFitTolerance() {
    return std::min(gProgramOptions.tol_polyarc, 0.5 * GCNCMachineAccuracy());
}

double GCNCShortestWrittenMove() {
    return std::min(gChordTolerance, GCNCMachineAccuracy());
}

// ---- Region and path emission --------------------------------------------------------------

GeoBer GCNCSet::MachiningRegion(GObject& object) const {
    // Ellipses and splines build their regions as lines and arcs within the program's arc-fit
    // tolerance: built within the machining tolerance here, so that no coarser fit stands
    // between the curve and the cut.
    const double tolerance = GCNCCurveFitTolerance();
    const GeoArcFitToleranceScope fitTolerance(tolerance);
    object.UpdateForOutput();
    GeoBer region = object.GetRegion();
    if (GObjectAs<GPath>(&object))
        return region;
    for (GeoSeg& loop : region.segments)
        loop = GeoSegApproximateArcs(loop, tolerance);
    return region;
}

GCNCCodeLine* GCNCSet::EmitPath(GCNCCode& list, const GeoSeg& path, CNCMotionKind kind) {
    if (!path.IsValid())
        return nullptr;
    // Every simple piece: a compound nested in the path (a ramp built piece by piece, the strokes
    // of a swinging entry) would otherwise be written as one straight move to its end.
    const std::vector<GeoSeg> pieces = path.Explode();
    if (pieces.empty())
        return nullptr;
    std::vector<GeoSeg> moves;
    const auto addPart = [&](const GeoSeg& part) { moves.push_back(part); };
    const auto addFlattened = [&](const GeoSeg& piece) {
        const std::vector<GeoVec3> points = Flattened(piece, GCNCMachineAccuracy());
        for (size_t i = 1; i < points.size(); ++i)
            addPart(GeoSegMakeLine(points[i - 1], points[i]));
    };
    for (const GeoSeg& piece : pieces) {
        if (GeoAbortRequested())
            break;
        const int type = piece.CurveType();
        if (type == CURVE_HELIX) {
            if (gCNCConfig.helix_lin) {
                addFlattened(piece);
                continue;
            }
            // No part longer than half a turn: controllers take arcs up to 180 degrees.
            const int parts = std::max(
                1, static_cast<int>(std::ceil(piece.Length() / (std::numbers::pi * piece.Radius()))));
            const double step = (piece.t1 - piece.t0) / parts;
            for (int i = 1; i <= parts; ++i) {
                GeoSeg part;
                piece.SubSegment(piece.t0 + (i - 1) * step, i == parts ? piece.t1 : piece.t0 + i * step,
                                 part);
                addPart(part);
            }
        } else if (type == CURVE_CIRCLE && gCNCConfig.format_rad == 3) {
            addFlattened(piece);
        } else {
            addPart(piece);
        }
    }
    // No move shorter than the chord tolerance is written: a controller gains nothing from a move
    // that lies within the tolerance the path's curves are flattened with. Leaving one out moves
    // the path by up to its length, so the machine's accuracy for arcs written as lines bounds it
    // too, configured or not: the drawing's tolerance (half a millimetre by default) would drop
    // the corner arcs of a fine beam's path and cut into the part. An arc longer than half a circle (as drawn, or
    // stretched over a short move left out) is written in two halves.
    const GeoAxes frame = GetFrame();
    GCNCCodeLine* last = nullptr;
    const auto write = [&](const GeoSeg& part) {
        last = GCNCCodeAddPiece(list, part.TransformedCopy(frame), kind);
    };
    for (const GeoSeg& part : WithoutShortMoves(std::move(moves), GCNCShortestWrittenMove())) {
        if (!GCNCCodeArcOverHalf(part)) {
            write(part);
            continue;
        }
        GeoSeg first = part;
        GeoSeg second;
        first.SplitAtPoint(part.MidPoint(), second);
        write(first);
        write(second);
    }
    SetCurrentToolPosition(path.EndPoint());
    return last;
}

bool GCNCSet::EmitPathIfValid(GCNCCode& list, const GeoSeg& path, CNCMotionKind kind) {
    if (!path.IsValid())
        return false;
    EmitPath(list, path, kind);
    return true;
}

// ---- Rapid moves ---------------------------------------------------------------------------

double GCNCSet::TravelHeight() const {
    if (GCNCRun().emitter.firstMove)
        return gCNCConfig.safety_max ? 1000000.0 : gCNCConfig.safety_z;
    const GeoVec3 toolAt = CurrentToolPosition();
    return GeoVec3IsValid(toolAt) ? std::max(retractZ, toolAt.z) : retractZ;
}

GCNCCodeLine* GCNCSet::RapidTo(GCNCCode& list, const GeoVec3& from, const GeoVec3& target) {
    if (!GeoVec3IsValid(target) || GeoVec3Equal(from, target))
        return nullptr;
    const double height = std::max(target.z, feedStartZ);
    const double travel = TravelHeight();
    const bool fromKnown = GeoVec3IsValid(from) && !GCNCRun().emitter.firstMove;
    const GeoVec3 start = fromKnown ? from : GeoVec3{target.x - 1.0, target.y - 1.0, travel};
    const GeoVec3 above{start.x, start.y, travel};
    const GeoVec3 over{target.x, target.y, travel};
    const GeoVec3 down{target.x, target.y, height};
    const GeoAxes frame = GetFrame();
    GCNCCodeLine* last = nullptr;
    const auto rapid = [&](const GeoVec3& a, const GeoVec3& b) {
        const GeoSeg line = GeoSegMakeLine(a, b);
        if (line.IsValid())
            last = GCNCCodeAddPiece(list, line.TransformedCopy(frame), CNCMotionKind::Rapid);
        SetCurrentToolPosition(b);
    };
    if (SameXY(start, target)) {
        FlushPendingCode(list);
        rapid(start, down);
        return last;
    }
    if (!GCNCRun().emitter.firstMove && std::fabs(start.z - retractZ) > GeoFineTolerance())
        rapid(start, above);
    if (!GeoVec3Equal(above, over)) {
        rapid(above, over);
        // Without a known position the travel starts at a place made up beside the target.
        if (auto* made = dynamic_cast<GCNCCodeRapid*>(last); made && !fromKnown)
            made->SetStartAssumed();
    }
    if (!GeoVec3Equal(over, down)) {
        FlushPendingCode(list);
        rapid(over, down);
    }
    return last;
}

GCNCCodeLine* GCNCSet::MoveToPoint(GCNCCode& list, const GeoVec3& from, const GeoVec3& target) {
    if (!GeoVec3IsValid(target) || GeoVec3Equal(from, target))
        return nullptr;
    const GeoAxes frame = GetFrame();
    GCNCCodeLine* last = nullptr;
    const auto move = [&](const GeoVec3& a, const GeoVec3& b, CNCMotionKind kind) {
        if (GeoVec3Distance(a, b) > GeoFineTolerance())
            last = GCNCCodeAddPiece(list, GeoSegMakeLine(a, b).TransformedCopy(frame), kind);
    };
    if (from.z <= target.z + GeoFineTolerance()) {
        const GeoVec3 up{from.x, from.y, target.z};
        move(from, up, CNCMotionKind::Rapid);
        move(up, target, CNCMotionKind::Rough);
    } else {
        // Across at the old height: below the material top that height is in material, so
        // the tool feeds there rather than rushing through it.
        const GeoVec3 across{target.x, target.y, from.z};
        move(from, across, from.z < -GeoFineTolerance() ? CNCMotionKind::Rough : CNCMotionKind::Rapid);
        move(across, target, CNCMotionKind::Rough);
    }
    SetCurrentToolPosition(target);
    return last;
}

// ---- Tabs ----------------------------------------------------------------------------------

void GCNCSet::RefreshTabScratch() {
    ClearTabScratch();
    GCNCCollectTabs(*this, tabScratch);
}

void GCNCSet::ClearTabScratch() {
    Lookups().tabs.reset();
    tabScratch.DeleteAll();
}

const GCNCTabTable& GCNCSet::TabScratchTable() {
    GCNCSetLookups& lookups = Lookups();
    if (!lookups.tabs)
        lookups.tabs.emplace(tabScratch);
    return *lookups.tabs;
}

void GCNCSet::CollectPathTabs(const GeoSeg& path, double distance) {
    if (tabScratch.IsEmpty()) {
        pathTabs.DeleteAll();
        return;
    }
    GCNCCollectPathTabs(pathTabs, TabScratchTable(), path, distance, ToolDiameter(CNCPassKind::Rough));
}

void GCNCSet::SetTabTops(double depth, const GeoBer& region) {
    if (!tabScratch.IsEmpty())
        GCNCSetTabTops(TabScratchTable(), depth, region);
}

// ---- Contour cutters -----------------------------------------------------------------------

void GCNCSet::CutRegionLoops(GCNCCode& list, const GeoBer& region, CNCPassKind kind) {
    const CNCMotionKind motion = CNCMotionOf(kind);
    for (const GeoSeg& loop : region.segments) {
        if (GeoAbortRequested())
            break;
        GeoSeg segment = loop;
        const GeoVec3 toolAt = CurrentToolPosition();
        const GeoSeg entry = BuildEntrySegment(segment, kind, -1.0);
        if (entry.IsValid()) {
            RapidTo(list, toolAt, entry.StartPoint());
            EmitPath(list, entry, motion);
        } else {
            RapidTo(list, toolAt, segment.StartPoint());
        }
        CollectPathTabs(segment, 0.0);
        EmitPathWithTabs(list, segment, segment, kind, pathTabs);
        if (!IsClosedPath(segment) && CutsOpenPathBack()) {
            segment.Reverse();
            CollectPathTabs(segment, 0.0);
            EmitPathWithTabs(list, segment, segment, kind, pathTabs);
        }
        SetCurrentToolPosition(segment.EndPoint());
    }
}

void GCNCSet::CutRegionContour(GCNCCode& list, const GeoBer& region, CNCPassKind kind, bool leftSide) {
    if (region.segments.empty())
        return;
    double largest = 0.0;
    const double offset = ToolOffset(kind, leftSide, largest);
    GeoBer sided = leftSide ? region.ReversedCopy() : region;
    for (const GeoBer& part : GeoBerSplitIntoRegions(sided).regions) {
        if (GeoBerIsFullCircle(part) &&
            std::fabs(part.segments.front().Radius() - std::fabs(offset)) < gTolerance)
            EmitPassApproach(list, part.segments.front().Center(), kind);
    }
    // The side is the tool offset's sign; with the flag the paths are turned round, so that the
    // material lies right of their travel on either side. Offsetting the reversed loops instead
    // would turn the offset of a closed contour to the other side.
    const GeoBer paths = GCNCOffsetRegionForTool(region, leftSide, offset, largest);
    const CNCMotionKind motion = CNCMotionOf(kind);
    for (size_t index = paths.segments.size(); index-- > 0;) {
        if (GeoAbortRequested())
            break;
        GeoSeg segment = paths.segments[index];
        if (!segment.IsValid())
            continue;
        if (IsReversed(kind))
            segment.Reverse();
        PlaceEntryStart(segment, kind);
        double leadLength = -1.0;
        BuildPassLeads(segment, offset, kind, leadLength);
        CollectPathTabs(segment, offset);
        const GeoVec3 toolAt = CurrentToolPosition();
        const GeoSeg entry = BuildEntrySegment(segment, kind, leadLength);
        if (entry.IsValid()) {
            RapidTo(list, toolAt, entry.StartPoint());
            EmitPath(list, entry, motion);
        } else {
            RapidTo(list, toolAt, segment.StartPoint());
        }
        EmitPathWithTabs(list, segment, segment, kind, pathTabs);
        SetCurrentToolPosition(segment.EndPoint());
    }
}

// ---- Tool-offset regions -------------------------------------------------------------------

namespace {

// The region offset in one or two steps (see GCNCOffsetRegionForTool).
GeoBer OffsetWhole(const GeoBer& region, double offset, double largest) {
    const auto once = [](const GeoBer& source, double distance) {
        GeoBer copy = source; // the offset may turn a lone clockwise loop of its source
        return GeoBerOffset(copy, distance, source.normal).region;
    };
    if (offset >= largest - GeoFineTolerance())
        return once(region, offset);
    return once(once(region, largest), offset - largest);
}

GeoSeg OffsetSegment(const GeoSeg& segment, double distance) {
    GeoBer out;
    segment.Offset(out, gUnitZ, GeoCornerMode::Round, distance);
    return out.segments.empty() ? GeoSeg() : out.segments.front();
}

GeoBer OffsetEachSegment(const GeoBer& region, bool reverse, double offset, double largest) {
    GeoBer result;
    result.normal = region.normal;
    for (const GeoSeg& segment : region.segments) {
        GeoSeg path = offset >= largest - GeoFineTolerance()
                          ? OffsetSegment(segment, offset)
                          : OffsetSegment(OffsetSegment(segment, largest), offset - largest);
        if (reverse)
            path.Reverse();
        result.segments.push_back(std::move(path));
    }
    return result;
}

} // namespace

GeoBer GCNCOffsetRegionForTool(const GeoBer& region, bool reverse, double offset, double largest) {
    if (!region.segments.empty() && !region.segments.front().IsClosed())
        return OffsetEachSegment(region, reverse, offset, largest);
    GeoBer paths = OffsetWhole(region, offset, largest);
    if (reverse)
        paths.ReverseDirection();
    return paths;
}

GeoBer GCNCOffsetSegmentsForTool(const GeoBer& region, double offset, double largest) {
    return OffsetEachSegment(region, false, offset, largest);
}

bool GeoBerIsFullCircle(const GeoBer& region) {
    return region.Count() == 1 && region.segments.front().IsValid() && region.segments.front().IsClosed() &&
           region.segments.front().CurveType() == CURVE_CIRCLE;
}
