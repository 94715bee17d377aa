// The font description shared by every kind of text, and the glyph interface every font
// produces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoBer.h"

// One character laid out. Lengths in millimetres, angles in radians. The geometry is built in
// glyph coordinates: the reference point at the origin, the baseline at y = 0.
class GGlyph {
public:
    virtual ~GGlyph() = default;

    // Set by the font: `left` from the pen position to the reference x (kerning included),
    // `right` from the reference x to the next pen position, `top` and `bottom` the highest and
    // lowest y of the glyph (bottom negative below the baseline).
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    // The reference point in the text frame before the line is laid along its path.
    float lineX = 0.0f;
    float lineY = 0.0f;
    // The final position and rotation in the text frame.
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;

    // The stroke polylines of a single-stroke glyph; none here.
    virtual const std::vector<GeoSeg>& Strokes() const;
    // The outline region (outer loops counter-clockwise, holes clockwise); none here.
    virtual const GeoBer& Region() const;
    virtual void Move(const GeoVec3& vector) = 0;
    virtual void MoveBack(const GeoVec3& vector) = 0;
    // From the frame's local coordinates to its parent's, and back.
    virtual void Transform(const GeoAxes& frame) = 0;
    virtual void TransformInverse(const GeoAxes& frame) = 0;
    virtual bool HasContent() const { return false; }

    // The frame of the placed glyph in the text frame: origin (x, y, 0), turned by `angle`.
    GeoAxes GetPlacementFrame() const;
};

// The font of a text: name, size and spacing, slant, the fixed direction along a path, weight
// and alignment. The field names are the keys of the text records.
class GFont {
public:
    GFont() = default;
    explicit GFont(std::string_view name) : font(name) {}
    GFont(const GFont& other) = default;
    virtual ~GFont() = default;
    // Copies name, the six values, bold and the alignments (self-assignment keeps the name).
    GFont& operator=(const GFont& other);

    // Glyph angle along a path: a magnitude above 2 pi lets each glyph turn with the path.
    static constexpr float kFollowPath = 12.566371f;

    std::string font;
    float height = 3.5f;
    float scalex = 1.0f;
    float spacex = 0.0f;
    float linespace = 1.0f;
    float slant = 0.0f; // degrees, -89 .. 89
    float tangle = kFollowPath;
    bool bold = false;
    int32_t alignh = 0;  // 0 left, 1 centre, 2 right
    int32_t alignv = 16; // 4 top, 8 middle, 16 baseline, 32 bottom

    // A new font of the same class with every field copied.
    virtual std::unique_ptr<GFont> Clone() const { return std::make_unique<GFont>(*this); }
    // Multiplies height and spacex; a factor whose magnitude is below gTolerance * 0.01 is
    // ignored.
    virtual void ScaleSize(double factor);
    // Brackets glyph building: a font prepares its outline source in Activate and lets it go in
    // Release.
    virtual void Activate() {}
    virtual void Release() {}
    // The glyph of `code` after `previous` (0 at the start), or null when the font has none.
    virtual std::unique_ptr<GGlyph> MakeGlyph(uint32_t previous, uint32_t code);

    // Every field equal, floats exactly and names byte for byte.
    bool Equals(const GFont& other) const;
    void SetSlant(float degrees);
    // A fixed glyph direction along a path (magnitude at most 2 pi).
    bool HasFixedAngle() const;
};
