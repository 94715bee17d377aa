// Tests of the machine list: editing through `current`, the one active machine, renumbering and
// the "#MACHINELIST" file.
#include "cncconfig/CNCMachine.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cncconfig/CNCBlockWords.h"
#include "model/ProgramOptions.h"
#include "tests/cncconfig/RandomConfig.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Builds through the tagged constructor, because the default one takes path_techno from
// gProgramOptions and would tie the tests to the options. The name also goes into the
// configuration's machine text, so the two agree unless a test separates them. The number is left
// to Renumber.
CNCMachine Machine(const std::string& name, bool active) {
    CNCMachine machine{CNCMachineUnbound{}};
    machine.name = name;
    machine.config.machine = name;
    machine.active = active;
    return machine;
}

std::vector<std::string> NamesOf(const CNCMachineList& list) {
    std::vector<std::string> names;
    for (const CNCMachine& machine : list.items)
        names.push_back(machine.name);
    return names;
}

// Returns the flags in list order, so that one comparison covers both which machine is active and
// that no other is.
std::vector<bool> ActiveOf(const CNCMachineList& list) {
    std::vector<bool> active;
    for (const CNCMachine& machine : list.items)
        active.push_back(machine.active);
    return active;
}

// A list of the machines in this order, numbered, none current.
CNCMachineList ListOf(const std::vector<CNCMachine>& machines) {
    // The items are put in directly, not through Add, so the active flags stay as given. Tests can
    // therefore set up lists with no active machine or with several.
    CNCMachineList list{CNCMachineUnbound{}};
    list.items = machines;
    list.Renumber();
    return list;
}

// Writes the global gCNCMachineList, so a test has to fill that list first. A failed write is
// recorded as a test failure, but whatever reached the stream is still returned.
std::string WrittenList() {
    TestTextStream stream;
    EXPECT_TRUE(CNCMachineListWrite(stream.get()));
    return stream.Contents();
}

// The counterpart of WrittenList: the result goes into gCNCMachineList, and the return value tells
// whether the read succeeded and which notes it made.
GSettingsRead ReadList(const std::string& text) {
    TestTextStream stream(text);
    return CNCMachineListRead(stream.get());
}

// The file holds two active machines, B and C, and reading keeps the later one. This is the
// opposite of EnsureOneActive, which keeps the first, so the two rules must not be swapped or
// merged.
TEST(CNCMachineListRead, TheLastActiveMachineOfTheFileStaysActive) {
    TechnologyScope scope;
    gCNCMachineList = ListOf({Machine("A", false), Machine("B", true), Machine("C", true)});
    const std::string text = WrittenList();
    // Emptying the list between writing and reading ensures that the names and flags checked below
    // come from the text.
    gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
    ASSERT_TRUE(ReadList(text));
    EXPECT_EQ(NamesOf(gCNCMachineList), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ActiveOf(gCNCMachineList), (std::vector<bool>{false, false, true}));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(gCNCMachineList.GetAt(i).number, i);
    EXPECT_EQ(CNCMachineActiveIndex(), 2);
}

// The text has both flags off, so the active flag on A can only come from the reader's own choice.
TEST(CNCMachineListRead, WithNoActiveMachineTheFirstBecomesActive) {
    TechnologyScope scope;
    gCNCMachineList = ListOf({Machine("A", false), Machine("B", false)});
    ASSERT_TRUE(ReadList(WrittenList()));
    EXPECT_EQ(ActiveOf(gCNCMachineList), (std::vector<bool>{true, false}));
}

TEST(CNCMachineListRead, TwoMachinesWrittenAndReadBackCompareEqual) {
    TechnologyScope scope;
    CNCMachine first = Machine("Router", true);
    first.path_techno = "/home/user/Quillmar/Router.ctcl";
    first.config.rev_max = 24000;
    // The empty slot in the middle has to keep its place; dropping the 0 would shift tool 3 to
    // another slot.
    first.changer.slots = {1, 0, 3};
    // The quotation marks inside the name would end the quoted value early if they were written
    // without an escape.
    CNCMachine second = Machine("Laser \"L1\"", false);
    second.config.use_changer = true;
    gCNCMachineList = ListOf({first, second});
    const std::string text = WrittenList();

    gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
    ASSERT_TRUE(ReadList(text));
    // This stops the test on a wrong count, since GetAt outside the list returns
    // gDefaultCNCMachine and the loop would then compare against that.
    ASSERT_EQ(gCNCMachineList.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CNCMachine& read = gCNCMachineList.GetAt(i);
        const CNCMachine& written = i == 0 ? first : second;
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.name, read.config.machine);
        EXPECT_EQ(read.active, written.active);
        EXPECT_EQ(read.path_techno, written.path_techno);
        EXPECT_EQ(read.changer, written.changer);
        EXPECT_EQ(read.number, i);
    }
    EXPECT_DOUBLE_EQ(gCNCMachineList.GetAt(0).config.rev_max, 24000);
    EXPECT_TRUE(gCNCMachineList.GetAt(1).config.use_changer);
    // Comparing the whole text also covers fields that the checks above do not name.
    EXPECT_EQ(WrittenList(), text) << "read and written again, the file is the same";
}

// Random machine lists read back equal: names, technology paths, changers and every stored field
// of each machine's configuration, numbers as the file's "%f" holds them. A tab, line feed or
// carriage return in a single-line text (the file escapes them) is read as a blank, with a note
// naming its key, so that the machine's own configuration file can store it; what is written
// then reads back the same, without a note.
TEST(CNCMachineListRead, RandomListsReadBackEqual) {
    // The expected notes are written in English, so the language has to be set for the whole run.
    const UiLanguageScope english(1);
    TechnologyScope scope;
    // Fixed seeds make a failure repeatable, and the trace names the seed to run again.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomTexts random(seed);
        std::vector<CNCMachine> machines;
        // Entry i lists the control characters put into machine i; the two vectors grow together
        // in the loop below and are indexed together after the read.
        std::vector<std::vector<random_config::ControlText>> controls;
        const int count = random.Between(1, 4);
        // Exactly one machine is active, so the rules for none or several do not alter the flags,
        // and written and read values can be compared directly.
        const int active = random.Between(0, count - 1);
        for (int i = 0; i < count; ++i) {
            CNCMachine machine{CNCMachineUnbound{}};
            random_config::Randomize(machine.config, random);
            // This has to follow Randomize, which would otherwise overwrite the texts that were
            // just given control characters.
            controls.push_back(random_config::PutControlCharacters(machine.config, random));
            machine.name = random.Text(kCNCNameMaxLength);
            machine.active = i == active;
            machine.path_techno = random.Text(random_config::kLineBytes);
            machine.changer.slots.resize(static_cast<size_t>(random.Between(0, 6)));
            for (int32_t& slot : machine.changer.slots)
                slot = random.Between(0, 99);
            machines.push_back(std::move(machine));
        }
        // ListOf takes copies, so the vector machines keeps the values as they were before writing
        // and serves as the reference.
        gCNCMachineList = ListOf(machines);
        const std::string text = WrittenList();
        gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
        const GSettingsRead read = ReadList(text);
        ASSERT_TRUE(read.IsComplete()) << read.Message();
        ASSERT_EQ(gCNCMachineList.Count(), count);
        std::vector<std::string> expectedNotes;
        for (int32_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const CNCMachine& back = gCNCMachineList.GetAt(i);
            // The reference is copied because the loop below changes it from what was written to
            // what the reader is expected to hold.
            CNCMachine wrote = machines[static_cast<size_t>(i)];
            EXPECT_EQ(back.name, wrote.name);
            EXPECT_EQ(back.active, wrote.active);
            EXPECT_EQ(back.path_techno, wrote.path_techno);
            EXPECT_EQ(back.changer, wrote.changer);
            EXPECT_EQ(back.number, i);
            for (const random_config::ControlText& control : controls[static_cast<size_t>(i)]) {
                // The text with a blank in place of the control character replaces the original,
                // so ExpectSame can compare the whole configuration without exceptions.
                random_config::TextOf(wrote.config, control.key) = control.held;
                expectedNotes.push_back("the text of " + control.key + ": holds a control character");
                // The spindle-on command is written again under its older key.
                if (control.key == "cmd_spin_on")
                    expectedNotes.push_back("the text of cmd_spin_right: holds a control character");
            }
            random_config::ExpectSame(back.config, wrote.config);
            EXPECT_EQ(CNCConfigTextProblem(back.config, kCNCConfigTextLineMaxLength), "");
        }
        // One note for each text held, naming its key.
        std::vector<std::string> notes;
        // The note is cut before the character code and the quoted text, which vary by seed. "the
        // text of fileext: holds a control character (0x0A) and is taken as ..." becomes "the text
        // of fileext: holds a control character".
        for (const GSettingsNote& note : read.notes)
            notes.push_back(note.text.substr(0, note.text.find(" (0x")));
        // Both sides are sorted, because the order in which the control characters were put in
        // need not be the order of the keys in the file. Duplicates survive sorting, so a note
        // given twice for one key still fails.
        std::sort(notes.begin(), notes.end());
        std::sort(expectedNotes.begin(), expectedNotes.end());
        EXPECT_EQ(notes, expectedNotes);

        // The first text may hold escaped control characters, so it is not the one compared. The
        // second text already contains the blanks, and from there on reading and writing must
        // change nothing.
        const std::string again = WrittenList();
        const GSettingsRead second = ReadList(again);
        EXPECT_TRUE(second.IsComplete() && second.notes.empty()) << second.Message();
        EXPECT_EQ(WrittenList(), again) << "the first write is what every later write is";
    }
}

TEST(CNCMachineListRead, EachMachineKeepsItsOwnNameBesideItsConfigurationsMachineText) {
    TechnologyScope scope;
    // The machine text of a configuration is what the controller calls itself; the name is the
    // user's entry in the selector. Both machines here share one controller text.
    CNCMachine mill = Machine("Mill A", true);
    CNCMachine router = Machine("Router B", false);
    // Both configurations get the same machine text, so a reader that took the name from the
    // configuration would give two equal names.
    mill.config.machine = router.config.machine = "My CNC Machine";
    gCNCMachineList = ListOf({mill, router});
    const std::string text = WrittenList();
    EXPECT_NE(text.find("name         \"Mill A\"\n"), std::string::npos) << text;

    gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
    ASSERT_TRUE(ReadList(text));
    EXPECT_EQ(NamesOf(gCNCMachineList), (std::vector<std::string>{"Mill A", "Router B"}));
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(gCNCMachineList.GetAt(i).config.machine, "My CNC Machine");
    EXPECT_EQ(WrittenList(), text);
}

TEST(CNCMachineListRead, NothingOfOneMachineLeaksIntoTheNext) {
    TechnologyScope scope;
    CNCMachine second = Machine("Second", false);
    second.config.rev_max = 777;
    gCNCMachineList = ListOf({second});
    // The block is cut out of a written list by dropping its heading line, so it has the writer's
    // own format and can follow a machine typed by hand.
    const std::string secondBlock = WrittenList().substr(std::string("#MACHINELIST\n").size());
    // The first machine has a technology path, a changer and no configuration of its own; the
    // second lacks the path and the changer.
    const std::string text =
        "#MACHINELIST\n\t#MACHINE 0\n\t\tname \"First\"\n\t\tactive 1\n"
        "\t\tpath_techno \"/foreign/First.ctcl\"\n#TOOLCHANGER\n\tsize 2\n\t T01 4\n\n#END\n" +
        secondBlock;
    // The hand-written machine goes first: any path or slots left over from it would show up in
    // the second, and a search for its absent configuration could run on into the second's block.
    ASSERT_TRUE(ReadList(text));
    ASSERT_EQ(gCNCMachineList.Count(), 2);
    const CNCMachine& first = gCNCMachineList.GetAt(0);
    EXPECT_NE(first.config.rev_max, 777) << "a machine without a configuration does not take the next one's";
    // The changer states size 2 but lists only T01, so slot 0 holds 4 and the slot without a line
    // stays 0.
    EXPECT_EQ(first.changer.slots, (std::vector<int32_t>{4, 0}));
    const CNCMachine& read = gCNCMachineList.GetAt(1);
    EXPECT_EQ(read.name, "Second");
    // The value 777 has to arrive here and not in the first machine. Together the two checks show
    // that the configuration was read once and for the right owner.
    EXPECT_DOUBLE_EQ(read.config.rev_max, 777);
    EXPECT_EQ(read.path_techno, "");
}

// A machine list from elsewhere may hold texts that the machine's own configuration file could
// not store (that file's export would refuse them): each is taken as that file stores it, with a
// note of its line, and what is written then reads back the same without a note.
TEST(CNCMachineListRead, TextsTheConfigurationFileCannotStoreAreHeldWithANote) {
    const UiLanguageScope english(1);
    TechnologyScope scope;
    const std::string fixture = ReadCncconfigFixture("machine-text-300.cmac");
    // The replacement below searches for this footer. If the fixture no longer held it,
    // regex_replace would return the text unchanged and the row would test nothing, so the test
    // stops here.
    ASSERT_NE(fixture.find("\tfooter          \"G28\\nM30\""), std::string::npos);
    // The over-long machine text is shortened for the other rows, so that each file holds a single
    // text to be noted and the check for exactly one note can hold.
    const std::string shortMachine = std::regex_replace(fixture, std::regex("A{300}"), "Mill");
    // In the file this value is one quoted line with escapes. Once decoded, its second line is 300
    // x, a tab and M30. The cut at 255 bytes removes the tab and M30 too, so the tab gives no note
    // of its own, and "\r\n" counts as one line break.
    const std::string longFooter = "\"G28\\n" + std::string(300, 'x') + "\\tM30\\r\\nM2\"";
    struct Row {
        const char* what;
        std::string file;
        int line;
        std::string note;
        // The lambdas below capture nothing and so convert to this plain function pointer. Each
        // picks the one text that its row checks.
        std::string (*held)(const CNCMachine&);
        std::string expected;
    };
    // For configuration texts the note quotes the first 40 characters as written in the file,
    // where the escape "\n" counts as two: 3 + 2 + 35 = 40. The note on a machine name quotes all
    // 255 bytes that are kept. The footer's limit applies to each line, so the text as a whole may
    // be longer than 255.
    const Row rows[] = {
        {"a machine text of 300 characters", fixture, 7,
         "the text of machine: is longer than 255 bytes and is taken as \"" + std::string(40, 'A') + "...\"",
         [](const CNCMachine& m) { return m.config.machine; }, std::string(255, 'A')},
        {"a footer line of 300 characters",
         std::regex_replace(shortMachine, std::regex("\"G28\\\\nM30\""), longFooter), 10,
         "the text of footer: line 2 is longer than 255 bytes and is taken as \"G28\\n" + std::string(35, 'x') +
             "...\"",
         [](const CNCMachine& m) { return m.config.footer; }, "G28\n" + std::string(255, 'x') + "\nM2"},
        {"a machine name of 300 characters",
         std::regex_replace(shortMachine, std::regex("\"My CNC Machine\""), "\"" + std::string(300, 'B') + "\""),
         3,
         "the value of name is longer than 255 bytes and is taken as \"" + std::string(255, 'B') + "\"",
         [](const CNCMachine& m) { return m.name; }, std::string(255, 'B')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty list, so a machine left by the row before cannot satisfy
        // the checks.
        gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
        const GSettingsRead read = ReadList(row.file);
        ASSERT_TRUE(read.IsComplete()) << read.Message();
        ASSERT_EQ(gCNCMachineList.Count(), 1);
        const CNCMachine& machine = gCNCMachineList.GetAt(0);
        EXPECT_EQ(row.held(machine), row.expected);
        // The shortened texts have to pass the same checks that storing applies; otherwise the
        // list would hold a configuration that cannot be exported.
        EXPECT_EQ(CNCConfigTextProblem(machine.config, kCNCConfigTextLineMaxLength), "");
        EXPECT_EQ(CNCStoredNameProblem("machine name", machine.name), "");
        // This is an assertion because the next lines index notes[0], which does not exist if the
        // reader made no note.
        ASSERT_EQ(read.notes.size(), 1u);
        EXPECT_EQ(read.notes[0].line, row.line);
        EXPECT_EQ(read.notes[0].text, row.note);

        // The list now holds the shortened text, so the second read has nothing left to report. A
        // note here would mean that the user is told of the same change at each start.
        const std::string written = WrittenList();
        const GSettingsRead again = ReadList(written);
        EXPECT_TRUE(again.IsComplete() && again.notes.empty()) << again.Message();
        EXPECT_EQ(row.held(gCNCMachineList.GetAt(0)), row.expected);
        EXPECT_EQ(WrittenList(), written);
    }
}

// A machine's tool-change command whose escapes give a tab: a single-line text holds no control
// character, so the list takes it with a blank in its place and says so at its line; the list
// written then reads back the same, without a note.
TEST(CNCMachineListRead, AControlCharacterInASingleLineTextIsHeldWithANote) {
    const UiLanguageScope english(1);
    TechnologyScope scope;
    const std::string configuration = ReadCncconfigFixture("ccnf-toolchange-tab.ccnf");
    // The file contains a backslash and a t, not a tab byte; the tab arises only when the reader
    // decodes the escape. The check stops the test if the fixture loses that text.
    ASSERT_NE(configuration.find("\tcmd_toolchange  \"M06\\tT1\"\n"), std::string::npos);
    // The fixture is a bare configuration, so the machine's heading lines go in front of it and an
    // empty tool changer with the end mark behind it.
    const std::string list = "#MACHINELIST\n\t#MACHINE       0\n\t\tname         \"Mill\"\n\t\tactive       1\n"
                             "\t\tpath_techno  \"\"\n" +
                             configuration + "#TOOLCHANGER\n\tsize 0\n\n\n#END\n\n";
    gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
    const GSettingsRead read = ReadList(list);
    ASSERT_TRUE(read.IsComplete()) << read.Message();
    ASSERT_EQ(gCNCMachineList.Count(), 1);
    EXPECT_EQ(gCNCMachineList.GetAt(0).config.cmd_toolchange, "M06 T1");
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_EQ(read.notes[0].line, 66);
    EXPECT_EQ(read.notes[0].text,
              "the text of cmd_toolchange: holds a control character (0x09) and is taken as \"M06 T1\"");

    const std::string written = WrittenList();
    const GSettingsRead again = ReadList(written);
    EXPECT_TRUE(again.IsComplete() && again.notes.empty()) << again.Message();
    EXPECT_EQ(gCNCMachineList.GetAt(0).config.cmd_toolchange, "M06 T1");
    EXPECT_EQ(WrittenList(), written);
}

// A machine's file extension "n\nc" (a line feed its escapes give): a single-line text is one
// line, so its line feed is a control character like a tab, taken as a blank with a note at its
// line. The machine's configuration file then stores what the list holds, and the program's own
// reader of that file takes it back.
TEST(CNCMachineListRead, ALineFeedInASingleLineTextBecomesABlankWithANote) {
    const UiLanguageScope english(1);
    TechnologyScope scope;
    const std::string list = ReadCncconfigFixture("machine-fileext-line-feed.cmac");
    ASSERT_NE(list.find("\tfileext         \"n\\nc\"\n"), std::string::npos);
    gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
    const GSettingsRead read = ReadList(list);
    ASSERT_TRUE(read.IsComplete()) << read.Message();
    ASSERT_EQ(gCNCMachineList.Count(), 1);
    const CNCConfig& config = gCNCMachineList.GetAt(0).config;
    EXPECT_EQ(config.fileext, "n c");
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_EQ(read.notes[0].line, 8);
    EXPECT_EQ(read.notes[0].text, "the text of fileext: holds a control character (0x0A) and is taken as \"n c\"");

    // The value read from the list has to be valid for the configuration file as well; the export
    // and import below then prove it with a real round trip.
    EXPECT_EQ(CNCConfigTextProblem(config, kCNCConfigTextLineMaxLength), "");
    TestTextStream exported;
    ASSERT_TRUE(config.Write(exported.get()));
    // Writing leaves the stream position at the end, so without the rewind the reader would find
    // nothing to read.
    std::rewind(exported.get());
    CNCConfig imported;
    const GSettingsRead back = CNCConfigFileRead(imported, exported.get());
    ASSERT_TRUE(back.IsComplete() && back.notes.empty()) << back.Message();
    EXPECT_EQ(imported.fileext, "n c");
}

// A text with another keyword and a null stream both have to fail before the list is touched, so
// the user's machines survive the choice of a wrong file.
TEST(CNCMachineListRead, WithoutKeywordTheListStays) {
    TechnologyScope scope;
    gCNCMachineList = ListOf({Machine("Kept", true)});
    EXPECT_FALSE(ReadList("#CNCCONFIG\n#END\n"));
    EXPECT_FALSE(CNCMachineListRead(nullptr));
    EXPECT_EQ(NamesOf(gCNCMachineList), std::vector<std::string>{"Kept"});
}

TEST(CNCMachine, ANewMachineTakesTheTechnologyFolderOfTheOptions) {
    const std::string saved = gProgramOptions.path_techno;
    // The option is changed only while the machine is constructed and goes back before the check,
    // so later tests see the old folder.
    gProgramOptions.path_techno = "/home/user/Quillmar/techno";
    const CNCMachine machine;
    gProgramOptions.path_techno = saved;
    EXPECT_EQ(machine.path_techno, "/home/user/Quillmar/techno");
}

// Add places the new machine at current + 1, so current 1 gives position 2, and -1 gives the front
// without a special case. InsertBefore uses the position of current itself, and with none current
// it appends. In both cases the new machine becomes the current one.
TEST(CNCMachineList, AddAndInsertBefore) {
    const struct {
        const char* why;
        int32_t current;
        bool insertBefore;
        std::vector<std::string> names;
        int32_t currentAfter;
    } cases[] = {
        {"add after the current machine", 1, false, {"A", "B", "N", "C"}, 2},
        {"add with none current goes to the front", -1, false, {"N", "A", "B", "C"}, 0},
        {"insert in front of the first", 0, true, {"N", "A", "B", "C"}, 0},
        {"insert in front of the current", 2, true, {"A", "B", "N", "C"}, 2},
        {"insert with none current appends", -1, true, {"A", "B", "C", "N"}, 3},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        CNCMachineList list = ListOf({Machine("A", true), Machine("B", false), Machine("C", false)});
        list.SetCurrent(row.current);
        // The machine is staged after SetCurrent, so nothing that selecting does to edit can
        // replace it. It is active while A already is, which makes the insertion responsible for
        // clearing A's flag.
        list.edit = Machine("N", true);
        if (row.insertBefore)
            list.InsertBefore();
        else
            list.Add();
        EXPECT_EQ(NamesOf(list), row.names);
        EXPECT_EQ(list.current, row.currentAfter);
        for (int32_t i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.GetAt(i).number, i);
            EXPECT_EQ(list.GetAt(i).active, list.GetAt(i).name == "N")
                << "an active new machine is the only one";
        }
    }
}

// The sequence shows how edit and current work together: edit still holds the removed machine,
// while current becomes -1 instead of moving to a neighbour. A second Remove therefore cannot
// delete another machine by accident.
TEST(CNCMachineList, RemoveLeavesNoCurrentMachine) {
    TechnologyScope scope;
    CNCMachineList list = ListOf({Machine("A", true), Machine("B", false), Machine("C", false)});
    list.SetCurrent(1);
    list.Remove();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"A", "C"}));
    // C moves from position 2 to 1, and its number has to follow.
    EXPECT_EQ(list.GetAt(1).number, 1);
    EXPECT_EQ(list.edit.name, "B");
    EXPECT_EQ(list.current, -1);

    list.edit = Machine("Staged", false);
    list.Remove();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"A", "C"})) << "no current machine, nothing removed";
    EXPECT_EQ(list.edit.name, "Staged");

    // With current at -1 the new machine goes to the front, the same rule as for a list in which
    // nothing was selected.
    list.edit = Machine("N", false);
    list.Add();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"N", "A", "C"}))
        << "after a removal Add has its place";

    CNCMachineList single = ListOf({Machine("Only", true)});
    single.SetCurrent(0);
    single.Remove();
    EXPECT_EQ(single.Count(), 0);
    EXPECT_EQ(single.current, -1);
    // The addresses are compared, not the contents: an empty list or a bad index yields a
    // reference to the shared default machine, so callers receive a valid object. Writing through
    // such a reference would change the default for other users of it.
    EXPECT_EQ(&single.FindActive(), &gDefaultCNCMachine);
    EXPECT_EQ(&single.GetAt(-1), &gDefaultCNCMachine);
}

// Moving swaps complete machines, so the slots travel with A, the numbers are given anew by
// position, and current follows the moved machine from 0 to 1.
TEST(CNCMachineList, MovingKeepsWholeRecords) {
    CNCMachine a = Machine("A", true);
    a.changer.slots = {5};
    CNCMachineList list = ListOf({a, Machine("B", false)});
    list.SetCurrent(0);
    list.MoveDown();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(list.current, 1);
    EXPECT_EQ(list.GetAt(1).changer.slots, std::vector<int32_t>{5});
    EXPECT_EQ(list.GetAt(1).number, 1);
    // A is already last, so this call must leave the order as it is and not reach past the end.
    list.MoveDown();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"B", "A"}));
    list.MoveUp();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list.current, 0);

    // The list has two machines, so index 5 is out of range and selects none. LoadCurrent then has
    // no source and must leave the staged machine alone.
    list.SetCurrent(5);
    EXPECT_EQ(list.current, -1);
    list.edit = Machine("Staged", false);
    list.LoadCurrent();
    EXPECT_EQ(list.edit.name, "Staged");
}

// EnsureOneActive keeps B, the first of the two active machines. SetActive clears the other flags
// even when its index fits no machine, so index 7 leaves none active and FindActive falls back to
// the default machine.
TEST(CNCMachineList, ActiveMachine) {
    CNCMachineList list = ListOf({Machine("A", false), Machine("B", true), Machine("C", true)});
    list.EnsureOneActive();
    EXPECT_EQ(ActiveOf(list), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(list.FindActive().name, "B");
    list.SetActive(2);
    EXPECT_EQ(ActiveOf(list), (std::vector<bool>{false, false, true}));
    list.SetActive(7);
    EXPECT_EQ(ActiveOf(list), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(&list.FindActive(), &gDefaultCNCMachine);
}

TEST(CNCMachineList, RenumberGivesPositionsAndTheCount) {
    CNCMachineList empty{CNCMachineUnbound{}};
    EXPECT_EQ(empty.Renumber(), 0);
    CNCMachineList list{CNCMachineUnbound{}};
    // The items are assigned directly because ListOf would renumber them at once, and the
    // duplicate number 7 would be gone before the call under test.
    list.items = {Machine("A", false), Machine("B", false), Machine("C", false)};
    list.items[1].number = 7;
    list.items[2].number = 7;
    EXPECT_EQ(list.Renumber(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(list.items[static_cast<size_t>(i)].number, i);
}

TEST(CNCMachineSelect, CopiesTheMachineAndItsConfiguration) {
    TechnologyScope scope;
    CNCMachine b = Machine("B", false);
    b.config.rev_max = 5555;
    gCNCMachineList = ListOf({Machine("A", true), b});
    // Selecting has three effects that must stay together: the machine goes into gCNCMachine, its
    // configuration into gCNCConfig, and the active flag in the list moves from A to B.
    CNCMachineSelect(1);
    EXPECT_EQ(gCNCMachine.name, "B");
    EXPECT_DOUBLE_EQ(gCNCConfig.rev_max, 5555);
    EXPECT_EQ(ActiveOf(gCNCMachineList), (std::vector<bool>{false, true}));
}

TEST(CNCSettingsFiles, TheTechnologyFileGoesToTheFolderGivenNeverToAMachinesPath) {
    TechnologyScope scope;
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "quillmar_settings_test";
    // Leftovers of an earlier run are removed first, since a failed ASSERT leaves the test before
    // the cleanup at its end.
    std::filesystem::remove_all(root);
    const std::filesystem::path user = root / "user";
    const std::filesystem::path foreign = root / "foreign";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(foreign);

    CNCMachine machine = Machine("Foreign", true);
    // The path names a real, writable folder. If saving followed it, the file would appear there
    // and the check below would notice.
    machine.path_techno = (foreign / "Quillmar.ctcl").string();
    gCNCMachineList = ListOf({machine});
    ASSERT_TRUE(CNCMachineListSaveToFolder(user.string()));
    gCNCMachineList = CNCMachineList{CNCMachineUnbound{}};
    // The folders are tried in order, and an empty name or a missing folder is passed over, so the
    // list comes from the third.
    ASSERT_TRUE(CNCMachineListLoadFromFolders({"", (root / "missing").string(), user.string()}));
    EXPECT_EQ(gCNCMachineList.FindActive().path_techno, machine.path_techno);

    // The tool is staged in editTool and then added, which gives the saved file something that can
    // be recognised after loading.
    gToolTable.editTool.Init();
    gToolTable.editTool.name = "Saved";
    gToolTable.AddTool();
    // The trailing slash checks that a folder is accepted with or without one; the file must still
    // be found directly inside it.
    ASSERT_TRUE(CNCTechnologySaveToFolder(user.string() + "/"));
    EXPECT_TRUE(std::filesystem::exists(user / "Quillmar.ctcl"));
    EXPECT_FALSE(std::filesystem::exists(foreign / "Quillmar.ctcl"));
    EXPECT_FALSE(CNCTechnologySaveToFolder(""));

    // The table is replaced by an empty one, so finding "Saved" afterwards proves that it came
    // from the file.
    gToolTable = CNCToolTable();
    ASSERT_TRUE(CNCTechnologyLoadFromFolders({user.string()}));
    EXPECT_NE(gToolTable.FindByName("Saved"), nullptr);
    // The foreign folder exists but holds no technology file, so loading has to report failure.
    EXPECT_FALSE(CNCTechnologyLoadFromFolders({foreign.string()}));
    std::filesystem::remove_all(root);
}

} // namespace

namespace {

// MakeActive writes to two places: gCNCConfig in each case, and the configuration of the first
// active machine in the list if there is one. With no active machine the list stays unchanged.
TEST(CNCConfigMakeActive, TheConfigurationInUseAndTheFirstActiveMachineTakeACopy) {
    struct Case {
        const char* name;
        std::vector<bool> active;
        std::vector<bool> takesCopy;
    };
    const Case cases[] = {
        {"second active", {false, true, false}, {false, true, false}},
        {"first of two active", {true, false, true}, {true, false, false}},
        {"none active", {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TechnologyScope scope;
        std::vector<CNCMachine> machines;
        for (size_t i = 0; i < c.active.size(); ++i)
            machines.push_back(Machine("M" + std::to_string(i), c.active[i]));
        // ListOf leaves the flags alone, so the case with two active machines reaches MakeActive
        // as it is written.
        gCNCMachineList = ListOf(machines);

        CNCConfig edited;
        edited.fileext = "ngc";
        edited.num_step = 10;
        edited.SetMacros(std::make_unique<CNCMacro>("@Park", "G0 Z5", false));
        edited.MakeActive();

        EXPECT_EQ(gCNCConfig.fileext, "ngc");
        EXPECT_EQ(gCNCConfig.num_step, 10);
        ASSERT_NE(gCNCConfig.Macros(), nullptr);
        EXPECT_EQ(gCNCConfig.Macros()->Name(), "@Park");
        // A deep copy: the edited record keeps its own list.
        EXPECT_NE(gCNCConfig.Macros(), edited.Macros());
        for (size_t i = 0; i < c.takesCopy.size(); ++i) {
            SCOPED_TRACE(i);
            const CNCConfig& config = gCNCMachineList.GetAt(static_cast<int32_t>(i)).config;
            // The extension "ngc" and the macro list serve as marks of the copy. Checking each
            // machine against its own expectation also shows that inactive machines, and a second
            // active one, are left untouched.
            EXPECT_EQ(config.fileext == "ngc", c.takesCopy[i]);
            EXPECT_EQ(config.Macros() != nullptr, c.takesCopy[i]);
        }
    }
}

} // namespace
