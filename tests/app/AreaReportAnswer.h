// Answers the area report as a user would: the two boxes set as given, then "Close" or Cancel.
#pragma once

#include <QCheckBox>
#include <QPushButton>

#include "app/document/CDialogArea.h"
#include "app/document/CDialogGetValue.h"

inline int AnswerAreaReport(CDialogArea& area, bool createPoint, bool createAxes, bool close) {
    area.Control<QCheckBox>(static_cast<int>(AreaControl::CreatePoint))->setChecked(createPoint);
    area.Control<QCheckBox>(static_cast<int>(AreaControl::CreateAxes))->setChecked(createAxes);
    if (close)
        area.Control<QPushButton>(kDialogOkId)->click();
    else
        area.reject();
    return area.result();
}
