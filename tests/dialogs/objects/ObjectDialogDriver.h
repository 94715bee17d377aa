// Driving an object property dialog as a user does, by control id on Qt's offscreen platform:
// the dialog made by its registered factory over a document, a script of edits, then OK (or the
// button the dialog confirms with) and Cancel when it stayed open.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/document/DialogPrompts.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "platform/ScriptedServices.h"

// A drawing whose messages and file dialogs the test scripts.
struct DriverDrawing {
    DriverDrawing() { model.files = &files; }
    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    QuillmarDoc model{messages};
};

inline std::unique_ptr<ObjectEditDialog> OpenObjectDialog(DriverDrawing& drawing, int templateId,
                                                          std::unique_ptr<GObject> object) {
    ObjectDialogRegistry registry;
    RegisterObjectDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(templateId);
    EXPECT_NE(factory, nullptr) << templateId;
    return factory ? (*factory)(drawing.model, std::move(object)) : nullptr;
}

struct DialogRun {
    bool ok = false;
    bool changed = false;
    std::unique_ptr<GObject> object;
};

// Runs the dialog: `edit` as the user, then a click on the button `okId`; a dialog still open after
// that is cancelled. After OK the dialog commits the program data it edited, as the dispatcher
// has it do.
inline DialogRun RunObjectDialog(std::unique_ptr<ObjectEditDialog> dialog,
                                 const std::function<void(CDialogObjectEdit&)>& edit, int okId = kDialogOk) {
    DialogRun run;
    if (dialog == nullptr)
        return run;
    auto& widget = dynamic_cast<CDialogObjectEdit&>(*dialog);
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        widget.show();
        QApplication::setActiveWindow(&widget);
        edit(widget);
        if (widget.isVisible())
            QTest::mouseClick(widget.Control<QPushButton>(okId), Qt::LeftButton);
        if (widget.isVisible())
            QTest::mouseClick(widget.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
        return widget.result();
    };
    run.ok = dialog->Run(runner);
    if (run.ok)
        dialog->CommitProgramData();
    run.changed = dialog->Changed();
    run.object = dialog->TakeObject();
    return run;
}

// Replaces a field's text as typed and leaves the field (its focus-out runs).
inline void TypeInto(CDialogObjectEdit& dialog, int id, const char* text) {
    QLineEdit* edit = dialog.Control<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    edit->clearFocus();
}

inline std::string FieldText(const CDialogObjectEdit& dialog, int id) {
    const QLineEdit* edit = dialog.Control<QLineEdit>(id);
    return edit != nullptr ? edit->text().toStdString() : std::string("<no field>");
}

// A document whose property dispatcher runs the program's object dialogs over scripted services:
// an edit by id goes the whole way (dialog, replacement of the object, undo step).
struct DocumentUnderEdit {
    DocumentUnderEdit() {
        document.SetPrompts(&prompts);
        document.files = &files;
        RegisterObjectDialogs(ObjectDialogRegistry::Program());
    }

    // Adds the object as one undo step; its id.
    uint64_t Add(std::unique_ptr<GObject> object) {
        document.BeginChange();
        return document.AddObject(std::move(object))->GetId();
    }

    // Opens the object's dialog through the dispatcher, runs `edit`, then clicks `okId`; the
    // dispatcher's answer (0 cancelled, 1 changed, 2 unchanged).
    int Edit(uint64_t id, const std::function<void(CDialogObjectEdit&)>& edit, int okId = kDialogOk) {
        runner.script = [&](QDialog& shown) {
            auto& dialog = dynamic_cast<CDialogObjectEdit&>(shown);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            edit(dialog);
            if (dialog.isVisible())
                QTest::mouseClick(dialog.Control<QPushButton>(okId), Qt::LeftButton);
            if (dialog.isVisible())
                QTest::mouseClick(dialog.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
            return dialog.result();
        };
        return document.EditObjectById(id);
    }

    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    ScriptedCursorService cursor;
    ScriptedFileDialogService files;
    DialogPrompts prompts{runner, messages, cursor, nullptr};
    QuillmarDoc document{messages};
};

// The same driver under the names the drafting dialogs' tests use: there OK is the dialog's
// default button, whatever its id, and a field is typed into without leaving it.
using Drawing = DriverDrawing;
using RunResult = DialogRun;
using Edit = std::function<void(CDialogObjectEdit&)>;

inline std::unique_ptr<ObjectEditDialog> OpenDialog(Drawing& drawing, int templateId,
                                                    std::unique_ptr<GObject> object) {
    return OpenObjectDialog(drawing, templateId, std::move(object));
}

// The dialog's default button: its OK.
inline QPushButton* OkButtonOf(CDialogObjectEdit& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault())
            return button;
    }
    return nullptr;
}

inline RunResult RunDialog(std::unique_ptr<ObjectEditDialog> dialog, const Edit& edit) {
    auto* widget = dynamic_cast<CDialogObjectEdit*>(dialog.get());
    QPushButton* ok = widget != nullptr ? OkButtonOf(*widget) : nullptr;
    const int okId = ok != nullptr ? ok->objectName().mid(1).toInt() : kDialogOk;
    return RunObjectDialog(std::move(dialog), edit, okId);
}

inline void Type(CDialogObjectEdit& dialog, int id, const char* text) {
    QLineEdit* edit = dialog.Control<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

inline std::string TextOf(CDialogObjectEdit& dialog, int id) {
    if (auto* edit = dialog.Control<QLineEdit>(id))
        return edit->text().toStdString();
    return dialog.Control<QLabel>(id)->text().toStdString();
}
