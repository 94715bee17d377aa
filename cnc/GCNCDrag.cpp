// The drag-knife set: construction, record, code generation with swivel arcs, the alignment of
// the blade and the lift over holding tabs.
#include "cnc/GCNCDrag.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCSetLookup.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLink.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

constexpr GNameCounter gDragNameCounter{1};

constexpr GeoVec3 kMarker[] = {{-1, 0, 0}, {1, 2, 0}, {1, 5, 0}, {-1, 5, 0}, {-1, 0, 0}};
constexpr GCNCMarkerLine kMarkerLines[] = {{{-1, 1, 0}, {1, 3, 0}}};

// Read from the global tolerance on each call, so it follows when that tolerance changes. With a
// tolerance of 0.01 it is 0.0001.
double Fine() {
    return 0.01 * gTolerance;
}

// A zero vector comes back unchanged instead of being divided by zero, so the result isn't
// guaranteed to have length 1.
GeoVec3 Unit(const GeoVec3& v) {
    const double length = GeoVec3Length(v);
    return length > 0.0 ? v * (1.0 / length) : v;
}

// Meant for unit vectors, where a small difference per component is close to the angle between
// them in radians. Opposite directions count as different.
bool SameTangent(const GeoVec3& a, const GeoVec3& b) {
    return std::fabs(a.x - b.x) <= Fine() && std::fabs(a.y - b.y) <= Fine() && std::fabs(a.z - b.z) <= Fine();
}

GeoVec3 AtHeight(GeoVec3 point, double z) {
    point.z = z;
    return point;
}

// The point of the curve nearest `point`, the curve first stretched far past its ends.
GeoVec3 NearestOnExtended(GeoSeg curve, const GeoVec3& point) {
    // The curve is passed by value, so the stretching leaves the caller's segment as it was.
    curve.ExtendBothEnds(14560.0);
    return curve.NearestPoint(point);
}

} // namespace

// The trail starts from the configured knife; a "trail" key in a record replaces it later.
GCNCDrag::GCNCDrag(std::string_view name) : GCNCSet(name), trail(gCNCConfig.dragknife) {}

GCNCDrag::GCNCDrag(const GeoVec3& markerPosition, std::string_view name)
    : GCNCSet(markerPosition, name), trail(gCNCConfig.dragknife) {}

// The members are listed by hand, so a new one must be added here or clones lose its value. The
// children are brought over by Clone, not here.
GCNCDrag::GCNCDrag(const GCNCDrag& other)
    : GCNCSet(other), trail(other.trail), align(other.align), right(other.right), cut(other.cut),
      swivel(other.swivel), tol(other.tol), num(other.num), feedxy(other.feedxy), feedz(other.feedz),
      program(other.program) {
    // The record keeps no relays: a copy (an edit, an undo state) carries them on.
    control = other.control;
}

GCNCDrag::~GCNCDrag() = default;

std::unique_ptr<GObject> GCNCDrag::Clone() const {
    std::unique_ptr<GCNCDrag> copy(new GCNCDrag(*this));
    copy->CopyChildrenFrom(*this);
    return copy;
}

std::string GCNCDrag::MakeDefaultName() {
    return BuildDefaultName(gTextNameDrag, gDragNameCounter);
}

void GCNCDrag::SetDefaultName() {
    AssignDefaultName(gTextNameDrag, gDragNameCounter);
}

void GCNCDrag::Draw(GDevice& device) {
    GCNCSetDrawMarker(*this, device, kMarker, kMarkerLines);
    GCNCSet::Draw(device);
}

// ---- Record -----------------------------------------------------------------------------------

namespace {

// The retract height is stored under the key "bstep", and the corner tolerance is an angle in
// radians, not a length.
constexpr GCNCRecordField<GCNCDrag> kDragFields[] = {
    GCNCField<GCNCDrag, &GCNCDrag::feedxy>(GCNCFeed("feedxy", 10)),
    GCNCField<GCNCDrag, &GCNCDrag::feedz>(GCNCFeed("feedz", 10)),
    GCNCField<GCNCDrag, &GCNCDrag::trail>(GCNCReal("trail", 10, "mm", "%.4f")),
    GCNCField<GCNCDrag, &GCNCDrag::align>(GCNCReal("align", 10, "mm", "%.4f")),
    GCNCField<GCNCDrag, &GCNCDrag::right>(GCNCFlag("right", 10)),
    GCNCField<GCNCDrag, &GCNCDrag::retractZ>(GCNCReal("bstep", 10, "mm", "%.4f")),
    GCNCField<GCNCDrag, &GCNCDrag::swivel>(GCNCReal("swivel", 10, "mm", "%.4f")),
    GCNCField<GCNCDrag, &GCNCDrag::cut>(GCNCReal("cut", 10, "mm", "%.4f")),
    GCNCField<GCNCDrag, &GCNCDrag::tol>(GCNCReal("tol", 10, "rad", "%.4f")),
    GCNCField<GCNCDrag, &GCNCDrag::num>(GCNCCount("num", 10, 1, kCNCMaxPasses)),
};

} // namespace

std::span<const GCNCRecordField<GCNCDrag>> GCNCDrag::RecordFields() {
    return kDragFields;
}

void GCNCDrag::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "CNCDRAG", version);
    GCNCSetWriteRecordHead(*this, file);
    GCNCWriteFields(file, RecordFields(), *this);
    GList::WriteRecord(file, container, version);
}

void GCNCDrag::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GCNCSetBeginRecordHead(*this);
    // Each key is offered to the common head first, and only those it doesn't take are looked up
    // among the knife's own fields. The children follow once the section is finished.
    ReadRecordSection(file, [&](const std::string& key) {
        if (!GCNCSetReadRecordHeadKey(*this, file, key))
            GCNCReadField(file, RecordFields(), key, *this);
    });
    GList::ReadRecord(file, container);
}

// ---- Code generation ----------------------------------------------------------------------------

double GCNCDrag::CutDepth() const {
    // The sign of the stored value doesn't matter: 2 and -2 both cut to -2.
    return -std::fabs(cut);
}

// Missing depth and missing feeds are alternatives, so at most one of them is listed; the travel
// height is checked on top of either.
std::vector<std::string> GCNCDrag::ParameterRefusals() const {
    std::vector<std::string> refusals;
    // A knife sent to an undefined depth would plunge to -9999; one without feeds would cut at
    // whatever feed the set before it left.
    if (!CNCIsDefined(cut))
        refusals.emplace_back(gTextErrorCncDepth.Text());
    else if (!GCNCFeedUsable(feedxy) || !GCNCFeedUsable(feedz))
        refusals.emplace_back(gTextCncFeedMissing.Text());
    // The knife travels sideways at the retract height: at or below the top it drags the blade
    // through the sheet.
    GCNCAddTravelHeightRefusals(retractZ, refusals);
    return refusals;
}

bool GCNCDrag::CanCut() const {
    return ParameterRefusals().empty();
}

bool GCNCDrag::BeginCode(GCNCCode*& list) {
    list = GCNCSetProgramOf(*this, program);
    if (!list)
        return false;
    GCNCSetOpenCode(*this, *list);
    if (GCNCSetRefuses(*this, *list, ParameterRefusals()))
        return false;
    // Placed after the refusal check, so an undefined feed never reaches the program.
    GCNCSetApplyFeeds(*list, feedxy, feedz);
    return true;
}

void GCNCDrag::GenerateCode() {
    GCNCCode* list = nullptr;
    if (!BeginCode(list) || !list)
        return;
    GCNCCodeEmitProcessesOff(*list);
    EmitRelayCommands(*list, true);
    EmitInitialLine(*list);
    {
        // The braces limit the lead scope to the body; it ends before the closing relay commands
        // are written.
        GCNCSetLeadScope leads(*this);
        GenerateBody(*list);
    }
    EmitRelayCommands(*list, false);
    EndCode(*list);
}

// Each loop is taken down through all its passes before the next loop begins, and the knife is
// lifted to the retract height once, after the last loop.
void GCNCDrag::GenerateForObject(GCNCCode& list, GObject& object) {
    if (!CanCut() || HandleNonContourChild(list, object))
        return;
    GObject* target = GCNCSetObjectToCut(*this, list, object);
    if (!target)
        return;
    objectName = target->Name();
    const GeoBer region = MachiningRegion(*target);
    if (region.segments.empty())
        return;
    // A count of 0 is treated as one pass, which also keeps the division for the pass depth valid.
    const uint32_t passes = std::max<uint32_t>(num, 1);
    // Runs from the last loop to the first; testing before the decrement lets the unsigned index
    // stop at 0. The loop is copied because choosing its start changes it.
    for (size_t index = region.segments.size(); index-- > 0;) {
        GeoSeg loop = region.segments[index];
        if (!loop.IsValid())
            continue;
        ChooseLoopStart(loop);
        for (uint32_t i = 1; i <= passes; ++i) {
            // With cut 3 and three passes the depths are -1, -2 and -3. The swivel height is never
            // below the pass: swivel 0.5 gives -0.5 in the first pass, while swivel 5 gives -1,
            // the pass depth itself, and so no lift at corners.
            const double depth = CutDepth() * static_cast<double>(i) / static_cast<double>(passes);
            CutPass(list, loop, depth, std::max(depth, -std::fabs(swivel)));
        }
    }
    RetractToRetractHeight(list);
}

// Puts the start of a closed loop inside a piece rather than on a corner, so that the loop closes
// where the direction doesn't jump. A lead near the path decides the place; without one, the piece
// lengths do. Open contours keep their start, since moving it would lose part of them.
void GCNCDrag::ChooseLoopStart(GeoSeg& loop) {
    if (!loop.IsClosed())
        return;
    if (const GCNCLead* lead = LeadNearPath(loop, gTolerance)) {
        loop.SetClosedStart(loop.NearestPoint(lead->position));
        return;
    }
    const std::vector<GeoSeg> pieces = loop.Explode();
    if (pieces.empty())
        return;
    const GeoSeg* longest = &pieces.front();
    for (const GeoSeg& piece : pieces) {
        const double length = piece.Length();
        // The first piece that is long enough wins, not the longest. With align 5 it must exceed
        // 6, and the start goes 5.5 along it.
        if (length > 1.2 * align) {
            loop.SetClosedStart(GCNCSubByLength(piece, 0.0, 1.1 * align).EndPoint());
            return;
        }
        if (length > longest->Length())
            longest = &piece;
    }
    // No piece is long enough, so the start goes near the end of the longest one: at 3.96 on a
    // piece of length 4.
    loop.SetClosedStart(GCNCSubByLength(*longest, 0.0, 0.99 * longest->Length()).EndPoint());
}

// Turns the contour wanted from the blade tip into the path of the knife axis, which runs ahead of
// the tip by the trail along the tangent. Corners become arcs round the tip, the first piece is
// entered through AlignApproach, and each piece is cut through CutWithTabs. axisEnd and
// previousTangent carry the knife's place and direction from one piece to the next.
void GCNCDrag::CutPass(GCNCCode& list, const GeoSeg& loop, double depth, double swivelZ) {
    const std::vector<GeoSeg> pieces = loop.Explode();
    const size_t m = pieces.size();
    if (m == 0)
        return;
    const bool closed = loop.IsClosed();
    // When swivel height and depth agree, the corner turns are made at full depth without any
    // vertical moves.
    const bool lift = std::fabs(swivelZ - depth) > Fine();
    const GeoVec3 up{0, 0, swivelZ - depth};
    const CNCMotionKind motion = CNCMotionKind::Rough;
    // Coinciding points produce no move, so callers needn't check whether there is any way to go.
    const auto cutTo = [&](const GeoVec3& from, const GeoVec3& to) {
        const GeoSeg line = GeoSegMakeLine(from, to);
        if (line.IsValid() && line.Length() >= Fine())
            EmitPath(list, line, motion);
    };
    GeoVec3 axisEnd;
    GeoVec3 previousTangent;
    // A closed loop takes one extra round that returns to piece 0 for the turn at the start
    // corner: four pieces run k from 0 to 4, and 4 % 4 is 0 again.
    for (size_t k = 0; closed ? k <= m : k < m; ++k) {
        const GeoSeg& piece = pieces[k % m];
        const GeoVec3 s = AtHeight(piece.StartPoint(), depth);
        const GeoVec3 ts = Unit(piece.StartTangent());
        const GeoVec3 axisStart = s + ts * trail;
        if (k > 0) {
            // Example with trail 0.25: a piece from (0,0) to (10,0) takes the axis from (0.25,0)
            // to (10.25,0). If the next piece goes towards +y, the axis swings round (10,0) to
            // (10,0.25) while the tip stays put.
            if (!SameTangent(ts, previousTangent)) {
                // Rounding can push the dot product of two unit vectors slightly past 1, where
                // acos has no value, hence the clamp. A turn no larger than tol still gets its
                // arc, but without lifting the blade.
                const bool sharp = std::acos(std::clamp(GeoVec3Dot(ts, previousTangent), -1.0, 1.0)) > tol;
                const bool raise = lift && sharp;
                if (raise)
                    cutTo(axisEnd, axisEnd + up);
                // The blade tip stays at the corner while the axis swings round it.
                const GeoVec3 corner = axisEnd - previousTangent * trail;
                // The cross product points up for a left turn and down for a right one, so the arc
                // takes the shorter way round.
                GeoVec3 turn = GeoVec3Cross(previousTangent, ts);
                if (GeoVec3Length(turn) < Fine())
                    turn = gUnitZ; // a turn back on itself: either way round is a half circle
                GeoVec3 arcEnd = axisStart;
                GeoSeg swivelArc = GeoSegMakeArcCenterStartEndSnap(corner, axisEnd, arcEnd, Unit(turn));
                if (raise)
                    swivelArc.Translate(up);
                if (swivelArc.IsValid() && swivelArc.Length() >= Fine())
                    EmitPath(list, swivelArc, motion);
                // The turn at the start corner that closes the loop only aligns the blade for
                // what follows, which brings it down itself: the knife stays at the contact depth.
                if (raise && k < m)
                    cutTo(axisStart + up, axisStart);
            }
        } else {
            // The direction is taken at the point of the piece nearest the axis start: on a line
            // this equals the start tangent, on an arc it is the direction a little further along.
            const GeoVec3 t0 = Unit(piece.TangentAt(piece.NearestParameter(axisStart)));
            // The approach ends at the contact depth when there is a run-in, or does nothing when
            // the knife already stands over the start; the move that follows brings it down to
            // this pass's depth.
            AlignApproach(list, loop, axisStart, t0);
            const GeoVec3 at = CurrentToolPosition();
            if (GeoVec3IsValid(at))
                cutTo(at, axisStart);
        }
        const GeoVec3 e = AtHeight(piece.EndPoint(), depth);
        const GeoVec3 te = Unit(piece.EndTangent());
        axisEnd = e + te * trail;
        previousTangent = te;
        // The extra round exists only for the corner turn above; piece 0 was cut when k was 0 and
        // must not be cut again.
        if (closed && k == m)
            break;
        GeoSeg path;
        if (piece.CurveType() == CURVE_CIRCLE) {
            // The axis runs on a circle about the same centre but a little larger, because it
            // stands off along the tangent: radius 10 with trail 1 gives about 10.05.
            const GeoVec3 centre = AtHeight(piece.Center(), depth);
            // The normal that turns the axis the way the piece runs.
            GeoVec3 normal = Unit(GeoVec3Cross(s - centre, ts));
            // On a full circle start and end coincide, so an arc defined by its two ends couldn't
            // describe it.
            if (piece.IsClosed()) {
                path = GeoSegMakeCircleCenterNormalStart(centre, normal, axisStart);
            } else {
                GeoVec3 end = axisEnd;
                path = GeoSegMakeArcCenterStartEndSnap(centre, axisStart, end, normal);
            }
        } else {
            path = GeoSegMakeLine(axisStart, axisEnd);
        }
        // Nothing is cut, but the end point and tangent are already set, so the next corner still
        // turns from the right place.
        if (!path.IsValid())
            continue;
        CollectPieceTabs(path);
        CutWithTabs(list, path, pathTabs);
        // The next turn starts from where the emitted path really ends, not from the calculated
        // point.
        axisEnd = path.EndPoint();
    }
}

// Brings the knife to the start along an arc at contact depth, so that the blade has swung into
// the cutting direction before it goes down. An align of practically zero skips the arc and heads
// for the start itself.
void GCNCDrag::AlignApproach(GCNCCode& list, const GeoSeg& loop, GeoVec3 start, const GeoVec3& tangent) {
    const GeoVec3 at = CurrentToolPosition();
    // Only x and y count. A further pass of a closed loop begins where the last one ended, so the
    // blade is already aligned and merely has to go deeper.
    if (GeoVec3IsValid(at) && std::fabs(start.x - at.x) <= gTolerance &&
        std::fabs(start.y - at.y) <= gTolerance)
        return;
    // Turning the normal over puts the offset, and with it the run-in, on the other side of the
    // contour.
    const GeoVec3 side = right ? GeoVec3{0, 0, -1} : gUnitZ;
    GeoVec3 target = start;
    GeoSeg alignment;
    if (std::fabs(align) >= Fine()) {
        // Changes the local copy only; the caller keeps its start point at cutting depth and makes
        // the descent itself.
        start.z = -std::fabs(swivel);
        // First guess: the point that lies the align length behind the start, straight against the
        // cutting direction.
        GeoVec3 b = start - tangent * align;
        const std::vector<GeoSeg> pieces = loop.Explode();
        if (!pieces.empty()) {
            // Only the first piece is offset, not the whole contour. The guess is moved onto the
            // result just when that is a single closed loop, otherwise it stays where it is.
            const GeoBer band = GeoSegOffsetLoop(pieces.front(), side, GeoCornerMode::Round, align).region;
            if (band.Count() == 1 && band.segments.front().IsValid() && band.segments.front().IsClosed())
                b = NearestOnExtended(band.segments.front(), b);
            const GeoBer wide =
                GeoSegOffsetLoop(pieces.front(), side, GeoCornerMode::Round, 1.5 * trail).region;
            // This second shift starts from the outcome of the first, so where this offset exists
            // it has the last word on the position.
            if (!wide.segments.empty() && wide.segments.front().IsValid())
                b = NearestOnExtended(wide.segments.front(), b);
        }
        // The offset contours needn't lie at contact depth, so the height is restored before the
        // arc is built.
        b.z = start.z;
        // Leaving the start against the tangent and turning towards B, run backwards: the arc
        // from B arrives at the start along the tangent.
        const GeoSeg back = GeoSegMakeLine(start + tangent, start);
        alignment = GeoSegMakeTangentArcFrom(back, b);
        // Without a valid arc the target remains the start point, and the knife goes there
        // directly.
        if (alignment.IsValid()) {
            alignment.Reverse();
            target = alignment.StartPoint();
        }
    }
    RapidTo(list, at, target);
    // The position is read again instead of being assumed: any distance the rapid left to the
    // target is covered by a feed move.
    const GeoVec3 now = CurrentToolPosition();
    if (GeoVec3IsValid(now) && GeoVec3Distance(now, target) >= Fine())
        EmitPath(list, GeoSegMakeLine(now, target), CNCMotionKind::Rough);
    if (alignment.IsValid())
        EmitPath(list, alignment, CNCMotionKind::Rough);
}

// Refills pathTabs for one axis path from the tabs in tabScratch, sorted along the path and
// thinned out; whatever the previous piece left is dropped first.
void GCNCDrag::CollectPieceTabs(const GeoSeg& piece) {
    pathTabs.DeleteAll();
    struct Found {
        const GCNCTab* tab;
        double u;
    };
    std::vector<Found> found;
    for (GObject* child = tabScratch.FirstChild(); child; child = child->Next()) {
        const auto* tab = GObjectAs<GCNCTab>(child);
        if (!tab)
            continue;
        // The axis leads the tip by the trail, so it reaches a tab that much later: a tab at 20
        // with trail 0.25 is handled at 20.25.
        const double u = piece.NearestParameter(tab->position) + trail;
        const GeoVec3 p = piece.PointAt(u);
        // Because of that shift, a tab lying exactly on a straight path is one trail away from the
        // point; the fine tolerance absorbs rounding. Tabs farther off belong to other pieces.
        if (std::hypot(p.x - tab->position.x, p.y - tab->position.y) <= trail + Fine())
            found.push_back({tab, u});
    }
    // The filter below compares neighbours and the cutting only moves forward, so both need the
    // order along the path. Tabs at the same place keep their list order.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.u < b.u; });
    // A tab that would overlap the one kept before it is left out.
    std::vector<Found> kept;
    for (const Found& entry : found) {
        // The full widths are added, not the halves: tabs 4 and 6 wide need 10 between their
        // centres, so at a distance of 8 the second is dropped.
        if (!kept.empty() &&
            GCNCTabWidth(*kept.back().tab) + GCNCTabWidth(*entry.tab) > std::fabs(entry.u - kept.back().u))
            continue;
        kept.push_back(entry);
    }
    for (const Found& entry : kept) {
        // The parameter is written to a clone, which pathTabs then owns; the tabs in tabScratch
        // stay unchanged for the next piece.
        std::unique_ptr<GObject> copy = entry.tab->Clone();
        static_cast<GCNCTab*>(copy.get())->pathParam = entry.u;
        pathTabs.InsertOwnedAfter(std::move(copy), pathTabs.LastChild());
    }
}

void GCNCDrag::CutWithTabs(GCNCCode& list, const GeoSeg& piece, const GList& tabs) {
    if (!piece.IsValid())
        return;
    // Everything before t has been dealt with; it moves to the end of each raised tab.
    double t = piece.t0;
    // The full depth, not that of the current pass, because a tab's height is measured up from the
    // bottom of the finished cut.
    const double depthTop = CutDepth();
    const auto part = [&](double a, double b) {
        GeoSeg out;
        piece.SubSegment(a, b, out);
        return out;
    };
    for (GObject* child = tabs.FirstChild(); child; child = child->Next()) {
        const auto* tab = GObjectAs<GCNCMillTab>(child);
        if (!tab)
            continue;
        const double u = piece.NearestParameter(tab->position) + trail;
        const double zp = piece.PointAt(u).z;
        // With cut 3, a tab height of 1 gives a top of -2. A height of 2.8 would give -0.2, which
        // a swivel depth of 0.5 limits to -0.5.
        double top = depthTop + GCNCMillTabHeight(*tab);
        // Over a tab the knife rises no higher than its contact depth: above it the blade would
        // leave the material and lose its direction.
        if (top >= depthTop)
            top = std::min(-std::fabs(swivel), top);
        // This pass runs at or above the tab's top and cuts straight through: with a top of -2 the
        // passes at -1 and -2 are unaffected, and only the one at -3 rises.
        if (top <= zp)
            continue;
        const double w = GCNCTabWidth(*tab);
        // The limits keep the tab inside what is left of the piece: it can't reach back over a
        // finished stretch, and at either end of the piece it is cut short.
        const double ta = std::clamp(u - 0.5 * w, t, piece.t1);
        const double tb = std::clamp(u + 0.5 * w, ta, piece.t1);
        const GeoSeg pre = part(t, ta);
        const GeoSeg mid = GeoSegMakeRamp(part(ta, tb), top, top);
        EmitPathIfValid(list, pre, CNCMotionKind::Rough);
        if (mid.IsValid() && mid.Length() >= Fine()) {
            // A tab that begins right where the last stretch ended leaves nothing in front of it,
            // so the rise then starts from the path point itself.
            const GeoVec3 from = pre.IsValid() ? pre.EndPoint() : piece.PointAt(ta);
            // A straight rise to the tab's top, the crossing at constant height and a straight
            // descent back to the path.
            EmitPath(list, GeoSegMakeLine(from, mid.StartPoint()), CNCMotionKind::Rough);
            EmitPath(list, mid, CNCMotionKind::Rough);
            EmitPath(list, GeoSegMakeLine(mid.EndPoint(), piece.PointAt(tb)), CNCMotionKind::Rough);
        }
        t = tb;
    }
    // The stretch behind the last raised tab, or the whole piece when no tab had to be raised.
    EmitPathIfValid(list, part(t, piece.t1), CNCMotionKind::Rough);
}

// Only the path and the tabs matter here; the second segment and the pass kind have no influence
// on how the knife crosses a tab.
void GCNCDrag::EmitPathWithTabs(GCNCCode& list, const GeoSeg& path, const GeoSeg&, CNCPassKind, GList& tabs) {
    CutWithTabs(list, path, tabs);
}
