// Damaged settings files read the way the program reads them, from a folder: each is a problem
// naming the file and the line, and nothing in memory (machines, technology data, the active
// configuration, the options) is replaced by what little of the file could be read.
#include "cncconfig/CNCSettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "kernel/GeoSegCurveFactory.h"
#include "model/ProgramOptions.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The options and the tolerances that a complete options read sets, restored on every path.
class OptionsScope {
public:
    OptionsScope() : options_(gProgramOptions), chord_(gChordTolerance), arcFit_(gArcFitTolerance) {}
    ~OptionsScope() {
        gProgramOptions = options_;
        gChordTolerance = chord_;
        gArcFitTolerance = arcFit_;
    }
    OptionsScope(const OptionsScope&) = delete;
    OptionsScope& operator=(const OptionsScope&) = delete;

private:
    ProgramOptions options_;
    double chord_;
    double arcFit_;
};

std::string WrittenBy(const std::function<bool(FILE*)>& writer) {
    TestTextStream stream;
    EXPECT_TRUE(writer(stream.get()));
    return stream.Contents();
}

// Everything a settings read may replace, in its written form.
std::string Memory() {
    return WrittenBy(CNCMachineListWrite) + WrittenBy(CNCTechnologyWrite) +
           WrittenBy([](FILE* stream) { return gCNCConfig.Write(stream); }) +
           WrittenBy([](FILE* stream) { return ProgramOptionsWrite(gProgramOptions, stream); }) +
           std::to_string(gChordTolerance) + std::to_string(gArcFitTolerance);
}

// What the user has before the reads: none of it equals what the files hold.
void FillMemory() {
    TestTextStream technology(ReadCncconfigFixture("technology_mill6.ctcl"));
    ASSERT_TRUE(CNCTechnologyRead(technology.get()));
    gToolTable.materials.editMaterial.name = "Oak";
    gToolTable.materials.Add();
    CNCMachine router{CNCMachineUnbound{}};
    router.name = router.config.machine = "Router";
    router.active = true;
    router.config.rev_max = 24000;
    router.changer.slots = {1, 0, 3};
    CNCMachine laser{CNCMachineUnbound{}};
    laser.name = laser.config.machine = "Laser";
    gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
    gCNCMachineList.items = {router, laser};
    gCNCMachineList.Renumber();
    gCNCConfig.machine = "Active";
    gCNCConfig.rev_max = 18000;
    gProgramOptions.max_undos = 30;
    gProgramOptions.grid = 2.5;
}

// Texts of each kind as the program writes them, from records that differ from memory.
struct GoodTexts {
    std::string machineList;
    std::string configuration;
    std::string technology;
    std::string options;
};

GoodTexts MakeGoodTexts() {
    TechnologyScope technologyScope;
    OptionsScope optionsScope;
    GoodTexts texts;
    CNCMachine mill{CNCMachineUnbound{}};
    mill.name = mill.config.machine = "Mill";
    mill.active = true;
    mill.config.SetMacros(std::make_unique<CNCMacro>("@PARK", "G53 Z0", true));
    mill.changer.slots = {2, 1};
    CNCMachine lathe{CNCMachineUnbound{}};
    lathe.name = lathe.config.machine = "Lathe";
    gCNCMachineList.items = {mill, lathe};
    gCNCMachineList.Renumber();
    texts.machineList = WrittenBy(CNCMachineListWrite);
    CNCConfig configuration;
    configuration.machine = "Other";
    texts.configuration = WrittenBy([&](FILE* stream) { return configuration.Write(stream); });
    texts.technology = ReadCncconfigFixture("technology_mill6.ctcl");
    ProgramOptions options;
    options.grid = 5.0;
    texts.options = WrittenBy([&](FILE* stream) { return ProgramOptionsWrite(options, stream); });
    return texts;
}

enum class Kind { MachineList, Configuration, Technology, Options };

// The way the program reads a file of the kind from its stream.
GSettingsRead ReadStream(Kind kind, FILE* stream) {
    switch (kind) {
    case Kind::MachineList:
        return CNCMachineListRead(stream);
    case Kind::Technology:
        return CNCTechnologyRead(stream);
    case Kind::Configuration:
        return CNCConfigFileRead(gCNCConfig, stream);
    case Kind::Options:
        return ProgramOptionsRead(gProgramOptions, stream);
    }
    return {};
}

// What a read of the kind may replace, in its written form.
std::string TargetOf(Kind kind) {
    switch (kind) {
    case Kind::MachineList:
        return WrittenBy(CNCMachineListWrite);
    case Kind::Technology:
        return WrittenBy(CNCTechnologyWrite);
    case Kind::Configuration:
        return WrittenBy([](FILE* stream) { return gCNCConfig.Write(stream); });
    case Kind::Options:
        return WrittenBy([](FILE* stream) { return ProgramOptionsWrite(gProgramOptions, stream); }) +
               std::to_string(gChordTolerance) + std::to_string(gArcFitTolerance);
    }
    return {};
}

// The folder of the files and the way the program reads each kind.
class SettingsFolder {
public:
    // A folder of this test and this process: tests run side by side in other processes.
    SettingsFolder()
        : root_(std::filesystem::path(::testing::TempDir()) /
                ("quillmar_settings_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~SettingsFolder() { std::filesystem::remove_all(root_); }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    // Writes the text as the file of the kind and reads it; `path` is the file written.
    GSettingsRead Read(Kind kind, const std::string& text, std::string& path) const {
        const char* name = kind == Kind::MachineList     ? "Quillmar.cmac"
                           : kind == Kind::Technology    ? "Quillmar.ctcl"
                           : kind == Kind::Configuration ? "Quillmar.ccnf"
                                                         : "Quillmar.copt";
        path = (root_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        switch (kind) {
        case Kind::MachineList:
            return CNCMachineListLoadFromFolders({root_.string()});
        case Kind::Technology:
            return CNCTechnologyLoadFromFolders({root_.string()});
        case Kind::Configuration:
        case Kind::Options:
            return GReadSettingsFile(path, [kind](FILE* stream) { return ReadStream(kind, stream); });
        }
        return {};
    }

private:
    std::filesystem::path root_;
};

// The text up to and including the end of `marker` (its first occurrence): a file cut there.
std::string CutAfter(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at + marker.size());
}

// The text with the occurrence of `piece` at `at` replaced.
std::string Replaced(const std::string& text, size_t at, const std::string& piece, const std::string& by) {
    EXPECT_NE(at, std::string::npos) << piece;
    return text.substr(0, at) + by + text.substr(at + piece.size());
}

// The 1-based line of the text's character at `at`.
int32_t LineOf(const std::string& text, size_t at) {
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

} // namespace

TEST(CNCSettingsFileRead, DamagedFilesNameFileAndLineAndReplaceNothing) {
    const GoodTexts good = MakeGoodTexts();
    const std::string& list = good.machineList;
    const std::string& technology = good.technology;
    const std::string spindleOn = "cmd_spin_on     \"M0";
    // A count a number beyond every range would be held; a word that is no number damages the file.
    const std::string notANumber = "12345678901234567890x";
    const std::string undos = "max_undos   50";
    ASSERT_NE(good.options.find(undos), std::string::npos);

    struct Row {
        const char* name;
        Kind kind;
        std::string text;
        std::string marker;  // the text on the line of the problem
        std::string problem; // a piece of the problem's words
    };
    const std::string listWithGarbage = list + "trailing words 12\n";
    const std::string listWithoutMacroEnd = Replaced(list, list.find("}\n#END\n"), "}\n#END\n", "}\n");
    const std::string listWithoutLastEnd = Replaced(list, list.rfind("#END"), "#END", "");
    const Row rows[] = {
        // The machines of a good list followed by text that is no machine block.
        {"a machine list followed by garbage", Kind::MachineList, listWithGarbage, "trailing words",
         "no machine block"},
        // Without the macros' "#END" the first machine's changer and its "#END" become macros; the
        // block then runs into the next machine.
        {"a machine list whose configuration misses its #END", Kind::MachineList, listWithoutMacroEnd,
         "#MACHINE       1", "without its #END"},
        {"a machine list whose last machine misses its #END", Kind::MachineList, listWithoutLastEnd, "size 0",
         "no #END"},
        {"a machine list cut inside a quoted value", Kind::MachineList, CutAfter(list, spindleOn), spindleOn,
         "inside the quoted value of cmd_spin_on"},
        // Cut inside the quotes, the spindle-on command would read as M0, a program pause.
        {"a configuration cut inside a quoted value", Kind::Configuration,
         CutAfter(good.configuration, spindleOn), spindleOn, "inside the quoted value of cmd_spin_on"},
        {"a configuration without its #END", Kind::Configuration,
         Replaced(good.configuration, good.configuration.rfind("#END"), "#END", ""), "#MACROS", "no #END"},
        {"an options file with a count that is no number", Kind::Options,
         Replaced(good.options, good.options.find(undos), undos, "max_undos   " + notANumber), notANumber,
         "max_undos"},
        {"a tool table cut inside a tool's name", Kind::Technology, CutAfter(technology, "name     \"Mill"),
         "\"Mill", "inside the quoted value of name"},
        {"a tool table cut after a tool's number", Kind::Technology, CutAfter(technology, "#TOOL 1"),
         "#TOOL 1", "block of tool 1"},
        {"a tool table cut after a key", Kind::Technology, CutAfter(technology, "L1"), "L1",
         "before the value of L1"},
        {"a tool changer cut inside a pocket line", Kind::Technology, CutAfter(technology, " T02"), "T02",
         "before the value of T02"},
        {"a technology file that ends after its tool changer", Kind::Technology,
         CutAfter(technology, " T03 1\n"), " T03 1", "no material list"},
        {"a material list cut before its #END", Kind::Technology, CutAfter(technology, "dir      1\n"),
         "dir      1", "no #END"},
        {"a material list cut inside a value", Kind::Technology, CutAfter(technology, "fz10  "), "fz10",
         "before the value of fz10"},
        {"an options file read as a machine list", Kind::MachineList, good.options, "#OPTIONS",
         "no machine list"},
        {"a machine list read as technology data", Kind::Technology, list, "#MACHINELIST",
         "no technology file"},
        {"technology data read as a configuration", Kind::Configuration, technology, "#TOOLLIST",
         "no controller configuration"},
        {"a configuration read as options", Kind::Options, good.configuration, "#CNCCONFIG",
         "no options file"},
    };

    TechnologyScope technologyScope;
    OptionsScope optionsScope;
    FillMemory();
    const std::string before = Memory();
    const SettingsFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the same memory, whatever a faulty reader did in the row before.
        TechnologyScope rowTechnology;
        OptionsScope rowOptions;
        std::string path;
        const GSettingsRead read = folder.Read(row.kind, row.text, path);
        EXPECT_FALSE(read.IsComplete());
        EXPECT_EQ(read.file, path);
        EXPECT_EQ(read.line, LineOf(row.text, row.text.rfind(row.marker))) << read.Message();
        EXPECT_NE(read.problem.find(row.problem), std::string::npos) << read.Message();
        EXPECT_EQ(read.Message().rfind(path + ":" + std::to_string(read.line) + ": ", 0), 0u)
            << read.Message();
        EXPECT_EQ(Memory(), before) << "a failed read replaced data in memory";
    }
}

// The texts the damaged rows start from read whole through the same paths, so every problem
// above comes from the damage alone.
TEST(CNCSettingsFileRead, TheUndamagedFilesReadWholeAndReplaceMemory) {
    const GoodTexts good = MakeGoodTexts();
    TechnologyScope technologyScope;
    OptionsScope optionsScope;
    FillMemory();
    const SettingsFolder folder;
    const struct {
        Kind kind;
        const std::string& text;
    } rows[] = {{Kind::MachineList, good.machineList},
                {Kind::Configuration, good.configuration},
                {Kind::Technology, good.technology},
                {Kind::Options, good.options}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 12));
        const std::string before = Memory();
        std::string path;
        const GSettingsRead read = folder.Read(row.kind, row.text, path);
        EXPECT_TRUE(read.IsComplete()) << read.Message();
        EXPECT_EQ(read.Message(), "");
        EXPECT_NE(Memory(), before);
    }
    EXPECT_EQ(WrittenBy(CNCMachineListWrite), good.machineList);
    EXPECT_EQ(gCNCConfig.machine, "Other");
    EXPECT_EQ(WrittenBy(CNCTechnologyWrite), good.technology);
    EXPECT_EQ(WrittenBy([](FILE* stream) { return ProgramOptionsWrite(gProgramOptions, stream); }),
              good.options);
}

// A settings file cut short at any byte (a full medium, a crash while copying, a download that
// broke off) is a problem and replaces nothing: none of these formats may read a proper prefix
// of a written file as a whole file, or exit would write the shorter settings back over it.
// Every cut of every written file is read, inside keys, values, quoted texts and block keywords,
// and at line ends between blocks.
TEST(CNCSettingsFileRead, EveryCutOfAWrittenFileIsAProblemAndReplacesNothing) {
    const GoodTexts good = MakeGoodTexts();
    TechnologyScope technologyScope;
    OptionsScope optionsScope;
    FillMemory();
    const struct {
        const char* name;
        Kind kind;
        const std::string& text;
    } files[] = {{"machine list", Kind::MachineList, good.machineList},
                 {"configuration", Kind::Configuration, good.configuration},
                 {"technology", Kind::Technology, good.technology},
                 {"options", Kind::Options, good.options}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string before = TargetOf(file.kind);
        for (size_t cut = 0; cut < file.text.size(); ++cut) {
            TestTextStream stream(std::string_view(file.text).substr(0, cut));
            const GSettingsRead read = ReadStream(file.kind, stream.get());
            const std::string after = TargetOf(file.kind);
            if (read.IsComplete() || after != before) {
                ADD_FAILURE() << "cut at byte " << cut << " of " << file.text.size() << " after \""
                              << file.text.substr(cut > 40 ? cut - 40 : 0, std::min<size_t>(cut, 40))
                              << "\": " << (read.IsComplete() ? "read as whole" : read.Message())
                              << (after != before ? ", and the read replaced data in memory" : "");
                break; // one report per file; the data in memory may have changed
            }
        }
        TestTextStream whole(file.text);
        EXPECT_TRUE(ReadStream(file.kind, whole.get())) << "the cuts are cuts of a good file";
    }
}

// Values that a read holds within their range or passes over are notes of the file and line,
// as the problems are; the read itself is whole and takes the held values.
TEST(CNCSettingsFileRead, HeldValuesAreNotedWithFileAndLine) {
    const UiLanguageScope english(1);
    const GoodTexts good = MakeGoodTexts();
    const std::string& technology = good.technology;
    const std::string& configuration = good.configuration;
    const std::string feedUnit = "feed_unit       2";
    const std::string changerSize = "num_changer     0";
    struct Row {
        const char* name;
        Kind kind;
        std::string text;
        std::string marker; // the text on the line of the note
        std::string note;
    };
    const Row rows[] = {
        {"a feed unit that names no unit", Kind::Configuration,
         Replaced(configuration, configuration.find(feedUnit), feedUnit, "feed_unit       9"),
         "feed_unit       9", "the value of feed_unit (9) is outside 0 to 4 and is taken as 2"},
        {"a changer larger than any", Kind::Configuration,
         Replaced(configuration, configuration.find(changerSize), changerSize, "num_changer     9999"),
         "num_changer     9999", "the value of num_changer (9999) is outside 0 to 256 and is taken as 0"},
        {"a tool changer larger than its table", Kind::Technology,
         Replaced(technology, technology.find("size 3"), "size 3", "size 999"), "size 999",
         "the value of size (999) is outside 0 to 256 and is taken as 256"},
        {"a changer pocket beyond the table", Kind::Technology,
         Replaced(technology, technology.find(" T03 1"), " T03 1", " T300 1"), " T300 1",
         "the changer has no pocket T300: its entry is passed over"},
        {"a tool number beyond every integer", Kind::Technology,
         Replaced(technology, technology.find("number    3"), "number    3", "number    4294967295"),
         "number    4294967295",
         "the value of number (4294967295) is outside 0 to 2147483647 and is taken as 2147483647"},
        {"a material index beyond every integer", Kind::Technology,
         Replaced(technology, technology.find("#MATERIAL 0"), "#MATERIAL 0", "#MATERIAL 3000000000"),
         "#MATERIAL 3000000000",
         "the value of #MATERIAL (3000000000) is outside 0 to 2147483647 and is taken as 2147483647"},
    };
    TechnologyScope technologyScope;
    OptionsScope optionsScope;
    const SettingsFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string path;
        const GSettingsRead read = folder.Read(row.kind, row.text, path);
        ASSERT_TRUE(read.IsComplete()) << read.Message();
        const std::string where =
            path + ":" + std::to_string(LineOf(row.text, row.text.find(row.marker))) + ": ";
        EXPECT_EQ(read.NoteMessages(), std::vector<std::string>{where + row.note});
    }
    std::string path;
    EXPECT_TRUE(folder.Read(Kind::Technology, technology, path).notes.empty());
    EXPECT_TRUE(folder.Read(Kind::Configuration, configuration, path).notes.empty());
    EXPECT_EQ(gToolTable.changer.Size(), 3);
}

TEST(CNCSettingsFileRead, AFolderWithoutTheFileNamesTheFile) {
    TechnologyScope technologyScope;
    const GSettingsRead read =
        CNCMachineListLoadFromFolders({"", ::testing::TempDir() + "/quillmar_no_such"});
    EXPECT_FALSE(read.IsComplete());
    EXPECT_EQ(read.file, "Quillmar.cmac");
    EXPECT_EQ(read.line, 0);
}

namespace {

// One settings file as the program saves it, and its text as the stream writer gives it.
struct SettingsSave {
    const char* name;
    const char* fileName;
    std::function<GFileWrite(const ScratchFolder&)> save;
    std::function<bool(FILE*)> write;
};

std::vector<SettingsSave> SettingsSaves() {
    return {
        {"technology", "Quillmar.ctcl",
         [](const ScratchFolder& folder) { return CNCTechnologySaveToFolder(folder.Path().string()); },
         CNCTechnologyWrite},
        {"machine list", "Quillmar.cmac",
         [](const ScratchFolder& folder) { return CNCMachineListSaveToFolder(folder.Path().string() + "/"); },
         CNCMachineListWrite},
        {"configuration", "Fraese.ccnf",
         [](const ScratchFolder& folder) { return gCNCConfig.Save(folder.File("Fraese.ccnf")); },
         [](FILE* stream) { return gCNCConfig.Write(stream); }},
        {"options", "Quillmar.copt",
         [](const ScratchFolder& folder) {
             return ProgramOptionsSave(gProgramOptions, folder.File("Quillmar.copt"));
         },
         [](FILE* stream) { return ProgramOptionsWrite(gProgramOptions, stream); }},
    };
}

} // namespace

// Every settings file is replaced whole or not at all: a good save writes exactly the stream
// writer's text over the old file; a medium that fails part-way (a file-size limit below the
// text) used to leave a cut file where the user's settings had been, reported as written.
TEST(CNCSettingsFileWrite, EachSettingsFileIsReplacedWholeOrNotAtAll) {
    TechnologyScope technology;
    OptionsScope options;
    FillMemory();
    for (const SettingsSave& file : SettingsSaves()) {
        SCOPED_TRACE(file.name);
        ScratchFolder folder("quillmar_settings_save");
        const std::string path = folder.File(file.fileName);
        PutFileBytes(path, "the last complete file\n");

        GFileWrite saved;
        {
            FileSizeLimit limit(16);
            saved = file.save(folder);
        }
        EXPECT_FALSE(saved.IsComplete());
        EXPECT_EQ(saved.file, path);
        EXPECT_NE(saved.problem.find(std::strerror(EFBIG)), std::string::npos) << saved.problem;
        EXPECT_EQ(FileBytes(path), "the last complete file\n");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{file.fileName});

        saved = file.save(folder);
        EXPECT_TRUE(saved.IsComplete()) << saved.Message();
        EXPECT_EQ(FileBytes(path), WrittenBy(file.write));
        EXPECT_EQ(folder.Names(), std::vector<std::string>{file.fileName});
    }
}

TEST(CNCSettingsFileWrite, AWriterThatFailsOrNoFolderIsAProblemWithItsReason) {
    ScratchFolder folder("quillmar_settings_refused");
    const std::string path = folder.File("Quillmar.ctcl");
    PutFileBytes(path, "kept\n");
    const GFileWrite refused =
        CNCWriteSettingsFile(folder.Path().string(), "Quillmar.ctcl", [](FILE* stream) {
            std::fputs("#TOOLLIST\n", stream);
            return false;
        });
    EXPECT_FALSE(refused.IsComplete());
    EXPECT_EQ(FileBytes(path), "kept\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Quillmar.ctcl"});

    const GFileWrite nowhere = CNCTechnologySaveToFolder("");
    EXPECT_FALSE(nowhere.IsComplete());
    EXPECT_EQ(nowhere.Message(), "Quillmar.ctcl: there is no folder to write into");
    // A missing folder is made (a first start has none yet); one that a file blocks is the
    // problem, named with the system's reason.
    const GFileWrite made = CNCTechnologySaveToFolder(folder.File("no_such_folder/below"));
    EXPECT_TRUE(made.IsComplete()) << made.Message();
    EXPECT_EQ(FileBytes(folder.File("no_such_folder/below/Quillmar.ctcl")).rfind("#TOOLLIST", 0), 0u);
    const GFileWrite blocked = CNCTechnologySaveToFolder(folder.File("Quillmar.ctcl/below"));
    EXPECT_EQ(blocked.problem.rfind("the folder " + folder.File("Quillmar.ctcl/below") + " cannot be made: ", 0), 0u)
        << blocked.problem;
    EXPECT_EQ(FileBytes(path), "kept\n");
}
