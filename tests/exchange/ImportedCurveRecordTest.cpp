// Arcs and ellipses made by the imports are kept as their document records hold them: saved and
// opened again they are the same curves (the same points along them, the same length), the
// document reads without a note, and a second save writes the very text of the first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/DxfImport.h"
#include "exchange/PointList.h"
#include "exchange/SvgReader.h"
#include "kernel/GeoSeg.h"
#include "model/GArc.h"
#include "model/GDocument.h"
#include "model/GEllipse.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/support/RecordText.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

enum class Format { Dxf, Svg, Points };

struct ImportCase {
    const char* name;
    Format format;
    std::string text;
};

// The minimal frame of an ASCII DXF around entity groups given one "code value" pair a line.
std::string DxfWithEntities(std::string_view entities, std::string_view blocks = {}) {
    std::string text = "0\nSECTION\n2\nBLOCKS\n";
    text += blocks;
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    text += entities;
    text += "0\nENDSEC\n0\nEOF\n";
    return text;
}

std::string SvgDocument(std::string_view body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">" + std::string(body) +
           "</svg>";
}

// Points on a circle about (cx, cy) of radius r from angle a0 to a1 (degrees) in n steps, one
// point a line, and the closing point `close` at the end when given.
std::string CirclePoints(double cx, double cy, double r, double a0, double a1, int n,
                         const char* close = nullptr) {
    std::string text;
    for (int i = 0; i <= n; ++i) {
        const double a = (a0 + (a1 - a0) * i / n) * M_PI / 180.0;
        char line[96];
        std::snprintf(line, sizeof line, "%.10f %.10f\n", cx + r * std::cos(a), cy + r * std::sin(a));
        text += line;
    }
    if (close)
        text += close;
    return text;
}

GObject* Import(GKernova& model, const ImportCase& c) {
    TestTextStream stream(c.text);
    GObject* added = nullptr;
    switch (c.format) {
    case Format::Dxf:
        EXPECT_NE(DxfImportFile(model, stream.get(), DxfReadOptions{}, &added).status, DxfReadStatus::Failed);
        break;
    case Format::Svg:
        model.BeginChange();
        EXPECT_FALSE(SvgImportFile(model, stream.get(), "drawing.svg", 1.0, &added).failed);
        break;
    case Format::Points: {
        PointsImportOptions options;
        options.mode = PointsImportMode::Curves;
        EXPECT_NE(PointsImportFile(model, stream.get(), "points.txt", options, &added).status,
                  PointsReadStatus::Failed);
        break;
    }
    }
    return added;
}

// The arcs and ellipses below the list, depth first.
void CollectCurves(GObject& list, std::vector<const GObject*>& curves) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (GObjectAs<GArc>(child) || GObjectAs<GEllipse>(child))
            curves.push_back(child);
        CollectCurves(*child, curves);
    }
}

// The arc and ellipse records of the saved text, without their "ID" lines (a document read
// gives fresh ids).
std::string SavedCurveRecords(GKernova& model) {
    TestTextStream saved;
    EXPECT_TRUE(GWriteDocument(model, saved.get()).IsComplete());
    return CurveRecordLines(saved.Contents());
}

// The whole saved text.
std::string Saved(GKernova& model) {
    TestTextStream saved;
    EXPECT_TRUE(GWriteDocument(model, saved.get()).IsComplete());
    return saved.Contents();
}

void ExpectSameCurve(const GeoSeg& imported, const GeoSeg& reopened) {
    EXPECT_NEAR(reopened.Length(), imported.Length(), 1e-6);
    for (const double f : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
        const GeoVec3 p = imported.PointAt(imported.t0 + f * (imported.t1 - imported.t0));
        const GeoVec3 q = reopened.PointAt(reopened.t0 + f * (reopened.t1 - reopened.t0));
        EXPECT_NEAR(q.x, p.x, 1e-6) << "at " << f;
        EXPECT_NEAR(q.y, p.y, 1e-6) << "at " << f;
    }
}

const std::vector<ImportCase>& Cases() {
    static const std::vector<ImportCase> cases = {
        {"dxf arc across zero", Format::Dxf,
         DxfWithEntities("0\nARC\n8\n0\n10\n5\n20\n5\n40\n10\n50\n350\n51\n10\n")},
        {"dxf arc ending past a turn", Format::Dxf,
         DxfWithEntities("0\nARC\n8\n0\n10\n0\n20\n0\n40\n3.3\n50\n-30\n51\n400\n")},
        {"dxf arc of almost a whole turn", Format::Dxf,
         DxfWithEntities("0\nARC\n8\n0\n10\n1.25\n20\n-7.5\n40\n12.345\n50\n0.0001\n51\n360\n")},
        {"dxf arc seen from below", Format::Dxf,
         DxfWithEntities("0\nARC\n8\n0\n10\n3\n20\n4\n40\n2\n50\n30\n51\n250\n210\n0\n220\n0\n230\n-1\n")},
        {"dxf arc in a mirrored, turned insert", Format::Dxf,
         DxfWithEntities(
             "0\nINSERT\n8\n0\n2\nB\n10\n20\n20\n10\n41\n-1.5\n42\n1.5\n50\n200\n",
             "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n0\nARC\n8\n0\n10\n1\n20\n2\n40\n7\n50\n300\n"
             "51\n280\n0\nENDBLK\n")},
        {"dxf ellipse pointing left", Format::Dxf,
         DxfWithEntities("0\nELLIPSE\n8\n0\n10\n1\n20\n2\n11\n-10\n21\n0\n40\n0.5\n41\n0.3\n42\n2.5\n")},
        {"dxf ellipse across zero", Format::Dxf,
         DxfWithEntities("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n6\n21\n8\n40\n0.4\n41\n4\n42\n2\n")},
        {"dxf ellipse seen from below", Format::Dxf,
         DxfWithEntities("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n-10\n21\n0\n40\n0.5\n41\n5.2\n42\n1."
                         "3\n210\n0\n220\n0\n230\n-1\n")},
        {"dxf ellipse starting half a turn on", Format::Dxf,
         DxfWithEntities(
             "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n3\n21\n0\n40\n0.5\n41\n3.141592653589793\n42\n5.5\n")},
        {"dxf ellipse seen from below starting half a turn on", Format::Dxf,
         DxfWithEntities("0\nELLIPSE\n8\n0\n10\n2\n20\n1\n11\n0\n21\n-4\n40\n0.25\n41\n3."
                         "141592653589793\n42\n0.5\n210\n0\n220\n0\n230\n-1\n")},
        {"dxf ellipse of more than a turn", Format::Dxf,
         DxfWithEntities("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n4\n21\n-3\n40\n0.6\n41\n-1\n42\n9\n")},
        {"dxf bulge of almost a whole turn", Format::Dxf,
         DxfWithEntities("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n42\n1000\n10\n0.01\n20\n0\n")},
        {"dxf bulge of almost a whole turn clockwise", Format::Dxf,
         DxfWithEntities("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n5\n20\n5\n42\n-300\n10\n5\n20\n5.02\n")},
        {"dxf circle scaled in an insert", Format::Dxf,
         DxfWithEntities(
             "0\nINSERT\n8\n0\n2\nC\n10\n20\n20\n10\n41\n-2\n42\n1\n50\n33\n",
             "0\nBLOCK\n8\n0\n2\nC\n70\n0\n10\n0\n20\n0\n0\nARC\n8\n0\n10\n1\n20\n2\n40\n7\n50\n300\n"
             "51\n280\n0\nENDBLK\n")},
        {"svg ellipse taller than wide", Format::Svg,
         SvgDocument("<ellipse cx=\"10\" cy=\"20\" rx=\"3\" ry=\"8\"/>")},
        {"svg turned-over ellipse", Format::Svg,
         SvgDocument(
             "<ellipse transform=\"scale(-1,1) rotate(200)\" cx=\"10\" cy=\"20\" rx=\"9\" ry=\"4\"/>")},
        {"svg elliptical arcs", Format::Svg,
         SvgDocument("<path d=\"M 10 10 A 8 4 30 1 0 20 12 A 8 4 -150 0 1 -5 3 a 6 6 0 1 1 -4 -4\"/>")},
        {"svg elliptical arc mirrored", Format::Svg,
         SvgDocument("<path transform=\"matrix(-1 0 0 1 0 0)\" d=\"M 10 10 A 9 3 170 1 1 20 12\"/>")},
        {"point list arc", Format::Points, CirclePoints(3, 4, 10, 20, 300, 40, "3 4\n3 4\n")},
        {"point list arc of almost a turn", Format::Points, CirclePoints(-2, 7, 5, 0, 357, 48, "3 4\n3 4\n")},
    };
    return cases;
}

TEST(ImportedCurveRecord, ArcsAndEllipsesReadBackFromTheSavedDocumentAsImported) {
    // One case: its assertions end the case, not the table.
    auto check = [](const ImportCase& c) {
        GKernova imported;
        ASSERT_NE(Import(imported, c), nullptr);
        std::vector<const GObject*> made;
        CollectCurves(*imported.LiveRoot(), made);
        ASSERT_FALSE(made.empty());

        const std::string records = SavedCurveRecords(imported);
        GKernova opened;
        TestTextStream input(Saved(imported));
        const GDocumentRead read = GReadDocument(opened, input.get(), "saved");
        EXPECT_TRUE(read.IsComplete()) << read.Message();
        std::vector<const GObject*> reread;
        CollectCurves(*opened.LiveRoot(), reread);
        ASSERT_EQ(reread.size(), made.size());
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            const GeoSeg& a = made[i]->GetContour();
            const GeoSeg& b = reread[i]->GetContour();
            // What the records hold: an arc starts at parameter 0 and runs at most once round, and
            // so does an ellipse arc.
            if (GObjectAs<GArc>(made[i])) {
                EXPECT_EQ(a.t0, 0.0);
                EXPECT_GE(a.t1, 0.0);
                EXPECT_LE(a.t1, 2.0 * M_PI * a.Radius());
            } else {
                EXPECT_LE(std::fabs(a.t1 - a.t0), a.Period() + 1e-9);
            }
            ExpectSameCurve(a, b);
        }
        EXPECT_EQ(SavedCurveRecords(opened), records);
    };
    for (const ImportCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

std::string Fixture(const char* name) {
    std::ifstream file(SourceTreePath("tests/fixtures/exchange/") + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Files whose arcs lie out of the XY plane (points with z, a DXF read with its z kept): the records
// keep the projections, which read back as other arcs, and an arc longer than the circle its
// record reads is that full circle. The point lists' import makes each such arc the arc its record
// reads back as and says so, for the longer one in the words of the document reader; a DXF
// polyline in a tilted plane is taken as its projection, its arcs as ellipse arcs, with a note;
// the notes in the interface's language. Saved and opened again, the drawing reads without a
// problem and holds the same curves, and a second save writes the same text.
TEST(ImportedCurveRecord, AnArcOutOfTheXYPlaneIsImportedAsTheArcItsRecordReadsWithANote) {
    struct Note {
        const char* english;
        const char* german;
    };
    const Note longer{"is longer than its full circle", "ist länger als sein Vollkreis"};
    const Note tilted{"lies out of the XY plane", "liegt nicht in der XY-Ebene"};
    const struct {
        const char* fixture;
        Format format;
        // The points' import options: tolerance for regular geometry (mm), edge angle (degrees).
        double tolerance;
        double edgeAngle;
        Note note;
        bool fullCircles; // some arc is longer than its record's circle
    } files[] = {
        {"points_arc_longer_than_circle.txt", Format::Points, 1.0, 90.0, longer, true},
        {"points_arc_longer_than_circle_2.txt", Format::Points, 0.01, 30.0, longer, true},
        // Tilted polylines whose arcs, kept in space, ran longer than the circles their records
        // read: read with z kept, each polyline is taken as its projection, its arcs ellipse arcs.
        {"dxf_arc_longer_than_circle.dxf", Format::Dxf, 0.0, 0.0, tilted, false},
        {"dxf_arc_tilted.dxf", Format::Dxf, 0.0, 0.0, tilted, false},
    };
    for (const auto& file : files) {
        for (const int32_t language : {1, 0}) {
            SCOPED_TRACE(std::string(file.fixture) + " in language " + std::to_string(language));
            const UiLanguageScope scope(language);
            GKernova imported;
            TestTextStream stream(Fixture(file.fixture));
            std::string message;
            if (file.format == Format::Dxf) {
                DxfReadOptions options;
                options.keepZ = true;
                message = DxfImportFile(imported, stream.get(), options).Message();
            } else {
                PointsImportOptions options;
                options.mode = PointsImportMode::Curves;
                options.tolerance = file.tolerance;
                options.edgeAngle = file.edgeAngle * M_PI / 180.0;
                message = PointsImportFile(imported, stream.get(), "points.txt", options).Message();
            }
            EXPECT_NE(message.find(language == 1 ? file.note.english : file.note.german), std::string::npos)
                << message;
            std::vector<const GObject*> made;
            CollectCurves(*imported.LiveRoot(), made);
            ASSERT_FALSE(made.empty());

            GKernova opened;
            TestTextStream input(Saved(imported));
            const GDocumentRead read = GReadDocument(opened, input.get(), "saved");
            // The DXF's texts are records this container does not know; they are skipped.
            EXPECT_TRUE(read.read);
            EXPECT_EQ(read.problem, "");
            std::vector<const GObject*> reread;
            CollectCurves(*opened.LiveRoot(), reread);
            ASSERT_EQ(reread.size(), made.size());
            // Every arc opens as the same curve, the full circles made here among them.
            int settled = 0;
            for (size_t i = 0; i < made.size(); ++i) {
                SCOPED_TRACE(i);
                const GeoSeg& arc = made[i]->GetContour();
                ExpectSameCurve(arc, reread[i]->GetContour());
                settled += arc.IsClosed() ? 1 : 0;
            }
            if (file.fullCircles) {
                EXPECT_GE(settled, 1);
            }
            EXPECT_EQ(SavedCurveRecords(opened), SavedCurveRecords(imported));
        }
    }
}

} // namespace
