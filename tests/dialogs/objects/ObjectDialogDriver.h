// Driving an object property dialog as a user does, on Qt's offscreen platform: opened through
// the registered factories on a drawing whose messages the test reads, worked by control id, and
// confirmed with its OK button (whatever its id) or cancelled.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "platform/ScriptedServices.h"

// A drawing whose messages the test reads.
struct Drawing {
    ScriptedMessageService messages;
    QuillmarDoc model{messages};
};

inline std::unique_ptr<ObjectEditDialog> OpenDialog(Drawing& drawing, int templateId,
                                                    std::unique_ptr<GObject> object) {
    ObjectDialogRegistry registry;
    RegisterObjectDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(templateId);
    EXPECT_NE(factory, nullptr) << templateId;
    return factory ? (*factory)(drawing.model, std::move(object)) : nullptr;
}

using Edit = std::function<void(CDialogObjectEdit&)>;

struct RunResult {
    bool ok = false;
    bool changed = false;
    std::unique_ptr<GObject> object;
};

// The dialog's default button: its OK.
inline QPushButton* OkButtonOf(CDialogObjectEdit& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault())
            return button;
    }
    return nullptr;
}

// Runs the dialog: `edit` as the user, then a click on OK; a dialog still open after that is
// cancelled.
inline RunResult RunDialog(std::unique_ptr<ObjectEditDialog> dialog, const Edit& edit) {
    auto& widget = dynamic_cast<CDialogObjectEdit&>(*dialog);
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        widget.show();
        edit(widget);
        if (widget.isVisible())
            QTest::mouseClick(OkButtonOf(widget), Qt::LeftButton);
        if (widget.isVisible())
            QTest::mouseClick(widget.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
        return widget.result();
    };
    RunResult result;
    result.ok = dialog->Run(runner);
    result.changed = dialog->Changed();
    result.object = dialog->TakeObject();
    return result;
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
