// The handles, guides, pick and drawing shared by the toothed wheels.
#include "shapes/GToothedWheel.h"

#include <numbers>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "modeler/GSnap.h"

// Answers the drags, guides, picks and drawing of a placed wheel from the tooth count, pitch
// radius and snap step its derived class supplies. The active handle code steers both the drag and
// the guides; handles 1 and 2 end in the same turn of the x axis, as they differ only by half a
// tooth. Picking and drawing add the pitch circle to what GPosForm does. With 20 teeth the half
// angle is pi / 20, or 9 degrees; a count of zero or less gives 0 rather than a division by zero.
double GToothedWheel::HalfToothAngle() const {
    const int64_t z = WheelToothCount();
    return z > 0 ? std::numbers::pi / static_cast<double>(z) : 0.0;
}

void GToothedWheel::TrackHandle(const GHandleDrag& drag) {
    // Relative to the wheel's centre, so one vector serves as the shift for the centre handle, the
    // direction for the turn handles and the radius for the tooth-count handle.
    GeoVec3 v = drag.inputPoint - placement.origin;
    switch (activeHandle) {
    case kFormHandleDrag:
        Move(v);
        return;
    case kFormHandleDrag + 2:
        // Point 2 lies half a tooth past the x axis.
        v = TurnedInPlacement(v, -HalfToothAngle());
        // Turned back by half a tooth, the vector now says where the x axis should point, just as
        // for handle 1.
        [[fallthrough]];
    case kFormHandleDrag + 1:
        TurnXAxisTo(v);
        return;
    case kFormHandleDrag + 3:
        SetTeethForHandleRadius(GeoVec3Length(v));
        return;
    default:
        return;
    }
}

void GToothedWheel::BuildGuides(GEditGuideContext& context) {
    if (!context.container || IsLocked())
        return;
    GModelContainer& container = *context.container;
    switch (activeHandle) {
    case kFormHandleDrag + 1:
    case kFormHandleDrag + 2:
        AddTurnGuides(container, HalfToothAngle());
        break;
    case kFormHandleDrag + 3:
        // The tooth-count handle runs on the pitch circle.
        if (auto* modeler = dynamic_cast<GKernova*>(&container))
            modeler->AddGuideCircle(WheelPitchRadius(), placement.origin, gTextNameGear.Text());
        break;
    default:
        container.AddGuidesAtInput(context);
        break;
    }
    // Reached from every branch of the switch, whichever guides were added.
    ClearGuideToolValues(container);
}

std::string_view GToothedWheel::HandleSuffix(int index) const {
    switch (index) {
    case 0:
        return gTextSnapCenter.Text();
    case 1:
    case 2:
        return gTextSnapAngle.Text();
    case 3:
        return gTextSnapTeeth.Text();
    default:
        return GPosForm::HandleSuffix(index);
    }
}

void GToothedWheel::Draw(GDevice& device) {
    const double radius = WheelPitchRadius();
    // The radius test keeps a wheel without a usable pitch circle from drawing a degenerate one.
    if (IsDisplayed() && HasFlag(GOF_PICKABLE) && IsEmphasised() && radius > GeoFineTolerance()) {
        device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
        device.SetLineType(4);
        device.SetLineWidth(3);
        device.DrawSegment(PlacedCircle(radius));
    }
    GPosForm::Draw(device);
}

GObject* GToothedWheel::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* const result = GPosForm::Pick(pickLine, tolerance, record);
    // An excluded or selected wheel offers no pitch circle, only what the form's own pick found.
    if (this == record.excludedFirst || this == record.excludedSecond || SelectedBits() != 0)
        return result;
    // A handle hit names the handle and takes the pick.
    if (activeHandle >= kFormHandleDrag && record.hitObject == this)
        return result;
    // Written as a negated comparison so that a NaN step is turned away along with zero and
    // negative ones.
    const double step = PitchSnapStep();
    if (!(step > 0.0))
        return result;
    const FormCirclePick pitch = MeasureCirclePick(pickLine, tolerance, WheelPitchRadius(), step);
    if (pitch.distance >= record.pickUnit)
        return result;
    if (GeoVec3IsValid(record.referencePoint) && (record.wantedSnaps & SNAP_TANGENT) != 0) {
        // The pitch circle's point whose tangent runs through the reference point (of the two,
        // the one nearer the picked point); a reference inside the circle has none.
        GeoVec3 nearPick = pitch.circle.PointAt(pitch.parameter);
        const GeoVec3 touch = pitch.circle.TangentPointFrom(nearPick, record.referencePoint);
        // The 0 for a missing tangent point is never compared, since the next condition tests the
        // point again.
        const double touchDistance = GeoVec3IsValid(touch) ? pickLine.DistanceTo(touch) : 0.0;
        // The tangent point gets a lead of 0.6 pick units over the pitch snaps: with a pick unit
        // of 10 and a snap point 2 away, it wins while nearer than 8.
        if (GeoVec3IsValid(touch) && pitch.offPitch > touchDistance - 0.6 * record.pickUnit) {
            // The segment and text are set only once the list has taken the hit; a refused tangent
            // hit does not fall back to the pitch snaps.
            if (HitListInsert(record, this, touchDistance, touch)) {
                record.hitSegment = pitch.circle;
                record.snappedPart = nullptr;
                record.infoText = GetName() + std::string(gTextSnapTanpt.Text());
            }
            return result;
        }
    }
    InsertCircleHit(record, pitch, tolerance);
    return result;
}

void GToothedWheel::DrawHandleFeedback(GDevice& device) {
    DrawHandlePointSymbol(device, gOrigin);
    const DraggedHandle handle = GetDraggedHandle();
    if (handle.index >= 1)
        DrawHandleMarks(device, handle.point, handle.point,
                        handle.index == 3 ? HandleMarks::Symbol : HandleMarks::Arrow);
}
