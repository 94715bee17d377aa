// Feeds typed in any feed unit come back as typed after a write and a read, in every record that
// stores a feed in mm/s: the milling set's tool (shared by drilling and carving), the drag knife,
// the beam and the cutting data of the technology file. A feed the record's old decimals hold
// keeps its old text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "model/GTextFormat.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/TestTextStream.h"

namespace {

// The feeds a user types, in the unit of the configuration's feed_unit.
struct Typed {
    int32_t unit;
    const char* text;
};
const Typed kTyped[] = {
    {0, "16.667"},   {0, "12.500"},  {0, "0.125"},    {1, "166.667"}, {1, "250.000"},
    {2, "1000.000"}, {2, "333.000"}, {2, "1234.500"}, {2, "60.000"},  {3, "0.333"},
    {3, "0.500"},    {3, "1.234"},   {4, "39.370"},   {4, "40.000"},  {4, "12.500"},
};

// One record that stores a feed: it writes the feed (mm/s) and gives back what it read.
struct Record {
    const char* name;
    // The written text and the feed read back from it.
    std::pair<std::string, double> (*roundTrip)(double feed);
};

std::string WrittenSet(GObject& set) {
    TestTextStream out;
    set.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    return out.Contents();
}

template <class Set> std::unique_ptr<Set> ReadSet(const std::string& text, const char* keyword) {
    TestTextStream in(text);
    EXPECT_TRUE(ReadKeywordToken(in.get()).Is(keyword));
    auto set = std::make_unique<Set>("read");
    set->ReadRecord(in.get(), nullptr);
    return set;
}

std::pair<std::string, double> MillRoundTrip(double feed) {
    GCNCMill set("mill");
    set.params.roughTool.dia = 6.0;
    set.params.roughTool.feedxy = feed;
    set.params.roughTool.feedz = feed;
    const std::string text = WrittenSet(set);
    const auto back = ReadSet<GCNCMill>(text, "#CNCSET");
    EXPECT_EQ(back->params.roughTool.feedz, back->params.roughTool.feedxy);
    return {text, back->params.roughTool.feedxy};
}

std::pair<std::string, double> DragRoundTrip(double feed) {
    GCNCDrag set("knife");
    set.feedxy = feed;
    set.feedz = feed;
    const std::string text = WrittenSet(set);
    const auto back = ReadSet<GCNCDrag>(text, "#CNCDRAG");
    EXPECT_EQ(back->feedz, back->feedxy);
    return {text, back->feedxy};
}

std::pair<std::string, double> BeamRoundTrip(double feed) {
    GCNCBeam set("beam");
    set.feedxy = feed;
    const std::string text = WrittenSet(set);
    return {text, ReadSet<GCNCBeam>(text, "#CNCBEAM")->feedxy};
}

std::pair<std::string, double> TechnologyRoundTrip(double feed) {
    CNCToolTable table;
    table.editTool.name = "Mill";
    table.editTool.number = 1;
    CNCCuttingEntry entry;
    entry.name = "Oak";
    entry.rough.feed_xy = feed;
    entry.rough.feed_z = feed;
    table.editTool.materials.push_back(entry);
    table.AddTool();
    TestTextStream stream;
    EXPECT_TRUE(table.Write(stream.get()));
    const std::string text = stream.Contents();
    std::rewind(stream.get());
    CNCToolTable back;
    EXPECT_TRUE(back.Read(stream.get()));
    if (back.Count() != 1 || back.At(0).materials.empty()) {
        ADD_FAILURE() << "the tool did not come back:\n" << text;
        return {text, 0.0};
    }
    const CNCCuttingData& data = back.At(0).materials.front().rough;
    EXPECT_EQ(data.feed_z, data.feed_xy);
    return {text, data.feed_xy};
}

const Record kRecords[] = {{"milling set", MillRoundTrip},
                           {"drag knife", DragRoundTrip},
                           {"beam", BeamRoundTrip},
                           {"technology file", TechnologyRoundTrip}};

} // namespace

TEST(FeedRecords, TypedFeedsComeBackAsTypedInEveryFeedUnit) {
    TechnologyScope scope;
    FileVersionScope version;
    for (const Record& record : kRecords) {
        for (const Typed& typed : kTyped) {
            SCOPED_TRACE(std::string(record.name) + ", feed unit " + std::to_string(typed.unit) + ", typed " +
                         typed.text);
            const double factor = CNCFeedUnitFactor(typed.unit);
            // As the editor takes a typed feed and shows a stored one, with three decimals.
            const double feed = StringToDouble(typed.text) / factor;
            const auto [text, back] = record.roundTrip(feed);
            EXPECT_EQ(FormatDecimal(3, back * factor), typed.text) << text;
            // What was read is written again with the same text.
            EXPECT_EQ(record.roundTrip(back).first, text);
        }
    }
}

// Feeds the old decimals hold exactly keep their old text: two decimals in the sets' records,
// "%10.3f" in the technology file.
TEST(FeedRecords, FeedsTheOldDecimalsHoldKeepTheirText) {
    TechnologyScope scope;
    FileVersionScope version;
    const struct {
        const Record* record;
        double feed;
        const char* line;
    } cases[] = {
        {&kRecords[0], 15.0, "  feedxy 15.00\n"},
        {&kRecords[0], 1000.0 / 60.0, "  feedxy 16.666667\n"},
        {&kRecords[1], 16.67, "    feedxy 16.67\n"},
        {&kRecords[1], 1000.0 / 60.0, "    feedxy 16.666667\n"},
        {&kRecords[2], 10.0, "    feedxy 10.00\n"},
        {&kRecords[2], 0.3 / 60.0 * 25.4, "    feedxy 0.127000\n"},
        {&kRecords[3], 12.345, "feed_xy     12.345\n"},
        {&kRecords[3], 1000.0 / 60.0, "feed_xy  16.666667\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record->name) + ": " + c.line);
        const std::string text = c.record->roundTrip(c.feed).first;
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}
