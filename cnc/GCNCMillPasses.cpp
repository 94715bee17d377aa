// Parallel-line, face and edge passes of the milling set, emitted as moves.
#include "cnc/GCNCMillPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cnc/CNCEdgePasses.h"
#include "cnc/CNCLineFill.h"
#include "cnc/CncTexts.h"
#include "cnc/GCNCCodeEmit.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegFactory.h"

namespace {

bool StartsWithClosedLoop(const GeoBer& region) {
    return !region.segments.empty() && region.segments.front().IsClosed();
}

// The region offset by the distance (positive: left of every loop), corners rounded.
GeoBer OffsetBy(const GeoBer& region, double distance) {
    return GeoBerOffsetRegion(region, distance, GeoCornerMode::Round).region;
}

// The entry along the reference (the empty segment when there is none: no length to run along,
// or no height to descend).
GeoSeg EntryAlong(GCNCMill& set, const GeoSeg& reference, CNCPassKind kind) {
    return reference.IsValid() ? set.BuildEntrySegment(reference, kind, -1.0) : GeoSeg();
}

// The entry, the rapid approach to it and the entry move; without an entry the approach ends
// above the start and the tool feeds straight down to it.
void EnterAt(GCNCMill& set, GCNCCode& list, const GeoSeg& entry, const GeoVec3& start, CNCPassKind kind) {
    const CNCMotionKind motion = CNCMotionOf(kind);
    if (entry.IsValid()) {
        set.RapidTo(list, set.CurrentToolPosition(), entry.StartPoint());
        set.EmitPath(list, entry, motion);
        return;
    }
    set.RapidTo(list, set.CurrentToolPosition(), start);
    const GeoVec3 at = set.CurrentToolPosition();
    if (GeoVec3IsValid(at) && !GeoVec3Equal(at, start))
        set.EmitPath(list, GeoSegMakeLine(at, start), motion);
}

// Every point of the path lies in the region or within `margin` of it.
bool StaysNear(const GeoSeg& path, const GeoBer& region, double margin) {
    for (const GeoVec3& point : path.Flattened(0, gChordTolerance))
        if (region.PointSide(point) < 0 && GeoBerDistanceXY(region, point) > margin + GeoFineTolerance())
            return false;
    return true;
}

// The entry into a fill sequence. A helix turns beside the start of the first cut, which lies at
// the edge of the fill, and may reach past the tool-centre region (`margin` beyond the fill)
// into a wall; then the ramp along the cut replaces it for this entry.
GeoSeg FillEntry(GCNCMill& set, const GeoSeg& reference, CNCPassKind kind, const GeoBer& fill,
                 double margin) {
    GeoSeg entry = EntryAlong(set, reference, kind);
    if (set.params.entryMode != 2 || !entry.IsValid() || StaysNear(entry, fill, margin))
        return entry;
    const int32_t mode = set.params.entryMode;
    set.params.entryMode = 4;
    entry = EntryAlong(set, reference, kind);
    set.params.entryMode = mode;
    return entry;
}

} // namespace

// ---- Parallel lines ---------------------------------------------------------------------------

void FillRegionByLines(GCNCMill& set, GCNCCode& list, const GeoBer& region, const GeoVec3& d, double step,
                       CNCPassKind kind, const GeoBer* stock) {
    if (region.segments.empty())
        return;
    GeoBer scanned = region;
    CNCAxisSeqList sequences = CNCScanRegionByLines(scanned, d, step, set.CurrentToolPosition());
    const double rampLength = set.RampLength(set.feedStartZ - set.currentLevel);
    // The fill lies a tenth of the tool diameter inside the region the tool centre may reach.
    const double margin = 0.1 * set.ToolDiameter(kind);
    const CNCMotionKind motion = CNCMotionOf(kind);
    for (const std::unique_ptr<GCNCAxisSeq>& sequence : sequences) {
        if (GeoAbortRequested())
            break;
        const GeoSeg reference = sequence->PathUpToLength(rampLength);
        EnterAt(set, list, FillEntry(set, reference, kind, region, margin), sequence->startPoint, kind);
        if (stock)
            sequence->TurnAtStockEdges(*stock);
        for (const CNCPassNode* node = sequence->Head(); node; node = node->next.get()) {
            set.EmitPathIfValid(list, node->link, motion);
            set.EmitPathIfValid(list, node->pass, motion);
        }
        set.SetCurrentToolPosition(sequence->endPoint);
    }
}

void AxisPassesOverRegion(GCNCMill& set, GCNCCode& list, const GeoBer& toolCentreRegion, double angle,
                          CNCPassKind kind, double step, const GeoBer* stock) {
    if (!GeoBerIsSingleClosedCurve(toolCentreRegion))
        return;
    const GeoBer shrunk = OffsetBy(toolCentreRegion, 0.1 * set.ToolDiameter(kind));
    FillRegionByLines(set, list, shrunk, CNCScanDirection(angle), step, kind, stock);
}

void GCNCMillAxisPasses(GCNCMill& set, GCNCCode& list, const GeoBer& region, double angle, CNCPassKind kind,
                        bool contour, const GeoBer* stock) {
    if (!StartsWithClosedLoop(region) || (kind != CNCPassKind::Rough && kind != CNCPassKind::Finish))
        return;
    double largest = 0.0;
    const double roughOffset = set.ToolOffset(CNCPassKind::Rough, false, largest);
    const double finishOffset = set.ToolOffset(CNCPassKind::Finish, false, largest);
    const double allowance = set.params.gapxy;
    const bool rough = kind == CNCPassKind::Rough;
    for (const GeoBer& area : GeoBerSplitIntoRegions(region).regions) {
        if (GeoAbortRequested())
            break;
        const GeoBer toolCentre =
            GCNCOffsetRegionForTool(area, false, rough ? roughOffset : finishOffset, largest);
        AxisPassesOverRegion(set, list, toolCentre, angle, kind,
                             rough ? set.params.rough.stepxy : set.params.finish.stepxy, stock);
        if (!rough && allowance > 0.0) {
            // The floor finishing ends with the walls, whatever the contour setting: the roughing
            // left the allowance on them.
            set.params.gapxy = 2.0 * allowance;
            set.CutRegionContour(list, area, kind, false);
            set.params.gapxy = allowance;
        } else if (contour) {
            set.CutRegionContour(list, area, kind, false);
        }
    }
}

void GCNCMillLinePasses(GCNCMill& set, GCNCCode& list, const GeoBer& region, const GeoBer& boundary,
                        double angle, CNCPassKind kind) {
    if (!StartsWithClosedLoop(region))
        return;
    double largest = 0.0;
    const double roughOffset = set.ToolOffset(CNCPassKind::Rough, false, largest);
    set.ToolOffset(CNCPassKind::Finish, false, largest);
    // The tool runs outside the contour; the fill covers the stock up to a tenth of the tool
    // diameter short of that path, and the contour pass cuts the rest.
    const GeoBer toolCentre = GCNCOffsetRegionForTool(region, false, -roughOffset, -largest);
    if (GeoBerIsSingleClosedCurve(toolCentre))
        FillOutsideRegion(set, list, boundary, toolCentre, angle, set.params.rough.stepxy, kind);
    set.CutRegionContour(list, region, kind, true);
}

void FillOutsideRegion(GCNCMill& set, GCNCCode& list, const GeoBer& boundary, const GeoBer& toolCentreRegion,
                       double angle, double step, CNCPassKind kind) {
    const GeoBer grown = OffsetBy(toolCentreRegion, -0.1 * set.ToolDiameter(kind));
    const GeoBer fill = boundary.Difference(grown).region;
    FillRegionByLines(set, list, fill, CNCScanDirection(angle), step, kind, &boundary);
}

// ---- Face milling -----------------------------------------------------------------------------

void FacePassesOverRegion(GCNCMill& set, GCNCCode& list, const GeoBer& region, CNCPassKind kind, double step,
                          double angle) {
    if (!GeoBerIsSingleClosedCurve(region))
        return;
    const GeoBer grown = OffsetBy(region, -0.1 * set.ToolDiameter(kind));
    const GeoVec3 d = CNCScanDirection(angle);
    const CNCFacePath path = CNCFaceZigZag(grown, d, step);
    if (path.pieces.empty())
        return;
    // The entry runs along the first cut, as far as a ramp from the feed start height needs.
    const double rampLength = 1.1 * set.RampLength(set.feedStartZ - set.currentLevel);
    const GeoSeg reference = GeoSegMakeLine(path.start, path.start + d * rampLength);
    EnterAt(set, list, EntryAlong(set, reference, kind), path.start, kind);
    const CNCMotionKind motion = CNCMotionOf(kind);
    for (const GeoSeg& piece : path.pieces) {
        if (GeoAbortRequested())
            break;
        set.EmitPath(list, piece, motion);
    }
}

void GCNCMillLoopPasses(GCNCMill& set, GCNCCode& list, const GeoBer& region, double angle, CNCPassKind kind) {
    if (region.segments.empty())
        return;
    const GeoSeg& first = region.segments.front();
    if (!(first.ParameterSpan() > GeoFineTolerance()) || !GeoVec3Equal(first.StartPoint(), first.EndPoint()))
        return;
    if (kind == CNCPassKind::Rough)
        FacePassesOverRegion(set, list, region, kind, set.params.rough.stepxy, angle);
    else if (kind == CNCPassKind::Finish)
        FacePassesOverRegion(set, list, region, kind,
                             set.params.gapOn ? set.params.finish.stepxy : set.params.rough.stepxy, angle);
}

// ---- Edge processing --------------------------------------------------------------------------

constinit const AppString gTextCncChamferLevelsLeave{
    13612, "Fase: höchstens 100 Ebenen lassen bis zu {} mm der Fläche zwischen sich stehen",
    "chamfer: at most 100 levels leave up to {} mm of its face standing between them"};

constinit const AppString gTextCncChamferInnerCorners{
    13613,
    "Fase: in Innenecken lässt die Spitze bis zu {} mm der Fläche stehen, wo das Werkzeug der Kontur kleiner "
    "als die Spitze oder unbekannt ist",
    "chamfer: in inner corners the tip leaves up to {} mm of the face, where the contour's tool is smaller than "
    "the tip or not known"};

namespace {

double SideSign(const GCNCMill& set) {
    return set.IsRightSide() ? -1.0 : 1.0;
}

CNCEdgeSetup EdgeSetup(const GCNCMill& set, double reduce) {
    CNCEdgeSetup setup;
    setup.top = -std::fabs(set.params.rough.start);
    setup.mstart = set.params.mstart;
    setup.stepOver = EdgeStepOver(set.params.edge.stepxy);
    setup.dirz = set.params.edge.dirz;
    setup.side = SideSign(set);
    setup.reduce = reduce;
    return setup;
}

// The warning that the chamfer leaves this much of its face standing.
void WarnLeftOver(GCNCMill& set, GCNCCode& list, const AppString& message, double left) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.3f", left);
    std::string text(message.Text());
    text.replace(text.find("{}"), 2, amount);
    GCNCCodeAddWarning(list, set.Name(), text);
}

// The series' passes around the loop, one after the other.
void CutSeries(GCNCMill& set, GCNCCode& list, const GeoSeg& loop, const CNCEdgeSeries& series) {
    set.feedStartZ = series.feedStartZ;
    for (const CNCEdgePass& pass : series.passes) {
        if (GeoAbortRequested())
            break;
        set.EdgePass(list, loop, pass.offset, pass.depth);
    }
}

// The region offset toward the tool's side by `reduce`, loop by loop.
GeoBer TowardTool(const GCNCMill& set, const GeoBer& region, double reduce) {
    return GeoBerOffsetLoops(region, gUnitZ, GeoCornerMode::Round, SideSign(set) * reduce).region;
}

void Chamfer(GCNCMill& set, GCNCCode& list, const GeoBer& region) {
    const CNCMachiningParams& p = set.params;
    const double width = p.edge.radius;
    const double height = p.edge.chamz;
    double reduce = 0.5 * set.LargestToolDiameter();
    const double curvature = RegionMinCurvatureRadius(region);
    if (reduce > curvature)
        reduce -= curvature;
    const double corner = CNCIsDefined(p.edgeTool.radius) ? std::max(0.0, p.edgeTool.radius) : 0.0;
    const double flat = 0.5 * p.edgeTool.dia - corner;
    const GeoBer loops = TowardTool(set, region, reduce);
    if (!(width > 0.01) || !(height > 0.01))
        return;
    CNCEdgeSetup setup = EdgeSetup(set, reduce);
    const CNCEdgeCorners corners = EdgeSharpestCorners(region, SideSign(set) < 0.0);
    setup.cornerFactor = EdgeConvexCornerFactor(corners.convexTurn);
    const bool vTool = p.edgeTool.type == CNCToolChamfer || p.edgeTool.type == CNCToolEngraver;
    const double fine = GeoFineTolerance();
    const double smaller = std::min(set.LargestToolDiameter(), p.edgeTool.dia);
    const double h0 = smaller > fine ? 0.5 * smaller : 0.0;
    const double t0 = CNCIsDefined(p.edgeTool.tip) && p.edgeTool.tip > fine ? 0.5 * p.edgeTool.tip : 0.0;
    const double lowest = CNCIsDefined(p.rough.depth) ? -std::fabs(p.rough.depth) : setup.top - 2.0 * height;
    const double accuracy = GCNCMachineAccuracy();
    // The levels keep the face within this much.
    double levelAccuracy = accuracy;
    if (vTool && !loops.segments.empty()) {
        // The tip cannot follow an inner corner sharper than the rounding the contour's tool left
        // there (none when that tool is not known): along its bisector the whole cut surface
        // lies farther out, on top of the ridges between the levels. Levels closer together take
        // up a small shortfall; a larger one the program names.
        const double rounding = 0.5 * std::max(0.0, set.LargestToolDiameterBeforeEdge());
        const double inner = EdgeInnerCornerLeftOver(t0, rounding, corners.innerTurn, width, height);
        if (inner <= 0.5 * accuracy)
            levelAccuracy = accuracy - inner;
        // A tool much steeper than the chamfer would need more levels than a set cuts to keep
        // the ridges between them within the accuracy: the program says how much they leave.
        const double left =
            EdgeChamferVToolLeftOver(setup, h0, t0, p.edgeTool.angle, width, height, lowest, levelAccuracy);
        if (left > levelAccuracy && std::isfinite(left))
            WarnLeftOver(set, list, gTextCncChamferLevelsLeave, left);
        if (inner > 0.5 * accuracy && inner + left > accuracy && std::isfinite(left))
            WarnLeftOver(set, list, gTextCncChamferInnerCorners, inner + left);
    }
    for (const GeoSeg& loop : loops.segments) {
        if (GeoAbortRequested())
            break;
        if (!loop.IsValid())
            continue;
        if (vTool) {
            for (const CNCEdgeSeries& level :
                 EdgeChamferVToolSeries(setup, h0, t0, p.edgeTool.angle, width, height, lowest, levelAccuracy))
                CutSeries(set, list, loop, level);
        } else {
            CutSeries(set, list, loop, EdgeProfileSeries(setup, flat, corner, width, height));
        }
        set.RetractToRetractHeight(list);
    }
}

void Fillet(GCNCMill& set, GCNCCode& list, const GeoBer& region) {
    const CNCMachiningParams& p = set.params;
    const double radius = p.edge.radius;
    if (!(radius >= 0.0))
        return;
    const double reduce = 0.5 * set.LargestToolDiameter();
    const CNCTool* tool = gToolTable.FindByNumber(p.edgeTool.number);
    if (!tool)
        return;
    double corner = 0.0;
    double flat = 0.5 * p.edgeTool.dia;
    if (CNCIsDefined(tool->r) && tool->r > 0.0) {
        corner = tool->r;
        flat -= tool->r;
    }
    flat = std::max(0.0, flat);
    if ((tool->typ == CNCToolChamfer || tool->typ == CNCToolFillet) && CNCIsDefined(tool->d))
        flat = 0.5 * tool->d;
    const CNCEdgeSetup setup = EdgeSetup(set, reduce);
    for (const GeoSeg& loop : TowardTool(set, region, reduce).segments) {
        if (GeoAbortRequested())
            break;
        if (!loop.IsValid())
            continue;
        if (tool->typ == CNCToolFillet)
            CutSeries(set, list, loop, EdgeRadiusCutterSeries(setup, flat, radius));
        else
            CutSeries(set, list, loop, EdgeFilletSeries(setup, flat, corner, radius));
        set.RetractToRetractHeight(list);
    }
}

// A pass that starts or ends with a piece shorter than the shortest move a program writes starts
// at that piece's far end instead. The program leaves such a piece out and runs the cut after it
// from where the piece began (or the cut before it on to where it ended): slanted across the
// edge, into the face the passes cut.
void StartOffShortPieces(GeoSeg& pass) {
    const std::vector<GeoSeg> pieces = pass.Explode();
    if (pieces.size() < 2)
        return;
    const double shortest = GCNCShortestWrittenMove();
    if (pieces.front().Length() < shortest)
        pass.SetClosedStart(pieces.front().EndPoint());
    else if (pieces.back().Length() < shortest)
        pass.SetClosedStart(pieces.back().StartPoint());
}

} // namespace

void GCNCMillEdgePass(GCNCMill& set, GCNCCode& list, const GeoSeg& loop, double offset, double depth) {
    const GeoBer offsetLoops = GeoSegOffsetLoop(loop, gUnitZ, GeoCornerMode::Round, offset).region;
    if (offsetLoops.segments.empty() || !offsetLoops.segments.front().IsValid())
        return;
    // The material lies on the other side of the loop than the tool.
    GeoSeg pass = EdgePassWithoutShortPieces(offsetLoops.segments.front(), GCNCShortestWrittenMove(),
                                             SideSign(set) < 0.0);
    pass.Translate({0.0, 0.0, depth - pass.StartPoint().z});
    // The pass runs along the loop; right of it, it is turned round to leave the material on its
    // right as every contour path does, and turned back when the edge tool cuts reversed.
    if (set.IsReversed(CNCPassKind::Edge) != (SideSign(set) < 0.0))
        pass.Reverse();
    const GeoVec3 toolAt = set.CurrentToolPosition();
    if (GeoVec3IsValid(toolAt)) {
        pass.SetClosedStart(pass.NearestPoint(toolAt));
        StartOffShortPieces(pass);
    }
    const double top = -std::fabs(set.params.rough.start);
    if (loop.IsClosed() && GeoVec3IsValid(toolAt) && toolAt.z < top) {
        // Still down at the edge: over to the next pass without lifting.
        set.MoveToPoint(list, toolAt, pass.StartPoint());
    } else {
        EnterAt(set, list, EntryAlong(set, pass, CNCPassKind::Edge), pass.StartPoint(), CNCPassKind::Edge);
    }
    set.EmitPath(list, pass, CNCMotionKind::Edge);
}

void GCNCMillEdgePasses(GCNCMill& set, GCNCCode& list, const GeoBer& region) {
    if (set.params.edgeType == 0 || region.segments.empty())
        return;
    set.SelectEdgeTool(list);
    const int32_t entryMode = set.params.entryMode;
    set.params.entryMode = 1;
    if (set.params.edgeType == 1)
        Chamfer(set, list, region);
    else if (set.params.edgeType == 2)
        Fillet(set, list, region);
    set.params.entryMode = entryMode;
}
