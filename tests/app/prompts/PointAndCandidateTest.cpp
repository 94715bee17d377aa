// The coordinate prompt and the candidate list as the document runs them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <string>
#include <vector>

#include "app/document/CDialogCoordinates.h"
#include "app/document/CDialogGetValue.h"
#include "app/document/CDialogSelectSnap.h"
#include "app/document/PromptPlacement.h"
#include "platform/ScriptedServices.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Plays the user against the coordinate prompt and the candidate list. A script receives the
// dialog from the runner, types or clicks, and returns the dialog's result, which the Run
// functions turn into a changed point or an index. What the dialog shows is checked inside the
// script, the outcome after the call. The prompt writes to the caller's point only when it
// succeeds, and its complaints land in a scripted message service where they can be counted.
void Type(QLineEdit* edit, const char* text) {
    // With everything selected, insert() replaces the old text and marks the edit as modified,
    // which setText() would not.
    edit->selectAll();
    edit->insert(QString::fromUtf8(text));
}

// A press and release of the left button at a point of the widget, as the window system
// delivers them.
void ClickAt(QWidget* widget, const QPoint& point) {
    const QPointF local(point);
    const QPointF global(widget->mapToGlobal(point));
    // The held buttons include the left one on the press and no longer on the release, as Qt
    // expects of a real click.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent returns after the event has been handled, so callers can check the effect at once.
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(CoordinatePrompt, ShowsXAndYAtTheCursorAndReturnsThePointInThePlane) {
    const UiLanguageScope english(1);
    ScriptedCursorService cursor;
    cursor.position = QPoint(300, 200);
    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog& dialog) {
        auto& coordinates = dynamic_cast<CDialogCoordinates&>(dialog);
        EXPECT_EQ(coordinates.windowTitle().toStdString(), "Coordinates");
        // The prompt opens 10 pixels right of and below the cursor at (300, 200).
        EXPECT_EQ(coordinates.pos(), QPoint(310, 210));
        QLineEdit* x = coordinates.Control<QLineEdit>(kCoordinateXEditId);
        QLineEdit* y = coordinates.Control<QLineEdit>(kCoordinateYEditId);
        QLineEdit* z = coordinates.Control<QLineEdit>(kCoordinateZEditId);
        EXPECT_TRUE(x != nullptr && !x->isHidden());
        EXPECT_TRUE(y != nullptr && !y->isHidden());
        EXPECT_TRUE(z == nullptr || z->isHidden());
        EXPECT_TRUE(coordinates.Control<QLabel>(kCoordinateZLabelId)->isHidden());
        EXPECT_EQ(x->text().toStdString(), "1.5000");
        EXPECT_EQ(y->text().toStdString(), "-2.0000");
        // An entry may be a sum and may use a decimal comma: 10 + 2.5 gives the 12.5 expected
        // below, while y is left alone.
        Type(x, "10+2,5");
        coordinates.Control<QPushButton>(kDialogOkId)->click();
        return coordinates.result();
    };
    GeoVec3 point(1.5, -2.0, 7.0);
    EXPECT_TRUE(RunCoordinatePrompt(runner, messages, point, PromptTopLeft(cursor.Position())));
    EXPECT_DOUBLE_EQ(point.x, 12.5);
    EXPECT_DOUBLE_EQ(point.y, -2.0);
    EXPECT_DOUBLE_EQ(point.z, 0.0) << "the point comes back in the plane whatever z was";
    EXPECT_TRUE(messages.shown.empty());
}

TEST(CoordinatePrompt, TitleFollowsTheLanguage) {
    const UiLanguageScope german(0);
    ScriptedMessageService messages;
    // Built without a runner: the title is already set by the constructor.
    CDialogCoordinates dialog(GeoVec3(0, 0, 0), messages);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Koordinaten");
}

// An emptied X used to come back as the "not set" marker: the next click landed at x = -9999.
TEST(CoordinatePrompt, AnEmptyCoordinateIsRefusedAndCancelKeepsThePoint) {
    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    // -1 is neither of QDialog's usual results, so the 0 expected later proves that the script ran
    // and OK did not accept.
    int firstPress = -1;
    runner.script = [&](QDialog& dialog) {
        auto& coordinates = dynamic_cast<CDialogCoordinates&>(dialog);
        coordinates.Control<QLineEdit>(kCoordinateXEditId)->clear();
        coordinates.Control<QPushButton>(kDialogOkId)->click();
        firstPress = coordinates.result();
        // The refused OK leaves the prompt unanswered, so the script has to end it itself.
        coordinates.reject();
        return coordinates.result();
    };
    GeoVec3 point(1.0, 2.0, 3.0);
    EXPECT_FALSE(RunCoordinatePrompt(runner, messages, point, QPoint(0, 0)));
    EXPECT_EQ(firstPress, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, kMessageFieldNeedsValue);
    EXPECT_DOUBLE_EQ(point.x, 1.0);
    EXPECT_DOUBLE_EQ(point.y, 2.0);
    // Even z keeps its 3: the move into the plane belongs to a successful prompt only.
    EXPECT_DOUBLE_EQ(point.z, 3.0);
}

// The Cancel button (control 2) ends the prompt without the point typed in, in either language.
TEST(CoordinatePrompt, CancelButtonLeavesThePointAsItWas) {
    const struct {
        int language;
        const char* caption;
    } cases[] = {{1, "Cancel"}, {0, "Abbrechen"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.caption);
        const UiLanguageScope language(row.language);
        ScriptedMessageService messages;
        ScriptedDialogRunner runner;
        QString caption;
        runner.script = [&](QDialog& dialog) {
            auto& coordinates = dynamic_cast<CDialogCoordinates&>(dialog);
            // Both fields get new numbers, so a value that slipped through would show in x or y.
            Type(coordinates.Control<QLineEdit>(kCoordinateXEditId), "40");
            Type(coordinates.Control<QLineEdit>(kCoordinateYEditId), "-7,5");
            auto* cancel = coordinates.Control<QPushButton>(kCoordinateCancelId);
            // ASSERT can't be used in a lambda that returns a value; the script records the
            // failure, closes the prompt and leaves before the null pointer is used.
            if (cancel == nullptr) {
                ADD_FAILURE() << "no Cancel button";
                coordinates.reject();
                return coordinates.result();
            }
            // Copied out here because the comparison comes after the prompt has ended.
            caption = cancel->text();
            EXPECT_FALSE(cancel->isHidden());
            cancel->click();
            return coordinates.result();
        };
        GeoVec3 point(1.0, 2.0, 3.0);
        EXPECT_FALSE(RunCoordinatePrompt(runner, messages, point, QPoint(0, 0)));
        EXPECT_EQ(caption.toStdString(), row.caption);
        EXPECT_DOUBLE_EQ(point.x, 1.0);
        EXPECT_DOUBLE_EQ(point.y, 2.0);
        EXPECT_DOUBLE_EQ(point.z, 3.0);
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST(CandidateList, AClickEndsTheListWithTheIndexOrMinusOneBesideIt) {
    // Deliberately out of alphabetical order and with an umlaut, so sorting or a wrong encoding
    // would be noticed.
    const std::vector<std::string> names = {"Zeta ä", "Alpha", "Mitte"};
    struct Case {
        const char* name;
        int row; // the item clicked; -1 for a press on the dialog beside the list
        int result;
    } cases[] = {
        {"the first name", 0, 0},
        {"the last name", 2, 2},
        {"beside the list", -1, -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedDialogRunner runner;
        std::vector<std::string> shown;
        runner.script = [&](QDialog& dialog) {
            // The dialog must be shown for the items to have their places, and for the later
            // visibility check to mean anything.
            dialog.show();
            auto* list = dynamic_cast<ControlDialog&>(dialog).Control<QListWidget>(kCandidateListId);
            for (int item = 0; item < list->count(); ++item)
                shown.push_back(list->item(item)->text().toStdString());
            // An item view takes mouse events on its viewport, and visualItemRect is given in the
            // viewport's coordinates. The other click goes to the dialog's own corner.
            if (row.row >= 0)
                ClickAt(list->viewport(), list->visualItemRect(list->item(row.row)).center());
            else
                ClickAt(&dialog, QPoint(1, 1));
            EXPECT_FALSE(dialog.isVisible()) << "the click ends the dialog at once";
            return dialog.result();
        };
        // Index 0 is also the number of QDialog::Rejected, so the first name checks that it isn't
        // mistaken for a cancelled list.
        EXPECT_EQ(RunCandidateList(runner, names, QPoint(5, 5)), row.result);
        EXPECT_EQ(shown, names) << "listed in their order, UTF-8 intact, not sorted";
    }
}

TEST(CandidateList, EscapeChoosesNothing) {
    ScriptedDialogRunner runner;
    runner.script = [](QDialog& dialog) {
        // Leaves the result at 0, which must come out as -1 and not as the first name.
        dialog.reject();
        return dialog.result();
    };
    EXPECT_EQ(RunCandidateList(runner, {"a", "b"}, QPoint(0, 0)), -1);
}

// A coordinate left as shown used to be read back from its four decimals: OK moved the point.
TEST(CoordinatePrompt, ACoordinateLeftAsShownKeepsItsExactValue) {
    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog& dialog) {
        auto& coordinates = dynamic_cast<CDialogCoordinates&>(dialog);
        // Only y is typed; x stays exactly as the prompt filled it in.
        Type(coordinates.Control<QLineEdit>(kCoordinateYEditId), "4");
        coordinates.Control<QPushButton>(kDialogOkId)->click();
        return coordinates.result();
    };
    // x shows as 0.3333, and reading that text back would lose the rest of 1/3.
    GeoVec3 point(1.0 / 3.0, -1.0e12 - 1.0 / 7.0, 3.0);
    EXPECT_TRUE(RunCoordinatePrompt(runner, messages, point, QPoint(0, 0)));
    // Compared with EXPECT_EQ because EXPECT_DOUBLE_EQ would forgive a difference in the last
    // bits.
    EXPECT_EQ(point.x, 1.0 / 3.0);
    EXPECT_EQ(point.y, 4.0);
    EXPECT_EQ(point.z, 0.0);
    EXPECT_TRUE(messages.shown.empty());
}
