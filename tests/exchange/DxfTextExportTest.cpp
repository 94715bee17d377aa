// The DXF export of texts, byte for byte: TrueType texts (filled glyph outlines written as closed
// polylines) and single-stroke texts beside them, against the file the export has always made of
// the same drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "exchange/DxfWriter.h"
#include "kernel/GeoAxes.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/exchange/DxfTestRead.h"

namespace {

GFont DejaVuSans(float height) {
    GFont font("DejaVu Sans");
    font.height = height;
    return font;
}

// Texts that take every path of a text's export: a letter with holes on a coloured layer, two
// lines turned, a mirrored text, a single-stroke text between TrueType texts (the strokes must
// not carry over into the next text), a tall digit, and a line after them.
void AddTexts(GKernova& model) {
    GKernovaActivation activation(model);
    LayerSet(1, "Labels", 0, GColour{});
    auto holes = std::make_unique<GTTText>(DejaVuSans(5.0f), GeoAxesInitIdentity(), "Ob8", "holes");
    holes->SetLayer(1);
    holes->SetColour(GColour{255, 0, 0, 255});
    holes->SetOwnColourFlag(255);
    model.AddObject(std::move(holes));
    model.AddObject(std::make_unique<GTTText>(DejaVuSans(2.5f), GeoAxesFromAngle(GeoVec3(30, 10, 0), 0.4),
                                              "W\nq", "turned"));
    auto mirrored = std::make_unique<GTTText>(DejaVuSans(4.0f), GeoAxesFromAngle(GeoVec3(60, 0, 0), 0.0),
                                              "Ag", "mirrored");
    mirrored->SetMirrored(true);
    model.AddObject(std::move(mirrored));
    model.AddObject(std::make_unique<GVText>(GeoAxesFromAngle(GeoVec3(0, -20, 0), 0.0), "Stroke", "stroke"));
    model.AddObject(std::make_unique<GTTText>(DejaVuSans(12.0f), GeoAxesFromAngle(GeoVec3(80, -10, 0), -0.2),
                                              "1", "tall"));
    model.AddObject(std::make_unique<GLine>(GeoVec3(0, -30, 0), GeoVec3(90, -30, 0), "after"));
}

TEST(DxfTextExport, TextsAreWrittenAsTheFixtureHoldsThem) {
    GKernova model;
    AddTexts(model);
    GKernovaActivation activation(model);
    std::string written;
    const DxfWriteReport report =
        DxfWriter(&model.Layers(), DxfLineEnds::Lf).Write(*model.LiveRoot(), written);
    EXPECT_TRUE(report.IsComplete()) << report.Message();
    const std::string expected = DxfFixtureText("texts_export.dxf");
    if (written != expected) {
        const std::filesystem::path produced =
            std::filesystem::temp_directory_path() / "quillmar_texts_export.produced.dxf";
        std::ofstream(produced, std::ios::binary) << written;
        ADD_FAILURE() << "the export differs from tests/fixtures/exchange/texts_export.dxf ("
                      << expected.size() << " bytes); the text written is in " << produced.string() << " ("
                      << written.size() << " bytes)";
    }
}

// Writing the same drawing twice with one writer and with a new one gives the same text: nothing
// a text leaves behind in the writer changes what follows.
TEST(DxfTextExport, SecondWriteOfTheSameDrawingIsTheSameText) {
    GKernova model;
    AddTexts(model);
    GKernovaActivation activation(model);
    DxfWriter writer(&model.Layers(), DxfLineEnds::Lf);
    std::string first;
    std::string second;
    EXPECT_NE(writer.Write(*model.LiveRoot(), first).status, DxfWriteStatus::Failed);
    EXPECT_NE(writer.Write(*model.LiveRoot(), second).status, DxfWriteStatus::Failed);
    std::string fresh;
    EXPECT_NE(DxfWriter(&model.Layers(), DxfLineEnds::Lf).Write(*model.LiveRoot(), fresh).status,
              DxfWriteStatus::Failed);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, fresh);
    EXPECT_NE(first.find("POLYLINE"), std::string::npos);
}

} // namespace
