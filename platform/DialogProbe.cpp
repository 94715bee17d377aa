// The dialog probe of the whole-program tests.
#include "platform/DialogProbe.h"

#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextStream>

namespace {

// Writes the state of dialogs, menus, popups and tab pages as tab-separated lines to the file that
// an environment variable names. Dialogs are recorded when RecordDialogForProbe is called, while
// an event filter on the application watches the rest. Both build their lines as text and hand
// them to AppendToProbe, which opens, extends and closes the file each time. With the variable
// unset or empty, the filter is not installed and nothing is written.
QString RectText(const QRect& rect) {
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The first matching class decides. A checkable button gives its state, so a checkable push button
// yields 0 or 1 and not its caption; a control of another class gives an empty value.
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

QString ProbePath() {
    const char* path = std::getenv("QUILLMAR_DIALOG_PROBE");
    return path == nullptr ? QString() : QString::fromLocal8Bit(path);
}

// Appends the text (whole lines) to the probe file, when the probe is on.
void AppendToProbe(const QString& text) {
    const QString path = ProbePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened loses the record silently, and the program runs on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // The temporary stream flushes at the end of this statement, while the file is still open.
    QTextStream(&file) << text;
}

void AppendProbeLine(const QString& line) {
    AppendToProbe(line + QLatin1Char('\n'));
}

QString WithoutBreaks(QString text) {
    text.replace(QRegularExpression(QStringLiteral("[\t\r\n]")), QStringLiteral(" "));
    return text;
}

// A menu's title as the user reads it: "&Options" is "Options", "&&" a single '&'.
QString ReadableTitle(const QString& title) {
    QString readable;
    for (qsizetype i = 0; i < title.size(); ++i) {
        // Skips the mark and takes the character after it unexamined: in "A&&B" the second '&' is
        // appended, giving "A&B". A '&' at the very end has nothing to mark and stays.
        if (title[i] == QLatin1Char('&') && i + 1 < title.size())
            ++i;
        readable += title[i];
    }
    return WithoutBreaks(readable);
}

void RecordPage(const QTabBar& tabs) {
    // A tab bar without tabs has the current index -1 and leaves no line.
    if (tabs.currentIndex() >= 0)
        AppendProbeLine(QStringLiteral("page\t") + WithoutBreaks(tabs.tabText(tabs.currentIndex())));
}

// Menus as they show and hide; every tab bar's current page, followed from its first showing.
class MenuAndPageProbe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Menus come first because a QMenu is a popup window as well and would otherwise be
        // recorded as a plain popup.
        if (auto* menu = qobject_cast<QMenu*>(watched);
            menu != nullptr && (type == QEvent::Show || type == QEvent::Hide)) {
            AppendProbeLine(QStringLiteral("menu\t") + (type == QEvent::Show ? "shown" : "hidden") + '\t' +
                            ReadableTitle(menu->title()) + '\t' + RectText(menu->frameGeometry()));
        } else if (auto* popup = qobject_cast<QWidget*>(watched);
                   popup != nullptr && popup->windowType() == Qt::Popup &&
                   (type == QEvent::Show || type == QEvent::Hide)) {
            AppendProbeLine(QStringLiteral("popup\t") + (type == QEvent::Show ? "shown" : "hidden") + '\t' +
                            RectText(popup->frameGeometry()));
        } else if (auto* tabs = qobject_cast<QTabBar*>(watched)) {
            // A tab bar gets a Show event each time it reappears. The property marks it as
            // followed; without it, every showing would add a connection and each page change
            // would be written several times.
            if (type == QEvent::Show && !tabs->property(kFollowed).toBool()) {
                // Connected after the owner's own handler, so the page is shown before it is recorded.
                tabs->setProperty(kFollowed, true);
                connect(tabs, &QTabBar::currentChanged, tabs, [tabs] { RecordPage(*tabs); });
                RecordPage(*tabs);
            } else if (type == QEvent::MouseButtonRelease) {
                // A click on the tab already current changes nothing, yet a test waits for its page.
                RecordPage(*tabs);
            }
        }
        // The probe only watches: false lets the event go on to its receiver.
        return false;
    }

private:
    static constexpr const char* kFollowed = "quillmarProbeFollowed";
};

} // namespace

void InstallMenuAndPageProbe(QApplication& application) {
    if (ProbePath().isEmpty())
        return;
    // A filter on the application object sees the events of the widgets before they do. Installing
    // a second one would write each menu line twice.
    application.installEventFilter(new MenuAndPageProbe(&application));
}

void RecordDialogForProbe(const QDialog& dialog, const char* event) {
    if (ProbePath().isEmpty())
        return;
    // Gathered in a string first, so that the file is opened once for the whole dialog and not for
    // each control.
    QString record;
    QTextStream out(&record);
    out << "dialog\t" << event << '\t' << dialog.windowTitle() << '\t' << RectText(dialog.frameGeometry())
        << '\n';
    // The whole name must match: "c1200" gives the id 1200, while unnamed widgets and the inner
    // parts of Qt's controls are passed over.
    static const QRegularExpression kControlName(QStringLiteral("^c(\\d+)$"));
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        const QRegularExpressionMatch match = kControlName.match(control->objectName());
        if (!match.hasMatch())
            continue;
        const QRect screen(control->mapToGlobal(QPoint(0, 0)), control->size());
        // Visibility is asked relative to the dialog, so the record made while the dialog closes
        // still shows which controls were visible in it.
        out << "control\t" << match.captured(1) << '\t' << RectText(screen) << '\t'
            << (control->isVisibleTo(&dialog) ? 1 : 0) << '\t' << (control->isEnabled() ? 1 : 0) << '\t'
            << ValueOf(*control) << '\n';
    }
    out << "end\n";
    out.flush();
    AppendToProbe(record);
}
