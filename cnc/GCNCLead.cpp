// Leads and the start point: construction and copies, the tool path a lead is built on, the
// geometry of the milling lead, the beam lead and the start point, transforms, and the searches
// of a set for its leads.
#include "cnc/GCNCLead.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "cnc/GCNCLeadGeometry.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCTexts.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GStore.h"

namespace {

// Each kind of lead hands its own counter to BuildDefaultName and AssignDefaultName, so the
// default names of one kind do not use up the numbers of another.
constexpr GNameCounter gMillLeadNameCounter{1};
constexpr GNameCounter gBeamLeadNameCounter{1};
constexpr GNameCounter gBeginNameCounter{1};

// The length below which two points count as one, a hundredth of the model tolerance. The path
// pieces, the wrapping and the loop searches share it, so a change here shifts all of those
// decisions together.
double Fine() {
    return 0.01 * gTolerance;
}

// The pieces of a lead path joined, zero-length pieces left out; the first piece when nothing
// of length is left, so that the path keeps the lead's start.
GeoSeg JoinLeadPieces(const GeoSeg& in, const GeoSeg& over, const GeoSeg& out) {
    std::vector<GeoSeg> pieces;
    for (const GeoSeg* piece : {&in, &over, &out}) {
        if (piece->IsValid() && piece->Length() > Fine())
            pieces.push_back(*piece);
    }
    if (pieces.empty())
        return in;
    // A single remaining piece is returned as it is, without a compound around it.
    return pieces.size() == 1 ? pieces.front() : GeoSegMakeCompound(pieces);
}

// The milling lead-in: the arc from `inPoint` that arrives at the start tangent to the cut (a
// straight line when the in point lies on the tangent).
GeoSeg MillLeadIn(const GeoVec3& start, const GeoVec3& tangent, const GeoVec3& in) {
    // Coinciding points define no arc. The zero-length line still carries the start point, which
    // JoinLeadPieces falls back on when no piece has any length.
    if (GeoVec3Distance(start, in) <= Fine())
        return GeoSegMakeLine(start, start);
    // The arc is fixed by the direction at its first point, so it is built backwards from the
    // start against the tangent and then reversed. After that it ends at the start heading along
    // the tangent.
    return GeoSegReversed(GeoSegMakeArcStartDirEnd(start, -tangent, in));
}

// Unit vector to the lead's side of the cut. With the tangent along +X, a normal of +Z gives +Y
// and a normal of -Z gives -Y.
GeoVec3 SideOf(const GeoVec3& normal, const GeoVec3& tangent) {
    return GeoVec3Normalized(GeoVec3Cross(normal, tangent));
}

} // namespace

// ---- Places along a tool path -----------------------------------------------------------------

namespace {

// Brings a length into the range of the path. A closed path of length 100 turns 105 into 5 and -5
// into 95, while an open one clamps them to 100 and 0. The length test keeps fmod from dividing by
// zero.
double WrappedLength(const GeoSeg& path, double length) {
    const double total = path.Length();
    if (total > Fine() && path.IsClosed()) {
        length = std::fmod(length, total);
        if (length < 0.0)
            length += total;
    }
    return std::clamp(length, 0.0, total);
}

} // namespace

// Finds the point and tangent at a length along the path. Within Fine() of either end they are
// read from the path itself, since the piece to cut there would have almost no length. `fromStart`
// is filled only for places in between, so callers must check that it is valid.
LeadPathPlace LeadPathPlaceAt(const GeoSeg& path, double length) {
    LeadPathPlace place;
    place.length = WrappedLength(path, length);
    if (place.length <= Fine()) {
        place.point = path.StartPoint();
        place.tangent = path.StartTangent();
    } else if (place.length >= path.Length() - Fine()) {
        place.point = path.EndPoint();
        place.tangent = path.EndTangent();
    } else {
        place.fromStart = GCNCSubByLength(path, 0.0, place.length);
        place.point = place.fromStart.EndPoint();
        place.tangent = place.fromStart.EndTangent();
    }
    return place;
}

GeoVec3 LeadPathPointAt(const GeoSeg& path, double length) {
    return LeadPathPlaceAt(path, length).point;
}

GeoVec3 LeadPathTangentAt(const GeoSeg& path, double length) {
    return LeadPathPlaceAt(path, length).tangent;
}

// ---- GCNCLead --------------------------------------------------------------------------------

GCNCLead::GCNCLead(std::string_view name) : GObject(name) {}

// `direction`, the points, the pieces and `path` are left at their defaults, so a copy has no
// geometry until it is rebuilt.
GCNCLead::GCNCLead(const GCNCLead& other)
    : GObject(other), position(other.position), lenIn(other.lenIn), offIn(other.offIn), exitOn(other.exitOn),
      overlap(other.overlap), lenOut(other.lenOut), offOut(other.offOut), toolRadius(other.toolRadius) {
    SetState(GSF_MODIFIED, true);
    GObject* parent = Parent();
    if (parent && !GObjectAs<GStore>(parent))
        parent->SetModified(true);
}

GCNCLead::~GCNCLead() = default;

// Only parameters are written. The points, pieces and `path` still describe the old values until
// the caller rebuilds.
void GCNCLead::AssignParameters(const GCNCLead& other) {
    MarkChanged();
    position = other.position;
    toolRadius = other.toolRadius;
    lenIn = other.lenIn;
    offIn = other.offIn;
    exitOn = other.exitOn;
    overlap = other.overlap;
    lenOut = other.lenOut;
    offOut = other.offOut;
}

// Reaches the pure virtual BuildAlong by way of UpdateForSet, so the GCNCLead constructor must not
// call it. The derived constructors can, because their own BuildAlong is already in place when
// their bodies run.
void GCNCLead::Rebuild() {
    GCNCSet* set = GCNCSetOwning(this);
    GeoSeg piece;
    if (set) {
        double distance = gInfinite;
        piece = set->NearestContourSegment(position, distance);
    }
    if (!piece.IsValid())
        piece = GeoSegMakeLine(position - gUnitX, position + gUnitX);
    // The snap has to come before UpdateForSet, because the offset and the start of the tool path
    // are both taken at `position`. On the substitute line the position is the midpoint and stays
    // where it is.
    position = piece.NearestPoint(position);
    UpdateForSet(set, piece, CNCPassKind::Rough);
}

void GCNCLead::UpdateForSet(GCNCSet* set, const GeoSeg& contourPiece, CNCPassKind toolKind) {
    // The radius must be set before BuildLeadIn, which reads it when it offsets the contour. A
    // tool diameter of 6 gives 3, and a negative one counts as 0.
    toolRadius = set ? std::max(0.0, 0.5 * set->ToolDiameter(toolKind)) : 0.0;
    path = BuildLeadIn(set, contourPiece, position);
}

// Moves the lead to `at` and resets its points and pieces, but leaves `path` alone. Storing the
// returned path is up to the caller, as UpdateForSet does.
GeoSeg GCNCLead::BuildLeadIn(GCNCSet* set, const GeoSeg& contourPiece, const GeoVec3& at) {
    position = at;
    GeoVec3 normal = gUnitZ;
    const GeoSeg toolPath = ToolPathPiece(set, contourPiece, normal);
    return BuildAlong(toolPath, normal);
}

GeoSeg GCNCLead::ToolPathPiece(const GCNCSet* set, const GeoSeg& contourPiece, GeoVec3& normal) const {
    normal = gUnitZ;
    // Without a set there is no tool side or cutting direction, so the piece is used unchanged,
    // with its own start and a +Z normal.
    if (!set)
        return contourPiece;
    if (std::optional<GeoSeg> loop = MillLoopPiece(set, contourPiece, normal))
        return std::move(*loop);
    const bool right = set->IsRightSide();
    const bool reversed = set->IsReversed(CNCPassKind::Rough);
    // Stands in when the contour piece is invalid, so that the steps below still have a path
    // through the position to work on.
    GeoSeg toolPath = GeoSegMakeLine(position - gUnitX, position + gUnitX);
    if (contourPiece.IsValid()) {
        if (set->IsCenterPath() || toolRadius <= Fine()) {
            toolPath = contourPiece;
        } else {
            GeoSeg offset = contourPiece.OffsetSegment(position, right ? -gUnitZ : gUnitZ,
                                                       GeoCornerMode::Round, toolRadius);
            // A piece too small for the tool has no offset; the lead then stays on the piece.
            toolPath = offset.IsValid() ? std::move(offset) : contourPiece;
        }
    }
    toolPath.SetClosedStart(position);
    // The path turns round when exactly one of the two flags is set. Right and not reversed runs
    // against the contour, right and reversed runs along it, and left does the opposite. The
    // normal below depends on `reversed` alone, which keeps normal x tangent on the same side of
    // the contour in both cutting directions.
    if (right != reversed)
        toolPath.Reverse();
    normal = reversed ? -gUnitZ : gUnitZ;
    return toolPath;
}

// Returns nothing for open pieces, centre paths and other kinds of set, and also when the milling
// set yields no valid loop. ToolPathPiece then offsets the contour piece itself.
std::optional<GeoSeg> GCNCLead::MillLoopPiece(const GCNCSet* set, const GeoSeg& contourPiece,
                                              GeoVec3& normal) const {
    const auto* mill = GObjectAs<GCNCMill>(set);
    if (!mill || set->IsCenterPath() || !contourPiece.IsValid() || !contourPiece.IsClosed())
        return std::nullopt;
    // The loop the milling set cuts for this contour, in the direction it cuts it, so that the
    // lead drawn is the lead cut.
    double offset = 0.0;
    const GeoBer paths = mill->ContourPaths(GeoBer(contourPiece), CNCPassKind::Rough, offset);
    const GeoSeg* nearest = nullptr;
    double best = gInfinite;
    for (const GeoSeg& loop : paths.segments) {
        // An invalid loop gets the infinite distance and so can never be chosen. Of loops equally
        // near, the first one wins.
        const double distance = loop.IsValid() ? loop.DistanceXY(position) : gInfinite;
        if (distance < best) {
            best = distance;
            nearest = &loop;
        }
    }
    if (!nearest)
        return std::nullopt;
    GeoSeg toolPath = *nearest;
    toolPath.SetClosedStart(toolPath.NearestPoint(position));
    // `position` lies on the contour and the loop starts at its point nearest to it, so the step
    // from one to the other shows on which side of the contour the tool runs.
    normal = GCNCLeadSideNormal(toolPath, position, mill->IsReversed(CNCPassKind::Rough));
    return toolPath;
}

// Compares the positions stored in the leads and goes down into sub-lists. This lead is left out,
// otherwise it would find itself on its own piece.
bool GCNCLead::OtherLeadOnPiece(const GList& list, const GeoSeg& piece) const {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (const auto* lead = GObjectAs<GCNCLead>(child)) {
            if (lead != this && piece.DistanceTo(lead->position) <= gTolerance)
                return true;
        } else if (const auto* sub = GObjectAs<GList>(child)) {
            if (OtherLeadOnPiece(*sub, piece))
                return true;
        }
    }
    return false;
}

const GPen& GCNCLead::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::CamSymbol);
}

GBox2 GCNCLead::GetBoxIn(const GeoAxes& frame) {
    GBox2 box;
    for (const GeoVec3& point : {startPoint, exitPoint, outPoint, position})
        GBox2ExtendByPoint(box, GeoVec3ToLocal(point, frame));
    const double half = std::fabs(toolRadius);
    const GeoVec3 in = GeoVec3ToLocal(inPoint, frame);
    // The square is added after the change to the frame's coordinates, so it lies along the
    // frame's axes. A local in point of (10, 5) with radius 3 gives the corners (13, 8) and (7,
    // 2).
    GBox2ExtendByPoint(box, in + GeoVec3{half, half, 0});
    GBox2ExtendByPoint(box, in - GeoVec3{half, half, 0});
    SetCachedBox(box);
    StoreBox(box);
    return box;
}

void GCNCLead::Notify(const GNotification& notification) {
    if (notification.code == GNotifyCode::NOTIFY_REGENERATED ||
        notification.code == GNotifyCode::NOTIFY_GENERATE_CODE) {
        // Both codes end here and are not passed on to GObject.
        Rebuild();
        return;
    }
    GObject::Notify(notification);
}

// One shared bit is enough for a match. Only the low 32 bits of the filter are looked at.
bool GCNCLead::MatchesFilter(uint64_t filter) const {
    return (filter & 0xFFFFFFFFu & kLeadFilterBits) != 0;
}

// Every transform of a lead passes through here. A frozen lead is left untouched. For the others
// the rebuild snaps the changed position back onto a contour, so the result can differ from the
// plain transform. The template is defined in this source file, so it can be used only here.
template <class Change> void GCNCLead::ChangePosition(Change change) {
    if (GObjectIsFrozen(this))
        return;
    MarkChanged();
    change(position);
    Rebuild();
}

void GCNCLead::Move(const GeoVec3& vector) {
    ChangePosition([&](GeoVec3& p) { p += vector; });
}

void GCNCLead::TransformSelected(const TransformRequest& request) {
    ChangePosition([&](GeoVec3& p) {
        switch (request.kind) {
        case GDragMode::Move:
            // With a handle active the move leaves the position alone, though the rebuild still
            // runs. Rotation and scaling do not look at the handle.
            if (activeHandle == 0)
                p += request.moveVector;
            break;
        case GDragMode::Rotate:
            GeoVec3RotateAboutAxis(p, request.rotationAngle, request.rotationAxis);
            break;
        case GDragMode::Scale:
            GeoVec3ScaleAbout(p, request.scaleFactor, request.scaleCentre);
            break;
        }
    });
}

void GCNCLead::Rotate(const GeoGrd& axis, double angle) {
    ChangePosition([&](GeoVec3& p) { GeoVec3RotateAboutAxis(p, angle, axis); });
}

void GCNCLead::Mirror(const GeoGrd& line) {
    ChangePosition([&](GeoVec3& p) {
        // Leaves only the lambda: without a containing plane the position stays, but
        // ChangePosition still marks the lead and rebuilds it.
        if (!GObjectContainingPlane(this))
            return;
        const GeoVec3 m = GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ));
        // Reflects by taking away twice the distance along the line's normal in XY. For a line
        // along X through the origin m is (0, -1, 0), so (3, 2) has the distance -2 and becomes
        // (3, -2). The height is kept, since m has no Z part.
        p = p - m * (2.0 * GeoVec3Dot(p - line.origin, m));
    });
}

// Only the position is scaled; the lead's lengths, offsets and radii keep their values. About the
// centre (10, 0) with factor 2, the point (13, 4) moves to (16, 8) before the snap.
void GCNCLead::Scale(const GeoVec3& centre, double factor) {
    ChangePosition([&](GeoVec3& p) { p = centre + (p - centre) * factor; });
}

// ---- GCNCMillLead ----------------------------------------------------------------------------

GCNCMillLead::GCNCMillLead(std::string_view name) : GCNCLead(name) {}

GCNCMillLead::GCNCMillLead(const GeoVec3& at, std::string_view name) : GCNCLead(name) {
    if (name.empty())
        SetName(MakeDefaultName());
    position = at;
    Rebuild();
}

std::unique_ptr<GObject> GCNCMillLead::Clone() const {
    // The copy constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<GObject>(new GCNCMillLead(*this));
}

std::string GCNCMillLead::MakeDefaultName() {
    return BuildDefaultName(gTextNameLead, gMillLeadNameCounter);
}

void GCNCMillLead::SetDefaultName() {
    AssignDefaultName(gTextNameLead, gMillLeadNameCounter);
}

void GCNCMillLead::AssignParameters(const GCNCLead& other) {
    GCNCLead::AssignParameters(other);
    // A source of another kind has no ramp, so the current switch is kept.
    if (const auto* mill = GObjectAs<GCNCMillLead>(&other))
        ramp = mill->ramp;
}

void GCNCMillLead::UpdateForSet(GCNCSet* set, const GeoSeg& contourPiece, CNCPassKind toolKind) {
    // Only a milling set gives a milling lead its tool.
    GCNCSet* mill = GObjectAs<GCNCMill>(set);
    toolRadius = mill ? std::max(0.0, 0.5 * mill->ToolDiameter(toolKind)) : 0.0;
    // The set itself is passed on, not the milling cast. A set of another kind thus gives radius 0
    // but still decides the side and the cutting direction.
    path = BuildLeadIn(set, contourPiece, position);
}

GeoSeg GCNCMillLead::BuildAlong(const GeoSeg& toolPath, const GeoVec3& normal) {
    const double ov = std::max(overlap, 0.0);
    direction = toolPath.StartTangent();
    startPoint = toolPath.StartPoint();
    // The lead-in starts `lenIn` behind the start and `offIn` to the side. With the start at the
    // origin, the tangent along +X, a +Z normal, length 5 and offset 1, the in point is (-5, 1).
    inPoint = startPoint - direction * lenIn + SideOf(normal, direction) * offIn;
    const LeadPathPlace exit = LeadPathPlaceAt(toolPath, ov);
    const GeoVec3 exitTangent = exit.tangent;
    exitPoint = overlap > 0.0 ? exit.point : startPoint;
    outPoint = exitOn ? exitPoint + exitTangent * lenOut + SideOf(normal, exitTangent) * offOut : exitPoint;
    // Cleared first, so that a rebuild with the overlap or the exit switched off keeps no piece
    // from the build before.
    overlapPiece = GeoSeg();
    leadOutPiece = GeoSeg();
    leadInPiece = MillLeadIn(startPoint, direction, inPoint);
    if (overlap > 0.0) {
        // An overlap shorter than the path ends at the exit point: its piece is the exit's.
        const double overlapLength = std::min(ov, toolPath.Length());
        // Reuses the piece already cut while finding the exit. Exact comparison works because an
        // overlap inside the path passes through the wrapping unchanged. At the very ends of the
        // path `fromStart` is empty and the piece is cut here.
        overlapPiece = exit.fromStart.IsValid() && exit.length == overlapLength
                           ? exit.fromStart
                           : GCNCSubByLength(toolPath, 0.0, overlapLength);
    }
    if (exitOn && GeoVec3Distance(exitPoint, outPoint) > Fine())
        leadOutPiece = GeoSegMakeArcStartDirEnd(exitPoint, exitTangent, outPoint);
    return JoinLeadPieces(leadInPiece, overlapPiece, leadOutPiece);
}

// ---- GCNCBeamLead ----------------------------------------------------------------------------

GCNCBeamLead::GCNCBeamLead(std::string_view name) : GCNCLead(name) {}

GCNCBeamLead::GCNCBeamLead(const GeoVec3& at) : GCNCLead(std::string_view{}) {
    SetName(MakeDefaultName());
    position = at;
    Rebuild();
}

std::unique_ptr<GObject> GCNCBeamLead::Clone() const {
    return std::unique_ptr<GObject>(new GCNCBeamLead(*this));
}

std::string GCNCBeamLead::MakeDefaultName() {
    return BuildDefaultName(gTextNameBeamlead, gBeamLeadNameCounter);
}

void GCNCBeamLead::SetDefaultName() {
    AssignDefaultName(gTextNameBeamlead, gBeamLeadNameCounter);
}

void GCNCBeamLead::AssignParameters(const GCNCLead& other) {
    GCNCLead::AssignParameters(other);
    // The angles, radii and symmetry switch exist only in a beam lead. Taken from another kind,
    // they stay as they are.
    if (const auto* beam = GObjectAs<GCNCBeamLead>(&other)) {
        angIn = beam->angIn;
        radIn = beam->radIn;
        symmetry = beam->symmetry;
        angOut = beam->angOut;
        radOut = beam->radOut;
    }
}

GeoSeg GCNCBeamLead::BuildLeadIn(GCNCSet* set, const GeoSeg& contourPiece, const GeoVec3& at) {
    // A null set is replaced by the owning one, so the tool side and cutting direction still apply
    // when the caller passes none.
    return GCNCLead::BuildLeadIn(set ? set : GCNCSetOwning(this), contourPiece, at);
}

GeoSeg GCNCBeamLead::BuildAlong(const GeoSeg& toolPath, const GeoVec3& normal) {
    startPoint = toolPath.StartPoint();
    overlapPiece = GeoSeg();
    leadOutPiece = GeoSeg();
    const GeoVec3 tangent = toolPath.StartTangent();
    // Lead-in: the arc turns into the cut from the normal x tangent side, the straight part
    // runs into the arc's start tangentially.
    if (std::fabs(radIn) < Fine()) {
        const GeoVec3 d = -GeoVec3RotatedXY(tangent, -angIn);
        // Drawn outwards from the start and then reversed, so that it ends at the start point.
        leadInPiece = GeoSegReversed(GeoSegMakeLineByVector(startPoint, d * lenIn));
    } else {
        const GeoVec3 centre = startPoint + GeoVec3Cross(normal, tangent) * radIn;
        // The circle turns about -normal because the arc is first traced backwards from the start
        // and then reversed. For a start at the origin, tangent +X, normal +Z and radius 1, the
        // centre is (0, 1), and a quarter arc arrives from (-1, 1).
        const GeoKrs circle(centre, -normal, startPoint - centre);
        // `lenIn` is the length of arc and line together. Radius 1 and a quarter turn give an arc
        // of 1.571, so a length of 5 leaves 3.429 for the line. A length of 1 cuts the arc short
        // at 1 and leaves no line.
        const double a = std::min(radIn * angIn, lenIn);
        GeoSeg arc = GeoSegReversed(GeoSeg(0.0, a, circle));
        if (lenIn > a + Fine()) {
            const GeoSeg line =
                GeoSegReversed(GeoSegMakeLineByVector(arc.StartPoint(), -arc.StartTangent() * (lenIn - a)));
            leadInPiece = GeoSegJoin2(line, arc);
        } else {
            leadInPiece = std::move(arc);
        }
    }
    inPoint = leadInPiece.StartPoint();
    exitPoint = startPoint;
    const double length = toolPath.Length();
    if (std::fabs(overlap) >= Fine()) {
        if (overlap > 0.0) {
            overlapPiece = GCNCSubByLength(toolPath, 0.0, std::min(overlap, length));
        } else {
            // A negative overlap takes the last stretch of the path and runs it backwards. With -5
            // on a path of 100 the piece goes from 100 to 95, and the lead-out starts at 95.
            overlapPiece = GeoSegReversed(GCNCSubByLength(toolPath, std::max(0.0, length + overlap), length));
        }
        exitPoint = overlapPiece.EndPoint();
    }
    // Symmetry overwrites the lead-out parameters themselves, so their earlier values are gone
    // after one rebuild, and switching symmetry off later leaves the lead-in's values in place. It
    // has to happen before the lead-out is built from them.
    if (symmetry) {
        angOut = angIn;
        lenOut = lenIn;
        radOut = radIn;
    }
    // On a closed path a negative overlap wraps round: -5 on a length of 100 reads the tangent at
    // 95, where the reversed overlap piece ends.
    const GeoVec3 exitTangent = LeadPathTangentAt(toolPath, overlap);
    if (std::fabs(radOut) < Fine()) {
        leadOutPiece = GeoSegMakeLineByVector(exitPoint, GeoVec3RotatedXY(exitTangent, angOut) * lenOut);
    } else {
        const GeoVec3 centre = exitPoint + GeoVec3Cross(normal, exitTangent) * radOut;
        // Here the arc is traced forwards from the exit, so the circle turns about the normal
        // itself. From the exit (5, 0) with tangent +X, normal +Z, radius 1 and a quarter turn it
        // ends at (6, 1), and the line goes on from there in the arc's end direction.
        const GeoKrs circle(centre, normal, exitPoint - centre);
        const double a = std::min(angOut * radOut, lenOut);
        GeoSeg arc(0.0, a, circle);
        if (lenOut > a + Fine()) {
            const GeoSeg line = GeoSegMakeLineByVector(arc.EndPoint(), arc.EndTangent() * (lenOut - a));
            leadOutPiece = GeoSegJoin2(arc, line);
        } else {
            leadOutPiece = std::move(arc);
        }
    }
    outPoint = leadOutPiece.EndPoint();
    return JoinLeadPieces(leadInPiece, overlapPiece, leadOutPiece);
}

// ---- GCNCBegin -------------------------------------------------------------------------------

namespace {

// The base class starts with non-zero lengths and the exit on, which a start point must not have.
// The tool radius is left as it is.
void ClearLeadLengths(GCNCLead& lead) {
    lead.lenIn = 0.0;
    lead.offIn = 0.0;
    lead.overlap = 0.0;
    lead.lenOut = 0.0;
    lead.offOut = 0.0;
    lead.exitOn = false;
}

} // namespace

GCNCBegin::GCNCBegin(std::string_view name) : GCNCLead(name) {
    ClearLeadLengths(*this);
}

// Delegating to the other constructor clears the lengths before Rebuild uses them.
GCNCBegin::GCNCBegin(const GeoVec3& at, std::string_view name) : GCNCBegin(name) {
    if (name.empty())
        SetName(MakeDefaultName());
    position = at;
    Rebuild();
}

GCNCBegin::GCNCBegin(const GCNCBegin& other) : GCNCLead(other) {
    // The base copy takes over the other object's lengths and exit switch, so they are cleared
    // again.
    ClearLeadLengths(*this);
}

std::unique_ptr<GObject> GCNCBegin::Clone() const {
    return std::unique_ptr<GObject>(new GCNCBegin(*this));
}

std::string GCNCBegin::MakeDefaultName() {
    return BuildDefaultName(gTextNameBegin, gBeginNameCounter);
}

void GCNCBegin::SetDefaultName() {
    AssignDefaultName(gTextNameBegin, gBeginNameCounter);
}

// The base version is not called, because it would bring in the lengths and exit switch of the
// other lead. The tool radius comes along with the position.
void GCNCBegin::AssignParameters(const GCNCLead& other) {
    position = other.position;
    toolRadius = other.toolRadius;
}

// With all lengths 0 the in point falls on the start, and MillLeadIn returns a zero-length line.
// The path is then a single point that marks where the cut begins.
GeoSeg GCNCBegin::BuildAlong(const GeoSeg& toolPath, const GeoVec3& normal) {
    direction = toolPath.StartTangent();
    startPoint = toolPath.StartPoint();
    inPoint = startPoint - direction * lenIn + SideOf(normal, direction) * offIn;
    exitPoint = startPoint;
    outPoint = startPoint;
    overlapPiece = GeoSeg();
    leadOutPiece = GeoSeg();
    leadInPiece = MillLeadIn(startPoint, direction, inPoint);
    return leadInPiece;
}

GeoVec3 GCNCLeadSideNormal(const GeoSeg& toolPath, const GeoVec3& onContour, bool reversed) {
    const GeoVec3 start = toolPath.StartPoint();
    const GeoVec3 away{start.x - onContour.x, start.y - onContour.y, 0.0};
    // On the contour itself there is no side to read off, and only then does the cutting direction
    // decide.
    if (std::hypot(away.x, away.y) <= Fine())
        return reversed ? -gUnitZ : gUnitZ;
    // Picks the normal for which normal x tangent points away from the contour. With the contour
    // point at the origin and the path starting at (0, 3), a tangent of +X gives +Z and a tangent
    // of -X gives -Z; both put the lead on the +Y side.
    return GeoVec3Dot(GeoVec3Cross(gUnitZ, toolPath.StartTangent()), away) >= 0.0 ? gUnitZ : -gUnitZ;
}

// ---- Searches of the sets --------------------------------------------------------------------

bool GCNCSetFindLeadOnSegment(const GList& list, const GeoSeg& segment) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (const auto* lead = GObjectAs<GCNCLead>(child)) {
            if (segment.DistanceTo(lead->position) <= gTolerance)
                return true;
        } else if (const auto* sub = GObjectAs<GList>(child)) {
            if (GCNCSetFindLeadOnSegment(*sub, segment))
                return true;
        }
    }
    return false;
}

namespace {

// Gives the XY distance to the nearest valid loop, the first of equals. `nearest` is written only
// when a loop is found, so the caller must set it beforehand; a region without valid loops returns
// gInfinite.
double DistanceXYToRegion(const GeoBer& region, const GeoVec3& point, size_t& nearest) {
    double best = gInfinite;
    for (size_t i = 0; i < region.segments.size(); ++i) {
        const GeoSeg& loop = region.segments[i];
        if (!loop.IsValid())
            continue;
        const double distance = loop.DistanceXY(point);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return best;
}

} // namespace

bool GCNCLeadMatchesLoop(const GCNCLead& lead, const GeoBer& contour, double onContour, const GeoBer& loops,
                         size_t index, double reach) {
    size_t onPiece = 0;
    // Starting one past the last loop means that no real index can match when no loop is valid.
    size_t nearest = loops.segments.size();
    // The order matters: `nearest` is filled by the distance call and may be compared only after
    // it. Fine() absorbs rounding for a lead that sits exactly `reach` from its loop.
    return DistanceXYToRegion(contour, lead.position, onPiece) <= onContour &&
           DistanceXYToRegion(loops, lead.position, nearest) <= reach + Fine() && nearest == index;
}

bool GCNCLeadLiesNearPath(const GCNCLead& lead, const GeoSeg& path, double reach) {
    return path.DistanceXY(lead.position) <= reach + Fine();
}

GCNCLead* GCNCSetLeadForLoop(const GList& list, const GeoBer& contour, double onContour, const GeoBer& loops,
                             size_t index, double reach) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        // A hidden child is skipped whole, so leads inside a hidden sub-list are not found even if
        // they are displayed themselves.
        if (!child->IsDisplayed())
            continue;
        if (auto* lead = GObjectAs<GCNCLead>(child)) {
            // The search runs in list order and goes into a sub-list when it meets it, so the
            // first match wins, not the nearest. The pointer returned refers to an object still
            // held by the list.
            if (GCNCLeadMatchesLoop(*lead, contour, onContour, loops, index, reach))
                return lead;
        } else if (const auto* sub = GObjectAs<GList>(child)) {
            if (GCNCLead* found = GCNCSetLeadForLoop(*sub, contour, onContour, loops, index, reach))
                return found;
        }
    }
    return nullptr;
}

GCNCLead* GCNCSetLeadNearPath(const GList& list, const GeoSeg& path, double reach) {
    // The path must be closed here, a test that GCNCLeadLiesNearPath does not make for callers who
    // use it directly.
    if (!path.IsValid() || !path.IsClosed())
        return nullptr;
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (!child->IsDisplayed())
            continue;
        if (auto* lead = GObjectAs<GCNCLead>(child)) {
            if (GCNCLeadLiesNearPath(*lead, path, reach))
                return lead;
        } else if (const auto* sub = GObjectAs<GList>(child)) {
            if (GCNCLead* found = GCNCSetLeadNearPath(*sub, path, reach))
                return found;
        }
    }
    return nullptr;
}
