// The layer dialog.
#include "app/palette/CDialogLayer.h"

#include <algorithm>
#include <array>
#include <vector>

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
    // Rows 0 to 9 take the ids 1510 to 1519. The id is also how the accessors below find a control
    // again, so the table of rows and the accessors must both go through these functions.
    return 1510 + row;
}
int VisibleId(int row) {
    // Rows 1 to 9 take 1220 to 1228, directly after the name ids 1210 to 1219. Row 0 needs an id
    // of its own, because 1219 + 0 is already the name of row 9.
    return row == 0 ? 2048 : 1219 + row;
}
int NameId(int row) {
    return 1210 + row;
}
int ColourId(int row) {
    // Colour and dimmed ids alternate from row 1 on: 2052 and 2053, 2054 and 2055, up to 2068 and
    // 2069. Row 0 is set apart because 2050 + 0 would be kAllVisibleId.
    return row == 0 ? 2051 : 2050 + 2 * row;
}
int DimmedId(int row) {
    // Row 0 takes 2049, since 2051 + 0 is the colour button of row 0.
    return row == 0 ? 2049 : 2051 + 2 * row;
}

constexpr int kAllVisibleId = 2050;
constexpr int kScrollId = 1550;

// The four arrays of member pointers turn the page's numbered fields into something a loop can
// index. Entry N must name the field of row N in each array, or a row would show and write the
// values of another layer.
constexpr std::array kVisible = {&LayerPage::visible0, &LayerPage::visible1, &LayerPage::visible2,
                                 &LayerPage::visible3, &LayerPage::visible4, &LayerPage::visible5,
                                 &LayerPage::visible6, &LayerPage::visible7, &LayerPage::visible8,
                                 &LayerPage::visible9};
constexpr std::array kName = {&LayerPage::name0, &LayerPage::name1, &LayerPage::name2, &LayerPage::name3,
                              &LayerPage::name4, &LayerPage::name5, &LayerPage::name6, &LayerPage::name7,
                              &LayerPage::name8, &LayerPage::name9};
constexpr std::array kColour = {
    &LayerPage::colour0, &LayerPage::colour1, &LayerPage::colour2, &LayerPage::colour3, &LayerPage::colour4,
    &LayerPage::colour5, &LayerPage::colour6, &LayerPage::colour7, &LayerPage::colour8, &LayerPage::colour9};
constexpr std::array kDimmed = {
    &LayerPage::dimmed0, &LayerPage::dimmed1, &LayerPage::dimmed2, &LayerPage::dimmed3, &LayerPage::dimmed4,
    &LayerPage::dimmed5, &LayerPage::dimmed6, &LayerPage::dimmed7, &LayerPage::dimmed8, &LayerPage::dimmed9};
// The other three arrays are indexed by loops that run to kVisible.size(), so they must keep the
// same length.
static_assert(kVisible.size() == CDialogLayer::kRows);

// The column headings, each reaching to the next one; the name's stands right of the wider
// "visible". Their texts come from the palette's table.
struct Heading {
    PaletteTextId text;
    QRect rect;
};
// The constructor sets the heading texts by position in this array, so its order is also the order
// of the first labels in the dialog.
const Heading kHeadings[] = {{PaletteTextId::LayerNumber, {6, 18, 16, 8}},
                             {PaletteTextId::LayerVisible, {22, 18, 38, 8}},
                             {PaletteTextId::LayerName, {60, 18, 66, 8}},
                             {PaletteTextId::Colour, {127, 18, 44, 8}},
                             {PaletteTextId::LayerDimmed, {172, 18, 40, 8}}};

// The rows of the table: the headings, the box for all layers' visibility, the ten rows of the
// page (number, visible, name, colour, dimmed), OK and Cancel.
const std::vector<DialogRow<LayerPage>>& LayerRows() {
    // The table is built on the first call, which is the initialisation of kLayerDialog, and kept
    // for the rest of the run.
    static const std::vector<DialogRow<LayerPage>> rows = [] {
        using Row = DialogRow<LayerPage>;
        std::vector<Row> table;
        // The headings have to stay the first rows: they have no id of their own (-1), and the
        // constructor reaches heading i as the binder's widget i.
        for (const Heading& heading : kHeadings)
            table.push_back(Row{{-1, ControlKind::Label, heading.rect}});
        // This row is bound to no field of the page, so showing and reading a page pass it by. The
        // constructor sets its first state and OnAllVisible answers its click.
        table.push_back(Row{{kAllVisibleId, ControlKind::CheckBox, {27, 7, 12, 10}}});
        for (size_t row = 0; row < kVisible.size(); ++row) {
            const int line = static_cast<int>(row);
            // Rows are 17 units apart: row 0 starts at 30 and row 9 at 183, which ends at 195 and
            // leaves room for the buttons at 207. The small boxes sit one unit lower and the
            // colour button one unit higher, to centre them on the 12 unit high edit.
            const int y = 30 + 17 * line;
            table.push_back(Row{{NumberId(line), ControlKind::Button, {6, y, 17, 12}}});
            table.push_back(
                Row{{VisibleId(line), ControlKind::CheckBox, {27, y + 1, 11, 10}}, Bind(kVisible[row])});
            table.push_back(Row{{NameId(line), ControlKind::Edit, {42, y, 81, 12}}, Bind(kName[row])});
            table.push_back(
                Row{{ColourId(line), ControlKind::ColourButton, {127, y - 1, 48, 14}}, Bind(kColour[row])});
            table.push_back(
                Row{{DimmedId(line), ControlKind::CheckBox, {180, y + 1, 11, 10}}, Bind(kDimmed[row])});
        }
        table.push_back(Row{{kDialogOk, ControlKind::OkButton, {112, 207, 50, 14}}});
        table.push_back(Row{{kDialogCancel, ControlKind::CancelButton, {164, 207, 50, 14}}});
        return table;
    }();
    return rows;
}

const DialogTemplate<LayerPage> kLayerDialog{AppStringId{}, 221, 228, LayerRows()};

} // namespace

CDialogLayer::CDialogLayer(const LayerTable& table, int activeLayer, QWidget* parent)
    : TableDialog<LayerPage>(kLayerDialog, LayerPage{}, FieldMessageSink([](int32_t, const std::string&) {}),
                             parent),
      activeLayer_(activeLayer) {
    // The copy's activeLayer field keeps the value it came with. A choice made in the dialog goes
    // to activeLayer_ alone, so a caller has to take ActiveLayer() as well as Table().
    table_.Assign(table);
    table_.activeLayer = table.activeLayer;
    setWindowTitle(PaletteQText(PaletteTextId::LayerCaption));
    // Widgets are counted in the order of LayerRows(), where the headings come first.
    for (size_t i = 0; i < std::size(kHeadings); ++i)
        static_cast<QLabel*>(Binder().Widget(i))->setText(PaletteQText(kHeadings[i].text));
    Require<QPushButton>(kDialogOk).setText(PaletteQText(PaletteTextId::Ok));
    Require<QPushButton>(kDialogCancel).setText(PaletteQText(PaletteTextId::Cancel));
    // The exclusive group keeps at most one of the ten number buttons down, so ReadRows can find
    // no more than one active layer on a page.
    auto* numbers = new QButtonGroup(this);
    numbers->setExclusive(true);
    for (int row = 0; row < kRows; ++row) {
        QPushButton* number = NumberButton(row);
        number->setCheckable(true);
        numbers->addButton(number);
        ColourButton(row)->Setup(gProgramOptions.style);
        // Typing the first character of a name enables the row at once; deleting the last
        // disables it.
        connect(NameEdit(row), &QLineEdit::textEdited, this, [this] { ReadRows(); });
    }
    scroll_ = AddControl(kScrollId, new QScrollBar(Qt::Vertical), QRect(196, 30, 18, 167));
    // The bar's value is the index of the first shown row, not a layer number: 0 shows layers 1 to
    // 10 and 20 shows layers 21 to 30.
    scroll_->setRange(0, kLastFirstRow);
    scroll_->setPageStep(kRows);
    // Without tracking the value stays put while the thumb is dragged, so the rows are not rebuilt
    // on the way; the release handler reads the slider position instead.
    scroll_->setTracking(false);
    // Every scroll writes the rows back first; only a line step or the released thumb moves.
    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepAdd)
            ScrollLines(1);
        else if (action == QAbstractSlider::SliderSingleStepSub)
            ScrollLines(-1);
        else if (action != QAbstractSlider::SliderMove)
            ScrollLines(0);
        // Qt has already moved the slider position for the action but not yet taken it as the
        // value. Setting it to firstRow_ here overrides that move, so a page step leaves the bar
        // where the rows are.
        scroll_->setSliderPosition(firstRow_);
    });
    connect(scroll_, &QScrollBar::sliderReleased, this, [this] { ScrollTo(scroll_->sliderPosition()); });
    connect(AllVisibleCheck(), &QCheckBox::clicked, this, [this] { OnAllVisible(); });

    bool allVisible = true;
    for (int layer = LayerTable::kFirstLayer; layer <= LayerTable::kLastLayer; ++layer)
        allVisible = allVisible && table_.entries[static_cast<std::size_t>(layer)].visible != 0;
    // The box starts ticked when each layer of the table is visible, including those that are
    // scrolled out of sight.
    AllVisibleCheck()->setChecked(allVisible);
    ShowRows();
}

QPushButton* CDialogLayer::NumberButton(int row) const {
    return &Require<QPushButton>(NumberId(row));
}
QCheckBox* CDialogLayer::VisibleCheck(int row) const {
    return &Require<QCheckBox>(VisibleId(row));
}
QLineEdit* CDialogLayer::NameEdit(int row) const {
    return &Require<QLineEdit>(NameId(row));
}
CColorButton* CDialogLayer::ColourButton(int row) const {
    return &Require<CColorButton>(ColourId(row));
}
QCheckBox* CDialogLayer::DimmedCheck(int row) const {
    return &Require<QCheckBox>(DimmedId(row));
}
QCheckBox* CDialogLayer::AllVisibleCheck() const {
    return &Require<QCheckBox>(kAllVisibleId);
}

LayerPage CDialogLayer::Page() const {
    LayerPage page;
    for (size_t row = 0; row < kVisible.size(); ++row) {
        // Entries are indexed by layer number and the first shown layer is 1, hence the + 1: with
        // firstRow_ at 20, row 9 reads entry 30.
        const LayerEntry& entry = table_.entries[static_cast<size_t>(firstRow_) + row + 1];
        page.*kVisible[row] = entry.visible != 0;
        page.*kName[row] = entry.name;
        // A colour word whose flag byte is 0 gives no colour of its own; any other flag counts as
        // set.
        if (entry.colour.flag != 0)
            page.*kColour[row] = QColor(entry.colour.r, entry.colour.g, entry.colour.b);
        page.*kDimmed[row] = entry.dim != 0;
    }
    return page;
}

// The name edit is left out on purpose: a layer without a name is disabled, and typing a name is
// the way to enable it.
void CDialogLayer::EnableRow(int row, bool enabled) {
    NumberButton(row)->setEnabled(enabled);
    VisibleCheck(row)->setEnabled(enabled);
    ColourButton(row)->setEnabled(enabled);
    DimmedCheck(row)->setEnabled(enabled);
}

void CDialogLayer::ShowRow(int row) {
    const int layer = firstRow_ + row + 1;
    const LayerEntry& entry = table_.entries[static_cast<std::size_t>(layer)];
    QPushButton* number = NumberButton(row);
    // The number is padded to two digits: layer 7 reads "L07", layer 12 "L12".
    number->setText(QStringLiteral("L%1").arg(layer, 2, 10, QLatin1Char('0')));
    EnableRow(row, !entry.name.empty());
    // The group is exclusive: unchecking needs it lifted for a moment.
    if (activeLayer_ == layer && layer > 0) {
        // The buttons are reused for other layers as the rows scroll, so the check has to be set
        // or cleared for the layer now shown. If the active layer lies on another page, no button
        // stays down.
        number->setChecked(true);
    } else if (number->isChecked()) {
        number->group()->setExclusive(false);
        number->setChecked(false);
        number->group()->setExclusive(true);
    }
}

void CDialogLayer::ShowRows() {
    // The snapshot is kept because ReadRows compares the controls with it to tell what the user
    // changed; it must match what the binder is given to show.
    shown_ = Page();
    Binder().Show(shown_);
    for (int row = 0; row < kRows; ++row)
        ShowRow(row);
    scroll_->setSliderPosition(firstRow_);
}

void CDialogLayer::ReadRows() {
    const LayerPage read = Binder().Read(shown_);
    for (size_t row = 0; row < kVisible.size(); ++row) {
        const int layer = firstRow_ + static_cast<int>(row) + 1;
        LayerEntry& entry = table_.entries[static_cast<std::size_t>(layer)];
        if (read.*kVisible[row] != shown_.*kVisible[row])
            entry.visible = read.*kVisible[row] ? 1 : 0;
        // Names stay UTF-8, as every text of the model.
        if (read.*kName[row] != shown_.*kName[row])
            entry.name = read.*kName[row];
        if (read.*kColour[row] != shown_.*kColour[row]) {
            // A chosen colour is stored with flag 0xFF, which Page() reads back as set. No colour
            // stores a default GColour.
            if (const std::optional<QColor>& colour = read.*kColour[row])
                entry.colour =
                    GColour(static_cast<uint8_t>(colour->red()), static_cast<uint8_t>(colour->green()),
                            static_cast<uint8_t>(colour->blue()), 0xFF);
            else
                entry.colour = GColour();
        }
        if (read.*kDimmed[row] != shown_.*kDimmed[row])
            entry.dim = read.*kDimmed[row] ? 1 : 0;
        EnableRow(static_cast<int>(row), !entry.name.empty());
        // When no shown button is down, the active layer is on another page and activeLayer_ keeps
        // its value.
        if (NumberButton(static_cast<int>(row))->isChecked())
            activeLayer_ = layer;
    }
}

void CDialogLayer::ScrollLines(int lines) {
    // The rows must be read before firstRow_ changes, since ReadRows derives the layer numbers
    // from it; afterwards the edits would land in other layers. With 0 lines the same rows are
    // read and shown again.
    ReadRows();
    firstRow_ = std::clamp(firstRow_ + lines, 0, kLastFirstRow);
    ShowRows();
}

void CDialogLayer::ScrollTo(int firstRow) {
    ReadRows();
    // The slider position is taken as an absolute first row here, where ScrollLines adds to the
    // present one.
    firstRow_ = std::clamp(firstRow, 0, kLastFirstRow);
    ShowRows();
}

void CDialogLayer::OnAllVisible() {
    const uint8_t visible = AllVisibleCheck()->isChecked() ? 1 : 0;
    // The loop covers the layers on the other pages too, and stores a plain 0 or 1 over whatever
    // flag value was there.
    for (int layer = LayerTable::kFirstLayer; layer <= LayerTable::kLastLayer; ++layer)
        table_.entries[static_cast<std::size_t>(layer)].visible = visible;
    ShowRows();
}

void CDialogLayer::accept() {
    // The page on screen has not been through a scroll, so its last edits must be read before the
    // dialog closes and the caller takes the copy.
    ReadRows();
    ControlDialog::accept();
}
