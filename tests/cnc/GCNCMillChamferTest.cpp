// The chamfer a V-shaped edge tool cuts on the top edge of a milled part, judged by its moves: the
// interpreter runs the program, the tool's cone is swept along every move of the edge tool, and
// the surface it leaves is compared with the chamfer as typed. The face must be reached within
// the machine's accuracy everywhere (measured normal to it) and never cut below, whatever tool
// milled the contour before it: a small one gives the edge tool levels shallower than the chamfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "tests/cnc/CNCLeadTestModel.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cnc/VToolChamferParams.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/ConeSweep.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

constexpr int kEdgeToolNumber = 5;
constexpr double kEdgeToolDiameter = 10.0;
constexpr double kAccuracy = 0.05;
// The part: the rectangle (0, 0) - (40, 30), milled outside, its top at z = 0.
constexpr double kPartX = 40.0;
constexpr double kPartY = 30.0;

struct Chamfer {
    double width;
    double height;
};

struct VTool {
    double angle; // the cone's full angle (degrees)
    double tip;   // the tip's flat diameter
};

// Judges the surface the edge tool leaves near the part's top edge: at points inside the part,
// at a distance d from its outline, the chamfer lies at bottom + d x height / width (the
// outline's corners mitred), the top beyond the chamfer's width.
::testing::AssertionResult ChamferCutAsTyped(const std::vector<Rs274Move>& moves, const VCone& cone,
                                             const Chamfer& chamfer) {
    const Rs274MoveIndex index = ConeMoveIndex(moves, cone, 0.0);
    const double slope = chamfer.height / chamfer.width;
    const double normal = 1.0 / std::sqrt(1.0 + slope * slope);
    double worstLeft = 0.0;
    std::string worstAt;
    for (int side = 0; side < 4; ++side) {
        const double length = side % 2 == 0 ? kPartX : kPartY;
        for (double along = 0.25; along < length; along += 2.5) {
            for (double in = 0.005; in <= chamfer.width + 0.3; in += 0.02) {
                double x = 0.0;
                double y = 0.0;
                switch (side) {
                case 0: x = along, y = in; break;
                case 1: x = kPartX - in, y = along; break;
                case 2: x = kPartX - along, y = kPartY - in; break;
                default: x = in, y = kPartY - along; break;
                }
                const double d = std::min({x, kPartX - x, y, kPartY - y});
                const bool onFace = d < chamfer.width;
                const double face = onFace ? -chamfer.height + d * slope : 0.0;
                const std::optional<double> cut = ConeCutHeight(index, cone, 0.0, x, y);
                if (cut && *cut < face - kMoveCheckSlack)
                    return ::testing::AssertionFailure()
                           << "at (" << x << ", " << y << ") the edge tool cuts to z " << *cut << ", "
                           << face - *cut << " below the chamfer's face";
                if (!onFace)
                    continue;
                // The material ends at the top: the tool's surface above it leaves nothing.
                const double left = (std::min(cut.value_or(0.0), 0.0) - face) * normal;
                if (left > worstLeft) {
                    worstLeft = left;
                    worstAt = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    if (worstLeft > kAccuracy + kMoveCheckSlack)
        return ::testing::AssertionFailure()
               << worstLeft << " of the chamfer is left standing (normal to its face) at " << worstAt;
    return ::testing::AssertionSuccess();
}

// The milling set of the part, its contour milled 4 deep with an end mill of the diameter before
// the chamfer (none: an edge-only set, whose pre-machining diameter is undefined).
GCNCMill& AddChamferSet(LeadTestModel& model, std::optional<double> endMill, const Chamfer& chamfer,
                        const VTool& vtool) {
    GCNCMill& set = model.AddMillSet(CNCPathOutside);
    GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {kPartX, kPartY, 0});
    outline.MakeCounterClockwise();
    set.InsertOwnedAfter(std::make_unique<GPath>(outline, "part"));
    SetVToolChamfer(set.params,
                    {kEdgeToolNumber, kEdgeToolDiameter, vtool.angle, vtool.tip, chamfer.width, chamfer.height},
                    endMill);
    return set;
}

std::string EndMillName(std::optional<double> endMill) {
    return endMill ? "D" + std::to_string(*endMill) : std::string("undefined");
}

} // namespace

TEST(MillChamfer, AVToolCutsTheChamferAsTypedAfterAnyPreMachining) {
    const CodeListScope scope;
    SetInterpreterProgramTexts();
    gCNCConfig.helix_acc = kAccuracy;
    const Chamfer chamfers[] = {{1.0, 1.0}, {2.0, 0.5}};
    const VTool tools[] = {{60.0, 0.0}, {60.0, 0.2}, {90.0, 0.0}, {90.0, 0.2}};
    const std::optional<double> endMills[] = {1.0, 2.0, 3.0, 6.0, std::nullopt};
    for (const Chamfer& chamfer : chamfers) {
        for (const VTool& vtool : tools) {
            for (const std::optional<double>& endMill : endMills) {
                SCOPED_TRACE(testing::Message() << "chamfer " << chamfer.width << " x " << chamfer.height << ", "
                                                << vtool.angle << " degrees, tip " << vtool.tip
                                                << ", pre-machining " << EndMillName(endMill));
                LeadTestModel model;
                AddChamferSet(model, endMill, chamfer, vtool);
                GCNCResetToolPosition();
                model.GenerateCode();
                std::string text;
                ASSERT_TRUE(model.AssembleProgram(text).has_value());
                EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
                const Rs274Tool interpreterTools[] = {{3, endMill.value_or(6.0)},
                                                      {kEdgeToolNumber, kEdgeToolDiameter}};
                const Rs274Run run = RunAccepted(text, interpreterTools);
                std::vector<Rs274Move> edgeMoves;
                for (const Rs274Move& move : run.moves)
                    if (move.tool == kEdgeToolNumber)
                        edgeMoves.push_back(move);
                ASSERT_FALSE(edgeMoves.empty()) << text;
                const VCone cone{0.5 * vtool.tip, std::tan(0.5 * vtool.angle * std::numbers::pi / 180.0),
                                0.5 * kEdgeToolDiameter};
                EXPECT_TRUE(ChamferCutAsTyped(edgeMoves, cone, chamfer));
            }
        }
    }
}

TEST(MillChamfer, AVToolWithoutAnAngleOrWiderThanTheChamferIsRefusedWithItsReason) {
    const CodeListScope scope;
    SetInterpreterProgramTexts();
    gCNCConfig.helix_acc = kAccuracy;
    struct Row {
        const char* why;
        int32_t type;
        double angle;
        Chamfer chamfer;
        const char* reason;
    };
    const Row rows[] = {
        {"a chamfer tool of angle 0", CNCToolChamfer, 0.0, {1.0, 1.0}, "T5 V: chamfer tool without a tip angle"},
        {"an engraver without an angle", CNCToolEngraver, CNCUndefined, {1.0, 1.0},
         "T5 V: chamfer tool without a tip angle"},
        {"a 120 degree tool on a 45 degree face", CNCToolChamfer, 120.0, {1.0, 1.0},
         "T5 V: tip angle wider than the chamfer, its flank would cut below the chamfer's face: 120\u00b0 > 90\u00b0"},
        {"a 150 degree engraver on a face three times as deep as wide", CNCToolEngraver, 150.0, {1.0, 3.0},
         "T5 V: tip angle wider than the chamfer, its flank would cut below the chamfer's face: 150\u00b0 > "
         "36.87\u00b0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        LeadTestModel model;
        GCNCMill& set = AddChamferSet(model, 6.0, row.chamfer, {row.angle, 0.0});
        set.params.edgeTool.type = row.type;
        GCNCResetToolPosition();
        model.GenerateCode();
        std::string text;
        ASSERT_TRUE(model.AssembleProgram(text).has_value());
        EXPECT_NE(text.find(row.reason), std::string::npos) << text;
        // Refused as a whole: the contour is not milled either.
        EXPECT_EQ(text.find("G01"), std::string::npos) << text;
    }
}
