// Tests of the "#CNCCONFIG" block: the exact text of a default configuration, round trips,
// aliases, the blocks of a machine list and the checks of values read.
#include "cncconfig/CNCConfig.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GRecordReader.h"
#include "tests/cncconfig/HeldNumbers.h"
#include "tests/cncconfig/RandomConfig.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The exact block, the default names and the notes are compared as English text, so tests that
// depend on them pin the UI language with this before they create a configuration.
constexpr int32_t kEnglish = 1;
const std::string kFixtures = SourceTreePath("tests/fixtures/cncconfig");

// Opened in binary so that line ends and control bytes arrive unchanged. A file that can't be
// opened gives an empty string and not an error, so callers check the result or a piece of text
// expected in it before relying on it.
std::string ReadFixture(const std::string& name) {
    std::ifstream file(kFixtures + "/" + name, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// The failure of a write is recorded with EXPECT because ASSERT needs a function returning void;
// the caller then goes on with whatever reached the stream.
std::string Written(const CNCConfig& config) {
    TestTextStream stream;
    EXPECT_TRUE(config.Write(stream.get()));
    return stream.Contents();
}

// A configuration in which every stored field differs from its default.
CNCConfig EveryFieldChanged() {
    // Tests use this record to see whether a read resets or keeps each field, so a new stored
    // field needs a line here with a value other than its default. Left at the default, it would
    // look the same whether the read handled it or not.
    CNCConfig c;
    c.machine = "Mill 2";
    c.numbers = true;
    c.num_step = 10;
    c.num_digits = 5;
    c.G90 = false;
    c.G21 = false;
    // The resolution is not set along with the digits. The round trip expects 0.0001 after
    // reading, which the read has to derive from these four digits.
    c.digits = 4;
    c.format_rad = 2;
    c.helix_lin = true;
    c.helix_acc = 0.02;
    c.inv_x = c.inv_y = c.inv_z = true;
    c.comment_begin = "(";
    c.comment_end = ")";
    c.avoid_com = true;
    c.lineend = "*";
    c.CR = true;
    c.LF = false;
    c.fileext = "tap";
    // The line feed inside the text makes the round trip pass through the escaping of the start
    // text.
    c.header = "%\nG17";
    c.footer = "M2";
    c.range_x = c.range_y = c.range_z = 12.5;
    c.rapid_xy = c.rapid_z = 33.0;
    c.feed_unit = 4;
    c.safety_z = 7.0;
    c.safety_max = true;
    c.backstep = 3.0;
    c.millstart = 1.5;
    c.corr_power = c.corr_vc_rough = c.corr_fz_rough = c.corr_xy_rough = c.corr_z_rough = 0.7;
    c.corr_vc_finish = c.corr_fz_finish = c.corr_xy_finish = c.corr_z_finish = 0.9;
    c.spindle = 2;
    c.spindle_relays = c.spindle_left = c.speed_first = true;
    c.relays = 3;
    c.cmd_relays = "M62";
    c.adr_relays = "P";
    c.cmd_spin_on = "M3";
    c.cmd_spin_left = "M4";
    c.cmd_spin_off = "M5";
    c.spindle_wait = true;
    c.cmd_wait = "G4 P1";
    c.toolchange = false;
    c.cmd_toolchange = "M6";
    c.toolchange_inv = c.toolfromchanger = c.toolchange_H = c.toolorder = true;
    c.toolchange_G43 = 3;
    c.rev_min = 1.0;
    c.rev_max = 2.0;
    c.u_min = 3.0;
    c.u_max = 4.0;
    c.cmd_speed = "S=";
    c.cmd_voltage = "M26";
    c.adr_voltage = "V";
    c.adr_spin = "A";
    // The index is part of each text, so a value that ended up at another relay would change the
    // written block. Array indexes count from 0 and keys from 1: index 2 is written as
    // name_relays3.
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        c.use_relays[relay] = true;
        c.name_relays[relay] = "r" + std::to_string(relay);
        c.cmd_relays_on[relay] = "M64 P" + std::to_string(relay);
        c.cmd_relays_off[relay] = "M65 P" + std::to_string(relay);
    }
    c.process1 = c.process2 = true;
    c.name_process1 = "mist";
    c.name_process2 = "flood";
    c.process1_on = c.process2_on = "M7";
    c.process1_off = c.process2_off = "M9";
    c.use_changer = true;
    c.num_changer = 12;
    c.dragknife = 0.5;
    c.wait_on = c.wait_off = true;
    c.cmd_wait_on = c.cmd_wait_off = "G4 P2";
    c.cmd_beam_on = "M10";
    c.cmd_beam_off = "M11";
    c.cmd_power_0 = "S1";
    c.cmd_power_100 = "S1000";
    c.beam_diameter = 0.2;
    c.SetMacros(std::make_unique<CNCMacro>("@X", "G0", true));
    return c;
}

// A record read from a one-block text.
CNCConfig ReadBlock(const std::string& body) {
    CNCConfig config;
    TestTextStream stream("#CNCCONFIG\n" + body + "\n#END\n");
    EXPECT_TRUE(config.Read(stream.get()));
    return config;
}

} // namespace

TEST(CNCConfigWrite, TheDefaultConfigurationGivesTheExactBlock) {
    UiLanguageScope english(kEnglish);
    const std::string expected = ReadFixture("default_english.ccnf");
    // A missing fixture reads as an empty string; stopping here tells that apart from a real
    // difference in the block.
    ASSERT_FALSE(expected.empty());
    const std::string written = Written(CNCConfig());
    EXPECT_EQ(written, expected);
    // On a difference the actual bytes are stored beside the fixture, so the two files can be
    // compared or the fixture renewed after an intended change of the format.
    if (written != expected)
        std::ofstream(kFixtures + "/default_english.ccnf.actual", std::ios::binary) << written;
}

TEST(CNCConfigWrite, NumbersKeepTheirPointUnderACommaLocale) {
    UiLanguageScope english(kEnglish);
    // The object has to outlive both the write and the read, as either one could follow the
    // locale: a formatted number would become 0,250000, and a parser expecting a comma would stop
    // at the point and lose the decimals.
    GermanNumericLocale german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed";
    CNCConfig config;
    config.helix_acc = 0.25;
    const std::string written = Written(config);
    EXPECT_NE(written.find("\thelix_acc       0.250000\n"), std::string::npos);
    CNCConfig read;
    TestTextStream stream(written);
    ASSERT_TRUE(read.Read(stream.get()));
    // Both 0.25 and 0.5 are exact in binary and within six decimals, so plain equality is right
    // here. The second value was not set by the test; it comes from the default configuration that
    // was written.
    EXPECT_EQ(read.helix_acc, 0.25);
    EXPECT_EQ(read.millstart, 0.5);
}

TEST(CNCConfigRead, ReadingTheDefaultBlockRestoresEveryStoredField) {
    UiLanguageScope english(kEnglish);
    CNCConfig config = EveryFieldChanged();
    // Set apart from the stored fields: the read below must replace those and leave this one
    // alone.
    config.line_no = 25;
    TestTextStream stream(ReadFixture("default_english.ccnf"));
    ASSERT_TRUE(config.Read(stream.get()));

    const CNCConfig defaults;
    // Comparing the written blocks covers the fields that have a line in them in one step. What a
    // default block leaves out, or what is derived, is checked one by one below.
    EXPECT_EQ(Written(config), Written(defaults));
    EXPECT_EQ(config.footer, "G28\nM30") << "the escaped line feed is a real one again";
    EXPECT_DOUBLE_EQ(config.resolution, 0.001);
    // The record held a macro before the read. The default block has none, so the old one must be
    // gone and not carried over.
    EXPECT_EQ(config.Macros(), nullptr);
    EXPECT_EQ(config.line_no, 25) << "the running line number is not stored";
    // The default block holds just the flag of an unused relay, so no line in it can supply these
    // texts. They are right only if the read puts the record back to its defaults first.
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        SCOPED_TRACE(relay);
        EXPECT_EQ(config.name_relays[relay], defaults.name_relays[relay]);
        EXPECT_EQ(config.cmd_relays_on[relay], "");
        EXPECT_EQ(config.cmd_relays_off[relay], "");
    }
    // The next word is asked of the same stream: had the read stopped before its closing word,
    // #END would come back here in place of the end of the stream.
    EXPECT_EQ(ReadKeywordToken(stream.get()).status, GTokenStatus::EndOfStream)
        << "the block's #END is consumed";
}

TEST(CNCConfigRead, EveryChangedFieldRoundTrips) {
    const CNCConfig changed = EveryFieldChanged();
    const std::string text = Written(changed);
    CNCConfig read;
    TestTextStream stream(text);
    ASSERT_TRUE(read.Read(stream.get()));
    // Equal texts show that nothing is lost between two writes, but a field missing from both the
    // writer and the reader would go unnoticed. The direct checks that follow cover a flag, an
    // escaped text and the derived resolution.
    EXPECT_EQ(Written(read), text);
    EXPECT_TRUE(read.toolorder);
    EXPECT_EQ(read.header, "%\nG17");
    EXPECT_DOUBLE_EQ(read.resolution, 0.0001);
}

// A value beyond every range (one set in memory, never one read) is still written in a form the
// reader takes; read, it is held to its range with a note, and the block written then keeps its
// form.
TEST(CNCConfigRead, HugeValuesAreWrittenInAFormTheReaderTakes) {
    const UiLanguageScope english(kEnglish);
    struct Case {
        double value;
        const char* line; // as written; the fixed form wherever its word fits the reader
        double held;
    };
    // In fixed form 1e247 has at most 248 digits before the point, so 255 characters with the
    // point and six decimals; from 1e248 on the exponent form is expected. The 17 significant
    // digits of -1e300 are enough to give the same double again. A negative length is held to 0,
    // the low end of the range.
    const Case cases[] = {
        {1e247, nullptr, kCNCLengthRange.high},
        {1e248, "\trange_x         1e+248\n", kCNCLengthRange.high},
        {-1e300, "\trange_x         -1.0000000000000001e+300\n", 0.0},
        {1.7976931348623157e308, "\trange_x         1.7976931348623157e+308\n", kCNCLengthRange.high},
        {12.5, "\trange_x         12.500000\n", 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CNCConfig config;
        config.range_x = c.value;
        const std::string text = Written(config);
        // A row without a line leaves the written form open and tests just that the reader takes
        // it.
        if (c.line != nullptr) {
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        }
        CNCConfig read;
        TestTextStream stream(text);
        const GSettingsRead outcome = CNCConfigFileRead(read, stream.get());
        ASSERT_TRUE(outcome.IsComplete()) << outcome.Message();
        EXPECT_EQ(read.range_x, c.held);
        // One note is expected where the value was changed and none where it was kept: 12.5 is in
        // range, so it passes silently.
        EXPECT_EQ(outcome.notes.size(), c.held == c.value ? 0u : 1u);
        const std::string again = Written(read);
        TestTextStream second(again);
        CNCConfig back;
        // The values written this time are already within their range, so the second read must
        // complete without a note and a third write must give the same text. Holding a value is
        // thus done once and does not repeat on each load.
        const GSettingsRead secondOutcome = CNCConfigFileRead(back, second.get());
        EXPECT_TRUE(secondOutcome.IsComplete() && secondOutcome.notes.empty()) << secondOutcome.Message();
        EXPECT_EQ(Written(back), again);
    }
}

namespace {

// The block with the value of the key's line replaced by `value`.
std::string WithValue(std::string text, const std::string& key, const std::string& value) {
    // The key is searched with the line feed and tab before it, so a match inside a value or in
    // the middle of a longer key does not count. The loop then passes over keys that merely begin
    // with it: a search for spindle must not stop at spindle_relays.
    const std::string start = "\n\t" + key;
    size_t line = text.find(start);
    while (line != std::string::npos && text[line + start.size()] != ' ' && text[line + start.size()] != '\t')
        line = text.find(start, line + 1);
    EXPECT_NE(line, std::string::npos) << key;
    // Going on with npos would wrap the offset round to the start of the text and overwrite an
    // unrelated place, so a missing key leaves the text as it was, with the failure already
    // recorded.
    if (line == std::string::npos)
        return text;
    // The padding after the key is kept and everything up to the line feed is replaced, so the
    // number of lines does not change and the line numbers in notes stay valid.
    const size_t word = text.find_first_not_of(" \t", line + start.size());
    return text.replace(word, text.find('\n', word) - word, value);
}

} // namespace

// Seeded: every number of random blocks, put at an end of its range or beyond it in either
// direction (also beyond the doubles and the 64-bit integers). A number at an end is taken as it
// is; one beyond is taken as the nearer end (a code whose ends mean something else as its
// default), with a note naming its key, the number and the range; the rest of the block is read
// as it was. The block written then reads back the same, without a note.
TEST(CNCConfigRead, NumbersAtAndBeyondTheirRangesAreHeldWithANote) {
    const UiLanguageScope english(kEnglish);
    const CNCConfig defaults;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The seed fixes the whole sequence of draws, so a failure can be repeated from the trace.
        // Adding, removing or reordering a draw changes what each seed tests.
        RandomTexts random(seed);
        CNCConfig wrote;
        random_config::Randomize(wrote, random);
        std::string text = Written(wrote);
        CNCConfig expected = wrote;
        // The read can only return what the text carries, so the expected numbers are first
        // brought to their written form. The numbers replaced below then overwrite these.
        for (const random_config::NumberField& number : random_config::kNumbers)
            expected.*number.field = random_config::AsWritten(wrote.*number.field);
        std::vector<std::string> notes;
        // Changes one value in the text and, in step with it, the expected record and the expected
        // notes. `taken` is what a value beyond the range becomes; NAN stands for the nearer end.
        // `assign` is a generic parameter because the fields differ in type.
        const auto put = [&](const std::string& key, double low, double high, bool whole, double taken,
                             auto assign) {
            const bool above = random.Flag();
            const double end = above ? high : low;
            // A value exactly at an end belongs to the range: it must be read as it is, so no note
            // is added.
            if (random.Between(0, 2) == 0) {
                text = WithValue(text, key, held_numbers::Shown(end));
                assign(end);
                return;
            }
            // The word put into the file and the form shown in the note are kept apart, since a
            // note may show a number differently from how the file spells it.
            const held_numbers::BeyondWord beyond = held_numbers::Beyond(random, end, above, whole);
            text = WithValue(text, key, beyond.word);
            // A feed unit of 7, for example, becomes the default 2 and not the last unit, because
            // the nearest code would mean some other setting. For a plain measure `taken` is NAN
            // and the end itself is used.
            const double held = std::isnan(taken) ? end : taken;
            assign(held);
            notes.push_back(held_numbers::OutsideNote(key, beyond.shown, low, high, held));
        };
        for (const random_config::NumberField& number : random_config::kNumbers) {
            // The older key repeats the accuracy after its own line: the later one is what is read.
            const std::string key = number.field == &CNCConfigValues::helix_acc ? "approx_acc" : number.key;
            put(key, number.range.low, number.range.high, false, NAN,
                [&](double value) { expected.*number.field = value; });
        }
        // Whole numbers are drawn with `whole` set, so the replaced word keeps to an integer; one
        // with decimals would be a damaged value that refuses the block instead of being held to
        // the range.
        for (const random_config::WholeField& whole : random_config::kWholes) {
            put(whole.key, whole.low, whole.high, true,
                whole.outsideTakesDefault ? static_cast<double>(defaults.*whole.field) : NAN,
                [&](double value) { expected.*whole.field = static_cast<int32_t>(value); });
        }
        // The changer size stands outside the table because its field is unsigned, and it falls
        // back to its default as codes do.
        put("num_changer", 0, kCNCMaxChangerSize, true, static_cast<double>(defaults.num_changer),
            [&](double value) { expected.num_changer = static_cast<uint32_t>(value); });

        // The lambdas set fields directly, which leaves the derived resolution behind; it has to
        // be brought up to date before the comparison with a record that was read.
        expected.UpdateResolution();
        CNCConfig back;
        TestTextStream stream(text);
        const GSettingsRead read = CNCConfigFileRead(back, stream.get());
        ASSERT_TRUE(read.IsComplete()) << read.Message();
        random_config::ExpectSame(back, expected);
        std::vector<std::string> got;
        for (const GSettingsNote& note : read.notes)
            got.push_back(note.text);
        // The expected notes were collected in the order of the tables, while the reader reports
        // them in the order of the file. Sorting both makes the comparison one of content, and
        // each note must still occur the same number of times.
        std::sort(got.begin(), got.end());
        std::sort(notes.begin(), notes.end());
        EXPECT_EQ(got, notes);

        const std::string again = Written(back);
        TestTextStream second(again);
        CNCConfig secondBack;
        const GSettingsRead secondRead = CNCConfigFileRead(secondBack, second.get());
        EXPECT_TRUE(secondRead.IsComplete() && secondRead.notes.empty()) << secondRead.Message();
        EXPECT_EQ(Written(secondBack), again);
    }
}

// Flags are 0 or 1: another whole number is taken as the nearer of them, with a note.
TEST(CNCConfigRead, AFlagBeyondZeroAndOneIsHeldWithANote) {
    const UiLanguageScope english(kEnglish);
    CNCConfig config;
    std::string text = Written(CNCConfig());
    text = WithValue(text, "inv_x", "7");
    // The number is far below the 32-bit minimum of -2147483648. It has to be compared with the
    // range before it is narrowed, or it could wrap to some other value and the note would show
    // the wrong number.
    text = WithValue(text, "G90", "-99999999999");
    TestTextStream damaged(text);
    const GSettingsRead read = CNCConfigFileRead(config, damaged.get());
    ASSERT_TRUE(read.IsComplete()) << read.Message();
    EXPECT_TRUE(config.inv_x);
    EXPECT_FALSE(config.G90);
    ASSERT_EQ(read.NoteMessages(),
              (std::vector<std::string>{"line 10: the value of G90 (-99999999999) is outside 0 to 1 and is taken as 0",
                                        "line 16: the value of inv_x (7) is outside 0 to 1 and is taken as 1"}));
}

// A relay switched off keeps the texts the user gave it (the control dialog stores them so that
// switching it on again brings them back); an unused relay with a fresh configuration's texts
// writes only its flag, as before.
TEST(CNCConfigRead, ARelayOutOfUseKeepsItsOwnTexts) {
    UiLanguageScope english(kEnglish);
    CNCConfig config;
    // The three texts cover different cases of an unused relay: one with a name and an on command,
    // one with nothing but an off command, and the remaining ones untouched.
    config.name_relays[2] = "Vacuum (pump)";
    config.cmd_relays_on[2] = "M64 P2";
    config.cmd_relays_off[5] = "M65 P5";
    const std::string text = Written(config);
    // The first relay has its default texts, so a name line for it would mean that the writer
    // stores more than the flag.
    EXPECT_EQ(text.find("name_relays1"), std::string::npos) << text;
    CNCConfig back;
    TestTextStream stream(text);
    ASSERT_TRUE(CNCConfigFileRead(back, stream.get()));
    for (int relay = 0; relay < kCNCRelayCount; ++relay) {
        SCOPED_TRACE(relay);
        // The stored texts must come back without switching the relay on.
        EXPECT_FALSE(back.use_relays[relay]);
        EXPECT_EQ(back.name_relays[relay], config.name_relays[relay]);
        EXPECT_EQ(back.cmd_relays_on[relay], config.cmd_relays_on[relay]);
        EXPECT_EQ(back.cmd_relays_off[relay], config.cmd_relays_off[relay]);
    }
}

// Random valid configurations written as a configuration file read back equal: every stored
// field and macro, texts with brackets, quotes, umlauts and 4-byte characters, lines at the
// 255-byte limit, numbers at the ends of the double range.
TEST(CNCConfigFile, RandomConfigurationsReadBackEqual) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomTexts random(seed);
        CNCConfig wrote;
        random_config::Randomize(wrote, random);
        TestTextStream stream;
        ASSERT_TRUE(wrote.Write(stream.get()));
        // The same stream was just written to, and a C stream open for both directions needs a
        // positioning call before input may follow output. It also brings the reader to the start
        // of the block.
        std::rewind(stream.get());
        CNCConfig back;
        const GSettingsRead read = CNCConfigFileRead(back, stream.get());
        // The random values are valid ones, so a note here is as much a failure as a refused file:
        // it would mean that a value was altered on the way.
        ASSERT_TRUE(read.IsComplete() && read.notes.empty()) << read.Message();
        random_config::ExpectSame(back, wrote);
        EXPECT_EQ(Written(back), stream.Contents());
    }
}

TEST(CNCConfigRead, AcceptsTheOlderKeys) {
    struct Row {
        const char* name;
        const char* body;
        std::function<bool(const CNCConfig&)> holds;
    };
    // Each body is read into a fresh record, so rows don't affect one another, but the order of
    // keys inside a body counts. arc_lin 1 after format_rad 1 gives 3, whereas arc_lin 0 after
    // format_rad 2 leaves the 2 alone.
    const Row rows[] = {
        {"format_radius", "format_radius 2", [](const CNCConfig& c) { return c.format_rad == 2; }},
        {"arc_lin set", "format_rad 1 arc_lin 1", [](const CNCConfig& c) { return c.format_rad == 3; }},
        {"arc_lin clear keeps the arc form", "format_rad 2 arc_lin 0",
         [](const CNCConfig& c) { return c.format_rad == 2; }},
        {"comment", "comment \"(\"", [](const CNCConfig& c) { return c.comment_begin == "("; }},
        {"safety", "safety 2.5", [](const CNCConfig& c) { return c.millstart == 2.5; }},
        {"approx_acc", "approx_acc 0.05", [](const CNCConfig& c) { return c.helix_acc == 0.05; }},
        {"cmd_spin_right after cmd_spin_on wins", "cmd_spin_on \"M3\" cmd_spin_right \"M13\"",
         [](const CNCConfig& c) { return c.cmd_spin_on == "M13"; }},
        {"coolant", "coolant 1", [](const CNCConfig& c) { return c.process1; }},
        {"coolant1_on", "coolant1_on \"M7.1\"", [](const CNCConfig& c) { return c.process1_on == "M7.1"; }},
        {"coolant_off", "coolant_off \"M9.1\"", [](const CNCConfig& c) { return c.process1_off == "M9.1"; }},
        {"name_coolant1", "name_coolant1 \"mist\"",
         [](const CNCConfig& c) { return c.name_process1 == "mist"; }},
        {"coolant2 group", "coolant2 1 name_coolant2 \"flood\" coolant2_on \"M8\" coolant2_off \"M9\"",
         [](const CNCConfig& c) {
             // An older name that the reader did not know would be skipped together with its
             // value, without an error, so each of the four fields has to be checked.
             return c.process2 && c.name_process2 == "flood" && c.process2_on == "M8" &&
                    c.process2_off == "M9";
         }},
        {"a value given twice: the second wins", "rapid_z 10 rapid_z 20",
         [](const CNCConfig& c) { return c.rapid_z == 20.0; }},
        {"an unknown word and its value are passed over", "frobnicate 12 rapid_z 7",
         [](const CNCConfig& c) { return c.rapid_z == 7.0; }},
        {"relay keys", "use_relays3 1 name_relays3 \"vac\" cmd_relays_on3 \"M64\" cmd_relays_off3 \"M65\"",
         [](const CNCConfig& c) {
             // The number in a key counts from 1 and the array from 0, so use_relays3 and its
             // companions fill index 2.
             return c.use_relays[2] && c.name_relays[2] == "vac" && c.cmd_relays_on[2] == "M64" &&
                    c.cmd_relays_off[2] == "M65";
         }},
        {"a relay number outside 1..8 is no key", "use_relays9 1 use_relays0 1",
         [](const CNCConfig& c) { return !c.use_relays[0] && !c.use_relays[7]; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.holds(ReadBlock(row.body)));
    }
}

TEST(CNCConfigRead, AWordBeginningWithANumberSignEndsTheKeysAndStaysInTheStream) {
    CNCConfig config;
    // An unknown word is normally skipped together with its value. Here the next word is #END,
    // which must not be taken as that value: the reader would run on past the block.
    TestTextStream stream("#CNCCONFIG\n\tunknown #END\n#TOOLCHANGER\n\trapid_z 9\n");
    ASSERT_TRUE(config.Read(stream.get()));
    // The default is still there, so the rapid_z 9 behind the block was not read. The next word of
    // the stream being #TOOLCHANGER shows that the block ended exactly at its #END.
    EXPECT_EQ(config.rapid_z, 500.0);
    EXPECT_TRUE(ReadKeywordToken(stream.get()).Is("#TOOLCHANGER"));
}

TEST(CNCConfigRead, EachBlockStartsFromTheDefaults) {
    UiLanguageScope english(kEnglish);
    TestTextStream stream("#CNCCONFIG\n\tmachine \"A\"\n\trapid_z 42\n\ttoolorder 1\n#MACROS\n#END\n"
                          "#CNCCONFIG\n\tmachine \"B\"\n#MACROS\n#END\n");
    // One record is used for both reads on purpose: whatever the first block set and the second
    // one leaves out must fall back to its default.
    CNCConfig config;
    ASSERT_TRUE(config.Read(stream.get()));
    EXPECT_EQ(config.rapid_z, 42.0);
    ASSERT_TRUE(config.Read(stream.get()));
    EXPECT_EQ(config.machine, "B");
    EXPECT_EQ(config.rapid_z, 500.0) << "the second block has no rapid_z";
    EXPECT_FALSE(config.toolorder);
}

TEST(CNCConfigRead, WithoutABlockNothingChanges) {
    CNCConfig config;
    config.machine = "kept";
    config.SetMacros(std::make_unique<CNCMacro>("@A", "G0", true));
    TestTextStream stream("#TOOLLIST\n\tfeed_unit 0\n");
    // Starting at 2 tells a position that is restored from one that is merely rewound to the
    // beginning, where both would otherwise read 0.
    std::fseek(stream.get(), 2, SEEK_SET);
    EXPECT_FALSE(config.Read(stream.get()));
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(config.machine, "kept");
    EXPECT_NE(config.Macros(), nullptr);
    // A null stream is answered with a failure by both directions and must not be dereferenced.
    EXPECT_FALSE(config.Read(nullptr));
    EXPECT_FALSE(config.Write(nullptr));
}

TEST(CNCConfigRead, TextsWithQuotesBackslashesAndLineBreaksRoundTrip) {
    CNCConfig config;
    config.machine = "Mill \"Big\" \\ 2";
    config.cmd_toolchange = "M06 (\"T\")";
    // A lone backslash stands directly before the closing quote. Written without its own escape it
    // would hide that quote and the text would run on into the following lines; the end of the
    // header below has the same form.
    config.comment_begin = "\\";
    config.header = "%\n(\"start\")\tG17\r\nC:\\";
    // The default end text is not empty, so this shows that an empty text is stored as a value and
    // does not turn back into G28 and M30.
    config.footer = "";
    // The code of a macro is closed by a brace on a line of its own; the brace in the middle of
    // this first line must be kept as part of the code.
    config.SetMacros(std::make_unique<CNCMacro>("@\"Q\"", "(a}b)\nG0 \\X", false));
    // The word appended after the block is looked for at the end of the test: a quote or brace
    // misread anywhere in the block would move the reader past it or leave it short.
    TestTextStream stream(Written(config) + "#TOOLCHANGER\n");
    CNCConfig read;
    ASSERT_TRUE(read.Read(stream.get()));
    EXPECT_EQ(read.machine, config.machine);
    EXPECT_EQ(read.cmd_toolchange, config.cmd_toolchange);
    EXPECT_EQ(read.comment_begin, config.comment_begin);
    EXPECT_EQ(read.header, config.header);
    EXPECT_EQ(read.footer, "");
    ASSERT_NE(read.Macros(), nullptr);
    EXPECT_EQ(read.Macros()->Name(), "@\"Q\"");
    EXPECT_EQ(read.Macros()->Code(), "(a}b)\nG0 \\X");
    EXPECT_TRUE(ReadKeywordToken(stream.get()).Is("#TOOLCHANGER"));
}

// The file form escapes tabs, line feeds and carriage returns in every text; only the start and
// end texts hold them. A single-line text that holds one is no text the configuration can take:
// the file is refused at its line, naming the field, and the record stays as it was, rather than
// the text reaching the program without its control character and without a word.
TEST(CNCConfigFileRead, AControlCharacterInASingleLineTextRefusesTheFileNamingItsField) {
    const std::string tab = ReadFixture("ccnf-toolchange-tab.ccnf");
    // Makes sure that the fixture still holds the escape as a backslash and a letter, and in the
    // expected line; an editor that altered it would otherwise make the first row test something
    // else.
    ASSERT_NE(tab.find("\tcmd_toolchange  \"M06\\tT1\"\n"), std::string::npos);
    const std::string block = Written(CNCConfig());
    const auto replaced = [&](const std::string& line, const std::string& by) {
        std::string text = block;
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        return at == std::string::npos ? text : text.replace(at, line.size(), by);
    };
    // Lines count from 1 at #CNCCONFIG. The replaced lines keep their place, so both tool-change
    // rows expect 61, while the relay row adds a line after use_relays2 and expects the number of
    // that added line. In the first three rows the control character exists only after the escape
    // is undone; in the last it is a real tab byte.
    const struct {
        const char* why;
        std::string file;
        int32_t line;
        const char* problem;
    } rows[] = {
        {"an escaped tab in the tool-change command", tab, 61,
         "the text of cmd_toolchange: holds a control character (0x09)"},
        {"an escaped line feed in the tool-change command",
         replaced("\tcmd_toolchange  \"M06\"", "\tcmd_toolchange  \"M06\\nT1\""), 61,
         "the text of cmd_toolchange: holds a control character (0x0A)"},
        {"an escaped carriage return in the line end", replaced("\tlineend         \"\"", "\tlineend \"*\\r\""), 22,
         "the text of lineend: holds a control character (0x0D)"},
        {"a raw tab in the name of a relay",
         replaced("\tuse_relays2     0\n", "\tuse_relays2     0\n\tname_relays2 \"a\tb\"\n"), 88,
         "the text of name_relays2: holds a control character (0x09)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        CNCConfig config;
        // A value that no row contains, so a record changed before the refusal would show.
        config.cmd_toolchange = "kept";
        TestTextStream stream(row.file);
        const GSettingsRead read = CNCConfigFileRead(config, stream.get());
        EXPECT_FALSE(read.IsComplete());
        EXPECT_EQ(read.line, row.line) << read.Message();
        EXPECT_EQ(read.problem, row.problem) << read.Message();
        EXPECT_EQ(config.cmd_toolchange, "kept");
    }
    // The start and end texts keep what their escapes give.
    const CNCConfig config = ReadBlock("header \"G17\\tG40\\nG90\"\n\tfooter \"M5\\r\\nM30\"");
    EXPECT_EQ(config.header, "G17\tG40\nG90");
    EXPECT_EQ(config.footer, "M5\r\nM30");
}

// The check of texts before a configuration is stored refuses what the file cannot hold as it
// is: it takes the tabs and carriage returns that the start and end texts keep through their
// escapes, and names the field of every other control byte.
TEST(CNCConfigTextProblem, OnlyWhatTheFileCannotHoldIsRefusedAndItsFieldIsNamed) {
    struct Row {
        const char* what;
        // A plain function pointer is enough, because the lambdas of the table capture nothing;
        // one with a capture would not convert.
        void (*change)(CNCConfig&);
        const char* problem;
    };
    const Row rows[] = {
        {"tabs and CR LF in the start and end texts",
         [](CNCConfig& c) {
             c.header = "%\r\nG17\tG40\r\n";
             c.footer = "\tM5\r\nM30\r";
         },
         ""},
        {"a line of 255 bytes with its CR", [](CNCConfig& c) { c.footer = std::string(254, 'G') + "\r\nM30"; }, ""},
        {"a line of 256 bytes with its CR",
         [](CNCConfig& c) { c.footer = "M5\n" + std::string(255, 'G') + "\r\nM30"; },
         "the text of footer: line 2 is longer than 255 bytes"},
        {"an escape byte in the start text", [](CNCConfig& c) { c.header = "G17\tG40\r\n\x1B"; },
         "the text of header: line 2 holds a control character (0x1B)"},
        {"a vertical tab in the end text", [](CNCConfig& c) { c.footer = "M30\v"; },
         "the text of footer: holds a control character (0x0B)"},
        {"a tab in a single-line text", [](CNCConfig& c) { c.cmd_toolchange = "M06\tT"; },
         "the text of cmd_toolchange: holds a control character (0x09)"},
        {"a carriage return in a relay's name", [](CNCConfig& c) { c.name_relays[2] = "Vac\r"; },
         "the text of name_relays3: holds a control character (0x0D)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CNCConfig config;
        row.change(config);
        EXPECT_EQ(CNCConfigTextProblem(config, 255), row.problem);
        // Refused rows end here; the round trip below is for texts that the check accepted.
        if (*row.problem != '\0')
            continue;
        // What the check takes, the file gives back.
        TestTextStream stream(Written(config));
        CNCConfig back;
        const GSettingsRead read = CNCConfigFileRead(back, stream.get());
        ASSERT_TRUE(read.IsComplete()) << read.Message();
        EXPECT_EQ(back.header, config.header);
        EXPECT_EQ(back.footer, config.footer);
    }
}

TEST(CNCConfigRead, ValuesThatIndexOrSizeSomethingAreChecked) {
    struct Row {
        const char* name;
        const char* body;
        int32_t feedUnit;
        uint32_t changerSize;
    };
    // 4 is the last of the five units, numbered from 0, and 256 is a changer size still accepted.
    // 4000000000 fits an unsigned 32-bit integer, so the conversion alone would not stop it; the
    // range check has to. Refused values become the defaults 2 and 0.
    const Row rows[] = {
        {"valid values", "feed_unit 4 num_changer 256", 4, 256},
        {"a feed unit beyond the five units", "feed_unit 7", 2, 0},
        {"a negative feed unit", "feed_unit -1", 2, 0},
        {"a changer too large to allocate", "num_changer 4000000000", 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CNCConfig config = ReadBlock(row.body);
        EXPECT_EQ(config.feed_unit, row.feedUnit);
        EXPECT_EQ(config.num_changer, row.changerSize);
    }
}

TEST(CNCConfigRead, TextsOfOlderSingleByteFilesBecomeUtf8) {
    // The byte E4 followed by a plain letter is not valid UTF-8, so the first text is taken as
    // single-byte and its letter becomes C3 A4. The second is valid already and must not be
    // converted again. Both stand in one block because the choice is made for each text. In the
    // literals, a hex escape must not be followed by a character that is itself a hex digit.
    const CNCConfig config = ReadBlock("machine \"Fr\xE4smaschine\"\n\tname_process1 \"K\xC3\xBChlung\"");
    EXPECT_EQ(config.machine, "Fr\xC3\xA4smaschine");
    EXPECT_EQ(config.name_process1, "K\xC3\xBChlung");
}

// ---- Blocks of a machine list ------------------------------------------------------------

TEST(CNCConfigRead, TheBlockIsClosedOnceAndOlderDoubleClosingsStillRead) {
    CNCConfig config;
    config.SetMacros(std::make_unique<CNCMacro>("@TC", "M6", true));
    const std::string written = Written(config);
    const std::string ending = "{\nM6\n}\n#END\n";
    // Without this check a text shorter than the ending would wrap the unsigned subtraction below,
    // and substr would throw.
    ASSERT_GE(written.size(), ending.size());
    EXPECT_EQ(written.substr(written.size() - ending.size()), ending);
    EXPECT_EQ(written.find("#END\n#END"), std::string::npos);

    struct Row {
        const char* name;
        std::string machineBlock;
    };
    const Row rows[] = {
        {"as written now", written},
        {"an older file closing twice", written + "#END\n"},
        {"an older file without macros", "#CNCCONFIG\n\tmachine \"old\"\n#END\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The line before the block shows that this read looks ahead for #CNCCONFIG and passes
        // over other words, as it must within a machine list.
        TestTextStream stream("\t#MACHINE       0\n" + row.machineBlock +
                              "#TOOLCHANGER\n\tsize 0\n\n\n#END\n");
        CNCConfig read;
        ASSERT_TRUE(read.Read(stream.get()));
        // In the row that closes twice the read has to consume the second #END as well; left in
        // the stream, it would be the next word here in place of the changer block.
        EXPECT_TRUE(ReadKeywordToken(stream.get()).Is("#TOOLCHANGER")) << "the changer block must follow";
    }
}

TEST(CNCConfigRead, ABlockWithoutMacrosDoesNotTakeThoseOfTheNextMachine) {
    // The first block ends without #MACROS. A reader that went on looking for them past #END would
    // find those of the second block and give machine A the macro @X.
    TestTextStream stream(
        "#CNCCONFIG\n\tmachine \"A\"\n#END\n#TOOLCHANGER\n\tsize 0\n#END\n"
        "#CNCCONFIG\n\tmachine \"B\"\n#MACROS\n#MACRO\n\t  name \"@X\"\n\torigin 0\n\t  code\n{\nG0\n}\n"
        "#END\n#TOOLCHANGER\n");
    CNCConfig first;
    ASSERT_TRUE(first.Read(stream.get()));
    EXPECT_EQ(first.machine, "A");
    EXPECT_EQ(first.Macros(), nullptr);
    CNCConfig second;
    // The stream stands before the changer block of the first machine, which this read has to pass
    // over to reach the next #CNCCONFIG.
    ASSERT_TRUE(second.Read(stream.get()));
    EXPECT_EQ(second.machine, "B");
    ASSERT_NE(second.Macros(), nullptr);
    EXPECT_EQ(second.Macros()->Name(), "@X");
}

// ---- Damaged blocks ------------------------------------------------------------------------

// A value that is no value of its key is a damaged block, never 0 or a shortened text: a
// spindle-on command cut to "M0" would pause the program, a line-number width of 0 would drop the
// numbers. The record keeps every field, also those read before the damage.
TEST(CNCConfigRead, ADamagedValueIsAProblemOfItsLineAndKeepsTheRecord) {
    // The expected line is where the damage lies: for a value missing before #END it is the line
    // of the key, for a block that runs into another the line of the foreign word, and for a
    // missing #END the last line. Several rows put a good rapid_z 9 before the damage, to show
    // that values read earlier don't reach the record either.
    const struct {
        const char* why;
        std::string text;
        int32_t line;
        const char* problem;
    } rows[] = {
        {"a quoted command cut by the end of the file", "#CNCCONFIG\n\trapid_z 9\n\tcmd_spin_on \"M0", 3,
         "inside the quoted value of cmd_spin_on"},
        {"a command without quotes", "#CNCCONFIG\n\tcmd_spin_on M03\n#END\n", 2, "no quoted text"},
        {"an integer with decimals", "#CNCCONFIG\n\trapid_z 9\n\tnum_digits 4.5\n#END\n", 3, "is no integer"},
        {"a real without its exponent", "#CNCCONFIG\n\trange_x 1e\n#END\n", 2, "is no number"},
        {"a real that is not a number", "#CNCCONFIG\n\trange_x nan\n#END\n", 2, "is no number"},
        {"a flag that is a word", "#CNCCONFIG\n\tnumbers yes\n#END\n", 2, "is no integer"},
        {"a value missing before the end", "#CNCCONFIG\n\trapid_z\n#END\n", 2, "missing before #END"},
        {"a key at the end of the file", "#CNCCONFIG\n\trapid_z 9\n\tdigits\n", 3, "ends before the value"},
        {"a relay text cut by the end of the file", "#CNCCONFIG\n\tcmd_relays_on2 \"M64 P", 2,
         "inside the quoted value"},
        {"a block without #END", "#CNCCONFIG\n\trapid_z 9\n", 2, "no #END"},
        {"a block that runs into the next one", "#CNCCONFIG\n\trapid_z 9\n#TOOLCHANGER\n\tsize 0\n", 3,
         "without its #END"},
        {"macros without #END", "#CNCCONFIG\n\trapid_z 9\n#MACROS\n#MACRO\n\tname \"@A\"\n", 5,
         "macro block"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // With each field away from its default, the comparison at the end catches a reset as well
        // as a partial read: rapid_z must still be 33, neither the 9 of the text nor the default
        // 500.
        CNCConfig config = EveryFieldChanged();
        const std::string before = Written(config);
        TestTextStream stream(row.text);
        const GSettingsRead read = config.Read(stream.get());
        EXPECT_FALSE(read.IsComplete());
        EXPECT_EQ(read.line, row.line) << read.Message();
        // Just a telling part of the message is compared, so its other words may change without
        // breaking the table.
        EXPECT_NE(read.problem.find(row.problem), std::string::npos) << read.Message();
        EXPECT_EQ(Written(config), before);
    }
}

TEST(CNCConfigFileRead, TheFileIsOneBlockAndNothingElse) {
    CNCConfig config;
    config.machine = "kept";
    const std::string block = Written(CNCConfig());
    // Unlike the read of a single block from a list, the read of a file refuses words before or
    // after the block. White space and a second #END are still accepted at its end.
    const struct {
        const char* why;
        std::string text;
        bool complete;
    } rows[] = {
        {"the block alone", block, true},
        {"white space after the block", block + "\n\t\n", true},
        {"an older second #END", block + "#END\n", true},
        {"text before the block", "old\n" + block, false},
        {"text after the block", block + "#TOOLCHANGER\n\tsize 0\n", false},
        {"an empty file", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row starts from its own copy, as a successful read replaces the name that marks an
        // untouched record.
        CNCConfig read = config;
        TestTextStream stream(row.text);
        EXPECT_EQ(CNCConfigFileRead(read, stream.get()).IsComplete(), row.complete);
        // Ties the two outcomes together: the old name must survive a refused file and must be
        // gone after an accepted one.
        EXPECT_EQ(read.machine == "kept", !row.complete);
    }
}
