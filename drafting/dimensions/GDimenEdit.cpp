// What a dimension offers the object model for editing: its box, picking with handle codes,
// window selection, handle drags, edit guides and the transforms of its points.
#include <algorithm>
#include <cmath>

#include "drafting/dimensions/GDimen.h"
#include "kernel/GeoGrd.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GSelection.h"

namespace {

// The plane through the line at right angles to the XY plane: the mirror of a drawing.
GeoPlane MirrorPlaneOf(const GeoGrd& line) {
    // The normal is the line's direction crossed with Z, so it lies in the drawing plane. A line
    // along X gives (0, -1, 0), and mirroring then flips y and leaves z alone.
    return {line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ))};
}

void MovePoint(GeoVec3& point, const GeoVec3& vector) {
    point.x += vector.x;
    point.y += vector.y;
}

// Measured points and the centre are 2D, so any z that a tilted axis brings in is dropped after
// the turn.
void RotatePoint(GeoVec3& point, const GeoGrd& axis, double angle) {
    GeoVec3RotateAboutAxis(point, angle, axis);
    point.z = 0.0;
}

void ScalePoint(GeoVec3& point, const GeoVec3& centre, double factor) {
    GeoVec3ScaleAbout(point, factor, centre);
    point.z = 0.0;
}

} // namespace

bool GDimen::IsTransformBlocked() const {
    const GObject* parent = Parent();
    // A frozen parent blocks only when it lacks the Plane role; the dimension's own flags below
    // block whatever the parent is.
    if (parent && !parent->HasRole(GObjectRole::Plane) && GObjectIsFrozen(parent))
        return true;
    return HasFlag(GOF_FIXED) || HasFlag(GOF_FOREIGN_PLANE);
}

bool GDimen::MatchesFilter(uint64_t filter) const {
    // Only the low 32 bits of the filter count. The mask holds kDimCategory (0x2000000) and the
    // lowest 17 bits, so 0x10000 matches while 0x20000 does not.
    return ((filter & 0xFFFFFFFFull) & 0x201ffffull) != 0;
}

// The points are stored in the object's own frame, so each is brought to global coordinates before
// its offset from the plane is measured. An unset p2 is left out, since its placeholder
// coordinates say nothing about the plane.
bool GDimen::IsFlatIn(const GeoPlane& plane) const {
    const GeoAxes frame = GetFrame();
    const auto flat = [&](const GeoVec3& point) {
        return std::fabs(GeoVec3Dot(GeoVec3ToGlobal(point, frame) - plane.point, plane.normal)) <
               GeoFineTolerance();
    };
    return flat(p1_) && (!IsSetPoint(p2_) || flat(p2_)) && flat(textFrame_.origin);
}

// ---- Box ----------------------------------------------------------------------------------

GBox2 GDimen::GetBoxIn(const GeoAxes& frame) {
    // A hidden dimension answers with an empty box before any rebuild, and the box it keeps is
    // left as it was.
    if (!IsDisplayed())
        return GBox2();
    UpdateGeometry();
    GBox2 box;
    // Unset points hold coordinates of 1e10; letting one through would blow the box up to that
    // size.
    const auto add = [&](const GeoVec3& point) {
        if (IsSetPoint(point))
            GBox2ExtendByPoint(box, GeoVec3ToLocal(point, frame));
    };
    add(textFrame_.origin);
    add(p1_);
    add(p2_);
    for (const GeoSeg* extension : {&ext1_, &ext2_}) {
        if (extension->IsValid()) {
            add(extension->StartPoint());
            add(extension->EndPoint());
        }
    }
    if (dimLine_.IsValid()) {
        add(dimLine_.StartPoint());
        add(dimLine_.EndPoint());
        if (dimLine_.IsCircle()) {
            // An arc bulges beyond its two end points, so points between them are added at every
            // half radius of the curve parameter. With radius 10, t0 = 0 and t1 = 12 these are t =
            // 5 and 10. The check on the step keeps a vanishing radius from stalling the loop.
            const double step = dimLine_.Radius() / 2.0;
            if (step > 100.0 * gTolerance) {
                for (double t = dimLine_.t0 + step; t < dimLine_.t1; t += step)
                    add(dimLine_.PointAt(t));
            }
        }
    }
    // The text box is in text coordinates. All four corners go through the text frame, because two
    // opposite corners would not bound a turned text.
    const GBox2 text = text_.GetBox();
    for (const double x : {static_cast<double>(text.xmin), static_cast<double>(text.xmax)}) {
        for (const double y : {static_cast<double>(text.ymin), static_cast<double>(text.ymax)})
            add(DimTextFramePoint(textFrame_, x, y));
    }
    box.Grow(100.0 * gTolerance);
    // A plain object keeps its box itself (StoreBox of the base stores nothing); the model's
    // pick skips objects by the box they keep.
    SetCachedBox(box);
    return box;
}

// ---- Picking and selection ------------------------------------------------------------------

GObject* GDimen::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    // An excluded dimension leaves before handle_ is reset, so it keeps the handle of its previous
    // pick.
    if (this == record.excludedFirst || this == record.excludedSecond)
        return nullptr;
    UpdateGeometry();
    const double rho = tolerance;
    // The text: where the pick line meets the text frame's plane, in text coordinates, with a
    // square of half size rho around it.
    bool textHit = false;
    // A pick line parallel to the text plane never meets it and would divide by zero below.
    // Otherwise t is the distance to the plane over this value: from z = 10 looking along -Z at a
    // text in z = 0, t = -10 / -1 = 10.
    const double across = GeoVec3Dot(pickLine.direction, textFrame_.zAxis);
    if (std::fabs(across) > GeoFineTolerance()) {
        const double t = GeoVec3Dot(textFrame_.origin - pickLine.origin, textFrame_.zAxis) / across;
        const GeoVec3 local = GeoVec3ToLocal(pickLine.PointAt(t), textFrame_);
        GBox2 square;
        square.AroundPoint(rho, local);
        const GBox2 text = text_.GetBox();
        textHit = square.xmin <= text.xmax && text.xmin <= square.xmax && square.ymin <= text.ymax &&
                  text.ymin <= square.ymax;
    }

    // From here on handle_ describes this pick; a miss leaves it 0. TrackHandle, BuildGuides and
    // TransformSelected read it later, so the pick has to come before them.
    handle_ = 0;
    double best = rho;
    GeoVec3 point = gUndefinedPoint;
    GeoVec3 nearest;
    if (dimLine_.IsValid()) {
        const double d = dimLine_.DistanceToCurve(pickLine, nearest);
        if (d < rho) {
            best = d;
            // 0x17 joins the line bit with both points and the text, so a drag of the dimension
            // line carries the whole dimension along in TransformSelected.
            handle_ = 0x17;
            point = nearest;
            // Near the text the text handle replaces the whole-line handle, so that the text can
            // be dragged without the measured points.
            if (pickLine.DistanceTo(textFrame_.origin) < 3.0 * rho || textHit) {
                handle_ = kDimHandleText;
                point = textFrame_.origin;
            }
            // Refines a hit on the dimension line near one of its ends. The measured point is
            // offered here only when it has no extension line, as extensionPick covers the other
            // case. The tail must be nearer than that point: with rho 1 and the point at 1.5, a
            // tail at 1.2 gives the marks handle, a tail at 1.8 leaves the point.
            const auto tailPick = [&](const GeoVec3& tail, const GeoSeg& extension, const GeoVec3& measured,
                                      uint32_t pointHandle) {
                if (!IsSetPoint(tail))
                    return;
                double pointDistance = 2.0 * rho;
                if (!extension.IsValid() && IsSetPoint(measured)) {
                    const double measuredDistance = pickLine.DistanceTo(measured);
                    if (measuredDistance < 2.0 * rho) {
                        handle_ = pointHandle;
                        point = measured;
                        pointDistance = measuredDistance;
                    }
                }
                const double tailDistance = pickLine.DistanceTo(tail);
                if (tailDistance < 2.0 * rho && tailDistance < pointDistance) {
                    handle_ = kDimHandleMarks;
                    point = tail;
                }
            };
            tailPick(tail1_, ext1_, p1_, kDimHandlePoint1);
            tailPick(tail2_, ext2_, p2_, kDimHandlePoint2);
        }
    }
    // An extension line takes over only when it is strictly nearer than what was found so far; at
    // equal distance the dimension line keeps the pick. Within 2 rho of the measured point the
    // handle narrows to that point alone.
    const auto extensionPick = [&](const GeoSeg& extension, const GeoVec3& measured, uint32_t lineHandle,
                                   uint32_t pointHandle) {
        if (!extension.IsValid())
            return;
        const double d = extension.DistanceToCurve(pickLine, nearest);
        if (d >= best)
            return;
        best = d;
        handle_ = lineHandle;
        point = nearest;
        if (GeoVec3Distance(measured, nearest) < 2.0 * rho) {
            handle_ = pointHandle;
            point = measured;
        }
    };
    // 0x21 and 0x42 pair each extension line with its measured point, so dragging the line moves
    // the point it starts from.
    extensionPick(ext1_, p1_, 0x21, kDimHandlePoint1);
    extensionPick(ext2_, p2_, 0x42, kDimHandlePoint2);
    // No line was within reach, so a hit on the text box is the last chance. The distance is taken
    // to the text origin and may exceed rho for a long text.
    if (handle_ == 0) {
        if (!textHit)
            return nullptr;
        handle_ = kDimHandleText;
        point = textFrame_.origin;
        best = pickLine.DistanceTo(textFrame_.origin);
    }

    double distance = best;
    const GeoSeg* segment = nullptr;
    if (handle_ & 0x74) {
        // The text and the whole-line handle stand for the dimension line, 0x21 for the first
        // extension line and 0x42 for the second. Lone point and marks handles have no segment.
        segment = (handle_ & 0x14) ? &dimLine_ : ((handle_ & 0x20) ? &ext1_ : &ext2_);
        distance = best - 0.5 * rho;
    }
    if (handle_ & 0x0f)
        distance = best - 0.7 * rho;
    if (HitListInsert(record, this, distance, point, kDimCategory) && segment)
        record.hitSegment = *segment;
    return this;
}

// Only the text position and the measured points are tested, not the strokes: a dimension whose
// lines merely cross the window is not selected. The bits have the same values as the pick
// handles, so a partly enclosed dimension is selected by just those points.
void GDimen::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this))
        return;
    const GeoAxes& frame = box.FrameOf(*this);
    const auto inside = [&](const GeoVec3& point) {
        return IsSetPoint(point) && box.ContainsPoint(GeoVec3ToGlobal(point, frame));
    };
    uint32_t bits = 0;
    if (inside(textFrame_.origin))
        bits |= kDimHandleText;
    if (inside(p2_))
        bits |= kDimHandlePoint2;
    if (inside(p1_))
        bits |= kDimHandlePoint1;
    if (bits != 0)
        box.ApplyOwnMode(this, bits);
}

// ---- Handles and guides ---------------------------------------------------------------------

void GDimen::TrackHandle(const GHandleDrag& drag) {
    // Only the marks handle is tracked here. Such a drag moves no point; it decides on which side
    // of the marks the arrows are placed.
    if (handle_ != kDimHandleMarks)
        return;
    UpdateGeometry();
    if (!dimLine_.IsValid())
        return;
    const GeoKrv& line = dimLine_.Curve();
    const double u = line.ClosestParameter(drag.inputPoint);
    const double first = line.ClosestParameter(mark1_);
    // With a single mark, mark2 is none and the text position serves as the other end of the span.
    const double last =
        IsSetPoint(mark2_) ? line.ClosestParameter(mark2_) : line.ClosestParameter(textFrame_.origin);
    // The two parameters can come in either order, hence min and max. With marks at 10 and 50, an
    // input at 30 gives dir 0 and one at 60 gives dir 1; for a kind with inverted placement it is
    // the reverse.
    bool inside = u > std::min(first, last) && u < std::max(first, last);
    if (InvertsMarkPlacement())
        inside = !inside;
    style_.dir = inside ? 0 : 1;
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::BuildGuides(GEditGuideContext& context) {
    GModelContainer* container = context.container;
    if (!container)
        return;
    UpdateGeometry();
    // The layouts run the dimension line through the text position, so text dragged along this
    // guide leaves the line where it is. The bit test also accepts the whole-line handle 0x17.
    if ((handle_ & kDimHandleText) && dimLine_.IsValid()) {
        if (dimLine_.IsLine())
            container->AddGuideStraight(dimLine_.StartPoint(), dimLine_.StartTangent(), "");
        else if (dimLine_.IsCircle())
            container->AddGuideCircle(dimLine_.Radius(), dimLine_.Center(), "");
    }
    container->AddGuidesAtInput(context);
}

// ---- Transforms -------------------------------------------------------------------------------

void GDimen::Move(const GeoVec3& vector) {
    // The derived strokes are not moved here. Clearing the geometry flag makes the next
    // UpdateGeometry rebuild them from the moved points; the other transforms rely on the same
    // step.
    if (IsTransformBlocked())
        return;
    MovePoint(p1_, vector);
    if (IsSetPoint(p2_))
        MovePoint(p2_, vector);
    textFrame_.origin += vector;
    if (IsSetPoint(centre_))
        MovePoint(centre_, vector);
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::Mirror(const GeoGrd& line) {
    if (IsTransformBlocked())
        return;
    const GeoPlane plane = MirrorPlaneOf(line);
    GeoVec3MirrorInPlane(p1_, plane);
    if (IsSetPoint(p2_))
        GeoVec3MirrorInPlane(p2_, plane);
    // Only the origin is mirrored. Reflecting the axes as well would make the text frame
    // left-handed and the text would read backwards.
    GeoVec3MirrorInPlane(textFrame_.origin, plane);
    if (IsSetPoint(centre_))
        GeoVec3MirrorInPlane(centre_, plane);
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::Rotate(const GeoGrd& axis, double angle) {
    if (IsTransformBlocked())
        return;
    RotatePoint(p1_, axis, angle);
    if (IsSetPoint(p2_))
        RotatePoint(p2_, axis, angle);
    GeoAxesRotateAboutAxis(textFrame_, angle, axis);
    if (IsSetPoint(centre_))
        RotatePoint(centre_, axis, angle);
    geometryValid_ = false;
    MarkChanged();
}

void GDimen::Scale(const GeoVec3& centre, double factor) {
    if (IsTransformBlocked())
        return;
    ScalePoint(p1_, centre, factor);
    // The check is needed for more than speed: scaling an unset point by 0.001 about the origin
    // would bring 1e10 down to 1e7, below the 9e7 limit, and it would then count as set.
    if (IsSetPoint(p2_))
        ScalePoint(p2_, centre, factor);
    // Scaling changes positions only; the text height and the other style lengths are not touched
    // here.
    GeoVec3ScaleAbout(textFrame_.origin, factor, centre);
    if (IsSetPoint(centre_))
        ScalePoint(centre_, centre, factor);
    geometryValid_ = false;
    MarkChanged();
}

void DimTransformSegment(GeoSeg& segment, const TransformRequest& request) {
    switch (request.kind) {
    case GDragMode::Move:
        segment.Translate(request.moveVector);
        break;
    case GDragMode::Rotate:
        segment.Rotate(request.rotationAxis, request.rotationAngle);
        break;
    case GDragMode::Scale:
        segment.Scale(request.scaleCentre, request.scaleFactor);
        break;
    default:
        break;
    }
}

void GDimen::TransformSelected(const TransformRequest& request) {
    if (IsTransformBlocked())
        return;
    // The parts to transform are the selected ones together with the handle of the last pick. Bits
    // for lines and marks move nothing by themselves; the point and text bits do the work.
    const uint32_t bits = (SelectionMark() & 127u) | handle_;
    const auto apply = [&](GeoVec3& point) {
        switch (request.kind) {
        case GDragMode::Move:
            MovePoint(point, request.moveVector);
            break;
        case GDragMode::Rotate:
            RotatePoint(point, request.rotationAxis, request.rotationAngle);
            break;
        case GDragMode::Scale:
            ScalePoint(point, request.scaleCentre, request.scaleFactor);
            break;
        default:
            break;
        }
    };
    if (bits & kDimHandlePoint1)
        apply(p1_);
    if ((bits & kDimHandlePoint2) && IsSetPoint(p2_))
        apply(p2_);
    if (bits & kDimHandleText) {
        // A rotation turns the whole text frame, axes included, while a move or a scale changes
        // only its origin.
        if (request.kind == GDragMode::Rotate) {
            GeoAxesRotateAboutAxis(textFrame_, request.rotationAngle, request.rotationAxis);
        } else if (request.kind == GDragMode::Move) {
            textFrame_.origin += request.moveVector;
        } else if (request.kind == GDragMode::Scale) {
            GeoVec3ScaleAbout(textFrame_.origin, request.scaleFactor, request.scaleCentre);
        }
    }
    // The centre belongs to both measured points, so it follows only when both are transformed;
    // dragging one point leaves it in place.
    if ((bits & kDimHandlePoint1) && (bits & kDimHandlePoint2) && IsSetPoint(centre_))
        apply(centre_);
    geometryValid_ = false;
    MarkChanged();
}
