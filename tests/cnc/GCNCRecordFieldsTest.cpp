// The records of the CNC sets, their leads and their tabs are written from their field lists:
// every key a record writes stands in the list of its section, every key of a list is written by
// some object that uses everything, and each field's line and read follow its kind.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCRecordFields.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCSetRecordParts.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObjectRecord.h"
#include "tests/support/TestTextStream.h"

namespace {

// Collects the keys a section may write. A field whose `when` is Never is skipped, because the
// second test would otherwise wait for a key that no record holds. The result is a set, so a key
// that stands in a list twice counts once.
template <class Owner> std::set<std::string> KeysOf(std::span<const GCNCRecordField<Owner>> fields) {
    std::set<std::string> keys;
    for (const GCNCRecordField<Owner>& field : fields) {
        if (field.when != GCNCFieldWhen::Never)
            keys.emplace(field.key);
    }
    return keys;
}

// Takes `a` by value and returns it grown, so the caller's sets stay as they were and calls can be
// nested, as LeadLists does.
std::set<std::string> Joined(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The keys of each section of the record: "" for the keys after the record header, else the
// section's keyword. Several sections of one keyword add up.
std::map<std::string, std::set<std::string>> WrittenKeys(GObject& set) {
    TestTextStream out;
    set.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    const std::string text = out.Contents();
    // The record header ends with "# " on a line of its own; the set's keys follow it.
    const size_t headerEnd = text.find("\n# ");
    // A record without the header's end fails here with its text shown, and the function returns
    // an empty map. Going on would add 3 to npos, which wraps round to 2 and would take the
    // header's own words for keys.
    EXPECT_NE(headerEnd, std::string::npos) << text;
    std::map<std::string, std::set<std::string>> keys;
    if (headerEnd == std::string::npos)
        return keys;
    // The 3 skips the line break, the '#' and the blank that were searched for, so the first word
    // read is the first key after the header.
    std::istringstream lines(text.substr(headerEnd + 3));
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        // Whatever follows #BEGIN is not counted among the set's own keys.
        if (word == "#BEGIN")
            break;
        // A keyword line only switches the section, and other words on it are ignored. The map
        // gets its entry when the first key is inserted, so a keyword with no key after it leaves
        // no entry.
        if (word.front() == '#') {
            section = word;
            continue;
        }
        // A line holds one or more keys, each followed by its value; a quoted text ends the line.
        do {
            // The loop takes words in pairs: a line "dia 6.0 tip 0.5" gives the keys dia and tip,
            // and the numbers are dropped.
            keys[section].insert(word);
            std::string value;
            // Stopping at a quote matters because a text may hold blanks: after the value "a b"
            // the next word would be b" and would be taken for a key. A key at the end of a line
            // without a value is still counted.
            if (!(words >> value) || value.front() == '"')
                break;
        } while (words >> word);
    }
    return keys;
}

// Gives each value a number that is neither zero nor undefined, since a field can be listed so
// that it is left out in either case.
void FillTool(CNCToolParams& tool) {
    tool.dia = 6.0;
    tool.tip = 0.5;
    tool.angle = 60.0;
    tool.radius = 1.0;
}

// Switches on the tools and stages and gives them values, so that as many conditional fields as
// possible are written by one set. A new field that is written only under some condition needs
// that condition met here, or EveryListedKeyIsWrittenBySomeSet fails. The entry mode is not
// touched; CarveSets chooses it.
void FillEverything(CNCMachiningParams& p) {
    p.roughToolOn = p.finishToolOn = p.edgeToolOn = true;
    FillTool(p.roughTool);
    FillTool(p.finishTool);
    FillTool(p.edgeTool);
    p.diameter = 4.0;
    p.length = 8.0;
    p.angle = 5.0;
    p.roughOn = p.finishOn = p.gapOn = true;
    for (CNCStepParams* stage : {&p.rough, &p.finish, &p.edge}) {
        stage->stepxy = 1.0;
        stage->depth = -2.0;
        stage->stepz = 0.5;
        stage->angle = 30.0;
    }
    p.edgeType = 2;
}

// Sets one start relay and one end relay, both voltages and the interval with its two times, so
// that no control value is left out for being zero or switched off.
void FillControl(CNCParamBlock& control) {
    control.startRelays[0] = control.endRelays[1] = 1;
    control.startVoltage = control.endVoltage = 5.0;
    control.interval = true;
    control.intervalOn = control.intervalOff = 1.0;
}

using SectionKeys = std::map<std::string, std::set<std::string>>;

// One row of the table both tests walk. The members are plain function pointers, so the sets and
// key lists are built when a test asks for them and each test gets fresh ones.
struct ListCase {
    const char* name;
    // Sets of one kind that together use every field of its lists.
    std::vector<std::unique_ptr<GObject>> (*sets)();
    // The keys each section's field list holds.
    SectionKeys (*listed)();
};

std::vector<std::unique_ptr<GObject>> MillSets() {
    std::vector<std::unique_ptr<GObject>> sets;
    auto mill = std::make_unique<GCNCMill>("mill");
    FillEverything(mill->params);
    FillControl(mill->control);
    sets.push_back(std::move(mill));
    return sets;
}

// The milling set's parameter block after the keys of `head`.
SectionKeys MillLists(const std::set<std::string>& head) {
    // The three tool sections share one field list, so its keys are collected once.
    const std::set<std::string> tool = KeysOf(GCNCToolFields());
    return {{"", head},
            {"#CNC_TOOL_ROUGH", tool},
            {"#CNC_TOOL_FINISH", tool},
            {"#CNC_TOOL_EDGE", tool},
            {"#CNC_PATH", KeysOf(GCNCMillPathFields())},
            {"#CNC_ROUGH", KeysOf(GCNCMillRoughFields())},
            {"#CNC_F_GAP", KeysOf(GCNCMillGapFields())},
            {"#CNC_FINISH", KeysOf(GCNCMillFinishFields())},
            {"#CNC_EDGE", KeysOf(GCNCMillEdgeFields())},
            {"#CNC_CONTROL", KeysOf(GCNCControlFields())}};
}

// Of the two overloads this one, without parameters, has the type of ListCase::listed, which is
// how the table can name MillLists alone.
SectionKeys MillLists() {
    return MillLists(KeysOf(GCNCSetHeadFields()));
}

// The drilling set writes its own fields before the milling set's parameter block.
std::vector<std::unique_ptr<GObject>> BoreSets() {
    std::vector<std::unique_ptr<GObject>> sets;
    auto bore = std::make_unique<GCNCBore>("bore");
    FillEverything(bore->params);
    FillControl(bore->control);
    sets.push_back(std::move(bore));
    return sets;
}

// The drilling set's own list is passed as the whole head, not joined with GCNCSetHeadFields as
// for the beam and the drag knife, so it has to hold the head keys as well.
SectionKeys BoreLists() {
    return MillLists(KeysOf(GCNCBore::RecordFields()));
}

// The engraving set writes the helix diameter, the swing length and the angle by entry mode.
std::vector<std::unique_ptr<GObject>> CarveSets() {
    std::vector<std::unique_ptr<GObject>> sets;
    // One mode alone does not write every listed path key. The keys of both sets are added up in
    // the second test, so together they must cover the list.
    for (int32_t mode : {2, 8}) {
        auto carve = std::make_unique<GCNCCarve>("carve");
        FillEverything(carve->params);
        FillControl(carve->control);
        carve->params.entryMode = mode;
        sets.push_back(std::move(carve));
    }
    return sets;
}

SectionKeys CarveLists() {
    const std::set<std::string> tool = KeysOf(GCNCToolFields());
    return {{"", KeysOf(GCNCSetHeadFields())},
            {"#CNC_TOOL_POCKET", tool},
            {"#CNC_TOOL_CARVE", tool},
            {"#CNC_PATH", KeysOf(GCNCCarvePathFields())},
            {"#CNC_POCKET", KeysOf(GCNCCarvePocketFields())},
            {"#CNC_CARVE", KeysOf(GCNCCarveCarveFields())},
            {"#CNC_CONTROL", KeysOf(GCNCControlFields())}};
}

std::vector<std::unique_ptr<GObject>> BeamSets() {
    std::vector<std::unique_ptr<GObject>> sets;
    // A set as constructed has to write every key of its list, as nothing is filled in. A field
    // added with a condition that the defaults do not meet would need a value set here.
    sets.push_back(std::make_unique<GCNCBeam>("beam"));
    return sets;
}

SectionKeys BeamLists() {
    return {{"", Joined(KeysOf(GCNCSetHeadFields()), KeysOf(GCNCBeam::RecordFields()))}};
}

std::vector<std::unique_ptr<GObject>> DragSets() {
    std::vector<std::unique_ptr<GObject>> sets;
    sets.push_back(std::make_unique<GCNCDrag>("knife"));
    return sets;
}

SectionKeys DragLists() {
    return {{"", Joined(KeysOf(GCNCSetHeadFields()), KeysOf(GCNCDrag::RecordFields()))}};
}

// A milling lead with ramp, exit and overlap; a beam lead with a lead-out of its own.
std::vector<std::unique_ptr<GObject>> LeadSets() {
    std::vector<std::unique_ptr<GObject>> sets;
    auto mill = std::make_unique<GCNCMillLead>("mill");
    mill->ramp = mill->exitOn = true;
    mill->overlap = 2.0;
    sets.push_back(std::move(mill));
    auto beam = std::make_unique<GCNCBeamLead>("beam");
    beam->symmetry = false;
    sets.push_back(std::move(beam));
    sets.push_back(std::make_unique<GCNCBegin>("begin"));
    return sets;
}

SectionKeys LeadLists() {
    // The written keys of a row are added up over its sets, so the lists of the three classes are
    // joined in the same way.
    return {{"", Joined(Joined(KeysOf(GCNCMillLead::RecordFields()), KeysOf(GCNCBeamLead::RecordFields())),
                        KeysOf(GCNCBegin::RecordFields()))}};
}

std::vector<std::unique_ptr<GObject>> TabSets() {
    std::vector<std::unique_ptr<GObject>> sets;
    sets.push_back(std::make_unique<GCNCMillTab>("mill"));
    sets.push_back(std::make_unique<GCNCBeamTab>("beam"));
    sets.push_back(std::make_unique<GCNCDragTab>(GeoVec3{0, 0, 0}, gUnitX, "drag"));
    sets.push_back(std::make_unique<GCNCMillMTab>("mill group"));
    sets.push_back(std::make_unique<GCNCBeamMTab>("beam group"));
    return sets;
}

SectionKeys TabLists() {
    std::set<std::string> keys;
    for (const std::set<std::string>& list :
         {KeysOf(GCNCMillTab::RecordFields()), KeysOf(GCNCBeamTab::RecordFields()),
          KeysOf(GCNCDragTab::RecordFields()), KeysOf(GCNCMillMTab::RecordFields()),
          KeysOf(GCNCBeamMTab::RecordFields())})
        keys = Joined(keys, list);
    return {{"", keys}};
}

// A new kind of set, lead or tab is checked by these tests only once it has a row here or joins
// the sets and lists of an existing row.
const ListCase kListCases[] = {
    {"milling set", MillSets, MillLists},  {"engraving set", CarveSets, CarveLists},
    {"beam", BeamSets, BeamLists},         {"drag knife", DragSets, DragLists},
    {"drilling set", BoreSets, BoreLists}, {"leads", LeadSets, LeadLists},
    {"tabs", TabSets, TabLists},
};

// Checks one direction, set by set: what is written must be listed. A set may write fewer keys
// than its list holds, as each engraving set does.
TEST(GCNCRecordFields, EveryWrittenKeyStandsInItsSectionsList) {
    for (const ListCase& row : kListCases) {
        SCOPED_TRACE(row.name);
        const SectionKeys listed = row.listed();
        for (const std::unique_ptr<GObject>& set : row.sets()) {
            for (const auto& [section, keys] : WrittenKeys(*set)) {
                SCOPED_TRACE(section);
                const auto list = listed.find(section);
                // This has to be an ASSERT, as the loop below reads through `list`. It ends the
                // whole test, so later rows are not checked after such a failure.
                ASSERT_NE(list, listed.end()) << "a section without a field list";
                for (const std::string& key : keys)
                    EXPECT_TRUE(list->second.count(key) != 0) << key << " is written but not listed";
            }
        }
    }
}

// Checks the other direction on the union over a row's sets: the engraving row gets its swing
// length from one set and its helix diameter from the other, and only their sum equals the list.
TEST(GCNCRecordFields, EveryListedKeyIsWrittenBySomeSet) {
    for (const ListCase& row : kListCases) {
        SCOPED_TRACE(row.name);
        SectionKeys written;
        for (const std::unique_ptr<GObject>& set : row.sets()) {
            for (const auto& [section, keys] : WrittenKeys(*set))
                written[section].insert(keys.begin(), keys.end());
        }
        // Walks the listed sections, not the written ones. For a section that no set wrote,
        // written[section] yields an empty set, which fails against a list that holds keys.
        for (const auto& [section, keys] : row.listed()) {
            SCOPED_TRACE(section);
            EXPECT_EQ(written[section], keys);
        }
    }
}

// A tiny owner to show each kind's line and read on its own.
struct Probe {
    double real = 0.0;
    int32_t integer = 0;
    // The default of 5 shows when a read was refused: 11 against the range 1 to 10 leaves it
    // standing.
    uint32_t count = 5;
    bool flag = false;
};

// This maker and the three after it set one member and leave the others at their defaults, so a
// table row can state its value in one expression.
Probe WithReal(double value) {
    Probe probe;
    probe.real = value;
    return probe;
}

Probe WithInteger(int32_t value) {
    Probe probe;
    probe.integer = value;
    return probe;
}

Probe WithCount(uint32_t value) {
    Probe probe;
    probe.count = value;
    return probe;
}

Probe WithFlag(bool value) {
    Probe probe;
    probe.flag = value;
    return probe;
}

// Writes a list of just this one field. The result is empty when the field's condition leaves it
// out.
std::string LineOf(const GCNCRecordField<Probe>& field, const Probe& probe) {
    TestTextStream out;
    GCNCWriteFields(out.get(), std::span<const GCNCRecordField<Probe>>(&field, 1), probe);
    return out.Contents();
}

TEST(GCNCRecordFields, EachKindWritesItsLineAndReadsItBack) {
    struct Row {
        const char* name;
        // The field under test; `value` is the probe written with it and `line` the exact text
        // expected, blanks and line break included.
        GCNCRecordField<Probe> field;
        Probe value;
        const char* line;
        // What reading `input` after the key leaves in the probe's member.
        const char* input;
        // Held as a double for every kind: a set flag is 1.0 and the hexadecimal 1F is 31.0.
        double read;
    };
    // The second argument is the width the key is padded to: "len" in 6 gets three blanks before
    // it. The rows with an empty line still read a value, as the condition governs writing only.
    // The feed 12.5 fits two decimals and stays 12.50, while 1000/60 would lose digits as 16.67
    // and is written 16.666667.
    const Row rows[] = {
        {"a real in its format, key right-aligned",
         GCNCField<Probe, &Probe::real>(GCNCReal("len", 6, "mm", "%.3f")), WithReal(1.25), "   len 1.250\n",
         "2.5", 2.5},
        {"an undefined value is left out",
         GCNCField<Probe, &Probe::real>(GCNCReal("len", 6, "mm", "%.3f").WrittenWhen(GCNCFieldWhen::Defined)),
         WithReal(CNCUndefined), "", "3", 3.0},
        {"a zero is left out",
         GCNCField<Probe, &Probe::real>(GCNCReal("v", 3, "V", "%.1f").WrittenWhen(GCNCFieldWhen::NotZero)),
         Probe(), "", "0.5", 0.5},
        {"a feed keeps two decimals that hold it", GCNCField<Probe, &Probe::real>(GCNCFeed("feed", 4)),
         WithReal(12.5), "feed 12.50\n", "16.666667", 16.666667},
        {"a feed two decimals do not hold gets finer ones",
         GCNCField<Probe, &Probe::real>(GCNCFeed("feed", 4)), WithReal(1000.0 / 60.0), "feed 16.666667\n",
         "1", 1.0},
        {"a sign reads any negative number as -1", GCNCField<Probe, &Probe::integer>(GCNCSign("dir", 3)),
         WithInteger(-1), "dir -1\n", "-7", -1.0},
        {"a sign reads anything else as 1", GCNCField<Probe, &Probe::integer>(GCNCSign("dir", 3)),
         WithInteger(1), "dir 1\n", "0", 1.0},
        {"a count within its range", GCNCField<Probe, &Probe::count>(GCNCCount("num", 3, 1, 10)),
         WithCount(3), "num 3\n", "10", 10.0},
        {"a count out of its range keeps the value",
         GCNCField<Probe, &Probe::count>(GCNCCount("num", 3, 1, 10)), WithCount(3), "num 3\n", "11", 5.0},
        {"a flag reads any number but 0 as set", GCNCField<Probe, &Probe::flag>(GCNCFlag("on", 2, "%2d")),
         WithFlag(true), "on  1\n", "7", 1.0},
        {"a field inside a line of several",
         GCNCField<Probe, &Probe::real>(GCNCReal("p", 2, "mm", "%9.3f").Between("  ", "")), WithReal(1.25),
         "   p     1.250", "2", 2.0},
        {"a hexadecimal in its own format", GCNCField<Probe, &Probe::integer>(GCNCHex("rels", 4, "%02X")),
         WithInteger(10), "rels 0A\n", "1F", 31.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LineOf(row.field, row.value), row.line);
        TestTextStream in(row.input);
        // A fresh probe, not row.value, so that what is compared can come only from the input or
        // from the defaults.
        Probe probe;
        const std::span<const GCNCRecordField<Probe>> list(&row.field, 1);
        // The key is passed in and the stream holds only what follows it. The result tells that
        // the key was found, not that the value was taken: the refused count of 11 returns true as
        // well.
        ASSERT_TRUE(GCNCReadField(in.get(), list, row.field.key, probe));
        EXPECT_DOUBLE_EQ(row.field.get(probe), row.read);
    }
}

TEST(GCNCRecordFields, AnOlderKeyReadsIntoItsFieldAndAnUnknownKeyIsLeft) {
    const GCNCRecordField<Probe> fields[] = {
        GCNCField<Probe, &Probe::real>(GCNCReal("mstart", 6, "mm", "%.4f").ReadAlso("safe"))};
    Probe probe;
    TestTextStream in("2.75");
    EXPECT_TRUE(GCNCReadField(in.get(), std::span<const GCNCRecordField<Probe>>(fields), "safe", probe));
    EXPECT_EQ(probe.real, 2.75);
    // False marks a key that neither a field's name nor its older key matches, so a caller can
    // tell it from a known key.
    EXPECT_FALSE(GCNCReadField(in.get(), std::span<const GCNCRecordField<Probe>>(fields), "other", probe));
}

} // namespace
