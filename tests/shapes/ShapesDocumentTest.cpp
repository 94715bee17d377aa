// Stepped bores and threads in a whole CNC document: written, read back through the record
// factory once the shapes have registered their keywords, with their outlines regenerated.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCMill.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GCNCOrigin.h"
#include "model/GDocument.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "shapes/GStepBore.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/RecordText.h"
#include "tests/support/SourceTree.h"

namespace {

TEST(ShapesDocument, BoresAndThreadsSurviveWriteAndRead) {
    ShapesModel written;
    written.AddObject(std::make_unique<GStepBore>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, 1, 2, "slot"));
    written.AddObject(std::make_unique<GStepBore>(GeoVec3{20, 5, 0}, 2.5, "hole"));
    auto thread = std::make_unique<GThread>("M8");
    thread->SetValues(8, 6.647, 1.25f, false);
    thread->RebuildCircle({30, 0, 0});
    written.AddObject(std::move(thread));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    EXPECT_EQ(text.find("#LINE"), std::string::npos) << "the outlines are derived, never written";

    ShapesModel read;
    TestTextStream input(text);
    EXPECT_TRUE(GReadDocument(read, input.get(), "read").IsComplete()) << text;
    const std::vector<GStepBore*> bores = FindObjectsOf<GStepBore>(read.LiveRoot());
    ASSERT_EQ(bores.size(), 2u) << text;
    EXPECT_EQ(bores[0]->Name(), "slot");
    EXPECT_VEC_NEAR(bores[0]->SecondCentre(), GeoVec3{10, 0, 0}, 1e-9);
    EXPECT_EQ(bores[0]->ChildCount(), 8);
    EXPECT_TRUE(bores[1]->IsRound());
    EXPECT_DOUBLE_EQ(bores[1]->OuterRadius(), 2.5);
    EXPECT_EQ(bores[1]->ChildCount(), 2);
    const std::vector<GThread*> threads = FindObjectsOf<GThread>(read.LiveRoot());
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0]->Name(), "M8");
    EXPECT_VEC_NEAR(threads[0]->Centre(), GeoVec3{30, 0, 0}, 1e-9);
    EXPECT_NEAR(threads[0]->GetContour().Radius(), 6.647 / 2.0, 1e-9);
}

// The thread record ended without a line break, so that whatever followed it began on its last
// line ("t3 0.000#END"): a reader that takes records by lines saw no end of the block there.
TEST(ShapesDocument, ThreadAndBoreRecordsEndTheirLastLine) {
    ShapesModel written;
    auto thread = std::make_unique<GThread>("M6");
    thread->SetValues(6, 4.917, 1.0f, true);
    thread->RebuildCircle({0, 0, 0});
    written.AddObject(std::move(thread));
    written.AddObject(std::make_unique<GStepBore>(GeoVec3{20, 5, 0}, 2.5, "hole"));
    auto last = std::make_unique<GThread>("M4");
    last->SetValues(4, 3.242, 0.7f, false);
    last->RebuildCircle({40, 0, 0});
    written.AddObject(std::move(last));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    ASSERT_NE(text.find("#THREAD"), std::string::npos);
    for (size_t offset : KeywordsInsideLines(text))
        ADD_FAILURE() << "a record's last line runs on into: " << LineAround(text, offset);
}

// The record keywords of a document text in their order, the block lines included.
std::vector<std::string> Keywords(const std::string& text) {
    std::vector<std::string> keywords;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '#')
            keywords.push_back(line.substr(0, line.find_first_of(" \t")));
    return keywords;
}

// A drawing with records of the object model, of the CNC container and of this library.
void AddEveryKind(GCNCKernova& model) {
    model.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "line"));
    model.AddObject(std::make_unique<GArc>(GeoSegMakeArcXY(0, 0, 5, 0, 1), "arc"));
    model.AddObject(std::make_unique<GPoint>(GeoVec3{1, 2, 0}, "point"));
    auto group = std::make_unique<GGroup>("group");
    const std::vector<GeoVec3> square{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}, {0, 0, 0}};
    group->InsertOwnedAfter(std::make_unique<GPolyline>(square, "square"));
    model.AddObject(std::move(group));
    model.AddObject(std::make_unique<GCNCOrigin>(GeoVec3{0, 0, 0}, "G54", "origin"));
    model.AddObject(std::make_unique<GCNCMill>("mill"));
    model.AddObject(std::make_unique<GCNCBeam>("beam"));
    model.AddObject(std::make_unique<GCNCDrag>("drag"));
    model.AddObject(std::make_unique<GCNCCarve>("carve"));
    model.AddObject(std::make_unique<GCNCBore>("bore"));
    model.AddObject(std::make_unique<GStepBore>(GeoVec3{20, 5, 0}, 2.5, "hole"));
    auto thread = std::make_unique<GThread>("M8");
    thread->SetValues(8, 6.647, 1.25f, false);
    thread->RebuildCircle({30, 0, 0});
    model.AddObject(std::move(thread));
}

// A container made as the program makes it reads back every record kind it writes, the object
// model's, the CNC container's and this library's alike. The shapes' records used to be known
// only after a call that a caller could forget, and were then dropped without a word.
TEST(ShapesDocument, EveryRecordKindSurvivesAContainerMadeWithTheProgramsServices) {
    ShapesModel written;
    AddEveryKind(written);
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();

    ShapesModel read;
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "read");
    EXPECT_TRUE(result.IsComplete()) << (result.Problems().empty() ? text : result.Problems()[0]);
    TestTextStream again;
    EXPECT_TRUE(GWriteDocument(read, again.get()).IsComplete());
    EXPECT_EQ(Keywords(again.Contents()), Keywords(text)) << again.Contents();

    // A container without this library's records says what it left out.
    GCNCKernova cncOnly;
    TestTextStream cncInput(text);
    const GDocumentRead partial = GReadDocument(cncOnly, cncInput.get(), "read");
    EXPECT_TRUE(partial.read);
    const std::vector<std::string> expected = {"1 record of unknown kind STEPBORE was skipped",
                                               "1 record of unknown kind THREAD was skipped"};
    EXPECT_EQ(partial.Problems(), expected);
}

// Every well-formed document the tests keep as a file, read into a container that knows every record kind:
// written, read and written again, the two texts are the same but for the renewed ids. A
// second write that differs from the first means that the read turned something (a loop's
// direction, an arc's sense) that only the next round fixed.
TEST(ShapesDocument, EveryDocumentFixtureIsWrittenTheSameTwiceAfterReading) {
    const std::string tests = SourceTreePath("tests") + "/";
    const std::regex ids("(ID|linkID|m_giudeID|draftID) +[0-9A-F]+");
    for (const char* fixture :
         {"fixtures/model/small_model.riro", "fuzz/corpus/document/drawing.riro",
          "fuzz/corpus/document/machining.riro", "fuzz/corpus/document_import/drawing.riro",
          "fuzz/corpus/document_import/machining.riro", "fuzz/corpus/document/forms_and_operators.riro"}) {
        SCOPED_TRACE(fixture);
        std::ifstream in(tests + fixture, std::ios::binary);
        ASSERT_TRUE(in) << "the fixture is missing";
        std::stringstream text;
        text << in.rdbuf();
        ShapesModel model;
        TestTextStream input(text.str());
        ASSERT_TRUE(GReadDocument(model, input.get(), "fixture").read);
        TestTextStream first;
        EXPECT_TRUE(GWriteDocument(model, first.get()).IsComplete());
        ShapesModel again;
        TestTextStream reread(first.Contents());
        ASSERT_TRUE(GReadDocument(again, reread.get(), "again").read);
        TestTextStream second;
        EXPECT_TRUE(GWriteDocument(again, second.get()).IsComplete());
        EXPECT_EQ(std::regex_replace(second.Contents(), ids, "$1 #"),
                  std::regex_replace(first.Contents(), ids, "$1 #"));
    }
}

} // namespace
