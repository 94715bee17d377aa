// The edge passes judged by the profile they cut: the tool's corner on the chamfer slope or on the
// fillet's quarter circle, pass order by the direction setting, the V-tool's levels, the step over
// that cannot be zero, and the smallest curvature radius of a contour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "cnc/CNCEdgePasses.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

// Where a pass puts the tool, seen in the section across the edge: `inside` is how far the
// tool's side (its flat part's end) reaches past the contour into the part, `z` its tip height.
struct ToolSection {
    double inside;
    double z;
};

// The loops were offset by side x reduce before (positive offsets lie left of a loop's travel,
// the tool's side is `side`); the pass adds its own offset. The tool centre then lies
// reduce + offset x side from the contour toward the tool's side.
ToolSection SectionOf(const CNCEdgeSetup& setup, const CNCEdgePass& pass, double flat) {
    const double outside = setup.reduce + pass.offset * setup.side;
    return {flat - outside, pass.depth};
}

CNCEdgeSetup EdgeSetupOf(int dirz, double side, double reduce, double step) {
    CNCEdgeSetup setup;
    setup.top = -1.5;
    setup.mstart = 0.5;
    setup.stepOver = step;
    setup.dirz = dirz;
    setup.side = side;
    setup.reduce = reduce;
    return setup;
}

} // namespace

TEST(CNCEdgePasses, ChamferPassesPutTheToolCornerOnTheSlope) {
    struct Case {
        const char* why;
        int dirz;
        double side;
        double flat;
        double corner;
        double width;
        double height;
        double step;
        double reduce;
    };
    const Case cases[] = {
        {"flat tool, 45 degrees, bottom-up, outside", 2, -1.0, 3.0, 0.0, 1.0, 1.0, 0.25, 3.0},
        {"flat tool, top-down, inside", 1, 1.0, 3.0, 0.0, 1.0, 1.0, 0.25, 3.0},
        {"flat tool, steep chamfer", 2, 1.0, 2.0, 0.0, 0.5, 2.0, 0.1, 2.0},
        {"rounded tool", 2, -1.0, 2.0, 1.0, 2.0, 1.0, 0.3, 3.0},
        {"rounded tool, top-down", 1, 1.0, 1.5, 0.5, 1.5, 1.5, 0.2, 2.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const CNCEdgeSetup setup = EdgeSetupOf(row.dirz, row.side, row.reduce, row.step);
        const CNCEdgeSeries series = EdgeProfileSeries(setup, row.flat, row.corner, row.width, row.height);
        const int expected = static_cast<int>(std::floor(row.width / row.step + 1e-9));
        ASSERT_EQ(static_cast<int>(series.passes.size()), expected);
        EXPECT_NEAR(series.feedStartZ, setup.top + setup.mstart + (row.dirz == 1 ? row.height : 0.0), 1e-12);
        double previousZ = row.dirz == 2 ? -gInfinite : gInfinite;
        for (const CNCEdgePass& pass : series.passes) {
            const ToolSection tool = SectionOf(setup, pass, row.flat);
            // The chamfer plane runs from (inside 0, top - H) up to (inside W, top). The corner
            // circle's centre lies `corner` from the plane, on the waste side.
            const double cx = tool.inside;
            const double cz = tool.z + row.corner;
            const double nx = row.height;
            const double nz = -row.width;
            const double distance = (nx * cx + nz * (cz - (setup.top - row.height))) / std::hypot(nx, nz);
            EXPECT_NEAR(-distance, row.corner, 1e-9) << "pass at " << tool.inside << ", " << tool.z;
            EXPECT_LE(tool.z, setup.top + 1e-9);
            if (row.dirz == 2)
                EXPECT_GT(tool.z, previousZ) << "bottom-up";
            else
                EXPECT_LT(tool.z, previousZ) << "top-down";
            previousZ = tool.z;
        }
    }
}

TEST(CNCEdgePasses, NothingForATinyChamferOrAnUnknownDirection) {
    struct Case {
        const char* why;
        int dirz;
        double width;
        double height;
        bool vToolCuts; // the V-shaped tool does not look at the direction
    };
    const Case cases[] = {
        {"width 0.01", 2, 0.01, 1.0, false},
        {"height 0.005", 2, 1.0, 0.005, false},
        {"direction 0", 0, 1.0, 1.0, true},
        {"direction 3", 3, 1.0, 1.0, true},
        {"undefined width", 2, CNCUndefined, 1.0, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const CNCEdgeSetup setup = EdgeSetupOf(row.dirz, 1.0, 3.0, 0.25);
        EXPECT_TRUE(EdgeProfileSeries(setup, 3.0, 0.0, row.width, row.height).passes.empty());
        EXPECT_EQ(!EdgeChamferVToolSeries(setup, 3.0, 0.0, 90.0, row.width, row.height, -10.0, 0.1).empty(),
                  row.vToolCuts);
    }
}

TEST(CNCEdgePasses, StepOverIsNeverBelowOneHundredthOfAMillimetre) {
    struct Case {
        double step;
        double expected;
    };
    const Case cases[] = {{0.25, 0.25}, {0.0, 0.01},
                          {-1.0, 0.01}, {CNCUndefined, 0.01},
                          {0.01, 0.01}, {std::numeric_limits<double>::quiet_NaN(), 0.01}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.step);
        EXPECT_EQ(EdgeStepOver(row.step), row.expected);
    }
}

TEST(CNCEdgePasses, FilletPassesPutTheToolCornerOnTheQuarterCircle) {
    struct Case {
        const char* why;
        int dirz;
        double flat;
        double corner;
        double radius;
        double step;
    };
    const Case cases[] = {
        {"flat tool, bottom-up", 2, 3.0, 0.0, 2.0, 0.3},
        {"flat tool, top-down", 1, 3.0, 0.0, 2.0, 0.3},
        {"ball-cornered tool", 2, 2.0, 1.0, 3.0, 0.5},
        {"ball-cornered tool, top-down", 1, 2.0, 0.5, 1.0, 0.1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const CNCEdgeSetup setup = EdgeSetupOf(row.dirz, -1.0, 3.0, row.step);
        const CNCEdgeSeries series = EdgeFilletSeries(setup, row.flat, row.corner, row.radius);
        ASSERT_FALSE(series.passes.empty());
        EXPECT_NEAR(series.feedStartZ, setup.top + setup.mstart, 1e-12);
        // The fillet's quarter circle is centred R inside the contour and R below the top; the
        // corner circle of the tool touches it from outside.
        double previousZ = row.dirz == 2 ? -gInfinite : gInfinite;
        double previousAngle = -1.0;
        for (const CNCEdgePass& pass : series.passes) {
            const ToolSection tool = SectionOf(setup, pass, row.flat);
            const double cx = tool.inside - row.radius;
            const double cz = tool.z + row.corner - (setup.top - row.radius);
            EXPECT_NEAR(std::hypot(cx, cz), row.radius + row.corner, 1e-9);
            const double angle = std::atan2(cz, -cx);
            if (previousAngle >= 0.0) {
                EXPECT_LE(std::fabs(angle - previousAngle) * row.radius, row.step + 1e-9)
                    << "arc steps no larger than the step over";
            }
            previousAngle = angle;
            if (row.dirz == 2)
                EXPECT_GT(tool.z, previousZ);
            else
                EXPECT_LT(tool.z, previousZ);
            previousZ = tool.z;
        }
        // The series reaches the top of the edge (the quarter circle's end).
        const CNCEdgePass& highest = row.dirz == 2 ? series.passes.back() : series.passes.front();
        EXPECT_NEAR(highest.depth, setup.top, 1e-9);
    }
}

TEST(CNCEdgePasses, FilletCutterRunsAlongTheDiagonalToTheRadiusBelowTheTop) {
    const CNCEdgeSetup setup = EdgeSetupOf(2, 1.0, 2.0, 0.2);
    const double radius = 4.0;
    const CNCEdgeSeries series = EdgeRadiusCutterSeries(setup, 1.0, radius);
    ASSERT_FALSE(series.passes.empty());
    for (size_t k = 1; k < series.passes.size(); ++k) {
        const double dOffset = series.passes[k].offset - series.passes[k - 1].offset;
        const double dDepth = series.passes[k].depth - series.passes[k - 1].depth;
        EXPECT_NEAR(dOffset, dDepth, 1e-12) << "45 degrees";
        EXPECT_LE(std::fabs(dDepth), setup.stepOver + 1e-12);
        EXPECT_LT(dDepth, 0.0);
    }
    EXPECT_NEAR(series.passes.back().depth, setup.top - radius, 1e-9);
    EXPECT_TRUE(EdgeRadiusCutterSeries(setup, 1.0, 0.0).passes.empty());
    EXPECT_TRUE(EdgeFilletSeries(setup, 1.0, 0.0, 0.0).passes.empty());
}

TEST(CNCEdgePasses, VToolLevelsStepByTheUsableFlankAndSpreadTheirPasses) {
    // A 90-degree tool of diameter 6 with no tip: the usable flank is 0.8 x 3, and at 90 degrees
    // the depth step equals it. The chamfer is deeper than a step: the last level ends at its
    // bottom, with the tip on the face's foot.
    const CNCEdgeSetup setup = EdgeSetupOf(2, 1.0, 3.0, 0.25);
    const double width = 5.0;
    const double height = 5.0;
    const std::vector<CNCEdgeSeries> levels =
        EdgeChamferVToolSeries(setup, 3.0, 0.0, 90.0, width, height, -100.0, 0.1);
    ASSERT_EQ(levels.size(), 3u);
    const double g = 0.8 * 3.0;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        const CNCEdgeSeries& level = levels[i];
        ASSERT_FALSE(level.passes.empty());
        EXPECT_LE(level.passes.size(), 20u);
        const double z = std::max(setup.top - (i + 1.0) * g, setup.top - height);
        EXPECT_NEAR(level.passes.front().depth, z, 1e-9);
        EXPECT_NEAR(level.feedStartZ, z + setup.mstart, 1e-9);
        const double w = (height - i * g) * width / height;
        for (size_t k = 1; k < level.passes.size(); ++k) {
            const double spacing = std::fabs(level.passes[k].offset - level.passes[k - 1].offset);
            EXPECT_GE(spacing, w / 20.0 - 1e-9);
            EXPECT_LE(spacing, g + 1e-9);
        }
    }
}

TEST(CNCEdgePasses, MinimumCurvatureRadius) {
    const GeoSeg pieces[] = {
        GeoSegMakeLine({0, 0, 0}, {10, 0, 0}), GeoSegMakeArcXY(10, 2, 2, -0.5 * M_PI, 0.5 * M_PI),
        GeoSegMakeLine({10, 4, 0}, {0, 4, 0}), GeoSegMakeArcXY(0, 2, 2, 0.5 * M_PI, 1.5 * M_PI)};
    struct Case {
        const char* why;
        GeoBer region;
        double expected;
    };
    const Case cases[] = {
        {"no loop", GeoBer(), 1e8},
        {"rectangle: corners", GeoBer(GeoSegMakeRectangle({0, 0, 0}, {5, 3, 0})), 0.0},
        {"circle", GeoBer(GeoSegMakeCircle({0, 0, 0}, 5.0)), 5.0},
        {"slot of radius 2", GeoBer(GeoSegMakeCompound(pieces)), 2.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_NEAR(RegionMinCurvatureRadius(row.region), row.expected, 1e-9);
    }
}

namespace {

// The square (0, 0) - (10, 10), counter-clockwise, its corner at (10, 0) rounded by an arc of
// radius r about (10 - r, r): a corner piece 0.5 pi r long.
GeoSeg SquareWithRoundedCorner(double r) {
    const std::vector<GeoSeg> pieces = {
        GeoSegMakeLine({0, 0, 0}, {10 - r, 0, 0}),
        GeoSegMakeArcXY(10 - r, r, r, -0.5 * std::numbers::pi, 0.0),
        GeoSegMakeLine({10, r, 0}, {10, 10, 0}),
        GeoSegMakeLine({10, 10, 0}, {0, 10, 0}),
        GeoSegMakeLine({0, 10, 0}, {0, 0, 0}),
    };
    return GeoSegMakeCompound(pieces);
}

double ShortestPiece(const GeoSeg& loop) {
    double shortest = std::numeric_limits<double>::infinity();
    for (const GeoSeg& piece : loop.Explode())
        shortest = std::min(shortest, piece.Length());
    return shortest;
}

} // namespace

TEST(CNCEdgePasses, AShortCornerPieceMovesAwayFromTheMaterial) {
    const double r = 0.01;
    const GeoSeg pass = SquareWithRoundedCorner(r);
    const GeoVec3 corner{10, 0, 0};
    // Material inside the square (left of its travel): the pass turns toward it at the rounded
    // corner, and the corner becomes the square's own, outside the arc.
    const GeoSeg aroundMaterial = EdgePassWithoutShortPieces(pass, 0.05, true);
    EXPECT_GE(ShortestPiece(aroundMaterial), 0.05);
    EXPECT_NEAR(GeoVec3Distance(aroundMaterial.NearestPoint(corner), corner), 0.0, 1e-9);
    EXPECT_TRUE(GeoVec3Equal(aroundMaterial.StartPoint(), aroundMaterial.EndPoint()));
    // Material outside: the pass turns away from it there, and a chord cuts the corner off on
    // the arc's inner side, no nearer the material than the arc was.
    const GeoSeg awayFromMaterial = EdgePassWithoutShortPieces(pass, 0.05, false);
    EXPECT_GE(ShortestPiece(awayFromMaterial), 0.05);
    const GeoVec3 arcMiddle{10 - r + r * std::cos(0.25 * std::numbers::pi), r - r * std::sin(0.25 * std::numbers::pi), 0};
    const GeoVec3 nearest = awayFromMaterial.NearestPoint(arcMiddle);
    EXPECT_LT(nearest.x, arcMiddle.x);
    EXPECT_GT(nearest.y, arcMiddle.y);
    EXPECT_TRUE(GeoVec3Equal(awayFromMaterial.StartPoint(), awayFromMaterial.EndPoint()));
    // Nothing short: the pass as it was.
    EXPECT_EQ(EdgePassWithoutShortPieces(SquareWithRoundedCorner(1.0), 0.05, true).Explode().size(), 5u);
}
