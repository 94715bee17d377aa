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
#include "model/LocalizedText.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

namespace {

// A text of the dialog in the language of the interface.
QString Say(const char* german, const char* english) {
    // Language 0 selects the German text and every other value the English one. The literals are
    // decoded as UTF-8 to keep their umlauts.
    return QString::fromUtf8(gUiLanguage == 0 ? german : english);
}

} // namespace

CDialogDXF::CDialogDXF(double unitScale, MessageService& messages, QWidget* parent) : ControlDialog(parent) {
    setWindowTitle(Say("DXF-Import", "DXF Import"));
    // The options' column is wide enough for their longest text in either language.
    SetSizeInDialogUnits(260, 150);
    // The scale is stored as given, and only a click on a unit button replaces it. OK without
    // touching the units therefore returns the caller's exact scale, not the one in the table for
    // the checked button.
    choice_.unitScale = unitScale;
    // This tolerance stays in the choice when gaps are not to be closed, as the edit is then not
    // read.
    choice_.tolerance = gGapTolerance;
    AddControl(-1, new QGroupBox(Say("Einheit", "Unit")), QRect(7, 5, 110, 140));
    const int checked = DxfUnitButtonForScale(unitScale);
    for (size_t index = 0; index < kDxfUnitButtons.size(); ++index) {
        const DxfUnitButton& unit = kDxfUnitButtons[index];
        // A unit without a German text falls back to its general text even in the German
        // interface.
        const std::string_view text = gUiLanguage == 0 && !unit.german.empty() ? unit.german : unit.text;
        auto* radio = AddControl(unit.controlId, new QRadioButton(QStringFromUtf8(text)),
                                 QRect(14, 17 + 14 * static_cast<int>(index), 90, 12));
        radio->setChecked(static_cast<int>(index) == checked);
        // The handler runs for user clicks only, not for the setChecked above, so building the
        // buttons cannot overwrite the scale. It looks for the checked button and takes that
        // button's scale.
        QObject::connect(radio, &QRadioButton::clicked, this, [this] {
            for (const DxfUnitButton& button : kDxfUnitButtons) {
                if (Require<QRadioButton>(button.controlId).isChecked())
                    choice_.unitScale = button.scale;
            }
        });
    }
    AddControl(kDxf3dCheckId, new QCheckBox(Say("3D Koordinaten einlesen", "Read 3D Coordinates")),
               QRect(125, 10, 126, 12));
    AddControl(kDxfRemoveOverlapsId, new QCheckBox(Say("Überlappungen entfernen", "Remove Overlappings")),
               QRect(125, 26, 126, 12));
    auto* gaps =
        AddControl(kDxfCloseGapsId, new QCheckBox(Say("Kleine Lücken schließen", "Close Small Gaps")),
                   QRect(125, 42, 126, 12));
    AddControl(-1, new QLabel(Say("Toleranz", "Tolerance")), QRect(125, 58, 60, 10));
    auto* edit = AddControl(kDxfToleranceEditId, new QLineEdit(), QRect(125, 70, 60, 14));
    toleranceView_ = std::make_unique<LineEditField>(*edit);
    const FieldMessageSink sink = WarningMessageSink(messages);
    tolerance_ = std::make_unique<DimensionField>(*toleranceView_, 4, FieldValueRule::Required,
                                                  FieldSign::Magnitude, sink);
    tolerance_->Show(gGapTolerance);
    // The gaps box starts unchecked, so the edit starts disabled to match. From then on toggled
    // passes the box's new state straight to setEnabled.
    edit->setEnabled(false);
    QObject::connect(gaps, &QCheckBox::toggled, edit, &QLineEdit::setEnabled);

    auto* ok = AddControl(kDialogOkId, new QPushButton(QStringLiteral("OK")), QRect(151, 130, 50, 14));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel =
        AddControl(kDxfCancelId, new QPushButton(Say("Abbrechen", "Cancel")), QRect(205, 130, 50, 14));
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDialogDXF::~CDialogDXF() = default;

// The checks are written into choice_ before the tolerance is verified, so a refused OK can leave
// it partly updated. That does no harm: the dialog stays open, and the next OK writes the checks
// again.
void CDialogDXF::accept() {
    choice_.read3d = Require<QCheckBox>(kDxf3dCheckId).isChecked();
    if (!ReadCleanUpChecks(*this, *tolerance_, *toleranceView_, choice_.removeOverlaps, choice_.closeGaps,
                           choice_.tolerance))
        return;
    QDialog::accept();
}

// Writes through the references it is given. Both checks are always set, but toleranceValue
// changes only when gaps are to be closed and the field is accepted. The dialog passed in must
// contain check boxes under the two shared ids.
bool ReadCleanUpChecks(ControlDialog& dialog, DimensionField& tolerance, LineEditField& toleranceView,
                       bool& removeOverlaps, bool& closeGaps, double& toleranceValue) {
    removeOverlaps = dialog.Require<QCheckBox>(kDxfRemoveOverlapsId).isChecked();
    closeGaps = dialog.Require<QCheckBox>(kDxfCloseGapsId).isChecked();
    // The tolerance does not matter without gap closing, so its text is not examined and cannot
    // block OK.
    if (!closeGaps)
        return true;
    // An entry of 0 is refused here like unreadable text, and the caller then returns without
    // closing.
    if (!ReadPositiveField(tolerance, toleranceView))
        return false;
    toleranceValue = tolerance.Value();
    return true;
}

std::optional<DxfImportChoice> RunDxfImportDialog(DialogRunner& runner, MessageService& messages,
                                                  double unitScale, QWidget* parent) {
    CDialogDXF dialog(unitScale, messages, parent);
    // Every result but Accepted gives no choice, which a caller can tell from a choice with all
    // boxes unchecked.
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}
