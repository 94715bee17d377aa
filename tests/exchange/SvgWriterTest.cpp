// The SVG export through the program's paths: elements compared byte for byte with what the
// format asks, ids that keep the document well-formed (checked by xmllint when it is installed).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <unistd.h>

#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimNote.h"
#include "exchange/SvgWriter.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GEllipse.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/support/GermanNumericLocale.h"

namespace {

std::filesystem::path TempPath(const char* name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

GPen Pen(uint8_t r, uint8_t g, uint8_t b, int lineType, int widthIndex) {
    GPen pen;
    pen.SetColourStyle(GColour(r, g, b, 0), lineType, widthIndex);
    return pen;
}

void AddCurve(GKernova& model, std::unique_ptr<GSegment> curve, const GPen& pen) {
    curve->SetPen(pen);
    model.AddObject(std::move(curve));
}

TEST(SvgWriter, ALineIsTheLineElementAtTrueSize) {
    const std::filesystem::path path = TempPath("line.svg");
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        GKernova model;
        GKernovaActivation activation(model);
        AddCurve(model, std::make_unique<GLine>(GeoSegMakeLine({0, 0, 0}, {100, 50, 0}), "Linie 1"),
                 Pen(255, 0, 0, 0, 0));
        const DxfWriteReport report = SvgExportModel(model, path.string());
        ASSERT_EQ(report.status, DxfWriteStatus::Complete) << report.Message();
        const std::string text = FileText(path);
        // The canvas holds the stroke of 1 mm too: half of it on every side of the line's box.
        EXPECT_EQ(
            text.rfind("<svg width=\"101.000000mm\" height=\"51.000000mm\" viewBox =\"0.000000 0.000000 "
                       "101.000000 51.000000\" stroke-linejoin=\"round\" "
                       "xmlns=\"http://www.w3.org/2000/svg\"> \r\n",
                       0),
            0u)
            << text;
        EXPECT_NE(text.find("\r\n<line  id=\"Linie 1\" x1=\"0.500000\" y1=\"50.500000\" x2=\"100.500000\" "
                            "y2=\"0.500000\" stroke=\"rgb(255,0,0)\" stroke-width=\"1.000000\" />\r\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.substr(text.size() - 6), "</svg>");
    });
    std::filesystem::remove(path);
}

// A dimension and a note are no curves of their own: the export writes the strokes they output
// as a group each. Skipping them would drop them from the drawing without a word.
TEST(SvgWriter, DimensionsAndNotesAreWrittenAsTheStrokesTheyDraw) {
    const std::filesystem::path path = TempPath("dimensions.svg");
    GKernova model;
    GKernovaActivation activation(model);
    model.AddObject(GDimDist::FromTwoPoints({0, 0, 0}, {50, 0, 0}, {25, 10, 0}, {1, 0, 0}));
    const GeoVec3 leader[] = {{0, 20, 0}, {10, 30, 0}, {20, 30, 0}};
    model.AddObject(std::make_unique<GDimNote>(leader, "note"));
    const DxfWriteReport report = SvgExportModel(model, path.string());
    ASSERT_EQ(report.status, DxfWriteStatus::Complete) << report.Message();
    const std::string text = FileText(path);
    size_t groups = 0;
    for (size_t at = text.find("<g id=\"\">"); at != std::string::npos; at = text.find("<g id=\"\">", at + 1))
        ++groups;
    // Each object is an unnamed group holding the unnamed group of its polylines.
    EXPECT_EQ(groups, 4u) << text;
    EXPECT_TRUE(text.find("<path") != std::string::npos || text.find("<line ") != std::string::npos) << text;
    std::filesystem::remove(path);
}

TEST(SvgWriter, AQuarterArcSweepsByItsTurn) {
    const struct {
        bool clockwise;
        const char* arc;
    } cases[] = {
        // The canvas reaches half the stroke of 0.35 mm beyond the arc's box.
        {false, "d=\" M 10.175000 10.175000 A 10.000000 10.000000 0.000000 0 0 0.175000 0.175000\""},
        {true, "d=\" M 0.175000 0.175000 A 10.000000 10.000000 0.000000 0 1 10.175000 10.175000\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clockwise ? "clockwise" : "counter-clockwise");
        GKernova model;
        GKernovaActivation activation(model);
        GeoSeg arc = GeoSegMakeArc({0, 0, 0}, 10, 0, std::numbers::pi / 2);
        if (c.clockwise)
            arc.Reverse();
        AddCurve(model, std::make_unique<GArc>(arc, "a"), Pen(0, 0, 0, 3, 4));
        std::string text;
        ASSERT_NE(SvgWriteList(*model.LiveRoot(), DxfLineEnds::Lf, text).status, DxfWriteStatus::Failed);
        EXPECT_NE(text.find(c.arc), std::string::npos) << text;
        EXPECT_NE(text.find("stroke-width=\"0.350000\" fill=\"none\" stroke-dasharray=\"5, 5\"/>\n"),
                  std::string::npos)
            << text;
    }
}

TEST(SvgWriter, PenWidthsAndIds) {
    EXPECT_FLOAT_EQ(PenStrokeWidth(Pen(0, 0, 0, 0, 4)), 0.35f);
    EXPECT_FLOAT_EQ(PenStrokeWidth(Pen(0, 0, 0, 0, 7)), 1.0f);
    EXPECT_FLOAT_EQ(PenStrokeWidth(Pen(0, 0, 0, 0, 12)), 1.0f);
    EXPECT_EQ(SvgIdFromName("Größe"), "Groesse");
    EXPECT_EQ(SvgIdFromName("ÄÖÜäöü"), "AeOeUeaeoeue");
    EXPECT_EQ(SvgIdFromName("a&b<c\"d'e>"), "a&amp;b&lt;c&quot;d&apos;e&gt;");
    EXPECT_EQ(SvgIdFromName("é\x01\xff"), "&#233;&#65533;&#65533;");
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// An area is written as its contours, each an element with the area's name and pen: the outline
// a closed path of four lines, the hole a circle, and nothing of the loops it holds as children;
// an open path is one path element of its pieces, without Z.
TEST(SvgWriter, PathsAndAreasAreWrittenAsTheirContours) {
    GKernova model;
    GKernovaActivation activation(model);
    const GeoVec3 square[] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    const GeoSeg loops[] = {GeoSegMakePolylineChain(square), GeoSegReversed(GeoSegMakeCircle({5, 5, 0}, 3))};
    auto area = std::make_unique<GArea>(GeoBer(loops, {0, 0, 1}, true), "Fläche");
    area->SetPen(Pen(0, 128, 0, 0, 2));
    model.AddObject(std::move(area));
    const GeoSeg pieces[] = {GeoSegMakeLine({0, 0, 0}, {10, 0, 0}),
                             GeoSegMakeArc({10, 5, 0}, 5, -1.5707963267948966, 0)};
    model.AddObject(std::make_unique<GPath>(pieces, "open"));
    std::string text;
    ASSERT_NE(SvgWriteList(*model.LiveRoot(), DxfLineEnds::Lf, text).status, DxfWriteStatus::Failed);
    EXPECT_EQ(Count(text, "id=\"Flaeche\""), 2u) << text;
    EXPECT_EQ(Count(text, "<path id=\"Flaeche\""), 1u) << text;
    EXPECT_EQ(
        Count(text,
              "<circle id=\"Flaeche\" cx=\"5.500000\" cy=\"5.090000\" r=\"3.000000\" stroke=\"rgb(0,128,0)\" "
              "stroke-width=\"0.180000\""),
        1u)
        << text;
    const size_t outline = text.find("<path id=\"Flaeche\"");
    const std::string element = text.substr(outline, text.find('\n', outline) - outline);
    EXPECT_EQ(Count(element, " L "), 4u) << element;
    EXPECT_NE(element.find("Z\""), std::string::npos) << element;
    // The canvas: from half the open path's stroke (1 mm) left of x = 0 to half the area's
    // (0.18 mm) above y = 10.
    EXPECT_NE(text.find("<path id=\"open\" d=\" M 0.500000 10.090000 L 10.500000 10.090000 A 5.000000 "
                        "5.000000 0.000000 0 0 15.500000 5.090000\""),
              std::string::npos)
        << text;
    EXPECT_EQ(Count(text, "<line "), 0u) << text;
}

// A whole circle among the pieces of a path has equal ends, which SVG would draw as no arc at all:
// it is written as two half arcs, through the point opposite its start and back.
TEST(SvgWriter, AWholeCircleInAPathIsTwoHalfArcs) {
    GKernova model;
    GKernovaActivation activation(model);
    const GeoSeg pieces[] = {GeoSegMakeLine({0, 0, 0}, {10, 0, 0}), GeoSegMakeCircle({15, 0, 0}, -5)};
    model.AddObject(std::make_unique<GPath>(pieces, "ring"));
    std::string text;
    ASSERT_NE(SvgWriteList(*model.LiveRoot(), DxfLineEnds::Lf, text).status, DxfWriteStatus::Failed);
    // Canvas x -0.5..20.5, y -5.5..5.5 (the curves and half the stroke of 1 mm); the circle starts
    // at the line's end (10, 0), and the path runs it in its own sense (clockwise about +Z: the
    // radius is negative; a closed piece is never turned to join the chain), through (20, 0).
    EXPECT_NE(
        text.find("<path id=\"ring\" d=\" M 0.500000 5.500000 L 10.500000 5.500000 A 5.000000 5.000000 "
                  "0.000000 0 1 20.500000 5.500000 A 5.000000 5.000000 0.000000 0 1 10.500000 5.500000\""),
        std::string::npos)
        << text;
}

TEST(SvgWriter, AFolderThatIsMissingIsReportedAndNoFileAppears) {
    GKernova model;
    const std::filesystem::path path = "/nonexistent-quillmar-folder/drawing.svg";
    const DxfWriteReport report = SvgExportModel(model, path.string());
    EXPECT_EQ(report.status, DxfWriteStatus::Failed);
    EXPECT_FALSE(report.problem.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A document with names that would break the XML if copied as they are is well-formed.
TEST(SvgWriter, NamesWithMarkupCharactersKeepTheDocumentWellFormed) {
    if (!std::filesystem::exists("/usr/bin/xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const std::filesystem::path path = TempPath("names.svg");
    GKernova model;
    GKernovaActivation activation(model);
    AddCurve(model, std::make_unique<GLine>(GeoSegMakeLine({0, 0, 0}, {10, 0, 0}), "R&D <\"é\">"),
             Pen(0, 0, 255, 2, 1));
    AddCurve(model, std::make_unique<GArc>(GeoSegMakeCircle({5, 5, 0}, 3), "Kreis \x02"), Pen(0, 0, 0, 0, 0));
    ASSERT_EQ(SvgExportModel(model, path.string()).status, DxfWriteStatus::Complete);
    EXPECT_NE(FileText(path).find("<circle id=\"Kreis &#65533;\""), std::string::npos);
    EXPECT_EQ(std::system(("/usr/bin/xmllint --noout " + path.string() + " 2>&1").c_str()), 0)
        << FileText(path);
    std::filesystem::remove(path);
}

// The grey levels of a binary PGM image ("P5", width, height, 255, one byte per pixel).
struct GreyImage {
    int width = 0;
    int height = 0;
    std::string pixels;
    int At(int x, int y) const {
        return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]);
    }
};

GreyImage ReadPgm(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    GreyImage image;
    file >> magic >> image.width >> image.height >> maxValue;
    file.get();
    if (magic != "P5" || maxValue != 255 || image.width <= 0 || image.height <= 0)
        return {};
    image.pixels.resize(static_cast<size_t>(image.width * image.height));
    file.read(image.pixels.data(), static_cast<std::streamsize>(image.pixels.size()));
    return file ? image : GreyImage{};
}

// An independent renderer shows the export at true size: a frame of 100 x 50 mm with lines of
// 1 mm is a canvas of 101 x 51 mm (the strokes whole inside it), 382 x 193 pixels at 96 dots per
// inch; the frame's strokes cover the outermost 3.78 pixels of every edge, and a line 25 mm from
// the frame's left and one 20 mm above its bottom cover the pixels their millimetres put them on.
TEST(SvgWriter, ARendererDrawsTheExportAtTrueSize) {
    if (!std::filesystem::exists("/usr/bin/rsvg-convert") ||
        std::system("convert -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) or convert (imagemagick) is not installed";
    const std::filesystem::path svg = TempPath("frame.svg");
    const std::filesystem::path png = TempPath("frame.png");
    const std::filesystem::path pgm = TempPath("frame.pgm");
    GKernova model;
    GKernovaActivation activation(model);
    const GPen pen = Pen(0, 0, 0, 0, 7);
    const GeoVec3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    for (int i = 0; i < 4; ++i)
        AddCurve(model, std::make_unique<GLine>(GeoSegMakeLine(corners[i], corners[(i + 1) % 4]), ""), pen);
    AddCurve(model, std::make_unique<GLine>(GeoSegMakeLine({25, 0, 0}, {25, 50, 0}), ""), pen);
    AddCurve(model, std::make_unique<GLine>(GeoSegMakeLine({0, 20, 0}, {100, 20, 0}), ""), pen);
    ASSERT_EQ(SvgExportModel(model, svg.string()).status, DxfWriteStatus::Complete);
    ASSERT_EQ(std::system(("/usr/bin/rsvg-convert --dpi-x 96 --dpi-y 96 --background-color white -o " +
                           png.string() + " " + svg.string())
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("convert " + png.string() + " -colorspace Gray -depth 8 " + pgm.string()).c_str()),
              0);
    const GreyImage image = ReadPgm(pgm);
    ASSERT_EQ(image.width, 382);
    ASSERT_EQ(image.height, 193);
    const auto dark = [&](int x, int y) { return image.At(x, y) < 64; };
    const auto white = [&](int x, int y) { return image.At(x, y) > 230; };
    // The frame: its strokes run from 0 to 3.78 pixels inside each edge of the canvas (the right
    // one ends at 381.73, the bottom one at 192.76).
    for (int y : {60, 150}) {
        EXPECT_TRUE(dark(0, y) && dark(1, y) && dark(2, y)) << y;
        EXPECT_TRUE(dark(378, y) && dark(379, y) && dark(380, y)) << y;
        EXPECT_TRUE(white(5, y) && white(375, y)) << y;
    }
    for (int x : {50, 300}) {
        EXPECT_TRUE(dark(x, 0) && dark(x, 1) && dark(x, 2)) << x;
        EXPECT_TRUE(dark(x, 189) && dark(x, 190) && dark(x, 191)) << x;
        EXPECT_TRUE(white(x, 5) && white(x, 186)) << x;
    }
    // x = 25 mm is 25.5 mm on the canvas, pixel 96.38: the stroke covers 94.5 to 98.3.
    for (int x = 95; x <= 97; ++x)
        EXPECT_TRUE(dark(x, 60)) << x;
    EXPECT_TRUE(white(93, 60) && white(99, 60));
    // 20 mm above the bottom is 30.5 mm below the canvas's top, pixel 115.28: rows 113.4 to 117.2.
    for (int y = 114; y <= 116; ++y)
        EXPECT_TRUE(dark(200, y)) << y;
    EXPECT_TRUE(white(200, 112) && white(200, 118));
    std::filesystem::remove(svg);
    std::filesystem::remove(png);
    std::filesystem::remove(pgm);
}

// The canvas is the box of every stroke: a tilted ellipse, a dimension with its text and a note
// with its leader and text, in thick pens, rendered by an independent renderer on a page with a
// margin of 10 mm around the canvas. No ink falls outside the canvas, and ink reaches each of its
// four edges (the canvas is no larger than the strokes).
TEST(SvgWriter, TheCanvasHoldsEveryStroke) {
    if (!std::filesystem::exists("/usr/bin/rsvg-convert") ||
        std::system("convert -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) or convert (imagemagick) is not installed";
    const std::filesystem::path svg = TempPath("canvas.svg");
    const std::filesystem::path png = TempPath("canvas.png");
    const std::filesystem::path pgm = TempPath("canvas.pgm");
    GKernova model;
    GKernovaActivation activation(model);
    AddCurve(model,
             std::make_unique<GEllipse>(GeoSegMakeEllipseXY(40, 20, std::numbers::pi / 6, 30, 8), "tilted"),
             Pen(0, 0, 0, 0, 9));
    auto dimension = GDimDist::FromTwoPoints({0, 0, 0}, {50, 0, 0}, {25, -15, 0}, {1, 0, 0});
    dimension->SetPen(Pen(0, 0, 0, 0, 8));
    model.AddObject(std::move(dimension));
    const GeoVec3 leader[] = {{70, 30, 0}, {80, 45, 0}, {95, 45, 0}};
    auto note = std::make_unique<GDimNote>(leader, "A note beside the leader");
    note->SetPen(Pen(0, 0, 0, 0, 8));
    model.AddObject(std::move(note));
    ASSERT_EQ(SvgExportModel(model, svg.string()).status, DxfWriteStatus::Complete);
    const std::string text = FileText(svg);
    double widthMm = 0.0;
    double heightMm = 0.0;
    ASSERT_EQ(std::sscanf(text.c_str(), "<svg width=\"%lfmm\" height=\"%lfmm\"", &widthMm, &heightMm), 2)
        << text;
    const double margin = 10.0;
    const auto mm = [](double value) { return std::to_string(value) + "mm"; };
    ASSERT_EQ(
        std::system(("/usr/bin/rsvg-convert --dpi-x 96 --dpi-y 96 --background-color white --page-width " +
                     mm(widthMm + 2 * margin) + " --page-height " + mm(heightMm + 2 * margin) + " --left " +
                     mm(margin) + " --top " + mm(margin) + " -o " + png.string() + " " + svg.string())
                        .c_str()),
        0);
    ASSERT_EQ(std::system(("convert " + png.string() + " -colorspace Gray -depth 8 " + pgm.string()).c_str()),
              0);
    const GreyImage image = ReadPgm(pgm);
    ASSERT_GT(image.width, 0);
    const double pxPerMm = 96.0 / 25.4;
    // The canvas in pixels, widened by one pixel for the smoothing of the edges.
    const double left = margin * pxPerMm - 1.0;
    const double top = margin * pxPerMm - 1.0;
    const double right = (margin + widthMm) * pxPerMm + 1.0;
    const double bottom = (margin + heightMm) * pxPerMm + 1.0;
    bool inkLeft = false, inkRight = false, inkTop = false, inkBottom = false;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) > 200)
                continue;
            ASSERT_TRUE(x >= left && x + 1 <= right && y >= top && y + 1 <= bottom)
                << "ink at pixel " << x << ", " << y << " outside the canvas " << left << ".." << right
                << " x " << top << ".." << bottom;
            inkLeft = inkLeft || x < left + 3;
            inkRight = inkRight || x + 1 > right - 3;
            inkTop = inkTop || y < top + 3;
            inkBottom = inkBottom || y + 1 > bottom - 3;
        }
    }
    EXPECT_TRUE(inkLeft && inkRight && inkTop && inkBottom) << inkLeft << inkRight << inkTop << inkBottom;
    std::filesystem::remove(svg);
    std::filesystem::remove(png);
    std::filesystem::remove(pgm);
}

} // namespace
