// The settings files at start-up and exit: the folders each is read from and written to, the
// machine list's active machine, the files that could not be written and the message naming
// them, damaged files kept, failed writes that keep the older file, and the decimal point under a
// German locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/SettingsFiles.h"
#include "app/StaticTables.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "drafting/fonts/GVFont.h"
#include "model/ProgramOptions.h"
#include "shapes/AirfoilList.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/support/ZkvTestFile.h"

namespace fs = std::filesystem;

namespace {

// Every test starts and ends with the records in their start state, in English.
class SettingsFilesTest : public testing::Test {
protected:
    SettingsFilesTest() : scratch_("settings_files"), language_(1) {
        InitProcessState();
        documents = (scratch_.Path() / "Documents").string();
        userData = documents + "/Quillmar";
        install = (scratch_.Path() / "install").string();
        fs::create_directories(documents);
        fs::create_directories(install);
    }
    ~SettingsFilesTest() override { InitProcessState(); }

    std::string Folder(const std::string& name) const {
        const fs::path folder = scratch_.Path() / name;
        fs::create_directories(folder);
        return folder.string();
    }

    // The file of the current technology data with one tool of that name, in the folder.
    static void PutTechnology(const std::string& folder, const std::string& toolName) {
        gToolTable = CNCToolTable();
        gToolTable.editTool.name = toolName;
        gToolTable.AddTool();
        ASSERT_TRUE(CNCTechnologySaveToFolder(folder));
        gToolTable = CNCToolTable();
    }

    std::string documents;
    std::string userData;
    std::string install;

private:
    ScratchFolder scratch_;
    UiLanguageScope language_;
};

// The names in the folder, sorted: a temporary file left behind shows here.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(SettingsFilesTest, AFreshExitCreatesTheUserDataFolderWithTechnologyConfigurationAndOptions) {
    const SettingsLoad load = LoadSettingsFiles(userData, install);
    EXPECT_TRUE(load.unreadable.empty());
    EXPECT_FALSE(load.machineListRead);
    EXPECT_EQ(gProgramOptions.path_config, userData);
    EXPECT_EQ(gProgramOptions.path_techno, userData);

    EXPECT_TRUE(SaveSettingsFiles(userData, load).empty());

    // No machine list without a machine, and no temporary file left behind.
    EXPECT_EQ(NamesIn(userData),
              (std::vector<std::string>{"Quillmar.ccnf", "Quillmar.copt", "Quillmar.ctcl"}));
    const std::string technology = FileBytes(userData + "/Quillmar.ctcl");
    EXPECT_EQ(technology.rfind("#TOOLLIST", 0), 0u);
    const std::size_t changer = technology.find("#TOOLCHANGER");
    ASSERT_NE(changer, std::string::npos);
    EXPECT_LT(changer, technology.find("#MATLIST"));
    const std::string configuration = FileBytes(userData + "/Quillmar.ccnf");
    EXPECT_EQ(configuration.rfind("#CNCCONFIG", 0), 0u);
    EXPECT_NE(configuration.find("#END"), std::string::npos);
    EXPECT_EQ(FileBytes(userData + "/Quillmar.copt").rfind("#OPTIONS", 0), 0u);
}

TEST_F(SettingsFilesTest, EachFileIsReadFromTheFirstFolderThatHoldsIt) {
    // Options only in the install folder.
    gProgramOptions.max_undos = 7;
    gProgramOptions.path_techno = Folder("techno");
    ASSERT_TRUE(ProgramOptionsSave(gProgramOptions, install + "/Quillmar.copt"));
    const std::string installOptions = FileBytes(install + "/Quillmar.copt");
    // The technology folder wins over the user data folder.
    fs::create_directories(userData);
    PutTechnology(userData, "UserTool");
    PutTechnology(Folder("techno"), "TechnoTool");
    // A machine list is never taken from the install folder; the configuration is.
    gCNCMachineList.edit = CNCMachine();
    gCNCMachineList.Add();
    ASSERT_TRUE(CNCMachineListSaveToFolder(install));
    gCNCConfig.feed_unit = 0;
    ASSERT_TRUE(gCNCConfig.Save(install + "/Quillmar.ccnf"));
    InitProcessState();

    const SettingsLoad load = LoadSettingsFiles(userData, install);

    EXPECT_TRUE(load.unreadable.empty());
    EXPECT_EQ(gProgramOptions.max_undos, 7);
    EXPECT_NE(gToolTable.FindByName("TechnoTool"), nullptr);
    EXPECT_EQ(gToolTable.FindByName("UserTool"), nullptr);
    EXPECT_FALSE(load.machineListRead);
    EXPECT_EQ(gCNCMachineList.Count(), 0);
    EXPECT_EQ(gCNCConfig.feed_unit, 0);

    // Options go into the user data folder only; the install folder's file stays as it was.
    EXPECT_TRUE(SaveSettingsFiles(userData, load).empty());
    EXPECT_EQ(FileBytes(install + "/Quillmar.copt"), installOptions);
    EXPECT_NE(FileBytes(userData + "/Quillmar.copt").find("max_undos"), std::string::npos);
    EXPECT_TRUE(fs::exists(Folder("techno") + "/Quillmar.ctcl"));
    EXPECT_FALSE(fs::exists(userData + "/Quillmar.cmac"));
}

TEST_F(SettingsFilesTest, TheActiveMachineOfTheListIsInUseAndTakesItBackAtExit) {
    fs::create_directories(userData);
    gCNCMachineList.edit = CNCMachine();
    gCNCMachineList.edit.name = "Router";
    gCNCMachineList.edit.config.machine = "Router";
    gCNCMachineList.Add();
    gCNCMachineList.edit.name = "Lathe";
    gCNCMachineList.edit.config.machine = "Lathe";
    gCNCMachineList.edit.config.feed_unit = 3;
    gCNCMachineList.edit.changer.Resize(4);
    gCNCMachineList.Add();
    gCNCMachineList.SetActive(1);
    ASSERT_TRUE(CNCMachineListSaveToFolder(userData));
    // A configuration file beside the list is not read, but still written at exit.
    gCNCConfig.feed_unit = 1;
    ASSERT_TRUE(gCNCConfig.Save(userData + "/Quillmar.ccnf"));
    InitProcessState();

    const SettingsLoad load = LoadSettingsFiles(userData, install);
    ASSERT_TRUE(load.machineListRead);
    EXPECT_EQ(gCNCConfig.feed_unit, 3);
    EXPECT_EQ(gToolTable.changer.Size(), 4);

    gCNCConfig.feed_unit = 0;
    EXPECT_TRUE(SaveSettingsFiles(userData, load).empty());
    InitProcessState();
    ASSERT_TRUE(LoadSettingsFiles(userData, install).machineListRead);
    ASSERT_EQ(gCNCMachineList.Count(), 2);
    EXPECT_EQ(gCNCMachineList.items[1].name, "Lathe");
    EXPECT_EQ(gCNCMachineList.items[1].config.feed_unit, 0);
    EXPECT_EQ(gCNCMachineList.items[0].config.feed_unit, CNCConfig().feed_unit);
    CNCConfig written;
    written.feed_unit = 4;
    ASSERT_TRUE(GReadSettingsFile(userData + "/Quillmar.ccnf",
                                  [&](FILE* stream) { return CNCConfigFileRead(written, stream); }));
    EXPECT_EQ(written.feed_unit, 0);
}

TEST_F(SettingsFilesTest, AMissingConfigurationFolderIsReplacedForThisExitOnly) {
    const SettingsLoad load = LoadSettingsFiles(userData, install);
    gProgramOptions.path_config = Folder("gone") + "/removed";
    EXPECT_TRUE(SaveSettingsFiles(userData, load).empty());
    EXPECT_TRUE(fs::exists(userData + "/Quillmar.ccnf"));
    EXPECT_EQ(gProgramOptions.path_config, Folder("gone") + "/removed");
}

TEST_F(SettingsFilesTest, FilesThatCannotBeWrittenAreNamedInOrderWithTheirKinds) {
    // The user data folder is a file: nothing can be written, neither in a technology folder
    // that does not exist nor in the user data folder it falls back to.
    PutFileBytes(userData, "a file where the folder should be");
    const SettingsLoad load = LoadSettingsFiles(userData, install);
    gProgramOptions.path_techno = "/nonexistent/x";

    const std::vector<SettingsFileProblem> problems = SaveSettingsFiles(userData, load);

    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].kind, SettingsFileKind::Technology);
    EXPECT_EQ(problems[1].kind, SettingsFileKind::Configuration);
    EXPECT_EQ(problems[2].kind, SettingsFileKind::Options);
    EXPECT_EQ(gProgramOptions.path_techno, userData);
    // Each file with its reason: the folder that could not be made.
    const std::string reason = "\tthe folder " + userData + " cannot be made: ";
    for (const SettingsFileProblem& problem : problems) {
        EXPECT_FALSE(problem.kept);
        EXPECT_EQ(("\t" + problem.reason).rfind(reason, 0), 0u) << problem.reason;
    }
    EXPECT_EQ(SettingsFilesNotWrittenText(problems, 1),
              "The following Files could not be written:\n\t" + userData + "/Quillmar.ctcl" +
                  "\t (Tool List and Material Storage)\n\t" + problems[0].reason + "\n" + userData +
                  "/Quillmar.ccnf" + "\t (G-Code and Machine Configuration)\n\t" + problems[1].reason + "\n" +
                  userData + "/Quillmar.copt" + "\t (Program Options and Colors)\n\t" + problems[2].reason + "\n");
    EXPECT_EQ(SettingsFilesNotWrittenText(problems, 0),
              "Folgende Dateien konnten nicht gespeichert werden:\n\t" + userData + "/Quillmar.ctcl" +
                  "\t (Werkzeugliste/Materialspeicher)\n\t" + problems[0].reason + "\n" + userData +
                  "/Quillmar.ccnf" + "\t(G-Code-/Maschinenkonfiguration)\n\t" + problems[1].reason + "\n" +
                  userData + "/Quillmar.copt" + "\t (Programmoptionen/Farben)\n\t" + problems[2].reason + "\n");
    EXPECT_EQ(FileBytes(userData), "a file where the folder should be");
    EXPECT_TRUE(SettingsFilesNotWrittenText({}, 1).empty());
}

TEST_F(SettingsFilesTest, AFileThatCouldNotBeReadIsNotOverwrittenWithDefaultsButNamed) {
    fs::create_directories(userData);
    // A value that is no number, and a machine list cut short inside its first machine.
    const std::string damagedConfiguration = "#CNCCONFIG\n\tfeed_unit mm\n#END\n";
    const std::string damagedMachines = "#MACHINELIST\n#MACHINE\n";
    PutFileBytes(userData + "/Quillmar.ccnf", damagedConfiguration);
    PutFileBytes(userData + "/Quillmar.cmac", damagedMachines);

    const SettingsLoad load = LoadSettingsFiles(userData, install);
    ASSERT_NE(load.Unreadable(SettingsFileKind::Configuration), nullptr);
    ASSERT_NE(load.Unreadable(SettingsFileKind::MachineList), nullptr);
    const std::vector<SettingsFileProblem> problems = SaveSettingsFiles(userData, load);

    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].kind, SettingsFileKind::Configuration);
    EXPECT_EQ(problems[0].path, userData + "/Quillmar.ccnf");
    EXPECT_EQ(problems[1].kind, SettingsFileKind::MachineList);
    EXPECT_EQ(problems[1].path, userData + "/Quillmar.cmac");
    // Kept on purpose, with the reader's reason: no write was tried.
    for (const SettingsFileProblem& problem : problems) {
        EXPECT_TRUE(problem.kept);
        EXPECT_EQ(problem.reason, load.Unreadable(problem.kind)->reason);
        EXPECT_EQ(problem.reason.rfind(problem.path + ":", 0), 0u) << problem.reason;
    }
    EXPECT_EQ(SettingsFilesNotWrittenText(problems, 1),
              "These settings files were kept unchanged, since they could not be read at start-up:\n" + userData +
                  "/Quillmar.ccnf\t (G-Code and Machine Configuration)\n\t" + problems[0].reason + "\n" +
                  userData + "/Quillmar.cmac\t (Machine List)\n\t" + problems[1].reason + "\n");
    EXPECT_EQ(FileBytes(userData + "/Quillmar.ccnf"), damagedConfiguration);
    EXPECT_EQ(FileBytes(userData + "/Quillmar.cmac"), damagedMachines);
    EXPECT_TRUE(fs::exists(userData + "/Quillmar.copt"));
    EXPECT_TRUE(fs::exists(userData + "/Quillmar.ctcl"));
}

// The folder a write at exit or a save elsewhere needs is made; where a file blocks it, the
// reason names the file.
TEST_F(SettingsFilesTest, AFolderThatTakesNoFileIsNamedWithItsReason) {
    EXPECT_EQ(FolderWriteProblem(userData), "") << "a missing folder under one that takes files can be made";
    EXPECT_EQ(FolderWriteProblem(documents), "");
    PutFileBytes(documents + "/blocked", "a file");
    EXPECT_EQ(FolderWriteProblem(documents + "/blocked"), documents + "/blocked is a file, not a folder");
    EXPECT_EQ(FolderWriteProblem(documents + "/blocked/Quillmar"), documents + "/blocked is a file, not a folder");
    EXPECT_EQ(FolderWriteProblem(""), "there is no folder");

    gProgramOptions.grid = 3.5;
    const std::string deep = documents + "/a/b/options.copt";
    ASSERT_TRUE(SaveSettingsFileAs(SettingsFileKind::Options, deep).IsComplete());
    EXPECT_NE(FileBytes(deep).find("3.5"), std::string::npos);
    const GFileWrite blocked = SaveSettingsFileAs(SettingsFileKind::Options, documents + "/blocked/x.copt");
    EXPECT_EQ(blocked.problem.rfind("the folder " + documents + "/blocked cannot be made: ", 0), 0u) << blocked.problem;
}

TEST_F(SettingsFilesTest, AWriteThatFailsOnTheWayKeepsTheOlderFile) {
    SettingsLoad load = LoadSettingsFiles(userData, install);
    ASSERT_TRUE(SaveSettingsFiles(userData, load).empty());
    const std::string options = FileBytes(userData + "/Quillmar.copt");
    const std::string configuration = FileBytes(userData + "/Quillmar.ccnf");
    gProgramOptions.max_undos = 9;
    gCNCConfig.feed_unit = 0;

    std::vector<SettingsFileProblem> problems;
    {
        // Every file is longer than this: each write fails part way, as on a full disk.
        const FileSizeLimit limit(64);
        problems = SaveSettingsFiles(userData, load);
    }
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[2].kind, SettingsFileKind::Options);
    EXPECT_EQ(FileBytes(userData + "/Quillmar.copt"), options);
    EXPECT_EQ(FileBytes(userData + "/Quillmar.ccnf"), configuration);
    EXPECT_EQ(NamesIn(userData),
              (std::vector<std::string>{"Quillmar.ccnf", "Quillmar.copt", "Quillmar.ctcl"}));
}

TEST_F(SettingsFilesTest, AGermanNumericLocaleWritesTheSameBytes) {
    const SettingsLoad load = LoadSettingsFiles(userData, install);
    gProgramOptions.grid = 2.5;
    std::vector<std::string> first;
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        ASSERT_TRUE(SaveSettingsFiles(userData, load).empty());
        std::vector<std::string> bytes;
        for (const char* name : {"/Quillmar.copt", "/Quillmar.ctcl", "/Quillmar.ccnf"})
            bytes.push_back(FileBytes(userData + name));
        if (first.empty())
            first = bytes;
        else
            EXPECT_EQ(bytes, first);
    });
    EXPECT_NE(first.at(0).find("2.5"), std::string::npos);
}

// Writes the bytes into a new file, with the folders it needs.
void WriteFile(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

TEST_F(SettingsFilesTest, AirfoilsComeFromTheLibraryThenTheUserDataFolderThenTheInstallFolder) {
    // A profile of five points; its first line is no pair of counts.
    const auto profile = [](const std::string& name, const std::string& y) {
        return name + "\n1.0 0.001\n0.5 " + y + "\n0.0 0.0\n0.5 -" + y + "\n1.0 -0.001\n";
    };
    const std::string library = Folder("profiles") + "/library.txt";
    WriteFile(library, profile("First", "0.05") + "#\n" + profile("Second", "0.06"));
    // In name order within each folder; a name listed already adds nothing.
    WriteFile(install + "/Airfoil/a.dat", profile("Second", "0.09"));
    WriteFile(install + "/Airfoil/b.dat", profile("Third", "0.07"));
    WriteFile(install + "/Airfoil/c.dat", profile("Fifth", "0.03"));
    WriteFile(userData + "/Airfoil/y.dat", profile("Third", "0.04"));
    WriteFile(userData + "/Airfoil/z.dat", profile("Fourth", "0.08"));

    AirfoilListClear();
    SettingsLoad load = LoadSettingsFiles(userData, install);
    gProgramOptions.path_airfoils = library;
    ASSERT_TRUE(SaveSettingsFiles(userData, load).empty());
    InitProcessState();
    AirfoilListClear();

    load = LoadSettingsFiles(userData, install);
    EXPECT_EQ(gProgramOptions.path_airfoils, library);
    EXPECT_EQ(gAirfoilFolder, userData + "/Airfoil");
    struct Listed {
        const char* name;
        double y; // of the second point: which file the profile came from
    };
    const Listed expected[] = {
        {"First", 0.05}, {"Second", 0.06}, {"Third", 0.04}, {"Fourth", 0.08}, {"Fifth", 0.03}};
    ASSERT_EQ(AirfoilListCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(AirfoilListName(static_cast<uint32_t>(i)), expected[i].name);
        ASSERT_EQ(gAirfoilList[i].points.size(), 5u);
        EXPECT_DOUBLE_EQ(gAirfoilList[i].points[1].y, expected[i].y);
    }
    AirfoilListClear();
}

// Start-up only names the stroke font folders: their files are read when a stroke font is first
// needed, so that a first window without stroke text does not wait for them.
TEST_F(SettingsFilesTest, StrokeFontFilesAreReadAtTheFirstUseOfTheFontsAfterStartUp) {
    ZkvFile font;
    font.SetPoints('C', {0x85, 0x83, 10, 21});
    const std::vector<uint8_t> bytes = font.Bytes();
    LoadSettingsFiles(userData, install);
    WriteFile(install + "/ZKV/ArrivedAfterStartUp.zkv", std::string(bytes.begin(), bytes.end()));
    const VectorFontEntry* arrived = VectorFonts().Find("ArrivedAfterStartUp");
    ASSERT_NE(arrived, nullptr);
    EXPECT_FALSE(arrived->glyphs['C'].StrokeList().empty());
}

TEST_F(SettingsFilesTest, StrokeFontsComeFromTheUserDataFolderThenTheInstallFolder) {
    const auto fontBytes = [](int code) {
        ZkvFile font;
        font.SetPoints(code, {0x85, 0x83, 10, 21});
        const std::vector<uint8_t> bytes = font.Bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    // The user's "Workshop" draws only a B, the install folder's only an A.
    WriteFile(userData + "/ZKV/Workshop.zkv", fontBytes('B'));
    WriteFile(install + "/ZKV/Workshop.zkv", fontBytes('A'));
    WriteFile(install + "/ZKV/Bench.zkv", fontBytes('A'));

    LoadSettingsFiles(userData, install);
    const VectorFontEntry* workshop = VectorFonts().Find("Workshop");
    ASSERT_NE(workshop, nullptr);
    EXPECT_FALSE(workshop->glyphs['B'].StrokeList().empty()) << "the user's font";
    EXPECT_TRUE(workshop->glyphs['A'].StrokeList().empty());
    ASSERT_NE(VectorFonts().Find("Bench"), nullptr) << "the install folder's font the user lacks";
    const std::vector<std::string> names = VectorFontListNames();
    EXPECT_EQ(names.front(), "Standard") << "the built-in fonts come first";
    const auto user = std::find(names.begin(), names.end(), "Workshop");
    const auto shipped = std::find(names.begin(), names.end(), "Bench");
    ASSERT_NE(shipped, names.end());
    EXPECT_LT(user, shipped) << "the user data folder's fonts before the install folder's";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Workshop"), 1);
}
