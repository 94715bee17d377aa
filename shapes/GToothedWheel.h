// The placed form of a toothed wheel (toothed-belt pulley, chain sprocket): teeth on a pitch
// circle about the placement origin, with the handles, guides, pick and drawing that every such
// wheel shares.
#pragma once

#include <cstdint>
#include <string_view>

#include "shapes/GPosForm.h"

// Handles (code 100 + index, local points that the wheel lists): 0 the centre (moves), 1 on
// the x axis and 2 half a tooth past it (both turn the wheel about its centre), 3 on the pitch
// circle (the tooth count follows the distance of the drag point from the centre).
class GToothedWheel : public GPosForm {
public:
    using GPosForm::GPosForm;

    void TrackHandle(const GHandleDrag& drag) override;
    // Turn handles: the turn guides through the centre; the tooth-count handle: the pitch
    // circle ("gear"); the others: the model's guides at the input point.
    void BuildGuides(GEditGuideContext& context) override;
    // The pitch circle while the wheel is emphasised, then the form.
    void Draw(GDevice& device) override;
    // The form's pick (handles), then the pitch circle: near it the wheel is hit on the circle,
    // at the point whose tangent runs through the reference point when the pick asks for
    // tangent points and that point is about as near as the nearest snap point (".tanpt"), else
    // at a snap point every PitchSnapStep when one is near (".pitch"), else where the pick meets
    // the circle (".on").
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;

protected:
    // The origin's point symbol; the turn handles turn about the origin, the tooth-count handle
    // slides away from it.
    void DrawHandleFeedback(GDevice& device) override;
    GToothedWheel(const GToothedWheel& other) = default;

    virtual int64_t WheelToothCount() const = 0;
    virtual double WheelPitchRadius() const = 0;
    // The distance along the pitch circle between its snap points.
    virtual double PitchSnapStep() const = 0;
    // Sets the tooth count for the tooth-count handle dragged to the distance from the centre,
    // and rebuilds.
    virtual void SetTeethForHandleRadius(double radius) = 0;
    // Half the angular tooth pitch: where handle 2 lies (0 without teeth).
    double HalfToothAngle() const;
    std::string_view HandleSuffix(int index) const override;
};
