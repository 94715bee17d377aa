// The store device records what is drawn on it; render templates take the record and replay
// it, triangles first, on any device.
#include "model/GStoreDevice.h"

#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GRenderTemplate.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// A closed regular polygon of n corners about the origin; clockwise when asked, as a hole.
GeoSeg RegularPolygon(int n, double radius, bool clockwise) {
    std::vector<GeoVec3> corners;
    // The loop runs to n inclusive, so the chain comes back to its first corner. Taking i modulo n
    // gives the last corner the angle 0 again; computed from 2 pi, its y would carry a rounding
    // error and the ends would not coincide exactly.
    for (int i = 0; i <= n; ++i) {
        const double angle = 2.0 * std::numbers::pi * (i % n) / n * (clockwise ? -1.0 : 1.0);
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0.0);
    }
    return GeoSegMakePolylineChain(corners);
}

} // namespace

TEST(GStoreDevice, LinesPolylinesAndPolygonsEachBecomeOnePolyline) {
    const GeoVec3 triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
    struct Row {
        const char* name;
        int kind; // 0 line, 1 polyline, 2 polygon, 3 infinite line
        int count;
        std::vector<GeoVec3> vertices;
    };
    // A polygon repeats its first point to close the outline, hence 4 vertices for 3 points. The
    // infinite line along x is cut off at 14560 on both sides of the origin. Only the polyline and
    // polygon cases use `count`.
    const Row rows[] = {
        {"polygon of 3 points records 4", 2, 3, {triangle[0], triangle[1], triangle[2], triangle[0]}},
        {"line records 2", 0, 2, {triangle[0], triangle[1]}},
        {"polyline records its points", 1, 3, {triangle[0], triangle[1], triangle[2]}},
        {"infinite line records the search range", 3, 2, {{-14560, 0, 0}, {14560, 0, 0}}},
        {"empty polygon records nothing", 2, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GStoreDevice store;
        switch (row.kind) {
        case 0:
            store.DrawLine(triangle[0], triangle[1]);
            break;
        case 1:
            store.DrawPolyline(row.count, triangle);
            break;
        case 2:
            store.DrawPolygon(row.count, triangle);
            break;
        default:
            store.DrawInfiniteLine(GeoGrd(gOrigin, gUnitX));
            break;
        }
        ASSERT_EQ(store.Vertices().size(), row.vertices.size());
        for (size_t i = 0; i < row.vertices.size(); ++i)
            EXPECT_VEC_NEAR(store.Vertices()[i], row.vertices[i], 1e-12);
        if (row.vertices.empty())
            EXPECT_TRUE(store.PolylineLengths().empty());
        else
            EXPECT_EQ(store.PolylineLengths(),
                      std::vector<int32_t>{static_cast<int32_t>(row.vertices.size())});
        EXPECT_TRUE(store.TriangleIndices().empty());
    }
}

TEST(GStoreDevice, PointsAndPenChangesAreNotRecorded) {
    GStoreDevice store;
    store.DrawPointMark(GeoVec3(1, 1, 0));
    store.DrawPixel(GeoVec3(1, 1, 0));
    // MoveTo and LineTo would together make a line, yet the store leaves the pair out of its
    // record. The colour does reach the device's pen, as the last check shows.
    store.MoveTo(GeoVec3(1, 1, 0));
    store.LineTo(GeoVec3(2, 1, 0));
    store.SetColour(GColour{1, 2, 3, 255});
    EXPECT_TRUE(store.Vertices().empty());
    EXPECT_EQ(store.GetPen().colour.r, 1);
}

TEST(GStoreDevice, RegionAddsItsLoopsAsPolylinesAndIndicesIntoItsOwnVertices) {
    GeoBer region(RegularPolygon(10, 10.0, false));
    region.segments.push_back(RegularPolygon(6, 4.0, true));
    GStoreDevice store;
    // The line goes in first so that the region's vertices start at 2. Indices counted from the
    // region's own first corner would fall below 2 and fail the range check.
    store.DrawLine(GeoVec3(-20, 0, 0), GeoVec3(-15, 0, 0));
    store.FillRegion(region);

    // The loops are stored without the repeated closing corner, as 10 and 6 points, though the
    // chains were built from 11 and 7. With the line's 2 points, indices into the region run from
    // 2 to 17.
    ASSERT_EQ(store.Vertices().size(), 2u + 16u);
    EXPECT_EQ(store.PolylineLengths(), (std::vector<int32_t>{2, 10, 6}));
    const std::vector<int32_t>& indices = store.TriangleIndices();
    ASSERT_FALSE(indices.empty());
    EXPECT_EQ(indices.size() % 3, 0u);
    for (const int32_t index : indices) {
        EXPECT_GE(index, 2);
        EXPECT_LE(index, 17);
    }
    // The loop points follow the line's points in the order of the loops.
    EXPECT_NEAR(GeoVec3Length(store.Vertices()[2]), 10.0, 1e-9);
    // Vertex 12 is 2 + 10, the first corner of the hexagon.
    EXPECT_NEAR(GeoVec3Length(store.Vertices()[12]), 4.0, 1e-9);
    // The triangles cover the ring: area of the decagon less the hexagon.
    double area = 0.0;
    for (size_t i = 0; i < indices.size(); i += 3) {
        const GeoVec3 a = store.Vertices()[indices[i]];
        const GeoVec3 b = store.Vertices()[indices[i + 1]];
        const GeoVec3 c = store.Vertices()[indices[i + 2]];
        // The area is signed, so a triangle wound clockwise would subtract from the sum instead of
        // adding to it.
        area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    // A regular polygon of n corners and radius r has the area n / 2 * r * r * sin(2 pi / n):
    // about 293.9 for the decagon and 41.6 for the hexagon, so the triangles must add up to about
    // 252.3.
    const double decagon = 0.5 * 10 * 100 * std::sin(2 * std::numbers::pi / 10);
    const double hexagon = 0.5 * 6 * 16 * std::sin(2 * std::numbers::pi / 6);
    EXPECT_NEAR(area, decagon - hexagon, 1e-9);
}

TEST(GStoreDevice, SegmentsThroughTheDeviceServicesRecordOnePolylineEach) {
    GStoreDevice store;
    store.DrawSegment(GeoSegMakeLine(gOrigin, GeoVec3(3, 4, 0)));
    store.FillClosedSegment(GeoSegMakeCircle(gOrigin, 5.0));
    ASSERT_EQ(store.PolylineLengths().size(), 2u);
    EXPECT_EQ(store.PolylineLengths()[0], 2);
    // The number of points on the circle depends on how finely it is divided, so it is taken from
    // the record. Unlike the loops of FillRegion, this outline repeats its first point at the end.
    const int32_t circle = store.PolylineLengths()[1];
    EXPECT_GT(circle, 4);
    EXPECT_EQ(static_cast<int32_t>(store.Vertices().size()), 2 + circle);
    EXPECT_VEC_NEAR(store.Vertices().back(), store.Vertices()[2], 1e-12) << "the filled outline is closed";
}

TEST(GStoreDevice, GrowsPastOneDrawingOfSixtyFiveThousandVertices) {
    // 70000 is above 65535, so a 16-bit count on the way would show up as a wrong size. The
    // polygon adds 3 + 1 vertices, which gives 70004.
    std::vector<GeoVec3> points(70000);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = GeoVec3(static_cast<double>(i), 0, 0);
    GStoreDevice store;
    store.DrawPolyline(static_cast<int>(points.size()), points.data());
    store.DrawPolygon(3, points.data());
    auto cached = GRenderTemplate::Create();
    EXPECT_TRUE(store.FillTemplate(cached.get()));
    EXPECT_EQ(cached->Vertices().size(), 70004u);
    EXPECT_EQ(cached->PolylineLengths(), (std::vector<int32_t>{70000, 4}));
    EXPECT_VEC_NEAR(cached->Vertices()[69999], GeoVec3(69999, 0, 0), 0.0);
}

TEST(GStoreDeviceFillTemplate, EmptiesTheStoreWithOrWithoutATemplate) {
    GStoreDevice store;
    store.DrawLine(gOrigin, gUnitX);
    EXPECT_TRUE(store.FillTemplate(nullptr));
    EXPECT_TRUE(store.Vertices().empty());
    EXPECT_TRUE(store.PolylineLengths().empty());

    // GStoreDeviceFillTemplate works on this shared instance. A drawing left in it would be added
    // to the next recording, so it has to be empty afterwards.
    GStoreDevice& shared = GStoreDeviceInstance();
    shared.DrawLine(gOrigin, gUnitY);
    auto cached = GRenderTemplate::Create();
    EXPECT_TRUE(GStoreDeviceFillTemplate(cached.get()));
    EXPECT_EQ(cached->Vertices().size(), 2u);
    EXPECT_TRUE(shared.Vertices().empty());
}

TEST(GStoreDeviceFillTemplate, ATemplateThatCannotTakeTheVerticesStillEmptiesTheStore) {
    // A render object whose vertex copy fails, as an allocation failure would make it.
    class VertexlessTemplate : public GRenderTemplate {
    public:
        bool SetVertices(int, const GeoVec3*) override {
            // The base call with a count of 0 empties the vertices, and `&& false` turns its
            // result into a failure whatever it was.
            return GRenderTemplate::SetVertices(0, nullptr) && false;
        }
    };
    GStoreDevice store;
    const GeoVec3 triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    store.DrawPolygon(3, triangle);
    VertexlessTemplate cached;
    EXPECT_FALSE(store.FillTemplate(&cached));
    EXPECT_TRUE(store.Vertices().empty());
    EXPECT_TRUE(store.PolylineLengths().empty());
    // Its lengths arrived without vertices: a replay draws nothing rather than reading them.
    EXPECT_EQ(cached.PolylineLengths().size(), 1u);
    RecordingDevice screen;
    cached.Replay(screen);
    EXPECT_TRUE(screen.calls.empty());
}

// ---- Render templates ----------------------------------------------------------------------

TEST(GRenderTemplate, ReplaysTrianglesFirstThenPolylines) {
    GeoBer region(RegularPolygon(4, 1.0, false));
    GStoreDevice store;
    // The line is recorded before the region, so triangles that come first in the replay show that
    // it does not follow the recording order.
    store.DrawLine(GeoVec3(5, 0, 0), GeoVec3(6, 0, 0));
    store.FillRegion(region);
    auto cached = GRenderTemplate::Create();
    store.FillTemplate(cached.get());

    RecordingDevice screen;
    cached->Replay(screen);
    ASSERT_EQ(screen.Count(CallKind::Fill), 2) << "a square is two triangles";
    EXPECT_EQ(screen.calls[0].kind, CallKind::Fill);
    EXPECT_EQ(screen.calls[1].kind, CallKind::Fill);
    const std::vector<DrawnLine> lines = screen.Lines();
    // The square's outline holds 4 vertices and no closing point, which makes 3 lines.
    ASSERT_EQ(lines.size(), 1u + 3u) << "the line, then the square's open outline";
    EXPECT_VEC_NEAR(lines[0].from, GeoVec3(5, 0, 0), 0.0);
    EXPECT_EQ(screen.Count(CallKind::MoveTo), 2);
}

TEST(GRenderTemplate, ReplayDrawsInTheCallersPen) {
    GStoreDevice store;
    store.SetColour(GColour{9, 9, 9, 255});
    store.DrawLine(gOrigin, gUnitX);
    auto cached = GRenderTemplate::Create();
    store.FillTemplate(cached.get());
    RecordingDevice screen;
    // The template takes over no colour from the store, so the pen set here before the replay is
    // the one the line must show.
    screen.SetColour(GColour{1, 2, 3, 255});
    cached->Replay(screen);
    ASSERT_EQ(screen.Lines().size(), 1u);
    EXPECT_EQ(screen.Lines()[0].pen.colour, (GColour{1, 2, 3, 255}));
}

TEST(GRenderTemplate, NeverReadsPastItsVertices) {
    const GeoVec3 vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Row {
        const char* name;
        int vertexCount;
        std::vector<int32_t> lengths;
        std::vector<int32_t> indices;
        int fills;
        int polylines;
    };
    // The last two columns are the fills and polylines expected. With 3 vertices and the lengths 2
    // and 2, the first polyline takes vertices 0 and 1; the second would need 2 and 3, and 3 is
    // missing. Likewise the triple 0, 2, 3 is skipped while 0, 1, 2 is still drawn.
    const Row rows[] = {
        {"four vertices and length 4: one polyline", 4, {4}, {}, 0, 1},
        {"with indices 0 1 2 the triangle comes first", 4, {4}, {0, 1, 2}, 1, 1},
        {"no vertices: nothing even with lengths and indices", 0, {4}, {0, 1, 2}, 0, 0},
        {"a length past the vertices ends the polylines", 3, {2, 2}, {}, 0, 1},
        {"a triangle naming a missing vertex is left out", 3, {3}, {0, 1, 2, 0, 2, 3}, 1, 1},
        {"a negative index is left out", 4, {}, {0, -1, 2}, 0, 0},
        {"an incomplete index triple is left out", 4, {}, {0, 1}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GRenderTemplate cached;
        EXPECT_TRUE(cached.SetVertices(row.vertexCount, vertices));
        EXPECT_TRUE(cached.SetPolylineLengths(static_cast<int>(row.lengths.size()), row.lengths.data()));
        EXPECT_TRUE(cached.SetTriangleIndices(static_cast<int>(row.indices.size()), row.indices.data()));
        RecordingDevice screen;
        cached.Replay(screen);
        EXPECT_EQ(screen.Count(CallKind::Fill), row.fills);
        // A replayed polyline starts with one MoveTo, so counting these counts the polylines.
        EXPECT_EQ(screen.Count(CallKind::MoveTo), row.polylines);
    }
}

TEST(GRenderTemplate, SettingACountOfZeroEmptiesTheArray) {
    const GeoVec3 vertices[2] = {{0, 0, 0}, {1, 0, 0}};
    const int32_t lengths[1] = {2};
    GRenderTemplate cached;
    cached.SetVertices(2, vertices);
    cached.SetPolylineLengths(1, lengths);
    // The count decides, not the pointer, which still names real vertices here. The lengths stay
    // as they were, and the replay draws nothing because the length 2 finds no vertices.
    cached.SetVertices(0, vertices);
    EXPECT_TRUE(cached.Vertices().empty());
    EXPECT_EQ(cached.PolylineLengths().size(), 1u);
    RecordingDevice screen;
    cached.Replay(screen);
    EXPECT_TRUE(screen.calls.empty());
}
