// The document's commands of the tool palette.
#include "app/palette/PaletteCommands.h"

#include <algorithm>
#include <array>

#include "app/AppTexts.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/ChildFrame.h"
#include "app/frame/CommandRouter.h"
#include "app/palette/CDialogLayer.h"
#include "app/palette/CSketcher.h"
#include "platform/DialogRunner.h"

namespace {

constexpr int kLineTypeCount = 5;
constexpr int kLineWidthCount = 10;

struct AlignButton {
    CommandId id;
    AlignKind kind;
};

constexpr std::array kAlignButtons = {
    AlignButton{CommandId::AlignLeft, AlignKind::LeftEdges},
    AlignButton{CommandId::AlignCentre, AlignKind::HorizontalCentres},
    AlignButton{CommandId::AlignRight, AlignKind::RightEdges},
    AlignButton{CommandId::AlignTop, AlignKind::TopEdges},
    AlignButton{CommandId::AlignMiddle, AlignKind::VerticalCentres},
    AlignButton{CommandId::AlignBottom, AlignKind::BottomEdges},
};

const AlignButton* FindAlignButton(CommandId id) {
    for (const AlignButton& button : kAlignButtons) {
        if (button.id == id)
            return &button;
    }
    return nullptr;
}

// The layer dialog on a copy of the document's table; on OK the table, the active layer and the
// visibility of the objects change as one undo step and the document counts as modified. The
// document's refresh fills the palette's layer list again.
void RunLayerDialog(const CommandCall& call) {
    QuillmarDoc& document = *call.document;
    CDialogLayer dialog(document.Layers(), document.ActiveLayer(), dynamic_cast<QWidget*>(call.windows));
    DialogRunner* runner = call.services != nullptr ? call.services->dialogs : nullptr;
    const int result = runner != nullptr ? runner->Run(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    document.ChangeLayerTable(dialog.Table(), dialog.ActiveLayer());
    document.Refresh(RefreshKind::Redraw, 0);
}

// The value the control sent, else the fallback (a command run without one, as from a script).
template <typename T> T ValueOr(const CommandValue& value, T fallback) {
    const T* sent = std::get_if<T>(&value);
    return sent != nullptr ? *sent : fallback;
}

// The grid button's new state; without one the click toggles the button the document shows.
void ClickGrid(const CommandCall& call) {
    QuillmarDoc& document = *call.document;
    const GridButtons shown{document.showGrid == 2, document.showGrid == 1};
    const bool wasDown = call.id == CommandId::GridLines ? shown.lines : shown.dots;
    ClickGridButton(document, call.windows, call.id, ValueOr(call.value, !wasDown), shown);
}

void Align(const CommandCall& call) {
    if (const AlignButton* button = FindAlignButton(call.id))
        call.document->AlignSelection(button->kind);
}

// A control of the palette; the buttons among them with their tooltip and picture.
constexpr CommandRow Control(CommandId id, void (*handler)(const CommandCall&)) {
    return {.id = id, .area = CommandArea::Palette, .needsDocument = true, .handler = handler};
}
constexpr CommandRow Control(CommandId id, AppStringId tip, std::string_view picture,
                             void (*handler)(const CommandCall&)) {
    CommandRow row = Control(id, handler);
    row.tip = tip;
    row.picture = picture;
    return row;
}

constexpr std::array kPaletteRows = {
    // The snap box sends its state, the step field its confirmed step; the other value stays
    // the document's.
    Control(CommandId::SnapCheck,
            [](const CommandCall& c) {
                SetSnap(*c.document, c.windows, ValueOr(c.value, c.document->snapGrid), c.document->grid);
            }),
    Control(CommandId::SnapStep,
            [](const CommandCall& c) {
                SetSnap(*c.document, c.windows, c.document->snapGrid, ValueOr(c.value, c.document->grid));
            }),
    Control(CommandId::GridLines, AppStringId::TipGridLines, "grid-lines.svg", ClickGrid),
    Control(CommandId::GridDots, AppStringId::TipGridDots, "grid-dots.svg", ClickGrid),
    // The pen boxes send their position; a command without one changes nothing.
    Control(CommandId::StyleLineType,
            [](const CommandCall& c) {
                if (const int* type = std::get_if<int>(&c.value))
                    c.document->ApplyLineTypeToSelection(ClampLineType(*type));
            }),
    Control(CommandId::StyleLineWidth,
            [](const CommandCall& c) {
                if (const int* width = std::get_if<int>(&c.value))
                    c.document->ApplyLineWidthToSelection(ClampLineWidth(*width));
            }),
    Control(CommandId::StyleColourMode,
            [](const CommandCall& c) {
                if (const int* mode = std::get_if<int>(&c.value))
                    c.document->ApplyColorModeToSelection(*mode <= 0 ? 0 : 0xFF);
            }),
    // A colour, or "none": the colour mode goes back to automatic.
    Control(CommandId::StyleColour,
            [](const CommandCall& c) {
                const ColourChoice* choice = std::get_if<ColourChoice>(&c.value);
                if (choice == nullptr)
                    return;
                if (choice->colour)
                    c.document->ApplyColourToSelection(*choice->colour);
                else
                    c.document->ApplyColorModeToSelection(0);
            }),
    // The layer list sends the layer number of its entry.
    Control(CommandId::LayerBox,
            [](const CommandCall& c) {
                if (const int* layer = std::get_if<int>(&c.value))
                    c.document->ApplyLayerToSelection(*layer);
            }),
    Control(CommandId::LayerDialog, RunLayerDialog),
    Control(CommandId::Align, AppStringId::TipAlign, "align-left.svg",
            [](const CommandCall&) { ShowAlignPalette(); }),
    Control(CommandId::AlignLeft, AppStringId::TipAlignLeft, "align-left.svg", Align),
    Control(CommandId::AlignCentre, AppStringId::TipAlignCentre, "align-vertical-axis.svg", Align),
    Control(CommandId::AlignRight, AppStringId::TipAlignRight, "align-right.svg", Align),
    Control(CommandId::AlignTop, AppStringId::TipAlignTop, "align-top.svg", Align),
    Control(CommandId::AlignMiddle, AppStringId::TipAlignMiddle, "align-horizontal-axis.svg", Align),
    Control(CommandId::AlignBottom, AppStringId::TipAlignBottom, "align-bottom.svg", Align),
};

} // namespace

std::span<const CommandRow> PaletteCommandRows() {
    return kPaletteRows;
}

int ClampLineType(int lineType) {
    return std::clamp(lineType, 0, kLineTypeCount - 1);
}

int ClampLineWidth(int widthIndex) {
    return std::clamp(widthIndex, 0, kLineWidthCount - 1);
}

void ShowAlignPalette() {
    if (gActivePalette != nullptr)
        gActivePalette->ShowAlignPalette();
}

void HideAlignPalette() {
    if (gActivePalette != nullptr)
        gActivePalette->HideAlignPalette();
}
