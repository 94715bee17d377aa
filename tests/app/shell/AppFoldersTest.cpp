// The install and user data folders, where file dialogs open, and the AutoSave folder at exit: only
// released autosave files go, the folder only when empty, and nothing outside it is ever reached.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppFolders.h"
#include "tests/support/SaveTestSupport.h"

namespace fs = std::filesystem;

TEST(AppFolders, TheInstallFolderComesFromTheEnvironmentTheSystemSettingOrBesideTheProgram) {
    const ScratchFolder tree("install_folder_tree");
    fs::create_directories(tree.Path() / "bin");
    fs::create_directories(tree.Path() / "share" / "quillmar");
    fs::create_directories(tree.Path() / "lonely" / "bin");
    const std::string bin = (tree.Path() / "bin").string();
    const std::string lonelyBin = (tree.Path() / "lonely" / "bin").string();
    const std::string share = (tree.Path() / "share" / "quillmar").string();

    struct Case {
        const char* why;
        InstallFolderSources sources;
        std::string expected;
    };
    const Case cases[] = {
        {"environment first", {"/opt/env", "/opt/system", bin}, "/opt/env"},
        {"system setting next", {"", "/opt/system", bin}, "/opt/system"},
        {"beside the program", {"", "", bin}, share},
        {"beside the program, a trailing slash", {"", "", bin + "/"}, share},
        {"no share folder beside the program: not set", {"", "", lonelyBin}, ""},
        {"nothing known: not set", {"", "", ""}, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ResolveInstallFolder(row.sources), row.expected);
    }
}

TEST(AppFolders, TheUserDataFolderFallsBackToTheInstallFolderAndNeverToTheRoot) {
    EXPECT_EQ(GetDocumentsFolder("/home/ann"), "/home/ann/Documents");
    EXPECT_EQ(GetDocumentsFolder(""), "");
    EXPECT_EQ(UserDataFolder("/home/ann/Documents", "/opt/q"), "/home/ann/Documents/Quillmar");
    EXPECT_EQ(UserDataFolder("", "/opt/q"), "/opt/q/Quillmar");
    EXPECT_EQ(UserDataFolder("", ""), "");
    EXPECT_EQ(AutoSaveFolder("/home/ann/Documents/Quillmar"), "/home/ann/Documents/Quillmar/AutoSave/");
}

TEST(ReleaseAutoSaveFolder, KeepsEveryFileNotReleasedAndTheFolderWithIt) {
    const ScratchFolder data("autosave_keeps");
    const fs::path autoSave = data.Path() / "AutoSave";
    fs::create_directories(autoSave / "sub");
    PutFileBytes((autoSave / "a.save").string(), "\".\"\n#DOCUMENT\n");
    PutFileBytes((autoSave / "sub" / "b.save").string(), "x");

    EXPECT_TRUE(ReleaseAutoSaveFolder(autoSave.string() + "/", {}));

    EXPECT_EQ(FileBytes((autoSave / "a.save").string()), "\".\"\n#DOCUMENT\n");
    EXPECT_TRUE(fs::exists(autoSave / "sub" / "b.save"));
}

TEST(ReleaseAutoSaveFolder, RemovesReleasedFilesAndThenTheEmptyFolder) {
    const ScratchFolder data("autosave_released");
    const fs::path autoSave = data.Path() / "AutoSave";
    fs::create_directories(autoSave);
    PutFileBytes((autoSave / "a.save").string(), "a");
    PutFileBytes((autoSave / "b.save").string(), "b");

    EXPECT_TRUE(ReleaseAutoSaveFolder(autoSave.string() + "/", {"a.save"}));
    EXPECT_FALSE(fs::exists(autoSave / "a.save"));
    EXPECT_TRUE(fs::exists(autoSave / "b.save"));

    EXPECT_TRUE(ReleaseAutoSaveFolder(autoSave.string() + "/", {"b.save"}));
    EXPECT_FALSE(fs::exists(autoSave));
    EXPECT_TRUE(fs::exists(data.Path()));
}

TEST(ReleaseAutoSaveFolder, NeverFollowsASymbolicLinkNorLeavesTheFolder) {
    const ScratchFolder data("autosave_links");
    const fs::path elsewhere = data.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    PutFileBytes((elsewhere / "a.save").string(), "the user's own");
    PutFileBytes((data.Path() / "outside.save").string(), "outside");

    // An AutoSave "folder" that is a link to another folder: nothing in it is ours.
    const fs::path linkedFolder = data.Path() / "AutoSaveLink";
    fs::create_directory_symlink(elsewhere, linkedFolder);
    EXPECT_TRUE(ReleaseAutoSaveFolder(linkedFolder.string() + "/", {"a.save"}));
    EXPECT_EQ(FileBytes((elsewhere / "a.save").string()), "the user's own");
    EXPECT_TRUE(fs::is_symlink(linkedFolder));

    // A released name that is a link goes as a link; names that would leave the folder are
    // passed over.
    const fs::path autoSave = data.Path() / "AutoSave";
    fs::create_directories(autoSave);
    fs::create_symlink(elsewhere / "a.save", autoSave / "link.save");
    EXPECT_TRUE(ReleaseAutoSaveFolder(autoSave.string(), {"link.save", "../outside.save", ".."}));
    EXPECT_EQ(FileBytes((elsewhere / "a.save").string()), "the user's own");
    EXPECT_EQ(FileBytes((data.Path() / "outside.save").string()), "outside");
    EXPECT_FALSE(fs::exists(autoSave));
}

TEST(ReleaseAutoSaveFolder, AFileInPlaceOfTheFolderIsLeftAlone) {
    const ScratchFolder data("autosave_file");
    PutFileBytes((data.Path() / "AutoSave").string(), "not a folder");
    EXPECT_TRUE(ReleaseAutoSaveFolder((data.Path() / "AutoSave").string(), {"a.save"}));
    EXPECT_EQ(FileBytes((data.Path() / "AutoSave").string()), "not a folder");
}

// A file dialog's first folder: the drawing's, then the last one used for the kind of file, then
// the user's data folder; a folder that is gone or a drawing without a folder of its own is passed
// over, so the working folder of the program is never where a file dialog opens by default.
TEST(FileDialogFolder, StartsBesideTheDrawingThenInTheLastFolderThenInTheUserDataFolder) {
    const ScratchFolder scratch("quillmar_dialog_folder");
    const std::string drawings = scratch.File("drawings");
    const std::string last = scratch.File("programs");
    std::filesystem::create_directories(drawings);
    std::filesystem::create_directories(last);
    const std::string data = scratch.File("Documents/Quillmar");
    const std::string gone = scratch.File("gone");
    const struct {
        const char* name;
        std::string drawing;
        std::string lastFolder;
        std::string expected;
    } rows[] = {
        {"a saved drawing's folder", drawings + "/part.riro", last, drawings},
        {"a new drawing: the last folder", "", last, last},
        {"a recovered drawing named without a folder", "Tmp", last, last},
        {"a drawing whose folder is gone", gone + "/part.riro", last, last},
        {"the last folder gone: the data folder", "", gone, data},
        {"no last folder: the data folder", "", "", data},
        {"a relative last folder is none", "", "programs", data},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileDialogFolder(row.drawing, row.lastFolder, data), row.expected);
    }
}

// The folder kept for a kind of file: read back as the last folder, apart from the other kinds,
// and the user's data folder made when a dialog is to open on it.
TEST(FileDialogPlace, KeepsTheChosenFoldersAndMakesTheDataFolderToOpenOn) {
    const ScratchFolder scratch("quillmar_dialog_place");
    const std::string settings = scratch.File("Quillmar.conf");
    const std::string data = scratch.File("Documents/Quillmar");
    const std::string pdfs = scratch.File("prints");
    fs::create_directories(pdfs);
    const FileDialogPlace prints{settings, kPrintFolderKey, data};
    const FileDialogPlace drawings{settings, kDrawingFolderKey, data};
    EXPECT_EQ(prints.StartFolder(""), data);
    EXPECT_TRUE(fs::is_directory(data));
    ASSERT_TRUE(prints.Keep(pdfs + "/plate.pdf"));
    EXPECT_EQ(prints.LastFolder(), pdfs);
    EXPECT_EQ(prints.StartFolder(""), pdfs);
    // Each kind keeps its own folder.
    EXPECT_EQ(drawings.StartFolder(""), data);
    // The drawing's own folder comes first.
    EXPECT_EQ(prints.StartFolder(data + "/part.riro"), data);
    ASSERT_TRUE(prints.Keep(data + "/other.pdf"));
    EXPECT_EQ(prints.LastFolder(), data);
    // Without a settings file nothing is kept.
    const FileDialogPlace none{"", kPrintFolderKey, data};
    EXPECT_TRUE(none.Keep(pdfs + "/plate.pdf"));
    EXPECT_EQ(none.LastFolder(), "");
}
