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
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "app/AppTexts.h"
#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/CDialogPrint.h"
#include "app/view/CQuillmarView.h"
#include "platform/ScriptedServices.h"
#include "tests/support/UiLanguageScope.h"

namespace {

bool SamePrintView(const PrintView& a, const PrintView& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax &&
           a.trueScale == b.trueScale && a.scale == b.scale && a.pwidth == b.pwidth && a.pheight == b.pheight;
}

class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(document_.OnOpenDocument(QUILLMAR_RULER_MODEL));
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

// The preview's visible box, and whether one box holds the other within a hair.
GBox2 Visible(CDialogPrint& print) {
    return print.PreviewDevice().GetVisibleBox();
}

bool Holds(const GBox2& outer, const GBox2& inner) {
    constexpr float hair = 1e-3f;
    return outer.xmin <= inner.xmin + hair && outer.xmax >= inner.xmax - hair &&
           outer.ymin <= inner.ymin + hair && outer.ymax >= inner.ymax - hair;
}

bool AnyAreaChecked(CDialogPrint& print, std::initializer_list<int> ids) {
    for (const int id : ids)
        if (print.Control<QRadioButton>(id)->isChecked())
            return true;
    return false;
}

TEST_F(PrintDialog, ThePreviewFollowsTheAreaChoicesPansWithTheMiddleButtonAndZoomsWithTheWheel) {
    using namespace print_ids;
    setup_.printPdf = folder_.filePath("area.pdf").toStdString();
    const GBox2 screen = view_->Device().GetVisibleBox();
    GBox2 atOk;
    dialogs_.script = [&](QDialog& dialog) {
        CDialogPrint& print = Print(dialog);
        dialog.show();
        QApplication::processEvents();
        QWidget* sheet = print.Control<QWidget>(kPreview);
        EXPECT_GT(sheet->width(), 10);

        // Fit to Page shows the whole model; Current View at least what the drawing shows,
        // from the same top-left corner.
        print.Control<QRadioButton>(kFitToPage)->click();
        EXPECT_TRUE(Holds(Visible(print), document_.ModelBox()));
        print.Control<QRadioButton>(kCurrentView)->click();
        const GBox2 current = Visible(print);
        EXPECT_TRUE(Holds(current, screen));
        EXPECT_NEAR(current.xmin, screen.xmin, 1e-3);
        EXPECT_NEAR(current.ymax, screen.ymax, 1e-3);
        EXPECT_FALSE(print.Control<QLineEdit>(kNumerator)->isEnabled());

        // A scale of 2 : 1 shows half the width of 1 : 1 about the same centre.
        print.Control<QLineEdit>(kNumerator)->setText("1");
        print.Control<QLineEdit>(kDenominator)->setText("1");
        print.ApplyArea(kScale);
        const GBox2 one = Visible(print);
        EXPECT_TRUE(print.Control<QLineEdit>(kNumerator)->isEnabled());
        print.Control<QLineEdit>(kNumerator)->setText("2");
        print.ApplyArea(kScale);
        const GBox2 two = Visible(print);
        EXPECT_NEAR(two.xmax - two.xmin, 0.5 * (one.xmax - one.xmin), 1e-3 * (one.xmax - one.xmin));
        EXPECT_NEAR(two.xmin + two.xmax, one.xmin + one.xmax, 1e-2);

        // The middle button pans by the mouse's way and leaves the area choices.
        const double unit = print.PreviewDevice().UnitsPerPixel();
        const GBox2 before = Visible(print);
        const QPoint from(40, 40);
        const QPoint to(60, 30);
        QMouseEvent press(QEvent::MouseButtonPress, from, sheet->mapToGlobal(from), Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(sheet, &press);
        QMouseEvent move(QEvent::MouseMove, to, sheet->mapToGlobal(to), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier);
        QApplication::sendEvent(sheet, &move);
        const GBox2 panned = Visible(print);
        EXPECT_NEAR(panned.xmin - before.xmin, -20 * unit, 1e-3);
        EXPECT_NEAR(panned.ymax - before.ymax, -10 * unit, 1e-3);
        EXPECT_NEAR(panned.xmax - panned.xmin, before.xmax - before.xmin, 1e-3);
        EXPECT_FALSE(AnyAreaChecked(print, {kCurrentView, kCurrentDrawing, kFitToPage}));

        // One notch of the wheel away from the user zooms out by 1.1 about the cursor, leaves
        // the true scale and every area choice.
        print.ApplyArea(kScale);
        const GBox2 scaled = Visible(print);
        const QPoint at(sheet->width() / 2, sheet->height() / 2);
        QWheelEvent wheel(at, sheet->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(sheet, &wheel);
        const GBox2 zoomed = Visible(print);
        EXPECT_NEAR(zoomed.xmax - zoomed.xmin, 1.1 * (scaled.xmax - scaled.xmin), 1e-2);
        EXPECT_FALSE(AnyAreaChecked(print, {kCurrentView, kCurrentDrawing, kScale, kFitToPage}));
        EXPECT_FALSE(print.Control<QLineEdit>(kNumerator)->isEnabled());

        atOk = Visible(print);
        print.Control<QPushButton>(1)->click();
        return print.result();
    };
    AppCommands commands(setup_, nullptr);
    commands.Print(document_);
    // The print area is the box the preview showed, without a true scale.
    const PrintView& stored = document_.Print();
    EXPECT_NEAR(stored.xmin, atOk.xmin, 1e-3);
    EXPECT_NEAR(stored.xmax, atOk.xmax, 1e-3);
    EXPECT_NEAR(stored.ymin, atOk.ymin, 1e-3);
    EXPECT_NEAR(stored.ymax, atOk.ymax, 1e-3);
    EXPECT_EQ(stored.trueScale, 0);
}

} // namespace
