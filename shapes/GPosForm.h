// The placed form: a form whose parameters are given in local coordinates (centred on the
// placement origin, along the placement's x axis) and mapped into the model by its placement.
#pragma once

#include <string_view>

#include "kernel/GeoAxes.h"
#include "shapes/GFormObj.h"

// A pick measured against a circle of a placed form about its origin, on which a point every
// `step` along the circle is a snap point (the spoke pitch on the hub and rim circles, the half
// tooth pitch on a pulley's pitch circle).
struct FormCirclePick {
    GeoSeg circle;          // in the model
    double distance = 1e8;  // of the circle from the pick line
    double parameter = 0.0; // of the circle's point nearest to the line
    double offPitch = 1e8;  // along the circle from the nearest snap point
    double step = 0.0;
};

// A local point (x, y, z) lies at origin + x xAxis + y yAxis + z zAxis; forms are drawn in the
// local plane z = 0. The form is inverted ("inv" in records) when zAxis.z < 0; its "angle" is
// the direction of xAxis in the XY plane. Loops run counter-clockwise about +Z in the model
// whichever way zAxis points, because an inverted form's region is reversed before it is
// placed.
//
// Move, Rotate and TransformByFrame carry loops, region and placement along without a rebuild;
// Mirror and Scale change the placement and rebuild. Every transform does nothing on a frozen
// form (its parent, unless a plane, frozen, or GOF_FIXED or GOF_FOREIGN_PLANE on the form).
class GPosForm : public GFormObj {
public:
    // Identity placement, handle size 1; no outline is built.
    explicit GPosForm(std::string_view name);
    // The placement taken from the frame (see SetPlacement); no outline is built.
    GPosForm(const GeoAxes& frame, std::string_view name);

    // ---- Placement (none of these rebuilds the outline; the caller does) -----------------
    const GeoAxes& GetPlacement() const { return placement; }
    // Copies the frame, except that a frame whose x axis is the zero vector (within the fine
    // tolerance per coordinate) gives the identity axes at its origin, not mirrored.
    void SetPlacement(const GeoAxes& frame);
    // Origin (x, y, z), x axis (cos angle, sin angle, 0), z axis +Z or, with `inverted`, -Z,
    // y axis = z x x. The mirrored flag is kept.
    void SetPlacementXYA(double x, double y, double z, double angle, bool inverted);
    bool IsInverted() const { return placement.zAxis.z < 0.0; }
    // The direction of the x axis in the XY plane, radians.
    double Angle() const;
    // The model length at which some forms place their direction and size handles.
    double HandleSize() const { return handleSize; }
    void SetHandleSize(double size) { handleSize = size; }

    // ---- Overrides -----------------------------------------------------------------------
    // Every placed form rebuilds its own outline from its parameters.
    void BuildShape() override = 0;
    // As the form base, and the widened box becomes the cached box too.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // Sets the handle size to six mark units of the device, draws the area, then the points
    // while the form is shown and selected in a model whose container runs no tool, and the
    // form is its own outermost rigid unit and not frozen; then the drag feedback of the active
    // handle.
    void Draw(GDevice& device) override;
    void Move(const GeoVec3& vector) override;
    // A move while a handle drag is active (handle code 100 or more) leaves the form where it
    // is; rotations and scalings apply to the form as a whole.
    void TransformSelected(const TransformRequest& request) override;
    // A half turn about the line: origin and x axis mirrored about it, z axis flipped (the form
    // becomes inverted or stops being so), mirrored flag kept; then the outline is rebuilt.
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    // Only the origin moves away from the centre; the size parameters are the forms' own to
    // scale. Then the outline is rebuilt.
    void Scale(const GeoVec3& centre, double factor) override;
    // From the frame's local coordinates to global: loops, region and placement.
    void TransformByFrame(const GeoAxes& frame) override;

protected:
    // The list part copied, the inner flag and the placement copied, the handle cleared; the
    // handle size is 1 again whatever the source had.
    GPosForm(const GPosForm& other);

    GeoVec3 HandleToModel(const GeoVec3& point) const override;
    const GeoAxes& HandleFrame() const override { return placement; }
    // A model point in the placement's local coordinates.
    GeoVec3 ToLocal(const GeoVec3& point) const { return GeoVec3ToLocal(point, placement); }
    // The world direction turned about the placement's normal by the angle, counter-clockwise
    // as seen in the placement (a handle that lies an angle past the x axis).
    GeoVec3 TurnedInPlacement(const GeoVec3& direction, double angle) const;
    // The guides of a handle that turns the form about its origin: a horizontal and a vertical
    // guide through the origin and straight guides ("align") along the x and y axes and along
    // the local directions at the angle and at the angle + 90 degrees.
    void AddTurnGuides(GModelContainer& container, double angle) const;
    // The circle of the radius about the origin in the model (counter-clockwise in the
    // placement); the empty segment for a radius within the fine tolerance of 0.
    GeoSeg PlacedCircle(double radius) const;
    // The circle of the radius about the origin measured against the pick line.
    FormCirclePick MeasureCirclePick(const GeoGrd& pickLine, double tolerance, double radius,
                                     double step) const;
    // Enters a hit on the circle for this form: the snap point, 2 pick units nearer than its
    // distance along the circle and named ".pitch", when that distance is below the pick unit
    // and the pick wants point snaps; otherwise the circle's point, named ".on".
    void InsertCircleHit(PickHit& record, const FormCirclePick& pick, double tolerance);
    // Turns the form (loops, region and placement) about the line through the origin along
    // its normal until the x axis points along the direction as seen in the placement plane;
    // a direction without a part in that plane changes nothing. No rebuild.
    void TurnXAxisTo(const GeoVec3& direction);
    // Reversed for an inverted form, then mapped through the placement.
    GeoBer PlacedRegion(GeoBer region) const override;

    GeoAxes placement;
    // Some forms size their handles from their dimensions while they list them.
    mutable double handleSize = 1.0;
};
