// The Qt dialog runner.
#include "platform/DialogRunner.h"

#include <QDialog>

int QtDialogRunner::Run(QDialog& dialog) {
    return dialog.exec();
}
