// The model container's construction guides: the guide list, the guide operations of the
// tools and the view keys, the automatic guides and their deletion.
#include <string>

#include "model/GGuide.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

// The unchecked cast relies on guideList_ holding nothing but a GGuideList, which is what
// EnsureGuideList stores. Null stays null.
GGuideList* GKernova::GuideList() const {
    return static_cast<GGuideList*>(guideList_);
}

// Returns the existing list or creates one in the first home that fits: the container of the
// current object's plane, that of the open group's plane, the open group itself, then the root.
// Without a live root the result is null, and WithGuideList then does nothing.
GGuideList* GKernova::EnsureGuideList() {
    GKernovaActivation active(*this);
    if (guideList_)
        return GuideList();
    GRoot* root = LiveRoot();
    if (!root)
        return nullptr;
    GObject* current = root->UpdateCurrentObject();
    // A container that is no GList turns into null here, which passes the search on to the next
    // candidate.
    GList* home = current ? dynamic_cast<GList*>(GObjectContainingPlane(current)) : nullptr;
    if (!home && openGroup_)
        home = dynamic_cast<GList*>(GObjectContainingPlane(openGroup_));
    if (!home)
        home = openGroup_;
    if (!home)
        home = root;
    // The home takes over ownership and guideList_ is a plain pointer into it, so whatever removes
    // the list must also reset that pointer.
    GObject* placed = home->InsertOwnedBefore(std::make_unique<GGuideList>());
    guideList_ = static_cast<GList*>(placed);
    return GuideList();
}

namespace {

// Runs one guide operation on the guide list, created when missing, and opens its box; the
// guides made take the container's active layer and pens.
template <class Operation> void WithGuideList(GKernova& kernova, Operation operation) {
    GKernovaActivation active(kernova);
    GGuideList* list = kernova.EnsureGuideList();
    if (!list)
        return;
    operation(*list);
    list->InvalidateBox();
}

} // namespace

void GKernova::AddGuidePoint(const GeoVec3& point, std::string_view label) {
    WithGuideList(*this, [&](GGuideList& list) { list.AddPoint(point, label); });
}

void GKernova::AddGuideLine(const GeoVec3& p, const GeoVec3& q, std::string_view label) {
    WithGuideList(*this, [&](GGuideList& list) { list.AddLine(p, q, label); });
}

void GKernova::AddGuideStraight(const GeoVec3& point, const GeoVec3& direction, std::string_view label) {
    WithGuideList(*this, [&](GGuideList& list) { list.AddStraight(point, direction, label); });
}

// The second point gives just the direction: (1, 2) and (4, 6) make a straight through (1, 2)
// along (3, 4).
void GKernova::AddGuideThroughPoints(const GeoVec3& p, const GeoVec3& q, std::string_view label) {
    AddGuideStraight(p, q - p, label);
}

void GKernova::AddGuideHorizontal(const GeoVec3& point) {
    AddGuideStraight(point, gUnitX, "X");
}

void GKernova::AddGuideVertical(const GeoVec3& point) {
    AddGuideStraight(point, gUnitY, "Y");
}

void GKernova::AddGuideCross(const GeoVec3& point) {
    AddGuideHorizontal(point);
    AddGuideVertical(point);
}

void GKernova::AddGuideCircle(double radius, const GeoVec3& centre, std::string_view label) {
    WithGuideList(*this, [&](GGuideList& list) { list.AddCircle(radius, centre, label); });
}

void GKernova::AddGuideFromCurve(const GeoSeg& segment, std::string_view label) {
    WithGuideList(*this, [&](GGuideList& list) { GGuideAddFromCurve(list, segment, std::string(label)); });
}

// Works on the same guide history as AddGuidesAtInput, so guides made by one are known to the
// other until DeleteGuides clears it.
void GKernova::AddGuidesForSnappedCurve(const GGuideHit& hit) {
    WithGuideList(*this, [&](GGuideList& list) { GGuideAddForSnappedCurve(list, guideHistory_, hit); });
}

void GKernova::AddGuidesAtInput(const GGuideHit& hit) {
    WithGuideList(*this, [&](GGuideList& list) { GGuideAddAtInput(list, guideHistory_, hit); });
}

void GKernova::AddGuidesAtInput(GEditGuideContext& context) {
    // A rotation gets its circle and cross from BeginDrag, so no further guides are added at the
    // input point.
    if (TransformKind() == GDragMode::Rotate)
        return;
    GGuideHit hit;
    if (!view_->hitList_.empty())
        hit = GGuideHit::FromPickHit(view_->hitList_.front());
    // A valid input point overrides the picked one, while the rest of the hit still comes from the
    // front entry of the hit list. With a pick at (2, 0) and an input point at (3, 1), the hit
    // keeps its other data but lies at (3, 1).
    if (GeoVec3IsValid(context.inputPoint))
        hit.point = context.inputPoint;
    if (!GeoVec3IsValid(hit.point))
        return;
    AddGuidesAtInput(hit);
}

void GKernova::DeleteGuides() {
    if (!guideList_)
        return;
    GList* guides = guideList_;
    // The input state, the remembered references and the selection must let go of the list before
    // it is deleted, or they would keep a pointer to a destroyed object.
    ResetInputState();
    ForgetObject(guides);
    if (guides->SelectedBits() != 0 && GObjectIsEditable(guides))
        selection_->SetSelected(guides, 0, nullptr);
    // A list that may not be deleted stays in its home, but the container drops it either way, so
    // the next guide opens a new list.
    if (guides->IsDeletable())
        delete guides;
    guideList_ = nullptr;
    guideHistory_.Clear();
}

// ---- Guides of the view keys at the input point ----------------------------------------------

namespace {

// The guides a key places at the input point: the operation gets the input point in the
// working frame; afterwards the guide list is refreshed and the overlay drawn anew.
template <class Place> void PlaceKeyGuides(GKernova& kernova, Place place) {
    // The input point is read once and handed to the operation. An invalid position ends the key
    // press without guides or redraw; with a valid one the refresh follows even if the operation
    // placed nothing.
    const InputPoint input = kernova.View().InputPointInPlane();
    if (!GeoVec3IsValid(input.position))
        return;
    place(input);
    kernova.RefreshGuides();
    kernova.View().ClearOverlayDrawn();
    kernova.View().Redraw();
}

GeoVec3 TangentAt(const GeoSeg& segment, const GeoVec3& point) {
    return segment.TangentNearPoint(point);
}

} // namespace

void GKernova::AddCentreGuidePoint() {
    PlaceKeyGuides(*this, [this](const InputPoint& input) {
        if (!input.segment.IsValid())
            return;
        // The curve may consist of several pieces, so the one near the input point is asked for
        // its centre. On a rounded corner the arc gives a point, while the straight sides beside
        // it give none.
        const GeoSeg nearest = input.segment.PieceNearPoint(input.position);
        if (nearest.CurveType() == CURVE_CIRCLE)
            AddGuidePoint(nearest.Center(), gTextSnapCenter.Text());
    });
}

void GKernova::AddBisectorGuides() {
    PlaceKeyGuides(*this, [this](const InputPoint& input) {
        if (!input.segment.IsValid() || !input.secondSegment.IsValid())
            return;
        const GeoVec3 first = TangentAt(input.segment, input.position);
        const GeoVec3 second = TangentAt(input.secondSegment, input.position);
        // The sum of two tangents of equal length halves the angle between them: (1, 0, 0) and (0,
        // 1, 0) give (1, 1, 0), and the cross product with the z axis gives the second bisector
        // (1, -1, 0).
        GeoVec3 bisector = first + second;
        // Opposite tangents cancel out and would leave no direction. For (1, 0, 0) and (-1, 0, 0)
        // the difference (2, 0, 0) is used, so the guides run along the common line and square to
        // it.
        if (GeoVec3Equal(bisector, GeoVec3{}))
            bisector = first - second;
        AddGuideStraight(input.position, bisector, gTextSnapBisec.Text());
        AddGuideStraight(input.position, GeoVec3Cross(bisector, gUnitZ), gTextSnapBisec.Text());
    });
}

void GKernova::AddNormalGuides() {
    PlaceKeyGuides(*this, [this](const InputPoint& input) {
        // Where two curves meet, each valid one gets its own normal; a missing curve is skipped.
        // The cross product with the z axis turns the tangent by a right angle within the plane,
        // (1, 0, 0) to (0, -1, 0).
        for (const GeoSeg* segment : {&input.segment, &input.secondSegment})
            if (segment->IsValid())
                AddGuideStraight(input.position, GeoVec3Cross(TangentAt(*segment, input.position), gUnitZ),
                                 gTextSnapPerp.Text());
    });
}

void GKernova::AddTangentGuides() {
    PlaceKeyGuides(*this, [this](const InputPoint& input) {
        // At a corner this yields two guides, one for each curve that meets there.
        for (const GeoSeg* segment : {&input.segment, &input.secondSegment})
            if (segment->IsValid())
                AddGuideStraight(input.position, TangentAt(*segment, input.position), gTextSnapTan.Text());
    });
}

void GKernova::AddDiagonalGuides() {
    PlaceKeyGuides(*this, [this](const InputPoint& input) {
        // The directions (1, 1, 0) and (1, -1, 0) lie at 45 degrees to the axes and need no curve
        // at the input point.
        AddGuideStraight(input.position, gUnitX + gUnitY, gTextSnapDiag.Text());
        AddGuideStraight(input.position, gUnitX - gUnitY, gTextSnapDiag.Text());
    });
}

void GKernova::AddVerticalGuideAtInput() {
    PlaceKeyGuides(*this, [this](const InputPoint& input) { AddGuideVertical(input.position); });
}

void GKernova::AddHorizontalGuideAtInput() {
    PlaceKeyGuides(*this, [this](const InputPoint& input) { AddGuideHorizontal(input.position); });
}

void GKernova::AddGuidesForSnappedCurveAtInput() {
    PlaceKeyGuides(*this, [this](const InputPoint& input) {
        // Point and segment are replaced by those of the input point, so the pick supplies only
        // the remaining data. With an empty hit list the call still goes ahead on a blank hit with
        // these two filled in.
        GGuideHit hit =
            view_->hitList_.empty() ? GGuideHit{} : GGuideHit::FromPickHit(view_->hitList_.front());
        hit.point = input.position;
        hit.segment = input.segment;
        AddGuidesForSnappedCurve(hit);
    });
}
