#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/fonts/GVFont.h"
#include "drafting/fonts/StrokeFontTables.h"
#include "model/ProgramOptions.h"
#include "tests/support/ZkvTestFile.h"

namespace {

namespace fs = std::filesystem;

class FontFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("stroke-fonts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path folder;
};

TEST(VectorFontTable, ListsBuiltInFontsInOrderAndAtMost64) {
    VectorFontTable table;
    table.BuildBuiltIn();
    table.BuildBuiltIn();
    const std::vector<std::string> expected = {
        "Standard",       "Outline",       "Italic",         "Italic small",   "Italic triple",
        "Serifed",        "Serifed small", "Serifed triple", "Gothic English", "Gothic German",
        "Gothic Italian", "Script",        "Script simple",  "Cyrillic",       "Greek simple",
        "Greek",          "Greek small",   "Marker",         "Symbol"};
    EXPECT_EQ(table.ListNames(), expected);
    for (int i = 0; i < 51; ++i)
        EXPECT_EQ(table.Add(std::make_unique<VectorFontEntry>("Font " + std::to_string(i))), 1);
    EXPECT_EQ(table.Count(), 70u);
    EXPECT_EQ(table.ListNames().size(), 64u);
    EXPECT_NE(table.Find("Font 50"), nullptr);
    EXPECT_EQ(table.Add(std::make_unique<VectorFontEntry>("Greek")), 2);
}

// Building the table leaves the single-stroke font options read from the options file alone.
TEST(VectorFontTable, BuildingKeepsTheFontOptions) {
    const ProgramOptions saved = gProgramOptions;
    gProgramOptions.vfont = "Script";
    gProgramOptions.vfont_height = 7.0f;
    VectorFontTable table;
    table.BuildBuiltIn();
    EXPECT_EQ(gProgramOptions.vfont, "Script");
    EXPECT_FLOAT_EQ(gProgramOptions.vfont_height, 7.0f);
    gProgramOptions = saved;
}

TEST(VectorFontTable, BuiltInGlyphCountsAndExtents) {
    VectorFontTable table;
    table.BuildBuiltIn();
    struct Case {
        const char* name;
        int glyphs;
    } cases[] = {{"Standard", 108}, {"Gothic German", 108}, {"Marker", 97}, {"Symbol", 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VectorFontEntry* entry = table.Find(c.name);
        ASSERT_NE(entry, nullptr);
        int count = 0;
        for (const GVGlyph& glyph : entry->glyphs)
            count += glyph.HasContent() ? 1 : 0;
        EXPECT_EQ(count, c.glyphs);
    }
    const VectorFontEntry* standard = table.Find("Standard");
    EXPECT_FLOAT_EQ(standard->glyphs['A'].left + standard->glyphs['A'].right, 18.0f / 21.0f);
    EXPECT_TRUE(standard->glyphs[0xDF].HasContent()); // the composed sharp s
}

// The longest built-in glyph is drawn to its end, not cut at 254 characters of stroke text.
TEST(VectorFontGlyph, LongStrokeTextIsReadWhole) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += (i % 2 ? "RI" : "SJ");
    const StrokeGlyphRecord record{65, -9, 9, 21, 0, text.c_str()};
    const GVGlyph glyph(record);
    ASSERT_EQ(glyph.StrokeList().size(), 1u);
    EXPECT_EQ(glyph.StrokeList()[0].size(), 150u);

    size_t longest = 0;
    const StrokeGlyphRecord* longestRecord = nullptr;
    for (const StrokeGlyphRecord* r = kStrokeTableGothicGerman; r->code != 0; ++r)
        if (std::string_view(r->strokes).size() > longest)
            longest = std::string_view(r->strokes).size(), longestRecord = r;
    ASSERT_GT(longest, 254u);
    size_t points = 0;
    const GVGlyph longGlyph(*longestRecord);
    for (const Stroke& stroke : longGlyph.StrokeList())
        points += stroke.size();
    const std::string_view strokes = longestRecord->strokes;
    const size_t lifts = static_cast<size_t>(std::count(strokes.begin(), strokes.end(), '!'));
    EXPECT_EQ(points, (strokes.size() - lifts) / 2);
}

TEST(VectorFontGlyph, ScaledForTheFont) {
    const StrokeGlyphRecord record{65, -9, 9, 21, 0, "RIRN"}; // (0, 0) up to (0, 5)
    const GVGlyph glyph(record);
    EXPECT_FLOAT_EQ(glyph.left, 9.0f / 21.0f);
    EXPECT_FLOAT_EQ(glyph.right, 9.0f / 21.0f);
    GFont font("x");
    font.height = 7.0f;
    font.scalex = 2.0f;
    const GVGlyph scaled(glyph, font);
    EXPECT_NEAR(scaled.left, 6.0, 1e-5);
    EXPECT_NEAR(scaled.right, 6.0, 1e-5);
    font.height = 21.0f;
    font.scalex = 1.0f;
    font.slant = 45.0f;
    const GVGlyph slanted(glyph, font);
    EXPECT_NEAR(slanted.StrokeList()[0][1].y, 5.0, 1e-5);
    EXPECT_NEAR(slanted.StrokeList()[0][1].x, 5.0, 1e-5);
}

TEST(VectorFontGlyph, MakeGlyphRefusesWhatItCannotDraw) {
    GVFont standard("Standard");
    EXPECT_EQ(standard.MakeGlyph(0, 300), nullptr);
    EXPECT_NE(standard.MakeGlyph(0, 'A'), nullptr);
    GVFont missing("No such font");
    EXPECT_EQ(missing.MakeGlyph(0, 'A'), nullptr);
    // The diameter sign is drawn with the o slash.
    const auto diameter = standard.MakeGlyph(0, 0x2300);
    const auto oslash = standard.MakeGlyph(0, 0xF8);
    ASSERT_NE(diameter, nullptr);
    EXPECT_EQ(static_cast<GVGlyph&>(*diameter).StrokeList().size(),
              static_cast<GVGlyph&>(*oslash).StrokeList().size());
}

TEST_F(FontFolder, HandMadeFontLoadsUnderItsFileName) {
    ZkvFile file;
    file.SetPoints('A', {0x85, 0x83, 10, 21});
    file.SetPoints(0x84, {0x80, 0x80, 5, 5}); // code page 850 a umlaut
    file.SetPoints(0xB0, {0x80, 0x80, 9, 9}); // a shade character: not stored
    Write("Mine.ZKV", file.Bytes());
    ZkvFile other;
    other.SetPoints('A', {0x80, 0x80, 1, 1});
    Write("Standard.zkv", other.Bytes());
    Write("Notes.txt", other.Bytes());
    Write("Zed.zkv", other.Bytes());
    Write("Abc.Zkv", other.Bytes());

    VectorFontTable table;
    table.BuildBuiltIn();
    EXPECT_EQ(table.LoadFolder(folder.string()), 4);
    EXPECT_EQ(table.Count(), 22u);
    // In file name order after the built-in fonts, whatever order the folder lists them in.
    const std::vector<std::string> names = table.ListNames();
    EXPECT_EQ(std::vector<std::string>(names.begin() + 19, names.end()),
              (std::vector<std::string>{"Abc", "Mine", "Zed"}));
    // The built-in Standard stays.
    EXPECT_FLOAT_EQ(table.Find("Standard")->glyphs['A'].left, 9.0f / 21.0f);

    ZkvRawFont raw;
    ASSERT_TRUE(ZkvReadFile((folder / "Mine.ZKV").string(), raw));
    const GVGlyph a = ZkvConvertGlyph(raw, 'A');
    ASSERT_EQ(a.StrokeList().size(), 1u);
    const Stroke& stroke = a.StrokeList()[0];
    ASSERT_EQ(stroke.size(), 2u);
    // Column 5, row 3 then column 10, row 21 (the baseline); centred about x = 0.
    EXPECT_NEAR(stroke[0].y, 18.0 / 21.0, 1e-6);
    EXPECT_NEAR(stroke[1].y, 0.0, 1e-6);
    EXPECT_NEAR(stroke[1].x - stroke[0].x, 5.0 / 21.0, 1e-6);
    EXPECT_NEAR(stroke[1].x, 5.0 / 21.0, 1e-6);
    EXPECT_TRUE(table.Find("Mine")->glyphs[228].HasContent());
    EXPECT_FALSE(raw.rows[0xB0 - 32].size() > 0);
}

// A folder named for later is read by the next Complete, as it is then, after the built-in fonts
// and once: the program names its font folders at start-up and reads them at the first use.
TEST_F(FontFolder, AFolderNamedForLaterIsReadByTheNextCompleteOnly) {
    ZkvFile file;
    file.SetPoints('A', {0x85, 0x83, 10, 21});
    VectorFontTable table;
    table.AddFolderLater(folder.string());
    Write("Late.zkv", file.Bytes());
    EXPECT_EQ(table.Count(), 0u) << "naming the folder reads nothing";

    table.Complete();
    ASSERT_NE(table.Find("Late"), nullptr) << "the file as it is at the completion";
    EXPECT_TRUE(table.Find("Late")->glyphs['A'].HasContent());
    EXPECT_EQ(table.ListNames().front(), "Standard");
    EXPECT_EQ(table.ListNames().back(), "Late");
    EXPECT_EQ(table.Count(), 20u);

    Write("Later.zkv", file.Bytes());
    table.Complete();
    EXPECT_EQ(table.Count(), 20u) << "a folder is read once";
    table.AddFolderLater(folder.string());
    table.Complete();
    EXPECT_NE(table.Find("Later"), nullptr);
    EXPECT_EQ(table.Count(), 21u);
}

// The box-drawing characters of code page 850 have no Latin-1 character; they never replace the
// glyph of the one the old conversion table let them stand in for.
TEST_F(FontFolder, StandInCodesKeepOtherGlyphs) {
    ZkvFile file;
    file.SetPoints('-', {0x80, 0x8A, 20, 10});
    file.SetPoints('i', {0x80, 0x80, 1, 20});
    file.SetPoints(0xCD, {0x80, 0x80, 30, 30}); // double horizontal box line
    file.SetPoints(0xD5, {0x80, 0x80, 30, 30}); // dotless i
    file.SetPoints(0x98, {0x80, 0x80, 3, 3});   // y diaeresis
    ZkvRawFont raw;
    ASSERT_TRUE(ZkvReadFile(Write("Box.zkv", file.Bytes()), raw));
    EXPECT_EQ(raw.rows['-' - 32], (std::vector<uint8_t>{0x80, 0x8A, 20, 10}));
    EXPECT_EQ(raw.rows['i' - 32], (std::vector<uint8_t>{0x80, 0x80, 1, 20}));
    EXPECT_EQ(raw.rows[255 - 32], (std::vector<uint8_t>{0x80, 0x80, 3, 3}));
}

TEST_F(FontFolder, TruncatedAndOutOfRangeFiles) {
    ZkvFile file;
    file.SetPoints('B', {0x80, 0x80, 4, 4, 8, 8});
    const std::vector<uint8_t> whole = file.Bytes();
    // Offset of the record for 'B' (code 66): the header, then 34 records of 4 bytes.
    const size_t recordB = 4 + 34 * 4;
    struct Case {
        const char* what;
        size_t keep;
        bool loaded;
    } cases[] = {
        {"inside a record's length", recordB + 1, false},
        {"inside a point pair", recordB + 4 + 3, false},
        {"between the pairs of a stored glyph", recordB + 4 + 4, false},
        {"after the record of 'B'", recordB + 4 + 6, false},
        {"whole", whole.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZkvRawFont raw;
        const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(c.keep));
        EXPECT_EQ(ZkvReadFile(Write("Cut.zkv", bytes), raw), c.loaded);
    }

    // A record of an unstored code whose length runs past the end: skipped, the font loads.
    std::vector<uint8_t> skipped(whole.begin(), whole.begin() + static_cast<long>(4 + (0xB0 - 32) * 4));
    skipped.insert(skipped.end(), {0xFF, 0xFF, 0, 0, 1, 2});
    ZkvRawFont raw;
    EXPECT_TRUE(ZkvReadFile(Write("Skip.zkv", skipped), raw));
    EXPECT_EQ(raw.rows['B' - 32].size(), 6u);

    // A stored record with a huge length and more pairs than a glyph holds: the row is bounded,
    // a coordinate above 63 ends the points, the length past the end of file is the rest skipped.
    ZkvFile big;
    std::vector<uint8_t> pairs{0x80, 0x80};
    for (int i = 0; i < 150; ++i)
        pairs.insert(pairs.end(), {static_cast<uint8_t>(i % 60), 5});
    big.SetPoints('C', pairs);
    big.SetPoints('D', {0x80, 0x80, 64, 1, 2, 2});
    EXPECT_TRUE(ZkvReadFile(Write("Big.zkv", big.Bytes()), raw));
    EXPECT_EQ(raw.rows['C' - 32].size(), ZkvRawFont::kRowBytes);
    EXPECT_EQ(raw.rows['D' - 32], (std::vector<uint8_t>{0x80, 0x80}));
}

TEST_F(FontFolder, SpaceWithoutStrokesAdvancesByTheGrid) {
    ZkvFile file;
    file.gridSize = 28;
    const std::string path = Write("Spacing.zkv", file.Bytes());
    ASSERT_TRUE(VectorFonts().ReadZkv(path, "Spacing test"));
    GVFont font("Spacing test");
    font.height = 7.0f;
    font.scalex = 2.0f;
    const auto space = font.MakeGlyph(0, ' ');
    ASSERT_NE(space, nullptr);
    EXPECT_NEAR(space->left + space->right, (24.0 + 4.0) / 28.0 * 7.0 * 2.0, 1e-5);
}

} // namespace
