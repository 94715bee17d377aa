// The DXF import dialog.
#include "app/document/CDialogDXF.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/document/CDialogGetValue.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

CDialogDXF::CDialogDXF(double unitScale, MessageService& messages, QWidget* parent) : ControlDialog(parent) {
    setWindowTitle(QStringLiteral("DXF Import"));
    SetSizeInDialogUnits(200, 150);
    choice_.unitScale = unitScale;
    choice_.tolerance = gGapTolerance;
    AddControl(-1, new QGroupBox(QStringLiteral("Unit")), QRect(7, 5, 110, 140));
    const int checked = DxfUnitButtonForScale(unitScale);
    for (size_t index = 0; index < kDxfUnitButtons.size(); ++index) {
        const DxfUnitButton& unit = kDxfUnitButtons[index];
        auto* radio = AddControl(unit.controlId, new QRadioButton(QStringFromUtf8(unit.text)),
                                 QRect(14, 17 + 14 * static_cast<int>(index), 90, 12));
        radio->setChecked(static_cast<int>(index) == checked);
        QObject::connect(radio, &QRadioButton::clicked, this, [this] {
            for (const DxfUnitButton& button : kDxfUnitButtons) {
                if (Control<QRadioButton>(button.controlId)->isChecked())
                    choice_.unitScale = button.scale;
            }
        });
    }
    AddControl(kDxf3dCheckId, new QCheckBox(QStringLiteral("3D Koordinaten einlesen")),
               QRect(125, 10, 72, 12));
    AddControl(kDxfRemoveOverlapsId, new QCheckBox(QStringLiteral("Remove Overlappings")),
               QRect(125, 26, 72, 12));
    auto* gaps = AddControl(kDxfCloseGapsId, new QCheckBox(QStringLiteral("Close Small Gaps")),
                            QRect(125, 42, 72, 12));
    AddControl(-1, new QLabel(QStringLiteral("Tolerance")), QRect(125, 58, 40, 10));
    auto* edit = AddControl(kDxfToleranceEditId, new QLineEdit(), QRect(125, 70, 60, 14));
    toleranceView_ = std::make_unique<LineEditField>(*edit);
    const FieldMessageSink sink = WarningMessageSink(messages);
    tolerance_ = std::make_unique<DimensionField>(*toleranceView_, 4, FieldValueRule::Required,
                                                  FieldSign::Magnitude, sink);
    tolerance_->Show(gGapTolerance);
    edit->setEnabled(false);
    QObject::connect(gaps, &QCheckBox::toggled, edit, &QLineEdit::setEnabled);

    auto* ok = AddControl(kDialogOkId, new QPushButton(QStringLiteral("OK")), QRect(125, 110, 34, 14));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel =
        AddControl(kDxfCancelId, new QPushButton(QStringLiteral("Cancel")), QRect(163, 110, 34, 14));
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDialogDXF::~CDialogDXF() = default;

void CDialogDXF::accept() {
    choice_.read3d = Control<QCheckBox>(kDxf3dCheckId)->isChecked();
    if (!ReadCleanUpChecks(*this, *tolerance_, *toleranceView_, choice_.removeOverlaps, choice_.closeGaps,
                           choice_.tolerance))
        return;
    QDialog::accept();
}

bool ReadCleanUpChecks(ControlDialog& dialog, DimensionField& tolerance, LineEditField& toleranceView,
                       bool& removeOverlaps, bool& closeGaps, double& toleranceValue) {
    removeOverlaps = dialog.Control<QCheckBox>(kDxfRemoveOverlapsId)->isChecked();
    closeGaps = dialog.Control<QCheckBox>(kDxfCloseGapsId)->isChecked();
    if (!closeGaps)
        return true;
    if (!ReadPositiveField(tolerance, toleranceView))
        return false;
    toleranceValue = tolerance.Value();
    gGapTolerance = toleranceValue;
    return true;
}

std::optional<DxfImportChoice> RunDxfImportDialog(DialogRunner& runner, MessageService& messages,
                                                  double unitScale, QWidget* parent) {
    CDialogDXF dialog(unitScale, messages, parent);
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}
