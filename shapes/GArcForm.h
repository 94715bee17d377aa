// The forms defined by one circular arc in model coordinates: the sector (GSector) and the
// circular cap (GCirCap). The arc is the only parameter; the transforms carry it along.
#pragma once

#include <string_view>

#include "kernel/GeoSeg.h"
#include "shapes/GFormObj.h"

// Move, Rotate and TransformByFrame carry loops, region and arc without a rebuild; Mirror and
// Scale change the arc and rebuild. Each does nothing while the form is locked. A move request
// of TransformSelected is ignored while a handle drag is active. A build from an arc that is
// not a circle leaves the stored region as it was.
class GArcForm : public GFormObj {
public:
    // A copy of the arc (an empty segment when there is none).
    GeoSeg GetSegment() const { return arc; }

    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformByFrame(const GeoAxes& frame) override;

protected:
    explicit GArcForm(std::string_view name) : GFormObj(name) {}
    GArcForm(const GArcForm& other) : GFormObj(other), arc(other.arc) {}

    // The arc turned to run counter-clockwise seen from +Z.
    GeoSeg CounterClockwiseArc() const;

    GeoSeg arc;
};
