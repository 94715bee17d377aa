// The SVG export through the program's paths: elements compared byte for byte with what the
// format asks, ids that keep the document well-formed (checked by xmllint when it is installed).
#include <gtest/gtest.h>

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
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GArea.h"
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
        EXPECT_EQ(
            text.rfind("<svg width=\"100.000000mm\" height=\"50.000000mm\" viewBox =\"0.000000 0.000000 "
                       "100.000000 50.000000\" xmlns=\"http://www.w3.org/2000/svg\"> \r\n",
                       0),
            0u)
            << text;
        EXPECT_NE(text.find("\r\n<line  id=\"Linie 1\" x1=\"0.000000\" y1=\"50.000000\" x2=\"100.000000\" "
                            "y2=\"0.000000\" stroke=\"rgb(255,0,0)\" stroke-width=\"1.000000\" />\r\n"),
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
        {false, "d=\" M 10.000000 10.000000 A 10.000000 10.000000 0.000000 0 0 0.000000 0.000000\""},
        {true, "d=\" M 0.000000 0.000000 A 10.000000 10.000000 0.000000 0 1 10.000000 10.000000\""},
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
        SvgWriteList(*model.LiveRoot(), DxfLineEnds::Lf, text);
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
    SvgWriteList(*model.LiveRoot(), DxfLineEnds::Lf, text);
    EXPECT_EQ(Count(text, "id=\"Flaeche\""), 2u) << text;
    EXPECT_EQ(Count(text, "<path id=\"Flaeche\""), 1u) << text;
    EXPECT_EQ(
        Count(text,
              "<circle id=\"Flaeche\" cx=\"5.000000\" cy=\"5.000000\" r=\"3.000000\" stroke=\"rgb(0,128,0)\" "
              "stroke-width=\"0.180000\""),
        1u)
        << text;
    const size_t outline = text.find("<path id=\"Flaeche\"");
    const std::string element = text.substr(outline, text.find('\n', outline) - outline);
    EXPECT_EQ(Count(element, " L "), 4u) << element;
    EXPECT_NE(element.find("Z\""), std::string::npos) << element;
    EXPECT_NE(text.find("<path id=\"open\" d=\" M 0.000000 10.000000 L 10.000000 10.000000 A 5.000000 "
                        "5.000000 0.000000 0 0 15.000000 5.000000\""),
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
    SvgWriteList(*model.LiveRoot(), DxfLineEnds::Lf, text);
    // Canvas x 0..20, y -5..5; the circle starts at the line's end (10, 0), and the path runs it
    // counter-clockwise (its chain turns about +Z), through (20, 0).
    EXPECT_NE(
        text.find("<path id=\"ring\" d=\" M 0.000000 5.000000 L 10.000000 5.000000 A 5.000000 5.000000 "
                  "0.000000 0 0 20.000000 5.000000 A 5.000000 5.000000 0.000000 0 0 10.000000 5.000000\""),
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
// 1 mm becomes 378 x 189 pixels at 96 dots per inch, the frame's strokes (half of each inside
// the canvas) cover the two outermost pixels of every edge, and a line 25 mm from the left and
// one 20 mm above the bottom cover the pixels their millimetres put them on.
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
    ASSERT_EQ(image.width, 378);
    ASSERT_EQ(image.height, 189);
    const auto dark = [&](int x, int y) { return image.At(x, y) < 64; };
    const auto white = [&](int x, int y) { return image.At(x, y) > 230; };
    // The frame: 1 mm is 3.78 pixels, 1.89 of them inside the canvas.
    for (int y : {60, 150}) {
        EXPECT_TRUE(dark(0, y) && dark(1, y)) << y;
        EXPECT_TRUE(dark(377, y) && dark(376, y)) << y;
        EXPECT_TRUE(white(3, y) && white(374, y)) << y;
    }
    for (int x : {50, 300}) {
        EXPECT_TRUE(dark(x, 0) && dark(x, 1)) << x;
        EXPECT_TRUE(dark(x, 188) && dark(x, 187)) << x;
        EXPECT_TRUE(white(x, 3) && white(x, 185)) << x;
    }
    // x = 25 mm is pixel 94.49: the stroke covers 92.6 to 96.4.
    for (int x = 93; x <= 95; ++x)
        EXPECT_TRUE(dark(x, 60)) << x;
    EXPECT_TRUE(white(91, 60) && white(97, 60));
    // 20 mm above the bottom is 30 mm below the top, pixel 113.39: rows 111.5 to 115.3.
    for (int y = 112; y <= 114; ++y)
        EXPECT_TRUE(dark(200, y)) << y;
    EXPECT_TRUE(white(200, 110) && white(200, 116));
    std::filesystem::remove(svg);
    std::filesystem::remove(png);
    std::filesystem::remove(pgm);
}

} // namespace
