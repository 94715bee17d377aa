// The drag-knife set judged on its moves after the interpreter has run its program: swivel arcs
// about the corners with the lift to the contact depth, passes, feeds, the undefined depth, long
// loops, and its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cnc/GCNCDrag.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegCompound.h"
#include "model/GPath.h"
#include "model/GRecordReader.h"
#include "tests/cnc/CNCCutProgram.h"
#include "tests/support/TestTextStream.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

const GeoVec3 kCorners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

class DragProgram : public CutProgram {
protected:
    // The 10 x 10 square (from (x0, y0)) as one region, trail 0.25, 5 degrees, no alignment move.
    GCNCDrag& AddSquareSet(double swivel, double cut, uint32_t passes, double x0 = 0.0, double y0 = 0.0) {
        auto made = std::make_unique<GCNCDrag>("knife");
        made->trail = 0.25;
        made->tol = 5.0 * kDegree;
        made->swivel = swivel;
        made->cut = cut;
        made->num = passes;
        made->feedxy = 20.0;
        made->feedz = 10.0;
        made->retractZ = 5.0;
        made->SetFlags(GOF_UNIT, true);
        AddRectangleLoop(*made, x0, y0, x0 + 10, y0 + 10);
        return AddSet(std::move(made));
    }
};

bool IsCorner(double x, double y) {
    return std::any_of(std::begin(kCorners), std::end(kCorners),
                       [&](const GeoVec3& corner) { return std::hypot(corner.x - x, corner.y - y) < 1e-3; });
}

bool IsVertical(const Rs274Move& move) {
    return std::hypot(move.to.x - move.from.x, move.to.y - move.from.y) < 1e-6;
}

// Every feed move runs at `along` (mm/min) when it moves in XY and at `down` straight down, and
// the program has feed moves.
void ExpectFeeds(const Rs274Run& run, double along, double down) {
    bool cut = false;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid)
            continue;
        cut = true;
        EXPECT_NEAR(move.feed, IsVertical(move) ? down : along, 1e-9) << "canonical line " << move.canonLine;
    }
    EXPECT_TRUE(cut);
}

} // namespace

TEST_F(DragProgram, SharpCornersLiftToTheContactDepthAndSwivelAboutTheCorner) {
    struct Case {
        double swivel;
        double arcZ;
        bool lifts;
    };
    const Case cases[] = {
        {1.0, -1.0, true},  // contact depth above the cut: up, swivel, down
        {2.0, -2.0, false}, // contact depth at the cut: the swivel runs at depth
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.swivel);
        program.DeleteAll();
        GCNCResetToolPosition();
        GCNCDrag& set = AddSquareSet(row.swivel, 2.0, 1);
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(FeedsNotBelow(run.moves, -2.0));
        std::vector<GeoVec3> centres;
        for (size_t i = 0; i < run.moves.size(); ++i) {
            const Rs274Move& move = run.moves[i];
            if (move.kind != Rs274Move::Kind::Arc)
                continue;
            EXPECT_TRUE(IsCorner(move.centerX, move.centerY)) << move.centerX << " " << move.centerY;
            EXPECT_NEAR(std::hypot(move.from.x - move.centerX, move.from.y - move.centerY), 0.25, 1e-3);
            EXPECT_NEAR(std::hypot(move.to.x - move.centerX, move.to.y - move.centerY), 0.25, 1e-3);
            EXPECT_NEAR(move.from.z, row.arcZ, 1e-6);
            EXPECT_NEAR(move.to.z, row.arcZ, 1e-6);
            // A quarter turn, counter-clockwise as the square turns.
            EXPECT_NEAR(Rs274MoveLength(move), 0.25 * std::numbers::pi / 2.0, 1e-3);
            centres.push_back({move.centerX, move.centerY, 0});
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, run.moves.size());
            const Rs274Move& before = run.moves[i - 1];
            const Rs274Move& after = run.moves[i + 1];
            if (row.lifts) {
                EXPECT_TRUE(IsVertical(before) && Near(before.from, {move.from.x, move.from.y, -2.0}) &&
                            Near(before.to, move.from))
                    << "canonical line " << move.canonLine;
                // Down again after every swivel but the one that closes the loop, where the
                // program ends and the knife rises.
                const bool closing =
                    std::none_of(run.moves.begin() + static_cast<std::ptrdiff_t>(i) + 1, run.moves.end(),
                                 [](const Rs274Move& later) { return later.kind == Rs274Move::Kind::Arc; });
                const double next = closing ? std::max(move.to.z, after.to.z) : -2.0;
                EXPECT_TRUE(IsVertical(after) && Near(after.from, move.to) &&
                            Near(after.to, {move.to.x, move.to.y, next}))
                    << "canonical line " << move.canonLine;
            }
        }
        // Every corner is swivelled about, the start corner at the end of the loop.
        for (const GeoVec3& corner : kCorners) {
            EXPECT_TRUE(std::any_of(centres.begin(), centres.end(),
                                    [&](const GeoVec3& c) { return Near(c, corner); }))
                << corner.x << " " << corner.y;
        }
        if (!row.lifts) {
            for (const Rs274Move& move : run.moves) {
                EXPECT_FALSE(move.kind != Rs274Move::Kind::Rapid && move.to.z < 0.0 &&
                             move.to.z > move.from.z)
                    << "a lift at canonical line " << move.canonLine;
            }
        }
        // The sides are cut with the axis the trail ahead of the blade: 10 long each.
        EXPECT_NEAR(CutLengthAt(run, -2.0) - (row.lifts ? 0.0 : 4.0 * 0.25 * std::numbers::pi / 2.0), 40.0,
                    1e-3);
    }
}

// The closing swivel at the start corner lifts the blade to the contact depth; it used to plunge
// back to the cutting depth there, just before the program rose away, cutting into the start
// corner a second time.
TEST_F(DragProgram, ClosedLoopEndsWithoutAPlungeAfterItsLastSwivel) {
    struct Case {
        double swivel;
        uint32_t passes;
    };
    for (const Case row : {Case{1.0, 1}, Case{0.5, 2}}) {
        SCOPED_TRACE(row.passes);
        program.DeleteAll();
        GCNCResetToolPosition();
        GCNCDrag& set = AddSquareSet(row.swivel, 2.0, row.passes);
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(FeedsNotBelow(run.moves, -2.0));
        const auto lastArc = std::find_if(run.moves.rbegin(), run.moves.rend(), [](const Rs274Move& move) {
            return move.kind == Rs274Move::Kind::Arc;
        });
        ASSERT_NE(lastArc, run.moves.rend());
        EXPECT_NEAR(lastArc->to.z, -row.swivel, 1e-6);
        for (auto later = lastArc.base(); later != run.moves.end(); ++later)
            EXPECT_GE(later->to.z, later->from.z - 1e-9)
                << "a plunge at canonical line " << later->canonLine << "\n"
                << text;
    }
}

TEST_F(DragProgram, PassesCutDownToTheDepthInEqualSteps) {
    GCNCDrag& set = AddSquareSet(1.0, 2.0, 2);
    const Rs274Run run = Generate(set);
    const double levels[] = {-1.0, -2.0};
    EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0));
    EXPECT_TRUE(FeedsNotBelow(run.moves, -2.0));
    // The second pass starts with a straight plunge where the first ended.
    bool plunged = false;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Feed && IsVertical(move) && std::fabs(move.from.z + 1.0) < 1e-6 &&
            std::fabs(move.to.z + 2.0) < 1e-6 && Near(move.to, {0.25, 0.0, -2.0}))
            plunged = true;
    }
    EXPECT_TRUE(plunged) << text;
}

// Two sets of one program, their squares away from the program origin: the second starts from
// where the first left the tool (above the end of its cut, at the safety height). A set that took
// the tool to be at its retract height above the origin would cross to the second square while
// sinking from the safety height.
TEST_F(DragProgram, TheNextSetTravelsFromWhereTheSetBeforeLeftTheTool) {
    GCNCDrag& first = AddSquareSet(1.0, 2.0, 1, 20.0, 20.0);
    GCNCDrag& second = AddSquareSet(1.0, 2.0, 1, 50.0, 20.0);
    first.GenerateCode();
    const Rs274Run run = Generate(second);
    EXPECT_NEAR(CutLengthAt(run, -2.0), 80.0, 1.0) << text;
    EXPECT_TRUE(TravelsStraightBetweenCuts(run.moves)) << text;
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0)) << text;
}

TEST_F(DragProgram, FeedMovesCarryTheSetsFeeds) {
    GCNCDrag& set = AddSquareSet(1.0, 2.0, 1);
    // mm/s in the set, mm/min in the program: 20 -> 1200 along XY, 10 -> 600 straight down.
    ExpectFeeds(Generate(set), 1200.0, 600.0);
}

// A new knife cuts at 1000 mm/min along the contour and plunges at 500 mm/min (it used to start
// at 60000 and 30000).
TEST_F(DragProgram, ANewKnifeCutsAtAThousandAndPlungesAtFiveHundredMillimetresAMinute) {
    gCNCConfig.feed_unit = 2;
    GCNCDrag& set = AddSquareSet(1.0, 2.0, 1);
    const GCNCDrag fresh("new");
    set.feedxy = fresh.feedxy;
    set.feedz = fresh.feedz;
    ExpectFeeds(Generate(set), 1000.0, 500.0);
}

TEST_F(DragProgram, UndefinedDepthIsAnErrorAndCutsNothing) {
    GCNCDrag& set = AddSquareSet(1.0, CNCUndefined, 1);
    const Rs274Run run = Generate(set);
    EXPECT_NE(text.find("milling depth not specified"), std::string::npos) << text;
    for (const Rs274Move& move : run.moves) {
        EXPECT_EQ(move.kind, Rs274Move::Kind::Rapid) << "canonical line " << move.canonLine;
        EXPECT_GE(move.to.z, 0.0);
    }
}

TEST_F(DragProgram, MissingOrZeroFeedIsAnErrorAndCutsNothing) {
    // An undefined feed writes no F word, a zero one "F0": neither is a feed to cut with.
    struct Case {
        const char* what;
        double feedxy;
        double feedz;
    };
    const Case cases[] = {
        {"feed 0", 0.0, 10.0},
        {"plunge feed 0", 20.0, 0.0},
        {"feed undefined", CNCUndefined, 10.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        program.Restart();
        GCNCDrag& set = AddSquareSet(1.0, 1.0, 1);
        set.feedxy = row.feedxy;
        set.feedz = row.feedz;
        const Rs274Run run = Generate(set);
        EXPECT_NE(text.find("feed missing or 0"), std::string::npos) << text;
        EXPECT_EQ(text.find(" F0"), std::string::npos) << text;
        for (const Rs274Move& move : run.moves)
            EXPECT_EQ(move.kind, Rs274Move::Kind::Rapid) << "canonical line " << move.canonLine;
        modeler.BasePlane()->Unlink(&set).reset();
    }
}

// The knife travels sideways at its retract height: at or below the sheet's top it would drag
// the blade through the sheet. Such a set says why and moves nowhere.
TEST_F(DragProgram, TravelHeightsAtOrBelowTheTopAreRefused) {
    struct Case {
        const char* name;
        double retract;
        double safety;
        const char* message;
    };
    const Case cases[] = {
        {"retract height at the top", 0.0, 100.0, "knife: retract height not above the stock"},
        {"retract height below the top", -2.0, 100.0, "knife: retract height not above the stock"},
        {"safety height below the top", 5.0, -1.0, "knife: safety height not above the stock"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        program.Restart();
        GCNCResetToolPosition();
        gCNCConfig.safety_z = row.safety;
        GCNCDrag& set = AddSquareSet(1.0, 2.0, 1);
        set.retractZ = row.retract;
        const Rs274Run run = Generate(set);
        EXPECT_NE(text.find(row.message), std::string::npos) << text;
        EXPECT_TRUE(run.moves.empty()) << text;
        modeler.BasePlane()->Unlink(&set).reset();
    }
}

TEST_F(DragProgram, LoopsOfAnySizeAreCutToTheirEnd) {
    // A polygon of more pieces than a 32768-entry buffer holds; each piece turns by a tiny angle.
    constexpr int kCount = 33000;
    std::vector<GeoVec3> points;
    for (int i = 0; i <= kCount; ++i) {
        const double angle = 2.0 * std::numbers::pi * (i % kCount) / kCount;
        points.push_back({100.0 * std::cos(angle), 100.0 * std::sin(angle), 0});
    }
    auto made = std::make_unique<GCNCDrag>("knife");
    made->trail = 0.25;
    made->cut = 1.0;
    made->swivel = 1.0;
    made->InsertOwnedAfter(std::make_unique<GPath>(GeoSegMakePolylineChain(points), "ring"));
    GCNCDrag& set = AddSet(std::move(made));
    set.GenerateCode();
    // The blade reaches the last corners of the ring before it closes.
    const GeoVec3 late = points[kCount - 10];
    bool reached = false;
    for (GObject* line = program.FirstChild(); line; line = line->Next()) {
        const auto* move = dynamic_cast<const GCNCCodeSeg*>(line);
        if (move && move->Kind() != CNCMotionKind::Rapid &&
            std::hypot(move->EndPoint().x - late.x, move->EndPoint().y - late.y) < 0.3)
            reached = true;
    }
    EXPECT_TRUE(reached);
}

TEST(GCNCDragRecord, ReadsBackThroughTheModelsKeywordFactory) {
    GCNCDrag set("knife");
    set.position = {4.5, -2.25, 0};
    set.SetFlags(GOF_UNIT, true);
    set.trail = 0.4;
    set.align = 1.5;
    set.right = true;
    set.cut = 3.0;
    set.swivel = 0.75;
    set.tol = 10.0 * kDegree;
    set.num = 3;
    set.feedxy = 25.0;
    set.feedz = 8.0;
    set.retractZ = 7.0;
    TestTextStream out;
    set.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    const std::string written = out.Contents();
    TestTextStream in(written);
    ASSERT_TRUE(ReadKeywordToken(in.get()).Is("#CNCDRAG"));
    GCNCKernova model;
    std::unique_ptr<GObject> read = model.CreateObjectForKeyword("#CNCDRAG", in.get());
    auto* back = GObjectAs<GCNCDrag>(read.get());
    ASSERT_NE(back, nullptr);
    TestTextStream again;
    back->WriteRecord(again.get(), nullptr, kCurrentFileVersion);
    EXPECT_EQ(again.Contents(), written);
    EXPECT_TRUE(back->HasFlag(GOF_UNIT));
    EXPECT_TRUE(back->right);
    EXPECT_EQ(back->num, 3u);
    EXPECT_DOUBLE_EQ(back->swivel, 0.75);
    EXPECT_DOUBLE_EQ(back->retractZ, 7.0);
}

TEST(GCNCDragRecord, PassCountsOutsideTheirRangeKeepTheDefault) {
    GCNCDrag set("knife");
    set.num = 4;
    set.cut = 2.0;
    TestTextStream out;
    set.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    const std::string written = out.Contents();
    const std::string numLine = "       num 4\n";
    ASSERT_NE(written.find(numLine), std::string::npos);
    const char* const counts[] = {"0", "-3", "4294967295", "99999999"};
    for (const char* count : counts) {
        SCOPED_TRACE(count);
        std::string text = written;
        text.replace(text.find(numLine), numLine.size(), std::string("       num ") + count + "\n");
        TestTextStream in(text);
        ASSERT_TRUE(ReadKeywordToken(in.get()).Is("#CNCDRAG"));
        GCNCDrag back;
        back.ReadRecord(in.get(), nullptr);
        EXPECT_EQ(back.num, 1u);
        EXPECT_DOUBLE_EQ(back.cut, 2.0);
    }
}

TEST_F(DragProgram, AlignmentArcTurnsTheBladeIntoTheFirstPiece) {
    GCNCDrag& set = AddSquareSet(1.0, 2.0, 1);
    set.align = 1.0;
    const Rs274Run run = Generate(set);
    // The loop starts 1.1 along its first side; the axis runs the trail ahead of it.
    const GeoVec3 start{1.1 + 0.25, 0, 0};
    const auto arc = std::find_if(run.moves.begin(), run.moves.end(),
                                  [](const Rs274Move& move) { return move.kind == Rs274Move::Kind::Arc; });
    ASSERT_NE(arc, run.moves.end()) << text;
    // The alignment arc ends at the start at the contact depth, running along +X there.
    EXPECT_TRUE(Near(arc->to, {start.x, start.y, -1.0})) << text;
    EXPECT_NEAR(arc->centerX, start.x, 1e-3);
    EXPECT_EQ(arc->turn > 0, arc->centerY > start.y);
    ASSERT_NE(arc + 1, run.moves.end());
    EXPECT_TRUE(IsVertical(*(arc + 1)) && Near((arc + 1)->to, {start.x, start.y, -2.0})) << text;
    for (auto move = run.moves.begin(); move != arc; ++move)
        EXPECT_GE(move->to.z, -1.0 - 1e-6) << "canonical line " << move->canonLine;
}

TEST_F(DragProgram, OverAMillingTabTheKnifeRisesOnlyToTheContactDepth) {
    GCNCDrag& set = AddSquareSet(1.0, 2.0, 1);
    auto tab = std::make_unique<GCNCMillTab>(GeoVec3{5, 0, 0}, gUnitX, "tab");
    tab->width = 2.0;
    tab->height = 3.0;
    set.InsertOwnedAfter(std::move(tab));
    const Rs274Run run = Generate(set);
    double over = 0.0;
    for (const Rs274Move& move : run.moves) {
        // The plunge from above the material top aside, the blade stays at the contact depth or
        // below it.
        if (move.kind == Rs274Move::Kind::Rapid || move.from.z > 0.0)
            continue;
        EXPECT_LE(std::max(move.from.z, move.to.z), -1.0 + 1e-6) << "canonical line " << move.canonLine;
        if (move.kind == Rs274Move::Kind::Feed && std::fabs(move.from.z + 1.0) < 1e-6 &&
            std::fabs(move.to.z + 1.0) < 1e-6 && std::fabs(move.to.y) < 1e-6)
            over += Rs274MoveLength(move);
    }
    // The blade passes the tab's 2 mm at the contact depth.
    EXPECT_NEAR(over, 2.0, 1e-3) << text;
}

TEST_F(DragProgram, LoopStartsAtTheSetsStartPoint) {
    struct Case {
        GeoVec3 at;
        GeoVec3 axisStart; // the trail ahead of the point along the side it lies on
    };
    const Case cases[] = {{{5, 0, 0}, {5.25, 0, -2}}, {{10, 4, 0}, {10, 4.25, -2}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.at.x);
        program.DeleteAll();
        GCNCResetToolPosition();
        GCNCDrag& set = AddSquareSet(2.0, 2.0, 1);
        set.InsertOwnedAfter(std::make_unique<GCNCBegin>(row.at, "start"));
        const Rs274Run run = Generate(set);
        const auto first = std::find_if(run.moves.begin(), run.moves.end(), [](const Rs274Move& move) {
            return move.kind != Rs274Move::Kind::Rapid;
        });
        ASSERT_NE(first, run.moves.end());
        EXPECT_TRUE(Near(first->to, row.axisStart)) << text;
    }
}

TEST_F(DragProgram, FullCircleIsCutAsACircleOfTheAxisWithoutSwivel) {
    auto made = std::make_unique<GCNCDrag>("knife");
    made->trail = 0.25;
    made->cut = 1.0;
    made->swivel = 0.5;
    made->InsertOwnedAfter(std::make_unique<GPath>(GeoSegMakeCircle({0, 0, 0}, 5.0), "circle"));
    GCNCDrag& set = AddSet(std::move(made));
    const Rs274Run run = Generate(set);
    const double axisRadius = std::hypot(5.0, 0.25);
    double turned = 0.0;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || move.from.z > 0.0)
            continue;
        // No lift: nothing rises above the cut once in the material, and every arc runs about
        // the circle's centre through the axis points.
        EXPECT_NEAR(move.to.z, -1.0, 1e-6) << "canonical line " << move.canonLine;
        if (move.kind != Rs274Move::Kind::Arc)
            continue;
        EXPECT_NEAR(std::hypot(move.centerX, move.centerY), 0.0, 1e-3);
        EXPECT_NEAR(std::hypot(move.to.x, move.to.y), axisRadius, 1e-3);
        turned += Rs274MoveLength(move);
    }
    EXPECT_NEAR(turned, 2.0 * std::numbers::pi * axisRadius, 1e-3) << text;
}

TEST(GCNCDragRecord, CloneCopiesEveryFieldAndTheChildren) {
    GCNCDrag set("knife");
    set.trail = 0.3;
    set.align = 2.0;
    set.right = true;
    set.cut = 1.5;
    set.swivel = 0.5;
    set.tol = 7.0 * kDegree;
    set.num = 2;
    set.feedxy = 30.0;
    set.feedz = 9.0;
    set.retractZ = 4.0;
    AddRectangleLoop(set, 0, 0, 4, 4);
    EXPECT_TRUE(CloneMatches(set));
}
