// Tests of macro records and lists, code text normalisation, macro expansion, the insertion of
// text lines and the "#MACROS" block.
#include "cncconfig/CNCMacro.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cncconfig/CNCCodeText.h"
#include "cncconfig/CNCConfig.h"
#include "model/GRecordReader.h"
#include "tests/support/TestTextStream.h"

namespace {

// The macros of the block at the stream, which must read whole.
std::unique_ptr<CNCMacro> ReadMacros(FILE* stream) {
    // Starts as null and stays so when the block holds no entries, so callers check for null
    // before they use the list.
    std::unique_ptr<CNCMacro> macros;
    const GSettingsRead read = CNCMacroListRead(stream, macros);
    EXPECT_TRUE(read.IsComplete()) << read.Message();
    return macros;
}

// The names of a list in order.
std::vector<std::string> NamesOf(const CNCMacro* head) {
    std::vector<std::string> names;
    for (const CNCMacro* node = head; node != nullptr; node = node->Next())
        names.push_back(node->Name());
    return names;
}

// A list of macros with the given names (code "G0", origin set).
std::unique_ptr<CNCMacro> ListOf(const std::vector<std::string>& names) {
    std::unique_ptr<CNCMacro> head;
    // Goes through the names from last to first, because each new node is put in front. The
    // finished list then has the order of the argument.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        auto node = std::make_unique<CNCMacro>(*name, "G0", true);
        // The node takes over the list so far before it becomes the head itself. The other way
        // round, the assignment to head would destroy that list.
        node->SetNext(std::move(head));
        head = std::move(node);
    }
    return head;
}

// A configuration with the macro @TC (M5 / G53 Z0, origin) and @HOME (G28, no origin).
CNCConfig ConfigWithMacros() {
    CNCConfig config;
    auto toolChange = std::make_unique<CNCMacro>("@TC", "M5\nG53 Z0", true);
    // The code of @HOME names @TC on purpose: the expansion tests use it to show that inserted
    // code is not searched for macros again. The link is made before SetMacros takes the list
    // over.
    toolChange->SetNext(std::make_unique<CNCMacro>("@HOME", "G28 @TC", false));
    config.SetMacros(std::move(toolChange));
    return config;
}

// A code list that records the lines inserted into it.
class RecordingLines : public CNCTextLineSink {
public:
    // Copies the text into a string of its own, since the view may refer to a buffer that does not
    // outlive the call.
    void InsertLineCopy(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

} // namespace

// ---- Records and lists -------------------------------------------------------------------

TEST(CNCMacro, NamesGetTheirSignAndCodesAreNormalised) {
    CNCMacro macro;
    EXPECT_TRUE(macro.Origin()) << "a new macro inserts the origin";
    // The sign is added only when it is missing, so setting "@Park" does not give "@@Park".
    macro.SetName("Park");
    EXPECT_EQ(macro.Name(), "@Park");
    macro.SetName("@Park");
    EXPECT_EQ(macro.Name(), "@Park");
    // SetCode trims each line, drops the empty one and turns the Windows line ends into plain
    // ones. The three blanks between G0 and X1 stay.
    macro.SetCode("  G0   X1  \r\n\r\n   M3\t");
    EXPECT_EQ(macro.Code(), "G0   X1\nM3");
}

TEST(CNCMacro, FindsRemovesAndClonesListNodes) {
    std::unique_ptr<CNCMacro> list = ListOf({"@A", "@B", "@C"});
    // Compares addresses: the search returns the node in the list itself, not a copy.
    EXPECT_EQ(CNCMacro::FindByName(list.get(), "@B"), list->Next());
    EXPECT_EQ(CNCMacro::FindByName(list.get(), "@b"), nullptr) << "names compare exactly";

    // Cloned before anything is removed. That the clone still has three names at the end proves
    // that it owns its nodes.
    std::unique_ptr<CNCMacro> copy = CNCMacro::CloneList(list.get());
    // The node is taken before the list is moved into the call: the order in which arguments
    // are evaluated is the compiler's choice.
    const CNCMacro* second = list->Next();
    // RemoveFromList takes the list over and returns the head, which is a different node when the
    // first one goes. The pointer to the removed node must not be used afterwards.
    list = CNCMacro::RemoveFromList(std::move(list), second);
    EXPECT_EQ(NamesOf(list.get()), (std::vector<std::string>{"@A", "@C"}));
    const CNCMacro* first = list.get();
    list = CNCMacro::RemoveFromList(std::move(list), first);
    EXPECT_EQ(NamesOf(list.get()), (std::vector<std::string>{"@C"}));
    // Nodes are found by address, and this one belongs to the clone.
    list = CNCMacro::RemoveFromList(std::move(list), copy.get());
    EXPECT_EQ(NamesOf(list.get()), (std::vector<std::string>{"@C"})) << "a foreign node changes nothing";

    EXPECT_EQ(NamesOf(copy.get()), (std::vector<std::string>{"@A", "@B", "@C"}));
}

TEST(CNCMacro, AVeryLongListIsDestroyedWithoutDeepRecursion) {
    // A list read from a file can be long; destroying it node by node through nested destructors
    // would exhaust the stack.
    std::unique_ptr<CNCMacro> head;
    // Each node goes in front of the list, so building it needs no walk to the end.
    for (int node = 0; node < 200000; ++node) {
        auto macro = std::make_unique<CNCMacro>("@M", "", false);
        macro->SetNext(std::move(head));
        head = std::move(macro);
    }
    // Cloning must cope with the length as well. Two long lists are destroyed in this test: the
    // first by reset, the clone at the end of the scope.
    std::unique_ptr<CNCMacro> copy = CNCMacro::CloneList(head.get());
    head.reset();
    EXPECT_EQ(copy->Name(), "@M");
}

// ---- Normalisation and expansion ---------------------------------------------------------

TEST(CNCNormalizeCodeLines, TrimsLinesDropsEmptyOnesAndKeepsInnerBlanks) {
    struct Row {
        const char* name;
        const char* text;
        const char* normalized;
    };
    const Row rows[] = {
        {"inner blanks stay, outer ones and empty lines go", "G0   X1  \n\n   M3", "G0   X1\nM3"},
        {"carriage returns and tabs", "\t\r\nM5\r\n\r\n\tG53 Z0 \r\n", "M5\nG53 Z0"},
        {"only white space", " \n \t\r\n", ""},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy, because the function changes the string it is given.
        std::string text = row.text;
        CNCNormalizeCodeLines(text);
        EXPECT_EQ(text, row.normalized);
    }
}

TEST(CNCExpandMacros, ReplacesMacroNamesAndJoinsOrdinaryLines) {
    const CNCConfig config = ConfigWithMacros();
    struct Row {
        const char* name;
        const char* text;
        const char* origin;
        const char* expanded;
    };
    // Ordinary words are joined by one blank. A macro's code ends its line, then the origin
    // follows on a line of its own if the macro asks for it, and the remaining text keeps its
    // leading blank: "@TC T2" with G54 gives M5, G53 Z0, G54 and " T2". In "M5 @TC" the first M5
    // comes from the text and the second from the macro.
    const Row rows[] = {
        {"ordinary lines join into one", "G0 X1\nG1 Y2", "G54", "G0 X1 G1 Y2"},
        {"the macro's lines, the origin, then the rest", "@TC T2", "G54", "M5\nG53 Z0\nG54\n T2"},
        {"a macro without origin", "@HOME", "G54", "G28 @TC\n"},
        {"names inside a macro's code are not expanded again", "@HOME M30", "", "G28 @TC\n M30"},
        {"names compare exactly", "@tc T2", "G54", "@tc T2"},
        {"an unknown name reaches the program unchanged", "@NONE", "G54", "@NONE"},
        {"a macro after ordinary words", "M5 @TC", "G55", "M5 M5\nG53 Z0\nG55\n"},
        {"empty", "", "G54", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CNCExpandMacros(config, row.text, row.origin), row.expanded);
    }
}

TEST(CNCExpandMacros, CommentsStayOneToken) {
    CNCConfig config = ConfigWithMacros();
    struct Row {
        const char* name;
        const char* begin;
        const char* end;
        const char* text;
        const char* expanded;
    };
    const Row rows[] = {
        {"a bracketed comment keeps its blanks", "(", ")", "T2 (tool  change @TC)\n@TC",
         "T2 (tool  change @TC) M5\nG53 Z0\nG54\n"},
        {"a comment without its end runs to the end of its line", "(", ")", "(open @TC\nG0  X1",
         "(open @TC G0 X1"},
        {"an empty comment end runs to the end of the line", ";", "", "G0 ; note  @TC\nM3",
         "G0 ; note  @TC M3"},
        {"a longer comment end is matched whole", "/*", "*/", "/* a * b */@TC",
         "/* a * b */ M5\nG53 Z0\nG54\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both marks are set for each row, so none is left over from the row before.
        config.comment_begin = row.begin;
        config.comment_end = row.end;
        EXPECT_EQ(CNCExpandMacros(config, row.text, "G54"), row.expanded);
    }
}

TEST(CNCExpandMacros, TheInPlaceFormUsesTheActiveConfiguration) {
    const CNCConfig saved = gCNCConfig;
    gCNCConfig = ConfigWithMacros();
    std::string text = "@TC T2";
    CNCExpandMacros(text, "G54");
    // Restored before the check, so the global configuration is back in place whatever the result.
    gCNCConfig = saved;
    EXPECT_EQ(text, "M5\nG53 Z0\nG54\n T2");
}

// ---- Text lines --------------------------------------------------------------------------

TEST(CNCInsertTextLines, CutsAtLineEndsAndTheConfiguredLineEndCharacters) {
    CNCConfig config;
    config.lineend = "*";
    RecordingLines lines;
    // The expanded text "M5\nG53 Z0\nG54\n T2" yields four lines, and T2 loses its leading blank.
    // The macros come from a second configuration, as the one here serves only for the line end
    // characters.
    CNCInsertTextLines(config, lines, CNCExpandMacros(ConfigWithMacros(), "@TC T2", "G54"));
    EXPECT_EQ(lines.lines, (std::vector<std::string>{"M5", "G53 Z0", "G54", "T2"}));

    RecordingLines starred;
    // The star cuts like a line break. The pieces left empty between "*", the line ends and the
    // next "*" are not inserted, so two lines remain.
    CNCInsertTextLines(config, starred, "  G0 X1 *\r\n\t*M3\t\n\n");
    EXPECT_EQ(starred.lines, (std::vector<std::string>{"G0 X1", "M3"}));

    RecordingLines none;
    CNCInsertTextLines(config, none, "");
    EXPECT_TRUE(none.lines.empty());
}

// ---- The "#MACROS" block -----------------------------------------------------------------

TEST(CNCMacroList, TheBlockRoundTripsEveryMacro) {
    auto head = std::make_unique<CNCMacro>("@TC", "M5\nG53 Z0", true);
    // Awkward on purpose: a quote and a backslash in the name, and in the code a closing brace,
    // which is also the character that ends a code section. The third macro has no code at all.
    auto second = std::make_unique<CNCMacro>("@\"odd\\name", "(close } brace)\nG0 X\\1", false);
    second->SetNext(std::make_unique<CNCMacro>("@EMPTY", "", true));
    head->SetNext(std::move(second));

    TestTextStream stream;
    ASSERT_TRUE(CNCMacroListWrite(stream.get(), head.get()));
    // Something has to follow the block, so that the last check can tell where the reader stopped.
    ASSERT_TRUE(std::fputs("#TOOLCHANGER\n", stream.get()) >= 0);
    const std::string written = stream.Contents();
    const std::string firstEntry =
        "#MACROS\n#MACRO\n\t  name \"@TC\"\n\torigin 1\n\t  code\n{\nM5\nG53 Z0\n}\n";
    EXPECT_EQ(written.substr(0, firstEntry.size()), firstEntry);

    const std::unique_ptr<CNCMacro> read = ReadMacros(stream.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(NamesOf(read.get()), NamesOf(head.get()));
    // The names were compared before, which covers the length too. This loop would stop quietly at
    // the end of the shorter list.
    for (const CNCMacro *a = head.get(), *b = read.get(); a != nullptr && b != nullptr;
         a = a->Next(), b = b->Next()) {
        SCOPED_TRACE(a->Name());
        EXPECT_EQ(b->Code(), a->Code());
        EXPECT_EQ(b->Origin(), a->Origin());
    }
    EXPECT_TRUE(ReadKeywordToken(stream.get()).Is("#TOOLCHANGER"))
        << "the block's #END is consumed, nothing more";
}

TEST(CNCMacroList, AnEmptyListWritesTheBlockAloneAndReadsAsNone) {
    TestTextStream stream;
    ASSERT_TRUE(CNCMacroListWrite(stream.get(), nullptr));
    EXPECT_EQ(stream.Contents(), "#MACROS\n#END\n");
    // An empty block is a complete read that yields no list. That differs from a missing block,
    // for which the read itself counts as false.
    EXPECT_EQ(ReadMacros(stream.get()), nullptr);
}

TEST(CNCMacroList, ReadsTheOlderEntryForm) {
    // In this form the keyword is the name, with "#" turned into "@", and everything up to the
    // next keyword is code apart from an optional origin. Without that word the origin is off,
    // although a newly made CNCMacro has it on.
    TestTextStream stream("#MACROS\n#HOME origin 1 G28 G91 Z0\n#PARK\n  G53 X0\n  Y0\n#END\n#NEXT");
    const std::unique_ptr<CNCMacro> list = ReadMacros(stream.get());
    ASSERT_EQ(NamesOf(list.get()), (std::vector<std::string>{"@HOME", "@PARK"}));
    EXPECT_EQ(list->Code(), "G28 G91 Z0");
    EXPECT_TRUE(list->Origin());
    EXPECT_EQ(list->Next()->Code(), "G53 X0\nY0");
    EXPECT_FALSE(list->Next()->Origin());
    EXPECT_TRUE(ReadKeywordToken(stream.get()).Is("#NEXT"));
}

TEST(CNCMacroList, SingleByteNamesBecomeUtf8AndKeepTheirNameThroughASave) {
    struct Row {
        const char* form;
        std::string block;
    };
    // The byte E4 is "ä" in the single-byte Western encodings and becomes the two bytes C3 A4 in
    // UTF-8. Both entry forms must convert it.
    const Row rows[] = {
        {"older", "#MACROS\n#M\xE4X G0\n#END\n"},
        {"keyed", "#MACROS\n#MACRO\n\t  name \"@M\xE4X\"\n\torigin 0\n\t  code\n{\nG0\n}\n#END\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        TestTextStream stream(row.block);
        const std::unique_ptr<CNCMacro> read = ReadMacros(stream.get());
        ASSERT_EQ(NamesOf(read.get()), std::vector<std::string>{"@M\xC3\xA4X"});
        // The saved name is already UTF-8. Converting it once more on reading would change it,
        // which the second read rules out.
        TestTextStream saved;
        ASSERT_TRUE(CNCMacroListWrite(saved.get(), read.get()));
        TestTextStream again(saved.Contents());
        EXPECT_EQ(NamesOf(ReadMacros(again.get()).get()), NamesOf(read.get()));
    }
}

TEST(CNCMacroList, LongRawCodeOfTheOlderFormIsReadWhole) {
    std::string code;
    // Each line carries the length reached so far as its number, so a piece lost or read twice
    // would not go unnoticed.
    while (code.size() < 20000)
        code += "G1 X" + std::to_string(code.size()) + "\n";
    TestTextStream stream("#MACROS\n#LONG\n" + code + "#END\n");
    const std::unique_ptr<CNCMacro> list = ReadMacros(stream.get());
    ASSERT_NE(list, nullptr);
    std::string expected = code;
    // The reader normalises code, and so must the expectation, which would otherwise keep the last
    // line break.
    CNCNormalizeCodeLines(expected);
    EXPECT_EQ(list->Code(), expected);
}

TEST(CNCMacroList, NoBlockLeavesTheStreamWhereItWas) {
    TestTextStream stream("#CNCCONFIG\n\tmachine \"x\"\n#END\n");
    // Position 3 lies inside the first keyword, so a reader that went back to the start of the
    // file instead of to its own starting point would be caught.
    std::fseek(stream.get(), 3, SEEK_SET);
    auto macros = std::make_unique<CNCMacro>("@KEPT", "G0", true);
    // The list is passed by reference and must be left alone when there is no block.
    EXPECT_FALSE(CNCMacroListRead(stream.get(), macros));
    EXPECT_EQ(stream.Position(), 3);
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->Name(), "@KEPT");
}
