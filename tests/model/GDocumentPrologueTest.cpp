// Tests of the document prologue: what a CNC model puts before its document is written first
// and read from the start of the text, whatever follows.
#include <gtest/gtest.h>

#include <string>

#include "model/GDocument.h"
#include "tests/model/DocumentTestModel.h"
#include "tests/support/TestTextStream.h"

namespace {

class PrologueModel : public TestDocumentModel {
public:
    void WriteDocumentPrologue(std::FILE* file) override { GWriteMaterialLine(file, material); }
    void ReadDocumentPrologue(std::FILE* file) override {
        if (auto name = GReadMaterialLine(file))
            material = *name;
    }
    std::string material = "- ? -";
};

} // namespace

TEST(GDocumentPrologue, MaterialLineOpensTheDocumentAndReadsBack) {
    PrologueModel written;
    written.material = "Alu \"AlMg3\"";
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    EXPECT_EQ(text.rfind("#MATERIAL \"Alu \\\"AlMg3\\\"\"\n#FILEVERSION ", 0), 0u) << text;

    PrologueModel read;
    TestTextStream input(text);
    ASSERT_TRUE(GReadDocument(read, input.get(), "read").IsComplete());
    EXPECT_EQ(read.material, "Alu \"AlMg3\"");
    ASSERT_NE(read.BasePlane(), nullptr);
}

TEST(GDocumentPrologue, PlainModelsWriteNone) {
    TestDocumentModel model;
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(model, file.get()).IsComplete());
    EXPECT_EQ(file.Contents().rfind("#FILEVERSION ", 0), 0u);
}
