// Saving a document: the model counts as saved only when its whole text reached the file, and
// a save that fails (a full medium, a folder that takes no new file) leaves the old file whole
// and no temporary file behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/GDocument.h"
#include "model/GLine.h"
#include "modeler/GKernova.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/TestTextStream.h"

namespace {

// A model with `lines` lines of its own: modified, and with a text that grows with `lines`.
void AddLines(GKernova& model, int lines) {
    for (int i = 0; i < lines; ++i)
        model.AddObject(std::make_unique<GLine>(GeoVec3{0, double(i), 0}, GeoVec3{50, double(i), 0}, "edge"));
}

std::string Written(GKernova& model) {
    TestTextStream stream;
    EXPECT_TRUE(model.WriteDocument(stream.get()).IsComplete());
    return stream.Contents();
}

// The text used to be written without a look at the stream's error indicator and the model
// marked saved whatever arrived: a document written onto a full medium lost its lines and the
// program then let the user close it without a question.
TEST(GKernovaSave, AStreamThatFailsPartWayReportsItAndLeavesTheModelModified) {
    GKernova model;
    AddLines(model, 40);
    ASSERT_FALSE(model.IsUnmodified());
    const std::unique_ptr<FILE, int (*)(FILE*)> full(std::fopen("/dev/full", "w"), std::fclose);
    ASSERT_NE(full, nullptr);
    const GFileWrite written = model.WriteDocument(full.get());
    EXPECT_FALSE(written.IsComplete());
    EXPECT_NE(written.problem.find(std::strerror(ENOSPC)), std::string::npos) << written.problem;
    EXPECT_FALSE(model.IsUnmodified());

    EXPECT_FALSE(model.WriteDocument(nullptr).IsComplete());
    EXPECT_FALSE(model.IsUnmodified());
}

TEST(GKernovaSave, AGoodSaveReplacesTheFileKeepsItsPermissionsAndMarksTheModelClean) {
    ScratchFolder folder("quillmar_save_good");
    const std::string path = folder.File("Teil.riro");
    PutFileBytes(path, "an older text\n");
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    GKernova model;
    AddLines(model, 3);

    const GFileWrite saved = model.SaveDocument(path);
    ASSERT_TRUE(saved.IsComplete()) << saved.Message();
    EXPECT_TRUE(model.IsUnmodified());
    EXPECT_EQ(FileBytes(path), Written(model));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Teil.riro"});
}

// A medium that takes only part of the new text (here: a file-size limit the text outgrows)
// used to leave a cut file in place of the user's last complete save.
TEST(GKernovaSave, AMediumThatFailsPartWayLeavesTheOldFileWhole) {
    ScratchFolder folder("quillmar_save_full");
    const std::string path = folder.File("Teil.riro");
    GKernova model;
    AddLines(model, 1);
    ASSERT_TRUE(model.SaveDocument(path).IsComplete());
    const std::string old = FileBytes(path);
    AddLines(model, 200);
    ASSERT_GT(Written(model).size(), 2 * old.size());
    AddLines(model, 1);

    GFileWrite saved;
    {
        FileSizeLimit limit(old.size() + 64);
        saved = model.SaveDocument(path);
    }
    EXPECT_FALSE(saved.IsComplete());
    EXPECT_NE(saved.Message().find(path), std::string::npos) << saved.Message();
    EXPECT_FALSE(model.IsUnmodified());
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Teil.riro"});
}

TEST(GKernovaSave, AFolderThatTakesNoNewFileFailsWithItsReasonAndKeepsTheOldFile) {
    ScratchFolder folder("quillmar_save_locked");
    const std::string path = folder.File("Teil.riro");
    PutFileBytes(path, "the last complete save\n");
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    std::filesystem::permissions(path, std::filesystem::perms(0666));
    GKernova model;
    AddLines(model, 2);

    const int status = RunAsUnprivileged([&] {
        if (access(folder.Path().c_str(), W_OK) == 0)
            return 1; // the folder would take the file: nothing to show
        const GFileWrite saved = model.SaveDocument(path);
        if (saved.IsComplete())
            return 2;
        if (saved.problem.find(std::strerror(EACCES)) == std::string::npos)
            return 3;
        return model.IsUnmodified() ? 4 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(FileBytes(path), "the last complete save\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Teil.riro"});
}

} // namespace
