// Running modal dialogs through one service, so that tests can answer a dialog instead of a
// user: the Qt implementation runs the dialog's own event loop.
#pragma once

class QDialog;

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Runs the dialog modally and returns its result code (QDialog::Accepted, QDialog::Rejected
    // or the code a button gave to done()). The dialog stays owned by the caller.
    virtual int Run(QDialog& dialog) = 0;
};

// Runs the dialog with QDialog::exec.
class QtDialogRunner : public DialogRunner {
public:
    int Run(QDialog& dialog) override;
};
