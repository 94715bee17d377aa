// "Color Presets": the 21 colour buttons over a working copy of the drawing style, a live preview
// of sample objects in those colours, Factory Reset, and OK (1586) as the only way to apply.
#pragma once

#include <array>
#include <optional>

#include <QColor>

#include "app/ColourPresets.h"
#include "app/DialogTable.h"

class CColorButton;
class MessageService;

namespace colours_ids {
inline constexpr int kPreview = 1804;
inline constexpr int kFactoryReset = 1587;
inline constexpr int kApply = 1586;
} // namespace colours_ids

// What the 21 buttons bind, in the order of ColourButtonRows(): each button's colour, none for a
// field without a colour.
struct ColourButtonValues {
    std::optional<QColor> colour0, colour1, colour2, colour3, colour4, colour5, colour6;
    std::optional<QColor> colour7, colour8, colour9, colour10, colour11, colour12, colour13;
    std::optional<QColor> colour14, colour15, colour16, colour17, colour18, colour19, colour20;
};

// The dialog's controls as a table: the buttons' rows and their labels, the preview, Factory
// Reset, OK and Cancel.
class CDialogColors : public TableDialog<ColourButtonValues> {
public:
    // The working copy starts as the style's colours; `messages` asks the Factory Reset question.
    CDialogColors(const DrawStyle& style, MessageService& messages, QWidget* parent = nullptr);

    // The edited copy (read after OK).
    const DrawStyle& Working() const { return working_; }
    CColorButton* Button(int id) const;
    QWidget* Preview() const { return preview_; }
    // The colours of the buttons the user changed into the working copy (with the contrast rule),
    // then back into the buttons, and the preview repainted. A button that still shows what it
    // was given writes nothing: its fields keep their exact words.
    void ReadButtons();
    void FactoryReset();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The buttons' colours as the working copy holds them.
    ColourButtonValues ButtonValues() const;
    void LoadButtons();

    DrawStyle working_;
    MessageService& messages_;
    // What LoadButtons gave the buttons.
    ColourButtonValues shown_;
    QWidget* preview_ = nullptr;
};

// Paints the preview's samples of the style into a rectangle of the painter through a screen
// device, the model box x -52..52, y -200..160 fitted in: background, grid dots in the grid
// colour, markers, points, guides, centre lines, axis crosses, a line, an outline with its fill,
// then a text, a distance dimension and a hatch drawn by the objects themselves in their kinds'
// pens, the milling-set marker, the blank, selected and dimmed.
class QPainter;
class QRect;
void PaintColourPreview(QPainter& painter, const QRect& area, const DrawStyle& style);
