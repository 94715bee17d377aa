// File > Print through the print dialog: Cancel keeps the drawing's paper and scale, the paper
// label follows the orientation, no printer prints nothing with a message, and the "PDF file"
// entry prints the page with the copies chosen; the drawing's device is current again after.
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "app/AppTexts.h"
#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CDialogPrint.h"
#include "app/view/CQuillmarView.h"
#include "platform/ScriptedServices.h"
#include "tests/support/SourceTree.h"
#include "tests/support/UiLanguageScope.h"

namespace {

bool SamePrintView(const PrintView& a, const PrintView& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax &&
           a.trueScale == b.trueScale && a.scale == b.scale && a.pwidth == b.pwidth && a.pheight == b.pheight;
}

class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(document_.OnOpenDocument(SourceTreePath("tests/fixtures/model/ruler.riro")));
        view_ = std::make_unique<CQuillmarView>(document_, ViewServices{&messages_, &dialogs_, nullptr});
        view_->resize(600, 400);
        view_->show();
        QApplication::processEvents();
        setup_.messages = &messages_;
        setup_.dialogs = &dialogs_;
        setup_.printers = [] { return PrinterChoices{}; }; // no printer of the system
    }

    static CDialogPrint& Print(QDialog& dialog) { return static_cast<CDialogPrint&>(dialog); }

    ScriptedMessageService messages_;
    ScriptedDialogRunner dialogs_;
    QuillmarDoc document_{messages_};
    std::unique_ptr<CQuillmarView> view_;
    AppCommandsSetup setup_;
    QTemporaryDir folder_;
    UiLanguageScope english_{1};
};

TEST_F(PrintDialog, CancelAfterA3AndTwoToOneChangesNeitherPaperNorScale) {
    const PrintView before = document_.Print();
    const PrintChoice choiceBefore = view_->printChoice;
    std::string landscapeLabel;
    std::string portraitLabel;
    dialogs_.script = [&](QDialog& dialog) {
        CDialogPrint& print = Print(dialog);
        print.Control<QComboBox>(print_ids::kPaper)->setCurrentText("A3");
        landscapeLabel = print.Control<QLabel>(print_ids::kPaperLabel)->text().toStdString();
        print.Control<QRadioButton>(print_ids::kPortrait)->click();
        portraitLabel = print.Control<QLabel>(print_ids::kPaperLabel)->text().toStdString();
        print.Control<QLineEdit>(print_ids::kNumerator)->setText("2");
        print.Control<QLineEdit>(print_ids::kDenominator)->setText("1");
        print.ApplyArea(print_ids::kScale);
        EXPECT_EQ(print.Choice().paperName, "A3");
        EXPECT_EQ(print.Choice().numerator, 2.0);
        return static_cast<int>(QDialog::Rejected);
    };
    AppCommands commands(setup_, nullptr);
    commands.Print(document_);
    EXPECT_EQ(dialogs_.runs, 1);
    EXPECT_EQ(landscapeLabel, "A3 420mm x 297mm");
    EXPECT_EQ(portraitLabel, "A3 297mm x 420mm");
    EXPECT_TRUE(SamePrintView(document_.Print(), before));
    EXPECT_EQ(view_->printChoice, choiceBefore);
    EXPECT_EQ(document_.CurrentDevice(), &view_->Device());
}

TEST_F(PrintDialog, WithoutPrinterOrPdfTargetNothingIsPrintedAndAMessageSaysSo) {
    int printers = -1;
    dialogs_.script = [&printers](QDialog& dialog) {
        CDialogPrint& print = Print(dialog);
        printers = print.Control<QComboBox>(print_ids::kPrinter)->count();
        print.Control<QPushButton>(1)->click();
        return print.result();
    };
    AppCommands commands(setup_, nullptr);
    commands.Print(document_);
    EXPECT_EQ(printers, 0);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].id, static_cast<int32_t>(AppStringId::PrintNoPrinter));
    EXPECT_EQ(document_.CurrentDevice(), &view_->Device());
}

TEST_F(PrintDialog, ThePdfEntryPrintsThePageWithTheChosenCopies) {
    setup_.printPdf = folder_.filePath("out.pdf").toStdString();
    int copies = 0;
    std::string entry;
    dialogs_.script = [&](QDialog& dialog) {
        CDialogPrint& print = Print(dialog);
        entry = print.Control<QComboBox>(print_ids::kPrinter)->currentText().toStdString();
        print.Control<QSpinBox>(print_ids::kCopies)->setValue(2);
        print.Control<QPushButton>(1)->click();
        copies = print.Job().copies;
        return print.result();
    };
    AppCommands commands(setup_, nullptr);
    commands.Print(document_);
    EXPECT_EQ(entry, "PDF file");
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_GT(std::filesystem::file_size(setup_.printPdf), 0u);
    EXPECT_EQ(document_.CurrentDevice(), &view_->Device());
    // OK took the preview's box and kept the true scale of the drawing.
    EXPECT_EQ(document_.Print().trueScale, 1);
    EXPECT_EQ(document_.Print().pwidth, 2970);
}

} // namespace
