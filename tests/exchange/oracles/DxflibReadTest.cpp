// The export sample read by libdxflib, a reader that shares no code with ours: the entities per
// kind and their coordinates are those written (the sample is described in DxfExportSample.h).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "exchange/DxfWriter.h"
#include "model/GRoot.h"
#include "tests/exchange/DxfExportSample.h"

namespace {

// Writes the sample drawing to a string with the program's DXF writer, parses it with libdxflib
// and compares what arrives with what was drawn. The parser calls the collector back for each
// entity, and the collector flattens it into a list of numbers with its layer, in file order. The
// test then checks the leading entities against a fixed table, the remaining ones against the
// equation of the ellipse they approximate, and the tally per kind against the records in the
// text.
struct Entity {
    std::string kind;
    std::vector<double> values; // the coordinates and the other numbers, in the kind's order
    std::string layer;
};

class Collector : public DL_CreationAdapter {
public:
    std::vector<Entity> entities;
    std::map<std::string, int> counts;

    // The layer is read from the adapter's current attributes, which dxflib sets before it calls
    // back for an entity, so it has to be taken during the callback.
    void Add(const std::string& kind, std::vector<double> values) {
        ++counts[kind];
        entities.push_back({kind, std::move(values), getAttributes().getLayer()});
    }
    void addPoint(const DL_PointData& p) override { Add("POINT", {p.x, p.y, p.z}); }
    void addLine(const DL_LineData& l) override { Add("LINE", {l.x1, l.y1, l.z1, l.x2, l.y2, l.z2}); }
    void addCircle(const DL_CircleData& c) override { Add("CIRCLE", {c.cx, c.cy, c.cz, c.radius}); }
    void addArc(const DL_ArcData& a) override {
        Add("ARC", {a.cx, a.cy, a.cz, a.radius, a.angle1, a.angle2});
    }
    // Only the closed bit is known here; the vertices arrive in later callbacks. A closed polyline
    // of four vertices thus ends up with 1 + 4 * 2 = 9 values.
    void addPolyline(const DL_PolylineData& p) override {
        Add("POLYLINE", {static_cast<double>(p.flags & 1)});
    }
    void addVertex(const DL_VertexData& v) override {
        // A vertex belongs to the entity added last, so it is taken only while that is a polyline.
        if (!entities.empty() && entities.back().kind == "POLYLINE") {
            entities.back().values.push_back(v.x);
            entities.back().values.push_back(v.y);
        }
    }
};

TEST(DxfWriterReadByDxflib, EntitiesPerKindAndTheirCoordinatesAreThoseWritten) {
    GKernova model;
    AddDxfSample(model);
    std::string text;
    {
        GKernovaActivation activation(model);
        ASSERT_TRUE(
            DxfWriter(&model.Layers(), DxfLineEnds::CrLf).Write(*model.LiveRoot(), text).IsComplete());
    }
    Collector collector;
    DL_Dxf dxf;
    std::istringstream stream(text);
    ASSERT_TRUE(dxf.in(stream, &collector));

    struct Row {
        const char* kind;
        std::vector<double> values;
        const char* layer;
    };
    // Rows stand in the order the entities are written, as they are compared by index.
    const Row rows[] = {
        {"LINE", {0, 0, 0, 10, 5, 0}, "Top Layer"},
        {"CIRCLE", {1, 2, 0, 5}, "0"},
        {"ARC", {20, 0, 0, 3, 0, 90}, "0"},
        {"ARC", {30, 0, 0, 2, 0, 90}, "0"}, // the clockwise arc, written counter-clockwise
        {"POLYLINE", {1, 40, 0, 44, 0, 44, 3, 40, 3}, "0"},
        {"POINT", {50, 1, 0}, "0"},
    };
    // Strictly greater, so that at least one piece of the ellipse is left for the loop further
    // down, which would otherwise pass without checking anything.
    ASSERT_GT(collector.entities.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Entity& entity = collector.entities[i];
        EXPECT_EQ(entity.kind, rows[i].kind);
        EXPECT_EQ(entity.layer, rows[i].layer);
        ASSERT_EQ(entity.values.size(), rows[i].values.size());
        for (size_t k = 0; k < entity.values.size(); ++k)
            EXPECT_NEAR(entity.values[k], rows[i].values[k], 1e-8) << "value " << k;
    }
    // The ellipse about (60, 0) with semi-axes 4 and 2, turned by 30 degrees: lines and arcs
    // whose ends lie on it.
    const auto offEllipse = [](double x, double y) {
        const double turn = std::numbers::pi / 6.0;
        // Turns the point back by 30 degrees into the ellipse's own axes. The major axis ends at
        // about (63.464, 2), which gives u = 4, v = 0 and a result of 0.
        const double u = (x - 60) * std::cos(turn) + y * std::sin(turn);
        const double v = -(x - 60) * std::sin(turn) + y * std::cos(turn);
        return std::fabs(u * u / 16 + v * v / 4 - 1);
    };
    for (size_t i = std::size(rows); i < collector.entities.size(); ++i) {
        SCOPED_TRACE(i);
        const Entity& piece = collector.entities[i];
        if (piece.kind == "LINE") {
            EXPECT_LT(offEllipse(piece.values[0], piece.values[1]), 0.01);
            EXPECT_LT(offEllipse(piece.values[3], piece.values[4]), 0.01);
        } else {
            ASSERT_EQ(piece.kind, "ARC");
            // Values 4 and 5 are the start and end angles in degrees.
            for (const double angleDeg : {piece.values[4], piece.values[5]}) {
                const double angle = angleDeg * std::numbers::pi / 180.0;
                EXPECT_LT(offEllipse(piece.values[0] + piece.values[3] * std::cos(angle),
                                     piece.values[1] + piece.values[3] * std::sin(angle)),
                          0.01);
            }
        }
    }
    // The kinds counted by libdxflib are the entity records of the text.
    for (const auto& [kind, count] : collector.counts) {
        SCOPED_TRACE(kind);
        // The line break before the kind keeps LINE from matching inside POLYLINE; the CRLF ends
        // are those the writer was given above.
        const std::string record = "  0\r\n" + kind + "\r\n";
        int written = 0;
        for (size_t at = text.find(record); at != std::string::npos; at = text.find(record, at + 1))
            ++written;
        EXPECT_EQ(count, written);
    }
}

} // namespace
