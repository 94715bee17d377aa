// The user's hand on a CNC operation editor by control id, for the drilling and carving editor
// tests: clicks, typing, texts, tabs, list choices, a run through OK with the edited set, and the
// change test of a new material.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/DialogTable.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/cnc/CDialogCNCEdit.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"
#include "platform/ScriptedServices.h"

struct EditorDrawing {
    ScriptedMessageService messages;
    QuillmarDoc model{messages};
};

inline void ClickControl(ControlDialog& dialog, int id) {
    auto* button = dialog.Control<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
    // Work the editor queued for after the click (a rebuild of the tabs) is done.
    QCoreApplication::processEvents();
}

// Types into a field and leaves the caret in it.
inline void TypeInto(ControlDialog& dialog, int id, const char* text) {
    QLineEdit* edit = dialog.Control<QLineEdit>(id);
    if (edit == nullptr) {
        if (auto* combo = dialog.Control<QComboBox>(id))
            edit = combo->lineEdit();
    }
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

inline std::string ControlText(ControlDialog& dialog, int id) {
    if (auto* edit = dialog.Control<QLineEdit>(id))
        return edit->text().toStdString();
    if (auto* combo = dialog.Control<QComboBox>(id))
        return combo->currentText().toStdString();
    return dialog.Control<QLabel>(id)->text().toStdString();
}

inline std::vector<std::string> ListEntries(ControlDialog& dialog, int id) {
    std::vector<std::string> entries;
    auto* combo = dialog.Control<QComboBox>(id);
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back(combo->itemText(i).toStdString());
    return entries;
}

// Chooses the entry of that text as a user does; the list reports the choice.
inline void ChooseListEntry(ControlDialog& dialog, int id, const char* text) {
    auto* combo = dialog.Control<QComboBox>(id);
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    dialog.Notifications().Deliver(id, ControlNotice::SelectionChange);
    QCoreApplication::processEvents();
}

inline std::vector<std::string> TabTitles(ControlDialog& dialog, int tabsId) {
    std::vector<std::string> texts;
    auto* tabs = dialog.Control<QTabWidget>(tabsId);
    for (int i = 0; i < tabs->count(); ++i)
        texts.push_back(tabs->tabText(i).toStdString());
    return texts;
}

inline void SelectTabAt(ControlDialog& dialog, int tabsId, int index) {
    auto* tabs = dialog.Control<QTabWidget>(tabsId);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

// Whether the control would show while its window shows.
inline bool ControlShown(ControlDialog& dialog, int id) {
    auto* control = dialog.Control<QWidget>(id);
    return control != nullptr && control->isVisibleTo(&dialog);
}

template <class Set> struct EditorRun {
    bool ok = false;
    bool changed = false;
    std::unique_ptr<Set> set;
    std::optional<std::string> material; // the document's new material handed back with the set
};

// Opens the editor on the set, runs `edit` as the user, clicks OK and cancels a dialog still
// open after that.
template <class Editor, class Set>
EditorRun<Set> RunCncEditor(EditorDrawing& drawing, std::unique_ptr<Set> set,
                            const std::function<void(Editor&)>& edit) {
    auto editor = std::make_unique<Editor>(drawing.model, std::move(set));
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        editor->show();
        edit(*editor);
        ClickControl(*editor, kDialogOk);
        if (editor->isVisible())
            ClickControl(*editor, kDialogCancel);
        return editor->result();
    };
    EditorRun<Set> result;
    result.ok = editor->Run(runner);
    result.changed = editor->Changed();
    result.material = editor->TakeDocumentChanges().material;
    std::unique_ptr<GObject> object = editor->TakeObject();
    result.set.reset(static_cast<Set*>(object.release()));
    return result;
}

// The editor run twice on a set for a drawing of "Steel": untouched, and with only the material
// changed to `other`. The untouched OK writes nothing; the new material alone is a change, handed
// back with the set for the dispatcher's undo step while the drawing itself stays as it was. `check` looks at
// each run's set as well. The tools must carry the same data for both materials, so that nothing else
// differs.
template <class Editor, class Set>
void ExpectANewMaterialAloneIsAChange(const std::function<std::unique_ptr<Set>()>& makeSet, const char* other,
                                      const std::function<void(const Set&)>& check = {}) {
    for (const char* chosen : {static_cast<const char*>(nullptr), other}) {
        SCOPED_TRACE(chosen != nullptr ? chosen : "untouched");
        EditorDrawing drawing;
        drawing.model.SetMaterial("Steel");
        const EditorRun<Set> result = RunCncEditor<Editor, Set>(drawing, makeSet(), [&](Editor& editor) {
            if (chosen != nullptr)
                ChooseListEntry(editor, kCncMaterial, chosen);
        });
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(drawing.messages.shown.empty())
            << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
        EXPECT_EQ(result.changed, chosen != nullptr);
        EXPECT_EQ(result.material, chosen != nullptr ? std::optional<std::string>(chosen) : std::nullopt);
        EXPECT_EQ(drawing.model.Material(), "Steel");
        if (check)
            check(*result.set);
    }
}
