// The machine list's plain rules: where a machine's technology file lies, the list operations
// of the machines dialog, a single configuration file read into a fresh record, and the switch
// of the machine in use with its technology data.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/AppTexts.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/MachineList.h"
#include "model/GFileWrite.h"
#include "tests/dialogs/cnc/MachineFixture.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// ---- Paths -------------------------------------------------------------------------------------

TEST(TechnologyFileOf, AFileEndsInItsExtensionAndEverythingElseIsAFolder) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // The end of the path decides: ending in ".ctcl" it is taken as the file itself, otherwise
    // "/Quillmar.ctcl" is added, without doubling a slash that is already there. A relative path
    // stays relative instead of moving below the user data folder, which stands in just for the
    // empty path.
    const Case cases[] = {
        {"", "/home/u/Documents/Quillmar/Quillmar.ctcl"},
        {"/data/a.ctcl", "/data/a.ctcl"},
        {"SCRATCH/x", "SCRATCH/x/Quillmar.ctcl"},
        {"SCRATCH/x/", "SCRATCH/x/Quillmar.ctcl"},
        // ".ctcl" inside the path is no file name: the folder receives the file.
        {"/data/old.ctcl.d", "/data/old.ctcl.d/Quillmar.ctcl"},
        {"/data/my.ctcl/tools", "/data/my.ctcl/tools/Quillmar.ctcl"},
        // Paths of an older machine list use backslashes.
        {"C:\\Tools\\mill.ctcl", "C:/Tools/mill.ctcl"},
        {"C:\\Tools", "C:/Tools/Quillmar.ctcl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TechnologyFileOf(c.path, "/home/u/Documents/Quillmar"), c.expected);
    }
    // The backup has a name of its own, so it can lie in the user data folder beside the
    // Quillmar.ctcl that a machine with an empty path uses, without replacing it.
    EXPECT_EQ(TechnologyBackupFile("/home/u/Documents/Quillmar"),
              "/home/u/Documents/Quillmar/Quillmar_bak.ctcl");
}

// ---- List operations -----------------------------------------------------------------------------

CNCMachineList ListOf(const std::vector<std::string>& names) {
    CNCMachineList list{CNCMachineUnbound{}};
    // Append puts the template `edit` behind the selected machine and selects the new one, so the
    // machines end up in the order of the names. The template is made afresh each time, so no
    // machine inherits a value from the one before.
    for (const std::string& name : names) {
        list.edit = CNCMachine(CNCMachineUnbound{});
        list.edit.name = name;
        MachineListAppend(list);
    }
    return list;
}

// ListOf leaves D in the template. That B comes back shows that selecting and deleting put the
// deleted machine there: A, B, C, D loses index 1, and with nothing selected the append goes to
// the end, index 3.
TEST(MachineListAppend, ADeletedMachineComesBackAtTheEndAndSelected) {
    CNCMachineList list = ListOf({"A", "B", "C", "D"});
    list.SetCurrent(1);
    list.Remove();
    EXPECT_EQ(list.current, -1) << "no machine is selected after Delete";
    MachineListAppend(list);
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"A", "C", "D", "B"}));
    EXPECT_EQ(list.current, 3);
    // A machine's number follows its place in the list: B had 1 before it was deleted and has 3
    // after it came back, while C and D moved down to 1 and 2.
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.items[static_cast<size_t>(i)].number, i);
}

TEST(MachineListAppend, WithAMachineSelectedTheTemplateFollowsIt) {
    CNCMachineList list = ListOf({"A", "B", "C"});
    // With index 0 selected the new machine goes to index 1, B and C move up by one, and the
    // selection moves on to the new machine.
    list.SetCurrent(0);
    list.edit.name = "N";
    MachineListAppend(list);
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"A", "N", "B", "C"}));
    EXPECT_EQ(list.current, 1);
}

TEST(MachineListEnsureOne, AnEmptyListGetsOneActiveMachineNamedInTheLanguage) {
    const MachineScope scope;
    for (const DefaultMachineName c : kDefaultMachineNames) {
        SCOPED_TRACE(c.name);
        const UiLanguageScope language(c.language);
        // The list is emptied by deleting its last machine, not built empty, so a machine named
        // "Only" has been through the template. The default name must win over it, in the list and
        // in the template.
        CNCMachineList list = ListOf({"Only"});
        list.SetCurrent(0);
        list.Remove();
        ASSERT_EQ(list.Count(), 0);
        // The extension "tap" and the four pockets mark the caller's data, so the checks below can
        // tell that the new machine took over the configuration and changer passed in.
        CNCConfig config;
        config.fileext = "tap";
        CNCToolChanger changer;
        changer.Resize(4);
        ASSERT_TRUE(MachineListEnsureOne(list, config, changer, "/tech"));
        ASSERT_EQ(list.Count(), 1);
        const CNCMachine& machine = list.items.front();
        EXPECT_EQ(machine.name, c.name);
        EXPECT_EQ(machine.config.machine, c.name);
        EXPECT_TRUE(machine.active);
        EXPECT_EQ(machine.config.fileext, "tap");
        EXPECT_EQ(machine.changer.Size(), 4);
        // The folder passed in is stored as a full file path, by the same rule as in
        // TechnologyFileOf.
        EXPECT_EQ(machine.path_techno, "/tech/Quillmar.ctcl");
        EXPECT_EQ(list.current, 0);
        EXPECT_EQ(list.edit.name, c.name) << "the new machine is the template of the next Append";
        EXPECT_FALSE(MachineListEnsureOne(list, config, changer, "/tech")) << "a list with machines stays";
        EXPECT_EQ(list.Count(), 1);
    }
}

TEST(MachineListAddActive, TheAddedMachineIsTheOnlyActiveOneAndTheTemplateStays) {
    CNCMachineList list = ListOf({"A", "B"});
    list.SetActive(0);
    // Nothing is selected and the template has a name of its own, so a change of the template by
    // the added machine would show in the last check.
    list.SetCurrent(-1);
    list.edit.name = "Template";
    CNCMachine vendor(CNCMachineUnbound{});
    vendor.name = "Vendor";
    // The result is the index of the added machine: two machines were there, so it is 2.
    EXPECT_EQ(MachineListAddActive(list, vendor), 2);
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"A", "B", "Vendor"}));
    EXPECT_FALSE(list.items[0].active);
    EXPECT_TRUE(list.items[2].active);
    EXPECT_EQ(list.edit.name, "Template");
}

// ---- Configuration files -------------------------------------------------------------------------

// A configuration file whose line of the key holds `value` instead of the written one.
std::string ConfigWith(const ScratchFolder& folder, const std::string& key, const std::string& value) {
    CNCConfig config;
    config.fileext = "nc";
    const std::string path = folder.File(key + ".ccnf");
    EXPECT_TRUE(config.Save(path).IsComplete());
    const std::string bytes = FileBytes(path);
    // The group takes the tab, the key and the blanks after it, and the rest up to the line feed
    // is replaced. The blank required after the key keeps a longer key with the same beginning
    // from matching.
    const std::regex line("(\\t" + key + " +)[^\\n]*");
    // The value goes in as the file spells it: quotes belong to it, and a line feed is the two
    // characters backslash and n. A real line feed here would break the line in two.
    const std::string changed =
        std::regex_replace(bytes, line, "$1" + value, std::regex_constants::format_first_only);
    // If the key were missing from the file, the replacement would do nothing and the callers
    // would judge an unchanged configuration; this check reports that by the key's name.
    EXPECT_NE(changed, bytes) << key << " is written";
    PutFileBytes(path, changed);
    return path;
}

TEST(ReadMachineConfigFile, ABadNumberOrAnOverlongTextRefusesTheWholeFile) {
    const MachineScope scope;
    const ScratchFolder folder("machine_config");
    struct Case {
        const char* key;
        std::string value;
        const char* problemPart;
    };
    // Each row spoils one value of a file that was just saved whole. The footer's first line, M30,
    // is fine, so its second line of 300 characters has to cause the refusal. Most rows expect the
    // key in the message, the last one the code of the offending byte.
    const Case cases[] = {
        {"rev_max", "abc", "rev_max"},
        {"header", "\"" + std::string(10000, 'G') + "\"", "header"},
        {"footer", "\"M30\\n" + std::string(300, 'x') + "\"", "footer"},
        {"comment_begin", "\"" + std::string(256, '(') + "\"", "comment_begin"},
        // A byte that no escape stands for is no text of a configuration file.
        {"header", "\"G17\x01\"", "0x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const MachineConfigRead read = ReadMachineConfigFile(ConfigWith(folder, c.key, c.value));
        // One bad value leaves no record at all, so a caller cannot take over a half-read
        // configuration.
        EXPECT_FALSE(read.config.has_value());
        EXPECT_NE(read.problem.find(c.problemPart), std::string::npos) << read.problem;
    }
}

TEST(ReadMachineConfigFile, AWholeFileGivesItsValuesAndLinesUpToTheLimit) {
    const MachineScope scope;
    const ScratchFolder folder("machine_config_ok");
    // The limit holds for each line, not for the whole text: "G17", a line feed and 255 letters
    // make 259 characters and are accepted, while 256 characters in one line are too many.
    const std::string path = ConfigWith(folder, "header", "\"G17\\n" + std::string(255, 'G') + "\"");
    const MachineConfigRead read = ReadMachineConfigFile(path);
    ASSERT_TRUE(read.config.has_value()) << read.problem;
    EXPECT_EQ(read.config->fileext, "nc");
    EXPECT_EQ(read.config->header, "G17\n" + std::string(255, 'G'));
    EXPECT_TRUE(read.problem.empty());
}

// The start and end texts are written with their tabs, line feeds and carriage returns escaped:
// a file whose texts hold them (lines broken by CR LF, as an editor of another system leaves
// them) is imported, saved and reopened as it was, also when the file's own lines end in CR LF.
TEST(ReadMachineConfigFile, StartAndEndTextsWithTabsAndCrLfLinesImportSaveAndReopenEqual) {
    const MachineScope scope;
    const ScratchFolder folder("machine_config_escapes");
    CNCConfig config;
    config.fileext = "nc";
    // The start text ends in CR LF and the end text does not, so a reader or writer that adds or
    // drops a final line end fails one of the two comparisons. The bytes C3 A4 are one UTF-8
    // letter and must pass unescaped.
    config.header = "%\r\nG17\tG40\r\n(Fr\xC3\xA4se\t6 mm)\r\n";
    config.footer = "M5\r\n\tG28\r\nM30";
    const std::string original = folder.File("original.ccnf");
    ASSERT_TRUE(config.Save(original).IsComplete());
    const std::string written = FileBytes(original);
    // In the file the control characters stand as backslash and letter, so the whole start text
    // fits on one line of the file.
    ASSERT_NE(written.find("\theader          \"%\\r\\nG17\\tG40\\r\\n"), std::string::npos) << written;
    const std::string crLf = folder.File("cr_lf.ccnf");
    // The line feeds of the texts are escaped, so this replacement reaches just the ends of the
    // file's own lines and leaves the stored texts alone.
    PutFileBytes(crLf, std::regex_replace(written, std::regex("\n"), "\r\n"));
    for (const std::string& path : {original, crLf}) {
        SCOPED_TRACE(path);
        const MachineConfigRead imported = ReadMachineConfigFile(path);
        ASSERT_TRUE(imported.config.has_value()) << imported.problem;
        EXPECT_TRUE(imported.notes.empty());
        EXPECT_EQ(imported.config->header, config.header);
        EXPECT_EQ(imported.config->footer, config.footer);
        const std::string saved = folder.File("saved.ccnf");
        ASSERT_EQ(WriteMachineConfigFile(*imported.config, saved), "");
        // The saved file must equal the first one byte for byte in both rounds: an import from the
        // CR LF copy is written with plain line feeds again.
        EXPECT_EQ(FileBytes(saved), written);
        const MachineConfigRead reopened = ReadMachineConfigFile(saved);
        ASSERT_TRUE(reopened.config.has_value()) << reopened.problem;
        EXPECT_EQ(reopened.config->header, config.header);
        EXPECT_EQ(reopened.config->footer, config.footer);
    }
}

TEST(ReadMachineConfigFile, TheReadersNotesComeWithTheRecord) {
    const MachineScope scope;
    const ScratchFolder folder("machine_config_notes");
    // The blank keeps "$1" from taking the digit as part of the group's number.
    const std::string path = ConfigWith(folder, "feed_unit", " 7");
    const MachineConfigRead read = ReadMachineConfigFile(path);
    ASSERT_TRUE(read.config.has_value()) << read.problem;
    // A number outside the known values does not refuse the file as "abc" does: 7 is read as 2,
    // and the note names the field and the value found.
    EXPECT_EQ(read.config->feed_unit, 2);
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("feed_unit (7)"), std::string::npos) << read.notes[0];
    EXPECT_NE(SettingsNotesText(read.notes, 1).find(read.notes[0]), std::string::npos);
}

// Texts the configuration reader refuses, each with the field a message must name.
struct UnstorableText {
    // The name is looked for in the message and also serves as the file name in the writer's test.
    const char* field;
    // A plain function pointer is enough because the lambdas of the table capture nothing.
    void (*change)(CNCConfig&);
};
const UnstorableText kUnstorableTexts[] = {
    {"machine", [](CNCConfig& c) { c.machine = std::string(300, 'm'); }},
    {"comment_begin", [](CNCConfig& c) { c.comment_begin = std::string(256, '('); }},
    {"footer", [](CNCConfig& c) { c.footer = "M30\n" + std::string(300, 'x'); }},
    // Tabs and carriage returns of the start text are escaped in the file; an escape character is not.
    {"header", [](CNCConfig& c) { c.header = "G17\tG40\r\n\x1B"; }},
    // A single-line text loses every control byte when it is read.
    {"comment_begin", [](CNCConfig& c) { c.comment_begin = "(\t"; }},
};

TEST(WriteMachineConfigFile, TextsTheReaderRefusesAreNotWrittenAndTheFieldIsNamed) {
    const ScratchFolder folder("machine_config_texts");
    for (const UnstorableText& text : kUnstorableTexts) {
        SCOPED_TRACE(text.field);
        CNCConfig config;
        text.change(config);
        const std::string path = folder.File(std::string(text.field) + ".ccnf");
        const std::string problem = WriteMachineConfigFile(config, path);
        EXPECT_NE(problem.find(text.field), std::string::npos) << problem;
        // The texts are checked before the file is made, so a refusal leaves no file behind, not
        // even an empty one.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_NE(ConfigTextProblem(config), "");
    }
}

TEST(WriteMachineConfigFile, AFolderThatTakesNoFileIsReportedAndTheOldFileStays) {
    const ScratchFolder folder("machine_config_write");
    CNCConfig config;
    config.fileext = "tap";
    const std::string path = folder.File("m.ccnf");
    // An empty result means success; otherwise the result is the message for the user.
    ASSERT_EQ(WriteMachineConfigFile(config, path), "");
    EXPECT_NE(FileBytes(path).find("#CNCCONFIG"), std::string::npos);
    // A path below a plain file cannot be created by any user, whereas a write-protected folder
    // would not stop an administrator.
    PutFileBytes(folder.File("plain"), "x");
    const std::string problem = WriteMachineConfigFile(config, folder.File("plain") + "/m.ccnf");
    EXPECT_NE(problem.find("plain/m.ccnf"), std::string::npos) << problem;
}

// ---- Switching -----------------------------------------------------------------------------------

TEST(SwitchMachine, AMachineWhoseTextsCannotBeStoredIsNamedAndNothingSwitches) {
    // The scope must come before TwoMachines, which overwrites the machine globals without saving
    // them. Being declared first, it is destroyed last and restores them after everything else is
    // done.
    const MachineScope scope;
    struct Row {
        const char* field;
        // This has to be a std::function because the lambdas below capture the table row. The
        // reference stays valid, as the table lives as long as the program.
        std::function<void(CNCMachine&)> change;
    };
    // The machine's name is stored in the machine record, outside its configuration, so the shared
    // table cannot cover it and it gets a row of its own.
    std::vector<Row> rows = {{"machine name", [](CNCMachine& m) { m.name = std::string(300, 'B'); }}};
    for (const UnstorableText& text : kUnstorableTexts)
        rows.push_back({text.field, [&text](CNCMachine& m) { text.change(m.config); }});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        // Fresh machines for each row keep the spoiled text of one row out of the next.
        TwoMachines machines;
        gToolTable = TwoMachines::Tools("A-tool");
        // B's file is there and whole, so the refusal can come from the text alone. WriteB puts
        // the tool table in use back afterwards, so A-tool stays loaded.
        machines.WriteB();
        row.change(machines.edited.items[1]);
        const MachineSwitchOutcome outcome = SwitchMachine(machines.edited, machines.userData, 1);
        EXPECT_FALSE(outcome.switched);
        EXPECT_EQ(outcome.messageId, static_cast<int32_t>(CncDialogStringId::MachineTextNotStorable));
        EXPECT_NE(outcome.message.find(row.field), std::string::npos) << outcome.message;
        EXPECT_EQ(gCNCMachine.name, "A");
        EXPECT_EQ(gToolTable.tools[0].name, "A-tool");
    }
}

TEST(SwitchMachine, AMachineWhoseStartAndEndTextsHoldTabsAndCrLfLinesIsSwitchedTo) {
    const MachineScope scope;
    TwoMachines machines;
    gToolTable = TwoMachines::Tools("A-tool");
    machines.WriteB();
    // One text belongs to the machine being left and one to the machine being entered, so the
    // check has to accept both records of the edited list.
    machines.edited.items[0].config.footer = "M5\r\nM30\r\n";
    machines.edited.items[1].config.header = "G17\tG40\r\nG49";
    const MachineSwitchOutcome outcome = SwitchMachine(machines.edited, machines.userData, 1);
    EXPECT_TRUE(outcome.switched) << outcome.message;
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(gCNCMachine.name, "B");
    EXPECT_EQ(gCNCConfig.header, "G17\tG40\r\nG49");
}

TEST(SwitchMachine, TheOldMachinesDataGoesToItsFileAndTheNewMachinesIsRead) {
    const MachineScope scope;
    TwoMachines machines;
    gToolTable = TwoMachines::Tools("A-tool");
    machines.WriteB();
    const MachineSwitchOutcome outcome = SwitchMachine(machines.edited, machines.userData, 1);
    EXPECT_TRUE(outcome.switched);
    EXPECT_EQ(outcome.message, "");
    // TwoMachines creates no a.ctcl, so the file and the tool in it come from the switch.
    EXPECT_NE(FileBytes(machines.aFile).find("A-tool"), std::string::npos)
        << "a.ctcl is rewritten with A's tools";
    EXPECT_NE(FileBytes(machines.bFile).find("B-tool"), std::string::npos);
    EXPECT_EQ(FileBytes(machines.bFile).find("A-tool"), std::string::npos) << "B's file never gets A's tools";
    // Stops the test here if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(gToolTable.tools.size(), 1u);
    EXPECT_EQ(gToolTable.tools[0].name, "B-tool");
    // Three pockets are what TwoMachines gave B's record in the list.
    EXPECT_EQ(gToolTable.changer.Size(), 3) << "the machine's own changer pockets";
    EXPECT_EQ(gCNCMachine.name, "B");
    EXPECT_EQ(gCNCConfig.fileext, "bncf");
    EXPECT_DOUBLE_EQ(gCNCConfig.rev_max, 24000.0);
    EXPECT_EQ(CNCMachineActiveIndex(), 1);
}

TEST(SwitchMachine, AMissingFileOfTheNextMachineKeepsEverythingAndASecondTryWritesNothingThere) {
    const MachineScope scope;
    TwoMachines machines;
    gToolTable = TwoMachines::Tools("A-tool");
    // B's file is not written here. The second try fails like the first just when the first left
    // nothing in B's folder that could be read as B's data.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const MachineSwitchOutcome outcome = SwitchMachine(machines.edited, machines.userData, 1);
        EXPECT_FALSE(outcome.switched);
        EXPECT_EQ(outcome.messageId, static_cast<int32_t>(CncDialogStringId::FilesNotOpened));
        EXPECT_NE(outcome.message.find(machines.bFile), std::string::npos) << outcome.message;
        EXPECT_EQ(gCNCMachine.name, "A");
        EXPECT_EQ(gCNCConfig.fileext, "ancf");
        EXPECT_EQ(CNCMachineActiveIndex(), 0) << "the program's list is not replaced";
        ASSERT_EQ(gToolTable.tools.size(), 1u);
        EXPECT_EQ(gToolTable.tools[0].name, "A-tool");
        EXPECT_TRUE(std::filesystem::is_empty(machines.bFolder));
        // The tools of the machine in use are stored before the next machine's file is read, so
        // A's file is written although the switch fails.
        EXPECT_NE(FileBytes(machines.aFile).find("A-tool"), std::string::npos);
    }
}

TEST(SwitchMachine, ADamagedFileOfTheNextMachineReplacesNoTool) {
    const MachineScope scope;
    TwoMachines machines;
    gToolTable = TwoMachines::Tools("A-tool");
    machines.WriteB();
    const std::string whole = FileBytes(machines.bFile);
    // The first half is intact, so reading can begin well and fail later. The tools in use may be
    // replaced only once the whole file has been read.
    PutFileBytes(machines.bFile, whole.substr(0, whole.size() / 2));
    const MachineSwitchOutcome outcome = SwitchMachine(machines.edited, machines.userData, 1);
    EXPECT_FALSE(outcome.switched);
    EXPECT_NE(outcome.message.find(machines.bFile), std::string::npos);
    ASSERT_EQ(gToolTable.tools.size(), 1u);
    EXPECT_EQ(gToolTable.tools[0].name, "A-tool");
    EXPECT_EQ(gCNCMachine.name, "A");
}

TEST(SwitchMachine, AnUnwritableFileGoesToTheBackupWithAMessageNamingBoth) {
    const MachineScope scope;
    TwoMachines machines;
    gToolTable = TwoMachines::Tools("A-tool");
    machines.WriteB();
    // This changes the path of the machine in use, while the edited list still has a.ctcl for A.
    // The message names the changed path, so the target comes from gCNCMachine and not from the
    // edited list.
    const std::string unwritable = machines.MakeATechnologyUnwritable();
    const MachineSwitchOutcome outcome = SwitchMachine(machines.edited, machines.userData, 1);
    const std::string backup = machines.userData + "/Quillmar_bak.ctcl";
    // A switch can succeed and still carry a message, so a caller must show the message whatever
    // `switched` says.
    EXPECT_TRUE(outcome.switched);
    EXPECT_EQ(outcome.messageId, static_cast<int32_t>(CncDialogStringId::TechnologyBackupUsed));
    EXPECT_NE(outcome.message.find(unwritable), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find(backup), std::string::npos) << outcome.message;
    EXPECT_NE(FileBytes(backup).find("A-tool"), std::string::npos);
    EXPECT_EQ(gToolTable.tools[0].name, "B-tool");
}

// A first start: the user data folder and the documents folder above it do not exist yet. OK in
// the machines dialog makes them and stores the data in use there.
TEST(SwitchMachine, AFirstStartMakesTheUserDataFolderItStoresInto) {
    const MachineScope scope;
    const ScratchFolder home("switch_fresh_home");
    const std::string userData = home.File("Documents/Quillmar");
    // With an empty path the technology file is Quillmar.ctcl in the user data folder, here two
    // levels below the scratch folder.
    gCNCMachine.path_techno.clear();
    gToolTable = TwoMachines::Tools("First tool");
    CNCMachineList edited;
    MachineListEnsureOne(edited, gCNCConfig, gToolTable.changer, "");
    const MachineSwitchOutcome outcome = SwitchMachine(edited, userData, 1);
    EXPECT_TRUE(outcome.switched) << outcome.message;
    EXPECT_TRUE(outcome.message.empty()) << outcome.message;
    EXPECT_NE(FileBytes(userData + "/Quillmar.ctcl").find("\"First tool\""), std::string::npos);
}

TEST(SwitchMachine, WhenNeitherFileTakesTheDataNothingSwitches) {
    const MachineScope scope;
    TwoMachines machines;
    gToolTable = TwoMachines::Tools("A-tool");
    machines.WriteB();
    machines.MakeATechnologyUnwritable();
    // The user data folder lies below the same plain file, so the backup cannot be written either.
    // Switching now would lose A's tools, so A stays in use although B's file could be read.
    const MachineSwitchOutcome outcome =
        SwitchMachine(machines.edited, machines.folder.File("plain") + "/user", 1);
    EXPECT_FALSE(outcome.switched);
    // This id comes from the program's general texts, the others above from the dialog's own;
    // `messageId` carries both kinds as a plain number.
    EXPECT_EQ(outcome.messageId, static_cast<int32_t>(AppStringId::FilesNotWritten));
    EXPECT_NE(outcome.message.find(machines.folder.File("plain") + "/a.ctcl"), std::string::npos);
    EXPECT_EQ(gToolTable.tools[0].name, "A-tool");
    EXPECT_EQ(gCNCMachine.name, "A");
    EXPECT_EQ(CNCMachineActiveIndex(), 0);
}

} // namespace
