// A small stand-in for the editor that owns the CNC pages: a model, a material, a working copy,
// the technology, the area flag, and the pages it has built windows for; plus the user's hand on
// a page's controls by id.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "cnc/GCNCKernova.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CPageCNCMill.h"
#include "platform/ControlDialog.h"

class FakePageOwner : public CNCPageOwner {
public:
    FakePageOwner() { params.Init(); }

    GCNCKernova& Model() const override { return *model_; }
    // The technology in use until a page's dialog hands back its own; then the owner's copies.
    const CNCConfig& Configuration() const override { return config ? *config : gCNCConfig; }
    const CNCToolTable& Tools() const override { return tools ? *tools : gToolTable; }
    void AdoptTechnology(const CNCConfig& edited, const CNCToolTable& table) override {
        const CNCConfig configCopy = edited;
        const CNCToolTable tableCopy = table;
        config = configCopy;
        tools = tableCopy;
    }
    const std::string& Material() const override { return material; }
    CNCMachiningParams& WorkingCopy() override { return params; }
    bool MachinesArea() const override { return params.pathType >= CNCPathPocketParallel; }
    std::vector<CPageCNCMill*> ToolPagesWithWindow() override {
        std::vector<CPageCNCMill*> withWindow;
        for (CPageCNCMill* page : pages) {
            if (page->Window() != nullptr)
                withWindow.push_back(page);
        }
        return withWindow;
    }

    // Makes the page the owner's and builds its window as the editor does: owner, mask and tool
    // record first.
    void Open(CPageCNCMill& page, int32_t mask) {
        page.SetOwner(this);
        page.SetTypeMask(mask);
        page.SetToolRecord(page.Kind() == 1   ? params.finishTool
                           : page.Kind() == 2 ? params.edgeTool
                                              : params.roughTool);
        pages.push_back(&page);
        page.CreateWindow(&host);
    }

    DialogRunner* PageDialogs() const override { return dialogs; }
    FileDialogService* PageFiles() const override { return files; }

    std::string material = "- ? -";
    std::optional<CNCConfig> config; // what a page's dialog handed back
    std::optional<CNCToolTable> tools;
    CNCMachiningParams params;
    DialogRunner* dialogs = nullptr;    // the runner of the dialogs the pages open
    FileDialogService* files = nullptr; // their file dialogs
    std::vector<CPageCNCMill*> pages;
    QWidget host;

private:
    std::unique_ptr<GCNCKernova> model_ = std::make_unique<GCNCKernova>();
};

inline QLineEdit& EditOf(const CNCPage& page, int id) {
    auto* edit = page.Window()->Control<QLineEdit>(id);
    if (edit == nullptr)
        throw std::runtime_error("no edit " + std::to_string(id));
    return *edit;
}

inline std::string TextOf(const CNCPage& page, int id) {
    if (auto* label = page.Window()->Control<QLabel>(id))
        return label->text().toStdString();
    return EditOf(page, id).text().toStdString();
}

// Replaces the edit's text by typing, as a user does.
inline void TypeInto(const CNCPage& page, int id, const std::string& text) {
    QLineEdit& edit = EditOf(page, id);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, QString::fromStdString(text));
}

inline QComboBox& ToolListOf(const CNCPage& page) {
    return *page.Window()->Control<QComboBox>(ToolPageControl::kToolList);
}

// Chooses the list entry with the keyboard, as a user does (the list reports the choice).
inline void ChooseEntry(const CNCPage& page, int index) {
    QComboBox& list = ToolListOf(page);
    if (index > 0) {
        list.setCurrentIndex(index - 1);
        QTest::keyClick(&list, Qt::Key_Down);
    } else {
        list.setCurrentIndex(1);
        QTest::keyClick(&list, Qt::Key_Up);
    }
}

// Whether the control would show while its page shows.
inline bool Shows(const CNCPage& page, int id) {
    QWidget* control = page.Window()->Control<QWidget>(id);
    return control != nullptr && control->isVisibleTo(page.Window());
}

inline bool IsChecked(const CNCPage& page, int id) {
    auto* button = page.Window()->Control<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

inline void Click(const CNCPage& page, int id) {
    QTest::mouseClick(page.Window()->Control<QAbstractButton>(id), Qt::LeftButton);
}
