// The colour presets: the 21 colour buttons of the "Color Presets" dialog and the fields of the
// drawing style each one shows and writes. Plain C++; the dialog is CDialogColors.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "model/DrawStyle.h"

// A colour field of the drawing style.
struct StyleColourField {
    enum Kind { Background, Grid, Selected, Dimmed, PenColour, PenFill } kind = Background;
    DrawStyleKind pen = DrawStyleKind::General; // for PenColour and PenFill

    GColour& In(DrawStyle& style) const;
    const GColour& In(const DrawStyle& style) const;
};

// The group box a button sits in: none, or the contour or fill column of "Objects".
enum class ColourColumn { None, Contour, Fill };

struct ColourButtonRow {
    int id;
    std::string_view german;
    std::string_view english;
    ColourColumn column;
    StyleColourField shown; // the field the button shows
    std::array<StyleColourField, 2> written;
    int writtenCount; // 1 or 2 fields take the button's colour
    bool offersNone() const { return column == ColourColumn::Fill; }
};

// The 21 buttons in the dialog's order.
std::span<const ColourButtonRow> ColourButtonRows();

// What a button shows for the style: the colour of its shown field, nothing for a field without
// a colour (the automatic "none" entry).
std::optional<GColour> ButtonColour(const DrawStyle& style, const ColourButtonRow& row);
// Stores a button's choice into every field it writes: a colour with the set flag 0xFF, or for
// nothing a cleared field (no colour).
void StoreButtonColour(DrawStyle& style, const ColourButtonRow& row, std::optional<GColour> colour);
