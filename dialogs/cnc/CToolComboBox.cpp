// The tool type list that ignores the mouse wheel.
#include "dialogs/cnc/CToolComboBox.h"

#include <QWheelEvent>

void CToolComboBox::wheelEvent(QWheelEvent* event) {
    event->accept();
}
