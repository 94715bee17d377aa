// The angular dimension: the angle between two straight lines meeting at a vertex, or the angle
// an arc spans about its centre, at most 180 degrees, or the rest of the full turn when marked
// as a reflex angle. The dimension line is an arc about the vertex through the text position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "drafting/dimensions/GDimen.h"
#include "kernel/GeoSeg.h"

// The kinds of an angular dimension (its align word).
inline constexpr uint32_t kDimAngleLines = 3;
inline constexpr uint32_t kDimAngleArc = 16;

// The direction angle of a leg: atan2, except that a direction with no x at all is 0 (no
// direction), pi/2 (up) or 3 pi/2 (down).
double GDimAngLegAngle(const GeoVec3& direction);

// Places vertex, points and leg angles of an angle between two lines. Each leg runs from the
// vertex (the crossing of the lines, nearest the old vertex) to the side of its line where its
// point lies; the points move to where the circle about the vertex through the text position
// meets the legs. A leg without a curve stands for the line from the vertex to its point. With
// no vertex (parallel lines) or the text on the vertex, the points stay and both leg angles are 0.
void GDimAngFromLines(const GeoSeg& leg1, GeoVec3& p1, double& legAngle1, const GeoSeg& leg2, GeoVec3& p2,
                      double& legAngle2, const GeoVec3& textPosition, GeoVec3& vertex);
// Points, vertex and leg angles of an arc angle: the arc's ends and centre (a full circle keeps
// the points and vertex given), the legs from the vertex through the points.
void GDimAngFromArc(const GeoSeg& arc, GeoVec3& p1, double& legAngle1, GeoVec3& p2, double& legAngle2,
                    GeoVec3& vertex);

class GDimAng : public GDimen {
public:
    // Empty legs, the degree sign as unit text (the record factory's dimension).
    GDimAng();
    GDimAng(const GDimAng& other);
    GDimAng& operator=(const GDimAng&) = delete;
    // The angle an arc spans (leg 1 is the arc), its text at the position.
    GDimAng(const GeoSeg& arc, const GeoVec3& textPosition, bool reflex);
    // The angle between two lines picked at the two points, its text at the position.
    GDimAng(const GeoSeg& firstLine, const GeoVec3& firstPick, const GeoSeg& secondLine,
            const GeoVec3& secondPick, const GeoVec3& textPosition, bool reflex);

    std::unique_ptr<GObject> Clone() const override { return std::make_unique<GDimAng>(*this); }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // "DIMANG": the points, the vertex, the text position, the leg angles (radians, four
    // decimals), the kind, then the text block. The legs are not written.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    void BuildGuides(GEditGuideContext& context) override;
    void TrackHandle(const GHandleDrag& drag) override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // The value (when automatic), then the circular layout about a known vertex, the straight
    // one otherwise.
    void UpdateGeometry() override;

    const GeoSeg& Leg1() const { return leg1_; }
    const GeoSeg& Leg2() const { return leg2_; }
    bool IsReflex() const { return (align_ & kDimAlignReflex) != 0; }

    // The end of the leg that lies in the direction of the angle; an unusable leg leaves the
    // point as it is.
    static void LegPoint(GeoVec3& point, const GeoSeg& leg, double angle);

protected:
    // An angle starts in degrees.
    std::string_view ConstructedUnitText() const override { return kDimDegreeSign; }

private:
    void KeepWrittenAngleValue(const std::string& written);

    GeoSeg leg1_;
    GeoSeg leg2_;
};
