// The drawing symbols as they are drawn: the roughness symbol's legs, bar and circles and its
// turn, the edge symbol's mark, text placement and arrow, the tolerance frame's cells and the
// datum symbol's leader with its bend.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/fonts/GAFont.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "tests/drafting/SymbolTestSupport.h"

namespace {

constexpr double kTol = 1e-3;

void ExpectPoint(const GeoVec3& actual, double x, double y, const char* what) {
    EXPECT_NEAR(actual.x, x, kTol) << what;
    EXPECT_NEAR(actual.y, y, kTol) << what;
}

// ---- Roughness -----------------------------------------------------------------------------

struct RoughnessTypeCase {
    const char* name;
    int type;
    size_t points;  // of the symbol's polyline
    bool bar;       // the polyline starts at A on the long leg
    size_t circles; // the circle of a removal-not-permitted symbol
};

// At H 3.5 the vertex is at the origin, the short leg ends at (-2.887, 5) and the long leg at
// (5.774, 10); without texts the horizontal line has length 0.
TEST(RoughnessSymbol, LegsBarAndCircleAtDefaultHeight) {
    const RoughnessTypeCase cases[] = {
        {"basic symbol: B, C, D, E", 0, 4, false, 0},
        {"material removal required closes the V with a bar from A", 1, 5, true, 0},
        {"removal not permitted adds the circle touching both legs", 2, 4, false, 1},
        {"an unknown type draws the basic symbol", 7, 4, false, 0},
    };
    for (const RoughnessTypeCase& row : cases) {
        SCOPED_TRACE(row.name);
        GRoughness symbol(GeoAxesInitIdentity(), "r");
        symbol.SetType(row.type);
        SymbolDevice device;
        symbol.UpdateGeometry(device);
        ASSERT_EQ(device.polylines.size(), 1u);
        const std::vector<GeoVec3>& line = device.polylines[0];
        ASSERT_EQ(line.size(), row.points);
        size_t at = 0;
        if (row.bar)
            ExpectPoint(line[at++], 2.887, 5.0, "A on the long leg");
        ExpectPoint(line[at++], -2.887, 5.0, "B, end of the short leg");
        ExpectPoint(line[at++], 0.0, 0.0, "C, the vertex");
        ExpectPoint(line[at++], 5.774, 10.0, "D, end of the long leg");
        ExpectPoint(line[at], 5.774, 10.0, "E: a line of length 0");
        ASSERT_EQ(device.segments.size(), row.circles);
        if (row.circles == 1) {
            ExpectPoint(device.segments[0].Center(), 0.0, 4.0, "circle centre");
            EXPECT_NEAR(device.segments[0].Radius(), 2.0, kTol);
        }
        ExpectPoint(symbol.HandlePoint(), 5.774, 10.0, "handle 2 at D");
    }
}

// The all-around circle of radius 0.2 h sits at the corner of the long leg and the line.
TEST(RoughnessSymbol, AllAroundCircleAtTheCorner) {
    GRoughness symbol(GeoAxesInitIdentity(), "r");
    symbol.SetAllAround(true);
    SymbolDevice device;
    symbol.UpdateGeometry(device);
    ASSERT_EQ(device.segments.size(), 1u);
    ExpectPoint(device.segments[0].Center(), 5.774, 10.0, "corner D");
    EXPECT_NEAR(device.segments[0].Radius(), 1.0, kTol);
}

// The horizontal line carries the wider of the lower text and the treatment, which stands
// 0.2 h further right, plus the gap along the leg.
TEST(RoughnessSymbol, LineLengthTakesTheWiderOfTreatmentAndLowerText) {
    GRoughness symbol(GeoAxesInitIdentity(), "r");
    symbol.SetTreat("ab");
    symbol.SetRzTexts("x", "");
    SymbolDevice device;
    symbol.UpdateGeometry(device);
    const GAFont font(3.5);
    const double o = 0.3 * std::tan(std::numbers::pi / 6.0);
    const double expected =
        std::max(font.LineWidth("ab") + 1.0, static_cast<double>(font.LineWidth("x"))) + o;
    EXPECT_NEAR(symbol.LineLength(), expected, 1e-4);
}

// The strokes of the text of a symbol, relative to their first point: the shape of the text
// whatever its place.
std::vector<GeoVec3> TextShape(GRoughness& symbol) {
    SymbolDevice device;
    symbol.UpdateGeometry(device);
    std::vector<GeoVec3> shape;
    // The last polyline is the symbol itself; the ones before it are the text's strokes.
    for (size_t i = 0; i + 1 < device.polylines.size(); ++i)
        for (const GeoVec3& p : device.polylines[i])
            shape.push_back(p - device.polylines[0][0]);
    return shape;
}

// Dragging handle 2 below the surface line turns the symbol by 180 degrees; its texts are
// turned back, so they read as before (same strokes, only moved). Dragging it above again
// turns it back.
TEST(RoughnessSymbol, HandleTwoBelowTheSurfaceTurnsItWithUprightTexts) {
    GRoughness symbol(GeoAxesInitAt({10, 20, 0}), "r");
    symbol.SetRaTexts("R7", "");
    const std::vector<GeoVec3> upright = TextShape(symbol);
    ASSERT_FALSE(upright.empty());

    symbol.SetActiveHandle(2);
    GHandleDrag drag;
    drag.inputPoint = GeoVec3{12, 12, 0};
    symbol.TrackHandle(drag);
    ASSERT_TRUE(symbol.IsTurned());
    ExpectPoint(symbol.Frame().xAxis, -1.0, 0.0, "X axis turned");
    ExpectPoint(symbol.Frame().yAxis, 0.0, -1.0, "Y axis turned");
    const std::vector<GeoVec3> turned = TextShape(symbol);
    ASSERT_EQ(turned.size(), upright.size());
    for (size_t i = 0; i < turned.size(); ++i)
        ExpectPoint(turned[i], upright[i].x, upright[i].y, "the text reads the same way");
    SymbolDevice device;
    symbol.UpdateGeometry(device);
    ExpectPoint(device.polylines.back()[0], 10 + 2.887, 20 - 5.0, "the short leg hangs below");

    drag.inputPoint = GeoVec3{12, 10, 0};
    symbol.TrackHandle(drag);
    EXPECT_TRUE(symbol.IsTurned()) << "further below is above the turned symbol's surface";
    drag.inputPoint = GeoVec3{12, 30, 0};
    symbol.TrackHandle(drag);
    EXPECT_FALSE(symbol.IsTurned()) << "back above the surface";
    ExpectPoint(symbol.Frame().yAxis, 0.0, 1.0, "upright again");
}

// Dragging handle 1 onto a line at 30 degrees lays the reading direction along it to +x;
// onto a guide the axes become the model's.
TEST(RoughnessSymbol, HandleOneAlignsWithTheCurveUnderIt) {
    GRoughness symbol(GeoAxesInitIdentity(), "r");
    symbol.SetActiveHandle(1);
    GHandleDrag drag;
    drag.inputPoint = GeoVec3{5, 3, 0};
    const GeoVec3 down{-std::cos(std::numbers::pi / 6.0), -std::sin(std::numbers::pi / 6.0), 0};
    drag.segment = GeoSegMakeLine(GeoVec3{10, 10, 0} + down * 20.0, GeoVec3{10, 10, 0});
    drag.segment.Reverse();
    symbol.TrackHandle(drag);
    ExpectPoint(symbol.Frame().xAxis, std::cos(std::numbers::pi / 6.0), 0.5, "along the line, to +x");
    EXPECT_NEAR(drag.segment.DistanceTo(symbol.Frame().origin), 0.0, kTol) << "on the line";

    drag.categoryBits = 0x20000;
    symbol.TrackHandle(drag);
    ExpectPoint(symbol.Frame().xAxis, 1.0, 0.0, "a guide gives the model's axes");
}

// Mirroring in a vertical line keeps the symbol upright; in a horizontal line it turns it.
TEST(RoughnessSymbol, MirrorMovesThePlaceNotTheDrawing) {
    GRoughness vertical(GeoAxesInitAt({10, 0, 0}), "r");
    vertical.Mirror(GeoGrd(GeoVec3{0, 0, 0}, GeoVec3{0, 1, 0}));
    ExpectPoint(vertical.Frame().origin, -10.0, 0.0, "origin mirrored");
    ExpectPoint(vertical.Frame().xAxis, 1.0, 0.0, "still reading to +x");
    ExpectPoint(vertical.Frame().yAxis, 0.0, 1.0, "still upright");
    GRoughness horizontal(GeoAxesInitAt({0, 10, 0}), "r");
    horizontal.Mirror(GeoGrd(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}));
    ExpectPoint(horizontal.Frame().origin, 0.0, -10.0, "origin mirrored");
    ExpectPoint(horizontal.Frame().yAxis, 0.0, -1.0, "upside down");
}

// ---- Edge symbol ---------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    GeoVec3 leader;
    int16_t align;
    std::vector<GeoVec3> mark; // vertical arm end, corner, horizontal arm end
    int alignH;
    int alignV;
    GeoVec3 textAt;
};

TEST(EdgeSymbol, MarkPointsAwayFromTheLeaderAndPlacesTheText) {
    const EdgeCase cases[] = {
        {"leader below left, corner text",
         {0, 0, 0},
         0,
         {{10, 15, 0}, {10, 10, 0}, {15, 10, 0}},
         0,
         32,
         {10.5, 10.5, 0}},
        {"leader to the right: the arm turns left, text right-aligned",
         {20, 0, 0},
         0,
         {{10, 15, 0}, {10, 10, 0}, {5, 10, 0}},
         2,
         32,
         {9.5, 10.5, 0}},
        {"origin below the leader, text beyond the vertical arm hangs below",
         {0, 20, 0},
         8,
         {{10, 5, 0}, {10, 10, 0}, {15, 10, 0}},
         1,
         4,
         {10, 4.5, 0}},
        {"text beyond the horizontal arm",
         {0, 0, 0},
         4,
         {{10, 15, 0}, {10, 10, 0}, {15, 10, 0}},
         0,
         8,
         {15.5, 10, 0}},
    };
    for (const EdgeCase& row : cases) {
        SCOPED_TRACE(row.name);
        GEdgeSym symbol(GeoAxesInitAt({10, 10, 0}), row.leader, "", "", "e");
        symbol.SetAlign(row.align);
        SymbolDevice device;
        symbol.UpdateGeometry(device);
        ASSERT_EQ(device.polylines.size(), 1u) << "the mark alone: no text";
        ASSERT_EQ(device.polylines[0].size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            ExpectPoint(device.polylines[0][i], row.mark[i].x, row.mark[i].y, "mark point");
        EXPECT_EQ(symbol.TextAlignH(), row.alignH);
        EXPECT_EQ(symbol.TextAlignV(), row.alignV);
        const GeoVec3 text = symbol.Frame().origin + symbol.TextOffset();
        ExpectPoint(text, row.textAt.x, row.textAt.y, "text position");
        ASSERT_EQ(device.endMarks.size(), 1u);
        ExpectPoint(device.endMarks[0].tip, row.leader.x, row.leader.y, "arrow at the leader point");
        EXPECT_EQ(device.endMarks[0].type, 1);
        // The arrowhead's base lies toward the origin, 5 (the arm length) from the tip.
        const GeoVec3 base = device.endMarks[0].tip - device.endMarks[0].back;
        EXPECT_NEAR(GeoVec3Distance(base, row.leader), 5.0, kTol);
        EXPECT_LT(GeoVec3Distance(base, symbol.Frame().origin),
                  GeoVec3Distance(row.leader, symbol.Frame().origin));
    }
}

// A rotated edge symbol turns its mark with the frame; the text offset stays along the model axes.
TEST(EdgeSymbol, RotatedMarkKeepsItsTextAlongTheModelAxes) {
    GEdgeSym symbol(GeoAxesFromAngle({10, 10, 0}, std::numbers::pi / 2.0), {0, 0, 0}, "a", "", "e");
    SymbolDevice device;
    symbol.UpdateGeometry(device);
    ExpectPoint(device.polylines[0][0], 5.0, 10.0, "vertical arm turned to -x");
    ExpectPoint(device.polylines[0][2], 10.0, 15.0, "horizontal arm turned to +y");
    ExpectPoint(symbol.TextOffset(), 0.5, 0.5, "text offset unturned");
}

// ---- Tolerance frame -----------------------------------------------------------------------

// At H 3.5 a value of one zero digit gives a symbol cell and a value cell of 7 each; a
// reference of four letters gives three datum cells, each 2H wide for one letter.
TEST(FormTolerance, CellsFollowTheTextsAndStopAtThreeDatums) {
    GFormTol frame(GeoVec3{0, 0, 0}, 0, "0", "", "f");
    frame.ComputeCells();
    ASSERT_EQ(frame.CellCount(), 4);
    const float expected[] = {3.5f, 7.0f, 10.5f, 14.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(frame.Cell(i), expected[i], 1e-5) << i;
    EXPECT_NEAR(frame.FrameLength(), 14.0, 1e-5);
    const double points[6][2] = {{0, -3.5}, {14, -3.5}, {14, 0}, {14, 3.5}, {0, 3.5}, {0, 0}};
    for (int i = 0; i < 6; ++i)
        ExpectPoint(frame.FramePoint(i), points[i][0], points[i][1], "frame point");

    frame.SetRef("A|B|C|D");
    frame.ComputeCells();
    EXPECT_EQ(frame.CellCount(), 10);
    EXPECT_NEAR(frame.FrameLength(), 14.0 + 3 * 7.0, 1e-4);

    SymbolDevice device;
    frame.UpdateGeometry(device);
    ASSERT_EQ(device.polygons.size(), 1u);
    EXPECT_EQ(device.lines.size(), 4u) << "the ends of every cell but the last";
}

// A reference that starts with '|' has no datum cells; SplitAtBar gives the pieces in order.
TEST(FormTolerance, EmptyPieceEndsTheDatumCells) {
    GFormTol frame(GeoVec3{0, 0, 0}, 0, "0", "|A", "f");
    frame.ComputeCells();
    EXPECT_EQ(frame.CellCount(), 4);
    std::string rest = "A|BC";
    EXPECT_EQ(SplitAtBar(rest), "A");
    EXPECT_EQ(rest, "BC");
    EXPECT_EQ(SplitAtBar(rest), "BC");
    EXPECT_EQ(rest, "");
}

// ---- Datum symbol --------------------------------------------------------------------------

struct DatumCase {
    const char* name;
    GeoVec3 origin;
    int last;
    std::vector<GeoVec3> leader; // the drawn polyline
    GeoVec3 square;
};

// Target (0, 0), leader up (pi / 2), H 3.5 (half side 3).
TEST(DatumSymbol, LeaderBendsOnlyForASquareBesideItsLine) {
    const DatumCase cases[] = {
        {"square on the leader line", {0, 20, 0}, 2, {{0, 0, 0}, {0, 17, 0}}, {0, 20, 0}},
        {"square beside the line: the leader bends at (0, 20)",
         {10, 20, 0},
         3,
         {{0, 0, 0}, {0, 20, 0}, {7, 20, 0}},
         {10, 20, 0}},
        {"bend within the half side: the square moves onto the line",
         {2, 20, 0},
         2,
         {{0, 0, 0}, {0, 17, 0}},
         {0, 20, 0}},
    };
    for (const DatumCase& row : cases) {
        SCOPED_TRACE(row.name);
        GTolTarget datum(GeoSeg(), GeoVec3{0, 0, 0}, row.origin, 'A', "d");
        SymbolDevice device;
        datum.UpdateGeometry(device);
        EXPECT_EQ(datum.LastPoint(), row.last);
        ASSERT_GE(device.polylines.size(), 1u);
        ASSERT_EQ(device.polylines[0].size(), row.leader.size());
        for (size_t i = 0; i < row.leader.size(); ++i)
            ExpectPoint(device.polylines[0][i], row.leader[i].x, row.leader[i].y, "leader point");
        ASSERT_EQ(device.polygons.size(), 1u);
        GeoVec3 centre;
        for (const GeoVec3& corner : device.polygons[0])
            centre = centre + corner * 0.25;
        ExpectPoint(centre, row.square.x, row.square.y, "square centre");
        ASSERT_EQ(device.endMarks.size(), 1u);
        EXPECT_EQ(device.endMarks[0].type, 5);
        ExpectPoint(device.endMarks[0].back, 0.0, -3.0, "triangle toward the square");
    }
}

// A leader at 30 degrees with the square on it turns the square by 30 degrees.
TEST(DatumSymbol, SquareTurnsWithASlantedLeader) {
    GTolTarget datum(GeoSeg(), GeoVec3{0, 0, 0}, GeoVec3{std::cos(0.5236), std::sin(0.5236), 0} * 20.0, 'B',
                     "d");
    datum.SetDirection(static_cast<float>(std::numbers::pi / 6.0));
    datum.ComputeLeader();
    EXPECT_EQ(datum.LastPoint(), 2);
    EXPECT_NEAR(GeoVec3AngleXY(datum.Frame().xAxis), std::numbers::pi / 6.0, 1e-4);
}

// Turning adds the angle to a direction; "no direction" (10 or more) stays none, so the leader
// stays vertical instead of pointing wherever 10 + angle radians points.
TEST(DatumSymbol, RotationTurnsOnlyARealDirection) {
    const GeoGrd axis(GeoVec3{0, 0, 0}, GeoVec3{0, 0, 1});
    GTolTarget slanted(GeoSeg(), GeoVec3{0, 0, 0}, GeoVec3{0, 20, 0}, 'A', "d");
    slanted.Rotate(axis, 0.5);
    EXPECT_NEAR(slanted.Direction(), std::numbers::pi / 2.0 + 0.5, 1e-5);

    GTolTarget vertical(GeoSeg(), GeoVec3{0, 0, 0}, GeoVec3{5, 20, 0}, 'A', "d");
    vertical.SetDirection(12.0f);
    vertical.Rotate(axis, 0.5);
    EXPECT_FLOAT_EQ(vertical.Direction(), 12.0f);
    vertical.ComputeLeader();
    EXPECT_NEAR(vertical.LeaderPoint(1).x, vertical.LeaderPoint(0).x, kTol) << "the leader is still vertical";
}

// Mirroring in the Y axis turns the direction pi/4 into 3 pi/4.
TEST(DatumSymbol, MirrorInTheYAxisMirrorsTheDirection) {
    GTolTarget datum(GeoSeg(), GeoVec3{1, 0, 0}, GeoVec3{5, 20, 0}, 'A', "d");
    datum.SetDirection(static_cast<float>(std::numbers::pi / 4.0));
    datum.Mirror(GeoGrd(GeoVec3{0, 0, 0}, GeoVec3{0, 1, 0}));
    EXPECT_NEAR(datum.Direction(), 3.0 * std::numbers::pi / 4.0, 1e-5);
    ExpectPoint(datum.LeaderPoint(0), -1.0, 0.0, "target mirrored");
}

// A datum placed on a horizontal line takes the line's normal: its leader is vertical.
TEST(DatumSymbol, DirectionIsTheNormalOfTheSegment) {
    const GeoSeg line = GeoSegMakeLine(GeoVec3{-10, 0, 0}, GeoVec3{10, 0, 0});
    GTolTarget datum(line, GeoVec3{0, 0, 0}, GeoVec3{0, 10, 0}, 'C', "d");
    EXPECT_NEAR(std::fabs(std::sin(datum.Direction())), 1.0, 1e-6);
    EXPECT_EQ(datum.GetLabel(), "C");
}

} // namespace
