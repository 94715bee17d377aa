// The trapezoid form: a symmetric trapezoid with its base of length1 centred on the placement
// origin along the local x axis and its top of length2 at the local height width, with one
// corner treatment for all four corners.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/FormGeometry.h"
#include "shapes/GPosForm.h"

inline constexpr GObjectKind kTrapezKind{"#TRAPEZ", &gTextNameTrapez};

// The outline runs counter-clockwise seen from +Z for either sign of the normal and for
// mirrored placements: the corners are ordered by the corner-sense test in the placement and
// mapped without a further reversal (as the rectangle's).
//
// Handles (code 100 + index, local points): 0 the origin, 1 and 2 the direction handles
// (h, 0) and (0, h) with h = 0.2 min(width, max(length1, length2)), which is kept as the
// handle size; 3 and 4 the base corners, 5 and 6 the top corners (each pair exchanged with
// the corner order), 7 the middle of the top.
class GTrapez : public GObjectClass<GTrapez, GPosForm, kTrapezKind> {
public:
    static constexpr int kHandleCount = 8;

    // Lengths 0, sharp corners; no outline.
    explicit GTrapez(std::string_view name);
    // The base from a to b, its middle the origin, the top toward c: length1 |b - a|, length2
    // twice the distance of c from the base's perpendicular bisector, width the distance of c
    // from the base line. Built.
    GTrapez(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, std::string_view name);

    struct Params {
        double length1 = 0.0;
        double width = 0.0;
        double length2 = 0.0;
        int corner = 0; // the signed three-bit code, -4 ... 3
        double param = 0.0;
    };
    Params GetParams() const;
    // Absolute values of the sizes, the corner's low two bits. Rebuilds.
    void SetParams(const Params& params);
    // The raw fields as a record stores them; rebuilds.
    void SetFields(double length1, double length2, double width, double param, uint8_t corner);

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    // The symmetry axis while emphasised, then the form.
    void Draw(GDevice& device) override;
    void Scale(const GeoVec3& centre, double factor) override;

    double LimitedCornerSize() const;

protected:
    // The origin's point symbol; the direction handles turn back towards the origin, the base
    // corners slide along X, the top corners outwards and up, the top middle along Y.
    void DrawHandleFeedback(GDevice& device) override;
    GTrapez(const GTrapez& other);
    friend GObjectClass;
    GeoBer PlacedRegion(GeoBer region) const override;
    std::string_view HandleSuffix(int index) const override;

private:
    double length1 = 0.0;
    double length2 = 0.0;
    double width = 0.0;
    double param = 0.0;
    uint8_t corner = 0;
};
