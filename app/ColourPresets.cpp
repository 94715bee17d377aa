// The colour presets' button table.
#include "app/ColourPresets.h"

namespace {

using K = DrawStyleKind;
using F = StyleColourField;

// For the fields that belong to the style itself; the pen kind is only a filler, which In() does
// not look at for them.
constexpr F Field(F::Kind kind) {
    return F{kind, K::General};
}
constexpr F Colour(K pen) {
    return F{F::PenColour, pen};
}
constexpr F Fill(K pen) {
    return F{F::PenFill, pen};
}
// The field fills both places of the array, but the count of 1 makes StoreButtonColour stop after
// the first.
constexpr ColourButtonRow One(int id, std::string_view german, std::string_view english, ColourColumn column,
                              F field) {
    return {id, german, english, column, field, {field, field}, 1};
}
// The shown field is given separately and need not be the first one written: the Texts fill shows
// the TrueTypeText fill, yet writes the Text fill as well.
constexpr ColourButtonRow Two(int id, std::string_view german, std::string_view english, ColourColumn column,
                              F shown, F first, F second) {
    return {id, german, english, column, shown, {first, second}, 2};
}

using Col = ColourColumn;
// The order is binding: positions select the members in kButtonColours, and a Fill row must
// directly follow its Contour row to land on the same line of the dialog.
constexpr std::array kRows = {
    Two(1900, "Hintergrund", "Background", Col::None, Field(F::Background), Field(F::Background),
        Fill(K::Marker)),
    One(1901, "Rasterpunkte", "Grid Dots", Col::None, Field(F::Grid)),
    One(1914, "Infotext + Markerpunkte", "Snaptext and Marker", Col::None, Colour(K::Marker)),
    One(1902, "Punkte", "Points", Col::Contour, Colour(K::Point)),
    One(1903, "Punkte", "Points", Col::Fill, Fill(K::Point)),
    One(1904, "Hilfslinien", "Guides", Col::Contour, Colour(K::Guide)),
    One(1905, "Mittellinien", "Centerlines", Col::Contour, Colour(K::CentreLine)),
    One(1906, "Achsenkreuze", "Axis Crosses", Col::Contour, Colour(K::Plane)),
    One(1907, "aktives Achsenkreuz", "Active Axis Cross", Col::Contour, Colour(K::ActivePlane)),
    One(1908, "Linien, Bögen, Splines...", "Lines, Arcs, Splines...", Col::Contour, Colour(K::Segment)),
    One(1909, "Konturzüge, Umrisse...", "Contours, Outlines...", Col::Contour, Colour(K::Path)),
    One(1910, "Konturzüge, Umrisse...", "Contours, Outlines...", Col::Fill, Fill(K::Path)),
    Two(1911, "Texte", "Texts", Col::Contour, Colour(K::Text), Colour(K::Text), Colour(K::TrueTypeText)),
    Two(1912, "Texte", "Texts", Col::Fill, Fill(K::TrueTypeText), Fill(K::Text), Fill(K::TrueTypeText)),
    Two(1913, "Bemaßungen", "Dimensions", Col::Contour, Colour(K::Dimension), Colour(K::Dimension),
        Fill(K::Dimension)),
    One(1915, "Schraffuren", "Hatching", Col::Contour, Colour(K::Hatch)),
    One(1918, "CAM-Symbole", "CAM Symbols", Col::Contour, Colour(K::CamSymbol)),
    One(2170, "CAM-Rohteil", "CAM-Blank", Col::Contour, Colour(K::Blank)),
    One(2169, "CAM-Rohteil", "CAM-Blank", Col::Fill, Fill(K::Blank)),
    One(1916, "selektierte Objekte", "Selected Objects", Col::None, Field(F::Selected)),
    One(1917, "gedimmte Objekte", "Dimmed Objects", Col::None, Field(F::Dimmed)),
};

} // namespace

// Returns a reference into the given style, so writing through it changes that style and it must
// not outlive it. PenFill leaves the switch for the return at the end.
GColour& StyleColourField::In(DrawStyle& style) const {
    switch (kind) {
    case Background:
        return style.background;
    case Grid:
        return style.gridColour;
    case Selected:
        return style.selectedColour;
    case Dimmed:
        return style.dimmedColour;
    case PenColour:
        return style.Pen(pen).colour;
    case PenFill:
        break;
    }
    return style.Pen(pen).fill;
}

// Reuses the choice of field above; the cast adds no write, as the result goes out as const again.
const GColour& StyleColourField::In(const DrawStyle& style) const {
    return In(const_cast<DrawStyle&>(style));
}

// The table has static storage, so callers may keep pointers to its rows, as the dialog's label
// list does.
std::span<const ColourButtonRow> ColourButtonRows() {
    return kRows;
}

std::optional<GColour> ButtonColour(const DrawStyle& style, const ColourButtonRow& row) {
    const GColour& colour = row.shown.In(style);
    // Only a flag of 0 means no colour. Any other flag comes back as 0xFF, so the result need not
    // equal the field bit for bit.
    if (colour.flag == 0)
        return std::nullopt;
    return GColour{colour.r, colour.g, colour.b, 0xFF};
}

// Choosing red for Background puts {255, 0, 0, 0xFF} into both the background and the Marker fill;
// choosing none for the Texts fill resets the fill of Text and of TrueTypeText.
void StoreButtonColour(DrawStyle& style, const ColourButtonRow& row, std::optional<GColour> colour) {
    const GColour value = colour ? GColour{colour->r, colour->g, colour->b, 0xFF} : GColour{};
    for (int i = 0; i < row.writtenCount; ++i)
        row.written[static_cast<std::size_t>(i)].In(style) = value;
}
