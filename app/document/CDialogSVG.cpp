// The SVG import dialog.
#include "app/document/CDialogSVG.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/document/CDialogDXF.h"
#include "app/document/CDialogGetValue.h"
#include "platform/DialogRunner.h"

namespace {

// A text of the dialog in the language of the interface.
QString Say(AppStringId id) {
    return QStringFromUtf8(AppText(id));
}

} // namespace

// The dialog works on its own copy of the initial choice. A click on a unit changes the copy at
// once, while the resolution, the two checks and the tolerance reach it only in accept().
CDialogSVG::CDialogSVG(const SvgImportChoice& initial, MessageService& messages, QWidget* parent)
    : ControlDialog(parent), choice_(initial) {
    setWindowTitle(Say(AppStringId::SvgImportTitle));
    // The options' column is wide enough for their longest text in either language.
    SetSizeInDialogUnits(260, 130);
    AddControl(-1, new QGroupBox(Say(AppStringId::ImportUnit)), QRect(7, 5, 110, 118));
    // The position in kSvgUnitButtons is both the unit index and the row on the dialog, 14 units
    // apart. "DPI", index 6, gets y = 17 + 14 * 6 = 101, which puts it beside its edit at y 99, so
    // moving an entry changes both the stored index and the layout.
    for (size_t index = 0; index < kSvgUnitButtons.size(); ++index) {
        const SvgUnitButton& unit = kSvgUnitButtons[index];
        auto* radio = AddControl(unit.controlId, new QRadioButton(QStringFromUtf8(unit.text)),
                                 QRect(14, 17 + 14 * static_cast<int>(index), 44, 12));
        radio->setChecked(static_cast<int>(index) == initial.unitIndex);
        // The signal clicked comes from the user and not from setChecked, so this handler cannot
        // run during construction, when dpiView_ is still null and ShowDpiForUnit would
        // dereference it.
        QObject::connect(radio, &QRadioButton::clicked, this, [this] {
            // Each button is asked for its state, and the index of the checked one is stored. If
            // none were checked, the former unit would stay.
            for (size_t button = 0; button < kSvgUnitButtons.size(); ++button) {
                if (Require<QRadioButton>(kSvgUnitButtons[button].controlId).isChecked())
                    choice_.unitIndex = static_cast<int>(button);
            }
            ShowDpiForUnit();
        });
    }
    const FieldMessageSink sink = WarningMessageSink(messages);
    auto* dpiEdit = AddControl(kSvgDpiEditId, new QLineEdit(), QRect(60, 99, 50, 14));
    // The field is built on the view, so the view has to exist first. The header declares the view
    // before its field for the same reason: members are destroyed in reverse order, and the field
    // goes first.
    dpiView_ = std::make_unique<LineEditField>(*dpiEdit);
    dpi_ =
        std::make_unique<DimensionField>(*dpiView_, 4, FieldValueRule::Required, FieldSign::Magnitude, sink);
    dpi_->Show(initial.dpi);
    // This has to follow the creation of dpiView_. It hides the resolution at the start unless the
    // initial unit is "DPI".
    ShowDpiForUnit();

    AddControl(kSvgRemoveOverlapsId, new QCheckBox(Say(AppStringId::RemoveOverlappings)),
               QRect(125, 10, 128, 12));
    AddControl(kSvgCloseGapsId, new QCheckBox(Say(AppStringId::CloseGaps)), QRect(125, 26, 128, 12));
    AddControl(-1, new QLabel(Say(AppStringId::ImportTolerance)), QRect(125, 42, 40, 10));
    auto* toleranceEdit = AddControl(kSvgToleranceEditId, new QLineEdit(), QRect(125, 54, 60, 14));
    toleranceView_ = std::make_unique<LineEditField>(*toleranceEdit);
    tolerance_ = std::make_unique<DimensionField>(*toleranceView_, 4, FieldValueRule::Required,
                                                  FieldSign::Magnitude, sink);
    tolerance_->Show(initial.tolerance);

    auto* ok = AddControl(kDialogOkId, new QPushButton(Say(AppStringId::DialogOk)), QRect(151, 109, 50, 14));
    ok->setDefault(true);
    // QDialog::accept is virtual, so the click arrives in CDialogSVG::accept and the fields are
    // read before the dialog can close.
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel =
        AddControl(kSvgCancelId, new QPushButton(Say(AppStringId::DialogCancel)), QRect(205, 109, 50, 14));
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDialogSVG::~CDialogSVG() = default;

void CDialogSVG::ShowDpiForUnit() {
    // Hidden, the field keeps its text: choosing "DPI" again shows the same resolution.
    dpiView_->Widget().setVisible(choice_.unitIndex == kSvgDpiUnitIndex);
}

void CDialogSVG::accept() {
    if (choice_.unitIndex == kSvgDpiUnitIndex) {
        // The resolution is read only for the unit "DPI". With another unit a bad text in the
        // hidden edit cannot block OK, and choice_.dpi keeps its earlier value.
        if (!ReadPositiveField(*dpi_, *dpiView_))
            return;
        choice_.dpi = dpi_->Value();
    }
    // The resolution may already be stored in choice_ when this step refuses. That does no harm,
    // because RunSvgImportDialog takes the choice only after the dialog was accepted.
    if (!ReadCleanUpChecks(*this, *tolerance_, *toleranceView_, choice_.removeOverlaps, choice_.closeGaps,
                           choice_.tolerance))
        return;
    QDialog::accept();
}

std::optional<SvgImportChoice> RunSvgImportDialog(DialogRunner& runner, MessageService& messages,
                                                  const SvgImportChoice& initial, QWidget* parent) {
    CDialogSVG dialog(initial, messages, parent);
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The choice is copied into the result here, before the dialog that owns it goes out of scope.
    return dialog.Choice();
}
