// Settings files damaged as a failing disk or a careless edit leaves them: cut in the middle of a
// line, a bell byte (0x07) inside a value, a number beyond the range its field holds. For each of
// the four settings files and the program's own settings file, at seeded random places: start-up
// says what it did naming the file, the values in use are the file's or the defaults, and after
// a change made during the run and an exit nothing the user had or made is lost without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/SettingsFiles.h"
#include "app/StaticTables.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GSettingsRead.h"
#include "model/ProgramOptions.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { CutMidLine, BellInValue, NumberOutOfRange };

const char* NameOf(Damage damage) {
    switch (damage) {
    case Damage::CutMidLine:
        return "cut mid-line";
    case Damage::BellInValue:
        return "0x07 in a value";
    case Damage::NumberOutOfRange:
        return "number out of range";
    }
    return "";
}

// Where a value of a line lies: its first byte and its length.
struct ValueSpan {
    size_t start = 0;
    size_t length = 0;
    bool number = false;
};

// The values of a settings file: the word after a key at a line's start (a quoted text or a
// number); for the program's settings file, the text after '='.
std::vector<ValueSpan> ValuesOf(const std::string& text, bool iniForm) {
    static const std::regex keyValue(R"([ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]+("[^"\n]*"|-?[0-9][0-9.eE+-]*)[ \t]*)");
    static const std::regex iniValue(R"([A-Za-z0-9_%]+=(.+))");
    static const std::regex iniNumber(R"(-?[0-9]+)");
    std::vector<ValueSpan> values;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        std::smatch match;
        if (std::regex_match(line, match, iniForm ? iniValue : keyValue)) {
            const std::string value = match.str(1);
            const bool number = iniForm ? std::regex_match(value, iniNumber) : value.front() != '"';
            values.push_back({start + static_cast<size_t>(match.position(1)), value.size(), number});
        }
        start = end + 1;
    }
    return values;
}

// The text with the damage at a place the generator picks; empty when the file offers no place
// for it (no number to replace).
std::string Damaged(const std::string& text, Damage damage, bool iniForm, std::mt19937& random) {
    const auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    if (damage == Damage::CutMidLine) {
        // A place after the first byte of a line and before its line end.
        std::vector<size_t> places;
        for (size_t i = 1; i < text.size(); ++i) {
            if (text[i - 1] != '\n' && text[i] != '\n')
                places.push_back(i);
        }
        return text.substr(0, places[pick(places.size())]);
    }
    std::vector<ValueSpan> values = ValuesOf(text, iniForm);
    if (damage == Damage::NumberOutOfRange)
        std::erase_if(values, [](const ValueSpan& value) { return !value.number; });
    if (values.empty())
        return {};
    const ValueSpan value = values[pick(values.size())];
    std::string damaged = text;
    if (damage == Damage::BellInValue) {
        damaged.insert(value.start + pick(value.length + 1), 1, '\x07');
        return damaged;
    }
    // The settings files' numbers: beyond every range a field has, either side, up to beyond
    // every number of its type (a whole number beyond 32 bits, a decimal beyond the doubles).
    // The program's settings: beyond 32 bits, or negative.
    if (!iniForm) {
        const char* beyond[] = {"1e300", "-1e300", "99999999999", "-99999999999", "1e999"};
        return damaged.replace(value.start, value.length, beyond[pick(5)]);
    }
    const char* beyond[] = {"99999999999", "-7"};
    return damaged.replace(value.start, value.length, beyond[pick(2)]);
}

std::string WrittenBy(const std::function<bool(FILE*)>& writer) {
    const TestTextStream stream;
    EXPECT_TRUE(writer(stream.get()));
    return stream.Contents();
}

struct FileCase {
    SettingsFileKind kind;
    const char* name;
    // The record's data as its writer writes it.
    std::function<std::string()> written;
    // The file's reader, into the records in use.
    std::function<GSettingsRead(FILE*)> read;
    // A change a user makes during the run, and a text the file then holds.
    std::function<void()> change;
    const char* changed;
};

const FileCase kFileCases[] = {
    {SettingsFileKind::Technology, "Quillmar.ctcl", [] { return WrittenBy(CNCTechnologyWrite); }, CNCTechnologyRead,
     [] {
         gToolTable.editTool.name = "Added during the run";
         gToolTable.AddTool();
     },
     "\"Added during the run\""},
    {SettingsFileKind::Configuration, "Quillmar.ccnf",
     [] { return WrittenBy([](FILE* stream) { return gCNCConfig.Write(stream); }); },
     [](FILE* stream) { return CNCConfigFileRead(gCNCConfig, stream); }, [] { gCNCConfig.fileext = "tap"; },
     "\"tap\""},
    {SettingsFileKind::MachineList, "Quillmar.cmac", [] { return WrittenBy(CNCMachineListWrite); },
     CNCMachineListRead, [] { gCNCConfig.fileext = "tap"; }, "\"tap\""},
    {SettingsFileKind::Options, "Quillmar.copt",
     [] {
         // Start-up gives empty folder options the user data folder.
         ProgramOptions options = gProgramOptions;
         options.path_config.clear();
         options.path_techno.clear();
         return WrittenBy([&options](FILE* stream) { return ProgramOptionsWrite(options, stream); });
     },
     [](FILE* stream) { return ProgramOptionsRead(gProgramOptions, stream); },
     [] { gProgramOptions.grid = 6.125; }, "6.125"},
};

// A user's settings as several runs leave them: own tools, an own configuration, two machines (for
// the machine list's case) and own options.
void MakeOwnSettings(bool withMachines) {
    InitProcessState();
    for (const char* name : {"Flat 6", "Ball 3", "Drill 4.2"}) {
        gToolTable.editTool.name = name;
        gToolTable.AddTool();
    }
    gCNCConfig.machine = "Own mill";
    gCNCConfig.rev_max = 18000.0;
    gCNCConfig.cmd_toolchange = "M06 T";
    gProgramOptions.max_undos = 77;
    gProgramOptions.grid = 2.5;
    if (withMachines) {
        gCNCMachineList.edit.name = "Second";
        gCNCMachineList.Add();
        gCNCMachineList.edit.name = "First";
        gCNCMachineList.Add();
    }
}

class SettingsDamageTest : public testing::Test {
protected:
    SettingsDamageTest() : scratch_("settings_damage"), language_(1) {}
    ~SettingsDamageTest() override { InitProcessState(); }

    std::string Folder(const std::string& name) const {
        const fs::path folder = scratch_.Path() / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder.string();
    }

private:
    ScratchFolder scratch_;
    UiLanguageScope language_;
};

} // namespace

TEST_F(SettingsDamageTest, EachDamagedSettingsFileIsToldAndNothingIsLostWithoutAWord) {
    const uint32_t seed = 20261218;
    std::mt19937 random(seed);
    const std::string install = Folder("install");
    for (const FileCase& file : kFileCases) {
        // The configuration file is read only where no machine list is.
        const bool withMachines = file.kind == SettingsFileKind::MachineList;
        MakeOwnSettings(withMachines);
        const std::string healthyFolder = Folder(std::string("healthy-") + file.name);
        ASSERT_TRUE(SaveSettingsFiles(healthyFolder, SettingsLoad{}).empty());
        const std::string healthy = FileBytes(healthyFolder + "/" + file.name);
        InitProcessState();
        const std::string defaults = file.written();

        for (const Damage damage : {Damage::CutMidLine, Damage::BellInValue, Damage::NumberOutOfRange}) {
            for (int round = 0; round < 6; ++round) {
                const std::string damaged = Damaged(healthy, damage, false, random);
                if (damaged.empty())
                    continue;
                SCOPED_TRACE(testing::Message() << file.name << ", " << NameOf(damage) << ", round " << round
                                                << ", seed " << seed << ", file:\n"
                                                << damaged);
                const std::string userData = Folder("user");
                for (const auto& entry : fs::directory_iterator(healthyFolder))
                    fs::copy_file(entry.path(), userData + "/" + entry.path().filename().string());
                const std::string path = userData + "/" + file.name;
                PutFileBytes(path, damaged);

                InitProcessState();
                const SettingsLoad load = LoadSettingsFiles(userData, install);
                const SettingsFileProblem* unreadable = load.Unreadable(file.kind);
                bool noted = false;
                for (const std::string& note : load.notes)
                    noted = noted || note.rfind(path + ":", 0) == 0;
                // Said at start-up, naming the file: refused with the reason, or read with a note
                // of each value taken otherwise.
                ASSERT_TRUE(unreadable != nullptr || noted) << "nothing was said of the damage";
                if (unreadable == nullptr) {
                    // Every value in use lies within its range: written and read a second time,
                    // the reader holds nothing and notes nothing.
                    const std::string second = userData + "/second/" + file.name;
                    ASSERT_TRUE(SaveSettingsFileAs(file.kind, second).IsComplete());
                    const GSettingsRead again = GReadSettingsFile(second, file.read);
                    EXPECT_TRUE(again.IsComplete()) << again.Message();
                    EXPECT_TRUE(again.notes.empty()) << again.NoteMessages().front();
                } else {
                    const std::string told = SettingsUnreadableText(load, 1);
                    EXPECT_NE(told.find(path + std::string(AppText(SettingsFileKindText(file.kind), 1)) + "\t" + path + ":"),
                              std::string::npos)
                        << told;
                    // Nothing of the refused file is in use: the defaults are.
                    EXPECT_EQ(file.written(), defaults);
                }

                file.change();
                const std::vector<SettingsFileProblem> problems = SaveSettingsFiles(userData, load);
                if (unreadable != nullptr) {
                    // Kept for mending, and said so at exit with the offer to save the run's data.
                    EXPECT_EQ(FileBytes(path), damaged);
                    const auto kept = std::find_if(problems.begin(), problems.end(), [&](const SettingsFileProblem& problem) {
                        return problem.kind == file.kind && problem.kept && problem.path == path;
                    });
                    EXPECT_NE(kept, problems.end());
                    const std::string elsewhere = userData + "/elsewhere/" + file.name;
                    ASSERT_TRUE(SaveSettingsFileAs(file.kind, elsewhere).IsComplete());
                    // Without its machine list the run's configuration came from, and goes back
                    // to, the configuration file.
                    const std::string holder = file.kind == SettingsFileKind::MachineList
                                                   ? userData + "/Quillmar.ccnf"
                                                   : elsewhere;
                    EXPECT_NE(FileBytes(holder).find(file.changed), std::string::npos);
                } else {
                    // Read with its notes: written back holding the change.
                    EXPECT_TRUE(problems.empty());
                    EXPECT_NE(FileBytes(path).find(file.changed), std::string::npos);
                }
            }
        }
    }
}

// The program's own settings file: the language, the toolbox level, the look, the window's place
// and the recent files. Whatever the damage, start-up says what it left out or replaced naming the
// file, the values in use are valid ones, and after the user changes the level every value that was
// not named holds what it held before.
TEST_F(SettingsDamageTest, TheProgramsOwnSettingsKeepWhatCouldBeReadAndSayWhatNot) {
    const uint32_t seed = 4012;
    std::mt19937 random(seed);
    const std::string folder = Folder("conf");
    const std::string healthyFile = folder + "/healthy.conf";
    ASSERT_TRUE(WriteSettingDword(healthyFile, "Language", 1031));
    ASSERT_TRUE(WriteSettingDword(healthyFile, "Toolbox", 1));
    ASSERT_TRUE(WriteSettingDword(healthyFile, "ApplicationLook", 261));
    ASSERT_TRUE(WriteSettingString(healthyFile, "WindowGeometry", "AdnQywADAAAAAAA8AAAARgAAAvkAAAI5"));
    ASSERT_TRUE(WriteSettingString(healthyFile, "File1", "/home/user/a.riro"));
    ASSERT_TRUE(WriteSettingString(healthyFile, "File2", "/home/user/b.riro"));
    ASSERT_TRUE(WriteSettingString(healthyFile, "DrawingFolder", "/home/user/drawings"));
    const std::string healthy = FileBytes(healthyFile);
    const std::vector<std::string> keys = {"Language", "Toolbox", "ApplicationLook", "WindowGeometry",
                                           "File1", "File2", "DrawingFolder"};
    // The key of each line of the healthy file (lines keep their numbers under every damage).
    std::vector<std::string> keyOfLine = {""};
    for (size_t start = 0; start < healthy.size();) {
        const size_t end = healthy.find('\n', start);
        const std::string line = healthy.substr(start, end - start);
        keyOfLine.push_back(line.substr(0, line.find('=')));
        start = end + 1;
    }

    for (const Damage damage : {Damage::CutMidLine, Damage::BellInValue, Damage::NumberOutOfRange}) {
        for (int round = 0; round < 8; ++round) {
            const std::string damaged = Damaged(healthy, damage, true, random);
            ASSERT_FALSE(damaged.empty());
            SCOPED_TRACE(testing::Message() << NameOf(damage) << ", round " << round << ", seed " << seed
                                            << ", file:\n"
                                            << damaged);
            // A file of its own each round: Qt keeps a parsed settings file and reads it again
            // only when its time or size changed, which a rewrite within the same millisecond
            // may not show.
            const std::string file =
                folder + "/Quillmar-" + std::to_string(static_cast<int>(damage)) + "-" + std::to_string(round) + ".conf";
            PutFileBytes(file, damaged);
            const UserSettingsMend mend = MendUserSettingsFile(file);
            EXPECT_TRUE(mend.unwritten.empty()) << mend.unwritten;
            // The keys named by a note.
            std::vector<std::string> named;
            for (const UserSettingsNote& note : mend.notes) {
                if (note.id == AppStringId::UserSettingBadValue) {
                    named.push_back(note.key);
                    continue;
                }
                named.push_back(keyOfLine.at(static_cast<size_t>(note.line)));
                // The note of a cut says that everything after the line is missing too.
                if (note.id == AppStringId::UserSettingLineCut)
                    named.insert(named.end(), keyOfLine.begin() + note.line, keyOfLine.end());
            }
            const std::string told = UserSettingsMendText(file, mend, 1);
            if (damaged != healthy) {
                ASSERT_FALSE(mend.notes.empty()) << "the damage was not noticed";
                EXPECT_EQ(told.rfind("The program's settings file " + file + " was not read as written:\n", 0), 0u)
                    << told;
            }

            // Every value in use is a valid one.
            const uint32_t language = ReadSettingDword(file, "Language");
            EXPECT_TRUE(language <= 0xFFFF || language == 0xFFFFFFFFu) << language;
            const uint32_t level = ReadSettingDword(file, "Toolbox");
            EXPECT_TRUE(level <= 2 || level == 0xFFFFFFFFu) << level;
            const uint32_t look = ReadSettingDword(file, "ApplicationLook");
            EXPECT_TRUE((look >= 259 && look <= 262) || look == 0xFFFFFFFFu) << look;

            // The user changes the level during the run; at exit the window's place is stored.
            ASSERT_TRUE(WriteSettingDword(file, "Toolbox", 2));
            ASSERT_TRUE(WriteSettingString(file, "WindowGeometry", "AdnQywADAAAAAAA8AAAARgAAAvkAAAI5"));
            EXPECT_EQ(ReadSettingDword(file, "Toolbox"), 2u);
            for (const std::string& key : keys) {
                if (key == "Toolbox" || key == "WindowGeometry" ||
                    std::find(named.begin(), named.end(), key) != named.end())
                    continue;
                SCOPED_TRACE(key);
                EXPECT_EQ(ReadSettingString(file, key), ReadSettingString(healthyFile, key))
                    << "lost without a word";
            }
        }
    }
}
