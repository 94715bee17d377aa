// Tests of the common record header: writing, reading as a table of cases, reference
// positions, ids, escaping of names, the older compact rows and the child block of lists.
#include "model/GObjectRecord.h"

#include <string>

#include <gtest/gtest.h>

#include "model/GPlane.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/LocalizedText.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/TestTextStream.h"

namespace {

// Restores the format version, the id counter and the remap list around a test.
class RecordFixture : public ::testing::Test {
protected:
    // The id counter is a global that reading a header can raise, so it is saved before a test and
    // put back in TearDown. Without this the ids seen by one test would depend on which tests ran
    // before it.
    void SetUp() override { savedCounter_ = gNextObjectId; }
    void TearDown() override { gNextObjectId = savedCounter_; }

    // Writes the header to a stream of its own, at the version held in read_. A test that changes
    // read_.Context().fileVersion therefore gets the header in the form of that version, which the
    // round trip of the compact rows relies on.
    std::string HeaderOf(const GObject& object, const char* keyword) {
        TestTextStream stream;
        object.WriteRecordHeader(stream.get(), keyword, read_.Context().fileVersion);
        return stream.Contents();
    }

    // The read the headers of a test belong to: its version and its remap list.
    FileVersionScope read_;

private:
    // Value of the global counter on entry to the test, kept from SetUp to TearDown.
    uint64_t savedCounter_ = 0;
};

using GObjectRecordHeader = RecordFixture;

// Fields that hold their default are left out. The flag code 101 (on, not fixed, pickable) is what
// a header without a flags key reads as, so no flags line appears, nor one for layer, colour or
// line type. The id goes out in upper-case hexadecimal: 0x1E240 is 1E240.
TEST_F(GObjectRecordHeader, PlainObjectWritesOnlyKeywordIdAndName) {
    TestLeaf leaf("a");
    leaf.SetId(0x1E240);
    ASSERT_EQ(GObjectFlagCode(leaf.Flags()), 101);
    EXPECT_EQ(HeaderOf(leaf, "LINE"), "#LINE     \n        ID 1E240\n      name \"a\"\n# ");
}

// A row lists the expected value of every field, so it also checks that a key changes its own
// field and leaves the others at their defaults.
TEST_F(GObjectRecordHeader, ReadsTheFieldsOfATable) {
    struct Row {
        const char* name;
        std::string header;
        bool on;
        bool fixed;
        bool pickable;
        int layer;
        GColour colour;
        GColour fill;
        int lineType;
        int lineWidth;
    };
    // Worked values: 1110 leaves 110 after dropping the thousands, so on, fixed and not pickable.
    // 1F is binary 11111, whose low three bits give line type 7 and the bits above them width 3.
    // Layer 033 is read as decimal 33, which is 32 + 1, so the low five bits leave 1.
    const Row rows[] = {
        {"flags 010: off, fixed, not pickable",
         "flags 010 name \"x\" #",
         false,
         true,
         false,
         0,
         {},
         {},
         0,
         0},
        {"flags 001: off, not fixed, pickable", "flags 001 #", false, false, true, 0, {}, {}, 0, 0},
        {"no flags key: on, not fixed, pickable", "name \"x\" #", true, false, true, 0, {}, {}, 0, 0},
        {"flags above 1000 count by their last three digits",
         "flags 1110 #",
         true,
         true,
         false,
         0,
         {},
         {},
         0,
         0},
        {"colour bytes r g b flag from the top byte down",
         "color FF000001 #",
         true,
         false,
         true,
         0,
         GColour(255, 0, 0, 1),
         {},
         0,
         0},
        {"fill in the same byte order",
         "fill 10203040 #",
         true,
         false,
         true,
         0,
         {},
         GColour(0x10, 0x20, 0x30, 0x40),
         0,
         0},
        {"ltype 1F: line type 7, width index 3", "ltype 1F #", true, false, true, 0, {}, {}, 7, 3},
        {"a layer keeps its low five bits", "layer 033 #", true, false, true, 1, {}, {}, 0, 0},
        {"unknown keys and their values are passed over",
         "xyz 17 layer 4 #",
         true,
         false,
         true,
         4,
         {},
         {},
         0,
         0},
        {"a key given twice takes the last value", "layer 2 layer 5 #", true, false, true, 5, {}, {}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The header stands between an id and a word that belongs to the next reader. The id is
        // hexadecimal, 2A being 42, and NEXT shows afterwards how far the reader went.
        TestTextStream stream(" ID 2A " + row.header + " NEXT");
        TestLeaf leaf;
        EXPECT_TRUE(leaf.ReadRecordHeader(stream.get(), nullptr));
        EXPECT_EQ(leaf.HasFlag(GOF_ON), row.on);
        EXPECT_EQ(leaf.HasFlag(GOF_FIXED), row.fixed);
        EXPECT_EQ(leaf.HasFlag(GOF_PICKABLE), row.pickable);
        EXPECT_EQ(leaf.Layer(), row.layer);
        EXPECT_EQ(leaf.Pen().colour, row.colour);
        EXPECT_EQ(leaf.Pen().fill, row.fill);
        EXPECT_EQ(leaf.Pen().LineType(), row.lineType);
        EXPECT_EQ(leaf.Pen().LineWidth(), row.lineWidth);
        EXPECT_EQ(leaf.GetId(), 0x2Au);
        // The blank before NEXT must still be there: the reader stops right behind the number
        // sign, and whatever reads the class's own data goes on from that place.
        EXPECT_EQ(stream.Rest(), " NEXT") << "the header ends at its lone number sign";
    }
}

// Reads a header and writes it again. The colour keeps its eight digits with the flag byte last,
// while the line type comes back padded to four digits, 1F as 001F.
TEST_F(GObjectRecordHeader, ColourIsWrittenBackWithTheSameDigits) {
    TestTextStream stream("color FF000001 ltype 1F #");
    TestLeaf leaf("c");
    leaf.ReadRecordHeader(stream.get(), nullptr);
    const std::string written = HeaderOf(leaf, "LINE");
    EXPECT_NE(written.find("\n     color FF000001"), std::string::npos) << written;
    EXPECT_NE(written.find("\n     ltype 001F"), std::string::npos) << written;
}

// Under a German locale the C library prints and parses a decimal comma, which would spoil numbers
// in the text. The round trip is therefore run with that locale active, and skipped where the
// system has none.
TEST_F(GObjectRecordHeader, RoundTripKeepsEveryFieldUnderAGermanLocale) {
    GermanNumericLocale german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed";
    TestLeaf original("Kontur 1,5");
    original.SetId(0x123456789ABCull); // wider than 32 bits
    original.SetFlags(GOF_FIXED, true);
    original.StoreLayer(7);
    GPen pen;
    pen.Set(GColour(1, 2, 3, 0xFF), 5, 4, GColour(9, 8, 7, 1));
    original.SetPen(pen);
    // The first id has its top bit set, so it would come back changed if it passed through a
    // signed or a 32-bit number. The negative coordinate checks the sign in the same way.
    original.EnsureRefPositions().Push(GRefPos({12.5, -0.25, 0.0}, {0xFEDCBA9876543210ull, 7}));

    TestTextStream stream;
    original.WriteRecordHeader(stream.get(), "LINE", kCurrentFileVersion);
    const std::string text = stream.Contents();
    EXPECT_NE(text.find("12.5000000000"), std::string::npos) << "a '.' whatever the locale: " << text;
    // The keyword has to be consumed first, because ReadRecordHeader begins with the fields behind
    // it.
    ASSERT_TRUE(ExpectKeyword(stream.get(), "LINE"));
    TestLeaf copy;
    EXPECT_TRUE(copy.ReadRecordHeader(stream.get(), nullptr));
    EXPECT_EQ(copy.GetId(), original.GetId());
    EXPECT_EQ(copy.Name(), original.Name());
    // These three flags are what the three digits of the flag code carry, so the comparison is
    // limited to them.
    EXPECT_EQ(copy.Flags() & (GOF_ON | GOF_FIXED | GOF_PICKABLE),
              original.Flags() & (GOF_ON | GOF_FIXED | GOF_PICKABLE));
    EXPECT_EQ(copy.Layer(), 7);
    EXPECT_TRUE(copy.Pen().Equals(original.Pen()));
    ASSERT_NE(copy.RefPositions(), nullptr);
    ASSERT_EQ(copy.RefPositions()->Count(), 1u);
    const GRefPos& entry = copy.RefPositions()->Entries()[0];
    EXPECT_EQ(entry.position, GeoVec3(12.5, -0.25, 0.0));
    EXPECT_EQ(entry.ids, (std::vector<uint64_t>{0xFEDCBA9876543210ull, 7}));
}

// The name holds what could end or split a record: quotes, a line feed followed by a number sign
// and a keyword, and a backslash at the very end, which would swallow the closing quote if it were
// written as it stands. A second record behind it shows that the reader is still in step.
TEST_F(GObjectRecordHeader, NameWithQuoteBackslashAndLineFeedReadsBackAndAddsNoRecord) {
    TestLeaf tricky("a \"b\" \\\n#LINE\n# c\\");
    tricky.SetId(300);
    TestLeaf next("next");
    next.SetId(301);
    TestTextStream stream;
    tricky.WriteRecordHeader(stream.get(), "POINT", kCurrentFileVersion);
    next.WriteRecordHeader(stream.get(), "POINT", kCurrentFileVersion);
    // The text itself is not needed here. The call stands between the writing and the reads below,
    // which start at the first record.
    stream.Contents();

    ASSERT_TRUE(ExpectKeyword(stream.get(), "POINT"));
    TestLeaf first;
    first.ReadRecordHeader(stream.get(), nullptr);
    EXPECT_EQ(first.Name(), tricky.Name());
    ASSERT_TRUE(ExpectKeyword(stream.get(), "POINT")) << "the name must not open a record of its own";
    TestLeaf second;
    second.ReadRecordHeader(stream.get(), nullptr);
    EXPECT_EQ(second.GetId(), 301u);
    EXPECT_EQ(second.Name(), "next");
}

// The number after the two coordinates says how many ids follow. Zero, a negative count and one
// beyond 16383 give an entry with its position but no ids, and the id left on the next line is
// passed over, so the reader still ends at the number sign.
TEST_F(GObjectRecordHeader, ReferencePositionCountsOutsideTheirRangeReadNoIds) {
    struct Row {
        const char* name;
        std::string header;
        std::vector<uint64_t> ids;
    };
    const Row rows[] = {
        {"count 0 reads no ids", "refpos 1.0 2.0 0\n\t#", {}},
        {"count 3 reads three ids", "refpos 1.0 2.0 3\n\tA B FFFFFFFFFFFFFFFF \n#", {10, 11, UINT64_MAX}},
        {"a count beyond 16383 sizes nothing", "refpos 1.0 2.0 2000000000\n\t5 \n#", {}},
        {"a negative count reads no ids", "refpos 1.0 2.0 -4\n\t5 \n#", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestTextStream stream("ID 5 " + row.header + " TAIL");
        TestLeaf leaf;
        leaf.ReadRecordHeader(stream.get(), nullptr);
        ASSERT_NE(leaf.RefPositions(), nullptr);
        ASSERT_EQ(leaf.RefPositions()->Count(), 1u);
        EXPECT_EQ(leaf.RefPositions()->Entries()[0].ids, row.ids);
        // The record gives x and y alone, so z reads as 0.
        EXPECT_EQ(leaf.RefPositions()->Entries()[0].position, GeoVec3(1.0, 2.0, 0.0));
        EXPECT_EQ(stream.Rest(), " TAIL");
    }
}

// The false result reports the damage, but reading does not stop there: the id before the long
// token and the layer behind it both arrive. A caller thus gets a usable object together with the
// error.
TEST_F(GObjectRecordHeader, OverlongKeyIsAnErrorOfTheRecordNotAnOverrun) {
    const std::string longKey(5000, 'k');
    TestTextStream stream("ID 7 " + longKey + " layer 3 #");
    TestLeaf leaf;
    EXPECT_FALSE(leaf.ReadRecordHeader(stream.get(), nullptr));
    EXPECT_EQ(leaf.Layer(), 3) << "the fields after the damaged token are still read";
    EXPECT_EQ(leaf.GetId(), 7u);
}

TEST_F(GObjectRecordHeader, IdsRaiseTheCounterAndEnterTheRemapListExceptTheFixedOnes) {
    gNextObjectId = 1000;
    GPlane plane(GeoAxes{}, "plane");
    // The temporary stream lives to the end of the statement, which covers the whole read. Id 1111
    // is hexadecimal for 4369, and it raises the counter from 1000 to 0x1112 although it is not
    // entered for renumbering.
    plane.ReadRecordHeader(TestTextStream("ID 1111 #").get(), nullptr);
    EXPECT_TRUE(read_.Context().idRemapList.empty()) << "a plane keeps 4369";
    // A leaf is neither the default plane nor the park position: the fixed ids are entered for
    // it like any other (they used to be kept by whatever object carried them).
    for (const char* header : {"ID 1111 #", "ID 7D0 #", "ID 7D0 #", "ID 1000 #"}) {
        TestTextStream stream(header);
        TestLeaf leaf;
        leaf.ReadRecordHeader(stream.get(), nullptr);
    }
    EXPECT_EQ(gNextObjectId, 0x1112u) << "the counter passes the largest id read, kept ids included";
    // The list is a plain sequence in reading order, not a set: four headers give four entries,
    // with 7D0 in it twice.
    ASSERT_EQ(read_.Context().idRemapList.size(), 4u) << "a repeated id is entered again";
    EXPECT_EQ(read_.Context().idRemapList[0].oldId, 0x1111u);
    EXPECT_EQ(read_.Context().idRemapList[1].oldId, 0x7D0u);
    EXPECT_EQ(read_.Context().idRemapList[2].oldId, 0x7D0u);
    EXPECT_EQ(read_.Context().idRemapList[3].oldId, 0x1000u);
    // Reading enters the old id alone; the new id is still 0 at this point.
    EXPECT_EQ(read_.Context().idRemapList[0].newId, 0u);

    // An id equal to the counter is taken, and the counter must not hand it out again.
    gNextObjectId = 0x900;
    TestTextStream equal("ID 900 #");
    TestLeaf leaf;
    leaf.ReadRecordHeader(equal.get(), nullptr);
    EXPECT_EQ(gNextObjectId, 0x901u);
}

// The older rows have no keys and no closing number sign, so the position of a value tells what it
// is. 0019 is binary 11001: the low three bits give line type 1, the bits above them width 3.
TEST_F(GObjectRecordHeader, CompactRowsOfTheOlderVersions) {
    struct Row {
        const char* name;
        int version;
        std::string row;
        GColour fill;
    };
    const Row rows[] = {
        {"version 0: id flags layer colour ltype name", 0, "  1F4 010 002 00FF0001 0019 \"old\" 1.5",
         GColour()},
        {"version 1 adds the fill", 1, "  1F4 010 002 00FF0001 11223344 0019 \"old\" 1.5",
         GColour(0x11, 0x22, 0x33, 0x44)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The version must be set before the read. It decides whether the column after the colour
        // is the fill or already the line type, and HeaderOf writes with the same value.
        read_.Context().fileVersion = row.version;
        TestTextStream stream(row.row);
        TestLeaf leaf;
        leaf.ReadRecordHeader(stream.get(), nullptr);
        EXPECT_EQ(leaf.GetId(), 0x1F4u);
        EXPECT_FALSE(leaf.HasFlag(GOF_ON));
        EXPECT_TRUE(leaf.HasFlag(GOF_FIXED));
        EXPECT_EQ(leaf.Layer(), 2);
        EXPECT_EQ(leaf.Pen().colour, GColour(0, 0xFF, 0, 1));
        EXPECT_EQ(leaf.Pen().fill, row.fill);
        EXPECT_EQ(leaf.Pen().LineType(), 1);
        EXPECT_EQ(leaf.Pen().LineWidth(), 3);
        EXPECT_EQ(leaf.Name(), "old");
        EXPECT_EQ(stream.Rest(), " 1.5") << "the class row follows on the same line";
        // Written back at the same version, the row reads the same.
        TestTextStream back(HeaderOf(leaf, "LINE") + " 1.5");
        ASSERT_TRUE(ExpectKeyword(back.get(), "LINE"));
        TestLeaf again;
        again.ReadRecordHeader(back.get(), nullptr);
        EXPECT_EQ(again.GetId(), leaf.GetId());
        EXPECT_TRUE(again.Pen().Equals(leaf.Pen()));
        EXPECT_EQ(again.Name(), "old");
        EXPECT_EQ(back.Rest(), " 1.5");
    }
}

// A container whose rename-on-read setting is on.
class RenamingContainer : public FakeModelContainer {
public:
    // Switches on the renaming that the read and GRecordRenamePending look up in the container
    // passed to them.
    bool RenameOnRead() const override { return true; }
};

TEST_F(GObjectRecordHeader, RenameOnReadRenamesOnlyNamesTakenAlready) {
    // Renaming gives an unnamed object its default name, and applies the default-name rule to
    // a stored name that an object of the same read holds already: a name made of the type
    // name is renumbered from the class's counter, one of the user's own stem stays. A name
    // unique in its document stays as it was stored: it must survive every open.
    const std::string typeName(gTextNameObject.Text());
    struct Case {
        const char* name;
        std::string stored;
        bool takenBefore;
        bool renumbered;
    } cases[] = {
        {"user's name stays", "Stored", false, false},
        {"user's name taken already stays", "Kontur Nord7", true, false},
        {"unique type name with a number stays", typeName + "999998", false, false},
        {"type name with a number taken already is renumbered", typeName + "999999", true, true},
        {"unnamed object gets a default name", "", false, true},
    };
    RenamingContainer container;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Names count as taken within one read, so each case opens a read of its own. With a
        // shared context the names of earlier rows would count as well.
        GRecordReadContext context;
        const GRecordReadScope read(context);
        if (row.takenBefore) {
            TestTextStream first("ID 8 name \"" + row.stored + "\" #");
            TestLeaf earlier;
            earlier.ReadRecordHeader(first.get(), &container);
            // The first object with the name keeps it; the later one is the one that gives way.
            ASSERT_EQ(earlier.Name(), row.stored);
        }
        TestTextStream stream("ID 9 name \"" + row.stored + "\" #");
        TestLeaf leaf;
        leaf.ReadRecordHeader(stream.get(), &container);
        // The read's owner names what it read once the whole text is read.
        GRecordRenamePending(leaf, &container);
        TestLeaf reference;
        {
            // The next number the container's counter gives, then one more.
            const GNameCountScope counts(container.NameCounts());
            reference.SetDefaultName();
        }
        if (!row.renumbered) {
            EXPECT_EQ(leaf.Name(), row.stored);
            continue;
        }
        EXPECT_EQ(leaf.Name().substr(0, typeName.size()), typeName) << leaf.Name();
        EXPECT_NE(leaf.Name(), row.stored);
        // The reference drew its number from the same counter after the leaf did, so equal names
        // would mean that one number was handed out twice.
        EXPECT_NE(leaf.Name(), reference.Name());
    }
}

// The block opens with a line feed and frames the children between #BEGIN and #END, in the order
// in which they were inserted.
TEST_F(GObjectRecordHeader, ListWritesItsChildBlock) {
    // A leaf class that writes a one-line record, to see the block's frame.
    class Marked : public TestLeaf {
    public:
        using TestLeaf::TestLeaf;
        // Ignores the container and the version and writes the name in brackets, so the expected
        // text shows nothing but the frame and the order.
        void WriteRecord(std::FILE* file, GModelContainer*, int32_t) override {
            std::fprintf(file, "[%s]\n", Name().c_str());
        }
    };
    TestList list("l");
    list.InsertOwnedAfter(std::make_unique<Marked>("a"));
    list.InsertOwnedAfter(std::make_unique<Marked>("b"));
    TestTextStream stream;
    list.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    EXPECT_EQ(stream.Contents(), "\n#BEGIN\n[a]\n[b]\n#END\n");
}

} // namespace
