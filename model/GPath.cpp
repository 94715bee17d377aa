// Paths and loops: building from kernel curves, the region of the chain, drawing, transforms,
// picking and breaking up.
#include "model/GPath.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/DrawStyle.h"
#include "model/GArc.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GLine.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GRecordKeywords.h"
#include "model/GSelection.h"
#include "model/GStoreDevice.h"
#include "model/LocalizedText.h"

namespace {

constexpr GNameCounter gPathNameCounter{1};
constexpr GNameCounter gLoopNameCounter{1};

bool PointsTouch(const GeoVec3& a, const GeoVec3& b) {
    return std::fabs(a.x - b.x) < gTolerance && std::fabs(a.y - b.y) < gTolerance &&
           std::fabs(a.z - b.z) < gTolerance;
}

void FlipPiece(GeoSeg& piece) {
    piece = GeoSegReversed(piece);
}

// The one-contour region of the compound of the chain; the compound takes the chain's curves
// over instead of cloning them (the chain is used up).
GeoBer CompoundRegion(std::vector<GeoSeg>&& chain) {
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeCompoundTaking(std::move(chain)));
    return region;
}

bool ParentShownForMarks(const GObject& object) {
    const GObject* parent = object.Parent();
    return !parent || parent->HasRole(GObjectRole::Plane) || GObjectIsShownAndDrawable(parent);
}

} // namespace

// ---- Building -------------------------------------------------------------------------------

std::vector<GeoSeg> GListChildContours(const GList& list) {
    std::vector<GeoSeg> contours;
    contours.reserve(static_cast<size_t>(list.ChildCount()));
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        contours.push_back(child->GetContour());
    return contours;
}

namespace {

// Turns round the pieces that run against the chain (see GPathJoinPieceEnds); returns how many
// were turned.
int JoinPieceEnds(std::span<GeoSeg> pieces) {
    int flipped = 0;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const GeoVec3 start = pieces[i].StartPoint();
        const GeoVec3 end = pieces[i].EndPoint();
        if (i == 1) {
            // The first piece runs the wrong way when only its start meets the second piece. When
            // its end meets it too (a closed chain of two pieces, a line out and back) the chain
            // already runs on from its end: flipping it there would turn the whole chain round,
            // so that a closed path read back would run the other way from the one written.
            const GeoVec3 firstStart = pieces[0].StartPoint();
            const GeoVec3 firstEnd = pieces[0].EndPoint();
            const bool startMeets = PointsTouch(firstStart, start) || PointsTouch(firstStart, end);
            const bool endMeets = PointsTouch(firstEnd, start) || PointsTouch(firstEnd, end);
            if (startMeets && !endMeets) {
                FlipPiece(pieces[0]);
                ++flipped;
            }
        }
        // A piece runs against the chain when its end meets the end before it. A closed piece
        // (a full circle) meets it with both ends and runs on from its start as it is: turning
        // it would only turn its sense, at every rebuild again.
        const GeoVec3 previousEnd = pieces[i - 1].EndPoint();
        if (PointsTouch(end, previousEnd) && !PointsTouch(start, previousEnd)) {
            FlipPiece(pieces[i]);
            ++flipped;
        }
    }
    return flipped;
}

// The children's contours when every child is a line or an arc piece that runs on from the one
// before it, as the pieces of a path are written; empty otherwise.
std::vector<GeoSeg> ChainOfPieceChildren(const GList& list) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        const bool piece = dynamic_cast<GLine*>(child) || dynamic_cast<GArc*>(child);
        if (!piece || !child->GetContour().IsValid())
            return {};
    }
    std::vector<GeoSeg> contours = GListChildContours(list);
    std::vector<GeoSeg> joined = contours;
    if (contours.empty() || JoinPieceEnds(joined) != 0)
        return {};
    return contours;
}

} // namespace

void GPathJoinPieceEnds(std::span<GeoSeg> pieces) {
    JoinPieceEnds(pieces);
}

int GPathCreateSegmentObjects(GGroup& group, std::span<const GeoSeg> pieces, int& counter, bool unnamed) {
    int made = 0;
    for (const GeoSeg& piece : pieces) {
        if (!piece.IsValid())
            continue;
        const int type = piece.CurveType();
        std::unique_ptr<GObject> object;
        if (GeoIsStraightType(type)) {
            object = std::make_unique<GLine>(piece, unnamed ? std::string_view{} : gTextNameLine.Text());
        } else if (type == CURVE_CIRCLE) {
            object = std::make_unique<GArc>(piece, unnamed ? std::string_view{} : gTextNameArc.Text());
            object->SetCachedBox(GBox2{});
        } else if (type == CURVE_ELLIPSE || type == CURVE_CUBIC || type == CURVE_BEZIER2 ||
                   type == CURVE_BEZIER3) {
            const std::vector<GeoSeg> fitted = GeoSegFitArcs(piece, std::min(gArcFitTolerance, kPathCurveTolerance), true);
            made += GPathCreateSegmentObjects(group, fitted, counter, unnamed);
            continue;
        } else if (type == CURVE_COMPOUND) {
            const std::vector<GeoSeg> split = piece.ExplodeOneLevel();
            made += GPathCreateSegmentObjects(group, split, counter, unnamed);
            continue;
        } else {
            continue; // helices, involutes and the rest have no object of their own
        }
        // The object takes its id (and its default name when unnamed) as a fresh copy would.
        object->NewId(false);
        group.InsertOwnedAfter(std::move(object));
        ++made;
        ++counter;
    }
    return made;
}

int GPathBuildSegments(GGroup& group, std::span<const GeoSeg> chain, bool unnamed) {
    // The chain may hold the group's own contours: take the pieces before the children go. A
    // chain of one curve is its own compound, which needs no copy of its own.
    GeoSeg compound;
    if (chain.size() != 1)
        compound = GeoSegMakeCompound(chain);
    const GeoSeg& joined = chain.size() == 1 ? chain.front() : compound;
    if (joined.PieceCount() <= 0 || !joined.IsValid()) {
        GeoBer region(joined, gUnitZ);
        group.DeleteAll();
        group.ReleaseRenderCache();
        group.StoreRegion(std::move(region), true);
        return 0;
    }
    std::vector<GeoSeg> pieces = joined.ExplodeOneLevel();
    group.DeleteAll();
    group.ReleaseRenderCache();
    GPathJoinPieceEnds(pieces);
    int counter = 0;
    GPathCreateSegmentObjects(group, pieces, counter, unnamed);
    // Lines and arcs become one child each holding a copy of the piece: the pieces are then the
    // children's contours, and the region can take them instead of fresh copies.
    const bool onePerPiece = std::all_of(pieces.begin(), pieces.end(), [](const GeoSeg& piece) {
        return piece.IsValid() && (GeoIsStraightType(piece.CurveType()) || piece.CurveType() == CURVE_CIRCLE);
    });
    std::vector<GeoSeg> contours = onePerPiece ? std::move(pieces) : GListChildContours(group);
    const auto count = static_cast<int>(contours.size());
    group.StoreRegion(CompoundRegion(std::move(contours)), true);
    return count;
}

// ---- GPath ----------------------------------------------------------------------------------

GPath::GPath(std::string_view name) : GGroup(name, false) {
    SetFlags(GOF_UNIT | GOF_RIGID, true);
}

GPath::GPath(const GeoSeg& curve, std::string_view name) : GPath(name) {
    if (curve.IsValid())
        m_pieceCount = GPathBuildSegments(*this, std::span<const GeoSeg>(&curve, 1), false);
}

GPath::GPath(std::span<const GeoSeg> curves, std::string_view name) : GPath(name) {
    if (!curves.empty())
        m_pieceCount = GPathBuildSegments(*this, curves, false);
}

GPath::GPath(const GPath& other) : GGroup(other) {}

std::unique_ptr<GObject> GPath::Clone() const {
    auto copy = std::unique_ptr<GPath>(new GPath(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

std::string GPath::MakeDefaultName() {
    return BuildDefaultName(gTextNamePath, gPathNameCounter);
}

void GPath::SetDefaultName() {
    AssignDefaultName(gTextNamePath, gPathNameCounter);
}

void GPath::Notify(const GNotification& notification) {
    if (notification.code == GNotifyCode::NOTIFY_REPLACE_ID) {
        uint64_t id = GetId();
        if (notification.ReplaceIn(id)) {
            SetId(id);
            // The children are generated: they take fresh ids with the path.
            ForEachChild([](GObject* child) { child->NewId(false); });
            return;
        }
    }
    ForEachChild([&](GObject* child) { child->Notify(notification); });
}

void GPath::PropagateModified() {
    if (HasState(GSF_MODIFIED) && Parent())
        Parent()->SetModified(true);
}

void GPath::SetOn(bool on) {
    GObject::SetOn(on);
    ForEachChild([&](GObject* child) { child->SetOnAll(on); });
}

void GPath::SwitchOn(bool on) {
    GObject::SwitchOn(on);
    ForEachChild([&](GObject* child) { child->SetOn(on); });
}

GBox2 GPath::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    GBox2 box;
    ForEachChild([&](GObject* child) {
        auto* segment = dynamic_cast<GSegment*>(child);
        if (!segment)
            return;
        const GBox2 childBox =
            dynamic_cast<GLine*>(child) ? segment->EndPointsBoxIn(frame) : segment->SampledBoxIn(frame);
        box.Union(childBox);
    });
    StoreBox(box);
    return box;
}

void GPath::Regenerate(GModelContainer*) {
    SetState(GSF_MODIFIED, false);
}

void GPath::UpdateViewState(const GObject* activePlane, uint64_t filter) {
    ForEachChild([&](GObject* child) { child->UpdateViewState(activePlane, filter); });
    GObject::UpdateViewState(activePlane, filter);
}

bool GPath::MatchesFilter(uint64_t filter) const {
    return (filter & 0xFFFFFFFFu & 0x100fff) != 0;
}

void GPath::Draw(GDevice& device) {
    const GPen pen = GetEffectivePen();
    device.SwapPen(pen);
    ForEachChild([&](GObject* child) { device.DrawSegment(child->GetContour()); });
    const bool bold = DrawMode() == GDrawMode::DRAW_BOLD;
    if (!(IsDisplayed() && ParentShownForMarks(*this) && HasFlag(GOF_PICKABLE) && bold))
        return;
    const GeoSeg& contour = GetContour();
    if (GeoVec3Equal(contour.StartPoint(), contour.EndPoint()))
        return;
    device.SetFillColour(CurrentDrawStyle().background);
    device.DrawMarker(contour.StartPoint());
    device.DrawMarker(contour.EndPoint());
}

void GPath::DrawCached(GDevice& device) {
    GRenderTemplate& drawing =
        GStoreDeviceCachedDrawing(m_renderTemplate, device, [this](GDevice& store) { Draw(store); });
    device.SwapPen(CachedDrawingPen());
    drawing.Replay(device);
    const GDrawMode mode = DrawMode();
    const bool marked = IsEmphasised() || mode == GDrawMode::DRAW_BOLD || mode == GDrawMode::DRAW_BOLD2;
    if (marked && IsDisplayed() && ParentShownForMarks(*this) && HasFlag(GOF_PICKABLE))
        DrawPoints(device);
}

void GPath::ReleaseRenderCache() {
    m_renderTemplate.reset();
    GGroup::ReleaseRenderCache();
}

void GPath::SetModified(bool modified) {
    if (modified)
        m_renderTemplate.reset();
    GGroup::SetModified(modified);
}

void GPath::SetPen(const GPen& pen) {
    m_renderTemplate.reset();
    GGroup::SetPen(pen);
}

void GPath::SetFillColour(const GColour& fill) {
    m_renderTemplate.reset();
    GGroup::SetFillColour(fill);
}

void GPath::TransformSelected(const TransformRequest& request) {
    if (GGroupTransformBlocked(this))
        return;
    if ((SelectableMask() & (SelectableMask() & SelectionMark())) == 0 && m_pickMark == 0)
        return;
    GObjectTransformWhole(*this, request);
}

void GPath::Reverse() {
    // A reversed child may count as the same curve and report no change: drop the drawing here.
    m_renderTemplate.reset();
    ReverseChildOrder();
    ForEachChild([](GObject* child) { child->SetContour(GeoSegReversed(child->GetContour())); });
    m_region.ReverseDirection();
}

void GPath::ReverseDirection() {
    if (!GGroupTransformBlocked(this))
        Reverse();
}

bool GPath::LiesInPlane(const GeoPlane& plane) const {
    return GetContour().TransformedCopy(GetChildFrame()).LiesInPlane(plane);
}

uint64_t GPath::NearestLoopId(const GeoVec3&) {
    return GetId();
}

GObject* GPath::FindSegmentAt(const GeoVec3& point) {
    for (GObject* child = FirstChild(); child; child = child->Next()) {
        if (auto* path = dynamic_cast<GPath*>(child)) {
            if (GObject* found = path->FindSegmentAt(point))
                return found;
        } else if (child->GetContour().DistanceTo(point) <= gTolerance) {
            return child;
        }
    }
    return nullptr;
}

std::string GPath::HitText(const std::string& name, uint64_t snapKind) {
    switch (snapKind) {
    case 2:
    case 4:
    case 2048:
        return name + std::string(gTextSnapCtrl.Text());
    case 16:
        return name + std::string(gTextSnapMid.Text());
    case 32:
        return name + std::string(gTextSnapCenter.Text());
    case 1024:
        return name + std::string(gTextSnapApex.Text());
    case 64:
        return std::string(gTextSnapTan.Text());
    case 256:
        return std::string(gTextSnapPerp.Text());
    case 512:
        return std::string(gTextSnapSect.Text());
    default:
        return name;
    }
}

GObject* GPath::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (this == record.excludedFirst || this == record.excludedSecond)
        return nullptr;
    if (!GObjectIsShownAndDrawable(this))
        return GList::Pick(pickLine, tolerance, record);
    if (!PickOnContour(pickLine, tolerance, record))
        return nullptr;
    const GeoSeg& contour = GetContour();
    if (!contour.IsClosed()) {
        if (GeoVec3Equal(record.hitPoint, contour.StartPoint()))
            record.infoText = GetName() + std::string(gTextSnapStart.Text());
        if (GeoVec3Equal(record.hitPoint, contour.EndPoint()))
            record.infoText = GetName() + std::string(gTextSnapEnd.Text());
    }
    return this;
}

GObject* GPath::PickOnContour(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    m_pickMark = 0;
    SnapQuery query;
    query.pickLine = pickLine;
    query.tolerance = tolerance;
    query.context = &record;
    const SnapResult snap = FindSnapPoint(query);
    if (!snap.found)
        return nullptr;
    if (!HitListInsert(record, this, snap.distance - 0.2 * record.pickUnit, snap.point, FilterBits()))
        return nullptr;
    m_pickMark = 1;
    record.hitSegment = GeoBerNearestSegment(m_region, snap.point).segment;
    record.snappedPart = dynamic_cast<GSegment*>(FindSegmentAt(snap.point));
    record.snapKind = snap.snapKind;
    record.infoText = HitText(GetName(), snap.snapKind);
    return this;
}

std::unique_ptr<GObject> GPath::NewBreakUpGroup() const {
    std::unique_ptr<GObject> group = GGroup(GetName()).CloneWithNewId(false);
    group->SetFlags(GOF_RIGID, true);
    return group;
}

void GPath::SelectInRect(SelectionBox& box) {
    if (!IsDisplayed() || !ParentShownForMarks(*this) || !Parent() || !HasFlag(GOF_PICKABLE))
        return;
    if (!box.window.IsEmpty() && box.Contains(GetCachedBox()))
        box.Apply(this, 0xFFFFFFFFu, -1);
}

const GeoSeg& GPath::GetContour() const {
    if (m_region.Count() == 0)
        return GObject::GetContour();
    return m_region.SegmentAt(0);
}

void GPath::SetContour(const GeoSeg& contour) {
    const std::vector<GeoSeg> pieces = contour.ExplodeOneLevel();
    GPathBuildSegments(*this, pieces, false);
    SetModified(true);
}

void GPath::BuildRegion() {
    StoreRegion(CompoundRegion(GListChildContours(*this)), true);
}

void GPath::ReadChildrenAndRebuild(std::FILE* file, GModelContainer* container) {
    // The pieces of one path share their kind's name: a renaming read must not number them.
    // A path read on its own gets a context of its own for the block.
    GRecordReadContext ownContext;
    std::optional<GRecordReadScope> ownScope;
    if (!GRecordCurrentReadContext())
        ownScope.emplace(ownContext);
    GRecordReadContext& context = *GRecordCurrentReadContext();
    const bool keptNames = std::exchange(context.piecesKeepNames, true);
    GList::ReadRecord(file, container);
    context.piecesKeepNames = keptNames;
    if (ownScope && !ownContext.failed)
        GRecordRenamePending(*this, container);
    // The pieces stay as they were written (their names, flags and ids, and neighbouring arcs
    // of one circle as separate pieces); only the region is built from them. Children of other
    // kinds, or pieces that run against the chain, are rebuilt into a chain of lines and arcs.
    std::vector<GeoSeg> pieces = ChainOfPieceChildren(*this);
    if (!pieces.empty()) {
        ReleaseRenderCache();
        StoreRegion(CompoundRegion(std::move(pieces)), true);
        return;
    }
    const std::vector<GeoSeg> contours = GListChildContours(*this);
    GPathBuildSegments(*this, contours, false);
}

bool GPath::BreakUp() {
    if (IsEmpty())
        return false;
    std::unique_ptr<GObject> owned = NewBreakUpGroup();
    auto* target = static_cast<GGroup*>(owned.get());
    while (GObject* child = FirstChild()) {
        std::unique_ptr<GObject> moved = Unlink(child);
        moved->SetName(moved->MakeDefaultName());
        target->InsertOwnedAfter(std::move(moved));
    }
    InsertOwnedAfter(std::move(owned));
    return true;
}

// ---- GLoop ----------------------------------------------------------------------------------

GLoop::GLoop(std::string_view name) : GPath(name) {}

GLoop::GLoop(const GeoSeg& curve, std::string_view name) : GPath(curve, name) {
    MakeCounterClockwise(GeoSegWinding(GetContour(), gUnitZ));
}

GLoop::GLoop(std::span<const GeoSeg> curves, std::string_view name) : GPath(curves, name) {
    MakeCounterClockwise(GeoSegChainWinding(static_cast<int>(curves.size()), curves.data(), gUnitZ));
}

GLoop::GLoop(const GLoop& other) : GPath(other), m_inner(other.m_inner) {}

void GLoop::MakeCounterClockwise(int winding) {
    if (winding < 0 && !GGroupTransformBlocked(this))
        Reverse();
    m_inner = false;
}

std::unique_ptr<GObject> GLoop::Clone() const {
    auto copy = std::unique_ptr<GLoop>(new GLoop(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

std::string GLoop::MakeDefaultName() {
    return BuildDefaultName(gTextNameLoop, gLoopNameCounter);
}

void GLoop::SetDefaultName() {
    AssignDefaultName(gTextNameLoop, gLoopNameCounter);
}

std::unique_ptr<GObject> GLoop::Detach() {
    m_inner = false;
    auto* parent = dynamic_cast<GList*>(Parent());
    if (!parent)
        return nullptr;
    if (GModelContainer* container = GObjectKernova(this))
        container->ForgetObject(this);
    return parent->Unlink(this);
}

bool GLoop::MatchesFilter(uint64_t filter) const {
    return (filter & 0xFFFFFFFFu & 0x200fff) != 0;
}

GPen GLoop::CachedDrawingPen() const {
    GPen pen = GetEffectivePen();
    if (m_inner)
        pen.colour.Lighten();
    return pen;
}

void GLoop::Draw(GDevice& device) {
    const GPen pen = CachedDrawingPen();
    device.SwapPen(pen);
    const GeoSeg& contour = GetContour();
    if (!contour.IsValid())
        return;
    // The device flattens the contour itself, growing its buffer until the chord tolerance is
    // met, so a long loop is never cut short.
    const GObject* parent = Parent();
    if (GObjectFillsRegion(pen) && !(parent && parent->HasRole(GObjectRole::Area)))
        device.FillRegion(GeoBer(contour, gUnitZ));
    device.DrawSegment(contour);
}

void GLoop::Mirror(const GeoGrd& line) {
    if (GGroupTransformBlocked(this))
        return;
    GObject::Mirror(line); // the reference positions
    ForEachChild([&](GObject* child) { child->Mirror(line); });
    ReverseChildOrder();
    ForEachChild([](GObject* child) { child->SetContour(GeoSegReversed(child->GetContour())); });
    const GeoPlane plane = GeoPlaneFromPointNormal(line.origin, GeoVec3Cross(line.direction, gUnitZ));
    m_region.MirrorInPlane(plane);
}
