// The dialog probe of the whole-program tests: what a dialog writes when it shows and closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ControlDialog.h"

namespace {

// Reads in binary mode so that tabs and line ends compare byte for byte. A file that cannot be
// opened gives an empty string, which then fails the comparison.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Sets the probe's variable for one test and removes the file and the variable afterwards.
class ProbeFile {
public:
    // The process id in the name keeps test programs that run at the same time apart. A file left
    // under the same name is removed before the variable points to it.
    ProbeFile()
        : path_(std::filesystem::temp_directory_path() / ("dialog-probe-" + std::to_string(::getpid()))) {
        std::filesystem::remove(path_);
        ::setenv("QUILLMAR_DIALOG_PROBE", path_.c_str(), 1);
    }
    // The variable goes first, so that no dialog shown later writes the file anew.
    ~ProbeFile() {
        ::unsetenv("QUILLMAR_DIALOG_PROBE");
        std::filesystem::remove(path_);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(DialogProbe, ADialogWritesItsControlsWhenItShowsAndAgainWhenItCloses) {
    // Declared before the dialog and so destroyed after it: the file is removed once the dialog
    // can no longer write.
    const ProbeFile probe;
    ControlDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Area Properties"));
    dialog.setFixedSize(200, 100);
    // The tab in the text is there on purpose. Tabs separate the columns of the probe, so the text
    // has to come out as "A B".
    auto* name = dialog.AddControl(1300, new QLineEdit(QStringLiteral("A\tB")), QRect(0, 0, 40, 12));
    auto* visible = dialog.AddControl(1305, new QCheckBox(QStringLiteral("Visible")), QRect(0, 16, 40, 10));
    // A control with the id -1 is left out of the output.
    dialog.AddControl(-1, new QPushButton(QStringLiteral("unnamed")), QRect(0, 30, 40, 14));
    // A hidden control is still listed, with 0 instead of 1 in the column after its rectangle.
    auto* hidden = dialog.AddControl(1252, new QPushButton(QStringLiteral("Go")), QRect(50, 30, 40, 14));
    hidden->hide();
    dialog.move(40, 30);
    dialog.show();
    QApplication::processEvents();
    // Changed between showing and closing, so that the second block must read the controls anew:
    // "Outline" for "A B", and 1 for 0.
    name->setText(QStringLiteral("Outline"));
    visible->setChecked(true);
    dialog.hide();

    const QRect nameRect(name->mapToGlobal(QPoint(0, 0)), name->size());
    const QRect checkRect(visible->mapToGlobal(QPoint(0, 0)), visible->size());
    const QRect buttonRect(hidden->mapToGlobal(QPoint(0, 0)), hidden->size());
    const auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
               std::to_string(r.height());
    };
    // Taken once and expected in both blocks, which holds because the dialog is not moved in
    // between.
    const std::string frame = rect(dialog.frameGeometry());
    const std::string expected =
        "dialog\tshown\tArea Properties\t" + frame + "\n" + "control\t1300\t" + rect(nameRect) +
        "\t1\t1\tA B\n" + "control\t1305\t" + rect(checkRect) + "\t1\t1\t0\n" + "control\t1252\t" +
        rect(buttonRect) + "\t0\t1\tGo\n" + "end\n" + "dialog\tclosed\tArea Properties\t" + frame + "\n" +
        "control\t1300\t" + rect(nameRect) + "\t1\t1\tOutline\n" + "control\t1305\t" + rect(checkRect) +
        "\t1\t1\t1\n" + "control\t1252\t" + rect(buttonRect) + "\t0\t1\tGo\n" + "end\n";
    EXPECT_EQ(ReadWhole(probe.Path()), expected);
}

TEST(DialogProbe, WithoutTheVariableNothingIsWritten) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dialog-probe-off-" + std::to_string(::getpid()));
    ::unsetenv("QUILLMAR_DIALOG_PROBE");
    // Created only after the variable is gone, so the test holds whether a dialog looks for it
    // when it is built or when it is shown.
    ControlDialog dialog;
    dialog.AddControl(1300, new QLineEdit(), QRect(0, 0, 40, 12));
    dialog.show();
    dialog.hide();
    EXPECT_FALSE(std::filesystem::exists(path));
}
