// Escape and long operations. An application event filter sees the Escape key pressed in any of
// the program's windows and requests the abort of the running computation (gAbortRequested);
// the key still reaches the window, where it ends the running tool. While a long operation runs
// on the user-interface thread, a busy scope lets the computation's abort checks poll the
// event queue (at most every 50 ms): Escape gets through, every other input (keys, mouse, wheel,
// drops, closing a window) is dropped, and no window paints the half-changed model. No thread
// watches the keyboard.
#pragma once

#include <QObject>

#include "modeler/GLongOperation.h"

class EscapeFilter : public QObject {
public:
    // Installs itself on the application.
    EscapeFilter();
    ~EscapeFilter() override;
    EscapeFilter(const EscapeFilter&) = delete;
    EscapeFilter& operator=(const EscapeFilter&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A long operation on the user-interface thread for the length of the scope. Scopes nest; the
// outermost one starts the modeler's long operation (an Escape pressed before it, in a dialog or
// a drop-down list, stops nothing) and repaints the windows when it ends.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    static bool IsBusy();
    // Takes the events waiting now, without the abort checks' pause, and tells whether an Escape
    // asked the long operation to stop: the last word of an operation whose final steps check
    // nothing, so that an Escape pressed before it ended is not left to the window afterwards.
    static bool StopAsked();

private:
    GLongOperation operation_;
};
