// The rectangle form: a placed rectangle of a length along the local x axis and a width along
// the local y axis, either starting at the origin or centred on it in each direction, with one
// corner treatment for all four corners.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/FormGeometry.h"
#include "shapes/GPosForm.h"

inline constexpr GObjectKind kRectKind{"#RECTANGLE", &gTextNameRect};

// The outline runs counter-clockwise seen from +Z for either sign of the normal, for mirrored
// placements and for negative lengths read from a record: the corners are ordered by the
// corner-sense test in the placement (GeoCornerIsClockwise), and the outline is mapped through
// the placement without a further reversal.
//
// Handles (code 100 + index, local points): 0 to 3 the corners (x0,y0) (x1,y0) (x1,y1)
// (x0,y1); 4 to 11 two rotation ticks at each corner, h = 0.2 min(length, width) along the
// sides; 12 to 15 the side middles; 16 the origin; 17 and 18 the direction handles h X and h Y.
class GRect : public GObjectClass<GRect, GPosForm, kRectKind> {
public:
    static constexpr int kHandleCount = 19;

    // Lengths 0, sharp corners, not centred; no outline.
    explicit GRect(std::string_view name);
    // Origin a, x axis along b - a, y axis toward c's offset from the line ab; length |b - a|,
    // width the distance of c from that line. No outline: the creating tool inserts a clone.
    GRect(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, std::string_view name);
    // The axis-parallel rectangle with the opposite corners p and q (world x and y turned by
    // the signs of q - p); built.
    GRect(const GeoVec3& p, const GeoVec3& q, std::string_view name);

    // Re-places the rectangle from three points as the three-point constructor does, keeping
    // the corner treatment and clearing the centring; no rebuild.
    void SetFromThreePoints(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c);

    struct Params {
        double length = 0.0;
        double width = 0.0;
        int corner = 0; // the signed three-bit code, -4 ... 3
        double param = 0.0;
        int centerh = 0;
        int centerv = 0;
    };
    Params GetParams() const;
    // |length|, |width|, |param|; the corner's low two bits; each centring flag set when the low
    // two bits of its value are not both 0. Rebuilds.
    void SetParams(const Params& params);
    // The raw fields as a record stores them (the corner as three bits, lengths signed).
    void SetFields(double length, double width, double param, uint8_t corner, bool centerh, bool centerv);

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    // The centring lines while emphasised, then the form as every placed form draws.
    void Draw(GDevice& device) override;
    // Length, width and corner size scale with the factor; then the origin.
    void Scale(const GeoVec3& centre, double factor) override;

    // The local extents: x from x0 to x1, y from y0 to y1.
    struct Extents {
        double x0, x1, y0, y1;
    };
    Extents GetExtents() const;
    // The corner size used: param limited to 0.495 of the shorter side (times 1/sqrt 2 for the
    // concave arc).
    double LimitedCornerSize() const;

protected:
    // The origin's point symbol (not while a turn tick is dragged); a dragged corner slides
    // towards the opposite corner, a tick turns about its corner, a side middle slides across its
    // side and a direction handle turns about the origin.
    void DrawHandleFeedback(GDevice& device) override;
    GRect(const GRect& other);
    friend GObjectClass;
    GeoBer PlacedRegion(GeoBer region) const override;
    std::string_view HandleSuffix(int index) const override;

private:
    // After a drag: negative sizes turn their axis round, and a frame left mirrored gets its
    // normal negated instead, so the rectangle stays where it was dragged with positive sizes.
    void NormaliseFrame();

    double length = 0.0;
    double width = 0.0;
    double param = 0.0;
    uint8_t corner = 0;
    bool centerh = false;
    bool centerv = false;
};
