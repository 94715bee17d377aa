// The drawing view: event translation, the click rules of the buttons, the wheel zoom and the
// redraws through the screen device.
#include "app/view/CQuillmarView.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include "app/GGDIDevice.h"
#include "app/ScreenScale.h"
#include "app/document/DialogPrompts.h"
#include "app/document/QuillmarDoc.h"
#include "model/GRasterDevice.h"
#include "model/ProgramOptions.h"
#include "platform/CursorService.h"
#include "platform/DialogRunner.h"

namespace {

// Key codes of the modifier keys themselves (the model's keys beyond those of the raster view).
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyShift = 16;
constexpr int kKeyCtrl = 17;
constexpr int kKeyAlt = 18;

// The sheet an empty model is framed as (landscape A3, millimetres).
constexpr float kSheetWidth = 420.0f;
constexpr float kSheetHeight = 297.0f;
// The margin of the framed box: this share of its width plus height on every side.
constexpr double kFrameMargin = 0.02;
// How long the wheel rests before the exact frame replaces the scaled previews of its notches.
constexpr int kWheelRestMilliseconds = 120;

struct KeyCode {
    int qtKey;
    int code;
};

constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Return, kKeyEnter},  {Qt::Key_Enter, kKeyEnter},         {Qt::Key_Escape, kKeyEscape},
    {Qt::Key_Space, kKeySpace},   {Qt::Key_Plus, kKeyPlus},           {Qt::Key_Left, kKeyLeft},
    {Qt::Key_Up, kKeyUp},         {Qt::Key_Right, kKeyRight},         {Qt::Key_Down, kKeyDown},
    {Qt::Key_Delete, kKeyDelete}, {Qt::Key_Shift, kKeyShift},         {Qt::Key_Control, kKeyCtrl},
    {Qt::Key_Alt, kKeyAlt},       {Qt::Key_Backspace, kKeyBackspace}, {Qt::Key_Tab, kKeyTab},
};

} // namespace

int ModelButtons(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons.testFlag(Qt::LeftButton))
        bits |= kButtonLeft;
    if (buttons.testFlag(Qt::MiddleButton))
        bits |= kButtonMiddle;
    if (buttons.testFlag(Qt::RightButton))
        bits |= kButtonRight;
    return bits;
}

int ModelModifiers(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        bits |= kModifierShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        bits |= kModifierCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        bits |= kModifierAlt;
    return bits;
}

int ModelKeyCode(int qtKey) {
    // Qt's codes of digits and upper-case letters are their ASCII codes.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    for (const KeyCode& key : kKeyCodes) {
        if (key.qtKey == qtKey)
            return key.code;
    }
    return 0;
}

GBox2 InitialViewBox(const GBox2& modelBox) {
    GBox2 box = modelBox;
    if (box.IsEmpty()) {
        box.xmin = 0.0f;
        box.xmax = kSheetWidth;
        box.ymin = 0.0f;
        box.ymax = kSheetHeight;
    }
    const double width = static_cast<double>(box.xmax) - box.xmin;
    const double height = static_cast<double>(box.ymax) - box.ymin;
    box.Grow(kFrameMargin * (width + height));
    return box;
}

CQuillmarView::CQuillmarView(QuillmarDoc& document, const ViewServices& services, QWidget* parent)
    : QWidget(parent), document_(document), controller_(document.View()), services_(services),
      device_(std::make_unique<GGDIDevice>(this)) {
    // Every paint covers the whole client area from the back buffer: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    device_->SetCursorSource([this]() -> std::optional<QPoint> { return CursorInView(); });
    zoomSettle_ = new QTimer(this);
    zoomSettle_->setSingleShot(true);
    zoomSettle_->setInterval(kWheelRestMilliseconds);
    connect(zoomSettle_, &QTimer::timeout, this, &CQuillmarView::SettleZoom);

    if (controller_.Device() != device_.get())
        controller_.AttachDevice(device_.get());
    document_.SetDrawingView(this);
    if (services_.dialogs && services_.messages && services_.cursor) {
        prompts_ =
            std::make_unique<DialogPrompts>(*services_.dialogs, *services_.messages, *services_.cursor, this);
        document_.SetPrompts(prompts_.get());
    }

    const GViewActivation active(controller_);
    device_->SetScreenScale(gScreenScale);
    device_->FitBox(InitialViewBox(document_.ModelBox()));
    device_->SetGrid(static_cast<float>(gProgramOptions.grid), gProgramOptions.show_grid,
                     gProgramOptions.snap_grid ? 1 : 0);
}

CQuillmarView::~CQuillmarView() {
    if (document_.DrawingView() == this) {
        document_.SetDrawingView(nullptr);
        document_.SetPrompts(nullptr);
    }
    device_->AttachModeler(nullptr);
}

QPoint CQuillmarView::CursorInView() const {
    return mapFromGlobal(services_.cursor ? services_.cursor->Position() : QCursor::pos());
}

void CQuillmarView::FinishHandler(uint64_t framesBefore) {
    if (device_->FramesDrawn() == framesBefore) {
        const GViewActivation active(controller_);
        controller_.Redraw();
    }
}

// ---- Mouse ------------------------------------------------------------------------------------

void CQuillmarView::mouseMoveEvent(QMouseEvent* event) {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const uint64_t frames = device_->FramesDrawn();
    const QPoint at = event->position().toPoint();
    const int buttons = ModelButtons(event->buttons());
    const int modifiers = ModelModifiers(event->modifiers());
    {
        // A move draws over the model image: the model is drawn again only when it or the view
        // changed (a pan draws the uncovered strip).
        const GGDIDevice::ModelImageReuse reuse(*device_);
        device_->OnMouseMove(at.x(), at.y(), buttons, modifiers);
    }
    if (coordinatesChanged) {
        GeoVec3 position;
        {
            const GViewActivation active(controller_);
            position = controller_.InputPointInPlane().position;
        }
        coordinatesChanged(position);
    }
    // Qt delivers the release of a press to the view even outside it; a release the view never
    // saw was taken by a dialog that the press opened (the value prompt of the right button),
    // and is finished here, with a full redraw like every release.
    bool released = false;
    for (const int button : {kButtonLeft, kButtonMiddle, kButtonRight}) {
        if ((buttonsDown_ & button) != 0 && (buttons & button) == 0) {
            ButtonUp(button, at, modifiers);
            released = true;
        }
    }
    if (released) {
        FinishHandler(frames);
        return;
    }
    const GGDIDevice::ModelImageReuse reuse(*device_);
    FinishHandler(frames);
}

void CQuillmarView::mousePressEvent(QMouseEvent* event) {
    const int button = ModelButtons(event->button());
    if (button == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    ButtonDown(button, event->position().toPoint(), ModelButtons(event->buttons()),
               ModelModifiers(event->modifiers()));
}

void CQuillmarView::mouseReleaseEvent(QMouseEvent* event) {
    const int button = ModelButtons(event->button());
    if (button == 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    ButtonUp(button, event->position().toPoint(), ModelModifiers(event->modifiers()));
}

void CQuillmarView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int button = ModelButtons(event->button());
    const QPoint at = event->position().toPoint();
    const int modifiers = ModelModifiers(event->modifiers());
    if (button != kButtonLeft) {
        // The second press of a quick middle or right double click is a press like the first.
        if (button != 0)
            ButtonDown(button, at, ModelButtons(event->buttons()), modifiers);
        return;
    }
    const uint64_t frames = device_->FramesDrawn();
    device_->OnLeftDoubleClick(at.x(), at.y(), modifiers);
    FinishHandler(frames);
}

void CQuillmarView::ButtonDown(int button, const QPoint& at, int buttons, int modifiers) {
    const uint64_t frames = device_->FramesDrawn();
    switch (button) {
    case kButtonLeft:
        device_->OnLeftButtonDown(at.x(), at.y(), modifiers);
        break;
    case kButtonMiddle:
        device_->OnMiddleButtonDown(at.x(), at.y(), buttons, modifiers);
        break;
    default:
        device_->OnRightButtonDown(at.x(), at.y(), modifiers);
        break;
    }
    buttonsDown_ |= button;
    FinishHandler(frames);
}

void CQuillmarView::ButtonUp(int button, const QPoint& at, int modifiers) {
    // Cleared first: a handler that opens a dialog runs events, and a move among them must not
    // finish the same press again.
    buttonsDown_ &= ~button;
    const uint64_t frames = device_->FramesDrawn();
    switch (button) {
    case kButtonLeft:
        device_->OnLeftButtonUp(at.x(), at.y(), modifiers);
        break;
    case kButtonMiddle:
        device_->OnMiddleButtonUp(at.x(), at.y(), modifiers);
        break;
    default:
        device_->OnRightButtonUp(modifiers);
        break;
    }
    FinishHandler(frames);
}

void CQuillmarView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const uint64_t frames = device_->FramesDrawn();
    const QPoint at = event->position().toPoint();
    {
        // A notch shows the model image scaled; the exact frame follows when the wheel rests.
        const GGDIDevice::ZoomPreview preview(*device_);
        device_->OnMouseWheel(at.x(), at.y(), delta);
    }
    FinishHandler(frames);
    if (device_->ExactFramePending())
        zoomSettle_->start();
}

void CQuillmarView::SettleZoom() {
    zoomSettle_->stop();
    if (device_->ExactFramePending()) {
        const GViewActivation active(controller_);
        controller_.Redraw();
    }
}

// ---- Keys -------------------------------------------------------------------------------------

void CQuillmarView::ReplayMoveForShift(int modifiers) {
    const QPoint at = CursorInView();
    device_->OnMouseMove(at.x(), at.y(), buttonsDown_, modifiers);
}

void CQuillmarView::keyPressEvent(QKeyEvent* event) {
    const int code = ModelKeyCode(event->key());
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const uint64_t frames = device_->FramesDrawn();
    const int modifiers = ModelModifiers(event->modifiers());
    if (code == kKeyShift)
        ReplayMoveForShift(modifiers);
    const QPoint at = CursorInView();
    device_->OnKeyDown(code, at.x(), at.y(), modifiers);
    FinishHandler(frames);
}

void CQuillmarView::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its press only: the series of arrow moves ends with the real release.
    if (event->isAutoRepeat())
        return;
    const int code = ModelKeyCode(event->key());
    if (code == 0) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const uint64_t frames = device_->FramesDrawn();
    const int modifiers = ModelModifiers(event->modifiers());
    if (code == kKeyShift)
        ReplayMoveForShift(modifiers);
    device_->OnKeyUp(code, modifiers);
    FinishHandler(frames);
}

// ---- Paint and size ---------------------------------------------------------------------------

void CQuillmarView::paintEvent(QPaintEvent* event) {
    // The back buffer is drawn by the handlers; a view shown for the first time or resized
    // draws its first frame of the new size here.
    if (device_->BackBuffer().size() != size()) {
        controller_.ClearOverlayDrawn();
        device_->Redraw(false);
    }
    QPainter painter(this);
    const QRect part = event->rect();
    painter.drawImage(part.topLeft(), device_->BackBuffer(), part);
}

void CQuillmarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    device_->ResizeToWindow();
}

std::unique_ptr<CQuillmarView> MakeDrawingView(QuillmarDoc& document, const ViewServices& services,
                                               QWidget* parent) {
    return std::make_unique<CQuillmarView>(document, services, parent);
}
