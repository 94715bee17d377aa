// The layer dialog.
#include "app/palette/CDialogLayer.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"
#include "app/palette/PaletteTexts.h"
#include "model/ProgramOptions.h"

namespace {

// The ids of a row's controls.
int NumberId(int row) {
    return 1510 + row;
}
int VisibleId(int row) {
    return row == 0 ? 2048 : 1219 + row;
}
int NameId(int row) {
    return 1210 + row;
}
int ColourId(int row) {
    return row == 0 ? 2051 : 2050 + 2 * row;
}
int DimmedId(int row) {
    return row == 0 ? 2049 : 2051 + 2 * row;
}

} // namespace

CDialogLayer::CDialogLayer(const LayerTable& table, int activeLayer, QWidget* parent)
    : ControlDialog(parent), activeLayer_(activeLayer) {
    table_.Assign(table);
    table_.activeLayer = table.activeLayer;
    setWindowTitle(PaletteQText(PaletteTextId::LayerCaption));
    SetSizeInDialogUnits(221, 228);
    // Each heading reaches to the next one; the name's stands right of the wider "visible".
    const std::pair<PaletteTextId, QRect> headings[] = {{PaletteTextId::LayerNumber, {6, 18, 16, 8}},
                                                        {PaletteTextId::LayerVisible, {22, 18, 38, 8}},
                                                        {PaletteTextId::LayerName, {60, 18, 66, 8}},
                                                        {PaletteTextId::Colour, {127, 18, 44, 8}},
                                                        {PaletteTextId::LayerDimmed, {172, 18, 40, 8}}};
    for (const auto& [text, rect] : headings)
        AddControl(-1, new QLabel(PaletteQText(text)), rect);
    allVisible_ = AddControl(2050, new QCheckBox, QRect(27, 7, 12, 10));
    auto* numbers = new QButtonGroup(this);
    numbers->setExclusive(true);
    for (int row = 0; row < kRows; ++row) {
        const int y = 30 + 17 * row;
        Row& controls = rows_[static_cast<std::size_t>(row)];
        controls.number = AddControl(NumberId(row), new QPushButton, QRect(6, y, 17, 12));
        controls.number->setCheckable(true);
        numbers->addButton(controls.number);
        controls.visible = AddControl(VisibleId(row), new QCheckBox, QRect(27, y + 1, 11, 10));
        controls.name = AddControl(NameId(row), new QLineEdit, QRect(42, y, 81, 12));
        controls.colour = AddControl(ColourId(row), new CColorButton, QRect(127, y - 1, 48, 14));
        controls.colour->Setup(gProgramOptions.style);
        controls.dimmed = AddControl(DimmedId(row), new QCheckBox, QRect(180, y + 1, 11, 10));
        // Typing the first character of a name enables the row at once; deleting the last
        // disables it.
        connect(controls.name, &QLineEdit::textEdited, this, [this, row] { ReadRow(row); });
    }
    scroll_ = AddControl(1550, new QScrollBar(Qt::Vertical), QRect(196, 30, 18, 167));
    scroll_->setRange(0, kLastFirstRow);
    scroll_->setPageStep(kRows);
    scroll_->setTracking(false);
    // Every scroll writes the rows back first; only a line step or the released thumb moves.
    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepAdd)
            ScrollLines(1);
        else if (action == QAbstractSlider::SliderSingleStepSub)
            ScrollLines(-1);
        else if (action != QAbstractSlider::SliderMove)
            ScrollLines(0);
        scroll_->setSliderPosition(firstRow_);
    });
    connect(scroll_, &QScrollBar::sliderReleased, this, [this] { ScrollTo(scroll_->sliderPosition()); });
    auto* ok = AddControl(1, new QPushButton(PaletteQText(PaletteTextId::Ok)), QRect(112, 207, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel =
        AddControl(2, new QPushButton(PaletteQText(PaletteTextId::Cancel)), QRect(164, 207, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(allVisible_, &QCheckBox::clicked, this, [this] { OnAllVisible(); });

    bool allVisible = true;
    for (int layer = LayerTable::kFirstLayer; layer <= LayerTable::kLastLayer; ++layer)
        allVisible = allVisible && table_.entries[static_cast<std::size_t>(layer)].visible != 0;
    allVisible_->setChecked(allVisible);
    ShowRows();
}

void CDialogLayer::EnableRow(int row, bool enabled) {
    Row& controls = rows_[static_cast<std::size_t>(row)];
    controls.number->setEnabled(enabled);
    controls.visible->setEnabled(enabled);
    controls.colour->setEnabled(enabled);
    controls.dimmed->setEnabled(enabled);
}

void CDialogLayer::ShowRow(int row) {
    const int layer = firstRow_ + row + 1;
    const LayerEntry& entry = table_.entries[static_cast<std::size_t>(layer)];
    Row& controls = rows_[static_cast<std::size_t>(row)];
    controls.number->setText(QStringLiteral("L%1").arg(layer, 2, 10, QLatin1Char('0')));
    EnableRow(row, !entry.name.empty());
    // The group is exclusive: unchecking needs it lifted for a moment.
    if (activeLayer_ == layer && layer > 0) {
        controls.number->setChecked(true);
    } else if (controls.number->isChecked()) {
        controls.number->group()->setExclusive(false);
        controls.number->setChecked(false);
        controls.number->group()->setExclusive(true);
    }
    controls.visible->setChecked(entry.visible != 0);
    // A colour word whose flag byte is 0 gives no colour of its own; any other flag counts as set.
    if (entry.colour.flag == 0)
        controls.colour->SetColour(std::nullopt);
    else
        controls.colour->SetColour(QColor(entry.colour.r, entry.colour.g, entry.colour.b));
    controls.dimmed->setChecked(entry.dim != 0);
    controls.name->setText(QStringFromUtf8(entry.name));
    controls.shownVisible.Remember(*controls.visible, entry.visible != 0);
    controls.shownName.Remember(*controls.name, entry.name);
    controls.shownColour.Remember(*controls.colour, controls.colour->Colour());
    controls.shownDimmed.Remember(*controls.dimmed, entry.dim != 0);
}

void CDialogLayer::ShowRows() {
    for (int row = 0; row < kRows; ++row)
        ShowRow(row);
    scroll_->setSliderPosition(firstRow_);
}

void CDialogLayer::ReadRow(int row) {
    const int layer = firstRow_ + row + 1;
    LayerEntry& entry = table_.entries[static_cast<std::size_t>(layer)];
    const Row& controls = rows_[static_cast<std::size_t>(row)];
    if (!controls.shownVisible.IsShown(*controls.visible))
        entry.visible = controls.visible->isChecked() ? 1 : 0;
    // Names stay UTF-8, as every text of the model.
    if (!controls.shownName.IsShown(*controls.name))
        entry.name = controls.name->text().toStdString();
    if (!controls.shownColour.IsShown(*controls.colour)) {
        if (const std::optional<QColor> colour = controls.colour->Colour())
            entry.colour = GColour(static_cast<uint8_t>(colour->red()), static_cast<uint8_t>(colour->green()),
                                   static_cast<uint8_t>(colour->blue()), 0xFF);
        else
            entry.colour = GColour();
    }
    if (!controls.shownDimmed.IsShown(*controls.dimmed))
        entry.dim = controls.dimmed->isChecked() ? 1 : 0;
    EnableRow(row, !entry.name.empty());
    if (controls.number->isChecked())
        activeLayer_ = layer;
}

void CDialogLayer::ReadRows() {
    for (int row = 0; row < kRows; ++row)
        ReadRow(row);
}

void CDialogLayer::ScrollLines(int lines) {
    ReadRows();
    firstRow_ = std::clamp(firstRow_ + lines, 0, kLastFirstRow);
    ShowRows();
}

void CDialogLayer::ScrollTo(int firstRow) {
    ReadRows();
    firstRow_ = std::clamp(firstRow, 0, kLastFirstRow);
    ShowRows();
}

void CDialogLayer::OnAllVisible() {
    const uint8_t visible = allVisible_->isChecked() ? 1 : 0;
    for (int layer = LayerTable::kFirstLayer; layer <= LayerTable::kLastLayer; ++layer)
        table_.entries[static_cast<std::size_t>(layer)].visible = visible;
    ShowRows();
}

void CDialogLayer::accept() {
    ReadRows();
    ControlDialog::accept();
}
