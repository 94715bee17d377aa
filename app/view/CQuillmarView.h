// The drawing view: the window in which the model is drawn and through which the mouse and the
// keyboard reach the model. It owns the screen device, makes it the document's current device,
// translates the window system's events into the model layer's input codes and hands them to the
// device's interaction handlers; every handled event ends in a redraw into the device's back
// buffer, which the view shows: a mouse move draws the overlay over the device's image of the
// model (the model itself only when it or the view changed), every other event the whole model.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QWidget>

#include "app/view/PrintPaper.h"
#include "kernel/GBox2.h"
#include "kernel/GeoVec3.h"

class CursorService;
class DialogPrompts;
class DialogRunner;
class GGDIDevice;
class GViewController;
class MessageService;
class QuillmarDoc;
class QTimer;

// The model layer's input codes of Qt's buttons (left 1, middle 2, right 4) and modifiers
// (Shift 1, Ctrl 2, Alt 4).
int ModelButtons(Qt::MouseButtons buttons);
int ModelModifiers(Qt::KeyboardModifiers modifiers);
// The model layer's key code of a Qt key: Enter 13 (both Return and the keypad's Enter), Escape
// 27, Space 32, '+' 43 (main keyboard and keypad alike), the arrows 37 to 40, Delete 46, Shift 16,
// Ctrl 17, Alt 18, Backspace 8, Tab 9, digits and letters as their upper-case ASCII codes; 0 for
// a key the model has no code for.
int ModelKeyCode(int qtKey);
// The box a new view frames: the model's box, or the sheet 0..420 x 0..297 for an empty model,
// grown on every side by 2 % of its width plus height.
GBox2 InitialViewBox(const GBox2& modelBox);

// What the view asks of its surroundings: the messages and dialogs of the prompts it opens for
// the document, and the pointer position the prompts are placed by and the keys are read at.
struct ViewServices {
    MessageService* messages = nullptr;
    DialogRunner* dialogs = nullptr;
    CursorService* cursor = nullptr;
};

class CQuillmarView : public QWidget {
public:
    // The view of the document: it takes the document's current view controller, whose device
    // its screen device becomes, the view the document's drawing view and the view's dialogs the
    // document's prompts; the model's box (or the empty sheet) is framed.
    CQuillmarView(QuillmarDoc& document, const ViewServices& services, QWidget* parent = nullptr);
    ~CQuillmarView() override;
    CQuillmarView(const CQuillmarView&) = delete;
    CQuillmarView& operator=(const CQuillmarView&) = delete;

    QuillmarDoc& Document() const { return document_; }
    // The controller of this view's state in the document (pick, hover, running tool).
    GViewController& Controller() const { return controller_; }
    GGDIDevice& Device() const { return *device_; }
    // After wheel notches that showed the model image scaled, the exact frame drawn (the wheel's
    // rest timer calls it); nothing when the frame shown is exact.
    void SettleZoom();
    // The buttons (1, 2, 4) whose press the view handled and whose release it has not yet.
    int ButtonsDown() const { return buttonsDown_; }

    // The paper and scale the print dialog last confirmed for this drawing.
    PrintChoice printChoice;

    // Called after every mouse move with the current input point in the working frame, for the
    // coordinate display of the window around the view.
    std::function<void(const GeoVec3& inputPoint)> coordinatesChanged;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ButtonDown(int button, const QPoint& at, int buttons, int modifiers);
    void ButtonUp(int button, const QPoint& at, int modifiers);
    // The pointer in client pixels, from the cursor service.
    QPoint CursorInView() const;
    // Shift changes the modes and the snapping of a move: the move is handled again at the
    // pointer with the new modifiers.
    void ReplayMoveForShift(int modifiers);
    // The whole model drawn again into the back buffer, unless the handler's device calls drew
    // a frame since `framesBefore`.
    void FinishHandler(uint64_t framesBefore);

    QuillmarDoc& document_;
    GViewController& controller_;
    ViewServices services_;
    std::unique_ptr<GGDIDevice> device_;
    std::unique_ptr<DialogPrompts> prompts_;
    // Runs once the wheel has rested: the exact frame after the scaled previews of its notches.
    QTimer* zoomSettle_ = nullptr;
    int buttonsDown_ = 0;
};

// The drawing view of the document, for the window that hosts it.
std::unique_ptr<CQuillmarView> MakeDrawingView(QuillmarDoc& document, const ViewServices& services,
                                               QWidget* parent = nullptr);
