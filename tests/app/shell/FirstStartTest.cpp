// The first start: a user without settings files of their own starts from the install folder's
// starter data (tools with cutting data for named materials, a controller that sets the spindle
// speed), which the program reads and never writes back; a milling set made from that data starts
// the spindle at the tool's speed in the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/SettingsFiles.h"
#include "app/StaticTables.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GPlane.h"
#include "model/ProgramOptions.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/support/Rs274.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/SourceTree.h"
#include "tests/support/UiLanguageScope.h"

namespace fs = std::filesystem;

namespace {

const std::string kInstall = SourceTreePath("app/install");

// A user whose documents folder holds no "Quillmar" folder yet, in English, with the records in
// their start state before and after.
class FirstStartTest : public testing::Test {
protected:
    FirstStartTest() : scratch_("first_start"), language_(1) {
        InitProcessState();
        userData = (scratch_.Path() / "Documents" / "Quillmar").string();
    }
    ~FirstStartTest() override { InitProcessState(); }

    std::string userData;

private:
    ScratchFolder scratch_;
    UiLanguageScope language_;
};

// The technology data as the writer writes them.
std::string TechnologyText() {
    std::FILE* stream = std::tmpfile();
    EXPECT_NE(stream, nullptr);
    EXPECT_TRUE(CNCTechnologyWrite(stream));
    std::string text(static_cast<size_t>(std::ftell(stream)), '\0');
    std::rewind(stream);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), stream), text.size());
    std::fclose(stream);
    return text;
}

bool IsDrill(const CNCTool& tool) {
    return tool.typ == CNCToolDrill;
}

// The speeds and feeds of one data set are ones the first start's machine can run, and the set
// climbs.
void ExpectRunnable(const CNCCuttingData& data, bool drill) {
    EXPECT_GE(data.revs, gCNCConfig.rev_min);
    EXPECT_LE(data.revs, gCNCConfig.rev_max);
    EXPECT_GT(data.feed_xy, 0.0);
    EXPECT_LE(data.feed_xy, gCNCConfig.rapid_xy);
    EXPECT_GT(data.feed_z, 0.0);
    EXPECT_LE(data.feed_z, gCNCConfig.rapid_z);
    EXPECT_GT(data.step_z, 0.0);
    if (!drill) {
        EXPECT_GT(data.step_xy, 0.0);
    }
    EXPECT_EQ(data.direction, 1);
}

// The canonical call's index in the run's output, -1 when it does not occur.
int CanonLineOf(const std::string& canon, const std::string& call) {
    int line = 0;
    size_t start = 0;
    while (start < canon.size()) {
        const size_t end = std::min(canon.find('\n', start), canon.size());
        ++line;
        if (canon.compare(start, end - start, call) == 0 ||
            canon.substr(start, end - start).find(" " + call) != std::string::npos)
            return line;
        start = end + 1;
    }
    return -1;
}

} // namespace

TEST_F(FirstStartTest, TheInstallFoldersStarterDataIsReadAndLeftAsItWas) {
    const std::string shippedTechnology = FileBytes(kInstall + "/Quillmar.ctcl");
    const std::string shippedConfiguration = FileBytes(kInstall + "/Quillmar.ccnf");
    const SettingsLoad load = LoadSettingsFiles(userData, kInstall);
    EXPECT_TRUE(load.unreadable.empty());
    EXPECT_FALSE(load.machineListRead);

    // Named materials only, each with its cutting speed and climbing.
    const CNCMaterialList& materials = gToolTable.materials;
    ASSERT_GE(materials.Count(), 3);
    for (const CNCMaterial& material : materials.materials) {
        SCOPED_TRACE(material.name);
        EXPECT_NE(material.name, kCNCNoName);
        EXPECT_GT(material.vc, 0.0);
        EXPECT_LT(material.fz1, material.fz3);
        EXPECT_LT(material.fz3, material.fz10);
        EXPECT_EQ(material.dir, 1);
    }
    ASSERT_NE(materials.IndexOfName("Aluminium"), -1);

    // End mills, a ball cutter, a drill and a V cutter, each with data for every material.
    int32_t kinds = 0;
    for (const CNCTool& tool : gToolTable.tools) {
        SCOPED_TRACE(tool.name);
        kinds |= 1 << tool.typ;
        EXPECT_GT(tool.number, 0);
        EXPECT_GT(tool.D, 0.0);
        EXPECT_GT(tool.nz, 0);
        for (const CNCMaterial& material : materials.materials) {
            SCOPED_TRACE(material.name);
            ASSERT_TRUE(tool.HasCuttingData(material.name, kCNCCuttingRough));
            ExpectRunnable(tool.CuttingData(material.name, kCNCCuttingRough), IsDrill(tool));
            if (!IsDrill(tool))
                ExpectRunnable(tool.CuttingData(material.name, kCNCCuttingFinish), false);
        }
    }
    const int32_t wanted = 1 << CNCToolEndMill | 1 << CNCToolBall | 1 << CNCToolDrill | 1 << CNCToolEngraver;
    EXPECT_EQ(kinds & wanted, wanted);
    EXPECT_FALSE(gToolTable.HasAnyDuplicateNumber());

    // The machine sets the speed by program, within a range that holds the tools' speeds; the rest
    // of the configuration is the language's default.
    EXPECT_EQ(gCNCConfig.spindle, 1);
    EXPECT_EQ(gCNCConfig.machine, gTextNameMachine.Text());
    EXPECT_EQ(gCNCConfig.cmd_spin_on, "M03");

    // Exit writes the user's own files; the install folder's stay as they were.
    EXPECT_TRUE(SaveSettingsFiles(userData, load).empty());
    EXPECT_TRUE(fs::exists(userData + "/Quillmar.ctcl"));
    EXPECT_TRUE(fs::exists(userData + "/Quillmar.ccnf"));
    EXPECT_EQ(FileBytes(kInstall + "/Quillmar.ctcl"), shippedTechnology);
    EXPECT_EQ(FileBytes(kInstall + "/Quillmar.ccnf"), shippedConfiguration);
    EXPECT_EQ(FileBytes(userData + "/Quillmar.ctcl"), shippedTechnology);
}

TEST_F(FirstStartTest, TheUsersOwnTechnologyWinsOverTheStarterData) {
    fs::create_directories(userData);
    gToolTable = CNCToolTable();
    gToolTable.editTool.name = "Mine";
    gToolTable.AddTool();
    ASSERT_TRUE(CNCTechnologySaveToFolder(userData));
    const std::string mine = FileBytes(userData + "/Quillmar.ctcl");
    InitProcessState();

    const SettingsLoad load = LoadSettingsFiles(userData, kInstall);
    ASSERT_EQ(gToolTable.Count(), 1);
    EXPECT_EQ(gToolTable.At(0).name, "Mine");
    EXPECT_TRUE(SaveSettingsFiles(userData, load).empty());
    EXPECT_EQ(FileBytes(userData + "/Quillmar.ctcl"), mine);
}

// The shipped file reads whole and is written back byte for byte: it is in the writer's own form.
TEST_F(FirstStartTest, TheStarterTechnologyFileIsInTheWritersForm) {
    LoadSettingsFiles(userData, kInstall);
    EXPECT_EQ(TechnologyText(), FileBytes(kInstall + "/Quillmar.ctcl"));
}

// A milling set with the starter end mill D6 in aluminium, filled as the editor fills it: the
// program sets the tool's speed before it starts the spindle and before the first cut. With the
// program's built-in configuration (a spindle whose speed is set by hand) it writes the spindle
// start alone, which a controller runs at speed 0.
TEST_F(FirstStartTest, AMillingSetOfTheStarterDataSetsTheToolsSpeedBeforeTheFirstCut) {
    LoadSettingsFiles(userData, kInstall);
    const CNCTool* found = gToolTable.FindByName("D6");
    ASSERT_NE(found, nullptr);
    CNCTool tool = *found;
    tool.SelectMaterialOrNone("Aluminium");
    const double speed = tool.CuttingData("Aluminium", kCNCCuttingRough).revs;

    GCNCKernova model;
    auto* set =
        static_cast<GCNCMill*>(model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMill>("mill")));
    CNCMachiningParams& params = set->params;
    params.roughTool.LoadFromTool(tool);
    params.pathType = CNCPathOutside;
    params.rough.start = 0.0;
    params.rough.depth = 4.0;
    params.rough.stepz = 2.0;
    params.ApplyCuttingData("Aluminium");
    AddRectangleEdges(*set, 50, 30);

    model.GenerateCode();
    std::string text;
    ASSERT_TRUE(model.AssembleProgram(text).has_value());
    EXPECT_NE(text.find("M03 S" + std::to_string(static_cast<int>(speed))), std::string::npos) << text;
    const Rs274Tool tools[] = {{tool.number, tool.D}};
    const Rs274Run run = RunRs274(text, tools);
    ASSERT_TRUE(run.ok) << run.messages << text;
    int firstCut = -1;
    for (const Rs274Move& move : run.moves) {
        if (move.kind != Rs274Move::Kind::Rapid && move.to.z < 0.0) {
            firstCut = move.canonLine;
            break;
        }
    }
    ASSERT_GT(firstCut, 0) << text;
    char call[64];
    std::snprintf(call, sizeof call, "SET_SPINDLE_SPEED(0, %.4f)", speed);
    const int speedSet = CanonLineOf(run.canon, call);
    const int started = CanonLineOf(run.canon, "START_SPINDLE_CLOCKWISE(0)");
    EXPECT_GT(speedSet, 0) << run.canon;
    EXPECT_GT(started, speedSet) << run.canon;
    EXPECT_LT(started, firstCut) << run.canon;
}
