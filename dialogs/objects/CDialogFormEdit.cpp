// The base of the form dialogs.
#include "dialogs/objects/CDialogFormEdit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/AppTexts.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GObject.h"
#include "model/GTextFormat.h"

namespace {

// Positions are relative to the origin passed to BuildPlacement. The unit label must stay last,
// because BuildPlacement changes the final entry; a further control goes before it.
constexpr std::array kPlacementControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 46}, ObjectDialogStringId::PointPosition},
    ControlSpec{-1, ControlKind::Label, {7, 15, 8, 8}, AppStringId::CoordinateX},
    ControlSpec{kFormX, ControlKind::Edit, {17, 13, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {97, 15, 8, 8}, AppStringId::CoordinateY},
    ControlSpec{kFormY, ControlKind::Edit, {107, 13, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 31, 40, 8}, ObjectDialogStringId::AngleLabel},
    ControlSpec{kFormAngle, ControlKind::Edit, {47, 29, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {119, 31, 8, 8}, ObjectDialogStringId::DegreeSign},
};

// The corner parameter's label by mode (none for a sharp corner).
constexpr std::array<AppStringRef, kCornerModes> kCornerLabels = {
    AppStringRef{}, ObjectDialogStringId::CornerRadius, ObjectDialogStringId::CornerLength,
    ObjectDialogStringId::CornerReliefRadius};

} // namespace

// Heights up to 24 give 24, those from 25 to 40 round up to the next multiple of 4, and larger
// ones give a fixed 48. The integer division does the rounding: 30 gives 28 + 4 * (5 / 4) = 32.
int CornerIconEdge(int height) {
    if (height > 40)
        return 48;
    if (height <= 24)
        return 24;
    // 25..28 give 28, 29..32 give 32, and so on up to 40.
    return 28 + 4 * ((height - 25) / 4);
}

QIcon CornerShapePicture(int mode, int edge) {
    QPixmap picture(edge, edge);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The line grows with the picture, 2 units at an edge of 24, and never gets thinner than 1.
    painter.setPen(QPen(QColor(0, 0, 0), std::max(1.0, edge / 12.0)));
    // The corner of a part: a side coming up from the bottom left and one going off to the right,
    // meeting at the top left as the mode treats the corner.
    const double margin = edge * 0.2;
    const double far = edge - margin;
    // At an edge of 24 the margin is 4.8, the far end 19.2 and the cut 8.4. The corner treatment
    // starts at 13.2, which leaves a straight piece on both sides.
    const double cut = edge * 0.35;
    QPainterPath outline(QPointF(margin, far));
    // Each case ends on the top side, and the shared line after the switch completes it. The two
    // curves differ in their control point: on the corner itself it rounds the corner outwards, on
    // the inner side it bows the curve into the part.
    switch (mode) {
    case 1: // rounded
        outline.lineTo(margin, margin + cut);
        outline.quadTo(QPointF(margin, margin), QPointF(margin + cut, margin));
        break;
    case 2: // chamfered
        outline.lineTo(margin, margin + cut);
        outline.lineTo(margin + cut, margin);
        break;
    case 3: // a relief arc cut into the corner
        outline.lineTo(margin, margin + cut);
        outline.quadTo(QPointF(margin + cut, margin + cut), QPointF(margin + cut, margin));
        break;
    default: // sharp
        outline.lineTo(margin, margin);
        break;
    }
    outline.lineTo(far, margin);
    painter.drawPath(outline);
    // Painting ends before the pixmap is handed to the icon.
    painter.end();
    return QIcon(picture);
}

// Items are added in mode order, so the index of an item is its mode; ShowCornerParam and
// EditedCornerMode depend on that. Clearing first keeps a second call from doubling the list. Qt
// selects the first item added to an empty combo, so the caller has to set the wanted mode
// afterwards.
void CornerShapeComboInit(QComboBox& combo) {
    const int edge = CornerIconEdge(combo.height());
    combo.clear();
    combo.setIconSize(QSize(edge, edge));
    for (int mode = 0; mode < kCornerModes; ++mode)
        combo.addItem(CornerShapePicture(mode, edge), QString());
}

CDialogFormEdit::CDialogFormEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                                 const ObjectDialogLayout& layout, QPoint fillAt)
    : CDialogLoopEdit(model, std::move(object), layout, fillAt), numbers_(*this, MessageSink()) {}

FieldMessageSink CDialogFormEdit::MessageSink() {
    // Model() and Runner() are asked when a message is shown, not when the sink is made, which
    // already happens in the constructor. The sink holds this and must not outlive the dialog.
    return
        [this](int32_t id, const std::string& text) { ObjectDialogMessageSink(Model(), Runner())(id, text); };
}

CDialogFormEdit::~CDialogFormEdit() = default;

// The message names the value that is kept, and the field then shows that same value with the same
// decimals. Focus goes back to the field so the user can type again.
void CDialogFormEdit::RefuseNumber(int id, AppStringRef message, double kept, int decimals) {
    const std::string keptText = FormatNumber(decimals, kept);
    MessageSink()(message.Id(), FormatText(std::string(AppText(message)).c_str(), keptText.c_str()));
    ShowNumber(id, kept, decimals);
    Require<QLineEdit>(id).setFocus();
}

void CDialogFormEdit::BuildAt(std::span<const ControlSpec> controls, QPoint origin) {
    BuildControlsAt(*this, controls, origin);
}

void CDialogFormEdit::BuildPlacement(QPoint origin, AppStringRef angleUnit) {
    // A copy, because the text and width of the unit label vary by dialog while the table is
    // constant.
    std::array controls = kPlacementControls;
    controls.back().text = angleUnit; // the unit label closes the table
    // A unit written as a word takes more room than the degree sign.
    if (angleUnit != ObjectDialogStringId::DegreeSign)
        controls.back().rect.setWidth(22);
    BuildAt(controls, origin);
}

// The combo has no items and the parameter label no text until ShowCorner fills them in.
void CDialogFormEdit::BuildCorner(QPoint origin, AppStringRef caption) {
    const std::array controls = {
        ControlSpec{-1, ControlKind::Label, {7, 8, 60, 8}, caption},
        ControlSpec{kFormCorner, ControlKind::ListCombo, {69, 0, 44, 24}},
        ControlSpec{kFormCornerLabel, ControlKind::Label, {7, 30, 60, 8}},
        ControlSpec{kFormCornerParam, ControlKind::Edit, {69, 28, 70, 12}},
    };
    BuildAt(controls, origin);
    Notifications().On(kFormCorner, ControlNotice::SelectionChange,
                       [this] { ShowCornerParam(Require<QComboBox>(kFormCorner).currentIndex()); });
}

// Each id is listed once, however often its number is shown. accept checks exactly the listed
// fields, so a number field written by other means is not checked there.
void CDialogFormEdit::ShowNumber(int id, double value, int decimals) {
    numbers_.Show(id, value, decimals);
    if (std::find(numberIds_.begin(), numberIds_.end(), id) == numberIds_.end())
        numberIds_.push_back(id);
}

int CDialogFormEdit::Count(int id) const {
    const double value = Number(id);
    constexpr double highest = 1e9;
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    // 7.9 gives 7, -2.5 gives -2 and 5e12 gives 1000000000.
    return static_cast<int>(std::trunc(std::clamp(value, -highest, highest)));
}

// Writes to the field directly, with -1.0 standing for no value, so this call does not add the id
// to the numbers that accept checks.
void CDialogFormEdit::ShowNoValue(int id) {
    LineEditField field(Require<QLineEdit>(id));
    WriteDoubleOrUndefined(&field, 4, -1.0);
}

void CDialogFormEdit::ShowPlacement(const GeoAxes& placement) {
    placement_ = PlacementFieldsOf(placement);
    ShowNumber(kFormX, placement_.x);
    ShowNumber(kFormY, placement_.y);
    ShowNumber(kFormAngle, placement_.angleDeg);
}

PlacementFields CDialogFormEdit::EditedPlacementFields() const {
    return {Number(kFormX), Number(kFormY), Number(kFormAngle)};
}

// The combo is filled before the mode is selected, because filling it moves the selection. The
// parameter is written even for a sharp corner, where its field is hidden, so it is there once
// another mode is picked.
void CDialogFormEdit::ShowCorner(int mode, double param) {
    CornerShapeComboInit(Require<QComboBox>(kFormCorner));
    ShowNumber(kFormCornerParam, param);
    ShowCornerParam(mode);
}

// Serves both the first display and the user's choice in the combo. Mode 0 and modes out of range
// hide the label and the field.
void CDialogFormEdit::ShowCornerParam(int mode) {
    const bool shown = mode > 0 && mode < kCornerModes;
    auto* label = Control<QLabel>(kFormCornerLabel);
    label->setVisible(shown);
    Require<QLineEdit>(kFormCornerParam).setVisible(shown);
    if (shown)
        label->setText(QString::fromUtf8(AppText(kCornerLabels[mode])));
    auto* combo = Control<QComboBox>(kFormCorner);
    // When the user made the choice the index already matches, and the combo is left alone. A mode
    // out of range clears the selection.
    if (combo->currentIndex() != mode)
        combo->setCurrentIndex(mode >= 0 && mode < kCornerModes ? mode : -1);
}

// With nothing selected the stored mode is returned, so an unknown mode survives OK: a stored 7
// shows as no selection and comes back as 7.
int CDialogFormEdit::EditedCornerMode(int stored) const {
    const int shown = Require<QComboBox>(kFormCorner).currentIndex();
    return shown < 0 ? stored : shown;
}

// The handler is copied for the focus notice first and moved into the list last; the other way
// round would register an empty one.
void CDialogFormEdit::OnLeave(int id, std::function<void()> handler) {
    Notifications().On(id, ControlNotice::FocusOut, handler);
    leave_.emplace_back(id, std::move(handler));
}

void CDialogFormEdit::accept() {
    if (Object() == nullptr) {
        CDialogLoopEdit::accept();
        return;
    }
    // Enter in a field is leaving it: what leaving would have done happens before OK reads.
    if (const QWidget* focused = focusWidget()) {
        // Only handlers of the focused field run. They come before the number checks because they
        // may still alter what the fields hold.
        for (const auto& [id, handler] : leave_) {
            if (Control<QWidget>(id) == focused)
                handler();
        }
    }
    // Fields are checked in the order they were first shown. The first refused one gets the focus
    // and the dialog stays open.
    for (const int id : numberIds_) {
        if (!numbers_.Accept(id)) {
            Require<QLineEdit>(id).setFocus();
            return;
        }
    }
    CDialogLoopEdit::accept();
}

// The result is about the caller's own values, not about whether anything was written: a change of
// only the attributes or the fill is written here and still returns false.
bool CDialogFormEdit::WriteCommon(bool valuesChanged) {
    const ObjectAttributes after = GetAttributes();
    const GColour fill = EditedFill();
    if (!valuesChanged && !AttributesChanged(after) && fill == Object()->Pen().fill)
        return false;
    ObjectAttributesApply(*Object(), after);
    Object()->SetFillColour(fill);
    SetChanged();
    return valuesChanged;
}
