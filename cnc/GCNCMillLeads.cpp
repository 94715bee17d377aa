// The milling set's contour passes along a lead: the lead of a loop is found by position, the
// loop is restarted at the lead's start point, and every level enters at the lead's in point,
// cuts the lead-in, the whole loop, the overlap and the lead-out. Lead pieces that would bring
// the tool into the part are left out with a warning.
#include <cmath>
#include <numbers>

#include "cnc/CncTexts.h"
#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegFactory.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"

constinit const AppString gTextCncLeadIntoPart{13607,
                                               "Anfahrweg würde in das Werkstück schneiden: weggelassen",
                                               "lead would cut into the part: left out"};

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

// How much nearer than the tool radius a lead may come to the part: the rounding of the
// program's coordinates, not a cut.
constexpr double kLeadClearanceSlack = 1e-3;
constexpr double kLeadSampleStep = 0.05;

// The piece keeps the tool centre at least `clearance` from every contour of the part.
bool StaysClearOf(const GeoSeg& piece, const GeoBer& part, double clearance) {
    if (!piece.IsValid())
        return true;
    // Samples no farther apart than the slack allows a chord to come nearer between them.
    const int samples = 2 + static_cast<int>(piece.Length() / kLeadSampleStep);
    for (const GeoVec3& point : piece.Flattened(samples, 1e-3)) {
        for (const GeoSeg& contour : part.segments) {
            if (contour.IsValid() && contour.DistanceXY(point) < clearance - kLeadClearanceSlack)
                return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<GCNCLead> GCNCMill::BuildLoopLead(const GeoBer& region, const GeoBer& paths, size_t index,
                                                  CNCPassKind kind, double offset, GeoSeg& loop) {
    const double radius = std::fabs(offset);
    // The lead's position lies on the contour as the set sees it; the machined region may be
    // the contour approximated within the arc-fitting tolerance.
    const double onContour = gTolerance + gProgramOptions.tol_polyarc;
    const GCNCLead* matched = LeadForLoop(region, onContour, paths, index, 2.0 * radius + gTolerance);
    if (!matched)
        return nullptr;
    std::unique_ptr<GObject> copy = matched->Clone();
    std::unique_ptr<GCNCLead> lead(static_cast<GCNCLead*>(copy.release()));
    lead->toolRadius = radius;
    loop.SetClosedStart(loop.NearestPoint(lead->position));
    // The lead comes from the tool's side, as the lead drawn in the model does.
    const GeoVec3 normal = GCNCLeadSideNormal(loop, lead->position, IsReversed(kind));
    lead->BuildAlong(loop, normal);
    return lead;
}

void GCNCMill::BuildPassLeads(const GeoSeg& path, double offset, CNCPassKind, double& leadLength) {
    leadLength = -1.0;
    const GCNCLead* matched = LeadNearPath(path, std::fabs(offset));
    if (!matched)
        return;
    std::unique_ptr<GObject> copy = matched->Clone();
    auto* lead = static_cast<GCNCLead*>(copy.get());
    lead->toolRadius = std::fabs(offset);
    GeoSeg restarted = path;
    restarted.SetClosedStart(restarted.NearestPoint(lead->position));
    lead->BuildAlong(restarted, gUnitZ);
    leadLength = lead->leadInPiece.IsValid() ? lead->leadInPiece.Length() : 0.0;
}

GeoSeg GCNCMill::BuildLeadEntry(const GeoSeg& leadIn, bool ramp, CNCPassKind kind) {
    const GeoVec3 s = leadIn.StartPoint();
    double z = params.mstart + feedStartZ;
    if (z > Fine())
        z = params.mstart;
    if (z < s.z + Fine())
        return GeoSeg();
    if (ramp) {
        // Down along the lead-in at the entry angle, back and forth when it is too short for
        // the height; the lowest stroke ends where the lead-in ends.
        const double drop = -std::tan(EntryAngle() * std::numbers::pi / 180.0) * leadIn.Length();
        return GCNCSwingAlongPath(leadIn, drop, z, s.z);
    }
    if (params.entryMode == 2)
        return BuildEntrySegment(leadIn, kind, leadIn.Length());
    return GeoSegMakeLine({s.x, s.y, z}, s);
}

void GCNCMill::CutContourLevelsAlongLead(GCNCCode& list, const GeoBer& region, const GeoSeg& loop,
                                         GCNCLead& lead, CNCPassKind kind, double start, double step,
                                         double depth, double offset) {
    const double radius = std::fabs(offset);
    GeoSeg leadIn = lead.leadInPiece;
    GeoSeg leadOut = lead.leadOutPiece;
    const bool beside = radius > Fine();
    bool leftOut = false;
    for (GeoSeg* piece : {&leadIn, &leadOut}) {
        if (beside && !StaysClearOf(*piece, region, radius)) {
            *piece = GeoSeg();
            leftOut = true;
        }
    }
    if (leftOut)
        GCNCCodeAddWarning(list, Name(), gTextCncLeadIntoPart.Text());
    const bool hasLeadIn = leadIn.IsValid() && leadIn.Length() > Fine();
    const double top = -std::fabs(start);
    feedStartZ = top + params.mstart;
    const CNCMotionKind motion = CNCMotionOf(kind);
    for (double z : GCNCMillLevels(start, step, depth)) {
        currentLevel = z;
        const GeoVec3 lift{0, 0, z};
        const GeoSeg atLevel = loop.TranslatedCopy(lift);
        const GeoSeg inAtLevel = hasLeadIn ? leadIn.TranslatedCopy(lift) : GeoSeg();
        const GeoVec3 toolAt = CurrentToolPosition();
        if (hasLeadIn) {
            const GeoSeg entry = BuildLeadEntry(inAtLevel, lead.IsRamp(), kind);
            RapidTo(list, toolAt, entry.IsValid() ? entry.StartPoint() : inAtLevel.StartPoint());
            EmitPathIfValid(list, entry, motion);
            // A ramped entry ends at the end of the lead-in: it is the lead-in.
            if (!lead.IsRamp() || !entry.IsValid())
                EmitPath(list, inAtLevel, motion);
        } else {
            const GeoSeg entry = BuildEntrySegment(atLevel, kind, -1.0);
            RapidTo(list, toolAt, entry.IsValid() ? entry.StartPoint() : atLevel.StartPoint());
            EmitPathIfValid(list, entry, motion);
        }
        CollectPathTabs(loop, offset);
        EmitPathWithTabs(list, atLevel, loop, kind, pathTabs);
        if (lead.overlapPiece.IsValid()) {
            CollectPathTabs(lead.overlapPiece, offset);
            EmitPathWithTabs(list, lead.overlapPiece.TranslatedCopy(lift), lead.overlapPiece, kind, pathTabs);
        }
        if (leadOut.IsValid())
            EmitPath(list, leadOut.TranslatedCopy(lift), motion);
        feedStartZ = z + params.mstart;
        if (GeoAbortRequested())
            break;
    }
    RetractToRetractHeight(list);
}
