// The forms defined by two points in model coordinates (the oblong and the hole line): they
// have no placement, so every transform moves the two points and rebuilds the outline from them.
#pragma once

#include <string_view>

#include "shapes/GFormObj.h"

// Move, Mirror (in the vertical plane through the line), Rotate, Scale and TransformByFrame
// map both points and rebuild; the outline therefore always follows the points, also after a
// frame has been applied. Each does nothing while the form is locked. A move request of
// TransformSelected is ignored while a handle drag is active.
class GTwoPointForm : public GFormObj {
public:
    const GeoVec3& FirstPoint() const { return first; }
    const GeoVec3& SecondPoint() const { return second; }

    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    // The points about the centre, the form's sizes by the factor (ScaleSizes).
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformByFrame(const GeoAxes& frame) override;

protected:
    GTwoPointForm(std::string_view name, const GeoVec3& firstPoint, const GeoVec3& secondPoint);
    GTwoPointForm(const GTwoPointForm& other);

    // The form's own lengths (radii) scaled with the points.
    virtual void ScaleSizes(double factor) = 0;
    // Both points moved by one vector so that their middle lies at the point (the drag of the
    // middle handle); no rebuild.
    void MoveMiddleTo(const GeoVec3& point);
    // The handles on the two points are named ".Länge" / ".length", the middle handle (index
    // 4) ".Mitte" / ".mid"; the others as the form base names them.
    std::string_view HandleSuffix(int index) const override;

    GeoVec3 first;
    GeoVec3 second;
};
