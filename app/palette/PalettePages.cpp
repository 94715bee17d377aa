// The pages of the tool-palette panes.
#include "app/palette/PalettePages.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>

#include "app/NumberFormat.h"
#include "app/QuillmarApp.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/LookColours.h"
#include "app/frame/QuillmarStyle.h"
#include "app/palette/PaletteIcons.h"
#include "app/palette/PaletteTexts.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "kernel/GeoVec3.h"
#include "model/GObject.h"
#include "model/ProgramOptions.h"
#include "platform/ControlDialog.h"

namespace {

// Builds the pages of the tool palette and carries what the user does on them to the program. A
// page lists its tools as columns, which become slots and then buttons for the commands the
// services offer; a click goes back through the services with the command's id. The check box,
// lists and fields write to the shared program options, machine or document instead, and the
// drafting ones also pass their value to the selected objects. Places are given in dialog units
// and turned into pixels while a page is constructed. The interface level is applied afterwards by
// showing or hiding buttons that already exist, so it has to come after they are made.
constexpr int kButtonEdge = 18;
// The value of gUiLevel at which the pages hide part of their controls; it is compared for
// equality, so other levels show them.
constexpr int kLiteLevel = 2;

using C = CommandId;
using T = ToolId;

// An empty place in a column.
constexpr PaletteButton kEmpty;

// Rows at y 0, 18, 36 (Design) or 1, 19, 37 (the other pages); an empty button leaves the place
// empty.
std::vector<PaletteSlot> Columns(const std::vector<std::pair<int, std::array<PaletteButton, 3>>>& columns,
                                 int top) {
    // For example the column {3, {Line, Polyline, kEmpty}} with top 0 gives two slots, at (3, 0)
    // and (3, 18), and none at (3, 36).
    std::vector<PaletteSlot> slots;
    for (const auto& [x, buttons] : columns) {
        for (int row = 0; row < 3; ++row) {
            const PaletteButton button = buttons[static_cast<std::size_t>(row)];
            // An id of 0 marks the empty place, so a command with that id could not be put in a
            // column.
            if (button.id != 0)
                slots.push_back({button, x, top + row * kButtonEdge});
        }
    }
    return slots;
}

// The object name is derived from the control id, so the box can be found by that id among its
// parent's children. The parent owns the box and deletes it.
QComboBox* MakeCombo(QWidget* parent, int id, const QRect& pixels, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(ControlDialog::ControlName(id));
    combo->setEditable(editable);
    combo->setGeometry(pixels);
    return combo;
}

// The right edge stays where it is, so a long text grows to the left and keeps its distance from
// the control beside it. The Machine label, for instance, ends at 122 + 28 = 150, one unit before
// its list at 151.
void Label(QWidget* parent, const QString& text, const QRect& pixels) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(pixels);
    FitText(*label, true);
}

} // namespace

// The icon is drawn when first painted, so the drawing is begun ahead for a button that is not
// itself hidden. isHidden stays false for a button whose page has merely not been shown yet, which
// is the case where the early start pays. The icon size is read after SetIconOnly, since the
// picture must be begun at the size the button will paint.
void ShowPictureAndTip(CIconButton& button, int commandId) {
    button.SetIconOnly(PaletteIcon(commandId));
    if (!button.isHidden())
        DrawPalettePictureAhead(commandId, button.iconSize().width());
    button.setToolTip(PaletteQTip(commandId));
    button.setStatusTip(PaletteQTip(commandId));
}

// Separators are painted through the widget's style instead of being child widgets, so they follow
// the current look and cost no window objects.
void DrawRules(QPainter& painter, const QWidget& owner, const std::vector<PaletteRule>& rules) {
    for (const PaletteRule& rule : rules) {
        if (!rule.shown)
            continue;
        QStyleOptionFrame option;
        option.initFrom(&owner);
        // The rectangle starts at the origin because the painter is moved to the rule's place
        // below; using the place itself here would shift the line twice.
        option.rect = QRect(QPoint(0, 0), rule.place.size());
        option.frameShape = rule.vertical ? QFrame::VLine : QFrame::HLine;
        option.state |= QStyle::State_Sunken;
        option.lineWidth = 1;
        option.midLineWidth = 0;
        // Saving and restoring keeps the shift and the clip of one rule from carrying over to the
        // next, whose place is measured from the owner's corner.
        painter.save();
        painter.translate(rule.place.topLeft());
        // The clip holds the style's strokes inside the rule's place even if it draws a frame
        // wider than that.
        painter.setClipRect(option.rect);
        owner.style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, &owner);
        painter.restore();
    }
}

// Only ever enlarges a control: one that already has room for its text keeps its place. The text
// must be set before the call, because the size hint is taken from it.
void FitText(QWidget& control, bool keepRightEdge) {
    const QSize needed = control.sizeHint();
    QRect place = control.geometry();
    if (needed.width() > place.width()) {
        // QRect::right() is left + width - 1, hence the + 1. A place from 100 with width 20 has
        // right() 119; for a needed width of 30 the left becomes 119 + 1 - 30 = 90, and the right
        // edge is unchanged.
        if (keepRightEdge)
            place.setLeft(place.right() + 1 - needed.width());
        else
            place.setWidth(needed.width());
    }
    // Taller text grows about the middle of its place.
    if (needed.height() > place.height())
        place.adjust(0, -(needed.height() - place.height()) / 2, 0,
                     (needed.height() - place.height() + 1) / 2);
    // The two halves of the extra height round differently, so that together they give exactly
    // what is missing: 3 pixels too few move the top up by 1 and the bottom down by 2.
    control.setGeometry(place);
}

// ---- Base ---------------------------------------------------------------------------------------

CPageSketcher::CPageSketcher(QWidget* parent, const PaletteServices& services)
    : QWidget(parent), services_(services) {}

// Dialog units depend on the font, so the page needs its final font before its controls are
// placed; results already stored do not follow a later font change.
QRect CPageSketcher::ToPixels(const QRect& dialogUnits) const {
    return DialogUnitsToPixels(font(), dialogUnits);
}

// Null for a tool that got no button because its command was not offered when the page was made,
// so callers have to test the result.
CIconRadioBtn* CPageSketcher::ToolButton(int id) const {
    const auto found = buttons_.find(id);
    return found == buttons_.end() ? nullptr : found->second;
}

// False for an empty list and also when the services carry no offered function, in which case
// AddToolButtons would make no button either.
bool CPageSketcher::OffersAny(const std::vector<PaletteSlot>& slots, const PaletteServices& services) {
    return services.offered && std::any_of(slots.begin(), slots.end(), [&services](const PaletteSlot& slot) {
               return services.offered(slot.id);
           });
}

bool CPageSketcher::Lists(const std::vector<PaletteSlot>& slots, int id) {
    return std::any_of(slots.begin(), slots.end(), [id](const PaletteSlot& slot) { return slot.id == id; });
}

void CPageSketcher::AddToolButtons(const std::vector<PaletteSlot>& slots) {
    for (const PaletteSlot& slot : slots) {
        // The question is asked once, while the page is built. A command not offered then has no
        // button later, whatever becomes of the level.
        if (!services_.offered || !services_.offered(slot.id))
            continue;
        auto* button = new CIconRadioBtn(this);
        button->setObjectName(ControlDialog::ControlName(slot.id));
        button->setGeometry(ToPixels(QRect(slot.x, slot.y, kButtonEdge, kButtonEdge)));
        ShowPictureAndTip(*button, slot.id);
        // The id is copied for the handler, because the slot belongs to the caller's list, which
        // is gone by the time of a click.
        const int id = slot.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (services_.command)
                services_.command(id, {});
        });
        // The page owns the button as its child; the map merely finds it by id. An id listed twice
        // on a page would leave just the later button reachable here.
        buttons_[slot.id] = button;
    }
}

// The rule runs from y 2 to 54, just inside the three button rows, and is kept in pixels for
// paintEvent.
void CPageSketcher::AddSeparator(int x) {
    rules_.push_back({ToPixels(QRect(x, 2, 1, 52))});
}

// The face colour goes down first, since it fills the whole page and would cover the rules. The
// colour is looked up at each paint, so a changed look shows on the next one.
void CPageSketcher::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), LookQColor(gLookButtonFace));
    DrawRules(painter, *this, rules_);
}

// ---- Design ---------------------------------------------------------------------------------------

CPageDesign2::CPageDesign2(QWidget* parent, const PaletteServices& services)
    : CPageSketcher(parent, services) {
    // The buttons have to exist before ApplyUiLevel looks them up at the end.
    AddToolButtons(ToolSlots());
    for (int x : {43, 88, 132, 177, 203, 265, 291, 317})
        AddSeparator(x);
    ApplyUiLevel();
}

std::vector<PaletteSlot> CPageDesign2::ToolSlots() {
    // Columns 18 units apart touch, 18 being the button's edge; a wider step opens a gap for a
    // separator. The second column ends at 21 + 18 = 39 and the third begins at 48, so the rule at
    // 43 falls between them. Moving a column means checking the rule positions in the constructor
    // too.
    return Columns({{3, {T::Line, T::Polyline, kEmpty}},
                    {21, {T::Rectangle, T::RectangleBase, T::Polygon}},
                    {48, {T::Circle, T::CircleDiameter, T::CircleThreeObjects}},
                    {66, {T::Arc, T::ArcThreeObjects, T::TangentArc}},
                    {93, {T::Oblong, T::OblongTwoRadii, T::Groove}},
                    {111, {kEmpty, kEmpty, T::OffsetCurve}},
                    {137, {T::Ellipse, T::InterpolatingSpline, T::ApproximatingSpline}},
                    {155, {kEmpty, T::TangentialConnection, T::Bezier}},
                    {181, {T::Text, C::InsertPicture, C::AlignPicture}},
                    {207, {T::Trim, T::TrimCorner, kEmpty}},
                    {225, {T::Split, T::DeleteSection, kEmpty}},
                    {243, {T::Fillet, T::Chamfer, T::ReliefCorner}},
                    {269, {T::Heal, T::MergeDoubles, T::Invert}},
                    {295, {kEmpty, T::LineConversion, T::ArcConversion}},
                    {322, {T::Scale, T::Rotate, T::Mirror}},
                    {340, {T::LinearPattern, T::RotaryPattern, T::MirrorCopy}},
                    {358, {C::Align, kEmpty, kEmpty}}},
                   0);
}

// Sets the visibility both ways, so the same call hides the tools on entering Lite and brings them
// back on leaving it.
void CPageDesign2::ApplyUiLevel() {
    static constexpr PaletteButton kNotAtLite[] = {C::InsertPicture, C::AlignPicture, T::MergeDoubles,
                                                   T::Heal};
    for (const PaletteButton hidden : kNotAtLite) {
        // A tool that was not offered has no button, and is passed over.
        if (CIconRadioBtn* button = ToolButton(hidden.id))
            button->setVisible(gUiLevel != kLiteLevel);
    }
}

// ---- Form Objects -------------------------------------------------------------------------------

CPageForms::CPageForms(QWidget* parent, const PaletteServices& services) : CPageSketcher(parent, services) {
    AddToolButtons(ToolSlots());
    for (int x : {23, 102, 145, 170})
        AddSeparator(x);
}

std::vector<PaletteSlot> CPageForms::ToolSlots() {
    // The columns at 246 and 263 are 17 units apart, one less than a button is wide. They do not
    // overlap because the first fills just the top row and the second just the bottom one.
    return Columns({{2, {T::ManualContour, T::OutlineAroundPoint, T::ExtractGeometry}},
                    {27, {T::CirCap, T::Sector, T::Trapez}},
                    {45, {T::FormRectangle, T::FormRectangleBase, T::FormPolygon}},
                    {63, {T::FormOblong, T::FormOblongTwoRadii, T::Polylob}},
                    {81, {T::HoleLine, T::HoleCircle, T::Spokes}},
                    {106, {T::Spur, T::Ring, T::Sprocket}},
                    {124, {T::Rack, T::GearMesh, T::Pulley}},
                    {149, {T::Airfoil, T::Clone, T::Circuit}},
                    {174, {T::Union, T::Subtract, T::Intersect}},
                    {192, {T::Thicken, T::Wall, T::FilletOperator}},
                    {210, {T::ScaleOperator, kEmpty, T::MirrorOperator}},
                    {228, {T::LinearPatternOperator, T::RotaryPatternOperator, T::MirrorCopyOperator}},
                    {246, {T::Extract, kEmpty, kEmpty}},
                    {263, {kEmpty, kEmpty, T::Resolve}}},
                   1);
}

// ---- CAM ------------------------------------------------------------------------------------------

std::vector<PaletteSlot> CPageCAM::ToolSlots() {
    // The empty bottom place of the last column has to stay empty: a button there would reach to
    // 91 + 18 = 109, while the Preview check box begins at 104 in the same row.
    return Columns({{1, {T::MillSet, T::Blank, C::CheckPath}},
                    {19, {T::CarveSet, T::Origin, kEmpty}},
                    {37, {T::BoreSet, T::StartPoint, T::Tab}},
                    {55, {T::DragSet, T::Lead, T::MultiTab}},
                    {73, {T::BeamSet, kEmpty, T::GroupTabs}},
                    {91, {T::DeleteOperation, T::AddContours, kEmpty}}},
                   1);
}

CPageCAM::CPageCAM(QWidget* parent, const PaletteServices& services) : CPageSketcher(parent, services) {
    constexpr int kGcode = static_cast<int>(C::GenerateCode);
    constexpr int kResetCutting = static_cast<int>(C::ResetCutParameters);
    AddToolButtons(ToolSlots());
    preview_ = new QCheckBox(PaletteQText(PaletteTextId::Preview), this);
    preview_->setObjectName(ControlDialog::ControlName(1804));
    preview_->setGeometry(ToPixels(QRect(104, 42, 38, 10)));
    // The caption grows to the right here, so that the box itself stays in its place.
    FitText(*preview_, false);
    preview_->setChecked(gProgramOptions.preview);
    // The clicked signal comes from the user alone; setChecked in Refresh does not send it, so
    // bringing the box up to date neither writes the option nor redraws.
    connect(preview_, &QCheckBox::clicked, this, [this] { OnPreview(); });
    // The lists reach left into the free room beside the tools, wide enough for the name of the
    // machine a first start makes in either language.
    Label(this, PaletteQText(PaletteTextId::Machine), ToPixels(QRect(122, 6, 28, 8)));
    machines_ = MakeCombo(this, 1767, ToPixels(QRect(151, 3, 110, 12)), false);
    // The activated signal is sent for a choice by the user, not for setCurrentIndex, so filling
    // the list does not select a machine.
    connect(machines_, &QComboBox::activated, this, [this] { OnMachineChanged(); });
    Label(this, PaletteQText(PaletteTextId::Material), ToPixels(QRect(123, 23, 27, 8)));
    materials_ = MakeCombo(this, 1766, ToPixels(QRect(151, 20, 110, 12)), false);
    connect(materials_, &QComboBox::activated, this, [this] { OnMaterialChanged(); });
    if (services_.offered && services_.offered(kGcode)) {
        gcode_ = new CTextButton(this);
        gcode_->setObjectName(ControlDialog::ControlName(kGcode));
        gcode_->setGeometry(ToPixels(QRect(161, 37, 100, 18)));
        gcode_->setText(PaletteQText(PaletteTextId::GcodeUpdate));
        gcode_->SetTextIcon(PaletteIcon(kGcode));
        gcode_->setToolTip(PaletteQTip(kGcode));
        gcode_->setStatusTip(PaletteQTip(kGcode));
        // A longer caption (German) widens the button to the right, over the free room there.
        // The picture beside the caption is at most as wide as the button is high.
        const int caption = gcode_->fontMetrics().horizontalAdvance(gcode_->text()) + gcode_->height() + 16;
        // The needed width is caption + button height + 16 pixels: a caption of 90 on a button 30
        // high needs 136, so a button 120 wide is widened and one 150 wide is left alone. The room
        // to the right is free because the two icon buttons there end at 19 + 18 = 37, where this
        // button begins.
        if (caption > gcode_->width())
            gcode_->resize(caption, gcode_->height());
        connect(gcode_, &QPushButton::clicked, this, [this] {
            if (services_.command)
                services_.command(kGcode, {});
        });
    }
    // The button is made whenever the command is built, so that it is there when the level
    // changes from Lite, where the command is not offered, to another.
    if (const CommandRow* changer = FindCommand(C::ToolChanger); changer != nullptr && IsBuilt(*changer)) {
        constexpr int kToolChanger = static_cast<int>(C::ToolChanger);
        toolChanger_ = new CIconButton(this);
        toolChanger_->setObjectName(ControlDialog::ControlName(kToolChanger));
        toolChanger_->setGeometry(ToPixels(QRect(262, 1, kButtonEdge, kButtonEdge)));
        ShowPictureAndTip(*toolChanger_, kToolChanger);
        EnableToolChanger();
        connect(toolChanger_, &QPushButton::clicked, this, [this] {
            if (services_.command)
                services_.command(kToolChanger, {});
        });
    }
    if (services_.offered && services_.offered(kResetCutting)) {
        // Held in a local variable only, since the page owns the button and no later call changes
        // it: ApplyUiLevel leaves its visibility alone.
        auto* reset = new CIconButton(this);
        reset->setObjectName(ControlDialog::ControlName(kResetCutting));
        reset->setGeometry(ToPixels(QRect(262, 19, kButtonEdge, kButtonEdge)));
        ShowPictureAndTip(*reset, kResetCutting);
        connect(reset, &QPushButton::clicked, this, [this] {
            if (services_.command)
                services_.command(kResetCutting, {});
        });
    }
    // Has to follow the making of the check box, which ApplyUiLevel uses without a null test; the
    // tool changer button is tested because it may be absent.
    ApplyUiLevel();
}

void CPageCAM::ApplyUiLevel() {
    const bool lite = gUiLevel == kLiteLevel;
    for (const ToolId tool :
         {T::Blank, T::CarveSet, T::BoreSet, T::DragSet, T::BeamSet, T::Lead, T::MultiTab, T::GroupTabs}) {
        if (CIconRadioBtn* button = ToolButton(static_cast<int>(tool)))
            button->setVisible(!lite);
    }
    preview_->setVisible(!lite);
    if (toolChanger_ != nullptr)
        toolChanger_->setVisible(!lite);
    ApplyUiLevelToOptions();
}

// Lite does not merely hide the check box but turns the option off, as the user could not do so
// there. Leaving Lite does not turn it on again.
void CPageCAM::ApplyUiLevelToOptions() {
    if (gUiLevel == kLiteLevel)
        gProgramOptions.preview = false;
}

// The level comes first because it may clear the preview option, and the check box must show the
// value after that.
void CPageCAM::Refresh() {
    ApplyUiLevel();
    preview_->setChecked(gProgramOptions.preview);
    EnableToolChanger();
}

// The button is greyed by the current machine configuration, separately from its visibility, which
// follows the level.
void CPageCAM::EnableToolChanger() {
    if (toolChanger_ != nullptr)
        toolChanger_->setEnabled(gCNCConfig.use_changer);
}

void CPageCAM::FillMachineCombo() {
    machines_->clear();
    machines_->setEnabled(true);
    if (gCNCMachineList.Count() == 0) {
        // Without a machine list (a first start) the program works with one machine all the same,
        // the one the machines dialog lists as active: the box shows it as the only entry.
        machines_->addItem(QStringFromUtf8(gCNCMachine.name));
        machines_->setCurrentIndex(0);
        return;
    }
    // Entries are added in list order and nothing is put before them, so the entry number is the
    // machine's index in the list. SelectMachineEntry and MachineEntryOfName depend on this.
    for (const CNCMachine& machine : gCNCMachineList.items)
        machines_->addItem(QStringFromUtf8(machine.name));
    const int32_t active = CNCMachineActiveIndex();
    // A negative active index means no machine of the list is active; the default machine's number
    // is then taken as the entry.
    machines_->setCurrentIndex(active >= 0 ? active : gDefaultCNCMachine.number);
}

// Returns 0 for any name while there is no machine list, because the box then has a single entry.
// Otherwise it gives the first entry with that name, or -1 when there is none.
int CPageCAM::MachineEntryOfName(std::string_view name) {
    if (gCNCMachineList.Count() == 0)
        return 0;
    // Compared as the box shows the names.
    const QString shown = QStringFromUtf8(name);
    for (std::size_t entry = 0; entry < gCNCMachineList.items.size(); ++entry) {
        if (QStringFromUtf8(gCNCMachineList.items[entry].name) == shown)
            return static_cast<int>(entry);
    }
    return -1;
}

// Without a list the one entry stands for the machine already in use, so there is nothing to
// select. An entry of -1, which an empty choice gives, is ignored as well.
void CPageCAM::SelectMachineEntry(int entry) {
    if (gCNCMachineList.Count() > 0 && entry >= 0 && entry < gCNCMachineList.Count())
        CNCMachineSelect(entry);
}

void CPageCAM::OnMachineChanged() {
    SelectMachineEntry(machines_->currentIndex());
    // Read again after the selection, because the button depends on the configuration, which a new
    // machine may bring with it.
    EnableToolChanger();
}

void CPageCAM::FillMaterialCombo(const QuillmarDoc* document, const CNCMaterialList& materials) {
    materials_->clear();
    // The entry for no value comes first, so the material at index 0 of the list is entry 1. The
    // handler goes by the text and is not affected by this shift.
    materials_->addItem(PaletteQText(PaletteTextId::NoValue));
    for (const CNCMaterial& material : materials.materials)
        materials_->addItem(QStringFromUtf8(material.name));
    if (document == nullptr) {
        materials_->setCurrentIndex(0);
        return;
    }
    // A material missing from the list gives -1 from findText, which leaves the box without a
    // current entry instead of showing a wrong name.
    materials_->setCurrentIndex(
        materials_->findText(QStringFromUtf8(document->Material()), Qt::MatchExactly));
}

void CPageCAM::OnMaterialChanged() {
    QuillmarDoc* document = ActiveDocument();
    if (document == nullptr || materials_->currentIndex() < 0)
        return;
    // The activation lasts until the method returns and so covers the call below; it must be made
    // before the document is changed.
    GKernovaActivation active(*document);
    SelectMaterial(*document, materials_->currentText().toStdString());
}

void CPageCAM::OnPreview() {
    const bool before = gProgramOptions.preview;
    gProgramOptions.preview = preview_->isChecked();
    QuillmarDoc* document = ActiveDocument();
    // The option is stored even without a document; a redraw is asked for only when the value
    // really changed.
    if (document != nullptr && before != gProgramOptions.preview)
        document->Refresh(RefreshKind::Redraw, 0);
}

// ---- Drawing --------------------------------------------------------------------------------------

namespace {

// The arrow types' images: a plain end, a filled head, an open head, an oblique stroke.
QIcon ArrowTypeIcon(int type) {
    // The size matches the icon size set on the arrow type list, so the images are shown unscaled.
    QPixmap pixmap(32, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(QPointF(4, 8), QPointF(30, 8));
    // The type is both the entry's position in the list and the number stored in the options. Type
    // 0 takes the default branch and keeps the bare line; the heads of types 1 and 2 have their
    // tip at its left end.
    switch (type) {
    case 1:
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({{4, 8}, {14, 4}, {14, 12}}));
        break;
    case 2:
        painter.drawLine(QPointF(4, 8), QPointF(14, 4));
        painter.drawLine(QPointF(4, 8), QPointF(14, 12));
        break;
    case 3:
        painter.drawLine(QPointF(1, 14), QPointF(9, 2));
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

CBkEdit* MakeEdit(QWidget* parent, int id, const QRect& pixels) {
    auto* edit = new CBkEdit(parent);
    edit->setObjectName(ControlDialog::ControlName(id));
    edit->setGeometry(pixels);
    return edit;
}

} // namespace

// Gives each selected object to the function as one change of the document. With nothing selected
// it returns before BeginChange, so no change is begun and the document is not marked as modified.
void ApplyToSelection(QuillmarDoc& document, const std::function<void(GObject&)>& change) {
    GKernovaActivation active(document);
    if (!document.HasSelection())
        return;
    document.BeginChange();
    // NextSelected takes no argument, so the document itself keeps the position; the function
    // passed in must not start a walk over the selection of its own.
    for (GObject* object = document.FirstSelected(); object != nullptr; object = document.NextSelected())
        change(*object);
    document.SetModified(true);
    document.Refresh(RefreshKind::Redraw, 0);
}

std::vector<PaletteSlot> CPageDraft::ToolSlots() {
    return Columns({{1, {T::DimDist, T::DimDistHorizontal, T::DimDistVertical}},
                    {19, {T::DimLen, T::DimLenHorizontal, T::DimLenVertical}},
                    {37, {T::DimRad, T::DimDia, T::DimAng}},
                    {62, {T::RefArrow, T::Roughness, T::TolTarget}},
                    {80, {T::RefLine, T::EdgeSym, T::FormTol}},
                    {98, {T::Hatch, T::TitleBlock, T::Frame}}},
                   1);
}

CPageDraft::CPageDraft(QWidget* parent, const PaletteServices& services) : CPageSketcher(parent, services) {
    AddToolButtons(ToolSlots());
    for (int x : {58, 118})
        AddSeparator(x);
    Label(this, PaletteQText(PaletteTextId::TextHeight), ToPixels(QRect(122, 7, 24, 8)));
    Label(this, PaletteQText(PaletteTextId::Tolerance), ToPixels(QRect(122, 23, 24, 8)));
    textHeight_ = MakeCombo(this, 1912, ToPixels(QRect(148, 5, 40, 12)), true);
    for (const char* height : {"2.5", "3.5", "5.0", "7.0", "10.0", "13.0", "18.0", "25.0", "35.0", "50.0"})
        textHeight_->addItem(QString::fromLatin1(height));
    // Typed text is taken on confirmation only, never added to the list.
    textHeight_->setInsertPolicy(QComboBox::NoInsert);
    tolerance_ = MakeCombo(this, 1706, ToPixels(QRect(148, 21, 40, 12)), false);
    tolerance_->addItem(QStringLiteral("100%"));
    tolerance_->addItem(QStringLiteral("70%"));
    // Entry 1, 70%, stands for the scaled tolerance; OnToleranceScale reads the entry by the same
    // rule, so the order of the two items matters.
    tolerance_->setCurrentIndex(gProgramOptions.tolscale ? 1 : 0);
    arrowType_ = MakeCombo(this, 1312, ToPixels(QRect(148, 37, 40, 12)), false);
    arrowType_->setIconSize(QSize(32, 16));
    for (int type = 0; type < 4; ++type)
        arrowType_->addItem(ArrowTypeIcon(type), QString());
    // An arrow type from the options file outside the four images takes the nearest one.
    arrowType_->setCurrentIndex(std::clamp(gProgramOptions.arrowtype, 0, 3));
    arrowLength_ = MakeEdit(this, 1630, ToPixels(QRect(213, 5, 29, 13)));
    extension_ = MakeEdit(this, 1629, ToPixels(QRect(213, 21, 29, 13)));
    gap_ = MakeEdit(this, 1628, ToPixels(QRect(213, 37, 29, 13)));

    // Each field takes the values its option keeps in the options file.
    const auto field = [this](QLineEdit& edit, std::unique_ptr<LineEditField>& view,
                              std::unique_ptr<DimensionField>& dimension, double value, const char* key) {
        // The view is made first because the dimension field works through it, and both are
        // members so that they last as long as the page.
        view = std::make_unique<LineEditField>(edit);
        // The allowed range is looked up by the option's key. A key without a range falls back to
        // the general float range, so a misspelt key would go unnoticed and merely widen what is
        // accepted.
        dimension = std::make_unique<DimensionField>(*view, 1, FieldValueRule::Required, FieldSign::Magnitude,
                                                     services_.messages,
                                                     ProgramOptionRangeOf(key).value_or(kFieldFloatRange));
        dimension->Show(value);
    };
    field(*textHeight_->lineEdit(), textHeightView_, textHeightField_, gProgramOptions.dimtextheight,
          "dimtextheight");
    field(*arrowLength_, arrowLengthView_, arrowLengthField_, gProgramOptions.arrowlen, "arrowlen");
    field(*extension_, extensionView_, extensionField_, gProgramOptions.dimext, "dimext");
    field(*gap_, gapView_, gapField_, gProgramOptions.dimgap, "dimgap");

    connect(textHeight_, &QComboBox::activated, this, [this] { OnTextHeight(); });
    // Typed text arrives here and a choice from the list by the signal above. Should both report
    // the same entry, the second finds the option unchanged and sends no further style
    // notification.
    connect(textHeight_->lineEdit(), &QLineEdit::editingFinished, this, [this] { OnTextHeight(); });
    connect(tolerance_, &QComboBox::activated, this, [this] { OnToleranceScale(); });
    connect(arrowType_, &QComboBox::activated, this, [this] { OnArrowType(); });
    connect(arrowLength_, &QLineEdit::editingFinished, this, [this] { OnArrowLength(); });
    connect(extension_, &QLineEdit::editingFinished, this, [this] { OnDimExtension(); });
    connect(gap_, &QLineEdit::editingFinished, this, [this] { OnDimGap(); });
}

namespace {

// The options' value changed by more than the fine tolerance.
bool Differs(double before, double after) {
    // With a gTolerance of 0.001, for example, values count as different when more than 0.00001
    // apart.
    return std::fabs(before - after) > 0.01 * gTolerance;
}

// The drafting objects of the model take the changed style of new dimensions.
void NotifyDraftStyle(QuillmarDoc& document) {
    // The notification carries a code and the document but no value, so callers write the option
    // before they send it.
    GKernovaActivation active(document);
    GNotification notification;
    notification.code = GNotifyCode::NOTIFY_DRAFT_STYLE;
    notification.container = &document;
    document.Broadcast(notification);
}

// Reads the field into the option, held in single precision as the options file keeps it, and
// gives the selected objects the value through the setter; a refused entry leaves both as they
// were.
void TakeLength(DimensionField& field, float& option, QuillmarDoc* document,
                void (GObject::*setter)(double)) {
    if (!field.Read())
        return;
    // The objects get the value after its rounding to single precision, so that they and the
    // option hold exactly the same number; a typed 3.2 would otherwise differ slightly between
    // them.
    option = static_cast<float>(field.Value());
    const double value = option;
    if (document != nullptr)
        ApplyToSelection(*document, [setter, value](GObject& object) { (object.*setter)(value); });
}

} // namespace

// Asked anew for each event, since the active document can change while the page stays. Null when
// there is none or the services lack the function.
QuillmarDoc* CPageSketcher::ActiveDocument() const {
    return services_.activeDocument ? services_.activeDocument() : nullptr;
}

void CPageDraft::OnTextHeight() {
    if (!textHeightField_->Read())
        return;
    const float height = static_cast<float>(textHeightField_->Value());
    // Compared before the option is overwritten; afterwards the two would be equal and the
    // drafting objects would never be told.
    const bool changed = Differs(gProgramOptions.dimtextheight, height);
    gProgramOptions.dimtextheight = height;
    QuillmarDoc* document = ActiveDocument();
    // Without a document the entry still counts, as the setting for later dimensions.
    if (document == nullptr)
        return;
    if (changed)
        NotifyDraftStyle(*document);
    ApplyToSelection(*document, [height](GObject& object) { object.SetDimTextHeightAll(height); });
}

// The setter receives 1.0 or 0.0 as a switch, not the 70% itself.
void CPageDraft::OnToleranceScale() {
    const bool scaled = tolerance_->currentIndex() == 1;
    const bool changed = scaled != gProgramOptions.tolscale;
    gProgramOptions.tolscale = scaled;
    QuillmarDoc* document = ActiveDocument();
    if (document == nullptr)
        return;
    if (changed)
        NotifyDraftStyle(*document);
    ApplyToSelection(*document,
                     [scaled](GObject& object) { object.SetDimToleranceScaleAll(scaled ? 1.0 : 0.0); });
}

void CPageDraft::OnArrowType() {
    // A list without a current entry reports -1, which is taken as type 0.
    const int type = std::max(0, arrowType_->currentIndex());
    gProgramOptions.arrowtype = type;
    if (QuillmarDoc* document = ActiveDocument())
        ApplyToSelection(*document, [type](GObject& object) { object.SetDimArrowTypeAll(type); });
}

// This and the two handlers below differ only in field, option and setter; TakeLength does the
// reading, storing and passing on, and copes with a null document.
void CPageDraft::OnArrowLength() {
    TakeLength(*arrowLengthField_, gProgramOptions.arrowlen, ActiveDocument(),
               &GObject::SetDimArrowLengthAll);
}

void CPageDraft::OnDimExtension() {
    TakeLength(*extensionField_, gProgramOptions.dimext, ActiveDocument(), &GObject::SetDimExtensionAll);
}

void CPageDraft::OnDimGap() {
    TakeLength(*gapField_, gProgramOptions.dimgap, ActiveDocument(), &GObject::SetDimGapAll);
}
