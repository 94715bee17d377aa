// The drawings the whole-program roads of the drilling and carving tools open
// (tests/fixtures/dialogs/plate.riro, letter.riro) are what the program's own writer writes for
// them. When the writer changes, a file is written anew from here.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/document/QuillmarDoc.h"
#include "drafting/text/GTTText.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GDocument.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "platform/ScriptedServices.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestTextStream.h"

namespace {

// A plate 0..60 x 0..40 (a loop in the default pen) with a full circle of diameter 8 about
// (20, 20) in blue (RGB 0, 0, 255), the hole the drilling road clicks; material "Aluminium".
void BuildPlate(QuillmarDoc& document) {
    const GeoVec3 corners[] = {{0, 0, 0}, {60, 0, 0}, {60, 40, 0}, {0, 40, 0}};
    auto plate = std::make_unique<GLoop>("plate");
    for (int i = 0; i < 4; ++i)
        plate->InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
    document.BasePlane()->InsertOwnedAfter(std::move(plate));
    auto hole = std::make_unique<GArc>(GeoSegMakeCircleXY(20.0, 20.0, 4.0), "hole");
    GPen blue;
    blue.SetColourStyle(GColour{0, 0, 255, 0xFF}, 1, 3);
    hole->SetPen(blue);
    document.BasePlane()->InsertOwnedAfter(std::move(hole));
}

// A TrueType text "T" 30 high in DejaVu Sans at (10, 10), in blue, the letter the carving road
// V-carves; material "Aluminium".
void BuildCarvingText(QuillmarDoc& document) {
    GFont font("DejaVu Sans");
    font.height = 30.0f;
    auto text = std::make_unique<GTTText>(font, GeoAxesFromAngle({10, 10, 0}, 0.0), "T", "letter");
    GPen blue;
    blue.SetColourStyle(GColour{0, 0, 255, 0xFF}, 1, 3);
    text->SetPen(blue);
    document.BasePlane()->InsertOwnedAfter(std::move(text));
}

std::string DrawingText(const std::function<void(QuillmarDoc&)>& build) {
    ScriptedMessageService messages;
    QuillmarDoc document{messages};
    GKernovaActivation active(document);
    document.SetMaterial("Aluminium");
    document.BeginChange();
    build(document);
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(document, file.get()).IsComplete());
    return file.Contents();
}

TEST(RoadFixtures, AreWhatTheWriterWritesForTheirDrawings) {
    const struct {
        const char* file;
        std::function<void(QuillmarDoc&)> build;
    } fixtures[] = {
        {"plate.riro", BuildPlate},
        {"letter.riro", BuildCarvingText},
    };
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture.file);
        const std::string path = SourceTreePath("tests/fixtures/dialogs") + "/" + fixture.file;
        std::ifstream stored(path, std::ios::binary);
        std::stringstream contents;
        contents << stored.rdbuf();
        const std::string written = DrawingText(fixture.build);
        if (contents.str() != written) {
            std::ofstream(path + ".new", std::ios::binary) << written;
            ADD_FAILURE() << path << " differs from what the writer writes now; that text is in " << path
                          << ".new";
        }
    }
}

} // namespace
