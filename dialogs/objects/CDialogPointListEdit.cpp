// The point list dialogs' rows, scrolling, insert and delete.
#include "dialogs/objects/CDialogPointListEdit.h"

#include <algorithm>
#include <array>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

#include "dialogs/objects/ObjectDialogFields.h"
#include "dialogs/objects/ObjectDialogTexts.h"

namespace {

// The rows' place in every point list dialog (dialog units).
constexpr int kRowsTop = 150;
// The five rows start at 150, 164, 178, 192 and 206, so the last box ends at 216, above the closed
// box at 222.
constexpr int kRowStep = 14;

using PointRow = DialogRow<PointRowValues>;

// Finds the member for a row and an axis. MakePointRows binds the fields through it and Refresh
// fills shownRows_ through it, so both agree on which field shows which coordinate.
constexpr std::array<std::array<double PointRowValues::*, 2>, kPointRowCount> kRowMembers = {{
    {&PointRowValues::x0, &PointRowValues::y0},
    {&PointRowValues::x1, &PointRowValues::y1},
    {&PointRowValues::x2, &PointRowValues::y2},
    {&PointRowValues::x3, &PointRowValues::y3},
    {&PointRowValues::x4, &PointRowValues::y4},
}};

// A row: the box that marks its point (its text the point's number), then the x and y fields.
constexpr size_t kControlsPerRow = 3;

// Builds the table row by row as box, x field, y field, the order FieldRow counts on. Row 2 has
// its top at 178 and takes places 6, 7 and 8: box 1222, then fields 1360 and 1361 at x 40 and 108.
constexpr std::array<PointRow, kPointRowCount * kControlsPerRow> MakePointRows() {
    std::array<PointRow, kPointRowCount * kControlsPerRow> rows{};
    for (size_t row = 0; row < kPointRowCount; ++row) {
        const int top = kRowsTop + static_cast<int>(row) * kRowStep;
        rows[row * kControlsPerRow] =
            PointRow{{kPointListFirstRow + static_cast<int>(row), ControlKind::CheckBox, {14, top, 24, 10}}};
        for (size_t axis = 0; axis < 2; ++axis)
            rows[row * kControlsPerRow + 1 + axis] =
                PointRow{{kPointRowFields[row][axis],
                          ControlKind::Edit,
                          {40 + static_cast<int>(axis) * 68, top - 1, 64, 12}},
                         BindNumber(kRowMembers[row][axis], 4)};
    }
    return rows;
}
constexpr std::array kPointRows = MakePointRows();

// The table's row of row `row`'s field of `axis` (0 x, 1 y).
constexpr size_t FieldRow(int row, int axis) {
    // Row 3's y field is at 3 * 3 + 1 + 1 = 11. The same index serves the binder and kPointRows,
    // so a change to the order in MakePointRows must be made here too.
    return static_cast<size_t>(row) * kControlsPerRow + 1 + static_cast<size_t>(axis);
}

} // namespace

// Builds the controls and their handlers but shows no points. The derived dialog has to call
// SetList before InitDialog, whose Refresh fills the rows from that list.
CDialogPointListEdit::CDialogPointListEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                                           const ObjectDialogLayout& layout, const PointListTexts& texts,
                                           int maxPoints)
    : CDialogObjectEdit(model, std::move(object), layout), maxPoints_(maxPoints) {
    // The frame's height follows from the layout: with the buttons at 252, it is 252 - 104 = 148.
    BuildControls(*this,
                  std::vector<ControlSpec>{
                      {kPointListRigid, ControlKind::CheckBox, {14, 91, 60, 10}, ObjectDialogStringId::GroupRigid},
                      // The frame reaches down to the OK and Cancel row.
                      {kObjectFrame,
                       ControlKind::GroupBox,
                       {7, 104, 196, layout.buttons.y() - 104},
                       ObjectDialogStringId::GeometryFrame},
                      {kPointListInsert, ControlKind::Button, {14, 132, 80, 14}, texts.insert},
                      {kPointListDelete, ControlKind::Button, {104, 132, 80, 14}, texts.remove},
                      {kPointListClosed, ControlKind::CheckBox, {14, 222, 120, 10}, texts.closed},
                  });
    rows_ = std::make_unique<DialogBinder<PointRowValues>>(
        kPointRows, ::BuildControls(*this, ControlSpecs<PointRowValues>(kPointRows)));
    for (int row = 0; row < kPointRowCount; ++row) {
        for (const int id : kPointRowFields[static_cast<size_t>(row)])
            Notifications().On(id, ControlNotice::FocusOut, [this] { OnRowOrClosedChanged(); });
        Notifications().On(kPointListFirstRow + row, ControlNotice::Click, [this, row] { OnRowBox(row); });
    }
    auto* scroll = AddControl(kPointListScroll, new QScrollBar(Qt::Vertical),
                              QRect(178, kRowsTop - 1, 10, kPointRowCount * kRowStep - 2));
    // Qt emits actionTriggered once the slider position has moved but before the value follows, so
    // OnScroll can still read and correct the position.
    QObject::connect(scroll, &QAbstractSlider::actionTriggered, this,
                     [this](int action) { OnScroll(action); });
    Notifications().On(kPointListClosed, ControlNotice::Click, [this] { OnRowOrClosedChanged(); });
    Notifications().On(kPointListInsert, ControlNotice::Click, [this] { OnInsert(); });
    Notifications().On(kPointListDelete, ControlNotice::Click, [this] { OnDelete(); });
}

CDialogPointListEdit::~CDialogPointListEdit() = default;

// The curve is kept beside the points and is not updated when they are edited, because OnInsert
// places new points on it. The pager's count has to match points_, since it yields the indexes
// into that vector.
void CDialogPointListEdit::SetList(std::vector<GeoVec3> points, GeoSeg curve, bool rigid, bool closed) {
    points_ = std::move(points);
    curve_ = std::move(curve);
    rigid_ = rigid;
    closed_ = closed;
    pager_ = PointRowPager{static_cast<int>(points_.size()), 0, 0};
}

void CDialogPointListEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() != nullptr)
        Refresh();
}

FieldMessageSink CDialogPointListEdit::MessageSink() {
    return ObjectDialogMessageSink(Model(), Runner());
}

// Writes the visible fields straight into points_. Points scrolled out of view need no reading
// here, as OnScroll calls this before it moves the rows. On a refusal the rows after the refused
// field stay unread.
bool CDialogPointListEdit::ReadRows() {
    rigid_ = Require<QCheckBox>(kPointListRigid).isChecked();
    closed_ = Require<QCheckBox>(kPointListClosed).isChecked();
    // Row by row, as the user reads them: the rows before a refused field keep what was typed.
    const FieldMessageSink sink = MessageSink();
    for (int row = 0; row < kPointRowCount; ++row) {
        if (!pager_.RowShown(row))
            continue;
        GeoVec3& point = points_[static_cast<size_t>(pager_.PointOfRow(row))];
        if (!ReadBoundNumber<PointRowValues>(*rows_, kPointRows, FieldRow(row, 0), point.x, sink) ||
            !ReadBoundNumber<PointRowValues>(*rows_, kPointRows, FieldRow(row, 1), point.y, sink))
            return false;
    }
    // Closing replaces the last point and adds none: A, B, C, D becomes A, B, C, A. Unticking the
    // box later does not bring D back.
    if (closed_ && !points_.empty())
        points_.back() = points_.front();
    return ReadOwnControls();
}

void CDialogPointListEdit::Refresh() {
    // Setting the controls below can raise their notices. While ready_ is false the handlers
    // return at once, so a half-filled dialog is never read back into points_.
    ready_ = false;
    Require<QCheckBox>(kPointListRigid).setChecked(rigid_);
    Require<QCheckBox>(kPointListClosed).setChecked(closed_);
    const bool editable = GeometryFrameEnabled();
    // Hidden rows keep zeros here, which do no harm because ReadRows skips them.
    shownRows_ = PointRowValues{};
    for (int row = 0; row < kPointRowCount; ++row) {
        if (pager_.RowShown(row)) {
            const GeoVec3& point = points_[static_cast<size_t>(pager_.PointOfRow(row))];
            shownRows_.*kRowMembers[static_cast<size_t>(row)][0] = point.x;
            shownRows_.*kRowMembers[static_cast<size_t>(row)][1] = point.y;
        }
    }
    // Sets what the binder takes as shown. ReadBoundNumber later passes over a field that still
    // holds this, so the exact coordinate survives the four-decimal display.
    rows_->Show(shownRows_);
    for (int row = 0; row < kPointRowCount; ++row) {
        const bool shown = pager_.RowShown(row);
        auto* box = Control<QCheckBox>(kPointListFirstRow + row);
        box->setVisible(shown);
        for (int axis = 0; axis < 2; ++axis)
            rows_->Widget(FieldRow(row, axis))->setVisible(shown);
        if (!shown)
            continue;
        const int index = pager_.PointOfRow(row);
        // The number is the point's place in the whole list, counted from 1: index 6 shows as 7 in
        // whichever row it stands.
        box->setText(QString::number(index + 1));
        box->setChecked(index == pager_.selected);
        // A closed list's last point is its first: only the first row edits it.
        const bool lastOfClosed = closed_ && row > 0 && index == pager_.count - 1;
        for (int axis = 0; axis < 2; ++axis)
            rows_->Widget(FieldRow(row, axis))->setEnabled(editable && !lastOfClosed);
    }
    auto* scroll = Control<QScrollBar>(kPointListScroll);
    scroll->setVisible(pager_.ScrollBarShown());
    // The range has to be set before the position, because Qt limits the position to the range in
    // force.
    scroll->setRange(0, pager_.ScrollMax());
    scroll->setPageStep(1);
    // With tracking on, Qt answers a changed position with a SliderMove action, which lands in
    // OnScroll. ready_ is still false, so it does not start another read and refresh.
    scroll->setSliderPosition(pager_.scroll);
    RefreshOwnControls();
    ready_ = true;
}

void CDialogPointListEdit::OnRowBox(int row) {
    if (!ready_)
        return;
    pager_.SelectRow(row);
    // Makes the boxes act as one choice. Clicking the marked box would untick it, and this loop
    // ticks it again.
    for (int other = 0; other < kPointRowCount; ++other)
        Require<QCheckBox>(kPointListFirstRow + other).setChecked(other == row);
}

void CDialogPointListEdit::OnRowOrClosedChanged() {
    if (!ready_)
        return;
    // The result is not needed: ReadBoundNumber has already reported a refused text and put the
    // shown value back, and Refresh redraws the rows from points_.
    ReadRows();
    Refresh();
}

void CDialogPointListEdit::OnScroll(int action) {
    if (!ready_)
        return;
    // Must come before the pager moves. Afterwards the same fields stand for other points, and
    // typed text would be lost or land in the wrong point.
    ReadRows();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        pager_.LineUp();
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        pager_.LineDown();
        break;
    case QAbstractSlider::SliderMove:
        pager_.ThumbTo(Require<QScrollBar>(kPointListScroll).sliderPosition());
        break;
    // Page steps and jumps to either end leave the pager where it is, and Refresh then puts the
    // bar back to the pager's position.
    default:
        break;
    }
    // The bar applies its own step after this notice; the rows' position is the pager's.
    Refresh();
}

void CDialogPointListEdit::OnInsert() {
    // The new point needs a neighbour on each side, hence at least two points.
    if (!ready_ || pager_.count >= maxPoints_ || pager_.count < 2)
        return;
    ReadRows();
    // The new point lies on the curve as the dialog opened it, halfway (in the curve's parameter)
    // between the feet of its neighbours, wherever the user has moved them since.
    const int index = pager_.InsertIndex();
    // InsertIndex has to lie between 1 and count - 1, as both index - 1 and index are read.
    // Neighbours whose nearest parameters are 1.0 and 2.0 give a new point at 1.5, inserted before
    // the second of them.
    const double before = curve_.NearestParameter(points_[static_cast<size_t>(index - 1)]);
    const double after = curve_.NearestParameter(points_[static_cast<size_t>(index)]);
    points_.insert(points_.begin() + index, curve_.PointAt((before + after) / 2.0));
    // The pager must learn of the new count before Refresh, which uses it to index points_.
    pager_.Inserted(InsertMarksNewPoint());
    Refresh();
}

void CDialogPointListEdit::OnDelete() {
    // Deleting stops at two points, so the list keeps a start and an end.
    if (!ready_ || pager_.count <= 2)
        return;
    // Typed text goes into points_ first, because the rows after the erased point move up to other
    // points.
    ReadRows();
    points_.erase(points_.begin() + pager_.selected);
    pager_.DeletedSelected();
    Refresh();
}

void CDialogPointListEdit::accept() {
    // Reads the rows once more, as a field may still hold typed text whose focus-out notice has
    // not come. After this, points_ is what the derived dialog compares and writes.
    if (Object() != nullptr && !ReadRows())
        return;
    CDialogObjectEdit::accept();
}
