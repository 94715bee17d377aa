// The folder picker of the file dialog service: the Qt form it takes and what it answers, and the
// scripted service's answers to it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "platform/FileDialogService.h"
#include "platform/ScriptedServices.h"

namespace {

// A folder with one subfolder "jobs" for the picker to open on and choose.
class FolderPicker : public testing::Test {
protected:
    FolderPicker() {
        EXPECT_TRUE(root_.isValid());
        EXPECT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("jobs")));
    }

    std::string Root() const { return root_.path().toStdString(); }
    std::string Jobs() const { return QDir(root_.path()).filePath(QStringLiteral("jobs")).toStdString(); }

    ScriptedDialogRunner runner;

private:
    QTemporaryDir root_;
};

TEST_F(FolderPicker, IsAFolderOnlyQtDialogOnTheProposedFolderAndAnswersTheChoice) {
    struct Seen {
        bool isFileDialog = false;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        bool nonNative = false;
        bool dirsOnly = false;
        QString directory;
        QString title;
    } seen;
    runner.script = [&](QDialog& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        seen.isFileDialog = dialog != nullptr;
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        seen.mode = dialog->fileMode();
        seen.nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
        seen.dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        seen.directory = dialog->directory().absolutePath();
        seen.title = dialog->windowTitle();
        dialog->selectFile(QString::fromStdString(Jobs()));
        return static_cast<int>(QDialog::Accepted);
    };
    QtFileDialogService service(runner);
    FileDialogRequest request;
    request.caption = "Path for Technology Data";
    request.proposedPath = Root();

    const std::optional<std::string> chosen = service.Folder(request);

    ASSERT_TRUE(seen.isFileDialog);
    EXPECT_EQ(seen.mode, QFileDialog::Directory);
    EXPECT_TRUE(seen.nonNative) << "the test of a whole program must reach the picker like a window";
    EXPECT_TRUE(seen.dirsOnly);
    EXPECT_EQ(seen.directory, QDir(QString::fromStdString(Root())).absolutePath());
    EXPECT_EQ(seen.title, QStringLiteral("Path for Technology Data"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QDir(QString::fromStdString(*chosen)).absolutePath(),
              QDir(QString::fromStdString(Jobs())).absolutePath());
}

TEST_F(FolderPicker, ACancelledPickerAnswersNothing) {
    bool picked = false;
    runner.script = [&](QDialog& shown) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&shown)) {
            // A folder marked but the dialog cancelled: the mark is no answer.
            dialog->selectFile(QString::fromStdString(Jobs()));
            picked = true;
        }
        return static_cast<int>(QDialog::Rejected);
    };
    QtFileDialogService service(runner);
    FileDialogRequest request;
    request.proposedPath = Root();
    EXPECT_EQ(service.Folder(request), std::nullopt);
    EXPECT_TRUE(picked);
}

// The scripted service answers the folder picker from the same queue as the file dialogs and
// records which kind was asked, so that a test can tell a picker from a file dialog.
TEST(ScriptedFileDialogs, TheFolderPickerTakesTheNextAnswerAndIsRecordedAsOne) {
    ScriptedFileDialogService files;
    files.answers = {"/srv/cnc", "", "/srv/part.riro"};
    FileDialogRequest folder;
    folder.proposedPath = "/home/user";
    FileDialogRequest file;
    file.defaultSuffix = "riro";

    EXPECT_EQ(files.Folder(folder), std::optional<std::string>("/srv/cnc"));
    EXPECT_EQ(files.Folder(folder), std::nullopt) << "an empty answer is a cancel";
    EXPECT_EQ(files.Open(file), std::optional<std::string>("/srv/part.riro"));
    EXPECT_EQ(files.Folder(folder), std::nullopt) << "no answer left is a cancel";

    ASSERT_EQ(files.asked.size(), 4u);
    EXPECT_EQ(files.asked[0].kind, FileDialogKind::Folder);
    EXPECT_EQ(files.asked[0].proposedPath, "/home/user");
    EXPECT_EQ(files.asked[2].kind, FileDialogKind::Open);
    EXPECT_EQ(files.asked[2].defaultSuffix, "riro");
    EXPECT_EQ(files.asked[3].kind, FileDialogKind::Folder);
}

} // namespace
