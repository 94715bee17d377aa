// The drawing the whole-program test of the milling editor opens (tests/fixtures/dialogs/mill.riro)
// is what the program's own writer writes for it: a 50 x 30 rectangle milled along its centre line
// in the material "Aluminium". When the writer changes, the file is written anew from here.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/document/QuillmarDoc.h"
#include "cnc/GCNCMill.h"
#include "model/GDocument.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "platform/ScriptedServices.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestTextStream.h"

namespace {

std::string MillDrawingText() {
    ScriptedMessageService messages;
    QuillmarDoc document{messages};
    GKernovaActivation active(document);
    document.SetMaterial("Aluminium");
    document.BeginChange();
    auto* set = static_cast<GCNCMill*>(
        document.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMill>("Rectangle")));
    set->params.pathType = CNCPathCenter;
    set->SetFlags(GOF_UNIT, true);
    const GeoVec3 corners[] = {{0, 0, 0}, {50, 0, 0}, {50, 30, 0}, {0, 30, 0}};
    for (int i = 0; i < 4; ++i)
        set->InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(document, file.get()).IsComplete());
    return file.Contents();
}

TEST(MillFixture, IsWhatTheWriterWritesForTheRectangle) {
    const std::string path = SourceTreePath("tests/fixtures/dialogs/mill.riro");
    std::ifstream stored(path, std::ios::binary);
    std::stringstream contents;
    contents << stored.rdbuf();
    const std::string written = MillDrawingText();
    if (contents.str() != written) {
        std::ofstream(path + ".new", std::ios::binary) << written;
        FAIL() << path << " differs from what the writer writes now; that text is in " << path << ".new";
    }
}

} // namespace
