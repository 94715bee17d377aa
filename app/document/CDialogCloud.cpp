// The point-list import dialog.
#include "app/document/CDialogCloud.h"

#include <numbers>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/document/CDialogGetValue.h"
#include "platform/DialogRunner.h"

namespace {

// Lets the user choose what an imported point list becomes and, for curves, the edge angle and
// tolerance. options_ is the shared state: a click on a mode button writes the mode at once, while
// accept writes the angle and tolerance only after both fields have been read. ShowCurveFields
// keeps the visible fields in step with the mode. RunPointsImportDialog hands the options out only
// after OK, so a mode clicked before Cancel is dropped with the dialog.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// A text of the dialog in the language of the interface.
QString Say(AppStringId id) {
    return QStringFromUtf8(AppText(id));
}

} // namespace

CDialogCloud::CDialogCloud(const PointsImportOptions& initial, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), options_(initial) {
    setWindowTitle(Say(AppStringId::PointsImportTitle));
    // The labels are wide enough for their longer text in either language.
    SetSizeInDialogUnits(250, 110);
    AddControl(-1, new QGroupBox(QString()), QRect(7, 5, 236, 50));
    // The loop index serves as position in this array, position in kCloudModeIds and value of
    // PointsImportMode, so all three must keep the same order.
    const AppStringId modeTexts[3] = {AppStringId::PointsAsCloud, AppStringId::PointsAsPolyline,
                                      AppStringId::PointsAsCurves};
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = AddControl(kCloudModeIds[mode], new QRadioButton(Say(modeTexts[mode])),
                                 QRect(14, 12 + 14 * mode, 90, 12));
        // setChecked does not emit clicked, so the handler below does not run during construction.
        // The fields it would show or hide do not exist yet at this point.
        radio->setChecked(mode == static_cast<int>(initial.mode));
        QObject::connect(radio, &QRadioButton::clicked, this, [this] {
            for (int button = 0; button < 3; ++button) {
                if (Require<QRadioButton>(kCloudModeIds[button]).isChecked())
                    options_.mode = static_cast<PointsImportMode>(button);
            }
            ShowCurveFields();
        });
    }
    // The sink holds a reference to messages, so the message service must outlive the dialog.
    const FieldMessageSink sink = WarningMessageSink(messages);
    AddControl(kCloudAngleLabelId, new QLabel(Say(AppStringId::PointsEdgeAngle)), QRect(7, 62, 130, 10));
    auto* angleEdit = AddControl(kCloudAngleEditId, new QLineEdit(), QRect(140, 60, 50, 14));
    AddControl(kCloudDegreeLabelId, new QLabel(QStringLiteral("°")), QRect(193, 62, 12, 10));
    // The field is built on this view, so the view comes first. The members are declared in the
    // same order, which destroys the field before its view.
    angleView_ = std::make_unique<LineEditField>(*angleEdit);
    angle_ =
        std::make_unique<DimensionField>(*angleView_, 4, FieldValueRule::Required, FieldSign::Signed, sink);
    // The options hold radians and the edit shows degrees: an edge angle of pi/6 appears as 30.
    // accept divides by the same factor on the way back.
    angle_->Show(initial.edgeAngle * kDegreesPerRadian);
    AddControl(kCloudToleranceLabelId, new QLabel(Say(AppStringId::PointsRegularTolerance)),
               QRect(7, 78, 130, 10));
    auto* toleranceEdit = AddControl(kCloudToleranceEditId, new QLineEdit(), QRect(140, 76, 50, 14));
    AddControl(kCloudMillimetreLabelId, new QLabel(QStringLiteral("mm")), QRect(193, 78, 20, 10));
    toleranceView_ = std::make_unique<LineEditField>(*toleranceEdit);
    tolerance_ = std::make_unique<DimensionField>(*toleranceView_, 4, FieldValueRule::Required,
                                                  FieldSign::Magnitude, sink);
    tolerance_->Show(initial.tolerance);
    // Sets the starting visibility, and can only run once all six curve controls have been added,
    // as it looks each of them up by id.
    ShowCurveFields();

    auto* ok = AddControl(kDialogOkId, new QPushButton(Say(AppStringId::DialogOk)), QRect(142, 93, 50, 14));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel =
        AddControl(kCloudCancelId, new QPushButton(Say(AppStringId::DialogCancel)), QRect(196, 93, 50, 14));
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDialogCloud::~CDialogCloud() = default;

// The labels and units are hidden together with their edits, and all are looked up as plain
// QWidget so that one loop serves both kinds.
void CDialogCloud::ShowCurveFields() {
    const bool curves = options_.mode == PointsImportMode::Curves;
    for (int id : {kCloudAngleLabelId, kCloudAngleEditId, kCloudDegreeLabelId, kCloudToleranceLabelId,
                   kCloudToleranceEditId, kCloudMillimetreLabelId})
        Require<QWidget>(id).setVisible(curves);
}

void CDialogCloud::accept() {
    // In the other modes the curve fields are hidden and not read, so text left in them cannot
    // block OK and the options keep the initial angle and tolerance.
    if (options_.mode == PointsImportMode::Curves) {
        if (!angle_->Read()) {
            angleView_->Widget().setFocus();
            return;
        }
        // The tolerance is checked before the angle is stored, so a refusal here leaves both
        // stored numbers as they were. ReadPositiveField moves the focus itself.
        if (!ReadPositiveField(*tolerance_, *toleranceView_))
            return;
        options_.edgeAngle = angle_->Value() / kDegreesPerRadian;
        options_.tolerance = tolerance_->Value();
    }
    QDialog::accept();
}

std::optional<PointsImportOptions> RunPointsImportDialog(DialogRunner& runner, MessageService& messages,
                                                         const PointsImportOptions& initial,
                                                         QWidget* parent) {
    CDialogCloud dialog(initial, messages, parent);
    // The caller's initial options are never written to; the result is a copy taken before the
    // dialog goes away.
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Options();
}
