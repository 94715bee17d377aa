// Picking the drawing symbols' handles and what dragging or transforming them changes: the
// tolerance frame's rotation handle, the datum target that wins over the square near it, the
// edge symbol's leader point moved alone, and scaling of the own text height.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "kernel/GeoGrd.h"
#include "model/GInteraction.h"
#include "tests/drafting/SymbolTestSupport.h"

namespace {

// A pick straight down through the point, with a pick box of the tolerance about it.
GObject* PickAt(GSymbol& symbol, double x, double y, double tolerance, PickHit& record) {
    SymbolDevice device;
    symbol.UpdateGeometry(device);
    symbol.GetBoxIn(GeoAxesInitIdentity());
    record.filterMask = kSymbolCategory;
    record.pickBox.AroundPoint(tolerance, GeoVec3{x, y, 0});
    return symbol.Pick(GeoGrd(GeoVec3{x, y, 10}, GeoVec3{0, 0, -1}), tolerance, record);
}

// Frame point 2, the middle of the right edge, is the rotation handle; dragging it turns the
// frame about its origin. Anywhere else on the frame is handle 3.
TEST(SymbolHandles, ToleranceFrameTurnsByItsRightEdge) {
    GFormTol frame(GeoVec3{0, 0, 0}, 0, "0", "", "f");
    PickHit record;
    ASSERT_EQ(PickAt(frame, 14.2, 0.1, 1.0, record), &frame);
    EXPECT_EQ(frame.ActiveHandle(), 2);
    EXPECT_NEAR(record.hitPoint.x, 14.0, 1e-6);

    GHandleDrag drag;
    drag.inputPoint = GeoVec3{0, 20, 0};
    frame.TrackHandle(drag);
    EXPECT_NEAR(GeoVec3AngleXY(frame.Frame().xAxis), std::numbers::pi / 2.0, 1e-9);
    EXPECT_NEAR(frame.Frame().origin.x, 0.0, 1e-12) << "turned about its origin";

    GFormTol other(GeoVec3{0, 0, 0}, 0, "0", "", "f");
    PickHit elsewhere;
    ASSERT_EQ(PickAt(other, 7.0, 2.0, 0.5, elsewhere), &other);
    EXPECT_EQ(other.ActiveHandle(), 3);
    drag.inputPoint = GeoVec3{0, 20, 0};
    other.TrackHandle(drag);
    EXPECT_NEAR(other.Frame().xAxis.x, 1.0, 1e-12) << "only the rotation handle turns it";
}

// The target point of a datum wins over the leader and the square lying near it.
TEST(SymbolHandles, DatumTargetWinsOverTheSquareNearIt) {
    GTolTarget datum(GeoSeg(), GeoVec3{0, 0, 0}, GeoVec3{0, 4, 0}, 'A', "d");
    PickHit record;
    ASSERT_EQ(PickAt(datum, 0.2, 0.1, 2.0, record), &datum);
    EXPECT_EQ(datum.ActiveHandle(), 1);
    EXPECT_NEAR(record.hitPoint.y, 0.0, 1e-6);
    PickHit square;
    ASSERT_EQ(PickAt(datum, 0.0, 4.0, 0.5, square), &datum);
    EXPECT_EQ(datum.ActiveHandle(), 2);
}

// With only its leader point selected an edge symbol moves that point alone; selected as a
// whole it moves with its origin.
TEST(SymbolHandles, EdgeLeaderPointMovesAlone) {
    GEdgeSym edge(GeoAxesInitAt({10, 10, 0}), {0, 0, 0}, "a", "", "e");
    edge.SetSelectionMark(1);
    TransformRequest move;
    move.kind = GDragMode::Move;
    move.moveVector = GeoVec3{3, 4, 0};
    edge.TransformSelected(move);
    EXPECT_NEAR(edge.LeaderPoint().x, 3.0, 1e-6);
    EXPECT_NEAR(edge.Frame().origin.x, 10.0, 1e-12) << "the mark stays";
    edge.SetSelectionMark(3);
    edge.TransformSelected(move);
    EXPECT_NEAR(edge.LeaderPoint().x, 6.0, 1e-6);
    EXPECT_NEAR(edge.Frame().origin.x, 13.0, 1e-12);
}

// Scaling by 2 doubles the own height; a symbol that is not local keeps the drafting height.
TEST(SymbolHandles, ScalingDoublesOnlyTheOwnHeight) {
    GRoughness symbol(GeoAxesInitAt({1, 1, 0}), "r");
    symbol.Scale(GeoVec3{0, 0, 0}, 2.0);
    EXPECT_FLOAT_EQ(symbol.OwnHeight(), 7.0f);
    EXPECT_FLOAT_EQ(symbol.TextHeight(), 3.5f) << "not local: the drafting default";
    EXPECT_NEAR(symbol.Frame().origin.x, 2.0, 1e-12);
    symbol.SetLocal(true);
    EXPECT_FLOAT_EQ(symbol.TextHeight(), 7.0f);
}

// A selected symbol shows its handle marks on the screen; its output (print, export) is the
// symbol alone.
TEST(SymbolHandles, OutputLeavesTheHandleMarksOut) {
    GEdgeSym edge(GeoAxesInitAt({10, 10, 0}), {0, 0, 0}, "", "", "e");
    edge.SetSelectionMark(3);
    SymbolDevice screen;
    edge.Draw(screen);
    EXPECT_EQ(screen.markers.size(), 2u) << "the leader point and the origin";
    SymbolDevice output;
    edge.Output(output);
    EXPECT_TRUE(output.markers.empty());
    EXPECT_EQ(output.polylines.size(), screen.polylines.size());
}

} // namespace
