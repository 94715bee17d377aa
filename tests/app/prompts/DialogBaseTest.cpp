// The dialog base (controls by id, dialog units), the field views over Qt widgets and the wait
// cursor's scope guard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <stdexcept>

#include "app/ComboFields.h"
#include "app/DimensionField.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "platform/ControlDialog.h"
#include "platform/CursorService.h"
#include "platform/ScriptedServices.h"

// Tests the layer between the program's dialogs and Qt: controls found by number, dialog units
// turned into pixels, field views over a line edit and combo boxes, and a guard that shows the
// wait cursor. The field tests mostly act through the view and check the widget, or the other way
// round, so the two must agree. The cursor test depends on Qt's application-wide stack of override
// cursors and therefore first asserts that it is empty.
TEST(ControlDialog, FindsControlsByIdAndKind) {
    ControlDialog dialog;
    auto* edit = dialog.AddControl(1200, new QLineEdit(), QRect(0, 0, 40, 12));
    dialog.AddControl(-1, new QLabel(QStringLiteral("unnamed")), QRect(0, 14, 40, 10));
    // The number is stored in the widget's object name, as "c" and the digits.
    EXPECT_EQ(edit->objectName(), QStringLiteral("c1200"));
    EXPECT_EQ(dialog.Control<QLineEdit>(1200), edit);
    EXPECT_EQ(dialog.Control<QLabel>(1200), nullptr) << "a control of another kind is not it";
    EXPECT_EQ(dialog.Control<QLineEdit>(1201), nullptr);
}

TEST(ControlDialog, DialogUnitsFollowTheFontAndNeighboursStillTouch) {
    ControlDialog dialog;
    const QFontMetrics metrics(dialog.font());
    const QRect four = dialog.ToPixels(QRect(0, 0, 4, 8));
    // Four units across are one average character width, eight units down one line height.
    EXPECT_EQ(four.width(), metrics.averageCharWidth());
    EXPECT_EQ(four.height(), metrics.height());
    // Rectangles that share an edge in dialog units share it in pixels, whatever the rounding.
    for (int x = 1; x < 30; ++x) {
        const QRect left = dialog.ToPixels(QRect(3, 5, x, 7));
        const QRect right = dialog.ToPixels(QRect(3 + x, 5, 11, 7));
        // This holds only if edges are rounded, not widths. With 7 pixels to 4 units, 3 units
        // starting at 3 would round to 5 + 5 = 10, while the neighbour at 6 starts at 10.5,
        // rounded to 11: a gap.
        EXPECT_EQ(left.x() + left.width(), right.x()) << x;
    }
    QFont big = dialog.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    dialog.setFont(big);
    // 40 units were ten character widths in the old font; more than that shows the conversion uses
    // the current font.
    EXPECT_GT(dialog.ToPixels(QRect(0, 0, 40, 40)).width(), four.width() * 10);
}

TEST(WidgetFields, LineEditCarriesUtf8TextAndTheNoValueBackground) {
    QLineEdit edit;
    LineEditField field(edit);
    field.SetText("Länge ⌀");
    EXPECT_EQ(field.Text(), "Länge ⌀");
    // -9999 is the marker for "no value" and must never appear as a number.
    WriteDoubleOrUndefined(&field, 4, -9999.0);
    EXPECT_EQ(edit.text().toStdString(), "- ? -");
    // The mask drops the alpha byte that QRgb carries on top.
    EXPECT_EQ(edit.palette().color(QPalette::Base).rgb() & 0xFFFFFFu,
              FieldBackgroundRgb(FieldBackground::NoValue));
    edit.setEnabled(false);
    EXPECT_FALSE(field.IsEnabled());
}

TEST(WidgetFields, ComboHelpersWorkOnAComboBox) {
    QComboBox combo;
    combo.setEditable(true);
    ComboBoxField field(combo);
    PercentComboFill(&field);
    ASSERT_GT(field.Count(), 2);
    SelectComboByValue(&field, 0, 50.0);
    EXPECT_EQ(combo.currentText().toStdString(), "50%");
    EXPECT_DOUBLE_EQ(ReadDoubleFromCombo(&field), 50.0);
    // A typed text stands for itself, not for the entry still current in Qt.
    ASSERT_NE(field.EditPart(), nullptr);
    field.EditPart()->SetText("12,5");
    // If the old 50% entry still counted as selected, the next read would give 50 instead of 12.5;
    // the comma is taken as a decimal sign.
    EXPECT_EQ(field.SelectedIndex(), -1);
    EXPECT_DOUBLE_EQ(ReadDoubleFromCombo(&field), 12.5);

    QComboBox list;
    ComboBoxField listField(list);
    EXPECT_EQ(listField.EditPart(), nullptr) << "a drop-down list has no edit part";
    listField.SetEntryData(listField.AddEntry("L07"), 7);
    // The search goes by the attached number 7, not by the text "L07".
    SelectComboByItemData(&listField, 7);
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(listField.EntryData(0), 7);
}

TEST(WaitCursor, ShowsForTheScopeAndIsRestoredOnEveryPath) {
    QtCursorService qtCursor;
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const WaitCursor outer(qtCursor);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { const WaitCursor inner(qtCursor); }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the inner guard leaves the outer's cursor";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ScriptedCursorService scripted;
    try {
        const WaitCursor guard(scripted);
        EXPECT_EQ(scripted.waitDepth, 1);
        throw std::runtime_error("operation failed");
    } catch (const std::runtime_error&) {
    }
    // Stack unwinding ran the guard's destructor; waitsBegun below shows that the wait had really
    // begun.
    EXPECT_EQ(scripted.waitDepth, 0);
    EXPECT_EQ(scripted.waitsBegun, 1);
}
