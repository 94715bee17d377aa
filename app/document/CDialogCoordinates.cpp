// The coordinate prompt dialog.
#include "app/document/CDialogCoordinates.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppTexts.h"
#include "app/document/CDialogGetValue.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

CDialogCoordinates::CDialogCoordinates(const GeoVec3& point, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), point_(point) {
    setWindowTitle(QStringFromUtf8(AppText(AppStringId::CoordinatesCaption)));
    SetSizeInDialogUnits(164, 62);
    const FieldMessageSink sink = WarningMessageSink(messages);
    const int editIds[3] = {kCoordinateXEditId, kCoordinateYEditId, kCoordinateZEditId};
    const char* const names[3] = {"X", "Y", "Z"};
    const double values[3] = {point.x, point.y, point.z};
    for (int axis = 0; axis < 3; ++axis) {
        const int top = 5 + 18 * axis;
        AddControl(axis == 2 ? kCoordinateZLabelId : -1, new QLabel(QString::fromLatin1(names[axis])),
                   QRect(7, top + 2, 12, 10));
        auto* edit = AddControl(editIds[axis], new QLineEdit(), QRect(22, top, 80, 14));
        views_[axis] = std::make_unique<LineEditField>(*edit);
        fields_[axis] = std::make_unique<DimensionField>(*views_[axis], 4, FieldValueRule::Required,
                                                         FieldSign::Signed, sink);
        fields_[axis]->Show(values[axis]);
        edit->selectAll();
    }
    // The point is entered in the drawing plane: its Z is neither shown nor taken.
    Control<QLineEdit>(kCoordinateZEditId)->hide();
    Control<QLabel>(kCoordinateZLabelId)->hide();

    auto* ok = AddControl(kDialogOkId, new QPushButton(QStringFromUtf8(AppText(AppStringId::DialogOk))),
                          QRect(110, 5, 48, 14));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel =
        AddControl(kCoordinateCancelId, new QPushButton(QStringFromUtf8(AppText(AppStringId::DialogCancel))),
                   QRect(110, 23, 48, 14));
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDialogCoordinates::~CDialogCoordinates() = default;

void CDialogCoordinates::accept() {
    for (int axis = 0; axis < 2; ++axis) {
        if (!fields_[axis]->Read()) {
            QLineEdit& edit = views_[axis]->Widget();
            edit.setFocus();
            edit.selectAll();
            return;
        }
    }
    point_ = GeoVec3(fields_[0]->Value(), fields_[1]->Value(), 0.0);
    QDialog::accept();
}

bool RunCoordinatePrompt(DialogRunner& runner, MessageService& messages, GeoVec3& point,
                         const QPoint& topLeft, QWidget* parent) {
    CDialogCoordinates dialog(point, messages, parent);
    dialog.MoveTopLeftTo(topLeft);
    if (runner.Run(dialog) != QDialog::Accepted)
        return false;
    point = dialog.Point();
    return true;
}
