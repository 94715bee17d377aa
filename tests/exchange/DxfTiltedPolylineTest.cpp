// Closed DXF polylines with arcs (bulges) whose plane is tilted out of the drawing plane: the
// outline read stays closed and lies on the projection of the true outline into the XY plane,
// which is worked out here on its own (the format's arbitrary axis rule, the bulge's circle in
// the object coordinates, carried into the world and projected), whether z is kept or not; a z
// that the drawing's records cannot keep is dropped with a note; saved and opened again, the
// drawing is the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "exchange/DxfImport.h"
#include "model/GDocument.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GRoot.h"
#include "model/GSegment.h"
#include "modeler/GKernova.h"
#include "tests/exchange/DxfTestRead.h"
#include "tests/support/RecordText.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

struct Vertex {
    double x;
    double y;
    double bulge;
};

struct Polyline {
    const char* kind; // "LWPOLYLINE" or "POLYLINE"
    GeoVec3 extrusion;
    double elevation;
    std::vector<Vertex> vertices; // closed
};

// ---- The true outline ---------------------------------------------------------------------------

struct Vec {
    double x, y, z;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec Unit(Vec a) {
    const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return a * (1.0 / length);
}

// One piece of the true outline in the XY plane: a function of s in [0, 1].
using Piece = std::function<Vec(double)>;

// The pieces of the polyline's outline, in the world, dropped into the XY plane (z = 0). The
// object coordinates follow the format's arbitrary axis rule; a bulge b over a chord of length L
// is the arc of included angle 4 atan b whose centre lies L (1 - b²) / (4 b) to the left of the
// chord's middle (the radius L (1 + b²) / (4 b) less the sagitta b L / 2).
std::vector<Piece> TrueOutline(const Polyline& polyline) {
    const Vec n = Unit({polyline.extrusion.x, polyline.extrusion.y, polyline.extrusion.z});
    const Vec ax = std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0 ? Unit(Cross({0, 1, 0}, n))
                                                                               : Unit(Cross({0, 0, 1}, n));
    const Vec ay = Unit(Cross(n, ax));
    const auto world = [=](double x, double y) {
        const Vec p = ax * x + ay * y + n * polyline.elevation;
        return Vec{p.x, p.y, 0.0};
    };
    std::vector<Piece> pieces;
    const size_t count = polyline.vertices.size();
    for (size_t i = 0; i < count; ++i) {
        const Vertex p = polyline.vertices[i];
        const Vertex q = polyline.vertices[(i + 1) % count];
        if (p.bulge == 0.0) {
            pieces.push_back([=](double s) { return world(p.x + s * (q.x - p.x), p.y + s * (q.y - p.y)); });
            continue;
        }
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double length = std::hypot(dx, dy);
        const double toCentre = length * (1.0 - p.bulge * p.bulge) / (4.0 * p.bulge);
        const double cx = (p.x + q.x) / 2.0 - dy / length * toCentre;
        const double cy = (p.y + q.y) / 2.0 + dx / length * toCentre;
        const double radius = std::hypot(p.x - cx, p.y - cy);
        const double from = std::atan2(p.y - cy, p.x - cx);
        const double angle = 4.0 * std::atan(p.bulge);
        pieces.push_back([=](double s) {
            const double a = from + s * angle;
            return world(cx + radius * std::cos(a), cy + radius * std::sin(a));
        });
    }
    return pieces;
}

// ---- Distances between outlines ------------------------------------------------------------------

constexpr int kSamples = 64;

double DistanceXY(Vec a, Vec b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The distance in the XY plane from the point to the nearest of the pieces: the nearest of
// dense samples, then narrowed down between its neighbours.
double DistanceToPieces(Vec point, const std::vector<Piece>& pieces) {
    double best = HUGE_VAL;
    for (const Piece& piece : pieces) {
        int nearest = 0;
        double nearestDistance = HUGE_VAL;
        for (int k = 0; k <= kSamples; ++k) {
            const double d = DistanceXY(point, piece(static_cast<double>(k) / kSamples));
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = k;
            }
        }
        double low = std::max(0, nearest - 1) / static_cast<double>(kSamples);
        double high = std::min(kSamples, nearest + 1) / static_cast<double>(kSamples);
        for (int step = 0; step < 40; ++step) {
            const double a = low + (high - low) / 3.0;
            const double b = high - (high - low) / 3.0;
            if (DistanceXY(point, piece(a)) < DistanceXY(point, piece(b)))
                high = b;
            else
                low = a;
        }
        best = std::min({best, nearestDistance, DistanceXY(point, piece((low + high) / 2.0))});
    }
    return best;
}

// The larger of the two one-sided distances between the outlines (sampled).
double OutlineDistance(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    double largest = 0.0;
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (const Piece& piece : *from)
            for (int k = 0; k <= 40; ++k)
                largest = std::max(largest, DistanceToPieces(piece(k / 40.0), *to));
    return largest;
}

// ---- The import ---------------------------------------------------------------------------------

std::string Group(int code, const std::string& value) {
    return std::to_string(code) + "\n" + value + "\n";
}
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string DxfText(const std::vector<Polyline>& polylines) {
    std::string text = Group(0, "SECTION") + Group(2, "ENTITIES");
    for (const Polyline& polyline : polylines) {
        const std::string z = Number(polyline.elevation);
        const std::string extrusion = Group(210, Number(polyline.extrusion.x)) +
                                      Group(220, Number(polyline.extrusion.y)) +
                                      Group(230, Number(polyline.extrusion.z));
        if (std::string(polyline.kind) == "LWPOLYLINE") {
            text += Group(0, "LWPOLYLINE") + Group(8, "0") +
                    Group(90, std::to_string(polyline.vertices.size())) + Group(70, "1") + Group(38, z);
            for (const Vertex& v : polyline.vertices) {
                text += Group(10, Number(v.x)) + Group(20, Number(v.y));
                if (v.bulge != 0.0)
                    text += Group(42, Number(v.bulge));
            }
            text += extrusion;
        } else {
            text += Group(0, "POLYLINE") + Group(8, "0") + Group(66, "1") + Group(10, "0") + Group(20, "0") +
                    Group(30, z) + Group(70, "1") + extrusion;
            for (const Vertex& v : polyline.vertices) {
                text += Group(0, "VERTEX") + Group(8, "0") + Group(10, Number(v.x)) + Group(20, Number(v.y)) +
                        Group(30, z);
                if (v.bulge != 0.0)
                    text += Group(42, Number(v.bulge));
            }
            text += Group(0, "SEQEND") + Group(8, "0");
        }
    }
    return text + Group(0, "ENDSEC") + Group(0, "EOF");
}

// The curve objects below the object, depth first.
void CollectPieces(const GObject& object, std::vector<const GSegment*>& pieces) {
    if (const auto* segment = dynamic_cast<const GSegment*>(&object))
        pieces.push_back(segment);
    for (const GObject* child = object.FirstChild(); child; child = child->Next())
        CollectPieces(*child, pieces);
}

std::vector<Piece> PiecesOf(const std::vector<const GSegment*>& objects) {
    std::vector<Piece> pieces;
    for (const GSegment* object : objects) {
        const GeoSeg& contour = object->GetContour();
        pieces.push_back([&contour](double s) {
            const GeoVec3 p = contour.PointAt(contour.t0 + s * (contour.t1 - contour.t0));
            return Vec{p.x, p.y, p.z};
        });
    }
    return pieces;
}

// The largest gap between a piece's end and the next one's start, the last's end and the first's
// start included, in space.
double LargestGap(const std::vector<const GSegment*>& pieces) {
    double largest = 0.0;
    for (size_t i = 0; i < pieces.size(); ++i)
        largest = std::max(largest, GeoVec3Distance(pieces[i]->GetContour().EndPoint(),
                                                    pieces[(i + 1) % pieces.size()]->GetContour().StartPoint()));
    return largest;
}

std::string Saved(GKernova& model) {
    TestTextStream saved;
    EXPECT_TRUE(GWriteDocument(model, saved.get()).IsComplete());
    return saved.Contents();
}

// Imports the text with and without z and checks every polyline's outline, the note on a z
// dropped, and the save and reopen.
void CheckImports(const std::string& text, const std::vector<Polyline>& polylines) {
    for (const bool keepZ : {false, true}) {
        SCOPED_TRACE(keepZ ? "z kept" : "2D");
        for (const int32_t language : {1, 0}) {
            const UiLanguageScope scope(language);
            GKernova model;
            TestTextStream stream(text);
            DxfReadOptions options;
            options.keepZ = keepZ;
            GObject* added = nullptr;
            const DxfReadReport report = DxfImportFile(model, stream.get(), options, &added);
            ASSERT_NE(added, nullptr) << report.Message();
            // One group of pieces per polyline, in the file's order.
            std::vector<const GObject*> outlines;
            for (const GObject* child = added->FirstChild(); child; child = child->Next())
                outlines.push_back(child);
            ASSERT_EQ(outlines.size(), polylines.size());
            bool anyTilted = false;
            for (size_t i = 0; i < polylines.size(); ++i) {
                const Polyline& polyline = polylines[i];
                anyTilted = anyTilted || std::hypot(polyline.extrusion.x, polyline.extrusion.y) > 0.0;
                if (language == 0)
                    continue; // the geometry does not depend on the language
                SCOPED_TRACE(std::string(polyline.kind) + " " + std::to_string(i));
                std::vector<const GSegment*> pieces;
                CollectPieces(*outlines[i], pieces);
                ASSERT_GE(pieces.size(), 2u);
                EXPECT_LT(LargestGap(pieces), 1e-7) << "the outline stays closed";
                EXPECT_LT(OutlineDistance(PiecesOf(pieces), TrueOutline(polyline)), 1e-6)
                    << "the outline lies on the projection of the true one";
                if (keepZ && std::hypot(polyline.extrusion.x, polyline.extrusion.y) > 0.0) {
                    for (const GSegment* piece : pieces)
                        EXPECT_EQ(piece->GetContour().StartPoint().z, 0.0) << "taken as its projection";
                }
            }
            const bool noted = report.Message().find(language == 1 ? "lies out of the XY plane; it is taken as its projection"
                                                                   : "liegt nicht in der XY-Ebene; sie wird als ihre Projektion") !=
                               std::string::npos;
            EXPECT_EQ(noted, keepZ && anyTilted) << report.Message();

            // Saved and opened again: the same curves in the plane, and a second save writes the
            // same arcs and ellipses.
            const std::string saved = Saved(model);
            GKernova opened;
            TestTextStream input(saved);
            const GDocumentRead read = GReadDocument(opened, input.get(), "saved");
            EXPECT_TRUE(read.read);
            EXPECT_EQ(read.problem, "");
            std::vector<const GSegment*> before;
            std::vector<const GSegment*> after;
            CollectPieces(*model.LiveRoot(), before);
            CollectPieces(*opened.LiveRoot(), after);
            ASSERT_EQ(before.size(), after.size());
            for (size_t k = 0; k < before.size(); ++k) {
                const GeoSeg& a = before[k]->GetContour();
                const GeoSeg& b = after[k]->GetContour();
                for (const double f : {0.0, 0.3, 0.5, 0.8, 1.0}) {
                    const GeoVec3 p = a.PointAt(a.t0 + f * (a.t1 - a.t0));
                    const GeoVec3 q = b.PointAt(b.t0 + f * (b.t1 - b.t0));
                    EXPECT_NEAR(std::hypot(p.x - q.x, p.y - q.y), 0.0, 1e-6) << k << " at " << f;
                }
            }
            EXPECT_EQ(CurveRecordLines(Saved(opened)), CurveRecordLines(saved));
        }
    }
}

// Closed polylines of both kinds in planes tilted every way (and one turned over, seen
// mirrored), with small and large arcs both ways round and straight pieces between them.
TEST(DxfTiltedPolyline, ClosedOutlinesStayClosedOnTheTrueProjection) {
    const GeoVec3 extrusions[] = {
        {0.0, 0.6, 0.8},
        {0.3, 0.0, 0.9539392014169455},
        {0.5, -0.5, 0.7071067811865476},
        {-0.2, 0.1, -0.9746794344808963}, // tilted and turned over
        {0.01, 0.005, 0.9999374980468261},  // within the arbitrary axis rule's 1/64
        {0.0, 0.0, -1.0},                   // turned over, not tilted
        {0.9, 0.3, 0.3162277660168379},     // steep
        {1.0, 0.0, 0.0},                    // upright: seen edge-on
    };
    const std::vector<Vertex> shapes[] = {
        {{0, 0, 0.0}, {20, 0, 0.5}, {20, 20, 0.0}, {0, 20, 0.0}},
        {{30, 0, 0.0}, {50, 0, -0.4}, {50, 15, 0.0}, {30, 15, 1.5}},
        {{-5, 3, 1.0}, {5, 3, -2.0}, {8, -4, 0.25}},
    };
    std::vector<Polyline> polylines;
    int index = 0;
    for (const GeoVec3& extrusion : extrusions)
        for (const std::vector<Vertex>& shape : shapes)
            polylines.push_back({index++ % 2 == 0 ? "LWPOLYLINE" : "POLYLINE", extrusion,
                                 static_cast<double>(index % 3) * 1.5, shape});
    CheckImports(DxfText(polylines), polylines);
}

// The file of the report: an LWPOLYLINE at elevation 2 in the plane of (0, 0.6, 0.8) with one
// arc of bulge 0.5, and a POLYLINE at z 1.5 in the plane of (0.3, 0, 0.954) with an arc of bulge
// -0.4. Read with z kept, the arcs became the arcs of the XY plane their records hold and the
// outlines opened by 5.42 and 0.87 mm; read in 2D, each arc was a circle over its projected
// chord, 1 mm off the ellipse it projects to.
TEST(DxfTiltedPolyline, TheTiltedBulgeFileStaysClosedOnItsProjection) {
    const std::vector<Polyline> polylines = {
        {"LWPOLYLINE", {0.0, 0.6, 0.8}, 2.0, {{0, 0, 0.0}, {20, 0, 0.5}, {20, 20, 0.0}, {0, 20, 0.0}}},
        {"POLYLINE",
         {0.3, 0.0, 0.9539392014169455},
         1.5,
         {{30, 0, 0.0}, {50, 0, -0.4}, {50, 15, 0.0}, {30, 15, 0.0}}},
    };
    CheckImports(DxfFixtureText("dxf_tilted_bulge_closed.dxf"), polylines);
}

} // namespace
