// The notifications of a dialog's controls: which changes reach the handlers, and the dialog's
// block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

// The ids under which the controls are added; handlers are registered by id, and each record in
// the fixture begins with it.
constexpr int kEdit = 1400;
constexpr int kCheck = 1305;
constexpr int kList = 1260;
constexpr int kButton = 1500;

// A dialog with an edit, a check box, a list and a button, and a record of every notice.
struct Fixture {
    // Must stay the first member: the initializers below call AddControl on it, and members are
    // built in the order of their declaration.
    ControlDialog dialog;
    QLineEdit* edit = dialog.AddControl(kEdit, new QLineEdit(), QRect(5, 5, 60, 12));
    QCheckBox* check =
        dialog.AddControl(kCheck, new QCheckBox(QStringLiteral("Visible")), QRect(5, 20, 60, 10));
    QComboBox* list = dialog.AddControl(kList, new QComboBox(), QRect(5, 34, 60, 40));
    QPushButton* button =
        dialog.AddControl(kButton, new QPushButton(QStringLiteral("Go")), QRect(5, 50, 40, 14));
    // Declared after the dialog and so destroyed before it. That relies on a dialog running none
    // of its handlers while it is destroyed.
    std::vector<std::string> seen;

    Fixture() {
        // The first item added to an empty combo box becomes the current one, so each test starts
        // at index 0.
        list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        const std::pair<int, ControlNotice> sources[] = {
            {kEdit, ControlNotice::Change},          {kEdit, ControlNotice::FocusIn},
            {kEdit, ControlNotice::FocusOut},        {kCheck, ControlNotice::Click},
            {kList, ControlNotice::SelectionChange}, {kButton, ControlNotice::Click},
        };
        for (const auto& source : sources) {
            // Copied out of the pair because the handler outlives the local table.
            const int id = source.first;
            const ControlNotice notice = source.second;
            // On reports whether the control can send the notice, so a pair in the table that does
            // not fit fails at once. The handler captures this, so a Fixture must not be copied or
            // moved.
            EXPECT_TRUE(dialog.Notifications().On(id, notice, [this, id, notice] {
                seen.push_back(std::to_string(id) + ":" + std::to_string(static_cast<int>(notice)));
            }));
        }
    }
};

// Builds the same text as the handler in the fixture, such as "1400:" and the number of the
// notice; the two must change together.
std::string Notice(int id, ControlNotice notice) {
    return std::to_string(id) + ":" + std::to_string(static_cast<int>(notice));
}

} // namespace

// Three writes give two notices: from empty to 10.0000 and from there to 12.5000. The repeated
// 10.0000 changes nothing.
TEST(ControlNotifications, AProgramTextChangeNotifiesOnlyWhenTheTextDiffers) {
    Fixture f;
    f.edit->setText(QStringLiteral("10.0000"));
    f.edit->setText(QStringLiteral("10.0000"));
    f.edit->setText(QStringLiteral("12.5000"));
    EXPECT_EQ(f.seen, (std::vector<std::string>{Notice(kEdit, ControlNotice::Change),
                                                Notice(kEdit, ControlNotice::Change)}));
}

TEST(ControlNotifications, TypingNotifiesEveryChange) {
    Fixture f;
    f.dialog.show();
    f.edit->setFocus();
    // Drops the focus-in notice, so that only the two typed characters are counted, one change
    // each.
    f.seen.clear();
    QTest::keyClicks(f.edit, QStringLiteral("42"));
    EXPECT_EQ(f.seen, (std::vector<std::string>{Notice(kEdit, ControlNotice::Change),
                                                Notice(kEdit, ControlNotice::Change)}));
}

TEST(ControlNotifications, ClicksAndChoicesComeFromTheUserOnly) {
    Fixture f;
    // Set from the program: no notice.
    f.check->setChecked(true);
    // Index 2 leaves room for the Up key below to move to 1; at index 0 it would change nothing.
    f.list->setCurrentIndex(2);
    EXPECT_TRUE(f.seen.empty());
    // From the user: one each.
    f.dialog.show();
    QTest::mouseClick(f.check, Qt::LeftButton);
    QTest::mouseClick(f.button, Qt::LeftButton);
    f.list->setFocus();
    QTest::keyClick(f.list, Qt::Key_Up);
    EXPECT_EQ(f.seen, (std::vector<std::string>{Notice(kCheck, ControlNotice::Click),
                                                Notice(kButton, ControlNotice::Click),
                                                Notice(kList, ControlNotice::SelectionChange)}));
    // The program had checked the box, so the user's one click unchecks it.
    EXPECT_FALSE(f.check->isChecked());
    EXPECT_EQ(f.list->currentIndex(), 1);
}

TEST(ControlNotifications, FocusInAndOutReachTheHandlers) {
    Fixture f;
    f.dialog.show();
    QApplication::setActiveWindow(&f.dialog);
    // Takes the focus away from the edit first, since otherwise setting it there below might be no
    // change. The check box has no focus handlers and leaves no record.
    f.check->setFocus();
    f.seen.clear();
    f.edit->setFocus();
    f.check->setFocus();
    EXPECT_EQ(f.seen, (std::vector<std::string>{Notice(kEdit, ControlNotice::FocusIn),
                                                Notice(kEdit, ControlNotice::FocusOut)}));
}

TEST(ControlNotifications, ABlockHoldsBackEverythingAndTheTextWrittenUnderItCountsAsSeen) {
    Fixture f;
    f.dialog.show();
    {
        // Blocks nest: notices come through again only when the outermost one has ended.
        NotificationBlock block(f.dialog.Notifications());
        f.edit->setText(QStringLiteral("7"));
        QTest::mouseClick(f.check, Qt::LeftButton);
        { NotificationBlock inner(f.dialog.Notifications()); }
        // The inner block's end does not lift the outer one.
        QTest::mouseClick(f.button, Qt::LeftButton);
    }
    EXPECT_TRUE(f.seen.empty());
    f.edit->setText(QStringLiteral("7"));
    EXPECT_TRUE(f.seen.empty()) << "the text written under the block is no change afterwards";
    // Shows that the handlers work again. The record holds this one click only, so the notices
    // held back were dropped and not delivered later.
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_EQ(f.seen, (std::vector<std::string>{Notice(kButton, ControlNotice::Click)}));
}

// On answers false in three cases: a check box has no text to change, an edit sends no click, and
// no control was added under 9999.
TEST(ControlNotifications, ANoticeTheControlCannotSendOrAMissingControlIsRefused) {
    Fixture f;
    EXPECT_FALSE(f.dialog.Notifications().On(kCheck, ControlNotice::Change, [] {}));
    EXPECT_FALSE(f.dialog.Notifications().On(kEdit, ControlNotice::Click, [] {}));
    EXPECT_FALSE(f.dialog.Notifications().On(9999, ControlNotice::Click, [] {}));
}
