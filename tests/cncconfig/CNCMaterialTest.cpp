// Tests of the material list and the tool changer: feed per tooth, the "#MATLIST" and
// "#TOOLCHANGER" blocks with their checks, list editing, changer positions and merging.
#include "cncconfig/CNCMaterial.h"
#include "cncconfig/CNCValueRanges.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cncconfig/CNCToolTable.h"
#include "tests/cncconfig/RandomTools.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The numbers UiLanguageScope is given. Tests that compare message texts fix the language first,
// since the expected texts are English.
constexpr int32_t kGerman = 0;
constexpr int32_t kEnglish = 1;

std::vector<std::string> NamesOf(const CNCMaterialList& list) {
    std::vector<std::string> names;
    for (const CNCMaterial& material : list.materials)
        names.push_back(material.name);
    return names;
}

CNCMaterialList MaterialsFrom(const std::string& text) {
    CNCMaterialList list;
    TestTextStream stream(text);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. A failed read is reported and the test goes on with the list as it is.
    EXPECT_TRUE(list.Read(stream.get()));
    return list;
}

CNCToolChanger ChangerFrom(const std::string& text) {
    CNCToolChanger changer;
    TestTextStream stream(text);
    EXPECT_TRUE(changer.Read(stream.get()));
    return changer;
}

TEST(CNCMaterial, FeedPerToothIsContinuousAndConstantAboveTenMillimetres) {
    CNCMaterial material;
    material.fz1 = 0.02;
    material.fz3 = 0.05;
    material.fz10 = 0.12;
    // A tiny step below each of the three diameters must give nearly the same feed as the diameter
    // itself. The feeds lie 0.03 and 0.07 apart, so a section that ended at the wrong one would
    // exceed the tolerance of 1e-7 by far.
    const double step = 1e-9;
    for (double at : {1.0, 3.0, 10.0}) {
        SCOPED_TRACE(at);
        EXPECT_NEAR(material.FeedPerTooth(at - step), material.FeedPerTooth(at), 1e-7);
    }
    EXPECT_DOUBLE_EQ(material.FeedPerTooth(1.0), 0.02);
    EXPECT_DOUBLE_EQ(material.FeedPerTooth(3.0), 0.05);
    EXPECT_DOUBLE_EQ(material.FeedPerTooth(10.0), 0.12);
    EXPECT_DOUBLE_EQ(material.FeedPerTooth(25.0), 0.12);
    // Below 1 mm the feed shrinks with the diameter, 0.5 * 0.02 = 0.01, and a negative diameter
    // gives 0 instead of a negative feed.
    EXPECT_DOUBLE_EQ(material.FeedPerTooth(0.5), 0.01) << "half of fz1";
    EXPECT_DOUBLE_EQ(material.FeedPerTooth(-1.0), 0.0);
}

TEST(CNCMaterialListRead, MissingSmallDiameterFeedsLieOnTheLineThroughTheTenMillimetreValue) {
    const CNCMaterialList list =
        MaterialsFrom("#MATLIST\n\t#MATERIAL 7\n\t\tname \"Old\"\n\t\tfz10 0.01\n#END\n");
    ASSERT_EQ(list.Count(), 1);
    const CNCMaterial& old = list.materials[0];
    // Taken in proportion to the diameter: 0.01 * 1 / 10 = 0.001 for 1 mm and 0.01 * 3 / 10 =
    // 0.003 for 3 mm.
    EXPECT_NEAR(old.fz1, 0.001, 1e-12);
    EXPECT_NEAR(old.fz3, 0.003, 1e-12);
    EXPECT_EQ(old.index, 0) << "the file's number gives way to the position";
}

TEST(CNCMaterialListRead, EachBlockStartsFromTheDefaults) {
    // The first block sets values away from the defaults and the second gives only fz10, so
    // whatever leaked from one block into the next would show. The missing fz1 must follow from
    // the block's own fz10: 0.02 / 10 = 0.002.
    const CNCMaterialList list = MaterialsFrom("#MATLIST\n"
                                               "\t#MATERIAL 0\n\t\tname \"Steel\"\n\t\tvc 80\n\t\tfz1 0.004\n"
                                               "\t\tprocess2 1\n\t\tdir -1\n"
                                               "\t#MATERIAL 1\n\t\tfz10 0.02\n#END\n");
    ASSERT_EQ(list.Count(), 2);
    const CNCMaterial& second = list.materials[1];
    EXPECT_EQ(second.name, "- ? -");
    EXPECT_DOUBLE_EQ(second.vc, 20.0);
    EXPECT_FALSE(second.process2);
    EXPECT_EQ(second.dir, 0);
    EXPECT_NEAR(second.fz1, 0.002, 1e-12) << "not the 0.004 of the block before";
}

TEST(CNCMaterialListRead, WritesEveryKeyAndReadsBackEqual) {
    CNCMaterialList list;
    // The quotes in the name must survive writing and reading, which the comparison at the end
    // covers.
    list.editMaterial.name = "Ali \"7075\"";
    list.editMaterial.vc = 400;
    list.editMaterial.process1 = true;
    list.editMaterial.dir = 1;
    list.Add();
    // Add leaves editMaterial filled, so it is set back to the defaults before the second
    // material. That one shows in the text what a material without changes looks like.
    list.editMaterial.Init();
    list.Add();
    TestTextStream stream;
    ASSERT_TRUE(list.Write(stream.get()));
    const std::string text = stream.Contents();
    EXPECT_NE(
        text.find("\t#MATERIAL 1\n\t\tname     \"- ? -\"\n\t\tvc       20.000000\n\t\tfz1      0.001000\n"
                  "\t\tfz3      0.003000\n\t\tfz10     0.010000\n\t\tprocess1 0\n\t\tprocess2 0\n"
                  "\t\tdir      0\n#END\n"),
        std::string::npos)
        << text;
    CNCMaterialList back;
    ASSERT_TRUE(back.Read(stream.get()));
    // Exact equality is possible because these values fit into the six decimals of the file. The
    // random test further down needs a tolerance.
    EXPECT_EQ(back.materials, list.materials);
}

TEST(CNCMaterialListRead, WithoutKeywordTheListStays) {
    CNCMaterialList list;
    list.Add();
    // A block of another kind comes first, so the read counts as false and the one material stays.
    // A null stream is refused in the same way.
    TestTextStream stream("#TOOLCHANGER\n");
    EXPECT_FALSE(list.Read(stream.get()));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Read(nullptr));
}

TEST(CNCMaterialList, EditingThroughTheCurrentMaterial) {
    CNCMaterialList list;
    for (const char* name : {"A", "B", "C"}) {
        list.editMaterial.name = name;
        list.Add();
    }
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"A", "B", "C"}));
    // Add makes the new material the current one, here the third.
    EXPECT_EQ(list.current, 2);

    list.SetCurrent(1);
    list.editMaterial.name = "I";
    // The new material takes the place of the current one and pushes it back: "I" lands at 1, "B"
    // moves to 2, and the current index stays on the new material.
    list.Insert();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"A", "I", "B", "C"}));
    EXPECT_EQ(list.current, 1);
    // The current index follows the material to its new place. At the top a further MoveUp does
    // nothing.
    list.MoveUp();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"I", "A", "B", "C"}));
    EXPECT_EQ(list.current, 0);
    list.MoveUp();
    EXPECT_EQ(list.current, 0);
    // The stored index must match the position after inserting and moving too, as both shift other
    // materials.
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.materials[static_cast<size_t>(i)].index, i);

    // Position 2 is now "B". After the deletion editMaterial still holds its values, but nothing
    // is current, so a second Delete cannot remove a neighbour by mistake.
    list.SetCurrent(2);
    list.Delete();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"I", "A", "C"}));
    EXPECT_EQ(list.editMaterial.name, "B");
    EXPECT_EQ(list.current, -1);
    list.Delete();
    EXPECT_EQ(list.Count(), 3) << "nothing is current, nothing is deleted";

    // An index past the end clears the selection instead of being cut to the last material.
    list.SetCurrent(9);
    EXPECT_EQ(list.current, -1);
    // An unknown name yields a material with the placeholder name, so a caller cannot take the
    // result as proof that the name exists.
    EXPECT_EQ(list.ByName("Nothing").name, "- ? -");
    EXPECT_EQ(list.IndexOfName("C"), 2);
}

TEST(CNCMaterialList, AppendAndInsertPlaceTheNewMaterialAsAUserExpects) {
    using Names = std::vector<std::string>;
    // With nothing current both actions add at the end, but they differ in the selection: Append
    // leaves it at -1, Insert moves it to the new material. In an empty list both make the new
    // material current.
    const struct {
        const char* name;
        Names before;
        int32_t current;
        void (CNCMaterialList::*action)();
        Names after;
        int32_t currentAfter;
    } cases[] = {
        {"append after the current", {"A", "B"}, 0, &CNCMaterialList::Append, {"A", "N", "B"}, 1},
        {"append with none current goes to the end",
         {"A", "B"},
         -1,
         &CNCMaterialList::Append,
         {"A", "B", "N"},
         -1},
        {"append into an empty list", {}, -1, &CNCMaterialList::Append, {"N"}, 0},
        {"insert before the current", {"A", "B"}, 1, &CNCMaterialList::Insert, {"A", "N", "B"}, 1},
        {"insert with none current goes to the end",
         {"A", "B"},
         -1,
         &CNCMaterialList::Insert,
         {"A", "B", "N"},
         2},
        {"insert into an empty list", {}, -1, &CNCMaterialList::Insert, {"N"}, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CNCMaterialList list;
        for (const std::string& name : row.before) {
            list.editMaterial.name = name;
            list.Add();
        }
        // Must come after the loop, since Add changes the selection. The name "N" is set last, so
        // that nothing the selection does can replace it.
        list.SetCurrent(row.current);
        list.editMaterial.name = "N";
        (list.*row.action)();
        EXPECT_EQ(NamesOf(list), row.after);
        EXPECT_EQ(list.current, row.currentAfter);
        for (int32_t i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.materials[static_cast<size_t>(i)].index, i);
    }
}

TEST(CNCMaterialList, DeletingTheLastMaterialLeavesNoCurrentIndex) {
    CNCMaterialList list;
    list.Add();
    list.SetCurrent(0);
    // With the only material gone, index 0 would be past the end of the list.
    list.Delete();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.current, -1) << "an index into the emptied list would point at nothing";
}

TEST(CNCToolTable, ANewTableHasThreePlaceholderMaterials) {
    const CNCToolTable table;
    // The placeholder is the same name that Init gives, so it does not identify a material. The
    // changer starts without pockets.
    EXPECT_EQ(NamesOf(table.materials), (std::vector<std::string>{"- ? -", "- ? -", "- ? -"}));
    EXPECT_EQ(table.changer.Size(), 0);
}

TEST(CNCToolChangerRead, SizesAndPockets) {
    const struct {
        const char* why;
        std::string text;
        std::vector<int32_t> slots;
    } cases[] = {
        {"lines missing stay empty", "#TOOLCHANGER\n\tsize 3\n\t T02 5\n", {0, 5, 0}},
        {"pockets beyond the size are dropped", "#TOOLCHANGER\n\tsize 2\n\t T01 4\n\t T03 6\n", {4, 0}},
        {"pockets outside 1..256 are ignored",
         "#TOOLCHANGER\n\tsize 1\n\t T00 4\n\t T999 6\n\t T01 2\n",
         {2}},
        {"the block ends at the next keyword", "#TOOLCHANGER\n\tsize 1\n#MATLIST\n\t T01 4\n", {0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ChangerFrom(row.text).slots, row.slots);
    }
}

// Sizes and entries are counts: a sign or a number beyond 32 bits is held to the range, with a
// note of its line, and the rest of the block is read.
TEST(CNCToolChangerRead, ASignedOrOverlongCountIsHeldWithANote) {
    // The notes are compared word for word, so the language must be fixed before the read.
    const UiLanguageScope english(kEnglish);
    const struct {
        const char* why;
        std::string text;
        std::vector<int32_t> slots;
        const char* note;
    } cases[] = {
        {"a negative size", "#TOOLCHANGER\n\tsize -3\n\t T01 4\n", {},
         "line 2: the value of size (-3) is outside 0 to 256 and is taken as 0"},
        {"a negative entry", "#TOOLCHANGER\n\tsize 1\n\t T01 -4\n", {0},
         "line 3: the value of T01 (-4) is outside 0 to 2147483647 and is taken as 0"},
        {"a size beyond 64 bits", "#TOOLCHANGER\n\tsize 123456789012345678901234567890\n\t T02 5\n",
         [] {
             // The size is held to 256, and T02 after it is still read: all pockets are empty but
             // the second. The number itself does not fit into 64 bits, so the note shows the
             // largest signed 64-bit value instead.
             std::vector<int32_t> slots(kCNCChangerMaxSlots, 0);
             slots[1] = 5;
             return slots;
         }(),
         "line 2: the value of size (9223372036854775807) is outside 0 to 256 and is taken as 256"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        CNCToolChanger changer;
        // Old contents that a successful read must replace completely, also when the size is held
        // to 0 and no pocket is left.
        changer.slots = {7, 8};
        TestTextStream stream(row.text);
        const GSettingsRead read = changer.Read(stream.get());
        ASSERT_TRUE(read.IsComplete()) << read.Message();
        EXPECT_EQ(changer.slots, row.slots);
        // One note per row exactly. With size -3 the line T01 4 falls outside the changer and is
        // dropped without a note of its own.
        EXPECT_EQ(read.NoteMessages(), std::vector<std::string>{row.note});
    }
}

// An entry that is no number, or one the file cuts, is a damaged block: the pockets stay.
TEST(CNCToolChangerRead, AnEntryThatIsNoNumberIsAProblemAndKeepsThePockets) {
    const struct {
        const char* why;
        std::string text;
        int32_t line;
    } cases[] = {
        {"an entry that is no number", "#TOOLCHANGER\n\tsize 2\n\t T01 x\n\t T02 1\n", 3},
        {"a size with decimals", "#TOOLCHANGER\n\tsize 2.5\n", 2},
        {"an entry cut by the end of the file", "#TOOLCHANGER\n\tsize 2\n\t T01 1\n\t T02", 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        CNCToolChanger changer;
        // The old pockets must survive a failed read. In the last row T01 was read correctly
        // before the file broke off, so nothing may reach slots until the whole block is known to
        // be good.
        changer.slots = {7, 8};
        TestTextStream stream(row.text);
        const GSettingsRead read = changer.Read(stream.get());
        EXPECT_FALSE(read.IsComplete());
        EXPECT_EQ(read.line, row.line) << read.Message();
        EXPECT_EQ(changer.slots, (std::vector<int32_t>{7, 8}));
    }
}

TEST(CNCToolChangerRead, AHugeSizeIsCutToTheLargestChanger) {
    // This size exceeds a signed 32-bit number. Narrowed before the check, it could turn negative
    // and give an empty changer instead of the largest one.
    const CNCToolChanger changer = ChangerFrom("#TOOLCHANGER\n\tsize 4000000000\n\t T256 9\n");
    ASSERT_EQ(changer.Size(), kCNCChangerMaxSlots);
    // Slot counts from 1 like the file, so 256 is the last pocket.
    EXPECT_EQ(changer.Slot(256), 9);
}

TEST(CNCToolChangerRead, WritesItsBlockAndReadsItBack) {
    CNCToolChanger changer;
    changer.Resize(3);
    changer.slots[1] = 7;
    TestTextStream stream;
    ASSERT_TRUE(changer.Write(stream.get()));
    // The names have two digits here, and a blank line closes the block, which has no "#END" of
    // its own. Empty pockets are written as 0.
    EXPECT_EQ(stream.Contents(), "#TOOLCHANGER\n\tsize 3\n\t T01 0\n\t T02 7\n\t T03 0\n\n");
    CNCToolChanger back;
    ASSERT_TRUE(back.Read(stream.get()));
    EXPECT_EQ(back, changer);

    // The size is held to the limit here too, just as when reading.
    changer.Resize(5000);
    EXPECT_EQ(changer.Size(), kCNCChangerMaxSlots);
    EXPECT_EQ(changer.Slot(2), 7) << "resizing keeps the pockets";
}

TEST(CNCToolChangerPosition, FollowsTheConfigurationsChangerSwitches) {
    TechnologyScope scope;
    gToolTable = CNCToolTable();
    // The numbers 4 and 8 differ from the tools' places in the table and from the pockets, so an
    // answer shows which of the three was used.
    for (int32_t number : {4, 8}) {
        gToolTable.editTool.Init();
        gToolTable.editTool.name = "T" + std::to_string(number);
        gToolTable.editTool.number = number;
        gToolTable.AddTool();
    }
    gToolTable.changer.Resize(3);
    gToolTable.changer.slots = {0, 2, 9}; // pocket 2 holds the tool numbered 8; 9 is past the table
    // Taken once both tools are in the table, which is not changed afterwards, so the pointers
    // stay good for the whole test.
    const CNCTool* eight = &gToolTable.tools[1];
    const CNCTool* four = &gToolTable.tools[0];

    // Without a changer a tool's position is its number, and no pocket is found, which is reported
    // as 0. Positions are then places in the table, counted from 0: two of them, with the tool
    // numbered 8 at position 1.
    gCNCConfig.use_changer = false;
    EXPECT_EQ(CNCToolChangerPosition(eight), 8);
    EXPECT_EQ(CNCToolChangerSlotOfNumber(8), 0);
    EXPECT_EQ(CNCToolPositionCount(), 2);
    EXPECT_EQ(CNCToolAtPosition(1), eight);

    // Now the positions run over the three pockets. Position 1 gives the same tool as before but
    // by another way: pocket 2 holds 2, the second tool of the table.
    gCNCConfig.use_changer = true;
    gCNCConfig.toolfromchanger = false;
    EXPECT_EQ(CNCToolChangerPosition(eight), 8) << "tools are named by their numbers";
    EXPECT_EQ(CNCToolChangerSlotOfNumber(8), 2);
    EXPECT_EQ(CNCToolChangerSlotOfNumber(4), 0);
    EXPECT_EQ(CNCToolPositionCount(), 3);
    EXPECT_EQ(CNCToolAtPosition(1), eight);
    // An empty pocket gives null as well, so callers must expect null inside the valid range of
    // positions.
    EXPECT_EQ(CNCToolAtPosition(0), nullptr);
    EXPECT_EQ(CNCToolAtPosition(2), nullptr) << "a pocket pointing past the table is empty";

    // Only now does the pocket replace the number as the tool's position. A tool that is in no
    // pocket has none and gets -1, not its number.
    gCNCConfig.toolfromchanger = true;
    EXPECT_EQ(CNCToolChangerPosition(eight), 2);
    EXPECT_EQ(CNCToolChangerPosition(four), -1);
    EXPECT_EQ(CNCToolChangerPosition(nullptr), -1);
}

// The technology data in use written as a technology file.
std::string WrittenTechnology() {
    TestTextStream stream;
    EXPECT_TRUE(CNCTechnologyWrite(stream.get()));
    return stream.Contents();
}

// A material read from a file may hold any number: a cutting speed of 1e248 (its "%f" would be a
// word longer than the reader takes) is held to its range with a note, and the file written then
// reads back whole, the same, without a note.
TEST(CNCTechnologyFile, AMaterialOfAHugeCuttingSpeedIsHeldSoThatTheFileReadsBackWhole) {
    const UiLanguageScope english(kEnglish);
    TechnologyScope scope;
    TestTextStream file(ReadCncconfigFixture("material-vc-1e248.ctcl"));
    const GSettingsRead first = CNCTechnologyRead(file.get());
    ASSERT_TRUE(first.IsComplete()) << first.Message();
    ASSERT_EQ(gToolTable.materials.Count(), 1);
    EXPECT_EQ(gToolTable.materials.materials[0].vc, kCNCCuttingSpeedRange.high);
    // Fatal, because the next line reads the first note.
    ASSERT_EQ(first.notes.size(), 1u);
    EXPECT_EQ(first.notes[0].text, "the value of vc (1e+248) is outside 0 to 100000 and is taken as 100000");
    // A copy for the later comparison, as gToolTable is emptied before the second read.
    const CNCToolTable read = gToolTable;

    const std::string written = WrittenTechnology();
    EXPECT_NE(written.find("\t\tvc       100000.000000\n\t\tfz1      0.001000\n"), std::string::npos) << written;
    // Emptied so that the values compared below can come only from the written text.
    gToolTable = CNCToolTable();
    TestTextStream again(written);
    const GSettingsRead back = CNCTechnologyRead(again.get());
    ASSERT_TRUE(back.IsComplete()) << back.Message();
    // The file was written with the limited value, so nothing is left to hold back the second
    // time.
    EXPECT_TRUE(back.notes.empty());
    EXPECT_EQ(gToolTable.materials.materials, read.materials.materials);
    EXPECT_EQ(gToolTable.changer, read.changer);
    EXPECT_EQ(gToolTable.Count(), 0);
    EXPECT_EQ(WrittenTechnology(), written);
}

// A value of the range a user may type into the material list: now and then 0 or the end of the
// range, else of any size from 1e-300 (finer than the file's six decimals) up to that end.
double AnyMaterialValue(RandomTools& random, const CNCValueRange& range) {
    switch (random.Between(0, 7)) {
    case 0:
        return 0.0;
    case 1:
        return range.high;
    default:
        // A factor of up to almost 10 is multiplied by a power of ten. A product like 2.5 * 10^5 =
        // 250000 would lie above the 100000 allowed for the cutting speed, so the result is cut to
        // the range. Otherwise the reader would add a note and the round trip would fail.
        return std::min(random.Between(1, 999999) / 1e5 * std::pow(10.0, random.Between(-300, 5)), range.high);
    }
}

// Random technology data whose materials hold values from the tiny to the ends of their ranges
// is written and read back whole, in both languages, to the precision the file's "%f" holds;
// writing what was read gives the same file again.
TEST(CNCTechnologyFile, MaterialsOfAnySizeReadBackWholeAndEqual) {
    TechnologyScope scope;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (int32_t language : {kEnglish, kGerman}) {
            // Names the seed and the language in a failure message, so that the case can be
            // repeated alone.
            SCOPED_TRACE("seed " + std::to_string(seed) + ", language " + std::to_string(language));
            const UiLanguageScope uiLanguage(language);
            // A German session writes and reads with the German numeric conventions in force.
            std::unique_ptr<GermanNumericLocale> numbers;
            // The object must live outside the if, so that the German conventions hold for writing
            // and reading until the end of this pass. With a decimal comma in force the results
            // must still meet the same checks as in English.
            if (language == kGerman)
                numbers = std::make_unique<GermanNumericLocale>();
            // Created anew for each language from the same seed, so both languages work on the
            // same data.
            RandomTools random(seed);
            CNCToolTable table;
            for (CNCTool& tool : random.Tools(random.Between(0, 3))) {
                // A ball cutter's corner radius is its half diameter, whatever the file says (not set while
                // the diameter is not).
                if (tool.typ == CNCToolBall)
                    tool.r = CNCIsDefined(tool.D) ? tool.D * 0.5 : CNCUndefined;
                table.editTool = tool;
                table.AddTool();
            }
            // Every pocket points to the last tool, or is empty when there are no tools, since the
            // count is then 0. That keeps the entries within the table.
            table.changer.slots.assign(static_cast<size_t>(random.Between(0, 3)), table.Count());
            // Removes the three placeholders a new table brings, so that only the random materials
            // are compared.
            table.materials = CNCMaterialList();
            for (int i = random.Between(1, 5); i > 0; --i) {
                // Refers to the one edit record, whose fields are all given new values in each
                // pass. Append adds it after the current material and moves on to it, so the list
                // keeps the order of creation.
                CNCMaterial& material = table.materials.editMaterial;
                material.name = random.Name();
                material.vc = AnyMaterialValue(random, kCNCCuttingSpeedRange);
                // A negative 1 mm or 3 mm feed is how files of older versions say "none".
                material.fz1 = AnyMaterialValue(random, kCNCFeedPerToothRange);
                material.fz3 = AnyMaterialValue(random, kCNCFeedPerToothRange);
                material.fz10 = AnyMaterialValue(random, kCNCFeedPerToothRange);
                material.process1 = random.Flag();
                material.process2 = random.Flag();
                material.dir = random.Between(-1, 1);
                table.materials.Append();
            }
            // The local table remains as the expectation for everything read back below.
            gToolTable.Assign(table);
            const std::string written = WrittenTechnology();

            // Emptied first, so that no check can be met by data left from writing.
            gToolTable = CNCToolTable();
            TestTextStream stream(written);
            const GSettingsRead read = CNCTechnologyRead(stream.get());
            // Notes count as failure too: each value was chosen within its range, so none may be
            // held to a limit.
            ASSERT_TRUE(read.IsComplete() && read.notes.empty()) << read.Message() << "\n" << written;
            EXPECT_EQ(gToolTable.Count(), table.Count());
            EXPECT_EQ(gToolTable.changer, table.changer);
            // Fatal, because the loop uses the same index for both lists.
            ASSERT_EQ(gToolTable.materials.Count(), table.materials.Count());
            for (size_t i = 0; i < table.materials.materials.size(); ++i) {
                const CNCMaterial& wrote = table.materials.materials[i];
                const CNCMaterial& back = gToolTable.materials.materials[i];
                EXPECT_EQ(back.name, wrote.name);
                EXPECT_EQ(std::tuple(back.process1, back.process2, back.dir),
                          std::tuple(wrote.process1, wrote.process2, wrote.dir));
                const double values[][2] = {
                    {back.vc, wrote.vc}, {back.fz1, wrote.fz1}, {back.fz3, wrote.fz3}, {back.fz10, wrote.fz10}};
                // Writing with six decimals rounds by up to half of the last one, 5e-7, and the
                // second term allows for the precision of large numbers. A feed as small as 1e-300
                // is written as zero and must come back as zero, not be filled in from the 10 mm
                // value as a missing one would be.
                for (const auto& [got, expected] : values) {
                    // Six decimals.
                    EXPECT_NEAR(got, expected, 5e-7 + std::abs(expected) * 1e-15) << written;
                }
            }
            // Rounding happens once: the values read are already rounded and give the same text
            // again.
            EXPECT_EQ(WrittenTechnology(), written);
        }
    }
}

TEST(CNCTechnologyMerge, AddsOnlyNewToolsAndMaterialsAndKeepsTheChanger) {
    TechnologyScope scope;
    TestTextStream file(ReadCncconfigFixture("technology_mill6.ctcl"));
    ASSERT_TRUE(CNCTechnologyRead(file.get()));
    // A known state for the changer, so that a merge touching it would show.
    gToolTable.changer.slots = {0};

    TestTextStream same(ReadCncconfigFixture("technology_mill6.ctcl"));
    // The same file a second time: its tool and its material are known by name, so both counts
    // stay at one.
    ASSERT_TRUE(CNCTechnologyMerge(same.get()));
    EXPECT_EQ(gToolTable.Count(), 1) << "a tool of a known name is not added";
    EXPECT_EQ(gToolTable.materials.Count(), 1);
    EXPECT_EQ(gToolTable.changer.slots, std::vector<int32_t>{0});

    // One new tool, one known material with a different speed and one new material. Known
    // materials are skipped as a whole, so the speed of 1 must not replace the 300 already there.
    TestTextStream more(
        "#TOOLLIST\nfeed_unit 1\n\t#TOOL 9\n\t\tname \"Drill 3\"\n\t\t#MATERIAL \"Aluminium\"\n"
        "\t\t#ROUGH\n\t\t\tfeed_z 50\n\n#TOOLCHANGER\n\tsize 1\n\t T01 1\n"
        "#MATLIST\n\t#MATERIAL 0\n\t\tname \"Aluminium\"\n\t\tvc 1\n"
        "\t#MATERIAL 1\n\t\tname \"Oak\"\n#END\n");
    ASSERT_TRUE(CNCTechnologyMerge(more.get()));
    // Fatal, because the following lines use the second tool.
    ASSERT_EQ(gToolTable.Count(), 2);
    EXPECT_EQ(gToolTable.At(1).name, "Drill 3");
    // The 50 in the file arrives as 5.0, so feeds are converted in a merge as well, according to
    // the feed unit the file states.
    EXPECT_DOUBLE_EQ(gToolTable.At(1).materials.at(0).rough.feed_z, 5.0);
    EXPECT_EQ(NamesOf(gToolTable.materials), (std::vector<std::string>{"Aluminium", "Oak"}));
    EXPECT_DOUBLE_EQ(gToolTable.materials.materials[0].vc, 300.0) << "a known material keeps its values";

    TestTextStream noMaterials("#TOOLLIST\n\t#TOOL 1\n\t\tname \"Lost\"\n\n");
    // The tool list can be read here, but the material list is missing and the merge fails. The
    // tool read up to then must not reach the table, so a merge takes effect completely or not at
    // all.
    EXPECT_FALSE(CNCTechnologyMerge(noMaterials.get()));
    EXPECT_EQ(gToolTable.FindByName("Lost"), nullptr) << "an incomplete file adds nothing";
}

} // namespace
