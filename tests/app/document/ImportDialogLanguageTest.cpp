// The SVG and point-list import dialogs in either language: the title and every control's text come
// from the string table in the interface's language, none is left in the other language, and each
// text is shown whole within the dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "app/AppTexts.h"
#include "app/document/CDialogCloud.h"
#include "app/document/CDialogSVG.h"
#include "app/document/SvgImportChoice.h"
#include "platform/ScriptedServices.h"
#include "tests/support/UiLanguageScope.h"

namespace {

QString Text(AppStringId id, int32_t language) {
    return QString::fromUtf8(AppText(id, language).data(),
                             static_cast<qsizetype>(AppText(id, language).size()));
}

QString ControlText(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    return {};
}

// Every text of the dialog is one of the expected texts of the language (or a unit, which reads
// alike in both), none is one of the other language's, and each fits its control.
void ExpectSpeaks(ControlDialog& dialog, AppStringId title, std::initializer_list<AppStringId> texts,
                  int32_t language) {
    EXPECT_EQ(dialog.windowTitle(), Text(title, language));
    QStringList expected;
    QStringList foreign;
    for (AppStringId id : texts) {
        expected << Text(id, language);
        if (Text(id, 1 - language) != Text(id, language))
            foreign << Text(id, 1 - language);
    }
    QStringList shown;
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(controls.isEmpty());
    for (QWidget* control : controls) {
        const QString text = ControlText(control);
        if (text.isEmpty())
            continue;
        SCOPED_TRACE(text.toStdString());
        shown << text;
        EXPECT_FALSE(foreign.contains(text)) << "a text of the other language";
        if (language == 1) {
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[äöüßÄÖÜ]"))))
                << "German in English";
        }
        EXPECT_TRUE(dialog.rect().contains(control->geometry()));
        if (qobject_cast<QGroupBox*>(control) != nullptr)
            continue;
        if (qobject_cast<QPushButton*>(control) != nullptr) {
            EXPECT_LE(control->fontMetrics().horizontalAdvance(text) + 6, control->width()) << "text clipped";
        } else {
            EXPECT_LE(control->sizeHint().width(), control->width()) << "text clipped";
        }
    }
    for (const QString& text : expected)
        EXPECT_TRUE(shown.contains(text)) << "missing: " << text.toStdString();
}

TEST(ImportDialogLanguage, SvgDialogSpeaksTheInterfaceLanguage) {
    for (const int32_t language : {0, 1}) {
        SCOPED_TRACE(language);
        UiLanguageScope scope(language);
        ScriptedMessageService messages;
        CDialogSVG dialog(SvgImportChoice{}, messages, nullptr);
        ExpectSpeaks(dialog, AppStringId::SvgImportTitle,
                     {AppStringId::ImportUnit, AppStringId::RemoveOverlappings, AppStringId::CloseGaps,
                      AppStringId::ImportTolerance, AppStringId::DialogOk, AppStringId::DialogCancel},
                     language);
    }
}

TEST(ImportDialogLanguage, PointsDialogSpeaksTheInterfaceLanguage) {
    for (const int32_t language : {0, 1}) {
        SCOPED_TRACE(language);
        UiLanguageScope scope(language);
        ScriptedMessageService messages;
        PointsImportOptions options;
        options.mode = PointsImportMode::Curves; // shows the curve fields with their labels
        CDialogCloud dialog(options, messages, nullptr);
        ExpectSpeaks(dialog, AppStringId::PointsImportTitle,
                     {AppStringId::PointsAsCloud, AppStringId::PointsAsPolyline, AppStringId::PointsAsCurves,
                      AppStringId::PointsEdgeAngle, AppStringId::PointsRegularTolerance,
                      AppStringId::DialogOk, AppStringId::DialogCancel},
                     language);
    }
}

} // namespace
