// The dialog probe of the whole-program tests.
#include "platform/DialogProbe.h"

#include <cstdlib>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextStream>

namespace {

QString RectText(const QRect& rect) {
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString ValueOf(const QWidget& control) {
    QString value;
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        value = edit->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        value = combo->currentText();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        value = button->isCheckable() ? QString::number(button->isChecked() ? 1 : 0) : button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(&control))
        value = label->text();
    value.replace(QRegularExpression(QStringLiteral("[\t\r\n]")), QStringLiteral(" "));
    return value;
}

} // namespace

void RecordDialogForProbe(const QDialog& dialog, const char* event) {
    const char* path = std::getenv("QUILLMAR_DIALOG_PROBE");
    if (path == nullptr || *path == '\0')
        return;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << "dialog\t" << event << '\t' << dialog.windowTitle() << '\t' << RectText(dialog.frameGeometry())
        << '\n';
    static const QRegularExpression kControlName(QStringLiteral("^c(\\d+)$"));
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        const QRegularExpressionMatch match = kControlName.match(control->objectName());
        if (!match.hasMatch())
            continue;
        const QRect screen(control->mapToGlobal(QPoint(0, 0)), control->size());
        out << "control\t" << match.captured(1) << '\t' << RectText(screen) << '\t'
            << (control->isVisibleTo(&dialog) ? 1 : 0) << '\t' << (control->isEnabled() ? 1 : 0) << '\t'
            << ValueOf(*control) << '\n';
    }
    out << "end\n";
}
