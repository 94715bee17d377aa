// Default names are counted per document: two documents each start at the first number, an
// object takes the count of the document that holds it or that it is made for, and a document
// read counts on past the numbers of the names it holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/GDocument.h"
#include "model/GLine.h"
#include "model/GNameCounts.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"
#include "tests/model/DocumentTestModel.h"
#include "tests/support/TestTextStream.h"

namespace {

std::string Numbered(const AppString& typeName, int number) {
    return std::string(typeName.Text()) + std::to_string(number);
}

// A line without a name, given its id and default name as a tool gives it.
std::unique_ptr<GLine> NewLine() {
    auto line = std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "");
    line->NewId(false);
    return line;
}

// A new line of the document, named while the document is active, as the modeler names what
// its tools make; returns its name.
std::string NewLineIn(TestDocumentModel& document) {
    GNameCountScope active(document.NameCounts());
    return document.BasePlane()->InsertOwnedAfter(NewLine())->Name();
}

std::string Written(TestDocumentModel& document) {
    TestTextStream stream;
    EXPECT_TRUE(GWriteDocument(document, stream.get()).IsComplete());
    return stream.Contents();
}

} // namespace

// An object in a document's tree is counted by that document even while another one is active
// (a command that works on two documents); a free object made outside every document counts
// in a table of its own, which advances no document's count.
TEST(GNameCounts, AnObjectTakesTheCountOfTheDocumentThatHoldsIt) {
    TestDocumentModel holding;
    TestDocumentModel active;
    GLine* held = static_cast<GLine*>(holding.BasePlane()->InsertOwnedAfter(
        std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "")));
    {
        GNameCountScope scope(active.NameCounts());
        held->NewId(false);
    }
    EXPECT_EQ(held->Name(), Numbered(gTextNameLine, 1));
    EXPECT_EQ(NewLineIn(holding), Numbered(gTextNameLine, 2));
    EXPECT_EQ(NewLineIn(active), Numbered(gTextNameLine, 1));
    {
        // Each class counts on its own, within each document.
        GNameCountScope scope(active.NameCounts());
        auto point = std::make_unique<GPoint>(GeoVec3{}, "");
        point->NewId(false);
        EXPECT_EQ(point->Name(), Numbered(gTextNamePoint, 1));
    }

    // Free lines outside every document are numbered on in their own table, whatever the
    // documents counted, and leave the documents' counts where they were.
    ASSERT_EQ(gActiveNameCounts, nullptr);
    const std::string firstFree = NewLine()->Name();
    const std::string digits = firstFree.substr(gTextNameLine.Text().size());
    ASSERT_FALSE(digits.empty()) << firstFree;
    EXPECT_EQ(NewLine()->Name(), Numbered(gTextNameLine, std::stoi(digits) + 1));
    EXPECT_EQ(NewLineIn(holding), Numbered(gTextNameLine, 3));
    EXPECT_EQ(NewLineIn(active), Numbered(gTextNameLine, 2));
}

TEST(GNameCounts, ANameNotedRaisesTheCountOfItsTypeNameOnly) {
    struct Case {
        const char* why;
        std::vector<std::string> noted;
        int64_t next; // the next number of a counter starting at 1 for the type name "line"
    };
    const Case cases[] = {
        {"nothing noted", {}, 1},
        {"numbers past the count", {"line3", "line7", "line5"}, 8},
        {"a number below the count leaves it", {"line0"}, 1},
        {"another stem", {"Linie9", "lines4", "9"}, 1},
        {"leading zeros are no default name", {"line007"}, 1},
        {"a noted zero counts like any number", {"line0", "line1"}, 2},
        {"no digits", {"line"}, 1},
        {"eighteen digits are noted", {"line100000000000000000"}, 100000000000000001},
        {"nineteen digits are beyond every count", {"line1000000000000000000"}, 1},
    };
    static constexpr GNameCounter counter{1};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GNameCounts counts;
        for (const std::string& name : row.noted)
            counts.NoteName(name);
        EXPECT_EQ(counts.Take(counter, "line"), row.next);
        EXPECT_EQ(counts.Take(counter, "line"), row.next + 1);
    }
    // A name noted after names were taken raises the count only where it lies ahead.
    GNameCounts counts;
    EXPECT_EQ(counts.Take(counter, "line"), 1);
    EXPECT_EQ(counts.Take(counter, "line"), 2);
    counts.NoteName("line2");
    EXPECT_EQ(counts.Take(counter, "line"), 3);
    counts.NoteName("line9");
    EXPECT_EQ(counts.Take(counter, "line"), 10);
}

// Reading a document keeps every name and counts on past them: a new line after reading line1
// to line3 is line4, also when the text is read a second time while the first read is open.
TEST(GNameCounts, ADocumentReadCountsOnPastTheNamesItHolds) {
    TestDocumentModel source;
    for (int i = 0; i < 3; ++i)
        NewLineIn(source);
    const std::string text = Written(source);
    const std::string next = Numbered(gTextNameLine, 4);
    TestDocumentModel once;
    TestDocumentModel twice;
    for (TestDocumentModel* read : {&once, &twice}) {
        TestTextStream stream(text);
        ASSERT_TRUE(GReadDocument(*read, stream.get(), "lines").IsComplete());
        for (int number = 1; number <= 3; ++number)
            EXPECT_NE(read->LiveRoot()->FindByName(Numbered(gTextNameLine, number)), nullptr) << number;
    }
    EXPECT_EQ(NewLineIn(once), next);
    EXPECT_EQ(NewLineIn(twice), next);
    EXPECT_EQ(NewLineIn(once), Numbered(gTextNameLine, 5));
}
