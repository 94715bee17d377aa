// The window of a parameter page.
#include "dialogs/cnc/CNCPage.h"

#include "platform/ControlDialog.h"

CNCPage::~CNCPage() { DestroyWindow(); }

ControlDialog& CNCPage::CreateWindow(QWidget* parent) {
    DestroyWindow();
    // A page is a plain child widget inside its tab: no frame of its own, no OK of its own.
    window_ = new ControlDialog(parent);
    window_->setWindowFlags(Qt::Widget);
    BuildControls(*window_);
    InitWindow();
    return *window_;
}

void CNCPage::DestroyWindow() {
    delete window_.data();
    window_.clear();
}
