// The records of milling leads, beam leads and start points: the lines written, the keys read
// (older and newer), round trips through the CNC model container's keywords, and old files.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cncconfig/CNCTexts.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/TestTextStream.h"

namespace {

// Writes the object's record in the given version and returns it as text, so tests can compare
// exact lines or feed it back through ReadThroughKeyword.
std::string RecordText(GObject& object, int32_t version = kCurrentFileVersion) {
    TestTextStream stream;
    object.WriteRecord(stream.get(), nullptr, version);
    return stream.Contents();
}

// The object the CNC model container reads from the text, as a document reader would.
std::unique_ptr<GObject> ReadThroughKeyword(GCNCKernova& model, const std::string& text) {
    // The stream ends with this function, so the object must take all it needs from the record
    // while it is being created.
    TestTextStream stream(text);
    // The keyword has to be consumed first: the container gets it as an argument and goes on
    // reading right behind it.
    const GRecordToken keyword = ReadKeywordToken(stream.get());
    EXPECT_TRUE(keyword.IsOk());
    return model.CreateObjectForKeyword(keyword.text, stream.get());
}

// Writes the object, reads it back through its keyword and checks that the type is Lead. A wrong
// type gives a null pointer besides the failed expectation, so callers assert on the result before
// using it.
template <class Lead>
std::unique_ptr<Lead> RoundTrip(GCNCKernova& model, GObject& object, int32_t version = kCurrentFileVersion) {
    std::unique_ptr<GObject> read = ReadThroughKeyword(model, RecordText(object, version));
    EXPECT_NE(GObjectAs<Lead>(read.get()), nullptr);
    if (!GObjectAs<Lead>(read.get()))
        return nullptr;
    // Ownership is released only after the type check above. On a mismatch the object stays with
    // read and is freed there.
    return std::unique_ptr<Lead>(static_cast<Lead*>(read.release()));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A header without reference positions, for records written by hand.
constexpr const char* kHeader = "\n        ID 1F4\n      name \"x\"\n# ";

} // namespace

TEST(GCNCLeadRecords, KeywordsCreateTheirLeads) {
    struct Case {
        const char* keyword;
        // One flag is set in each row, so the checks also prove that the created object does not
        // pass for one of the other two types.
        bool mill, beam, begin;
    };
    const Case cases[] = {{"#CNCMILLLEAD", true, false, false},
                          {"#CNCLEAD", true, false, false},
                          {"#CNCENTRY", true, false, false},
                          {"#CNCBEAMLEAD", false, true, false},
                          {"#CNCBEGIN", false, false, true}};
    GCNCKernova model;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.keyword);
        // The record ends after the header, with no position or parameter lines, so a bare record
        // must be enough to create the object.
        const std::unique_ptr<GObject> read = ReadThroughKeyword(model, std::string(row.keyword) + kHeader);
        EXPECT_EQ(GObjectAs<GCNCMillLead>(read.get()) != nullptr, row.mill);
        EXPECT_EQ(GObjectAs<GCNCBeamLead>(read.get()) != nullptr, row.beam);
        EXPECT_EQ(GObjectAs<GCNCBegin>(read.get()) != nullptr, row.begin);
        // Stops here on a null object, because the state check below dereferences it.
        ASSERT_NE(read, nullptr);
        // Read leads are rebuilt on their contour at the next regeneration.
        EXPECT_TRUE(read->HasState(GSF_MODIFIED));
    }
}

TEST(GCNCLeadRecords, MillLeadWithExitWritesEveryLengthUnderBothKeys) {
    FileVersionScope version(2);
    // exitOn and ramp are left as the constructor sets them. The expected "exit 1" line and the
    // missing ramp line depend on that.
    GCNCMillLead lead("lead");
    lead.position = {1.5, -2.25, 0.0};
    lead.lenIn = 6.0;
    lead.offIn = 2.0;
    lead.lenOut = 3.0;
    lead.offOut = 0.75;
    lead.overlap = 0.0;
    const std::string text = RecordText(lead);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("#CNCMILLLEAD", 0), 0u) << text;
    // The strings pin the layout too. Keys are right-aligned to seven characters and numbers are
    // right-aligned in their column, so -2.25 has one blank fewer before it than 1.5. Positions
    // carry ten decimals, lengths three.
    for (const char* line : {"\n\t     cx     1.5000000000 cy    -2.2500000000 cz     0.0000000000",
                             "\n\t entlen     6.000", "\n\t entoff     2.000", "\n\t len_in     6.000",
                             "\n\t off_in     2.000", "\n\t   exit 1", "\n\t  exlen     3.000",
                             "\n\t  exoff     0.750", "\n\tlen_out     3.000", "\n\toff_out     0.750"}) {
        EXPECT_TRUE(Contains(text, line)) << "missing [" << line << "] in\n" << text;
    }
    EXPECT_FALSE(Contains(text, "ramp")) << text;
    // An exit without overlap writes no overlap line and reads back without one.
    EXPECT_FALSE(Contains(text, "overlap")) << text;
    GCNCKernova model;
    const auto read = RoundTrip<GCNCMillLead>(model, lead);
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->overlap, 0.0);
    EXPECT_TRUE(read->exitOn);
}

TEST(GCNCLeadRecords, MillLeadRoundTripsEveryParameter) {
    struct Case {
        const char* name;
        bool exitOn;
        bool ramp;
        // The rows cover a positive, a zero and a negative overlap. The record must keep -1.0 as
        // entered, although a milling lead is built as if a negative overlap were none.
        double overlap;
    };
    // With the exit off the overlap and the lead-out values are kept all the same: the overlap
    // is still cut, and the lead-out comes back when the exit is switched on again.
    const Case cases[] = {{"exit on", true, false, 2.5},
                          {"exit off with overlap", false, false, 2.5},
                          {"exit off, ramp", false, true, -1.0},
                          {"exit on, no overlap", true, true, 0.0}};
    FileVersionScope version(2);
    GCNCKernova model;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GCNCMillLead lead("lead");
        // The values here are exact in binary and fit the decimals written, which allows exact
        // comparison after the round trip. A length of 0.0625 would not survive three decimals.
        lead.position = {10.125, 20.5, -1.0};
        lead.lenIn = 7.5;
        lead.offIn = 0.25;
        lead.exitOn = row.exitOn;
        lead.ramp = row.ramp;
        lead.overlap = row.overlap;
        lead.lenOut = 3.0;
        lead.offOut = 0.5;
        const auto read = RoundTrip<GCNCMillLead>(model, lead);
        ASSERT_NE(read, nullptr);
        EXPECT_DOUBLE_EQ(read->position.x, 10.125);
        EXPECT_DOUBLE_EQ(read->position.y, 20.5);
        EXPECT_DOUBLE_EQ(read->position.z, -1.0);
        EXPECT_DOUBLE_EQ(read->lenIn, 7.5);
        EXPECT_DOUBLE_EQ(read->offIn, 0.25);
        EXPECT_EQ(read->exitOn, row.exitOn);
        EXPECT_EQ(read->ramp, row.ramp);
        EXPECT_DOUBLE_EQ(read->overlap, row.overlap);
        EXPECT_DOUBLE_EQ(read->lenOut, 3.0);
        EXPECT_DOUBLE_EQ(read->offOut, 0.5);
    }
}

TEST(GCNCLeadRecords, OlderAndNewerKeysReadIntoTheSameField) {
    struct Case {
        const char* name;
        const char* lines;
        // Where a row has no line for a field, the expected number is what a read lead holds
        // without it: 1.0 for offIn and offOut, 5.0 for lenOut.
        double lenIn, offIn, lenOut, offOut;
    };
    // Both spellings set one field, so the later line wins: entlen 9 followed by len_in 4 gives 4.
    // An unknown key must be skipped together with its value, be it a number or a word, and the
    // len_in line after it must still be read.
    const Case cases[] = {
        {"older keys", "\n\t entlen 4\n\t entoff 0.5\n\t  exlen 2\n\t  exoff 0.25", 4, 0.5, 2, 0.25},
        {"newer keys", "\n\t len_in 4\n\t off_in 0.5\n\tlen_out 2\n\toff_out 0.25", 4, 0.5, 2, 0.25},
        {"both, newer last", "\n\t entlen 9\n\t len_in 4\n\t  exlen 9\n\tlen_out 2", 4, 1.0, 2, 1.0},
        {"unknown keys skipped", "\n\t bogus 17\n\t len_in 4\n\tcolour red", 4, 1.0, 5.0, 1.0},
    };
    FileVersionScope version(2);
    GCNCKernova model;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string text = std::string("#CNCMILLLEAD") + kHeader + row.lines + "\n#CNCBEGIN" + kHeader;
        // ReadThroughKeyword would not do here, since its stream is gone on return. This one must
        // outlive the read so that the next keyword can be taken from it.
        TestTextStream stream(text);
        ReadKeywordToken(stream.get());
        const std::unique_ptr<GObject> read = model.CreateObjectForKeyword("#CNCMILLLEAD", stream.get());
        const auto* lead = GObjectAs<GCNCMillLead>(read.get());
        ASSERT_NE(lead, nullptr);
        EXPECT_DOUBLE_EQ(lead->lenIn, row.lenIn);
        EXPECT_DOUBLE_EQ(lead->offIn, row.offIn);
        EXPECT_DOUBLE_EQ(lead->lenOut, row.lenOut);
        EXPECT_DOUBLE_EQ(lead->offOut, row.offOut);
        // A record without the exit line has the exit off and no overlap.
        EXPECT_FALSE(lead->exitOn);
        EXPECT_DOUBLE_EQ(lead->overlap, 0.0);
        // The reader stops before the next record.
        EXPECT_TRUE(ReadKeywordToken(stream.get()).Is("#CNCBEGIN"));
    }
}

TEST(GCNCLeadRecords, OldFileMillLeadReadsItsFixedFields) {
    // The version is given here and again to RoundTrip below, because the reading call takes no
    // version argument. Both must name the same one.
    FileVersionScope version(1);
    GCNCMillLead lead("lead");
    // The numbers in this test all differ, so two fields swapped between writing and reading would
    // show up. The two flags are set to opposite values for the same reason.
    lead.position = {1, 2, 3};
    lead.lenIn = 4;
    lead.offIn = 0.5;
    lead.ramp = true;
    lead.exitOn = false;
    lead.overlap = 1.25;
    lead.lenOut = 6;
    lead.offOut = 0.75;
    GCNCKernova model;
    const auto read = RoundTrip<GCNCMillLead>(model, lead, 1);
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->position.z, 3.0);
    EXPECT_DOUBLE_EQ(read->lenIn, 4.0);
    EXPECT_DOUBLE_EQ(read->offIn, 0.5);
    EXPECT_TRUE(read->ramp);
    EXPECT_FALSE(read->exitOn);
    // The overlap survives with the exit off, unlike in a newer record without an exit line, which
    // reads back as 0.
    EXPECT_DOUBLE_EQ(read->overlap, 1.25);
    EXPECT_DOUBLE_EQ(read->lenOut, 6.0);
    EXPECT_DOUBLE_EQ(read->offOut, 0.75);
}

TEST(GCNCLeadRecords, BeamLeadWithSymmetryWritesNoLeadOutLines) {
    FileVersionScope version(2);
    GCNCBeamLead lead("beam");
    lead.angIn = 0.5;
    lead.lenIn = 3.0;
    lead.radIn = 1.25;
    lead.overlap = -2.0;
    lead.symmetry = true;
    lead.angOut = 1.0; // left over from before the symmetry was switched on
    const std::string text = RecordText(lead);
    // Keys are right-aligned to eight characters here, and the angle, in radians, has five
    // decimals where the lengths have three.
    for (const char* line : {"\n\t  ang_in   0.50000", "\n\t  len_in     3.000", "\n\t  rad_in     1.250",
                             "\n\t overlap    -2.000", "\n\tsymmetry 1"})
        EXPECT_TRUE(Contains(text, line)) << "missing [" << line << "] in\n" << text;
    // One search covers the lead-out's angle, length and radius, since their keys all end in
    // "_out".
    EXPECT_FALSE(Contains(text, "_out")) << text;
    GCNCKernova model;
    const auto read = RoundTrip<GCNCBeamLead>(model, lead);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->symmetry);
    EXPECT_DOUBLE_EQ(read->overlap, -2.0);
    // The leftover 1.0 is gone: with symmetry on, the reader fills the lead-out from the lead-in,
    // giving 0.5, 3.0 and 1.25.
    EXPECT_DOUBLE_EQ(read->angOut, 0.5);
    EXPECT_DOUBLE_EQ(read->lenOut, 3.0);
    EXPECT_DOUBLE_EQ(read->radOut, 1.25);
}

TEST(GCNCLeadRecords, BeamLeadRoundTripsItsOwnLeadOut) {
    FileVersionScope version(2);
    GCNCBeamLead lead("beam");
    lead.position = {5, 6, 0};
    lead.angIn = 0.25;
    lead.lenIn = 2.0;
    // Zero is a real value, a lead-in without an arc, and must come back as zero.
    lead.radIn = 0.0;
    // Symmetry has to be off, or the lead-out lines would not be written. Each lead-out value
    // differs from its lead-in partner, so a copy from one to the other would be noticed.
    lead.symmetry = false;
    lead.angOut = 1.25;
    lead.lenOut = 7.0;
    lead.radOut = 2.5;
    lead.overlap = 1.5;
    GCNCKernova model;
    const auto read = RoundTrip<GCNCBeamLead>(model, lead);
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->position.x, 5.0);
    EXPECT_DOUBLE_EQ(read->position.y, 6.0);
    EXPECT_DOUBLE_EQ(read->angIn, 0.25);
    EXPECT_DOUBLE_EQ(read->lenIn, 2.0);
    EXPECT_DOUBLE_EQ(read->radIn, 0.0);
    EXPECT_FALSE(read->symmetry);
    EXPECT_DOUBLE_EQ(read->angOut, 1.25);
    EXPECT_DOUBLE_EQ(read->lenOut, 7.0);
    EXPECT_DOUBLE_EQ(read->radOut, 2.5);
    EXPECT_DOUBLE_EQ(read->overlap, 1.5);
}

TEST(GCNCLeadRecords, OlderSameKeyReadsAsSymmetry) {
    struct Case {
        const char* name;
        const char* lines;
        bool symmetry;
    };
    // The flag stands before len_out 9 in each row. Copying the lead-in as soon as the flag is
    // read would let that line overwrite it with 9, so the expected 4 proves that symmetry is
    // applied after the lines. Any nonzero number, such as 3, counts as on.
    const Case cases[] = {
        {"same 1", "\n\t  len_in 4\n\t same 1\n\t len_out 9", true},
        {"same 0", "\n\t  len_in 4\n\t same 0\n\t len_out 9", false},
        {"symmetry 3", "\n\t  len_in 4\n\tsymmetry 3\n\t len_out 9", true},
    };
    GCNCKernova model;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<GObject> read =
            ReadThroughKeyword(model, std::string("#CNCBEAMLEAD") + kHeader + row.lines + "\n");
        const auto* lead = GObjectAs<GCNCBeamLead>(read.get());
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->symmetry, row.symmetry);
        // With symmetry the lead-out is the lead-in, whatever its lines said.
        EXPECT_DOUBLE_EQ(lead->lenOut, row.symmetry ? 4.0 : 9.0);
    }
}

TEST(GCNCLeadRecords, StartPointKeepsItsPositionAndGetsAFreshName) {
    FileVersionScope version(2);
    GCNCBegin begin("my start");
    begin.position = {7.5, -3.0, 0.0};
    const std::string text = RecordText(begin);
    EXPECT_TRUE(Contains(text, "\n\t     cx     7.5000000000 cy    -3.0000000000 cz     0.0000000000"))
        << text;
    GCNCKernova model;
    const auto read = RoundTrip<GCNCBegin>(model, begin);
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->position.x, 7.5);
    EXPECT_DOUBLE_EQ(read->position.y, -3.0);
    // The name is not restored from the record. The new one is checked against the configured text
    // rather than a literal, so the test holds when that text changes.
    EXPECT_NE(read->Name(), "my start");
    EXPECT_EQ(read->Name().rfind(gTextNameBegin.Text(), 0), 0u) << read->Name();
    // A start point shares these fields with the leads but must read back without a lead-in length
    // and with the exit off.
    EXPECT_DOUBLE_EQ(read->lenIn, 0.0);
    EXPECT_FALSE(read->exitOn);
}
