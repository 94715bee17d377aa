// A drawing whose property dispatcher runs the shape dialogs (gears, oblong, wheels, airfoil,
// hole patterns, spokes, clone) as a user drives them by control id, with the dialogs they open
// themselves (the reference profile) answered by a script of their own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/dialogs/objects/ObjectDialogDriver.h"

class ShapeDialogSession : public testing::Test {
protected:
    ShapeDialogSession() {
        edit.runner.script = [this](QDialog& shown) {
            shown.show();
            QApplication::setActiveWindow(&shown);
            auto* dialog = dynamic_cast<CDialogObjectEdit*>(&shown);
            if (dialog == nullptr) {
                // A dialog the property dialog opened.
                if (inner)
                    inner(shown);
                if (shown.isVisible())
                    shown.reject();
                return shown.result();
            }
            if (user)
                user(*dialog);
            if (dialog->isVisible())
                QTest::mouseClick(OkButtonOf(*dialog), Qt::LeftButton);
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                QTest::mouseClick(dialog->Control<QPushButton>(kDialogCancel), Qt::LeftButton);
            return dialog->result();
        };
    }

    uint64_t Add(std::unique_ptr<GObject> object) { return edit.Add(std::move(object)); }

    // Opens the object's dialog through the dispatcher, lets `user` work it, then OK; the
    // dispatcher's answer (0 cancelled, 1 changed, 2 unchanged).
    int EditObject(uint64_t id, std::function<void(CDialogObjectEdit&)> work) {
        user = std::move(work);
        return edit.document.EditObjectById(id);
    }

    template <class Shape> const Shape& Find(uint64_t id) {
        return dynamic_cast<const Shape&>(*edit.document.FindObjectById(id));
    }

    // The ids of the messages shown so far.
    std::vector<int32_t> MessageIds() const {
        std::vector<int32_t> ids;
        for (const auto& shown : edit.messages.shown)
            ids.push_back(shown.id);
        return ids;
    }

    DocumentUnderEdit edit;
    std::function<void(CDialogObjectEdit&)> user;
    std::function<void(QDialog&)> inner;
    bool stayedOpen = false;
};

// Types into the field as a user does, the field keeping the focus.
inline void TypeKeeping(QDialog& dialog, int id, const char* text) {
    auto* edit = dialog.findChild<QLineEdit*>(ControlDialog::ControlName(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// Types and leaves the field with Tab.
inline void TypeAndTab(QDialog& dialog, int id, const char* text) {
    TypeKeeping(dialog, id, text);
    QTest::keyClick(dialog.findChild<QLineEdit*>(ControlDialog::ControlName(id)), Qt::Key_Tab);
}

inline std::string FieldOf(const QDialog& dialog, int id) {
    const auto* edit = dialog.findChild<QLineEdit*>(ControlDialog::ControlName(id));
    return edit != nullptr ? edit->text().toStdString() : std::string("<no field>");
}

// Clicks a button (a check box or radio on its box).
inline void ClickOn(QDialog& dialog, int id) {
    auto* button = dialog.findChild<QAbstractButton*>(ControlDialog::ControlName(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

inline bool IsChecked(const QDialog& dialog, int id) {
    const auto* button = dialog.findChild<QAbstractButton*>(ControlDialog::ControlName(id));
    return button != nullptr && button->isChecked();
}
