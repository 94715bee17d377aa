// Stepped bores and threads in a whole CNC document: written, read back through the record
// factory once the shapes have registered their keywords, with their outlines regenerated.
#include <vector>

#include <gtest/gtest.h>

#include "model/GDocument.h"
#include "model/GRoot.h"
#include "shapes/GStepBore.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/RecordText.h"

namespace {

TEST(ShapesDocument, BoresAndThreadsSurviveWriteAndRead) {
    ShapesRegisterRecordKeywords();
    GCNCKernova written;
    written.AddObject(std::make_unique<GStepBore>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, 1, 2, "slot"));
    written.AddObject(std::make_unique<GStepBore>(GeoVec3{20, 5, 0}, 2.5, "hole"));
    auto thread = std::make_unique<GThread>("M8");
    thread->SetValues(8, 6.647, 1.25f, false);
    thread->RebuildCircle({30, 0, 0});
    written.AddObject(std::move(thread));
    TestTextStream file;
    GWriteDocument(written, file.get());
    const std::string text = file.Contents();
    EXPECT_EQ(text.find("#LINE"), std::string::npos) << "the outlines are derived, never written";

    GCNCKernova read;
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
    ShapesRegisterRecordKeywords();
    GCNCKernova written;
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
    GWriteDocument(written, file.get());
    const std::string text = file.Contents();
    ASSERT_NE(text.find("#THREAD"), std::string::npos);
    for (size_t offset : KeywordsInsideLines(text))
        ADD_FAILURE() << "a record's last line runs on into: " << LineAround(text, offset);
}

} // namespace
