// The dialog base: a dialog that goes while it is shown runs none of its handlers on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

constexpr int kName = 1400;
constexpr int kWidth = 1401;

// A dialog of the application's kind: its handlers call into the derived part and read its
// members, as every dialog's handlers do. A handler that ran while the base is destroyed would
// call into a part that is gone (the sanitizers stop the program there) and read a freed text.
class FieldDialog : public ControlDialog {
public:
    explicit FieldDialog(std::vector<std::string>& heard) : heard_(heard) {
        AddControl(kName, new QLineEdit(), QRect(5, 5, 60, 12));
        AddControl(kWidth, new QLineEdit(), QRect(5, 20, 60, 12));
        for (const ControlNotice notice :
             {ControlNotice::Change, ControlNotice::FocusIn, ControlNotice::FocusOut})
            Notifications().On(kName, notice, [this, notice] { Heard(notice); });
    }

    QLineEdit& Name() const { return Require<QLineEdit>(kName); }
    QLineEdit& Width() const { return Require<QLineEdit>(kWidth); }

private:
    void Heard(ControlNotice notice) {
        heard_.push_back(label_ + " " + std::to_string(static_cast<int>(notice)));
    }

    std::vector<std::string>& heard_;
    // Longer than a short text kept inside the string, so that a destroyed one is freed memory.
    std::string label_ = "the name field of the dialog that reports what it heard";
};

std::string Notice(ControlNotice notice) {
    return "the name field of the dialog that reports what it heard " +
           std::to_string(static_cast<int>(notice));
}

} // namespace

// With the focus in a field the user has typed into, the dialog is destroyed while shown: the
// field loses its focus only as the base class destroys it, and nothing of the dialog may hear
// that. Left with Tab instead, the same field reports its focus-out, so the notice would come.
TEST(ControlDialog, DestroyedWhileShownRunsNoHandlerOfItsFields) {
    for (const bool leaveFirst : {true, false}) {
        SCOPED_TRACE(leaveFirst ? "the field left with Tab" : "destroyed with the focus in the field");
        std::vector<std::string> heard;
        auto dialog = std::make_unique<FieldDialog>(heard);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        dialog->Name().setFocus();
        ASSERT_TRUE(dialog->Name().hasFocus());
        QTest::keyClicks(&dialog->Name(), QStringLiteral("7"));
        ASSERT_EQ(heard,
                  (std::vector<std::string>{Notice(ControlNotice::FocusIn), Notice(ControlNotice::Change)}));
        heard.clear();
        if (leaveFirst) {
            QTest::keyClick(&dialog->Name(), Qt::Key_Tab);
            EXPECT_TRUE(dialog->Width().hasFocus());
            EXPECT_EQ(heard, std::vector<std::string>{Notice(ControlNotice::FocusOut)});
            continue;
        }
        ASSERT_TRUE(dialog->Name().hasFocus());
        dialog.reset();
        EXPECT_TRUE(heard.empty());
    }
}
