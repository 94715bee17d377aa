// The geometry of the parallel-line strategies: scan-line fills of pockets with and without
// islands at several angles, the chaining of their cuts, steps that cannot advance, the turns
// beyond the stock outline, and the zig-zag over a face.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cnc/CNCLineFill.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

GeoBer Rectangle(double x0, double y0, double x1, double y1) {
    GeoSeg outline = GeoSegMakeRectangle({x0, y0, 0}, {x1, y1, 0});
    outline.MakeCounterClockwise();
    return GeoBer(outline);
}

// The rectangle with a clockwise rectangular hole.
GeoBer RectangleWithIsland(double x0, double y0, double x1, double y1, double ix0, double iy0, double ix1,
                           double iy1) {
    GeoBer region = Rectangle(x0, y0, x1, y1);
    GeoSeg island = GeoSegMakeRectangle({ix0, iy0, 0}, {ix1, iy1, 0});
    island.MakeCounterClockwise();
    island.Reverse();
    region.segments.push_back(island);
    return region;
}

// The position of a point across the scan direction d.
double Across(const GeoVec3& point, const GeoVec3& d) {
    return GeoVec3Dot(point, GeoVec3Cross(gUnitZ, d));
}

struct FillCase {
    const char* why;
    GeoBer region;
    double angle;
    double step;
};

// A diamond whose side corners lie exactly on the sixth scan line at step 2.
GeoBer DiamondWithCornersOnAScanLine() {
    const GeoVec3 corners[] = {{20, 0, 0}, {30, 10.01, 0}, {20, 20.02, 0}, {10, 10.01, 0}, {20, 0, 0}};
    return GeoBer(GeoSegMakePolyline(corners));
}

std::vector<FillCase> FillCases() {
    return {
        {"diamond with corners on a scan line", DiamondWithCornersOnAScanLine(), 0.0, 2.0},
        {"rectangle along X", Rectangle(3.6, 3.6, 36.4, 16.4), 0.0, 2.0},
        {"rectangle at 30 degrees", Rectangle(0, 0, 40, 20), 30.0, 1.5},
        {"rectangle along Y", Rectangle(0, 0, 40, 20), 90.0, 2.5},
        {"rectangle at 135 degrees", Rectangle(0, 0, 40, 20), 135.0, 3.0},
        {"island in a rectangle", RectangleWithIsland(0, 0, 40, 20, 15, 7, 25, 13), 0.0, 2.0},
        {"island at 45 degrees", RectangleWithIsland(0, 0, 40, 20, 15, 7, 25, 13), 45.0, 2.0},
        {"circle", GeoBer(GeoSegMakeCircle({10, 5, 0}, 8.0)), 0.0, 1.0},
    };
}

} // namespace

TEST(CNCLineFill, CutsLieInsideTheRegionOnLinesOneStepApartAndAlternate) {
    for (FillCase& row : FillCases()) {
        SCOPED_TRACE(row.why);
        const GeoVec3 d = CNCScanDirection(row.angle);
        double s0 = 0.0;
        double s1 = 0.0;
        ASSERT_TRUE(RegionExtentAcross(row.region, d, s0, s1));
        const GeoBer original = row.region;
        const CNCAxisSeqList sequences = CNCScanRegionByLines(row.region, d, row.step, {0, 0, 0});
        ASSERT_FALSE(sequences.empty());
        double lowest = gInfinite;
        double highest = -gInfinite;
        for (const auto& sequence : sequences) {
            int previousLine = -1;
            GeoVec3 previousDirection = gZeroVector;
            for (const CNCPassNode* node = sequence->Head(); node; node = node->next.get()) {
                const GeoVec3 a = node->pass.StartPoint();
                const GeoVec3 b = node->pass.EndPoint();
                EXPECT_TRUE(original.ContainsSegment(node->pass))
                    << a.x << "," << a.y << " " << b.x << "," << b.y;
                const double across = Across(a, d);
                EXPECT_NEAR(Across(b, d), across, 1e-9) << "a cut runs along its scan line";
                const double lines = (across - s0 - kCNCFirstLineInset) / row.step;
                EXPECT_NEAR(lines, std::round(lines), 1e-6) << "scan lines lie whole steps from the first";
                EXPECT_NEAR(std::round(lines), node->lineIndex, 1e-9);
                // The first line runs along -d, the next along +d.
                const double sense = GeoVec3Dot(b - a, d) > 0 ? 1.0 : -1.0;
                EXPECT_EQ(sense, node->lineIndex % 2 == 1 ? 1.0 : -1.0);
                if (previousLine >= 0) {
                    EXPECT_EQ(node->lineIndex, previousLine + 1) << "a sequence takes one cut per line";
                    EXPECT_LT(GeoVec3Dot(previousDirection, b - a), 0.0) << "zig-zag";
                    if (node->link.IsValid()) {
                        EXPECT_LT(GeoBerDistanceXY(original, node->link.MidPoint()), 1e-6)
                            << "links follow the boundary";
                    }
                }
                lowest = std::min(lowest, across);
                highest = std::max(highest, across);
                previousLine = node->lineIndex;
                previousDirection = b - a;
            }
        }
        EXPECT_NEAR(lowest, s0 + kCNCFirstLineInset, 1e-9) << "the first line lies just inside the edge";
        EXPECT_LT(highest, s1);
        EXPECT_GT(highest, s1 - row.step - 1e-9) << "the last line lies within a step of the far edge";
    }
}

TEST(CNCLineFill, EveryPointOfTheRegionLiesWithinAStepOfACut) {
    for (FillCase& row : FillCases()) {
        SCOPED_TRACE(row.why);
        const GeoVec3 d = CNCScanDirection(row.angle);
        const GeoBer original = row.region;
        const CNCAxisSeqList sequences = CNCScanRegionByLines(row.region, d, row.step, {0, 0, 0});
        std::vector<GeoSeg> cuts;
        for (const auto& sequence : sequences)
            for (const CNCPassNode* node = sequence->Head(); node; node = node->next.get())
                cuts.push_back(node->pass);
        const GeoBox3 box = original.BoundingBox3();
        for (double x = box.xmin; x <= box.xmax; x += 0.37) {
            for (double y = box.ymin; y <= box.ymax; y += 0.37) {
                const GeoVec3 p{x, y, 0};
                if (original.PointSide(p) <= 0)
                    continue;
                double nearest = gInfinite;
                for (const GeoSeg& cut : cuts)
                    nearest = std::min(nearest, cut.DistanceTo(p));
                EXPECT_LE(nearest, row.step + 1e-6) << "uncovered at " << x << "," << y;
            }
        }
    }
}

TEST(CNCLineFill, CutsOnEitherSideOfAnIslandFormSeparateSequences) {
    GeoBer region = RectangleWithIsland(0, 0, 40, 20, 15, 7, 25, 13);
    const CNCAxisSeqList sequences = CNCScanRegionByLines(region, gUnitX, 2.0, {0, 0, 0});
    ASSERT_GE(sequences.size(), 2u);
    int previousFirstLine = -1;
    for (const auto& sequence : sequences) {
        // No sequence holds cuts on both sides of the island at once.
        bool left = false;
        bool right = false;
        for (const CNCPassNode* node = sequence->Head(); node; node = node->next.get()) {
            const double y = node->pass.StartPoint().y;
            if (y <= 7 || y >= 13)
                continue;
            const double xMid = node->pass.MidPoint().x;
            left = left || xMid < 15;
            right = right || xMid > 25;
        }
        EXPECT_FALSE(left && right);
        // Emitted in the order of their first scan line.
        EXPECT_GE(sequence->Head()->lineIndex, previousFirstLine);
        previousFirstLine = sequence->Head()->lineIndex;
    }
}

// The scan starts each loop where the first line that meets it crosses it, so a cut ends at the
// loop's start and end point; the link along the wall from there to the next line must take
// the short way past that point. Taking the other end of the loop's parameter range sends it
// the long way round the loop, where it crosses the line just cut and is dropped: the tool
// lifts and enters again (one more sequence). Every link joins neighbouring lines and is no
// longer than the wall between them (2 on the rectangle's sides at step 2, 2.83 at 45 degrees).
TEST(CNCLineFill, LinksPastTheLoopsStartTakeTheShortWay) {
    struct Case {
        const char* why;
        GeoBer region;
        size_t sequences;
    };
    const Case cases[] = {
        {"rectangle", Rectangle(0, 0, 40, 20), 1},
        {"diamond", DiamondWithCornersOnAScanLine(), 1},
        {"island, one sequence on each side", RectangleWithIsland(0, 0, 40, 20, 15, 7, 25, 13), 2}};
    for (const Case& row : cases) {
        for (const double angle : {0.0, 45.0, 90.0, 180.0, 270.0}) {
            SCOPED_TRACE(testing::Message() << row.why << ", angle " << angle);
            GeoBer region = row.region;
            const CNCAxisSeqList sequences =
                CNCScanRegionByLines(region, CNCScanDirection(angle), 2.0, {0, 0, 0});
            EXPECT_EQ(sequences.size(), row.sequences);
            for (const auto& sequence : sequences) {
                for (const CNCPassNode* node = sequence->Head(); node; node = node->next.get()) {
                    if (node == sequence->Head())
                        continue;
                    ASSERT_TRUE(node->link.IsValid()) << "every later cut of a sequence is linked";
                    EXPECT_LT(node->link.Length(), 2.0 * 2.0)
                        << "link from " << node->link.StartPoint().x << "," << node->link.StartPoint().y;
                }
            }
        }
    }
}

TEST(CNCLineFill, StepsThatCannotAdvanceGiveNoCuts) {
    const double steps[] = {0.0,
                            -1.0,
                            1e-9,
                            CNCUndefined,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (double step : steps) {
        SCOPED_TRACE(step);
        GeoBer region = Rectangle(0, 0, 40, 20);
        EXPECT_TRUE(CNCScanRegionByLines(region, gUnitX, step, {0, 0, 0}).empty());
        EXPECT_TRUE(CNCFaceZigZag(region, gUnitX, step).pieces.empty());
    }
}

TEST(CNCLineFill, ScanHitsCompareByTheirPlaceOnTheLine) {
    ScanHit a;
    ScanHit b;
    struct Case {
        double a;
        double b;
        int expected;
    };
    const Case cases[] = {{1.0, 2.0, -1}, {2.0, 1.0, 1}, {-3.5, -3.5, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.a);
        a.lineParam = row.a;
        b.lineParam = row.b;
        EXPECT_EQ(CompareScanHits(a, b), row.expected);
    }
}

TEST(CNCLineFill, LineSpanAndExtentOfARegion) {
    const GeoBer region = RectangleWithIsland(0, 0, 40, 20, 15, 7, 25, 13);
    double lo = 0.0;
    double hi = 0.0;
    ASSERT_TRUE(LineSpanInRegion(GeoSegMakeLine({-5, 10, 0}, {-4, 10, 0}), region, lo, hi));
    EXPECT_NEAR(lo, 5.0, 1e-9);
    EXPECT_NEAR(hi, 45.0, 1e-9);
    EXPECT_FALSE(LineSpanInRegion(GeoSegMakeLine({-5, 30, 0}, {-4, 30, 0}), region, lo, hi));

    const GeoBer circle(GeoSegMakeCircle({10, 5, 0}, 8.0));
    ASSERT_TRUE(RegionExtentAcross(circle, CNCScanDirection(45.0), lo, hi));
    const double centre = GeoVec3Dot({10, 5, 0}, GeoVec3Cross(gUnitZ, CNCScanDirection(45.0)));
    EXPECT_NEAR(lo, centre - 8.0, 1e-9);
    EXPECT_NEAR(hi, centre + 8.0, 1e-9);
    EXPECT_FALSE(RegionExtentAcross(GeoBer(), gUnitX, lo, hi));
}

// ---- Turns beyond the stock -------------------------------------------------------------------

TEST(CNCLineFill, TurnsAtTheStockEdgeAreHalfCirclesOutsideIt) {
    const GeoBer stock = Rectangle(-2, -2, 52, 32);
    GeoSeg cut = GeoSegMakeLine({10, 0, 0}, {52, 0, 0});
    GeoSeg link = GeoSegMakeLine({52, 0, 0}, {52, 2, 0});
    GeoSeg next = GeoSegMakeLine({52, 2, 0}, {10, 2, 0});
    ASSERT_TRUE(TurnAtStockEdge(link, cut, next, stock));
    ASSERT_TRUE(link.IsCircle());
    EXPECT_NEAR(link.Radius(), 1.0, 1e-9);
    EXPECT_GT(link.MidPoint().x, 52.5);
    EXPECT_VEC_NEAR(link.StartPoint(), cut.EndPoint(), 1e-9);
    EXPECT_VEC_NEAR(link.EndPoint(), next.StartPoint(), 1e-9);
}

TEST(CNCLineFill, NoTurnWhereItWouldComeBackInside) {
    // A stock outline with a tooth beyond its right edge, between two scan lines: both cut ends
    // lie on the outline, but a half circle beyond them would run through the tooth.
    const GeoVec3 corners[] = {{0, -5, 0},   {50, -5, 0}, {50, 0.8, 0}, {52, 0.8, 0}, {52, 1.2, 0},
                               {50, 1.2, 0}, {50, 30, 0}, {0, 30, 0},   {0, -5, 0}};
    const GeoBer stock(GeoSegMakePolyline(corners));
    struct Case {
        const char* why;
        GeoVec3 a;
        GeoVec3 b;
        GeoVec3 c;
        GeoVec3 d;
        const GeoBer* outline;
    };
    const GeoBer pocket = Rectangle(0, 0, 60, 30);
    const Case cases[] = {
        {"turn through a tooth of the stock", {10, 0, 0}, {50, 0, 0}, {50, 2, 0}, {10, 2, 0}, &stock},
        {"ends inside the area, off its outline", {10, 5, 0}, {40, 5, 0}, {40, 7, 0}, {10, 7, 0}, &pocket},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GeoSeg cut = GeoSegMakeLine(row.a, row.b);
        GeoSeg link = GeoSegMakeLine(row.b, row.c);
        GeoSeg next = GeoSegMakeLine(row.c, row.d);
        EXPECT_FALSE(TurnAtStockEdge(link, cut, next, *row.outline));
        EXPECT_TRUE(link.IsLine());
        EXPECT_VEC_NEAR(cut.EndPoint(), row.b, 1e-12);
        EXPECT_VEC_NEAR(next.StartPoint(), row.c, 1e-12);
    }
}

// ---- Face zig-zag -----------------------------------------------------------------------------

TEST(CNCFaceZigZag, RectangularFaceTurnsWithHalfCirclesBeyondTheFarEnds) {
    const GeoBer face = Rectangle(-2, -2, 102, 52);
    const double step = 15.0;
    const CNCFacePath path = CNCFaceZigZag(face, gUnitX, step);
    ASSERT_FALSE(path.pieces.empty());
    EXPECT_VEC_NEAR(path.start, GeoVec3(-2 - step, -2 + kCNCFirstLineInset, 0), 1e-9);
    EXPECT_VEC_NEAR(path.direction, gUnitX, 1e-12);
    GeoVec3 at = path.start;
    std::vector<double> lineHeights;
    for (const GeoSeg& piece : path.pieces) {
        EXPECT_VEC_NEAR(piece.StartPoint(), at, 1e-9) << "the path is continuous";
        at = piece.EndPoint();
        if (piece.IsLine()) {
            EXPECT_NEAR(piece.StartPoint().y, piece.EndPoint().y, 1e-9) << "cuts run along the lines";
            lineHeights.push_back(piece.StartPoint().y);
        } else {
            ASSERT_TRUE(piece.IsCircle());
            EXPECT_NEAR(piece.Radius(), 0.5 * step, 1e-9);
            const double xCentre = piece.Center().x;
            EXPECT_TRUE(std::fabs(xCentre - 102) < 1e-9 || std::fabs(xCentre + 2) < 1e-9) << xCentre;
            EXPECT_FALSE(face.PointSide(piece.MidPoint()) > 0) << "turns lie outside the face";
        }
    }
    ASSERT_GE(lineHeights.size(), 2u);
    for (size_t k = 1; k < lineHeights.size(); ++k)
        EXPECT_NEAR(lineHeights[k] - lineHeights[k - 1], step, 1e-9);
    // The far band is covered: the last line lies beyond the face's top minus half a step, and its
    // cut ends half a step past the far end.
    EXPECT_GT(lineHeights.back(), 52 - 0.5 * step);
    const double lastX = path.pieces.back().EndPoint().x;
    EXPECT_TRUE(std::fabs(lastX - (102 + 0.5 * step)) < 1e-9 || std::fabs(lastX - (-2 - 0.5 * step)) < 1e-9)
        << lastX;
}

TEST(CNCFaceZigZag, AGapAcrossTheLinesIsBridgedOutsideTheFace) {
    GeoBer face = Rectangle(0, 0, 50, 10);
    GeoSeg upper = GeoSegMakeRectangle({0, 40, 0}, {50, 50, 0});
    upper.MakeCounterClockwise();
    face.segments.push_back(upper);
    const double step = 4.0;
    const CNCFacePath path = CNCFaceZigZag(face, gUnitX, step);
    ASSERT_FALSE(path.pieces.empty());
    bool bridged = false;
    for (const GeoSeg& piece : path.pieces) {
        // No piece crosses the gap between the faces inside their x range.
        if (piece.IsLine() && std::fabs(piece.StartPoint().x - piece.EndPoint().x) < 1e-9) {
            bridged = true;
            EXPECT_TRUE(piece.StartPoint().x > 50 || piece.StartPoint().x < 0) << piece.StartPoint().x;
        }
    }
    EXPECT_TRUE(bridged);
    EXPECT_GT(path.pieces.back().EndPoint().y, 50 - 0.5 * step) << "the upper face is covered to its top";
}
