// The milling set's record: the keyword form reads back to the same bytes, the compact form of
// old files reads into the fields its lines name; a copy, and so an edit or an undo state, keeps
// the relays the record holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/TestTextStream.h"

namespace {

std::string Written(GCNCMill& set, int32_t version = kCurrentFileVersion) {
    TestTextStream stream;
    set.WriteRecord(stream.get(), nullptr, version);
    return stream.Contents();
}

std::unique_ptr<GCNCMill> ReadBack(const std::string& text) {
    TestTextStream in(text);
    EXPECT_TRUE(ReadKeywordToken(in.get()).Is("#CNCSET"));
    auto set = std::make_unique<GCNCMill>("read");
    set->ReadRecord(in.get(), nullptr);
    return set;
}

std::unique_ptr<GCNCMill> MadeSet() {
    auto made = std::make_unique<GCNCMill>("pocket \"A\"");
    GCNCMill& set = *made;
    set.position = {12.5, -3.25, 0};
    set.SetFlags(GOF_UNIT, true);
    CNCMachiningParams& p = set.params;
    p.roughTool.name = "End mill \"6\"";
    p.roughTool.dia = 6.0;
    p.roughTool.rev = 18000;
    p.roughTool.feedxy = 20;
    p.roughTool.feedz = 5;
    p.finishToolOn = true;
    p.finishTool.name = "Finisher";
    p.finishTool.dia = 4.0;
    p.pathType = CNCPathOutside;
    p.entryMode = 1;
    p.diameter = 3.0; // kept although the entry is vertical
    p.length = 7.5;
    p.angle = 4.0;
    p.rough.start = 0.5;
    p.rough.depth = 6.0;
    p.rough.stepz = 2.0;
    p.finishOn = true;
    p.finish.stepz = 6.0;
    p.gapOn = true;
    p.gapxy = 0.5;
    p.gapz = 0.3;
    p.edgeType = 2;
    set.control.endVoltage = 12.0;
    set.control.startRelays[1] = 1;
    return made;
}

} // namespace

TEST(GCNCMillRecords, KeywordFormReadsBackToTheSameBytes) {
    FileVersionScope version(2);
    auto set = MadeSet();
    const std::string first = Written(*set);
    auto back = ReadBack(first);
    EXPECT_EQ(Written(*back), first);
    EXPECT_EQ(back->params.pathType, CNCPathOutside);
    EXPECT_DOUBLE_EQ(back->params.diameter, 3.0);
    EXPECT_DOUBLE_EQ(back->params.length, 7.5);
    EXPECT_DOUBLE_EQ(back->params.angle, 4.0);
    EXPECT_DOUBLE_EQ(back->control.endVoltage, 12.0);
    EXPECT_EQ(back->control.startRelays[1], 1);
    EXPECT_TRUE(back->HasFlag(GOF_UNIT));
    EXPECT_EQ(back->params.roughTool.name, "End mill \"6\"");
}

TEST(GCNCMillRecords, CompactFormReadsThePositionalFields) {
    FileVersionScope version(1);
    // The record header as this version writes it, then the lines of an old file.
    GCNCMill source("old");
    source.position = {1, 2, 0};
    const std::string header = Written(source, 1);
    const std::string positionLine = "\t       1.0000000       2.0000000\n";
    const size_t at = header.find(positionLine);
    ASSERT_NE(at, std::string::npos) << header;
    const std::string text = header.substr(0, at) + positionLine +
                             "  #CNC_TOOL_ROUGH  2 \"Mill\"\t   1  1     6.000 12000.00    10.00     5.00\n"
                             "  #CNC_TOOL_FINISH 2 \"Fin\"\t0  1  1     4.000 12000.00    10.00     5.00\n"
                             "  #CNC_PATH        0005   10.000    0.500  1     3.00\n"
                             "  #CNC_ROUGH        0.50000    0.000    6.000    2.000\n"
                             "  #CNC_F_GAP              1    0.500    0.300\n"
                             "  #CNC_FINISH             1    0.000    6.000    1.000\n"
                             "  #CNC_CONTROL            3   0.0000    0     0.00     0.00        0  12.0000\n"
                             "  #CNC_END\n\n#BEGIN\n#END\n";
    auto back = ReadBack(text);
    const CNCMachiningParams& p = back->params;
    EXPECT_EQ(p.pathType, 5);
    EXPECT_EQ(p.entryMode, 2);
    EXPECT_DOUBLE_EQ(p.diameter, 3.0);
    EXPECT_DOUBLE_EQ(p.rough.depth, 6.0);
    EXPECT_DOUBLE_EQ(p.rough.stepz, 2.0);
    EXPECT_TRUE(p.gapOn);
    EXPECT_DOUBLE_EQ(p.gapz, 0.3);
    EXPECT_TRUE(p.finishOn);
    EXPECT_DOUBLE_EQ(p.finish.stepz, 1.0);
    EXPECT_FALSE(p.finishToolOn);
    EXPECT_EQ(p.finishTool.name, "Mill") << "the finishing block is the roughing block";
    EXPECT_EQ(back->control.startRelays[0], 1);
    EXPECT_EQ(back->control.startRelays[1], 1);
    EXPECT_DOUBLE_EQ(back->control.endVoltage, 12.0);
    EXPECT_DOUBLE_EQ(back->position.x, 1.0);
}

// The compact form keeps the start depth and the keyword form the entry values of every mode.
TEST(GCNCMillRecords, UserValuesSurviveBothForms) {
    struct Case {
        int32_t version;
        int32_t entryMode;
    };
    for (const Case row : {Case{1, 2}, Case{2, 1}, Case{2, 2}, Case{2, 8}}) {
        SCOPED_TRACE(testing::Message() << row.version << " " << row.entryMode);
        FileVersionScope version(row.version);
        auto set = MadeSet();
        set->params.entryMode = row.entryMode;
        const std::string first = Written(*set, row.version);
        auto back = ReadBack(first);
        EXPECT_EQ(Written(*back, row.version), first);
        EXPECT_DOUBLE_EQ(back->params.rough.start, 0.5);
        EXPECT_DOUBLE_EQ(back->params.rough.depth, 6.0);
        EXPECT_DOUBLE_EQ(back->params.diameter, 3.0);
        if (row.version >= 2) {
            EXPECT_EQ(back->params.entryMode, row.entryMode);
            EXPECT_DOUBLE_EQ(back->params.length, 7.5);
            EXPECT_DOUBLE_EQ(back->params.angle, 4.0);
        }
    }
}

// Feeds are held in mm/s. One that two decimals hold is written as before; one typed in another
// unit (1000 mm/min, 39.37 inch/min) is written with six decimals and reads back close enough to
// show as typed in that unit.
TEST(GCNCMillRecords, FeedsAreWrittenWithTheDecimalsTheyNeed) {
    FileVersionScope version(2);
    const struct {
        double feed;
        const char* line;
    } cases[] = {
        {20.0, "  feedxy 20.00\n"},
        {16.67, "  feedxy 16.67\n"},
        {1000.0 / 60.0, "  feedxy 16.666667\n"},
        {39.37 * 25.4 / 60.0, "  feedxy 16.666633\n"},
        {CNCUndefined, "  feedxy -9999.00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto set = MadeSet();
        set->params.roughTool.feedxy = c.feed;
        set->params.roughTool.feedz = c.feed;
        const std::string text = Written(*set);
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        auto back = ReadBack(text);
        EXPECT_NEAR(back->params.roughTool.feedxy, c.feed, 5e-7);
        EXPECT_NEAR(back->params.roughTool.feedz, c.feed, 5e-7);
        EXPECT_EQ(Written(*back), text);
    }
}

// An edge-only set writes its pre-machining tool's diameter in a roughing section of its own
// and reads back with that diameter and still no roughing tool, to the same record.
TEST(GCNCMillRecords, EdgeOnlySetKeepsTheRoughingDiameter) {
    FileVersionScope version(2);
    auto set = MadeSet();
    set->params.roughToolOn = false;
    set->params.edgeToolOn = true;
    set->params.edgeTool.name = "Chamfer";
    set->params.edgeTool.dia = 8.0;
    const std::string first = Written(*set);
    EXPECT_NE(first.find("#CNC_TOOL_ROUGH\n     dia 6.000\n#CNC_TOOL_EDGE\n"), std::string::npos) << first;
    auto back = ReadBack(first);
    EXPECT_FALSE(back->params.roughToolOn);
    EXPECT_TRUE(back->params.edgeToolOn);
    EXPECT_DOUBLE_EQ(back->params.roughTool.dia, 6.0);
    EXPECT_DOUBLE_EQ(back->params.edgeTool.dia, 8.0);
    EXPECT_EQ(Written(*back), first);
}

// A roughing section switches the roughing tool on when it names a tool, with any key besides
// the diameter, wherever it stands in the block; the diameter alone (an edge-only set's, also
// one written undefined) leaves it off and is kept.
TEST(GCNCMillRecords, RoughingSectionWithTheDiameterAloneNamesNoTool) {
    const struct {
        const char* why;
        const char* rough;
        bool on;
        double dia;
    } cases[] = {
        {"the diameter alone", "#CNC_TOOL_ROUGH\n     dia 6.125\n", false, 6.125},
        {"the diameter written undefined", "#CNC_TOOL_ROUGH\n     dia -9999.000\n", false, CNCUndefined},
        {"a whole tool", "#CNC_TOOL_ROUGH\n    type 0\n    name \"Mill\"\n     rot 0\n     dir 0\n"
                         "     dia 6.125\n     rev 12000.00\n  feedxy 10.000000\n   feedz 5.000000\n"
                         "process1 0\nprocess2 0\n", true, 6.125},
        {"a tool without a diameter", "#CNC_TOOL_ROUGH\n    name \"Mill\"\n", true, CNCUndefined},
        {"the diameter first", "#CNC_TOOL_ROUGH\n     dia 6.125\n    type 0\n", true, 6.125},
    };
    FileVersionScope version(2);
    auto set = MadeSet();
    set->params.roughToolOn = false;
    set->params.finishToolOn = false;
    const std::string toolless = Written(*set);
    const size_t path = toolless.find("#CNC_PATH\n");
    ASSERT_NE(path, std::string::npos) << toolless;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        const std::string text = toolless.substr(0, path) + row.rough +
                                 "#CNC_TOOL_EDGE\n    type 3\n    name \"Edge\"\n     dia 10.125\n" +
                                 toolless.substr(path);
        auto back = ReadBack(text);
        EXPECT_EQ(back->params.roughToolOn, row.on);
        EXPECT_TRUE(back->params.edgeToolOn);
        EXPECT_DOUBLE_EQ(back->params.roughTool.dia, row.dia);
        EXPECT_DOUBLE_EQ(back->params.edgeTool.dia, 10.125);
    }
}

// The relay interval switch of the compact form reads back as it was set, off as well as on (a
// rewritten text that matches the first proves nothing when the writer puts the same word for
// both).
TEST(GCNCMillRecords, CompactFormKeepsTheIntervalSwitch) {
    FileVersionScope version(1);
    for (const bool interval : {false, true}) {
        SCOPED_TRACE(interval);
        auto set = MadeSet();
        set->control.interval = interval;
        set->control.intervalOn = 1.5;
        set->control.intervalOff = 2.25;
        auto back = ReadBack(Written(*set, 1));
        EXPECT_EQ(back->control.interval, interval);
        EXPECT_DOUBLE_EQ(back->control.intervalOn, 1.5);
        EXPECT_DOUBLE_EQ(back->control.intervalOff, 2.25);
        EXPECT_DOUBLE_EQ(back->control.endVoltage, 12.0);
    }
}

namespace {

// Relays 2 and 4 on at the start, relay 1 off at the end, voltages and an interval.
void SetControl(CNCParamBlock& control) {
    control.startRelays[1] = 1;
    control.startRelays[3] = 1;
    control.endRelays[0] = 1;
    control.startVoltage = 5.0;
    control.endVoltage = 12.0;
    control.interval = true;
    control.intervalOn = 1.5;
    control.intervalOff = 2.25;
}

// A container whose "dialog" deepens the roughing of the copy it is given, as the milling
// editor's OK does, leaving its relays alone.
class DeepeningKernova : public GCNCKernova {
public:
    int EditObject(std::unique_ptr<GObject>& object) override {
        auto* mill = GObjectAs<GCNCMill>(object.get());
        if (!mill)
            return 0;
        mill->params.rough.depth = 9.0;
        return 1;
    }
};

} // namespace

TEST(GCNCMillCopy, CopiesEditsAndUndoStatesKeepTheRelays) {
    const std::pair<const char*, std::function<std::unique_ptr<GCNCMill>()>> kinds[] = {
        {"milling", [] { return std::make_unique<GCNCMill>("mill"); }},
        {"carving",
         [] {
             return std::make_unique<GCNCCarve>(GeoVec3{0, 0, 0}, "carve");
         }},
        {"drilling", [] { return std::make_unique<GCNCBore>("bore"); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        std::unique_ptr<GCNCMill> set = make();
        SetControl(set->control);
        const CNCParamBlock expected = set->control;

        const std::unique_ptr<GObject> copy = set->Clone();
        ASSERT_NE(GObjectAs<GCNCMill>(copy.get()), nullptr);
        EXPECT_TRUE(GObjectAs<GCNCMill>(copy.get())->control.Equals(expected));

        DeepeningKernova model;
        model.BeginChange();
        const uint64_t id = model.AddObject(std::move(set))->GetId();
        const auto live = [&] { return GObjectAs<GCNCMill>(model.FindObjectById(id)); };
        ASSERT_EQ(model.EditObjectById(id), 1);
        ASSERT_NE(live(), nullptr);
        EXPECT_DOUBLE_EQ(live()->params.rough.depth, 9.0);
        EXPECT_TRUE(live()->control.Equals(expected)) << "the edited copy";
        model.Undo();
        ASSERT_NE(live(), nullptr);
        EXPECT_NE(live()->params.rough.depth, 9.0);
        EXPECT_TRUE(live()->control.Equals(expected)) << "the state before the edit";
        model.Redo();
        ASSERT_NE(live(), nullptr);
        EXPECT_TRUE(live()->control.Equals(expected)) << "the state after the edit";
    }
}
