// The records of the CNC sets and of their leads and tabs, each with every section switched on
// and every value set to one no other value shares, against golden records: a document saved by this version
// reads and writes back byte for byte in every version that keeps these files. On a mismatch the record
// written is left beside its golden file as "<name>.written".
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "tests/cnc/CNCRecordSamples.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestTextStream.h"

namespace {

using namespace cnc_record_samples;

// The record's text from its keyword line on, that line's id left out: ids depend on what else
// the test program made.
std::string WrittenBody(GObject& set) {
    TestTextStream out;
    set.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    const std::string text = out.Contents();
    const size_t lineEnd = text.find('\n');
    return lineEnd == std::string::npos ? text : text.substr(lineEnd + 1);
}

std::string GoldenPath(const char* name) {
    return SourceTreePath(std::string("tests/fixtures/cnc/") + name + ".rec");
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct GoldenCase {
    const char* name;
    std::function<std::unique_ptr<GObject>()> make;
    // A set of the same kind with its defaults, to read the record into.
    std::function<std::unique_ptr<GObject>()> blank;
    // The record read back is written the same.
    bool readsBackSame = true;
};

const GoldenCase kGoldenCases[] = {
    {"mill", Mill, Blank<GCNCMill>},
    {"mill_edge_only", MillEdgeOnly, Blank<GCNCMill>},
    {"carve_helix", CarveHelix, Blank<GCNCCarve>},
    {"carve_swing", CarveSwing, Blank<GCNCCarve>},
    {"carve_vertical", CarveVertical, Blank<GCNCCarve>},
    {"bore", Bore, Blank<GCNCBore>},
    {"beam", Beam, Blank<GCNCBeam>},
    {"drag", Drag, Blank<GCNCDrag>},
    {"mill_lead", MillLead, Blank<GCNCMillLead>},
    {"mill_lead_plain", MillLeadPlain, Blank<GCNCMillLead>},
    {"beam_lead", BeamLead, Blank<GCNCBeamLead>},
    {"beam_lead_symmetric", BeamLeadSymmetric, Blank<GCNCBeamLead>},
    // The reader gives a start point a fresh default name.
    {"begin", Begin, Blank<GCNCBegin>, false},
    {"mill_tab", MillTab, Blank<GCNCMillTab>},
    {"beam_tab", BeamTab, Blank<GCNCBeamTab>},
    {"drag_tab", DragTab, BlankDragTab},
    {"mill_tab_group", MillTabGroup, Blank<GCNCMillMTab>},
    {"beam_tab_group", BeamTabGroup, Blank<GCNCBeamMTab>},
};

TEST(GCNCSetRecordGolden, EverySetWritesItsGoldenRecord) {
    for (const GoldenCase& row : kGoldenCases) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<GObject> set = row.make();
        const std::string written = WrittenBody(*set);
        const std::string path = GoldenPath(row.name);
        const std::string golden = FileText(path);
        EXPECT_EQ(written, golden);
        if (written != golden)
            std::ofstream(path + ".written", std::ios::binary) << written;
    }
}

// What a set reads from its record it writes again, byte for byte.
TEST(GCNCSetRecordGolden, EveryRecordReadsBackToTheSameRecord) {
    for (const GoldenCase& row : kGoldenCases) {
        if (!row.readsBackSame)
            continue;
        SCOPED_TRACE(row.name);
        const std::unique_ptr<GObject> set = row.make();
        TestTextStream out;
        set->WriteRecord(out.get(), nullptr, kCurrentFileVersion);
        TestTextStream in(out.Contents());
        ASSERT_TRUE(ReadKeywordToken(in.get()).IsOk());
        const std::unique_ptr<GObject> back = row.blank();
        // The CNC model makes the children a group's record holds.
        GCNCKernova model;
        back->ReadRecord(in.get(), &model);
        EXPECT_EQ(WrittenBody(*back), WrittenBody(*set));
    }
}

} // namespace
