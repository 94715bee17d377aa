// The drawing style's factory defaults and the operations of the colour presets.
#include "model/DrawStyle.h"

namespace {

struct KindDefault {
    DrawStyleKind kind;
    GColour colour;
    int lineType;
    int widthIndex;
    bool fillIsBackground;
    GColour fill;
};

constexpr GColour kBackground{255, 255, 244, 255};

constexpr KindDefault kKindDefaults[kDrawStyleKindCount] = {
    {DrawStyleKind::General, {0, 0, 0, 255}, 0, 0, false, {}},
    {DrawStyleKind::Grid, {128, 0, 0, 255}, 1, 1, false, {}},
    {DrawStyleKind::Marker, {0, 0, 0, 255}, 1, 5, true, {}},
    {DrawStyleKind::Point, {0, 0, 0, 255}, 1, 3, false, {255, 255, 0, 255}},
    {DrawStyleKind::Plane, {128, 128, 128, 255}, 1, 3, false, {}},
    {DrawStyleKind::ActivePlane, {0, 192, 0, 255}, 1, 3, false, {}},
    {DrawStyleKind::List, {0, 0, 0, 0}, 0, 0, false, {}},
    {DrawStyleKind::Guide, {192, 192, 192, 255}, 3, 3, false, {}},
    {DrawStyleKind::CentreLine, {128, 128, 128, 255}, 4, 3, false, {}},
    {DrawStyleKind::Segment, {0, 0, 0, 255}, 1, 3, false, {}},
    {DrawStyleKind::Path, {0, 0, 255, 255}, 1, 5, false, {}},
    {DrawStyleKind::Spare, {255, 0, 0, 255}, 1, 5, false, {}},
    {DrawStyleKind::Text, {0, 0, 0, 255}, 1, 5, false, {}},
    {DrawStyleKind::TrueTypeText, {0, 0, 0, 255}, 1, 1, false, {0, 0, 0, 255}},
    {DrawStyleKind::Dimension, {0, 128, 0, 255}, 1, 3, false, {0, 128, 0, 255}},
    {DrawStyleKind::Hatch, {0, 128, 0, 255}, 1, 3, false, {}},
    {DrawStyleKind::CamSymbol, {0, 0, 0, 255}, 1, 3, false, {}},
    {DrawStyleKind::Trackball, {224, 24, 192, 255}, 3, 2, false, {}},
    {DrawStyleKind::Blank, {173, 173, 0, 255}, 1, 6, false, {}},
};

void InvertIfBackground(GColour& colour, const GColour& background) {
    if (colour == background)
        colour.Invert();
}

} // namespace

void DrawStyle::SetDefaults() {
    background = kBackground;
    gridColour = {128, 0, 0, 255};
    for (const KindDefault& entry : kKindDefaults) {
        GPen& pen = Pen(entry.kind);
        pen = GPen{};
        pen.Set(entry.colour, entry.lineType, entry.widthIndex,
                entry.fillIsBackground ? background : entry.fill);
    }
    selectedColour = {255, 128, 64, 255};
    dimmedColour = {224, 224, 192, 255};
    operatorColour = {255, 0, 0, 255};
    newObjectPen = GPen{};
}

DrawStyle DrawStyle::Defaults() {
    DrawStyle style;
    style.SetDefaults();
    return style;
}

DrawStyle& DrawStyle::CopyTo(DrawStyle& target) const {
    target.background = background;
    target.gridColour = gridColour;
    target.pens = pens;
    target.selectedColour = selectedColour;
    target.dimmedColour = dimmedColour;
    return target;
}

void DrawStyle::AvoidBackground() {
    InvertIfBackground(gridColour, background);
    InvertIfBackground(selectedColour, background);
    InvertIfBackground(dimmedColour, background);
    for (GPen& pen : pens)
        InvertIfBackground(pen.colour, background);
}

void DrawStyle::Apply(const DrawStyle& source) {
    const GColour oldBackground = background;
    background = source.background;
    gridColour = source.gridColour;
    selectedColour = source.selectedColour;
    dimmedColour = source.dimmedColour;
    for (std::size_t i = 0; i < pens.size(); ++i) {
        pens[i].colour = source.pens[i].colour;
        pens[i].style = source.pens[i].style;
        pens[i].fill = source.pens[i].fill == oldBackground ? background : source.pens[i].fill;
    }
}

DrawStyle& CurrentDrawStyle() {
    static DrawStyle style = DrawStyle::Defaults();
    return style;
}
