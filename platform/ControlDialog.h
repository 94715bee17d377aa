// The base of the application's dialogs: controls are found by their numeric control ids (a
// control's Qt object name is "c" followed by its id), placed in dialog units, and the dialog is
// placed by its top-left corner on the screen.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class ControlNotifications;

// A rectangle in dialog units as pixels of the font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its line height, so a layout keeps its
// proportions when the font grows. Panes and pages that are no dialogs place their controls so too.
QRect DialogUnitsToPixels(const QFont& font, const QRect& dialogUnits);

class ControlDialog : public QDialog {
public:
    explicit ControlDialog(QWidget* parent = nullptr);
    // Silences the controls' notifications before the Qt bases hide the dialog and destroy its
    // controls: the handlers belong to the derived dialog, which is gone by then.
    ~ControlDialog() override;

    // The object name of the control with the id: "c1200" for 1200.
    static QString ControlName(int id);

    // The child control with the id, when it is a T; null when the dialog has none of that kind.
    template <class T> T* Control(int id) const {
        return findChild<T*>(ControlName(id), Qt::FindChildrenRecursively);
    }

    // The child control with the id, which the dialog's own table declares as a T. A control that
    // is not there (a wrong id or kind in the dialog's code) is a bug that would otherwise be a
    // null dereference: the program stops with a message naming the dialog's title and the id.
    template <class T> T& Require(int id) const {
        T* control = Control<T>(id);
        if (control == nullptr)
            StopForMissingControl(id);
        return *control;
    }

    // Takes the widget as the control with the id (a negative id leaves it unnamed, as a static
    // label that nothing refers to), makes the dialog its parent and places it at the rectangle
    // given in dialog units; a combo box's rectangle may reach down over its open list, the box
    // itself is one line high. Returns the widget.
    template <class T> T* AddControl(int id, T* widget, const QRect& dialogUnits) {
        PlaceControl(id, widget, dialogUnits);
        return widget;
    }

    // A rectangle in dialog units as pixels of the dialog's font (DialogUnitsToPixels).
    QRect ToPixels(const QRect& dialogUnits) const;
    // Fixes the client size, given in dialog units.
    void SetSizeInDialogUnits(int width, int height);
    // Moves the dialog so that its top-left corner (frame included) is at the screen point; size
    // and stacking order stay.
    void MoveTopLeftTo(const QPoint& screenPoint);

    // The notifications of the dialog's controls by id, made when first asked for (after the
    // controls exist); one per dialog, so one NotificationBlock holds back all of them.
    ControlNotifications& Notifications();

protected:
    // Both record the dialog for the whole-program tests' probe (DialogProbe.h).
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    [[noreturn]] void StopForMissingControl(int id) const;
    void PlaceControl(int id, QWidget* widget, const QRect& dialogUnits);

    ControlNotifications* notifications_ = nullptr; // a child object of the dialog
};
