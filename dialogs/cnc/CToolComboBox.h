// The tool type list of the tool storage: a drop-down list that the mouse wheel never changes,
// so turning the wheel to scroll the rows cannot retype a tool by accident.
#pragma once

#include <QComboBox>

class CToolComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Taken and dropped: the selection stays and the turn goes nowhere else.
    void wheelEvent(QWheelEvent* event) override;
};
