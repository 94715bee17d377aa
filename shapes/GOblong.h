// The oblong (slot) form: two circles about two centre points in model coordinates, joined by
// their two outer tangents. Equal radii give the ordinary slot, different radii a tapered one,
// and a circle inside the other degenerates to that circle.
#pragma once

#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GTwoPointForm.h"

inline constexpr GObjectKind kOblongKind{"#OBLONG", &gTextNameLong};

// The outline runs counter-clockwise seen from +Z: the tangent from the second circle back to
// the first, the cap about the first centre (on the side away from the second), the other
// tangent, the cap about the second centre. With `sym` both ends take rad1. Radii within the
// fine tolerance of 0 at both ends give no loops; nested circles give the larger circle. The
// radii are sizes: their signs do not change the outline.
//
// Handles (code 100 + index, model points): 0 the first centre, 1 the second, 2 the back of
// the first circle, 3 the front of the second, 4 the middle of the centres.
class GOblong : public GObjectClass<GOblong, GTwoPointForm, kOblongKind> {
public:
    static constexpr int kHandleCount = 5;

    // Both centres at the origin, radii 0; no outline.
    explicit GOblong(std::string_view name);
    // Built.
    GOblong(const GeoVec3& firstCentre, const GeoVec3& secondCentre, bool symmetric, std::string_view name,
            double firstRadius, double secondRadius);

    struct Params {
        GeoVec3 first;
        double rad1 = 0.0;
        GeoVec3 second;
        double rad2 = 0.0;
        bool sym = false;
    };
    Params GetParams() const;
    // The values as passed; rebuilds.
    void SetParams(const Params& params);
    // The radius the second end is built with: rad1 when symmetric.
    double SecondEndRadius() const { return sym ? rad1 : rad2; }

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    // The area, then the centre lines and the handles while they are shown.
    void Draw(GDevice& device) override;

protected:
    // The first centre turns about the second; the second turns about and slides along the
    // first; the back and front points slide along the centre line.
    void DrawHandleFeedback(GDevice& device) override;
    GOblong(const GOblong& other);
    friend GObjectClass;
    void ScaleSizes(double factor) override;
    std::string_view HandleSuffix(int index) const override;

private:
    // Unit vector from the first centre to the second (as it is when they nearly coincide).
    GeoVec3 Axis() const;

    double rad1 = 0.0;
    double rad2 = 0.0;
    bool sym = false;
};
