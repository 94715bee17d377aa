// A main frame on Qt's offscreen platform with scripted messages and file dialogs, a scratch
// folder for its settings file, its AutoSave folder and the drawings, and the program options
// restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QWidget>

#include "app/document/QuillmarDoc.h"
#include "app/frame/MainFrame.h"
#include "model/GLine.h"
#include "model/ProgramOptions.h"
#include "platform/ClipboardService.h"
#include "platform/ScriptedServices.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/UiLanguageScope.h"

class FrameTest : public testing::Test {
protected:
    FrameTest() : scratch_("quillmar_frame"), language_(1), savedOptions_(gProgramOptions) {
        gProgramOptions.revise = false;
        gProgramOptions.delete_empty = false;
    }
    ~FrameTest() override {
        frame.reset();
        gProgramOptions = savedOptions_;
    }

    // Without a drawing-view factory each drawing tab shows a placeholder.
    MainFrame& StartFrame(uint32_t look = 259, const std::string& vendor = "",
                          DrawingViewFactory views = nullptr) {
        MainFrameSetup setup;
        setup.messages = &messages;
        setup.files = &files;
        setup.dialogs = &dialogs;
        setup.clipboard = &clipboard;
        setup.shell = &shell;
        setup.userSettingsFile = settingsFile();
        setup.autoSaveFolder = autoSaveFolder();
        setup.userDataFolder = userDataFolder();
        setup.vendorCode = vendor;
        setup.appLook = look;
        setup.drawingViews = std::move(views);
        setup.appCommands = appCommands;
        frame = std::make_unique<MainFrame>(std::move(setup));
        return *frame;
    }

    std::string settingsFile() const { return scratch_.File("Quillmar.conf"); }
    std::string autoSaveFolder() const { return scratch_.File("AutoSave") + "/"; }
    std::string userDataFolder() const { return scratch_.File("Documents/Quillmar"); }
    std::string File(const std::string& name) const { return scratch_.File(name); }
    const ScratchFolder& Scratch() const { return scratch_; }

    // A line from (x, 0) to (x + 10, 0) added as one undo step.
    static GObject* AddLine(QuillmarDoc& document, double x) {
        GKernovaActivation active(document);
        document.BeginChange();
        return document.AddObject(std::make_unique<GLine>(GeoVec3{x, 0, 0}, GeoVec3{x + 10, 0, 0}, "line"));
    }

    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    ScriptedDialogRunner dialogs;
    MemoryClipboardService clipboard;
    ScriptedShellService shell;
    AppCommands* appCommands = nullptr; // the Help commands and printing; null: not offered
    std::unique_ptr<MainFrame> frame;

private:
    ScratchFolder scratch_;
    UiLanguageScope language_;
    ProgramOptions savedOptions_;
};
