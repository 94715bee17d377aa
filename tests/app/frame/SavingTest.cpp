// Saving drawings through the main frame: the native extension, the AutoSave folder refused,
// numbered revisions, a failed save, the question before closing, and the autosave files, which
// leave the history and the modified state alone, never share a name, and go when their drawing
// is saved or dropped.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/frame/DocumentSaving.h"
#include "tests/app/frame/FrameFixture.h"

namespace fs = std::filesystem;

namespace {

// The bytes after the first line of a file.
std::string AfterFirstLine(const std::string& bytes) {
    return bytes.substr(bytes.find('\n') + 1);
}

std::string FirstLine(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\n') + 1);
}

} // namespace

TEST_F(FrameTest, SaveGivesTheNativeExtensionAndKeepsTheOldExtensionInTheName) {
    struct Case {
        const char* why;
        const char* opened;
        const char* saved;
        const char* title;
    };
    const Case cases[] = {
        {"a DXF file is never overwritten", "part.dxf", "part(dxf).riro", "part(dxf)"},
        {"the extension counts case", "part.RIRO", "part(RIRO).riro", "part(RIRO)"},
        {"a native file is saved in place", "part.riro", "part.riro", "part"},
    };
    MainFrame& main = StartFrame();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        QuillmarDoc& document = main.NewDocument();
        document.SetPathName(File(row.opened));
        AddLine(document, 0);
        ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
        EXPECT_TRUE(fs::exists(File(row.saved)));
        EXPECT_EQ(document.PathName(), File(row.saved));
        EXPECT_EQ(document.Title(), row.title);
        EXPECT_FALSE(document.IsModified());
        main.RunCommand(CommandId::FileClose);
    }
    EXPECT_FALSE(fs::exists(File("part.dxf")));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FrameTest, SaveAsIntoTheAutoSaveFolderIsRefusedAndWritesNothing) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    AddLine(document, 0);
    fs::create_directories(autoSaveFolder());
    files.answers = {autoSaveFolder() + "mine.riro"};
    main.RunCommand(CommandId::FileSaveAs);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 8926);
    EXPECT_EQ(messages.shown[0].text, "Saving files in autosave-folder is not allowed");
    EXPECT_TRUE(fs::is_empty(autoSaveFolder()));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.Title(), "*Quillmar1");
    // The dialog proposed the title with the native extension.
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].proposedPath, "Quillmar1.riro");
    EXPECT_EQ(files.asked[0].defaultSuffix, "riro");
}

// The drawings' file dialogs never open in the program's working folder: the first Save As of a
// new drawing opens in the user's data folder (made for it), File > Open beside the active
// drawing, and a drawing without a file where a drawing was last chosen.
TEST_F(FrameTest, TheDrawingsFileDialogsOpenBesideTheDrawingElseInTheLastFolderElseInTheDataFolder) {
    MainFrame& main = StartFrame();
    const std::string work = File("work");
    fs::create_directories(work);
    QuillmarDoc& first = main.NewDocument();
    AddLine(first, 0);
    files.answers = {work + "/plate.riro", "", ""};
    ASSERT_TRUE(main.RunCommand(CommandId::FileSaveAs));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].folder, userDataFolder());
    EXPECT_TRUE(fs::is_directory(userDataFolder()));
    ASSERT_EQ(first.PathName(), work + "/plate.riro");
    ASSERT_TRUE(main.RunCommand(CommandId::FileOpen));
    ASSERT_EQ(files.asked.size(), 2u);
    EXPECT_EQ(files.asked[1].folder, work) << "beside the active drawing";
    main.NewDocument();
    ASSERT_TRUE(main.RunCommand(CommandId::FileOpen));
    ASSERT_EQ(files.asked.size(), 3u);
    EXPECT_EQ(files.asked[2].folder, work) << "where a drawing was last chosen";
    EXPECT_TRUE(messages.shown.empty());
}

// The imports and CNC Configuration > Open, as the first file dialog of the run, open in the
// user's data folder (made for them), never in the program's working folder.
TEST_F(FrameTest, TheImportsAndTheConfigurationsOpenStartInTheDataFolder) {
    const CommandId commands[] = {CommandId::ImportDxf, CommandId::ImportHpgl, CommandId::ImportSvg,
                                  CommandId::ImportPoints, CommandId::ConfigOpen};
    for (const CommandId command : commands) {
        SCOPED_TRACE(static_cast<int>(command));
        fs::remove_all(userDataFolder());
        files.asked.clear();
        MainFrame& main = StartFrame();
        ASSERT_TRUE(main.RunCommand(command)); // cancelled: nothing is read
        ASSERT_EQ(files.asked.size(), 1u);
        EXPECT_EQ(files.asked[0].folder, userDataFolder());
        EXPECT_TRUE(fs::is_directory(userDataFolder()));
        frame.reset();
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FrameTest, ReviseSavesTheNextFreeNumberAndLeavesTheOlderFilesAndRemovesTheAutosave) {
    PutFileBytes(File("part_V1.riro"), "version one\n");
    MainFrame& main = StartFrame();
    {
        QuillmarDoc& first = main.NewDocument();
        AddLine(first, 0);
        first.SetPathName(File("part.riro"));
        ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
        main.RunCommand(CommandId::FileClose);
    }
    const std::string original = FileBytes(File("part.riro"));
    ASSERT_TRUE(main.OpenDocument(File("part.riro")));
    QuillmarDoc& document = *main.Documents().front();
    gProgramOptions.revise = true;
    AddLine(document, 20);
    main.AutosaveAll();
    const std::string autosave = main.Autosaves().FileOf(document);
    ASSERT_TRUE(fs::exists(autosave));

    ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
    EXPECT_TRUE(fs::exists(File("part_V2.riro")));
    EXPECT_EQ(document.PathName(), File("part_V2.riro"));
    EXPECT_EQ(document.Title(), "part_V2");
    EXPECT_EQ(FileBytes(File("part.riro")), original);
    EXPECT_EQ(FileBytes(File("part_V1.riro")), "version one\n");
    EXPECT_FALSE(fs::exists(autosave));
}

TEST_F(FrameTest, FailedSaveIsReportedKeepsTheOldFileAndTheDrawingModified) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    PutFileBytes(File("part.riro"), "the old drawing\n");
    document.SetPathName(File("part.riro"));
    for (int i = 0; i < 200; ++i)
        AddLine(document, 20.0 * i);
    {
        // A medium that takes no more than 64 bytes per file.
        const FileSizeLimit limit(64);
        main.RunCommand(CommandId::FileSave);
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 8927);
    EXPECT_EQ(FileBytes(File("part.riro")), "the old drawing\n");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.Title(), "*part");
    // No temporary file of the failed write is left beside it.
    for (const std::string& name : Scratch().Names())
        EXPECT_TRUE(name == "part.riro" || name == "Quillmar.conf") << name;
}

TEST_F(FrameTest, SaveModifiedYesSavesNoDropsCancelKeeps) {
    MainFrame& main = StartFrame();
    const SavingServices services{messages, files, main.Autosaves()};
    QuillmarDoc& document = main.NewDocument();
    EXPECT_TRUE(SaveModified(document, services)) << "a clean drawing closes without a question";
    EXPECT_TRUE(messages.shown.empty());
    AddLine(document, 0);
    messages.answers = {MessageAnswer::Cancel, MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::No};
    EXPECT_FALSE(SaveModified(document, services));
    // Yes without a path: the save dialog, cancelled, keeps the drawing open.
    EXPECT_FALSE(SaveModified(document, services));
    files.answers = {File("named")};
    EXPECT_TRUE(SaveModified(document, services));
    EXPECT_TRUE(fs::exists(File("named.riro")));
    EXPECT_FALSE(document.IsModified());
    AddLine(document, 30);
    EXPECT_TRUE(SaveModified(document, services));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(messages.shown.at(0).text, "The model\n\n\"Quillmar1\"\n\nis not saved. Save before Exit?");
}

TEST_F(FrameTest, AutosaveWritesTheSavedBytesAndLeavesHistoryAndModifiedStateAlone) {
    MainFrame& main = StartFrame();
    {
        QuillmarDoc& draft = main.NewDocument();
        AddLine(draft, 0);
        draft.SetPathName(File("rect.riro"));
        ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
        main.RunCommand(CommandId::FileClose);
    }
    ASSERT_TRUE(main.OpenDocument(File("rect.riro")));
    QuillmarDoc& document = *main.Documents().front();
    AddLine(document, 20);
    AddLine(document, 40);
    main.RunCommand(CommandId::EditUndo);
    ASSERT_EQ(document.RedoCount(), 1u);
    const uint32_t undos = document.UndoCount();

    main.AutosaveAll();
    EXPECT_EQ(document.RedoCount(), 1u);
    EXPECT_EQ(document.UndoCount(), undos);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.Title(), "*rect");
    const std::vector<std::string> names = [&] {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(autoSaveFolder()))
            all.push_back(entry.path().filename().string());
        return all;
    }();
    ASSERT_EQ(names, std::vector<std::string>{"rect.save"});
    const std::string autosave = FileBytes(autoSaveFolder() + "rect.save");
    EXPECT_EQ(FirstLine(autosave), "\"" + File("rect.riro") + "\"\n");

    // The rest is what File > Save writes of the same drawing.
    main.RunCommand(CommandId::FileSave);
    EXPECT_EQ(AfterFirstLine(autosave), FileBytes(File("rect.riro")));
    main.RunCommand(CommandId::EditRedo);
    EXPECT_EQ(document.RedoCount(), 0u);
}

TEST_F(FrameTest, TwoDrawingsOfTheSameNameFromTwoFoldersGetTwoAutosaves) {
    MainFrame& main = StartFrame();
    for (const char* folder : {"a", "b"}) {
        fs::create_directories(File(folder));
        QuillmarDoc& document = main.NewDocument();
        AddLine(document, 0);
        document.SetPathName(File(std::string(folder) + "/part.riro"));
        ASSERT_TRUE(main.RunCommand(CommandId::FileSave));
        AddLine(document, 20);
    }
    main.AutosaveAll();
    std::vector<std::string> firstLines;
    for (const auto& entry : fs::directory_iterator(autoSaveFolder()))
        firstLines.push_back(FirstLine(FileBytes(entry.path().string())));
    std::sort(firstLines.begin(), firstLines.end());
    EXPECT_EQ(firstLines, (std::vector<std::string>{"\"" + File("a/part.riro") + "\"\n",
                                                    "\"" + File("b/part.riro") + "\"\n"}));
    // A second period writes the same two files again, not two more.
    AddLine(*main.Documents().front(), 60);
    main.AutosaveAll();
    EXPECT_EQ(std::distance(fs::directory_iterator(autoSaveFolder()), fs::directory_iterator()), 2);
}

TEST_F(FrameTest, ADrawingNeverSavedIsAutosavedWithTheDotAndACleanOneNotAtAll) {
    MainFrame& main = StartFrame();
    QuillmarDoc& clean = main.NewDocument();
    QuillmarDoc& changed = main.NewDocument();
    AddLine(changed, 0);
    main.AutosaveAll();
    EXPECT_TRUE(main.Autosaves().FileOf(clean).empty());
    EXPECT_EQ(FirstLine(FileBytes(main.Autosaves().FileOf(changed))), "\".\"\n");
}

TEST_F(FrameTest, AFailedAutosaveIsReportedOnceAndLeavesTheDrawingModified) {
    // A file where the AutoSave folder should be: nothing can be written into it.
    PutFileBytes(File("AutoSave"), "not a folder\n");
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    AddLine(document, 0);
    main.AutosaveAll();
    main.AutosaveAll();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 8928);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(FileBytes(File("AutoSave")), "not a folder\n");
}
