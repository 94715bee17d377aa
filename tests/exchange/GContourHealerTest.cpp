// The contour healer on small drawings whose answer can be worked out by hand: gaps closed at
// the crossing of the two curves or the middle of the gap, short pieces removed, arcs that keep
// their other end and its tangent, remembered corner points and the abort.
#include "exchange/GContourHealer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "exchange/SvgReader.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPolyline.h"
#include "tests/exchange/ExchangeObjectDump.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

namespace {

struct LineSpec {
    GeoVec3 start;
    GeoVec3 end;
};

struct Ends {
    GeoVec3 start;
    GeoVec3 end;
};

// The imported group the healer runs over, built from lines.
std::unique_ptr<GGroup> GroupOfLines(const std::vector<LineSpec>& lines) {
    auto group = std::make_unique<GGroup>("import");
    for (const LineSpec& line : lines)
        group->InsertOwnedAfter(std::make_unique<GLine>(line.start, line.end, "L"), group->LastChild());
    return group;
}

std::vector<Ends> EndsOf(const GList& list) {
    std::vector<Ends> ends;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        ends.push_back({child->GetContour().StartPoint(), child->GetContour().EndPoint()});
    return ends;
}

struct HealCase {
    const char* what;
    double tolerance;
    std::vector<LineSpec> lines;
    std::vector<Ends> expected; // the surviving lines' ends, in list order
};

TEST(GContourHealer, ClosesGapsAndRemovesShortPiecesOfAnImportedGroup) {
    const HealCase cases[] = {
        {"a corner 0.005 apart meets at the crossing of the two lines",
         0.01,
         {{{0, 0, 0}, {10, 0, 0}}, {{10.003, 0.004, 0}, {10.003, 10, 0}}},
         {{{0, 0, 0}, {10.003, 0, 0}}, {{10.003, 0, 0}, {10.003, 10, 0}}}},
        {"the same corner is left open at a tolerance of 0.001",
         0.001,
         {{{0, 0, 0}, {10, 0, 0}}, {{10.003, 0.004, 0}, {10.003, 10, 0}}},
         {{{0, 0, 0}, {10, 0, 0}}, {{10.003, 0.004, 0}, {10.003, 10, 0}}}},
        {"a piece 0.004 long at a corner is removed; its neighbours meet near its middle",
         0.01,
         {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 0.004, 0}}, {{10, 0.004, 0}, {10, 10, 0}}},
         {{{0, 0, 0}, {10, 0.002, 0}}, {{10, 0.002, 0}, {10, 10, 0}}}},
        {"collinear lines 0.006 apart do not cross: they meet in the middle of the gap",
         0.01,
         {{{0, 0, 0}, {10, 0, 0}}, {{10.006, 0, 0}, {20, 0, 0}}},
         {{{0, 0, 0}, {10.003, 0, 0}}, {{10.003, 0, 0}, {20, 0, 0}}}},
    };
    for (const HealCase& row : cases) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<GGroup> group = GroupOfLines(row.lines);
        GContourHealer healer(row.tolerance);
        const GHealReport report = healer.HealList(*group);
        const std::vector<Ends> ends = EndsOf(*group);
        ASSERT_EQ(ends.size(), row.expected.size());
        for (size_t i = 0; i < ends.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_VEC_NEAR(ends[i].start, row.expected[i].start, 1e-9);
            EXPECT_VEC_NEAR(ends[i].end, row.expected[i].end, 1e-9);
        }
        EXPECT_FALSE(report.aborted);
    }
}

// Nearness is measured in the XY plane, equality in all three coordinates: ends apart only in z
// are joined (the skew carriers do not cross, so they meet between the two ends).
TEST(GContourHealer, EndsApartOnlyInZAreJoined) {
    std::unique_ptr<GGroup> group =
        GroupOfLines({{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0.005}, {10, 10, 0.005}}});
    GContourHealer healer(0.01);
    EXPECT_TRUE(healer.HealList(*group).healed);
    const std::vector<Ends> ends = EndsOf(*group);
    EXPECT_TRUE(GeoVec3Equal(ends[0].end, ends[1].start));
    EXPECT_VEC_NEAR(ends[0].end, {10, 0, 0.0025}, 0.0025);
}

// A piece exactly as long as the tolerance is not removed, but a neighbour's near end moves
// onto its middle.
TEST(GContourHealer, APieceAsLongAsTheToleranceStaysAndGathersItsNeighbour) {
    const GeoVec3 pieceStart(10.005, -0.005, 0);
    const GeoVec3 pieceEnd(10.005, 0.005, 0);
    const double tolerance = GeoSegMakeLine(pieceStart, pieceEnd).Length();
    std::unique_ptr<GGroup> group = GroupOfLines({{{0, 0, 0}, {10, 0, 0}}, {pieceStart, pieceEnd}});
    GContourHealer healer(tolerance);
    healer.HealList(*group);
    const std::vector<Ends> ends = EndsOf(*group);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_VEC_NEAR(ends[0].end, GeoVec3Midpoint(pieceStart, pieceEnd), 1e-12);
    EXPECT_VEC_NEAR(ends[1].start, pieceStart, 0.0);
}

// An arc joined at one end keeps its other end and the direction in which it runs there, so a
// tangent join at that other end stays tangent.
TEST(GContourHealer, AnArcMovedAtOneEndKeepsItsOtherEndAndTangent) {
    struct ArcCase {
        const char* what;
        bool lineAtArcStart; // the gap lies at the arc's start (else at its end)
    };
    const ArcCase cases[] = {{"gap at the arc's start", true}, {"gap at the arc's end", false}};
    for (const ArcCase& row : cases) {
        SCOPED_TRACE(row.what);
        // A quarter circle of radius 10 about the origin from (10,0) to (0,10).
        const GeoSeg quarter = GeoSegMakeArc({0, 0, 0}, 10.0, 0.0, 1.5707963267948966);
        auto group = std::make_unique<GGroup>("import");
        const GeoVec3 gapEnd = row.lineAtArcStart ? GeoVec3(10.004, -0.003, 0) : GeoVec3(0.003, 10.004, 0);
        const GeoVec3 lineFar = row.lineAtArcStart ? GeoVec3(20, -0.003, 0) : GeoVec3(0.003, 20, 0);
        group->InsertOwnedAfter(std::make_unique<GLine>(lineFar, gapEnd, "L"));
        GObject* arc = group->InsertOwnedAfter(std::make_unique<GArc>(quarter, "A"), group->LastChild());
        const GeoVec3 keptPoint = row.lineAtArcStart ? quarter.EndPoint() : quarter.StartPoint();
        const GeoVec3 keptTangent = row.lineAtArcStart ? quarter.EndTangent() : quarter.StartTangent();

        GContourHealer healer(0.01);
        EXPECT_TRUE(healer.HealList(*group).healed);

        const GeoSeg& healed = arc->GetContour();
        const GeoVec3 movedEnd = row.lineAtArcStart ? healed.StartPoint() : healed.EndPoint();
        const GeoVec3 lineEnd = group->FirstChild()->GetContour().EndPoint();
        EXPECT_TRUE(GeoVec3Equal(movedEnd, lineEnd));
        EXPECT_FALSE(GeoVec3Equal(movedEnd, row.lineAtArcStart ? quarter.StartPoint() : quarter.EndPoint()));
        EXPECT_VEC_NEAR(row.lineAtArcStart ? healed.EndPoint() : healed.StartPoint(), keptPoint, 1e-9);
        EXPECT_VEC_NEAR(row.lineAtArcStart ? healed.EndTangent() : healed.StartTangent(), keptTangent, 1e-9);
    }
}

// A polyline moves its first and last vertices; the inner ones stay.
TEST(GContourHealer, APolylineMovesItsEndVertices) {
    auto group = std::make_unique<GGroup>("import");
    const std::vector<GeoVec3> vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    GObject* polyline = group->InsertOwnedAfter(std::make_unique<GPolyline>(vertices, "P"));
    group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3(10, 10.006, 0), GeoVec3(0, 10.006, 0), "L"),
                            polyline);
    GObject* closing = group->InsertOwnedAfter(
        std::make_unique<GLine>(GeoVec3(0, 10.006, 0), GeoVec3(-0.004, 0.003, 0), "L"), group->LastChild());
    GContourHealer healer(0.01);
    healer.HealList(*group);
    const std::vector<GeoVec3> healed = static_cast<GPolyline*>(polyline)->GetVertices();
    ASSERT_EQ(healed.size(), 3u);
    // The first vertex goes to where the closing line's carrier crosses the first edge (y = 0).
    EXPECT_VEC_NEAR(healed[0], {-0.004 * 10.006 / 10.003, 0, 0}, 1e-9);
    EXPECT_TRUE(GeoVec3Equal(healed[0], closing->GetContour().EndPoint()));
    EXPECT_VEC_NEAR(healed[1], {10, 0, 0}, 0.0);
    // The last vertex goes up the last edge's carrier to the top line.
    EXPECT_VEC_NEAR(healed[2], {10, 10.006, 0}, 1e-9);
}

// Two lines that share an end exactly leave their point as used: a third line ending within
// the tolerance of it snaps to exactly that point, even after more corners than the old fixed
// list of 32,768 used points could remember.
TEST(GContourHealer, AThirdEndSnapsToTheRememberedCornerBeyondAnyFixedCount) {
    GContourHealer healer(0.01);
    for (int i = 0; i < 40000; ++i)
        healer.AddUsedPoint({100.0 + i, 50.0, 0.0});
    ASSERT_EQ(healer.UsedPoints().size(), 40000u);
    auto group = std::make_unique<GGroup>("import");
    GObject* a = group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), "a"));
    GObject* b =
        group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3(10, 0, 0), GeoVec3(10, 10, 0), "b"), a);
    // Its start lies 0.0064 from the corner and its carrier crosses a's at (9.997, 0): without
    // the remembered corner, a's end would be pulled there, away from b's start.
    GObject* c = group->InsertOwnedAfter(
        std::make_unique<GLine>(GeoVec3(9.995, -0.004, 0), GeoVec3(20, 20.008, 0), "c"), b);
    healer.HealPair(*a, b);
    healer.HealPair(*a, c);
    healer.HealPair(*b, c);
    EXPECT_VEC_NEAR(a->GetContour().EndPoint(), {10, 0, 0}, 0.0);
    EXPECT_VEC_NEAR(b->GetContour().StartPoint(), {10, 0, 0}, 0.0);
    EXPECT_VEC_NEAR(c->GetContour().StartPoint(), {10, 0, 0}, 0.0);
    EXPECT_EQ(healer.UsedPoints().size(), 40001u);
}

// A set abort flag stops the run before it changes anything, and the report says so.
TEST(GContourHealer, AnAbortStopsTheRunAndIsReported) {
    struct AbortScope {
        AbortScope() { gAbortRequested.store(1); }
        ~AbortScope() { gAbortRequested.store(0); }
    };
    std::unique_ptr<GGroup> group = GroupOfLines({{{0, 0, 0}, {10, 0, 0}}, {{10.006, 0, 0}, {20, 0, 0}}});
    GContourHealer healer(0.01);
    GHealReport report;
    {
        AbortScope abort;
        report = healer.HealList(*group);
    }
    EXPECT_TRUE(report.aborted);
    EXPECT_FALSE(report.healed);
    EXPECT_VEC_NEAR(EndsOf(*group)[0].end, {10, 0, 0}, 0.0);
    EXPECT_FALSE(healer.HealList(*group).aborted);
    EXPECT_VEC_NEAR(EndsOf(*group)[0].end, {10.003, 0, 0}, 1e-9);
}

// Groups inside the imported group (blocks) are healed within and against their neighbours.
TEST(GContourHealer, DescendsIntoNestedGroups) {
    auto group = std::make_unique<GGroup>("import");
    auto block = std::make_unique<GGroup>("block");
    block->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), "in1"));
    block->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3(10.006, 0, 0), GeoVec3(20, 0, 0), "in2"),
                            block->LastChild());
    GObject* inner = group->InsertOwnedAfter(std::move(block));
    GObject* outer = group->InsertOwnedAfter(
        std::make_unique<GLine>(GeoVec3(20.004, 0, 0), GeoVec3(30, 0, 0), "out"), inner);
    GContourHealer healer(0.01);
    healer.HealList(*group);
    const std::vector<Ends> blockEnds = EndsOf(*static_cast<GList*>(inner));
    EXPECT_VEC_NEAR(blockEnds[0].end, {10.003, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(blockEnds[1].start, {10.003, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(blockEnds[1].end, {20.002, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(outer->GetContour().StartPoint(), {20.002, 0, 0}, 1e-9);
}

// A nearly closed arc whose gap a neighbour meets would have its end moved onto its own start and
// become a point, which the removal of short pieces then deletes: the circle would be lost. The
// join is not made; the arc and the line keep their shape.
TEST(GContourHealer, ANearlyClosedArcMetAtItsGapIsNotShrunkToAPoint) {
    const double sweep = 2.0 * 3.141592653589793 - 0.05;
    const GeoSeg nearlyClosed = GeoSegMakeArc({0, 0, 0}, 1.0, 0.0, sweep);
    auto group = std::make_unique<GGroup>("import");
    GObject* line = group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3(1, 0, 0), GeoVec3(5, 0, 0), "L"));
    GObject* arc = group->InsertOwnedAfter(std::make_unique<GArc>(nearlyClosed, "A"), line);
    GContourHealer healer(0.1);
    const GHealReport report = healer.HealList(*group);
    EXPECT_FALSE(report.unfinished);
    ASSERT_EQ(group->LastChild(), arc);
    EXPECT_NEAR(arc->GetContour().Length(), sweep, 1e-9);
    EXPECT_VEC_NEAR(arc->GetContour().StartPoint(), nearlyClosed.StartPoint(), 0.0);
    EXPECT_VEC_NEAR(arc->GetContour().EndPoint(), nearlyClosed.EndPoint(), 0.0);
    EXPECT_VEC_NEAR(line->GetContour().StartPoint(), {1, 0, 0}, 0.0);
    EXPECT_VEC_NEAR(line->GetContour().EndPoint(), {5, 0, 0}, 0.0);
}

// The SVG fixture read into the drawing and healed at the import's tolerance; the run finishes
// healed; ExpectNothingLeftToHeal then runs it again, which must find nothing to do.
void ImportAndHeal(const char* fixture, GGroup& drawing) {
    const std::string text = DxfFixtureText(fixture);
    ASSERT_FALSE(text.empty());
    (void)GSVG(kSvgDefaultScale).ReadBytes(text, drawing, "outline");
    ASSERT_NE(drawing.FirstChild(), nullptr);
    const GHealReport first = GContourHealer(0.1).HealList(drawing);
    EXPECT_TRUE(first.healed);
    EXPECT_FALSE(first.unfinished);
    EXPECT_FALSE(first.aborted);
}

void ExpectNothingLeftToHeal(GGroup& drawing) {
    const GHealReport again = GContourHealer(0.1).HealList(drawing);
    EXPECT_FALSE(again.healed);
    EXPECT_FALSE(again.unfinished);
}

// One path of an imported outline: tiny closed subpaths (lines and curves of a few hundredths of
// a millimetre) beside an arc just longer than the tolerance. Short pieces side by side used to
// pull a neighbour's end to and fro between their middles, and the nested walks over the groups
// repeated that without end. The run finishes, and what it leaves is healed: a second run finds
// nothing to do.
TEST(GContourHealer, TinyClosedSubpathsOfAnImportedPathHealOnce) {
    GGroup drawing("import");
    ImportAndHeal("svg_tiny_closed_subpaths.svg", drawing);
    ExpectNothingLeftToHeal(drawing);
}

// A drawing of eight outlines, each path many short curves (arcs, lines and Bézier curves of a
// few hundredths of a millimetre up), some subpaths closed and some running on into the next,
// imported and healed at the import's tolerance: every end and every removal lands exactly where
// the stored result has it (objects, names and coordinates to the last bit), and a second run
// finds nothing left to do.
TEST(GContourHealer, AnOutlineOfEightPathsHealsToItsStoredResult) {
    UiLanguageScope english(1); // the default names the dump counts in steps
    GGroup drawing("import");
    ImportAndHeal("svg_heal_8_paths.svg", drawing);
    ExpectDumpOfFixture(DefaultNamesAsSteps(DumpChildren(drawing, DumpDigits::Exact)),
                        "svg_heal_8_paths.healed.dump");
    ExpectNothingLeftToHeal(drawing);
}

} // namespace
