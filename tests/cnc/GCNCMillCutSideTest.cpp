// Climb and up-cut milling judged by the side of the material on every cutting move of the
// program the interpreter runs. A clockwise spindle (M03) climb-mills with the material on the
// right of the travel (the cutter where G41 puts it) and cuts up with it on the left; a
// counter-clockwise spindle (M04) mirrors both. The spindle the program starts decides, whether
// the tool asks for M04 by its rotation or by a negative speed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "tests/cnc/CNCLeadTestModel.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

constexpr double kToolRadius = 3.0;
constexpr int kEdgeTool = 5;

// How the program turns the spindle.
struct Spindle {
    const char* name;
    int32_t rot;      // the tool's rotation
    double speedSign; // the sign of its speed
    bool clockwise;   // the spindle the program starts: M03, else M04
};
const Spindle kSpindles[] = {{"M03", 1, 1.0, true},
                             {"M04 by the tool's rotation", -1, 1.0, false},
                             {"M04 by a negative speed", 1, -1.0, false}};

struct Direction {
    const char* name;
    int32_t dir;
};
const Direction kDirections[] = {{"climb", 1}, {"up-cut", -1}};

GeoSeg Rectangle() {
    GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {50, 30, 0});
    outline.MakeCounterClockwise();
    return outline;
}

GeoSeg Reversed(GeoSeg loop) {
    loop.Reverse();
    return loop;
}

// The same tool data in every block the set uses.
void SetTool(CNCToolParams& tool, const Spindle& spindle, const Direction& direction) {
    tool.rot = spindle.rot;
    tool.rev = spindle.speedSign * 12000.0;
    tool.dir = direction.dir;
}

// One milling pass: how the set is made and what material it keeps (left of the loops about +Z).
struct Shape {
    const char* name;
    std::function<void(LeadTestModel&, GCNCMill&)> build;
    GeoBer keep;
    int pathType;
    bool edgeCut = false; // the edge tool cuts into the part's top edge on purpose
};

void AddOutline(GCNCMill& set) {
    set.InsertOwnedAfter(std::make_unique<GPath>(Rectangle(), "outline"));
}

// The outline entered by the entry mode: a helix of diameter 4, a ramp at 10 degrees.
std::function<void(LeadTestModel&, GCNCMill&)> Entering(int32_t mode) {
    return [mode](LeadTestModel&, GCNCMill& set) {
        AddOutline(set);
        set.params.entryMode = mode;
        set.params.diameter = 4.0;
        set.params.angle = 10.0;
    };
}

std::vector<Shape> Shapes() {
    const GeoBer part(Rectangle());
    const GeoBer plate(Reversed(Rectangle()));
    GeoBer pocket = plate;
    GeoSeg island = GeoSegMakeCircle({25, 15, 0}, 5.0);
    island.MakeCounterClockwise();
    pocket.segments.push_back(island);
    // An open contour along X: the left path keeps the material right of it, the right path left.
    const GeoSeg line = GeoSegMakeLine({0, 0, 0}, {50, 0, 0});
    const auto addLine = [](LeadTestModel&, GCNCMill& set) {
        set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{50, 0, 0}, "line"));
    };
    return {
        {"outside", [](LeadTestModel&, GCNCMill& set) { AddOutline(set); }, part, CNCPathOutside},
        {"inside", [](LeadTestModel&, GCNCMill& set) { AddOutline(set); }, plate, CNCPathInside},
        {"left of an open contour", addLine, GeoBer(Reversed(line)), CNCPathLeft},
        {"right of an open contour", addLine, GeoBer(line), CNCPathRight},
        {"contour-parallel pocket round an island",
         [](LeadTestModel&, GCNCMill& set) {
             set.SetFlags(GOF_UNIT, true);
             AddOutline(set);
             set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({25, 15, 0}, 5.0), "island"));
             set.params.rough.stepxy = 2.5;
         },
         pocket, CNCPathPocketParallel},
        {"pocket walls finished below an allowance",
         [](LeadTestModel&, GCNCMill& set) {
             AddOutline(set);
             CNCMachiningParams& p = set.params;
             p.rough.stepxy = 2.5;
             p.finishOn = true;
             p.finishToolOn = true;
             p.finishTool = p.roughTool;
             p.finish.stepz = 2.0;
             p.gapOn = true;
             p.gapxy = 0.5;
         },
         plate, CNCPathPocketParallel},
        {"circular pocket",
         [](LeadTestModel&, GCNCMill& set) {
             set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({0, 0, 0}, 15.0), "circle"));
             set.params.rough.stepxy = 2.5;
         },
         GeoBer(GeoSegMakeCircle({0, 0, 0}, -15.0)), CNCPathPocketParallel},
        {"outside along a lead with an overlap and a lead-out",
         [](LeadTestModel& model, GCNCMill& set) {
             AddOutline(set);
             model.AddMillLead(set, {20, -1, 0}, {3.0, 2.0, true, 2.0, 3.0, 2.0});
         },
         part, CNCPathOutside},
        {"inside along a half-circle lead",
         [](LeadTestModel& model, GCNCMill& set) {
             AddOutline(set);
             model.AddMillLead(set, {20, 1, 0}, {0.0, 4.0, false, 0.0, 0.0, 0.0});
         },
         plate, CNCPathInside},
        {"outside entered on a ramp", Entering(4), part, CNCPathOutside},
        {"inside entered on a helix", Entering(2), plate, CNCPathInside},
        {"outside with a chamfer on the edge",
         [](LeadTestModel&, GCNCMill& set) {
             AddOutline(set);
             CNCMachiningParams& p = set.params;
             p.edgeToolOn = true;
             p.edgeTool = p.roughTool;
             p.edgeTool.number = kEdgeTool;
             p.edgeTool.name = "Flat6";
             p.edgeType = 1;
             p.edge.stepxy = 0.25;
             p.edge.dirz = 2;
             p.edge.start = 0.0;
             p.edge.radius = 1.0;
             p.edge.chamz = 1.0;
         },
         part, CNCPathOutside, true},
    };
}

// Whether the interpreter's calls hold the word.
bool Holds(const std::string& canon, const char* word) {
    return canon.find(word) != std::string::npos;
}

} // namespace

TEST(MillCutSide, MaterialLiesOnTheSideTheSpindleAndTheMillingDirectionGive) {
    const CodeListScope scope;
    SetInterpreterProgramTexts();
    gCNCConfig.format_rad = 1;
    for (const Shape& shape : Shapes()) {
        for (const Spindle& spindle : kSpindles) {
            for (const Direction& direction : kDirections) {
                SCOPED_TRACE(testing::Message()
                             << shape.name << ", " << spindle.name << ", " << direction.name);
                LeadTestModel model;
                GCNCMill& set = model.AddMillSet(shape.pathType);
                shape.build(model, set);
                CNCMachiningParams& p = set.params;
                for (CNCToolParams* tool : {&p.roughTool, &p.finishTool, &p.edgeTool})
                    SetTool(*tool, spindle, direction);
                GCNCResetToolPosition();
                model.GenerateCode();
                std::string text;
                ASSERT_TRUE(model.AssembleProgram(text).has_value());
                const Rs274Tool tools[] = {{3, 2.0 * kToolRadius}, {kEdgeTool, 2.0 * kToolRadius}};
                const Rs274Run run = RunAccepted(text, tools);
                // The program starts the spindle in the row's sense only.
                EXPECT_EQ(Holds(run.canon, "START_SPINDLE_CLOCKWISE"), spindle.clockwise) << run.canon;
                EXPECT_EQ(Holds(run.canon, "START_SPINDLE_COUNTERCLOCKWISE"), !spindle.clockwise)
                    << run.canon;
                const bool materialRight = (direction.dir == 1) == spindle.clockwise;
                EXPECT_TRUE(MaterialOnSideOfCuts(run.moves, shape.keep, kToolRadius, 0.0,
                                                 materialRight ? MaterialSide::Right : MaterialSide::Left))
                    << text;
                if (!shape.edgeCut) {
                    EXPECT_TRUE(ToolCentreClearOf(run.moves, shape.keep, kToolRadius, 0.0)) << text;
                }
                EXPECT_EQ(text.find("lead would cut into the part"), std::string::npos) << text;
            }
        }
    }
}
