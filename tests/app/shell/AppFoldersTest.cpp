// The install and user data folders, and the AutoSave folder at exit: only released autosave
// files go, the folder only when empty, and nothing outside it is ever reached.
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
