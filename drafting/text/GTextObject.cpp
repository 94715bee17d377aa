// What the text objects share of the model protocol: copies of the embedded list, id search,
// notifications, picking, selecting and the edit guides.
#include <cmath>

#include "drafting/text/GText.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GObject.h"
#include "model/GPickHits.h"
#include "model/GSelection.h"

// Answers the model's requests for a text by combining the text's own geometry with the embedded
// list children_. TextObject() supplies the model object that picks and selections report. Picking
// and id search try the text first and fall back to the list, while notifications are handled here
// and then passed on to it. A regenerate notification leads through the root of the model to
// FindPathAfterRead, which restores the link to the path.
GObject* GText::PickText(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* self = &TextObject();
    // The point where the pick line meets the text's plane.
    GeoVec3 point = pickLine.origin;
    const GeoVec3 normal = Frame().zAxis;
    const double along = GeoVec3Dot(pickLine.direction, normal);
    // A pick line parallel to the plane never meets it and would divide by almost zero, so its
    // origin serves as the point.
    if (std::fabs(along) > GeoFineTolerance())
        point = pickLine.origin +
                pickLine.direction * (GeoVec3Dot(Frame().origin - pickLine.origin, normal) / along);
    const int handle = HandleNear(point, tolerance);
    if (handle < 0 && (IsTextEmpty() || Outline().PointSide(point) < 0))
        return children_.Pick(pickLine, tolerance, record);
    if (handle >= 0) {
        const GeoVec3 at = RefPoints()[handle];
        // Measured in x and y only. With tolerance 1, a handle 0.5 away is recorded as -1.5 and so
        // ranks before the 0.0 of a hit on the text body.
        const double distance = GeoVec3Distance(GeoVec3{at.x, at.y, 0.0}, GeoVec3{point.x, point.y, 0.0});
        // Handles win over other hits.
        return HitListInsert(record, self, distance - 2.0 * tolerance, at) ? self : nullptr;
    }
    return HitListInsert(record, self, 0.0, point) ? self : nullptr;
}

void GText::SelectTextInRect(SelectionBox& box) {
    GObject* self = &TextObject();
    const GeoAxes& frame = box.FrameOf(*self);
    // Points 1 to 4 are the corners set by BuildOutline. Without an outline they all lie on the
    // insertion point, which then decides alone.
    for (int i = 1; i <= 4; ++i)
        if (!box.ContainsPoint(GeoVec3ToGlobal(RefPoints()[i], frame)))
            return;
    box.Apply(self, 0xFFFFFFFFu, box.mode);
}

void GText::BuildTextGuides(GEditGuideContext& context) {
    BeginDrag(context.inputPoint);
    if (context.container) {
        context.container->AddGuideHorizontal(context.inputPoint);
        context.container->AddGuideVertical(context.inputPoint);
    }
}

void GText::CopyChildrenInto(GText& copy, bool newIds, bool forceName) const {
    for (GObject* child = children_.FirstChild(); child; child = child->Next())
        copy.children_.InsertOwnedAfter(newIds ? child->CloneWithNewId(forceName) : child->Clone());
}

void GText::NewChildIds(bool forceName) {
    for (GObject* child = children_.FirstChild(); child; child = child->Next())
        child->NewId(forceName);
}

GObject* GText::FindTextById(uint64_t id) {
    GObject& self = TextObject();
    // Id 0 means no id, so it never matches the text itself.
    if (id != 0 && id == self.GetId())
        return &self;
    return children_.FindById(id);
}

void GText::NotifyText(const GNotification& notification) {
    if (notification.code == GNotifyCode::NOTIFY_REGENERATED) {
        GObject* top = &TextObject();
        // The path may sit anywhere in the model, so the search by id has to start at the topmost
        // parent.
        while (top->Parent())
            top = top->Parent();
        FindPathAfterRead(top);
    } else if (notification.code == GNotifyCode::NOTIFY_REPLACE_ID) {
        uint64_t id = CurveId();
        if (notification.ReplaceIn(id))
            SetCurveId(id);
    }
    children_.Notify(notification);
}

GBox2 GText::LayoutBoxIn(const GeoAxes& frame) {
    GBox2 box;
    for (const GeoVec3& point : RefPoints())
        if (GeoVec3IsValid(point))
            GBox2ExtendByPoint(box, GeoVec3ToLocal(point, frame));
    if (Outline().Count() > 0) {
        // The loop's parameter runs along its length.
        const GeoSeg& loop = Outline().segments[0];
        constexpr int kSamples = 20;
        // Samples run from 0/20 to 19/20 of the loop; its end is left out because it coincides
        // with the start. Corners falling between samples are covered by the reference points
        // above.
        for (int i = 0; i < kSamples; ++i)
            GBox2ExtendByPoint(
                box, GeoVec3ToLocal(loop.PointAt(loop.t0 + (loop.t1 - loop.t0) * i / kSamples), frame));
    }
    box.Union(children_.GetBoxIn(frame));
    return box;
}

bool GText::TextIsFlatIn(const GeoPlane& plane, const GeoAxes& placement) const {
    const GeoVec3 origin = GeoVec3ToGlobal(Frame().origin, placement);
    const GeoVec3 normal = GeoVec3DirToGlobal(Frame().zAxis, placement);
    return GeoPlaneDistanceToPoint(plane, origin) <= gTolerance * 0.01 &&
           GeoVec3IsParallel(normal, plane.normal);
}
