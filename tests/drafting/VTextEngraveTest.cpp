// A single-stroke text engraved by the centre-line milling: the tool follows its strokes.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StrokeTestSupport.h"
#include "cnc/GCNCBeam.h"
#include "cnc/GCNCCarve.h"
#include "drafting/text/GVText.h"
#include "model/GPlane.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The XY distance from the point to the nearest stroke piece.
double DistanceToStrokes(const GeoVec3& p, const std::vector<std::vector<GeoVec3>>& strokes) {
    // Starts above any real distance. With no strokes the value is returned unchanged, so the
    // caller's limit of 0.001 fails rather than passes.
    double nearest = 1e300;
    // An empty stroke gives no pass of the inner loop. A stroke of one point gets a single pass at
    // i == 0 and is measured as a piece of no length.
    for (const auto& stroke : strokes)
        for (size_t i = 0; i + 1 < stroke.size() || (stroke.size() == 1 && i == 0); ++i) {
            const GeoVec3 a{stroke[i].x, stroke[i].y, 0.0};
            const GeoVec3 b = stroke.size() == 1 ? a : GeoVec3{stroke[i + 1].x, stroke[i + 1].y, 0.0};
            // Z is dropped from the point and from both ends of the piece, so the cutting depth
            // does not count as distance.
            const GeoVec3 q{p.x, p.y, 0.0};
            const double length2 = GeoVec3Dot(b - a, b - a);
            // Projects the point onto the piece and clamps to its ends. For a = (0, 0), b = (10,
            // 0) and q = (12, 3), 120 / 100 = 1.2 becomes 1, so the distance is taken to b and is
            // about 3.61. A piece of no length would divide by zero and takes t = 0.
            const double t = length2 > 0.0 ? std::clamp(GeoVec3Dot(q - a, b - a) / length2, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, GeoVec3Distance(q, a + (b - a) * t));
        }
    return nearest;
}

// Runs the model's program and checks that every cutting point below the top lies on a stroke
// and that every stroke's end is reached; the levels where the feeds cut.
void ExpectCutAlongStrokes(DraftingModel& model, const std::vector<std::vector<GeoVec3>>& strokes,
                           std::span<const double> levels) {
    model.GenerateCode();
    std::string program;
    // An ASSERT here leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(model.AssembleProgram(program).has_value());
    const Rs274Tool tools[] = {{3, 6.0}};
    const Rs274Run run = RunRs274(program, tools);
    ASSERT_TRUE(Rs274Accepted(run)) << program;
    EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0));
    int sampled = 0;
    for (const Rs274Move& move : run.moves) {
        // The higher end of the move decides. A plunge from 0 to -0.5 is skipped, one from -0.5 to
        // -1.0 is sampled, and 1e-9 absorbs rounding at the top.
        if (move.kind == Rs274Move::Kind::Rapid || std::max(move.from.z, move.to.z) > -1e-9)
            continue;
        // Points along the move are checked as well as its ends, so a feed that crosses from one
        // stroke to another below the top is caught.
        for (const GeoVec3& point : Rs274Sample(move, 0.05)) {
            ++sampled;
            ASSERT_LT(DistanceToStrokes(point, strokes), 0.001)
                << point.x << " " << point.y << " " << point.z << "\n"
                << program;
        }
    }
    // Without a minimum, a program that cuts nothing would pass the loop above.
    EXPECT_GT(sampled, 100);
    // The loop above shows that the cuts stay on the strokes; this one shows that no stroke is
    // left out. Some feed must end at the stroke's last point deeper than 0.25, which lies above
    // the shallowest level the callers pass, -0.5. A plunge at that point counts too.
    for (const auto& stroke : strokes) {
        double nearest = 1e300;
        for (const Rs274Move& move : run.moves)
            if (move.kind != Rs274Move::Kind::Rapid && move.to.z < -0.25)
                nearest =
                    std::min(nearest, std::hypot(move.to.x - stroke.back().x, move.to.y - stroke.back().y));
        EXPECT_LT(nearest, 0.001);
    }
}

// The text "HAO" at height 10, turned by 0.3, as a child of the set; its strokes.
std::vector<std::vector<GeoVec3>> AddText(GList& set) {
    GVFont font("Standard");
    font.height = 10.0f;
    // The set takes over the text with the unique_ptr; the raw pointer is only used while the set
    // holds it.
    auto* text = static_cast<GVText*>(
        set.InsertOwnedAfter(std::make_unique<GVText>(font, GeoAxesFromAngle({5, 5, 0}, 0.3), "HAO", "t")));
    PolylineDevice drawn;
    text->Output(drawn);
    return drawn.polylines;
}

TEST(VTextEngrave, CentreLineMillingFollowsEveryStrokeAtEachLevel) {
    CodeListScope scope;
    SetInterpreterProgramTexts();
    GCNCResetToolPosition();
    DraftingModel model;
    GCNCMill& set = AddMill6Set(*model.BasePlane(), "engrave", CNCPathCenter, 1.0, 0.5);
    const auto strokes = AddText(set);
    // The strokes come from the text itself, so letters missing from it would go unnoticed in the
    // comparison. The H alone has three.
    ASSERT_GE(strokes.size(), 6u);
    // The set's 1.0 and 0.5 give two passes, at half and at full depth.
    const double levels[] = {-0.5, -1.0};
    ExpectCutAlongStrokes(model, strokes, levels);
}

TEST(VTextEngrave, BeamCentreCutFollowsEveryStroke) {
    CodeListScope scope;
    SetInterpreterProgramTexts();
    GCNCResetToolPosition();
    DraftingModel model;
    auto* set =
        static_cast<GCNCBeam*>(model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCBeam>("beam")));
    set->power = 50.0;
    set->feedxy = 10.0;
    set->depth = 1.5;
    set->type = BEAM_CENTRE;
    const auto strokes = AddText(*set);
    // The beam cuts its whole depth of 1.5 in one pass, so there is a single level.
    const double levels[] = {-1.5};
    ExpectCutAlongStrokes(model, strokes, levels);
}

// V-carving needs closed outlines to carve between: the open strokes of a single-stroke text give
// the carving set nothing to cut. The program says so for the text and never goes below the top.
TEST(VTextEngrave, ACarvingSetCutsNoStrokesAndSaysTheyAreOpen) {
    CodeListScope scope;
    SetInterpreterProgramTexts();
    GCNCResetToolPosition();
    // The message is searched for English words below, so the language has to be fixed before the
    // program is made.
    const UiLanguageScope english(1);
    DraftingModel model;
    auto* set =
        static_cast<GCNCCarve*>(model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCCarve>("carve")));
    CNCMachiningParams& params = set->params;
    params.finishToolOn = true;
    params.finishTool.number = 3;
    params.finishTool.dia = 6.0;
    params.finishTool.tip = 0.0;
    params.finishTool.angle = 90.0;
    params.finishTool.rev = 8000.0;
    params.finishTool.feedxy = 20.0;
    params.finishTool.feedz = 5.0;
    // The range leaves room for cuts down to -1.0, so a program that stays above the top does so
    // because of the open strokes.
    params.finish.start = 0.0;
    params.finish.depth = 1.0;
    params.finish.stepz = 0.5;
    params.finish.stepxy = 0.5;
    AddText(*set);
    model.GenerateCode();
    std::string program;
    const std::optional<CNCProgramReport> report = model.AssembleProgram(program);
    ASSERT_TRUE(report.has_value());
    const bool toldOpen =
        std::any_of(report->messages.begin(), report->messages.end(), [](const std::string& m) {
            // The name is matched with its quotes; a bare t would be found in almost any message.
            return m.find("\"t\"") != std::string::npos && m.find("open contour") != std::string::npos;
        });
    EXPECT_TRUE(toldOpen) << program;
    // Number and diameter repeat those of the finish tool set above.
    const Rs274Tool tools[] = {{3, 6.0}};
    const Rs274Run run = RunRs274(program, tools);
    ASSERT_TRUE(Rs274Accepted(run)) << program;
    for (const Rs274Move& move : run.moves)
        EXPECT_GE(std::min(move.from.z, move.to.z), 0.0) << program;
}

} // namespace
