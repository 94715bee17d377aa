// The SVG export through the program's paths: elements compared byte for byte with what the
// format asks, ids that keep the document well-formed (checked by xmllint when it is installed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <unistd.h>

#include "exchange/SvgWriter.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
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

} // namespace
