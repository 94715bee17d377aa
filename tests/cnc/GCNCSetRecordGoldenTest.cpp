// The records of the CNC sets, each with every section switched on and every value set to one
// no other value shares, against golden records: a document saved by this version reads and
// writes back byte for byte in every version that keeps these files. On a mismatch the record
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
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestTextStream.h"

namespace {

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

void FillTool(CNCToolParams& tool, const char* name, double base) {
    tool.type = 3;
    tool.name = name;
    tool.rot = -1;
    tool.dir = -1;
    tool.dia = base + 0.125;
    tool.tip = base + 0.25;
    tool.angle = base + 0.0625;
    tool.radius = base + 0.375;
    tool.rev = base * 1000.0 + 0.5;
    tool.feedxy = base + 0.333;
    tool.feedz = base + 0.1666;
    tool.process1 = true;
    tool.process2 = true;
}

void FillStage(CNCStepParams& stage, double base) {
    stage.stepxy = base + 0.5;
    stage.angle = base + 0.75;
    stage.start = -(base + 0.125);
    stage.depth = -(base + 2.25);
    stage.stepz = base + 0.625;
    stage.radius = base + 0.875;
    stage.chamz = base + 0.4375;
    stage.dirz = 1;
}

void FillControl(CNCParamBlock& control) {
    control.startRelays = {1, 0, 1, 0, 0, 0, 0, 1};
    control.startVoltage = 4.5;
    control.interval = true;
    control.intervalOn = 1.25;
    control.intervalOff = 2.75;
    control.endRelays = {0, 1, 0, 0, 1, 0, 0, 0};
    control.endVoltage = 7.125;
}

void FillMachining(CNCMachiningParams& p, int32_t entryMode) {
    p.roughToolOn = p.finishToolOn = p.edgeToolOn = true;
    FillTool(p.roughTool, "Rough \"6\" mm", 6.0);
    FillTool(p.finishTool, "Finish", 3.0);
    FillTool(p.edgeTool, "Edge", 10.0);
    p.pathType = 4;
    p.bstep = 12.5;
    p.mstart = 1.75;
    p.entryMode = entryMode;
    p.diameter = 4.5;
    p.length = 8.25;
    p.angle = 7.5;
    p.roughOn = p.finishOn = p.gapOn = true;
    FillStage(p.rough, 1.0);
    FillStage(p.finish, 2.0);
    FillStage(p.edge, 3.0);
    p.gapxy = 0.3;
    p.gapz = 0.2;
    p.edgeType = 2;
    p.back = true;
    p.tol = 0.02;
}

template <class Set> void PlaceSet(Set& set) {
    set.position = {12.345, -67.891, 0.0};
    set.SetFlags(GOF_RIGID, true);
    set.SetFlags(GOF_UNIT, true);
}

std::unique_ptr<GObject> Mill() {
    auto set = std::make_unique<GCNCMill>("mill");
    PlaceSet(*set);
    FillMachining(set->params, 4);
    FillControl(set->control);
    return set;
}

// The edge tool without the roughing tool: the roughing tool's diameter travels alone.
std::unique_ptr<GObject> MillEdgeOnly() {
    auto set = std::make_unique<GCNCMill>("edge");
    PlaceSet(*set);
    FillMachining(set->params, 1);
    set->params.roughToolOn = false;
    set->params.roughOn = set->params.gapOn = set->params.finishOn = false;
    set->params.edgeType = 1;
    return set;
}

std::unique_ptr<GObject> CarveHelix() {
    auto set = std::make_unique<GCNCCarve>("carve");
    PlaceSet(*set);
    FillMachining(set->params, 2);
    FillControl(set->control);
    return set;
}

// The carving set keeps the helix diameter in mode 2 only.
std::unique_ptr<GObject> CarveSwing() {
    auto set = std::make_unique<GCNCCarve>("swing");
    PlaceSet(*set);
    FillMachining(set->params, 8);
    set->params.diameter = CNCUndefined;
    return set;
}

std::unique_ptr<GObject> CarveVertical() {
    auto set = std::make_unique<GCNCCarve>("vertical");
    PlaceSet(*set);
    FillMachining(set->params, 1);
    set->params.diameter = set->params.length = CNCUndefined;
    set->params.finishOn = false;
    return set;
}

std::unique_ptr<GObject> Bore() {
    auto set = std::make_unique<GCNCBore>("bore");
    PlaceSet(*set);
    FillMachining(set->params, 1);
    set->params.finishToolOn = set->params.edgeToolOn = false;
    set->params.finishOn = set->params.gapOn = false;
    set->params.edgeType = 0;
    CNCBoreParams& b = set->bore;
    b.sink = b.out = b.down = true;
    b.dn = 8.5;
    b.dc = 14.25;
    b.p = 1.25;
    b.ds = 9.125;
    b.bs = 0.75;
    b.rt = 2.5;
    b.t0 = 0.1;
    b.t1 = 0.2;
    b.t2 = 0.3;
    b.t3 = 0.4;
    b.cxy = 0.05;
    b.cz = 0.15;
    return set;
}

std::unique_ptr<GObject> Beam() {
    auto set = std::make_unique<GCNCBeam>("beam");
    PlaceSet(*set);
    set->diameter = 0.2;
    set->power = 87.5;
    set->feedxy = 41.6667;
    set->direction = -1;
    set->process1 = true;
    set->process2 = true;
    set->type = 3;
    set->retractZ = 5.5;
    set->depth = -3.25;
    set->step_z = 0.75;
    set->num = 4;
    FillControl(set->control);
    return set;
}

std::unique_ptr<GObject> Drag() {
    auto set = std::make_unique<GCNCDrag>("knife");
    PlaceSet(*set);
    set->feedxy = 20.125;
    set->feedz = 7.3333;
    set->trail = 0.375;
    set->align = 1.5;
    set->right = true;
    set->retractZ = 4.25;
    set->swivel = -0.5;
    set->cut = -1.625;
    set->tol = 0.5;
    set->num = 3;
    return set;
}

template <class Set> std::unique_ptr<GObject> Blank() {
    return std::make_unique<Set>("read");
}

struct GoldenCase {
    const char* name;
    std::function<std::unique_ptr<GObject>()> make;
    // A set of the same kind with its defaults, to read the record into.
    std::function<std::unique_ptr<GObject>()> blank;
    // The record read back is written the same. The roughing tool's diameter written alone
    // reads back as a roughing tool in use, which then writes its whole block.
    bool readsBackSame = true;
};

const GoldenCase kGoldenCases[] = {
    {"mill", Mill, Blank<GCNCMill>},
    {"mill_edge_only", MillEdgeOnly, Blank<GCNCMill>, false},
    {"carve_helix", CarveHelix, Blank<GCNCCarve>},
    {"carve_swing", CarveSwing, Blank<GCNCCarve>},
    {"carve_vertical", CarveVertical, Blank<GCNCCarve>},
    {"bore", Bore, Blank<GCNCBore>},
    {"beam", Beam, Blank<GCNCBeam>},
    {"drag", Drag, Blank<GCNCDrag>},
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
        back->ReadRecord(in.get(), nullptr);
        EXPECT_EQ(WrittenBody(*back), WrittenBody(*set));
    }
}

} // namespace
