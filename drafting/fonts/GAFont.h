// The annotation font: the single-stroke texts of dimensions, drawing symbols and frames, drawn
// straight onto a device as polylines. Two fonts: 0 "Standard" and 1 "Draft Symbol".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "model/AnnotationStyle.h"

class GDevice;
struct StrokeGlyphRecord;

struct AnnotationGlyph {
    int32_t code = 0;
    int8_t left = 0;
    int8_t right = 0;
    int8_t top = 0;
    int8_t bottom = 0;
    std::string strokes;
};

// One annotation font: each character code's glyph slot (a code without a glyph points at slot
// 0), the glyphs in table order, and the extents over all glyphs (top at least 0, bottom at
// most 0).
struct AnnotationFontEntry {
    std::string name;
    std::array<int32_t, 256> index{};
    std::array<AnnotationGlyph, 256> glyphs;
    int32_t glyphCount = 0;
    int8_t fontTop = 0;
    int8_t fontBottom = 0;
};

// Fills an entry from a built-in table; an empty name means the default annotation font name.
void GAFontBuildFont(AnnotationFontEntry& entry, std::string_view name, const StrokeGlyphRecord* table);
// The number of annotation fonts (2); the tables are built on first use.
int32_t GAFontCount();
// Index 0, and every index not below the count, give font 0.
const AnnotationFontEntry& GAFontEntry(int32_t index);

// The style defaults of the program options (a near-zero width factor becomes 1), the style's
// flag bits cleared, left and baseline alignment.
void AnnotationStyleSetDefaults(AnnotationStyle& style);

// The font of one annotation drawing: which font, and the style it is drawn in.
class GAFont {
public:
    // A negative index selects the last font ("Draft Symbol"), one not below the count font 0.
    explicit GAFont(int32_t index);
    // Font 0 at the given height.
    explicit GAFont(double height);

    // Height and character spacing times the factor; a near-zero factor changes nothing.
    virtual void Scale(double factor);

    void SetFont(int32_t index);
    void SetHeight(float height) { style.height = height; }
    void SetAlignment(int32_t horizontal, int32_t vertical);
    int32_t FontIndex() const { return font; }

    // Width in mm of the first line (up to a line feed, carriage return or the end).
    float LineWidth(std::string_view text) const;
    // The box of the whole text about the insertion point, in text coordinates.
    GBox2 TextBox(std::string_view text) const;
    // Draws the text in the frame: x along the text, y up the glyphs.
    void DrawText(GDevice& device, std::string_view text, GeoAxes frame) const;

    int32_t font = 0;
    AnnotationStyle style;

private:
    void DrawGlyph(const AnnotationGlyph& glyph, GDevice& device, GeoAxes& frame, double spacing) const;
};

// The character at `position` (UTF-8, else the single byte), advancing past it: U+2300 and
// U+00D8 give 248 (o slash), code points up to 255 themselves, anything above a space.
uint32_t GAFontNextChar(std::string_view text, size_t& position);
