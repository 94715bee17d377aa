// The document's commands of the tool palette.
#include "app/palette/PaletteCommands.h"

#include <algorithm>
#include <array>

#include <QCheckBox>
#include <QComboBox>

#include "app/ComboFields.h"
#include "app/WidgetFields.h"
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
// visibility of the objects change as one undo step and the document counts as modified.
void RunLayerDialog(QuillmarDoc& document, CSketcher& palette) {
    GKernovaActivation active(document);
    CDialogLayer dialog(document.Layers(), document.ActiveLayer(), &palette);
    const int result = palette.dialogs != nullptr ? palette.dialogs->Run(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    document.ChangeLayerTable(dialog.Table(), dialog.ActiveLayer());
    ComboBoxField layers(*palette.GetLayerCombo());
    FillLayerCombo(&layers, &document.Layers());
    SelectComboByItemData(&layers, dialog.ActiveLayer());
    document.Refresh(RefreshKind::Redraw, 0);
}

} // namespace

int ClampLineType(int lineType) {
    return std::clamp(lineType, 0, kLineTypeCount - 1);
}

int ClampLineWidth(int widthIndex) {
    return std::clamp(widthIndex, 0, kLineWidthCount - 1);
}

bool IsPaletteCommand(CommandId id) {
    switch (id) {
    case CommandId::SnapCheck:
    case CommandId::SnapStep:
    case CommandId::GridLines:
    case CommandId::GridDots:
    case CommandId::StyleLineType:
    case CommandId::StyleLineWidth:
    case CommandId::StyleColourMode:
    case CommandId::StyleColour:
    case CommandId::LayerBox:
    case CommandId::LayerDialog:
    case CommandId::Align:
        return true;
    default:
        return FindAlignButton(id) != nullptr;
    }
}

void HideAlignPalette() {
    if (gActivePalette != nullptr)
        gActivePalette->HideAlignPalette();
}

bool RunPaletteCommand(CommandId id, QuillmarDoc& document, DocumentWindows* windows) {
    if (!IsPaletteCommand(id))
        return false;
    CSketcher* palette = gActivePalette;
    if (palette == nullptr)
        return true;
    GKernovaActivation active(document);
    if (const AlignButton* button = FindAlignButton(id)) {
        document.AlignSelection(button->kind);
        return true;
    }
    switch (id) {
    case CommandId::SnapCheck:
    case CommandId::SnapStep:
        SetSnap(document, windows, palette->GetSnapCheck()->isChecked(), palette->SnapStep());
        break;
    case CommandId::GridLines:
    case CommandId::GridDots: {
        // The clicked button has toggled already; the other one is released when it went down.
        CIconButton* clicked =
            id == CommandId::GridLines ? palette->GetGridLinesButton() : palette->GetGridDotsButton();
        const GridButtons buttons = ClickGridButton(
            document, windows, id, clicked->isChecked(),
            {palette->GetGridLinesButton()->isChecked(), palette->GetGridDotsButton()->isChecked()});
        palette->GetGridLinesButton()->setChecked(buttons.lines);
        palette->GetGridDotsButton()->setChecked(buttons.dots);
        break;
    }
    case CommandId::StyleLineType:
        document.ApplyLineTypeToSelection(ClampLineType(palette->GetStyleCombo()->currentIndex()));
        break;
    case CommandId::StyleLineWidth:
        document.ApplyLineWidthToSelection(ClampLineWidth(palette->GetWidthCombo()->currentIndex()));
        break;
    case CommandId::StyleColourMode:
        document.ApplyColorModeToSelection(palette->GetColourModeCombo()->currentIndex() <= 0 ? 0 : 0xFF);
        break;
    case CommandId::StyleColour:
        if (const std::optional<QColor> colour = palette->GetColourButton()->Colour()) {
            document.ApplyColourToSelection(GColour(static_cast<uint8_t>(colour->red()),
                                                    static_cast<uint8_t>(colour->green()),
                                                    static_cast<uint8_t>(colour->blue()), 0xFF));
        } else {
            document.ApplyColorModeToSelection(0);
            palette->GetColourModeCombo()->hide();
        }
        break;
    case CommandId::LayerBox: {
        QComboBox* layers = palette->GetLayerCombo();
        const int index = layers->currentIndex();
        document.ApplyLayerToSelection(index < 0 ? 0 : layers->itemData(index).toInt());
        break;
    }
    case CommandId::LayerDialog:
        RunLayerDialog(document, *palette);
        break;
    case CommandId::Align:
        palette->ShowAlignPalette();
        break;
    default:
        break;
    }
    return true;
}
