// The font description and the glyph base.
#include "drafting/text/GFont.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Supplies the defaults and value operations for fonts and their glyphs. The base glyph returns
// shared empty geometry and the base font makes no glyph, so derived classes override what they
// can provide.
const std::vector<GeoSeg>& GGlyph::Strokes() const {
    static const std::vector<GeoSeg> none;
    return none;
}

const GeoBer& GGlyph::Region() const {
    static const GeoBer none;
    return none;
}

GeoAxes GGlyph::GetPlacementFrame() const {
    return GeoAxesFromAngle(GeoVec3{x, y, 0.0}, angle);
}

GFont& GFont::operator=(const GFont& other) {
    // Only the name needs the guard; copying a number onto itself changes nothing.
    if (this != &other)
        font = other.font;
    height = other.height;
    scalex = other.scalex;
    spacex = other.spacex;
    linespace = other.linespace;
    slant = other.slant;
    tangle = other.tangle;
    bold = other.bold;
    alignh = other.alignh;
    alignv = other.alignv;
    return *this;
}

void GFont::ScaleSize(double factor) {
    // A factor near zero would collapse the text to a height that no later scaling could restore.
    if (std::fabs(factor) < gTolerance * 0.01)
        return;
    height = static_cast<float>(height * factor);
    spacex = static_cast<float>(spacex * factor);
}

std::unique_ptr<GGlyph> GFont::MakeGlyph(uint32_t, uint32_t) {
    return nullptr;
}

bool GFont::Equals(const GFont& other) const {
    return height == other.height && scalex == other.scalex && spacex == other.spacex &&
           linespace == other.linespace && slant == other.slant && tangle == other.tangle &&
           bold == other.bold && alignh == other.alignh && alignv == other.alignv && font == other.font;
}

void GFont::SetSlant(float degrees) {
    // Values outside the range are moved to its limit: 95 becomes 89.
    slant = std::clamp(degrees, -89.0f, 89.0f);
}

bool GFont::HasFixedAngle() const {
    // The default kFollowPath, 4 pi, exceeds the limit and gives false; an angle of 0 gives true.
    return std::fabs(tangle) <= 2.0 * std::numbers::pi;
}
