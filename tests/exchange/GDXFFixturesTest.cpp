// Drawings written by another program (ezdxf, as DXF R12, R2000 and R2018) and hostile files:
// the same objects from every version, and from a damaged file what could be read with a report
// that says what went wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drafting/text/GVText.h"
#include "exchange/DxfColours.h"
#include "model/GList.h"
#include "tests/exchange/DxfTestRead.h"
#include "tests/exchange/DxfText.h"

namespace {

// Each file is read on its own into a dump, a text form of the objects, so versions are compared
// through strings rather than object by object. Only the first dump is held against the stored
// one; the other two are held against the first. If the last two checks pass and the stored
// comparison fails, all three versions changed alike; if just one of the last two fails, that
// version alone differs.
TEST(GDXFFixtures, OneDrawingInThreeVersionsGivesOneDump) {
    std::string dumps[3];
    const char* const files[] = {"drawing_r12.dxf", "drawing_r2000.dxf", "drawing_r2018.dxf"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        const std::string text = DxfFixtureText(files[i]);
        // The assertion is fatal and ends the whole test, so an absent fixture shows up here and
        // not as a misleading difference between dumps further down.
        ASSERT_FALSE(text.empty()) << "fixture missing; written by make_ezdxf_fixtures.py";
        DxfTestRead read(text);
        EXPECT_EQ(read.Report().status, DxfReadStatus::Complete) << read.Report().Message();
        dumps[i] = read.Dump();
    }
    EXPECT_EQ(dumps[0], DxfFixtureText("drawing.dump"))
        << "the block references: base point (1,1) on the insertion point, turned by 90° and doubled, or "
           "mirrored";
    EXPECT_EQ(dumps[1], dumps[0]);
    EXPECT_EQ(dumps[2], dumps[0]);
}

// A TEXT turned by 30° on a layer of its own in red, and an MTEXT turned by 90° whose string comes
// in two group-3 chunks of 250 characters and a group 1: both become single-stroke texts with
// their height, direction, insertion point, alignment and whole string.
TEST(GDXFFixtures, TextAndMTextBecomeSingleStrokeTexts) {
    const std::string file = DxfFixtureText("texts.dxf");
    ASSERT_FALSE(file.empty());
    DxfTestRead read(file);
    EXPECT_EQ(read.Report().status, DxfReadStatus::Complete) << read.Report().Message();
    // A complete status does not prove that every entity was made: the HATCH row in the last test
    // of this file is skipped and still reads as complete. The skipped counts are therefore
    // checked by entity type.
    EXPECT_EQ(read.Report().SkippedCount("TEXT"), 0);
    EXPECT_EQ(read.Report().SkippedCount("MTEXT"), 0);

    // Twenty-five rounds of ten characters give 250 upper-case and then 250 lower-case letters,
    // one run for each group-3 chunk. With "uvw" from group 1 the expected string has 503
    // characters, and a chunk lost, repeated or put in the wrong order changes it visibly.
    std::string chunks;
    for (int i = 0; i < 25; ++i)
        chunks += "ABCDEFGHIJ";
    for (int i = 0; i < 25; ++i)
        chunks += "klmnopqrst";
    struct Case {
        std::string text;
        GeoVec3 position;
        double degrees;
        float height;
        int alignv;
        int colour;
    };
    const Case cases[] = {{"Shaft 12 h7", {10, 20, 0}, 30.0, 2.5f, 16, 1},
                          {chunks + "uvw", {5, -8, 0}, 90.0, 3.5f, 32, 256}};
    // The objects are walked in step with the cases, so the cases must stand in the order in which
    // the texts lie in the group. The null check after the loop then proves that the file gave
    // exactly these two objects.
    GObject* child = read.Group().FirstChild();
    for (const Case& expected : cases) {
        // Twelve characters are enough to tell the cases apart and keep the 503-character string
        // out of every failure message.
        SCOPED_TRACE(expected.text.substr(0, 12));
        ASSERT_NE(child, nullptr);
        auto* text = dynamic_cast<GVText*>(child);
        ASSERT_NE(text, nullptr) << "a single-stroke text";
        child = child->Next();
        EXPECT_EQ(text->GetText(), expected.text);
        EXPECT_NEAR(GeoVec3Distance(text->Frame().origin, expected.position), 0.0, 1e-9);
        // The cases state degrees while the text holds radians: 30° is compared as about 0.5236
        // and 90° as about 1.5708.
        const double angle = expected.degrees * std::numbers::pi / 180.0;
        EXPECT_NEAR(text->GetAngle(), angle, 1e-9);
        ASSERT_NE(text->GetFont(), nullptr);
        EXPECT_EQ(text->GetFont()->font, VectorFontFirstName());
        EXPECT_FLOAT_EQ(text->GetFont()->height, expected.height);
        EXPECT_EQ(text->GetFont()->alignh, 0);
        EXPECT_EQ(text->GetFont()->alignv, expected.alignv);
        EXPECT_TRUE(text->Pen().colour.Compare(DxfColourToRgb(expected.colour)));
        EXPECT_EQ(text->Pen().LineType(), 1) << "drawn solid";
        // The text holds its layer as an index into the layer table of the same read, so the name
        // has to be looked up there.
        EXPECT_EQ(read.read.layers.entries[static_cast<size_t>(text->Layer())].name, "Notes");

        // Laid out: every character has its glyph, and the baseline runs from the insertion
        // point in the entity's direction.
        text->LayoutLines();
        size_t glyphs = 0;
        // The comparison yields a bool that adds 1 for each glyph present and 0 for a null entry.
        for (const auto& glyph : text->Glyphs())
            glyphs += glyph != nullptr;
        EXPECT_EQ(glyphs, expected.text.size()) << "one glyph per character, blanks included";
        // The angle is taken from the laid-out baseline, independently of the stored angle checked
        // above. atan2 returns values from -π to π, and both 30° and 90° lie inside that range, so
        // no whole turn has to be taken off before comparing.
        const GeoVec3 run = text->BaselineGuide().EndPoint() - text->BaselineGuide().StartPoint();
        EXPECT_NEAR(std::atan2(run.y, run.x), angle, 1e-6);
        // The bounds hold only because the box is measured along the text's own axes: in drawing
        // axes the long text turned by 90° would be as tall as its whole line. For a height of 2.5
        // the allowed span is 2.375 to 3.5, for 3.5 it is 3.325 to 4.9.
        const double tall = text->Box().ymax - text->Box().ymin;
        EXPECT_GT(tall, 0.95 * expected.height) << "capitals of the text height, descenders below";
        EXPECT_LT(tall, 1.4 * expected.height);
    }
    EXPECT_EQ(child, nullptr);
}

// A block of `count` references to `inner` (or of `count` lines when inner is empty).
std::string FanBlock(const std::string& name, const std::string& inner, int count) {
    std::string text = DxfGroupsText({{0, "BLOCK"}, {2, name}, {10, "0"}, {20, "0"}});
    for (int i = 0; i < count; ++i) {
        // The offsets run from 0.5 to 9.5 and repeat after ten entries, which keeps coordinates
        // small however many entries or levels are nested.
        const std::string offset = std::to_string(i % 10) + ".5";
        text += inner.empty() ? DxfGroupsText({{0, "LINE"}, {10, offset}, {11, offset}, {21, "1"}})
                              : DxfGroupsText({{0, "INSERT"}, {2, inner}, {10, offset}, {20, "0.25"}});
    }
    return text + DxfGroupsText({{0, "ENDBLK"}});
}

// Levels of blocks, each holding 100 references to the one below; the lowest holds 100 lines.
std::string FanFile(int levels) {
    std::string blocks = DxfGroupsText({{0, "SECTION"}, {2, "BLOCKS"}});
    // Blocks are written from the lowest level up, so each one is defined before the block that
    // refers to it. The file grows by 100 entries per level while the lines it stands for grow a
    // hundredfold: 3 levels give 1,000,000 lines, 4 levels give 100,000,000.
    for (int level = 1; level <= levels; ++level)
        blocks +=
            FanBlock("L" + std::to_string(level), level == 1 ? "" : "L" + std::to_string(level - 1), 100);
    blocks += DxfGroupsText({{0, "ENDSEC"}});
    return blocks + DxfEntitiesFile({{0, "INSERT"}, {2, "L" + std::to_string(levels)}});
}

// The sink with the lines counted instead of made, so that a million of them cost no memory.
class LineCounter : public GDXF {
public:
    int64_t lines = 0;
    bool finite = true;
    void AddLine(const GeoVec3& start, const GeoVec3& end, int, int, int) override {
        ++lines;
        // Once one line has a coordinate that is not finite the flag stays false, so a single
        // check after the read covers every line counted.
        finite = finite && std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) &&
                 std::isfinite(end.y);
    }
};

TEST(GDXFHostile, ThreeLevelsOfAHundredReferencesStayWithinTheBudget) {
    LineCounter counter;
    const DxfReadReport report = counter.ReadBytes(FanFile(3), nullptr);
    EXPECT_EQ(report.status, DxfReadStatus::Complete) << report.Message();
    // The count is exact, 100 × 100 × 100, reached through 1 + 100 + 10,000 block references. A
    // budget lowered so far that it cuts off even one line fails here.
    EXPECT_EQ(counter.lines, 1'000'000);
    EXPECT_TRUE(counter.finite);
}

TEST(GDXFHostile, FourLevelsOfAHundredReferencesAreStoppedByTheBudget) {
    LineCounter counter;
    const DxfReadReport report = counter.ReadBytes(FanFile(4), nullptr);
    EXPECT_EQ(report.status, DxfReadStatus::Partial);
    // The reason has to name L4, the block inserted by the drawing itself, and not just a nested
    // block in which the budget ran out.
    EXPECT_NE(report.reason.find("\"L4\""), std::string::npos) << report.reason;
    EXPECT_LE(counter.lines, kDxfMaxInsertedObjects);
    // Together with the upper bound this rules out a reader that rejects the outer reference
    // beforehand and makes nothing.
    EXPECT_GT(counter.lines, kDxfMaxInsertedObjects / 2) << "the references are read up to the budget";
}

TEST(GDXFHostile, EmptyBlocksNestedDeeplyAreBoundedToo) {
    // 40 levels of two references each to an empty block: 2^40 references without the depth
    // limit; with it the read ends at once and names the block.
    std::string blocks =
        DxfGroupsText({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "E0"}, {0, "ENDBLK"}});
    // No level ever yields a line, so a limit that counted only the lines made would never take
    // effect. The file itself stays small, with two references per level and 80 in all.
    for (int level = 1; level <= 40; ++level)
        blocks += FanBlock("E" + std::to_string(level), "E" + std::to_string(level - 1), 2);
    blocks += DxfGroupsText({{0, "ENDSEC"}});
    LineCounter counter;
    const DxfReadReport report =
        counter.ReadBytes(blocks + DxfEntitiesFile({{0, "INSERT"}, {2, "E40"}}), nullptr);
    EXPECT_EQ(report.status, DxfReadStatus::Partial);
    EXPECT_NE(report.Message().find("E"), std::string::npos) << report.Message();
}

TEST(GDXFHostile, DamagedFilesGiveWhatCouldBeReadAndSayWhy) {
    // The rows for cut files keep the part of this sound file before a marker. The markers must
    // occur in the fixture: if one is missing, find returns npos and substr keeps the whole file,
    // so nothing is cut.
    const std::string minimal = DxfFixtureText("minimal.dxf");
    const std::string line = DxfGroupsText({{0, "LINE"}, {10, "1"}, {11, "2"}});
    struct Row {
        const char* name;
        std::string text;
        DxfReadStatus status;
        int objects;        // made from what could be read
        const char* reason; // a part of the report's reason
    };
    // Many rows put a sound LINE after the damaged entity, so a count of 1 shows that only the bad
    // entity was dropped and reading went on. The long number is 297 zeros and "1.5", thus 1.5;
    // the long value is 1,048,577 characters, one more than 1 MiB. The binary sentinel is built
    // from 21 counted bytes and a separately added zero byte, because a zero inside a plain
    // literal would end the string there.
    const Row rows[] = {
        {"a block that inserts itself",
         DxfBlocksFile(
             {{0, "BLOCK"}, {2, "SELF"}, {0, "LINE"}, {11, "1"}, {0, "INSERT"}, {2, "SELF"}, {0, "ENDBLK"}},
             {{0, "INSERT"}, {2, "SELF"}}),
         DxfReadStatus::Partial, 1, "\"SELF\" refers to itself"},
        {"two blocks that insert each other",
         DxfBlocksFile({{0, "BLOCK"},
                        {2, "P"},
                        {0, "INSERT"},
                        {2, "Q"},
                        {0, "ENDBLK"},
                        {0, "BLOCK"},
                        {2, "Q"},
                        {0, "LINE"},
                        {11, "1"},
                        {0, "INSERT"},
                        {2, "P"},
                        {0, "ENDBLK"}},
                       {{0, "INSERT"}, {2, "P"}}),
         DxfReadStatus::Partial, 1, "\"P\" refers to itself"},
        {"a 300-character number is read whole",
         DxfEntitiesFile({{0, "LINE"}, {10, std::string(297, '0') + "1.5"}, {11, "2"}}),
         DxfReadStatus::Complete, 1, ""},
        {"a value line beyond 1 MiB stops the read with its line (the text lost its string)",
         DxfEntitiesFile({{0, "LINE"}, {11, "2"}, {0, "TEXT"}, {1, std::string((1u << 20) + 1, 'x')}}) + line,
         DxfReadStatus::Partial, 1, "longer than 1 MiB"},
        {"the binary sentinel",
         std::string("AutoCAD Binary DXF\r\n\x1a", 21) + std::string(1, '\0') + minimal,
         DxfReadStatus::Failed, 0, "binary"},
        {"nan", DxfEntitiesFile({{0, "LINE"}, {10, "nan"}, {11, "2"}, {0, "LINE"}, {11, "3"}}),
         DxfReadStatus::Partial, 1, "group 10"},
        {"1e400", DxfEntitiesFile({{0, "LINE"}, {11, "1e400"}, {0, "LINE"}, {11, "3"}}),
         DxfReadStatus::Partial, 1, "group 11"},
        {"abc", DxfEntitiesFile({{0, "CIRCLE"}, {40, "abc"}, {0, "LINE"}, {11, "3"}}), DxfReadStatus::Partial,
         1, "group 40"},
        {"9e7 is beyond any machine table", DxfEntitiesFile({{0, "LINE"}, {21, "-9e7"}}),
         DxfReadStatus::Partial, 0, "group 21"},
        {"an integer that is a real", DxfEntitiesFile({{0, "LINE"}, {62, "1.5"}, {0, "LINE"}, {11, "3"}}),
         DxfReadStatus::Partial, 1, "group 62"},
        {"$INSUNITS without its 70",
         DxfGroupsText(
             {{0, "SECTION"}, {2, "HEADER"}, {9, "$INSUNITS"}, {9, "$LTSCALE"}, {40, "1"}, {0, "ENDSEC"}}) +
             DxfEntitiesFile({{0, "LINE"}, {11, "3"}}),
         DxfReadStatus::Partial, 1, "$INSUNITS without its value"},
        {"a file cut inside an entity", minimal.substr(0, minimal.find("21\n5.0")), DxfReadStatus::Partial, 1,
         "ends before its EOF"},
        {"a file cut between code and value", minimal.substr(0, minimal.find("5.0\n31")),
         DxfReadStatus::Partial, 1, "ends inside a group"},
        {"a group code that is no number", DxfEntitiesFile({{0, "LINE"}, {11, "3"}}).replace(0, 1, "x"),
         DxfReadStatus::Partial, 0, "no group code"},
        {"a group code out of range", line + "5000\nx\n" + line, DxfReadStatus::Partial, 0, "no group code"},
        {"an ENDSEC text inside a skipped entity does not end the entities",
         DxfEntitiesFile({{0, "HATCH"}, {1, "ENDSEC"}, {2, "EOF"}, {0, "LINE"}, {11, "3"}}),
         DxfReadStatus::Complete, 1, ""},
        {"a reference to no block", DxfEntitiesFile({{0, "INSERT"}, {2, "nowhere"}}), DxfReadStatus::Complete,
         0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DxfTestRead read(row.text);
        EXPECT_EQ(read.Report().status, row.status) << read.Report().Message();
        EXPECT_NE(read.Report().Message().find(row.reason), std::string::npos) << read.Report().Message();
        // A failed read leaves no group at all, so the row ends here, before the checks that use
        // the group.
        if (row.status == DxfReadStatus::Failed) {
            EXPECT_EQ(read.read.group, nullptr);
            continue;
        }
        ASSERT_NE(read.read.group, nullptr);
        EXPECT_EQ(read.Group().ChildCount(), row.objects) << read.Dump();
        // A refused number such as nan or 1e400 must not reach the objects that were kept.
        EXPECT_TRUE(AllFinite(read.Group()));
        if (row.status == DxfReadStatus::Partial) {
            EXPECT_GT(read.Report().line, 0) << "a partial read says where";
        }
    }
}

} // namespace
