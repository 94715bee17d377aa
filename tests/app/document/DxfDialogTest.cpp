// The DXF import dialog in either language: its options speak the interface's language, and every
// control lies within the dialog with its whole text shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "app/document/CDialogDXF.h"
#include "app/document/DxfImportChoice.h"
#include "platform/ScriptedServices.h"
#include "tests/support/SavedValue.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The texts expected in one language, as UTF-8 literals: 0 is German and 1 is English.
struct LanguageCase {
    int32_t language;
    const char* read3d;
    const char* removeOverlaps;
    const char* noUnit; // the unit button that reads the numbers as they stand
};

TEST(DxfDialog, OptionsSpeakTheInterfaceLanguageAndShowTheirWholeText) {
    const LanguageCase cases[] = {{0, "3D Koordinaten einlesen", "Überlappungen entfernen", "ohne"},
                                  {1, "Read 3D Coordinates", "Remove Overlappings", "none"}};
    for (const LanguageCase& row : cases) {
        SCOPED_TRACE(row.language);
        // Has to precede the dialog, whose texts are expected in the language in force when it is
        // built.
        UiLanguageScope language(row.language);
        ScriptedMessageService messages;
        CDialogDXF dialog(1.0, messages, nullptr);
        EXPECT_EQ(dialog.Control<QCheckBox>(kDxf3dCheckId)->text(), QString::fromUtf8(row.read3d));
        EXPECT_EQ(dialog.Control<QCheckBox>(kDxfRemoveOverlapsId)->text(),
                  QString::fromUtf8(row.removeOverlaps));
        EXPECT_EQ(dialog.Control<QRadioButton>(kDxfUnitButtons[0].controlId)->text(), QString::fromUtf8(row.noUnit));
        // Direct children only: the geometry of deeper widgets is relative to their own parent and
        // could not be compared with the dialog's rectangle.
        const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Without this an empty list would skip the loop and pass without checking a single
        // control.
        ASSERT_FALSE(controls.isEmpty());
        for (QWidget* control : controls) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(control))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                text = button->text();
            SCOPED_TRACE(text.toStdString());
            // Checked for controls without text as well, such as the edits; only the text checks
            // below are skipped for them.
            EXPECT_TRUE(dialog.rect().contains(control->geometry()));
            if (text.isEmpty())
                continue;
            // The English dialog has no German word left in it.
            if (row.language == 1) {
                // The two words are listed because they have no umlaut: "3D Koordinaten einlesen"
                // would slip past the letters alone.
                EXPECT_FALSE(
                    text.contains(QRegularExpression(QStringLiteral("[äöüßÄÖÜ]|Koordinaten|einlesen"))));
            }
            if (qobject_cast<QPushButton*>(control) != nullptr) {
                // Push buttons are measured by their text plus 6 pixels, so a text 40 pixels wide
                // needs a button of at least 46.
                EXPECT_LE(control->fontMetrics().horizontalAdvance(text) + 6, control->width())
                    << "text clipped";
            } else {
                // Labels, check boxes and radio buttons use the size hint, which also counts the
                // indicator beside the text.
                EXPECT_LE(control->sizeHint().width(), control->width()) << "text clipped";
            }
        }
    }
}

// The dialog hands its choice back and keeps nothing itself: the tolerance confirmed reaches the
// next import only through its opener (RememberDxfImportChoice), and Cancel hands back nothing.
TEST(DxfDialog, OkHandsBackTheToleranceAndOnlyTheOpenerKeepsIt) {
    const SavedValue<double> tolerance(gGapTolerance, 0.1);
    ScriptedMessageService messages;
    // Cancel has to run first: the OK pass ends by storing 0.25 in gGapTolerance, and a pass after
    // it would no longer find 0.1000 in the edit.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ScriptedDialogRunner runner;
        runner.script = [ok](QDialog& dialog) {
            // A cast to a reference throws if the runner is given another kind of dialog, so the
            // script cannot go on with a wrong one.
            auto& dxf = dynamic_cast<CDialogDXF&>(dialog);
            EXPECT_EQ(dxf.Control<QLineEdit>(kDxfToleranceEditId)->text(), QStringLiteral("0.1000"));
            // Both passes make the same edits and differ only in how they close, so Cancel has
            // real changes to discard.
            dxf.Control<QCheckBox>(kDxfCloseGapsId)->setChecked(true);
            dxf.Control<QLineEdit>(kDxfToleranceEditId)->setText(QStringLiteral("0.25"));
            if (ok)
                dxf.accept();
            else
                dxf.reject();
            return dialog.result();
        };
        const std::optional<DxfImportChoice> choice = RunDxfImportDialog(runner, messages, 1.0);
        EXPECT_EQ(choice.has_value(), ok);
        // Checked before the choice is remembered, so with OK too the edited 0.25 must exist only
        // in the returned choice at this point.
        EXPECT_DOUBLE_EQ(gGapTolerance, 0.1) << "the dialog writes nothing";
        if (choice) {
            EXPECT_TRUE(choice->closeGaps);
            EXPECT_DOUBLE_EQ(choice->tolerance, 0.25);
            // Plays the opener's part; this call alone moves the tolerance from 0.1 to 0.25.
            RememberDxfImportChoice(*choice);
            EXPECT_DOUBLE_EQ(gGapTolerance, 0.25);
        }
    }
}

} // namespace
