// The builder of dialogs declared as tables, and the moving of values between a record and the
// controls.
#include "app/DialogTable.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/ComboFields.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "app/palette/OwnControls.h"

namespace {

// Turns control rows into Qt widgets placed on a dialog. BuildControls walks the rows in order and
// passes each to BuildControl, which has MakeWidget create the bare widget, hands it to the dialog
// with the row's id and rectangle, and then applies flags, size and stacking. Row order matters:
// it decides which radio buttons share a group and which controls end up above a frame. The
// widgets come back in row order, so a binder can pair them with its rows by index.
QString TextOf(const ControlSpec& spec) {
    return spec.text == AppStringRef{} ? QString() : QStringFromUtf8(AppText(spec.text));
}

QWidget* MakeWidget(ControlDialog& dialog, const ControlSpec& spec) {
    switch (spec.kind) {
    case ControlKind::Label:
        return new QLabel(TextOf(spec));
    case ControlKind::GroupBox:
        return new QGroupBox(TextOf(spec));
    case ControlKind::Edit: {
        auto* edit = new QLineEdit();
        edit->setReadOnly((spec.flags & kControlReadOnly) != 0);
        return edit;
    }
    case ControlKind::ValueEdit: {
        auto* edit = new CBkEdit();
        edit->setReadOnly((spec.flags & kControlReadOnly) != 0);
        return edit;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(TextOf(spec));
    case ControlKind::RadioButton:
        return new QRadioButton(TextOf(spec));
    case ControlKind::ListCombo:
        return new QComboBox();
    case ControlKind::EditCombo: {
        auto* combo = new QComboBox();
        combo->setEditable(true);
        // Without this, pressing Enter in the edit part would add the typed text to the list as a
        // new entry.
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case ControlKind::ColourButton:
        return new CColorButton();
    case ControlKind::Button:
        return new QPushButton(TextOf(spec));
    case ControlKind::OkButton: {
        auto* button = new QPushButton(TextOf(spec));
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
        return button;
    }
    case ControlKind::CancelButton: {
        auto* button = new QPushButton(TextOf(spec));
        // Qt makes push buttons in a dialog auto-default, so a focused Cancel would take Enter for
        // itself; switched off, Enter still goes to the default button.
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::reject);
        return button;
    }
    }
    // Reached only by a kind outside the enumerators; the caller still gets a widget to place.
    return new QLabel();
}

} // namespace

QWidget* BuildControl(ControlDialog& dialog, const ControlSpec& spec) {
    QWidget* widget = dialog.AddControl(spec.id, MakeWidget(dialog, spec), spec.rect);
    if ((spec.flags & kControlDisabled) != 0)
        widget->setEnabled(false);
    // An explicitly hidden child stays hidden when Qt later shows the dialog with its other
    // children.
    if ((spec.flags & kControlHidden) != 0)
        widget->hide();
    // A combo box's rectangle reaches down over its open list; the box itself is one line high.
    if (spec.kind == ControlKind::ListCombo || spec.kind == ControlKind::EditCombo)
        widget->resize(widget->width(), std::min(widget->height(), widget->sizeHint().height()));
    // A frame lies under the controls inside it, which are built after it.
    if (spec.kind == ControlKind::GroupBox)
        widget->lower();
    return widget;
}

std::vector<QWidget*> BuildControls(ControlDialog& dialog, std::span<const ControlSpec> specs) {
    std::vector<QWidget*> widgets;
    widgets.reserve(specs.size());
    QButtonGroup* group = nullptr;
    for (const ControlSpec& spec : specs) {
        QWidget* widget = BuildControl(dialog, spec);
        if (spec.kind == ControlKind::RadioButton) {
            // Rows radio, radio, label, radio give two groups, because the label resets the
            // pointer; the flag splits radio buttons that directly follow each other. The dialog
            // owns each group, and a QButtonGroup is exclusive by default.
            if (group == nullptr || (spec.flags & kControlGroupStart) != 0)
                group = new QButtonGroup(&dialog);
            // The cast relies on MakeWidget creating a QRadioButton for this kind.
            group->addButton(static_cast<QRadioButton*>(widget));
        } else {
            group = nullptr;
        }
        widgets.push_back(widget);
    }
    return widgets;
}

void SetDialogFrame(ControlDialog& dialog, AppStringRef title, int width, int height) {
    dialog.setWindowTitle(QStringFromUtf8(AppText(title)));
    dialog.SetSizeInDialogUnits(width, height);
}
