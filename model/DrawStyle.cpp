// The drawing style's factory defaults and the operations of the colour presets.
#include "model/DrawStyle.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "model/GRecordWriter.h"
#include "model/GSettingsRead.h"
#include "model/ProgramOptions.h"

namespace {

// One colour line of the options file: the prefix holds the tab, the key and the blanks up to
// the value column.
struct ColourLine {
    enum class Field { Background, Grid, Pen, Selected, Dimmed };
    const char* prefix;
    Field field;
    DrawStyleKind kind;
    bool withFill; // pens: the fill follows the colour
};

using F = ColourLine::Field;
using K = DrawStyleKind;

// In the order written. "color_raw" repeats the blank pen under its older key.
constexpr ColourLine kColourLines[] = {
    {"\t  color_backgr   ", F::Background, K::General, false},
    {"\t  color_grid     ", F::Grid, K::General, false},
    {"\t  color_marker   ", F::Pen, K::Marker, true},
    {"\t  color_point    ", F::Pen, K::Point, true},
    {"\t  color_plane    ", F::Pen, K::Plane, false},
    {"\t  color_active   ", F::Pen, K::ActivePlane, false},
    {"\t  color_guide    ", F::Pen, K::Guide, false},
    {"\t  color_center   ", F::Pen, K::CentreLine, false},
    {"\t  color_segment  ", F::Pen, K::Segment, false},
    {"\t  color_path     ", F::Pen, K::Path, true},
    {"\t  color_text     ", F::Pen, K::Text, true},
    {"\t  color_tt_text  ", F::Pen, K::TrueTypeText, true},
    {"\t  color_dimen    ", F::Pen, K::Dimension, true},
    {"\t  color_hatch    ", F::Pen, K::Hatch, false},
    {"\t  color_symbol   ", F::Pen, K::CamSymbol, false},
    {"\t  color_blank    ", F::Pen, K::Blank, true},
    {"\t  color_raw      ", F::Pen, K::Blank, true},
    {"\t  color_selected ", F::Selected, K::General, false},
    {"\t  color_dimmed   ", F::Dimmed, K::General, false},
};

// Skips the leading tab and blanks and cuts at the next blank, so "\t  color_grid     " gives
// "color_grid". A prefix must hold a key: one made of blanks alone would leave no position to cut
// at. The result views the prefix's own characters and allocates nothing.
std::string_view KeyOf(const char* prefix) {
    std::string_view key = prefix;
    key.remove_prefix(key.find_first_not_of(" \t"));
    return key.substr(0, key.find_first_of(" \t"));
}

// The template parameter carries the constness: the writer passes a const style and gets a const
// reference, the reader gets one it can assign through. The line's kind counts only for
// Field::Pen; the other fields ignore it.
template <class Style> auto& ColourOf(Style& style, const ColourLine& line) {
    switch (line.field) {
    case F::Background:
        return style.background;
    case F::Grid:
        return style.gridColour;
    case F::Selected:
        return style.selectedColour;
    case F::Dimmed:
        return style.dimmedColour;
    case F::Pen:
        break;
    }
    return style.Pen(line.kind).colour;
}

void InvertIfBackground(GColour& colour, const GColour& background) {
    if (colour == background)
        colour.Invert();
}

} // namespace

// Replaces the whole style, so the operator colour, the new-object pen and printCamSymbols are
// reset too, unlike in CopyTo and Apply.
void DrawStyle::SetDefaults() {
    *this = Defaults();
}

// printCamSymbols also stays as the target has it.
DrawStyle& DrawStyle::CopyTo(DrawStyle& target) const {
    target.background = background;
    target.gridColour = gridColour;
    target.pens = pens;
    target.selectedColour = selectedColour;
    target.dimmedColour = dimmedColour;
    return target;
}

// Fills are not tested: a fill equal to the background can be intended, as in the marker pen's
// defaults. The operator colour is left alone as well.
void DrawStyle::AvoidBackground() {
    InvertIfBackground(gridColour, background);
    InvertIfBackground(selectedColour, background);
    InvertIfBackground(dimmedColour, background);
    for (GPen& pen : pens)
        InvertIfBackground(pen.colour, background);
}

void DrawStyle::Apply(const DrawStyle& source) {
    // Kept before the next line overwrites it, because the loop compares every source fill with
    // the background this style had.
    const GColour oldBackground = background;
    background = source.background;
    gridColour = source.gridColour;
    selectedColour = source.selectedColour;
    dimmedColour = source.dimmedColour;
    for (std::size_t i = 0; i < pens.size(); ++i) {
        pens[i].colour = source.pens[i].colour;
        pens[i].style = source.pens[i].style;
        // With an old background of 255,255,244 and a new one of 0,0,0, a source fill of
        // 255,255,244 becomes 0,0,0, while a fill of 255,255,0 is taken unchanged.
        pens[i].fill = source.pens[i].fill == oldBackground ? background : source.pens[i].fill;
    }
}

DrawStyle* gActiveDrawStyle = nullptr;

DrawStyle& CurrentDrawStyle() {
#if !defined(NDEBUG) || defined(QUILLMAR_CHECKS)
    if (!gActiveDrawStyle) {
        std::fputs(
            "drawing with no document active: open the document's activation or a DrawStyleActivation\n",
            stderr);
        std::abort();
    }
#endif
    return DocumentOrProgramDrawStyle();
}

DrawStyle& DocumentOrProgramDrawStyle() {
    return gActiveDrawStyle ? *gActiveDrawStyle : gProgramOptions.style;
}

// A failed write doesn't end the loop: the later lines are still tried, and `ok` stays false once
// it is.
bool DrawStyleWriteColours(const DrawStyle& style, FILE* stream) {
    bool ok = true;
    for (const ColourLine& line : kColourLines) {
        // The zero padding keeps eight digits for small values; the default background comes out
        // as FFFFF4FF.
        ok &= WriteFormatted(stream, "%s%08X", line.prefix, ColourOf(style, line).Value());
        if (line.withFill)
            ok &= WriteFormatted(stream, " %08X", style.Pen(line.kind).fill.Value());
        ok &= WriteFormatted(stream, "\n");
    }
    return ok;
}

// The views point into the string literals of kColourLines, so they outlive the call.
std::vector<std::string_view> DrawStyleColourKeys() {
    std::vector<std::string_view> keys;
    for (const ColourLine& line : kColourLines)
        keys.push_back(KeyOf(line.prefix));
    return keys;
}

// "color_blank" and "color_raw" set the same pen, so when a file holds both, the one read last
// wins.
bool DrawStyleReadColour(DrawStyle& style, std::string_view key, GSettingsReader& reader) {
    for (const ColourLine& line : kColourLines) {
        if (KeyOf(line.prefix) != key)
            continue;
        const std::optional<uint32_t> colour = reader.Hex(key);
        // The fill is the second value of the same line, so it is asked for only after the colour
        // was read.
        const std::optional<uint32_t> fill = line.withFill && colour ? reader.Hex(key) : std::nullopt;
        // Both values are stored or neither: a filling pen whose second value can't be read keeps
        // its old colour as well as its old fill.
        if (colour && (fill || !line.withFill)) {
            ColourOf(style, line) = GColour::FromPacked(*colour);
            if (fill)
                style.Pen(line.kind).fill = GColour::FromPacked(*fill);
        }
        // True means the key was recognised, even if its value was unreadable and nothing was
        // stored.
        return true;
    }
    return false;
}
