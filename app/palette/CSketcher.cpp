// The tool-palette panes.
#include "app/palette/CSketcher.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTabBar>

#include "app/ComboFields.h"
#include "app/QuillmarApp.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "app/palette/PaletteIcons.h"
#include "app/palette/PaletteTexts.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "model/ProgramOptions.h"
#include "platform/ControlDialog.h"

// The pointer does not own the pane. It is null while no pane is active, so users have to test it.
CSketcher* gActivePalette = nullptr;

namespace {

// The value of gUiLevel at which the compact pane drops two of its tabs and hides the widgets
// collected in hideAtLite_.
constexpr int kLiteLevel = 2;
// The edge of the square view, grid and tool buttons, in dialog units; the constructor turns it
// into pixels with the pane's font.
constexpr int kButtonEdge = 18;

using C = CommandId;
using T = ToolId;

// Taking a PaletteButton lets one list mix commands and tools, as both convert to it; just the id
// is kept.
struct PaneRect {
    PaneRect(PaletteButton button, const QRect& place) : id(button.id), units(place) {}

    int id;
    QRect units;
};

} // namespace

// The places of a pane's widgets, all in dialog units. ProLayout and PlainLayout fill one each and
// the CSketcher constructor reads it once, turning the units into pixels. What is kept afterwards
// is tabHome_ and rules_, so a change here has no effect on a pane already built.
struct PaneLayout {
    QSize size;
    std::vector<PaneRect> fileButtons; // 15 x 13 each
    // Slots hold the upper left corner alone, their size being kButtonEdge.
    std::vector<PaletteSlot> viewButtons;
    PaletteSlot gridLines;
    PaletteSlot gridDots;
    QRect snapCheck;
    QRect snapEdit;
    QRect undo;
    QRect redo;
    QRect layerButton;
    QRect layerList;
    QRect style;
    QRect width;
    QRect colour;
    QRect colourMode;
    std::vector<std::pair<PaletteTextId, QRect>> labels;
    // Slots listed here become CIconRadioBtn and are found again through ToolButton, while those
    // of viewButtons become plain CIconButton.
    std::vector<PaletteSlot> tools;
    // A rule one unit wide is a vertical one; the constructor tells the directions apart by that
    // width.
    std::vector<QRect> rules;
    QRect tabControl;
    QRect logo;
    QRect version;
};

namespace {

std::vector<PaletteSlot> ToolColumns(const std::vector<std::pair<int, std::vector<PaletteButton>>>& columns,
                                     const std::vector<int>& rows) {
    // Each column pairs its buttons with the rows from the top. The column {140, {Delete,
    // NewPlane, Mode3D}} with the rows 20, 38 and 56 gives slots at (140, 20), (140, 38) and (140,
    // 56).
    std::vector<PaletteSlot> slots;
    for (const auto& [x, buttons] : columns) {
        // A column may be shorter than the rows, which leaves its lower cells free. Buttons beyond
        // the last row would get no slot.
        for (std::size_t row = 0; row < buttons.size() && row < rows.size(); ++row) {
            // An empty button, written {} in the lists, has id 0 and keeps its cell free without
            // moving the buttons below it.
            if (buttons[row].id != 0)
                slots.push_back({buttons[row], x, rows[row]});
        }
    }
    return slots;
}

PaneLayout ProLayout() {
    PaneLayout layout;
    // The size is the full width with the tab row beside the tools; ArrangeRightEdge deals with a
    // narrower pane.
    layout.size = {1026, 78};
    const std::vector<std::pair<PaletteButton, int>> files = {
        {C::FileNew, 3},  {C::FileOpen, 19},  {C::FileSave, 35},   {C::FileSaveAs, 51}, {C::FileSaveAll, 67},
        {C::EditCut, 88}, {C::EditCopy, 104}, {C::EditPaste, 120}, {C::FilePrint, 141}, {C::About, 157}};
    for (const auto& [id, x] : files)
        layout.fileButtons.push_back({id, QRect(x, 1, 15, 13)});
    // The rows are 18 units apart, the edge of a button, so the buttons of a column touch. The
    // views and the tools share these rows.
    const std::vector<int> rows = {20, 38, 56};
    layout.viewButtons =
        ToolColumns({{3, {C::ViewXY, C::ViewAll}}, {21, {C::ViewYZ, C::ViewNormal}}, {39, {{}, {}}}}, rows);
    // The third view column is blank in the list above, and its two upper cells are filled one by
    // one: here and with the pivot below.
    layout.viewButtons.push_back({C::ViewZX, 39, 20});
    // The pivot stands among the views but is pushed to the tools, which makes it a radio button
    // that ToolButton can find.
    layout.tools.push_back({C::ViewPivot, 39, 38});
    layout.gridLines = {C::GridLines, 57, 20};
    layout.gridDots = {C::GridDots, 57, 38};
    layout.snapCheck = QRect(75, 22, 40, 10); // wide enough for the German "Fangen"
    layout.snapEdit = QRect(82, 36, 33, 12);
    layout.undo = QRect(3, 61, 54, 12);
    layout.redo = QRect(62, 61, 54, 12);
    // This layout has a label for the style and one for the colour; the width list stands directly
    // right of the style list without one.
    layout.labels = {{PaletteTextId::Style, QRect(178, 3, 20, 8)},
                     {PaletteTextId::Colour, QRect(276, 3, 20, 8)}};
    layout.style = QRect(200, 1, 35, 12);
    layout.width = QRect(237, 1, 35, 12);
    layout.colour = QRect(298, 1, 45, 13);
    layout.colourMode = QRect(343, 1, 31, 12);
    layout.layerButton = QRect(378, 1, 39, 13);
    layout.layerList = QRect(418, 1, 86, 12);
    const std::vector<PaletteSlot> tools =
        ToolColumns({{122, {C::Pointer, C::SelectPath, C::Regenerate}},
                     {140, {T::Delete, C::NewPlane, C::Mode3D}},
                     {158, {C::Folder, C::RigidGroup, C::Ungroup}},
                     {182, {T::Gauge, T::Ruler, T::AreaProperties}},
                     {208, {T::Point, T::Midpoint, T::ContourPoints}},
                     {226, {T::AuxLine, T::AuxCircle, T::AuxParallel}},
                     {251, {T::Line, T::CentreLine, T::Polyline}},
                     {269, {T::Rectangle, T::RectangleBase, T::Polygon}},
                     {287, {T::Circle, T::CircleDiameter, T::CircleThreeObjects}},
                     {305, {T::Arc, T::ArcThreeObjects, T::TangentArc}},
                     {323, {T::Oblong, T::OblongTwoRadii, T::Groove}},
                     {341, {T::Ellipse, T::TangentialConnection, T::OffsetCurve}},
                     {359, {T::Bezier, T::InterpolatingSpline, T::ApproximatingSpline}},
                     {384, {T::Text, C::InsertPicture, C::AlignPicture}},
                     {409, {T::Trim, T::TrimCorner, T::LineConversion}},
                     {427, {T::Split, T::DeleteSection, T::ArcConversion}},
                     {445, {T::Fillet, T::Chamfer, T::ReliefCorner}},
                     {463, {T::Heal, T::MergeDoubles, T::Invert}},
                     {489, {T::Scale, T::Rotate, T::Mirror}},
                     {507, {T::LinearPattern, T::RotaryPattern, T::MirrorCopy}},
                     {525, {C::Align}}},
                    rows);
    // The tools are appended rather than assigned, because the pivot is already in the list.
    layout.tools.insert(layout.tools.end(), tools.begin(), tools.end());
    // The vertical rules stand in the gaps between groups of columns, such as 180 before the
    // column at 182. The one at 549 lies left of the tab control and stays when the tabs wrap; the
    // one at 836 lies right of it and goes.
    for (int x : {120, 180, 206, 249, 382, 407, 487, 549, 836})
        layout.rules.push_back(QRect(x, 21, 1, 52));
    layout.rules.push_back(QRect(4, 18, 543, 1));
    layout.tabControl = QRect(552, 6, 283, 70);
    layout.logo = QRect(841, 19, 171, 53);
    layout.version = QRect(926, 7, 78, 8);
    return layout;
}

// The narrower arrangement: it has no print or about button, and the pane itself carries the
// pointer, selection, measuring, point and guideline tools but none for lines, circles or
// trimming. Its pane has a Design page that the professional one does without.
PaneLayout PlainLayout() {
    PaneLayout layout;
    layout.size = {976, 76};
    const std::vector<std::pair<PaletteButton, int>> files = {
        {C::FileNew, 3},      {C::FileOpen, 18}, {C::FileSave, 33}, {C::FileSaveAs, 48},
        {C::FileSaveAll, 63}, {C::EditCut, 81},  {C::EditCopy, 96}, {C::EditPaste, 111}};
    for (const auto& [id, x] : files)
        layout.fileButtons.push_back({id, QRect(x, 2, 15, 13)});
    // The views use two rows here, leaving the lowest strip to undo and redo; the tool columns
    // further down bring three rows of their own.
    const std::vector<int> rows = {21, 39};
    layout.viewButtons = ToolColumns(
        {{3, {C::ViewXY, C::ViewAll}}, {21, {C::ViewYZ, C::ViewNormal}}, {39, {C::ViewZX}}}, rows);
    // The pivot fills the free cell under ViewZX and, as in ProLayout, is a tool so that it
    // becomes a radio button.
    layout.tools.push_back({C::ViewPivot, 39, 39});
    layout.gridLines = {C::GridLines, 69, 21};
    layout.gridDots = {C::GridDots, 69, 39};
    layout.snapCheck = QRect(89, 23, 33, 10);
    layout.snapEdit = QRect(89, 39, 33, 12);
    layout.undo = QRect(3, 60, 54, 12);
    layout.redo = QRect(69, 60, 54, 12);
    layout.layerButton = QRect(132, 1, 34, 14);
    layout.layerList = QRect(167, 2, 48, 12);
    layout.labels = {{PaletteTextId::Style, QRect(144, 18, 22, 8)},
                     {PaletteTextId::Width, QRect(144, 32, 22, 8)},
                     {PaletteTextId::Colour, QRect(144, 47, 22, 8)},
                     {PaletteTextId::Guidelines, QRect(307, 5, 54, 8)}};
    layout.style = QRect(167, 16, 44, 12);
    layout.width = QRect(167, 30, 44, 12);
    layout.colour = QRect(166, 44, 46, 15);
    layout.colourMode = QRect(167, 59, 44, 12);
    // The column at 323 has two tools and the one at 341 too, so their cells in the row at 54 stay
    // free.
    const std::vector<PaletteSlot> tools = ToolColumns({{220, {C::Pointer, C::SelectPath, C::Regenerate}},
                                                        {238, {T::Delete, C::NewPlane, C::Mode3D}},
                                                        {256, {C::Folder, C::RigidGroup, C::Ungroup}},
                                                        {281, {T::Gauge, T::Ruler, T::AreaProperties}},
                                                        {305, {T::Point, T::Midpoint, T::ContourPoints}},
                                                        {323, {T::AuxLine, T::AuxCircle}},
                                                        {341, {T::CentreLine, T::AuxParallel}}},
                                                       {18, 36, 54});
    layout.tools.insert(layout.tools.end(), tools.begin(), tools.end());
    // The first two rules are horizontal, the rest vertical. Of these, the one at 744 lies right
    // of the tab control and disappears when the tabs wrap.
    layout.rules = {QRect(5, 18, 115, 1), QRect(5, 58, 115, 1), QRect(129, 5, 1, 68), QRect(217, 5, 1, 68),
                    QRect(278, 5, 1, 68), QRect(302, 5, 1, 68), QRect(362, 5, 1, 68), QRect(744, 5, 1, 68)};
    layout.tabControl = QRect(366, 3, 376, 70);
    layout.logo = QRect(750, 17, 171, 55);
    layout.version = QRect(824, 4, 92, 8);
    return layout;
}

// The five line types (by layer, solid, dashed, dotted, dash-dot) as 32 x 8 images.
QIcon LineStyleIcon(int type) {
    // The type must be 0 to 4, the position of the entry in the style list, because it indexes
    // kStyles without a check.
    QPixmap pixmap(32, 8);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    if (type == 0) {
        // By layer: an empty bracket.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(2, 1, 2, 6);
        painter.drawLine(2, 1, 5, 1);
        painter.drawLine(2, 6, 5, 6);
        painter.drawLine(29, 1, 29, 6);
        painter.drawLine(26, 1, 29, 1);
        painter.drawLine(26, 6, 29, 6);
        return QIcon(pixmap);
    }
    // Entry 0 is a filler that keeps the index equal to the type: type 0 has already returned with
    // its bracket, so type 2 gives the dashed line.
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine};
    painter.setPen(QPen(Qt::black, 1, kStyles[type]));
    painter.drawLine(1, 4, 31, 4);
    return QIcon(pixmap);
}

// The logo: the program's name in the look's colours, drawn by the program.
QPixmap LogoPixmap(const QSize& size) {
    // At least one pixel each way, since Qt cannot paint on a pixmap without an area.
    QPixmap pixmap(std::max(1, size.width()), std::max(1, size.height()));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // A third of the height, but never under 8 pixels: a label 57 pixels high gets 19, one of 15
    // pixels gets 8.
    font.setPixelSize(std::max(8, size.height() / 3));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(LookQColor(gLookMenuText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Quillmar"));
    return pixmap;
}

// The logo's label draws its picture when it is first painted: a window too narrow for it hides
// the logo before it is ever painted, and the large bold text would otherwise cost every start a
// font of its own.
class LogoLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        // The picture is kept and drawn anew when the label's size has changed; the first paint
        // always draws it, as an empty pixmap has size 0 x 0.
        if (picture_.size() != size())
            picture_ = LogoPixmap(size());
        QPainter(this).drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
};

// The pane's background in the look's face colour, with the pane's rules.
class PaneContent : public QWidget {
public:
    PaneContent(QWidget* parent, const std::vector<PaletteRule>& rules) : QWidget(parent), rules_(rules) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), LookQColor(gLookButtonFace));
        DrawRules(painter, *this, rules_);
    }

private:
    // A reference to the pane's own list, not a copy. The pane creates this widget while the list
    // is still empty, fills it later, and ArrangeRightEdge switches single rules on and off, all
    // of which the next paint picks up.
    const std::vector<PaletteRule>& rules_;
};

} // namespace

// ---- Align pop-up ----------------------------------------------------------------------------------

CDialogAlign::CDialogAlign(QWidget* parent, const PaletteServices& services) : QWidget(parent, Qt::Popup) {
    // As a Qt::Popup window it closes by itself when the user clicks elsewhere.
    setObjectName(ControlDialog::ControlName(741));
    // The fixed size holds three columns (x 1, 19 and 37, each 17 wide) and two rows 18 high: the
    // horizontal alignments above, the vertical ones below.
    setFixedSize(DialogUnitsToPixels(font(), QRect(0, 0, 56, 36)).size());
    const PaneRect buttons[] = {
        {C::AlignLeft, QRect(1, 0, 17, 18)},     {C::AlignCentre, QRect(19, 0, 17, 18)},
        {C::AlignRight, QRect(37, 0, 17, 18)},   {C::AlignTop, QRect(1, 18, 17, 18)},
        {C::AlignMiddle, QRect(19, 18, 17, 18)}, {C::AlignBottom, QRect(37, 18, 17, 18)}};
    for (const PaneRect& place : buttons) {
        auto* button = new CIconButton(this);
        button->setObjectName(ControlDialog::ControlName(place.id));
        button->setGeometry(DialogUnitsToPixels(font(), place.units));
        ShowPictureAndTip(*button, place.id);
        const int id = place.id;
        // Each handler holds its own copy of the callback, so it does not depend on the services
        // object passed in. It sends the command and nothing else; hiding the pop-up is the work
        // of HideAlignPalette.
        const std::function<void(int, const CommandValue&)> command = services.command;
        connect(button, &QPushButton::clicked, this, [command, id] {
            if (command)
                command(id, {});
        });
    }
}

// ---- Pane ---------------------------------------------------------------------------------------------

CSketcher::CSketcher(const PaletteServices& services, const PaneLayout& layout, const std::string& version,
                     std::vector<PageKind> pages, QWidget* parent)
    : QDockWidget(QStringLiteral("Sketcher"), parent), services_(services), pages_(std::move(pages)) {
    // Builds the widgets common to both panes. The tabs are left empty here: the derived
    // constructors fill them afterwards and show the first page, and the pages themselves are made
    // by Page() on demand.
    setObjectName(QStringLiteral("Sketcher"));
    setAllowedAreas(Qt::TopDockWidgetArea);
    // The pane cannot be closed, floated or dragged, and the empty title bar widget below takes
    // away the bar that would offer it.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setTitleBarWidget(new QWidget(this));
    content_ = new PaneContent(this, rules_);
    setWidget(content_);
    // Every place goes through this conversion with the font of content_, so the layout grows and
    // shrinks with the font as a whole.
    const auto pixels = [this](const QRect& units) { return DialogUnitsToPixels(content_->font(), units); };
    // Makes the click handler for an id. The callback is looked up in services_ at the click, and
    // a pane without one ignores the click.
    const auto send = [this](int id) {
        return [this, id] {
            if (services_.command)
                services_.command(id, {});
        };
    };
    // Without an offered callback nothing counts as offered, and no file, view or tool button is
    // made. The grid, snap, undo and layer controls do not ask.
    const auto offered = [this](int id) { return services_.offered && services_.offered(id); };

    // File buttons, view buttons and the pane's own tools: only those whose command is built.
    for (const PaneRect& place : layout.fileButtons) {
        if (!offered(place.id))
            continue;
        auto* button = new CIconButton(content_);
        button->setObjectName(ControlDialog::ControlName(place.id));
        button->setGeometry(pixels(place.units));
        ShowPictureAndTip(*button, place.id);
        connect(button, &QPushButton::clicked, this, send(place.id));
    }
    for (const PaletteSlot& slot : layout.viewButtons) {
        if (!offered(slot.id))
            continue;
        auto* button = new CIconButton(content_);
        button->setObjectName(ControlDialog::ControlName(slot.id));
        button->setGeometry(pixels(QRect(slot.x, slot.y, kButtonEdge, kButtonEdge)));
        ShowPictureAndTip(*button, slot.id);
        connect(button, &QPushButton::clicked, this, send(slot.id));
    }
    for (const PaletteSlot& slot : layout.tools) {
        if (!offered(slot.id))
            continue;
        auto* button = new CIconRadioBtn(content_);
        button->setObjectName(ControlDialog::ControlName(slot.id));
        button->setGeometry(pixels(QRect(slot.x, slot.y, kButtonEdge, kButtonEdge)));
        // Planes in 3D are not offered by the palette.
        if (slot.id == static_cast<int>(C::NewPlane) || slot.id == static_cast<int>(C::Mode3D))
            button->hide();
        // The two hidden tools are still set up and entered in toolButtons_, so ToolButton returns
        // them rather than null.
        ShowPictureAndTip(*button, slot.id);
        connect(button, &QPushButton::clicked, this, send(slot.id));
        toolButtons_[slot.id] = button;
        // The measuring tools are collected for the Lite level, which the compact pane applies
        // through hideAtLite_; a tool that was not offered has no entry there.
        for (const ToolId measuring : {T::Gauge, T::Ruler, T::AreaProperties}) {
            if (slot.id == static_cast<int>(measuring))
                hideAtLite_[slot.id] = button;
        }
    }
    // Grid, snap, undo and redo.
    const auto gridButton = [&](const PaletteSlot& slot) {
        auto* button = new CIconButton(content_);
        button->setObjectName(ControlDialog::ControlName(slot.id));
        button->setCheckable(true);
        button->setGeometry(pixels(QRect(slot.x, slot.y, kButtonEdge, kButtonEdge)));
        ShowPictureAndTip(*button, slot.id);
        // The button sends its new state; the pair then shows the document's grid (the other
        // button released when this one went down).
        const int id = slot.id;
        connect(button, &QPushButton::clicked, this, [this, id](bool down) {
            if (services_.command)
                services_.command(id, down);
            // The document is asked after the command has run, so the pair shows what the command
            // made of it. showGrid 2 means lines, 1 dots, and another value releases both. The
            // members are read at the click, when both buttons exist.
            if (QuillmarDoc* document = services_.activeDocument ? services_.activeDocument() : nullptr) {
                gridLines_->setChecked(document->showGrid == 2);
                gridDots_->setChecked(document->showGrid == 1);
            }
        });
        return button;
    };
    gridLines_ = gridButton(layout.gridLines);
    gridDots_ = gridButton(layout.gridDots);
    snapCheck_ = new QCheckBox(PaletteQText(PaletteTextId::Snap), content_);
    snapCheck_->setObjectName(ControlDialog::ControlName(1004));
    snapCheck_->setGeometry(pixels(layout.snapCheck));
    FitText(*snapCheck_, false);
    connect(snapCheck_, &QCheckBox::clicked, this, [this](bool on) {
        if (services_.command)
            services_.command(1004, on);
    });
    snapEdit_ = new CBkEdit(content_);
    snapEdit_->setObjectName(ControlDialog::ControlName(1005));
    snapEdit_->setGeometry(pixels(layout.snapEdit));
    // Three layers over one box: the line edit, a field view on it, and the dimension field that
    // parses and formats. The view and the field are kept as members because the handler and
    // UpdateFromDocument use them long after the constructor.
    snapView_ = std::make_unique<LineEditField>(*snapEdit_);
    snapField_ = std::make_unique<DimensionField>(*snapView_, 4, FieldValueRule::Required,
                                                  FieldSign::Magnitude, services_.messages);
    // The program's default step is shown until UpdateFromDocument puts in that of a document.
    snapField_->Show(gProgramOptions.grid);
    // The step is taken when the field is confirmed; a refused text keeps the step.
    connect(snapEdit_, &QLineEdit::editingFinished, this, [this] {
        if (snapField_->Read() && services_.command)
            services_.command(1005, snapField_->Value());
    });
    const auto textButton = [&](int id, const QRect& units, const QString& caption) {
        auto* button = new CTextButton(content_);
        button->setObjectName(ControlDialog::ControlName(id));
        button->setGeometry(pixels(units));
        button->setText(caption);
        button->setToolTip(PaletteQTip(id));
        button->setStatusTip(PaletteQTip(id));
        connect(button, &QPushButton::clicked, this, send(id));
        return button;
    };
    // The caption carries the number of steps; it starts at 0 and UpdateFromDocument writes the
    // real count.
    undo_ = textButton(1020, layout.undo, PaletteQText(PaletteTextId::UndoCaption).arg(0));
    undo_->SetTextIcon(PaletteIcon(1020));
    redo_ = textButton(1021, layout.redo, PaletteQText(PaletteTextId::RedoCaption).arg(0));
    redo_->SetTextIcon(PaletteIcon(1021));

    // The pen of new objects and the layer.
    for (const auto& [text, units] : layout.labels) {
        auto* label = new QLabel(PaletteQText(text), content_);
        label->setGeometry(pixels(units));
        FitText(*label, true);
    }
    const auto list = [&](int id, const QRect& units) {
        auto* combo = new QComboBox(content_);
        combo->setObjectName(ControlDialog::ControlName(id));
        combo->setGeometry(pixels(units));
        // The box sends the position chosen (the layer list its entry's layer number).
        connect(combo, &QComboBox::activated, this, [this, combo, id](int index) {
            // Qt emits activated for a choice by the user, not for one set in code, so filling or
            // selecting from UpdateFromDocument sends no command back. For the widths the value is
            // the position: 0.35 sends 4. An index below 0 in the layer list sends layer 0.
            const int value = id == 1260 ? (index < 0 ? 0 : combo->itemData(index).toInt()) : index;
            if (services_.command)
                services_.command(id, value);
        });
        return combo;
    };
    style_ = list(1250, layout.style);
    style_->setIconSize(QSize(32, 8));
    // The entries have a picture and no text, and their order is that of the types LineStyleIcon
    // draws, so the position sent is the type.
    for (int type = 0; type < 5; ++type)
        style_->addItem(LineStyleIcon(type), QString());
    width_ = list(1251, layout.width);
    // The first entry stands for no width of its own; the positions are what the command receives,
    // so an entry put in between would shift the meaning of those after it.
    for (const char* width : {"[-.--]", "0.13", "0.18", "0.25", "0.35", "0.5", "0.7", "1.0", "1.4", "2.0"})
        width_->addItem(QString::fromLatin1(width));
    colourMode_ = list(1252, layout.colourMode);
    colourMode_->addItem(QStringLiteral("[---]"));
    colourMode_->addItem(QStringLiteral("Farbe"));
    colourMode_->hide();
    colour_ = new CColorButton(content_);
    colour_->setObjectName(ControlDialog::ControlName(1253));
    colour_->setGeometry(pixels(layout.colour));
    colour_->Setup(gProgramOptions.style);
    // The button starts without a colour, as the style and width lists start on their first entry.
    colour_->SetColour(std::nullopt);
    colour_->SetFaceColour(LookQColor(gLookButtonFace));
    // The colour chosen, or none: then the colour mode box goes as well.
    colour_->chosen = [this] {
        const std::optional<QColor> colour = colour_->Colour();
        // Left as constructed, the choice says "none"; it is sent in that case too, so the
        // receiver learns that the colour was taken away.
        ColourChoice choice;
        if (colour) {
            choice.colour =
                GColour(static_cast<uint8_t>(colour->red()), static_cast<uint8_t>(colour->green()),
                        static_cast<uint8_t>(colour->blue()), 0xFF);
        }
        if (services_.command)
            services_.command(1253, choice);
        if (!colour)
            colourMode_->hide();
    };
    layerButton_ = textButton(1901, layout.layerButton, PaletteQText(PaletteTextId::LayerButton));
    layer_ = list(1260, layout.layerList);
    ComboBoxField layerView(*layer_);
    // No document is known yet, so the list is filled without a layer table; UpdateFromDocument
    // fills it again with the document's layers.
    FillLayerCombo(&layerView, nullptr);
    // The layer button and list go with the measuring tools at the Lite level.
    hideAtLite_[1901] = layerButton_;
    hideAtLite_[1260] = layer_;

    for (const QRect& units : layout.rules)
        rules_.push_back({pixels(units), units.width() == 1});

    // The tab row and the pages under it.
    tabFrame_ = new QWidget(content_);
    tabFrame_->setObjectName(ControlDialog::ControlName(1925));
    // The place of the tab row in a pane of full width. ArrangeRightEdge moves the frame away and
    // back, so the home has to be remembered apart from the frame's geometry.
    tabHome_ = pixels(layout.tabControl);
    tabFrame_->setGeometry(tabHome_);
    tabs_ = new QTabBar(tabFrame_);
    tabs_->setDrawBase(true);
    tabs_->setExpanding(false);
    tabs_->move(0, 0);
    // The handler belongs to the derived panes. It is connected while the row has no tabs, so it
    // does not run during this constructor.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { ShowPageForTab(); });

    logo_ = new LogoLabel(content_);
    logo_->setObjectName(ControlDialog::ControlName(1755));
    logo_->setGeometry(pixels(layout.logo));
    version_ = new QLabel(QString::fromStdString(version), content_);
    version_->setObjectName(ControlDialog::ControlName(2337));
    version_->setGeometry(pixels(layout.version));

    // The filter is installed once the tab row, the logo and the version exist, because a resize
    // makes ArrangeRightEdge move all three.
    content_->installEventFilter(this);

    const QSize size = pixels(QRect(QPoint(0, 0), layout.size)).size();
    // The minimum width is capped at 576 pixels so that the pane can become narrower than its
    // layout; below the layout's width the tab row wraps under the tools.
    content_->setMinimumSize(QSize(std::min(size.width(), 576), UnwrappedHeight()));
    content_->resize(size);
    setMinimumHeight(UnwrappedHeight());
}

CSketcher::~CSketcher() {
    // The pointer is cleared for this pane alone: if another pane has already taken its place,
    // deleting the old one must not reset it.
    if (gActivePalette == this)
        gActivePalette = nullptr;
}

void CSketcher::AddTab(PaletteTextId text, PageKind page) {
    // A page gets a tab if the pane was constructed with it and the page has something that works
    // with these services; otherwise the request is dropped silently.
    if (std::find(pages_.begin(), pages_.end(), page) == pages_.end() || !PageWorks(page))
        return;
    // tabPages_ runs parallel to the tab row, entry i being the page of tab i. ShownPage relies on
    // it, because a skipped page shifts the positions of those after it.
    tabPages_.push_back(page);
    tabs_->addTab(PaletteQText(text));
}

// The question goes to the page's class, not to a page, so that a tab can be offered before its
// page is built.
bool CSketcher::PageWorks(PageKind kind) const {
    switch (kind) {
    case PageKind::Design:
        return CPageDesign2::Works(services_);
    case PageKind::Forms:
        return CPageForms::Works(services_);
    case PageKind::Cam:
        return CPageCAM::Works(services_);
    case PageKind::Draft:
        return CPageDraft::Works(services_);
    }
    return false;
}

// These lists tell which page holds a tool without building the page; ToolButton searches them.
std::vector<PaletteSlot> CSketcher::PageToolSlots(PageKind kind) {
    switch (kind) {
    case PageKind::Design:
        return CPageDesign2::ToolSlots();
    case PageKind::Forms:
        return CPageForms::ToolSlots();
    case PageKind::Cam:
        return CPageCAM::ToolSlots();
    case PageKind::Draft:
        return CPageDraft::ToolSlots();
    }
    return {};
}

// Null for a page that has not been built. Code that merely updates or arranges pages uses this
// instead of Page(), which would build them.
CPageSketcher* CSketcher::BuiltPage(PageKind kind) const {
    switch (kind) {
    case PageKind::Design:
        return design_;
    case PageKind::Forms:
        return forms_;
    case PageKind::Cam:
        return cam_;
    case PageKind::Draft:
        return draft_;
    }
    return nullptr;
}

CPageSketcher* CSketcher::Page(PageKind kind) {
    // A page is built once and then reused; the pane's members keep it and tabFrame_ owns it as
    // its parent.
    if (CPageSketcher* built = BuiltPage(kind))
        return built;
    // A kind that is not among the pane's pages gives null, as Design does in the professional
    // pane.
    if (std::find(pages_.begin(), pages_.end(), kind) == pages_.end())
        return nullptr;
    // Building every page with the pane would cost the start the pages the user does not see.
    CPageSketcher* page = nullptr;
    switch (kind) {
    case PageKind::Design:
        page = design_ = new CPageDesign2(tabFrame_, services_);
        break;
    case PageKind::Forms:
        page = forms_ = new CPageForms(tabFrame_, services_);
        break;
    case PageKind::Cam:
        page = cam_ = new CPageCAM(tabFrame_, services_);
        // This comes after cam_ has been set, because FillNewCamPage works through that member.
        FillNewCamPage();
        break;
    case PageKind::Draft:
        page = draft_ = new CPageDraft(tabFrame_, services_);
        break;
    }
    // In the place of the pages, hidden until its tab shows it.
    const int top = tabs_->sizeHint().height();
    // The page fills the frame below the tab row; ShowOnly sets the same place again when it shows
    // a page.
    page->setGeometry(0, top, tabFrame_->width(), tabFrame_->height() - top);
    page->setVisible(false);
    return page;
}

void CSketcher::FillNewCamPage() {
    // Catches up on what UpdateFromDocument skips while the page is not built. The machines are
    // filled in before the selection, which needs its entry to exist.
    cam_->FillMachineCombo();
    cam_->MachineCombo()->setCurrentIndex(CPageCAM::MachineEntryOfName(gCNCMachine.name));
    cam_->FillMaterialCombo(services_.activeDocument ? services_.activeDocument() : nullptr,
                            gToolTable.materials);
}

CPageDesign2* CSketcher::DesignPage() const {
    // The const accessors may still build the page, hence the const_cast. The downcast holds
    // because Page() makes this class for this kind; in a pane without the page the result is
    // null.
    return static_cast<CPageDesign2*>(const_cast<CSketcher*>(this)->Page(PageKind::Design));
}

CPageForms* CSketcher::FormsPage() const {
    return static_cast<CPageForms*>(const_cast<CSketcher*>(this)->Page(PageKind::Forms));
}

CPageCAM* CSketcher::CamPage() const {
    return static_cast<CPageCAM*>(const_cast<CSketcher*>(this)->Page(PageKind::Cam));
}

CPageDraft* CSketcher::DraftPage() const {
    return static_cast<CPageDraft*>(const_cast<CSketcher*>(this)->Page(PageKind::Draft));
}

void CSketcher::ShowOnly(CPageSketcher* shown) {
    // Passing null hides every built page. Pages that have not been built are left alone, so the
    // shown one must come from Page(), as ShownPage does it.
    const QRect frame = tabFrame_->rect();
    const int top = tabs_->sizeHint().height();
    tabs_->resize(frame.width(), top);
    for (const PageKind kind : pages_) {
        CPageSketcher* page = BuiltPage(kind);
        if (page == nullptr)
            continue;
        page->setGeometry(0, top, frame.width(), frame.height() - top);
        page->setVisible(page == shown);
    }
}

std::vector<QString> CSketcher::TabTexts() const {
    std::vector<QString> texts;
    for (int index = 0; index < tabs_->count(); ++index)
        texts.push_back(tabs_->tabText(index));
    return texts;
}

CPageSketcher* CSketcher::ShownPage() const {
    // The index is -1 while the row has no tabs, which gives null. Otherwise the page is built
    // here if its tab is opened for the first time.
    const int index = tabs_->currentIndex();
    return index >= 0 && index < static_cast<int>(tabPages_.size())
               ? const_cast<CSketcher*>(this)->Page(tabPages_[static_cast<std::size_t>(index)])
               : nullptr;
}

CIconRadioBtn* CSketcher::ToolButton(int id) const {
    // The pane's own buttons come first, so looking one of them up builds no page.
    const auto found = toolButtons_.find(id);
    if (found != toolButtons_.end())
        return found->second;
    // The page that lists the button is built for it.
    for (const PageKind kind : pages_) {
        if (!CPageSketcher::Lists(PageToolSlots(kind), id))
            continue;
        // A page can list a tool and still have no button for it; the search then goes on with the
        // next page.
        if (CIconRadioBtn* button = const_cast<CSketcher*>(this)->Page(kind)->ToolButton(id))
            return button;
    }
    return nullptr;
}

CIconRadioBtn* CSketcher::GetPointerButton() const {
    return ToolButton(1030);
}

QWidget* CSketcher::GetAlignButton() const {
    // Null when neither the pane nor one of its pages has the button, which ShowAlignPalette tests
    // for.
    return ToolButton(1132);
}

void CSketcher::ShowAlignPalette() {
    QWidget* button = GetAlignButton();
    if (button == nullptr)
        return;
    CDialogAlign* align = AlignPalette();
    // The pop-up is a window of its own, so its place is given in screen coordinates: directly
    // under the button, left edges in line.
    align->move(button->mapToGlobal(QPoint(0, button->height())));
    align->show();
}

void CSketcher::HideAlignPalette() {
    // Hiding must not create the pop-up, so the member is tested here instead of calling
    // AlignPalette().
    if (align_ != nullptr)
        align_->hide();
}

CDialogAlign* CSketcher::AlignPalette() const {
    // Made when it is first opened or asked for.
    if (align_ == nullptr) {
        auto* self = const_cast<CSketcher*>(this);
        // The pane is the parent and deletes the pop-up with itself.
        self->align_ = new CDialogAlign(self, services_);
        self->align_->hide();
    }
    return align_;
}

void CSketcher::SelectMachineByName(std::string_view name) {
    // Without machines the box keeps showing its one entry.
    const int entry = CPageCAM::MachineEntryOfName(name);
    // The box exists with the CAM page only, while the selection below is made either way, so a
    // machine can be chosen without building the page.
    if (cam_ != nullptr)
        cam_->MachineCombo()->setCurrentIndex(entry);
    CPageCAM::SelectMachineEntry(entry);
}

void CSketcher::UpdateFromDocument(QuillmarDoc* document) {
    // The boxes of a built CAM page are filled before the machine is selected by name, since the
    // selection refers to the entries. An unbuilt page gets the same from FillNewCamPage.
    if (cam_ != nullptr)
        cam_->FillMachineCombo();
    SelectMachineByName(gCNCMachine.name);
    if (cam_ != nullptr)
        cam_->FillMaterialCombo(document, gToolTable.materials);
    // The level's rule for the options holds while the CAM page is not built.
    CPageCAM::ApplyUiLevelToOptions();
    // Without a document the grid, snap and layer controls keep what they last showed; the undo
    // and redo captions below are reset to 0.
    if (document != nullptr) {
        gridLines_->setChecked(document->showGrid == 2);
        gridDots_->setChecked(document->showGrid == 1);
        snapCheck_->setChecked(document->snapGrid);
        ComboBoxField layerView(*layer_);
        FillLayerCombo(&layerView, &document->Layers());
        // The selection goes by the layer number stored with each entry, not by position, and so
        // has to follow the filling.
        SelectComboByItemData(&layerView, document->ActiveLayer());
        snapField_->Show(document->grid);
    }
    // Without a drawing there is nothing to undo or redo.
    undo_->setText(PaletteQText(PaletteTextId::UndoCaption).arg(document != nullptr ? document->UndoCount() : 0));
    redo_->setText(PaletteQText(PaletteTextId::RedoCaption).arg(document != nullptr ? document->RedoCount() : 0));
    for (const PageKind kind : pages_) {
        // A page not built yet has nothing to refresh and is not built for it.
        if (CPageSketcher* page = BuiltPage(kind))
            page->Refresh();
    }
}

bool CSketcher::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes to the base class, and the pane lays itself out on
    // each resize of its content.
    if (watched == content_ && event->type() == QEvent::Resize)
        ArrangeRightEdge();
    return QDockWidget::eventFilter(watched, event);
}

int CSketcher::ToolsBottom() const {
    // The lowest edge of what stays in place. The tab frame, logo and version are left out because
    // ArrangeRightEdge positions them from this result; counting them would make the height depend
    // on itself. Hidden widgets and rules count too, so the value does not change with the level
    // or the wrapping.
    int bottom = undo_->geometry().bottom();
    for (QWidget* child : content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != tabFrame_ && child != logo_ && child != version_ && !child->isWindow())
            bottom = std::max(bottom, child->geometry().bottom());
    }
    for (const PaletteRule& rule : rules_)
        bottom = std::max(bottom, rule.place.bottom());
    return bottom + 2;
}

int CSketcher::UnwrappedHeight() const {
    // High enough for the tools and for the tab row at its home beside them, whichever reaches
    // lower.
    return std::max(ToolsBottom(), tabHome_.bottom() + 2);
}

void CSketcher::ArrangeRightEdge() {
    if (tabFrame_ == nullptr || logo_ == nullptr)
        return;
    const int width = content_->width();
    const int toolsBottom = ToolsBottom();
    // A pane narrower than its layout puts the tab row and its pages on a row of their own under
    // the tools, so that every page stays within the window.
    const bool wrapped = width < tabHome_.right() + 5;
    tabFrame_->move(wrapped ? QPoint(undo_->geometry().left(), toolsBottom) : tabHome_.topLeft());
    // Read after the move above, because the wrapped height follows from where the frame now ends.
    const int height = wrapped ? tabFrame_->geometry().bottom() + 3 : UnwrappedHeight();
    // The rules beside the tab row go with it.
    for (PaletteRule& rule : rules_) {
        // Rules left of the tab row's home belong to the tools and stay. Those from its left edge
        // on would cut through empty space once the tabs are below.
        const bool shown = !wrapped || rule.place.x() < tabHome_.left();
        if (rule.shown != shown) {
            rule.shown = shown;
            content_->update(rule.place);
        }
    }
    // This runs inside a resize, and a new minimum height can cause another one. Setting it on a
    // change alone lets that come to rest.
    if (content_->minimumHeight() != height) {
        content_->setMinimumHeight(height);
        setMinimumHeight(height);
    }
    // The logo and the version follow the right edge, right of the tab row where there is room,
    // and go where there is none.
    const int least = tabFrame_->geometry().right() + 7;
    // The label needs its own width, 5 pixels on the right and the gap after the tab row: with
    // 1306 as the least x, a logo 300 pixels wide appears from a width of 1611 on, as 1611 - 300 -
    // 5 = 1306.
    const bool logoFits = width - logo_->width() - 5 >= least;
    logo_->setVisible(logoFits);
    // The logo stands on the lower edge, that of the whole pane when wrapped and that of the tools
    // otherwise; the version takes the upper edge of the tab row's strip.
    logo_->move(width - logo_->width() - 5, (wrapped ? height : toolsBottom) - logo_->height() - 2);
    const bool versionFits = width - version_->width() - 5 >= least;
    version_->setVisible(versionFits);
    version_->move(width - version_->width() - 5, wrapped ? tabFrame_->y() + 5 : 5);
}

// ---- Professional pane ----------------------------------------------------------------------------

CDialogSketcherPro::CDialogSketcherPro(const PaletteServices& services, const std::string& version,
                                       QWidget* parent)
    : CSketcher(services, ProLayout(), version, {PageKind::Forms, PageKind::Cam, PageKind::Draft}, parent) {
    // The CAM page is not built at this point, so the level's rule is applied to the options
    // directly.
    CPageCAM::ApplyUiLevelToOptions();
    FillTabs();
    // FillTabs blocks the tab row's signals, so the page of the first tab has to be shown by an
    // explicit call.
    ShowPageForTab();
}

void CDialogSketcherPro::FillTabs() {
    // Removing and adding tabs changes the current one. Unblocked, each change would run
    // ShowPageForTab while tabPages_ and the tab row disagree, and could build pages nobody
    // opened.
    const QSignalBlocker blocker(tabs_);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    tabPages_.clear();
    AddTab(PaletteTextId::TabForms, PageKind::Forms);
    AddTab(PaletteTextId::TabCam, PageKind::Cam);
    AddTab(PaletteTextId::TabDrawing, PageKind::Draft);
}

void CDialogSketcherPro::ShowPageForTab() {
    // ShownPage builds the page if need be before ShowOnly hides the others.
    ShowOnly(ShownPage());
}

// ---- Compact pane ---------------------------------------------------------------------------------

CDialogSketcher::CDialogSketcher(const PaletteServices& services, const std::string& version, QWidget* parent)
    : CSketcher(services, PlainLayout(), version,
                {PageKind::Design, PageKind::Forms, PageKind::Cam, PageKind::Draft}, parent) {
    // Does the whole start: it fills the tabs, shows the first page and hides what the level
    // leaves out. It can run again when the level changes.
    ApplyUiLevel();
}

void CDialogSketcher::FillTabs() {
    const QSignalBlocker blocker(tabs_);
    // Read before the tabs are removed, and a position rather than a page. With all four tabs,
    // Drawing is 3; at Lite just Design and CAM remain, so 3 is clamped to 1 and CAM is selected.
    // On the first call it is -1, which becomes 0.
    const int selected = tabs_->currentIndex();
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    tabPages_.clear();
    const bool lite = gUiLevel == kLiteLevel;
    AddTab(PaletteTextId::TabDesign, PageKind::Design);
    if (!lite)
        AddTab(PaletteTextId::TabForms, PageKind::Forms);
    AddTab(PaletteTextId::TabCam, PageKind::Cam);
    if (!lite)
        AddTab(PaletteTextId::TabDrawing, PageKind::Draft);
    // The tab row keeps the selected position where it still exists.
    tabs_->setCurrentIndex(std::clamp(selected, 0, std::max(0, tabs_->count() - 1)));
}

void CDialogSketcher::ShowPageForTab() {
    ShowOnly(ShownPage());
}

void CDialogSketcher::ApplyUiLevel() {
    // The tabs come first, since the level decides which exist, and the page is then shown
    // explicitly because FillTabs blocks the signal.
    FillTabs();
    ShowPageForTab();
    const bool lite = gUiLevel == kLiteLevel;
    // Visibility is set both ways, so leaving the Lite level brings the measuring tools and the
    // layer controls back.
    for (const auto& [id, widget] : hideAtLite_)
        widget->setVisible(!lite);
    // A page built later applies the level itself.
    for (CPageSketcher* page : {BuiltPage(PageKind::Design), BuiltPage(PageKind::Cam)}) {
        if (page != nullptr)
            page->ApplyUiLevel();
    }
    CPageCAM::ApplyUiLevelToOptions();
}
