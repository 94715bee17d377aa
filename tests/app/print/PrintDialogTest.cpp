// File > Print through the print dialog: Cancel keeps the drawing's paper and scale, the paper
// label follows the orientation, no printer prints nothing with a message, and the "PDF file"
// entry prints the page with the copies chosen; the drawing's device is current again after.
// "Fit to Page" puts what the page prints in its middle, on paper and in the preview.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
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
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GPlane.h"
#include "model/DrawStyle.h"
#include "modeler/GKernova.h"
#include "platform/ScriptedServices.h"
#include "tests/app/ToolOutput.h"
#include "tests/app/frame/MillingFixture.h"
#include "tests/app/print/PageInk.h"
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

// Print with the scale fields left as shown (whole numbers) keeps the drawing's scale ratio as
// it was to the last bit; a field typed into takes the number typed.
TEST_F(PrintDialog, ScaleFieldsLeftAsShownKeepTheExactRatio) {
    struct Case {
        const char* what;
        const char* typedDenominator; // null: left as shown
        double numerator;
        double denominator;
    } cases[] = {
        {"both left as shown", nullptr, 2.5, 1.0 / 3.0},
        {"the denominator typed", "4", 2.5, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_->printChoice.numerator = 2.5;
        view_->printChoice.denominator = 1.0 / 3.0;
        PrintChoice confirmed;
        dialogs_.script = [&](QDialog& dialog) {
            CDialogPrint& print = Print(dialog);
            if (c.typedDenominator != nullptr)
                print.Control<QLineEdit>(print_ids::kDenominator)->setText(c.typedDenominator);
            print.Control<QPushButton>(1)->click();
            confirmed = print.Choice();
            return print.result();
        };
        AppCommands commands(setup_, nullptr);
        commands.Print(document_);
        EXPECT_EQ(confirmed.numerator, c.numerator);
        EXPECT_EQ(confirmed.denominator, c.denominator);
    }
}

// The page setup opened with "Properties" runs through the program's dialog runner, never as a
// modal dialog of its own; cancelled, it leaves the paper as it was.
TEST_F(PrintDialog, ThePageSetupRunsThroughTheDialogRunner) {
    setup_.printPdf = folder_.filePath("setup.pdf").toStdString();
    int pageSetups = 0;
    std::string paperBefore;
    std::string paperAfter;
    dialogs_.script = [&](QDialog& dialog) {
        if (dynamic_cast<QPageSetupDialog*>(&dialog) != nullptr) {
            ++pageSetups;
            return static_cast<int>(QDialog::Rejected);
        }
        CDialogPrint& print = Print(dialog);
        paperBefore = print.Choice().paperName;
        print.Control<QPushButton>(print_ids::kProperties)->click();
        paperAfter = print.Choice().paperName;
        return static_cast<int>(QDialog::Rejected);
    };
    AppCommands commands(setup_, nullptr);
    commands.Print(document_);
    EXPECT_EQ(pageSetups, 1);
    EXPECT_EQ(dialogs_.runs, 2);
    EXPECT_EQ(paperAfter, paperBefore);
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

// Print, then Escape in the PDF file dialog, cancels the print as a whole: the drawing keeps its
// print settings, and the next print dialog starts as the first did, with the current view as
// its print area.
TEST_F(PrintDialog, EscapeInThePdfFileDialogCancelsThePrintAndTheNextDialogStartsTheSame) {
    using namespace print_ids;
    PrintView unprinted = document_.Print();
    unprinted.xmin = unprinted.xmax = unprinted.ymin = unprinted.ymax = 1e8f;
    unprinted.trueScale = 0;
    document_.Print() = unprinted;
    const PrintChoice choiceBefore = view_->printChoice;
    ScriptedFileDialogService files; // no answer: the dialog is closed with Escape
    setup_.files = &files;
    std::vector<bool> currentView;
    dialogs_.script = [&](QDialog& dialog) {
        CDialogPrint& print = Print(dialog);
        currentView.push_back(print.Control<QRadioButton>(kCurrentView)->isChecked());
        print.Control<QComboBox>(kPaper)->setCurrentText("A3");
        print.Control<QPushButton>(1)->click();
        return print.result();
    };
    AppCommands commands(setup_, nullptr);
    commands.Print(document_);
    EXPECT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(SamePrintView(document_.Print(), unprinted));
    EXPECT_EQ(view_->printChoice, choiceBefore);
    commands.Print(document_);
    EXPECT_EQ(currentView, (std::vector<bool>{true, true}));
    EXPECT_TRUE(messages_.shown.empty());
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

// The dialog as the user sees it in either language: every control inside the dialog, none
// covering another (a control may lie wholly inside a group box), every text fitting its control,
// combo boxes one line high, and the chosen printer's name shown in its box.
TEST_F(PrintDialog, TheControlsLieSideBySideAndTheChosenPrinterIsShown) {
    setup_.printers = [] { return PrinterChoices{{"Office Laser", "Plotter"}, "plotter", false}; };
    for (const int32_t language : {1, 0}) {
        SCOPED_TRACE(language);
        const UiLanguageScope scope(language);
        dialogs_.script = [&](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            const auto* printer = Print(dialog).Control<QComboBox>(print_ids::kPrinter);
            EXPECT_EQ(printer->currentText(), "Plotter") << "the default printer, compared without case";
            std::vector<QWidget*> controls;
            for (QWidget* child : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child->isVisible())
                    controls.push_back(child);
            }
            const QRect inside = dialog.rect();
            for (QWidget* control : controls) {
                const QString name = control->objectName() + " " + control->metaObject()->className();
                EXPECT_TRUE(inside.contains(control->geometry())) << name.toStdString();
                // Every text fits its control in the dialog's font.
                if (auto* button = qobject_cast<QPushButton*>(control)) {
                    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
                        << name.toStdString();
                } else if (qobject_cast<QAbstractButton*>(control) != nullptr ||
                           qobject_cast<QLabel*>(control) != nullptr) {
                    EXPECT_LE(control->sizeHint().width(), control->width()) << name.toStdString();
                }
                if (auto* combo = qobject_cast<QComboBox*>(control)) {
                    EXPECT_LE(combo->height(), combo->sizeHint().height() * 3 / 2) << name.toStdString();
                }
            }
            for (std::size_t i = 0; i < controls.size(); ++i) {
                for (std::size_t j = i + 1; j < controls.size(); ++j) {
                    const QRect a = controls[i]->geometry();
                    const QRect b = controls[j]->geometry();
                    const bool grouped =
                        (qobject_cast<QGroupBox*>(controls[i]) != nullptr && a.contains(b)) ||
                        (qobject_cast<QGroupBox*>(controls[j]) != nullptr && b.contains(a));
                    EXPECT_TRUE(grouped || !a.intersects(b))
                        << controls[i]->objectName().toStdString() << " "
                        << controls[i]->metaObject()->className() << " covers "
                        << controls[j]->objectName().toStdString() << " "
                        << controls[j]->metaObject()->className();
                }
            }
            return static_cast<int>(QDialog::Rejected);
        };
        AppCommands commands(setup_, nullptr);
        commands.Print(document_);
    }
}

// The dark pixels of a page rendered by pdftoppm: their bounding box and, for its four sides,
// how much of each side's length is inked.
struct Ink {
    QRect box;
    QSize page;
    double top = 0, bottom = 0, left = 0, right = 0; // inked share of the side, 0 to 1
};

Ink InkOf(const QString& pgm) {
    const QImage image(pgm);
    EXPECT_FALSE(image.isNull()) << pgm.toStdString();
    Ink ink;
    ink.page = image.size();
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 160; };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(x, y))
                ink.box |= QRect(x, y, 1, 1);
    if (ink.box.isEmpty())
        return ink;
    // A side counts as inked where a dark pixel lies within two pixels of it.
    const auto rowShare = [&](int y0, int step) {
        int inked = 0;
        for (int x = ink.box.left(); x <= ink.box.right(); ++x) {
            bool any = false;
            for (int d = 0; d < 3; ++d)
                any = any || dark(x, y0 + step * d);
            inked += any ? 1 : 0;
        }
        return double(inked) / ink.box.width();
    };
    const auto columnShare = [&](int x0, int step) {
        int inked = 0;
        for (int y = ink.box.top(); y <= ink.box.bottom(); ++y) {
            bool any = false;
            for (int d = 0; d < 3; ++d)
                any = any || dark(x0 + step * d, y);
            inked += any ? 1 : 0;
        }
        return double(inked) / ink.box.height();
    };
    ink.top = rowShare(ink.box.top(), 1);
    ink.bottom = rowShare(ink.box.bottom(), -1);
    ink.left = columnShare(ink.box.left(), 1);
    ink.right = columnShare(ink.box.right(), -1);
    return ink;
}

// "Fit to Page" prints the whole model on the sheet: the rectangle 100 x 50 keeps all four sides,
// in its proportions, clear of the page's edges and in the middle, in either orientation (turned
// after the choice).
TEST_F(PrintDialog, FitToPagePrintsTheWholeRectangleWithinThePage) {
    ASSERT_TRUE(document_.OnOpenDocument(SourceTreePath("tests/fixtures/model/rect.riro")));
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        setup_.printPdf =
            folder_.filePath(landscape ? "fit-landscape.pdf" : "fit-portrait.pdf").toStdString();
        dialogs_.script = [&](QDialog& dialog) {
            CDialogPrint& print = Print(dialog);
            // The sheet turned after the choice is fitted again.
            print.Control<QRadioButton>(print_ids::kFitToPage)->click();
            print.Control<QRadioButton>(landscape ? print_ids::kLandscape : print_ids::kPortrait)->click();
            print.Control<QPushButton>(1)->click();
            return print.result();
        };
        AppCommands commands(setup_, nullptr);
        commands.Print(document_);
        ASSERT_TRUE(messages_.shown.empty());
        const QString page = folder_.filePath("fit");
        ToolOutput(QUILLMAR_PDFTOPPM,
                   {"-r", "50", "-gray", "-singlefile", QString::fromStdString(setup_.printPdf), page});
        const Ink ink = InkOf(page + ".pgm");
        ASSERT_FALSE(ink.box.isEmpty()) << "nothing printed";
        EXPECT_GE(ink.top, 0.9);
        EXPECT_GE(ink.bottom, 0.9);
        EXPECT_GE(ink.left, 0.9);
        EXPECT_GE(ink.right, 0.9);
        EXPECT_NEAR(double(ink.box.width()) / ink.box.height(), 2.0, 0.1);
        EXPECT_GT(ink.box.left(), 0);
        EXPECT_GT(ink.box.top(), 0);
        EXPECT_LT(ink.box.right(), ink.page.width() - 1);
        EXPECT_LT(ink.box.bottom(), ink.page.height() - 1);
        // In the middle of the page.
        EXPECT_NEAR(ink.box.left(), ink.page.width() - 1 - ink.box.right(), ink.page.width() / 50);
        EXPECT_NEAR(ink.box.top(), ink.page.height() - 1 - ink.box.bottom(), ink.page.height() / 50);
        // Fitted: the rectangle fills the page's width or height but for a margin.
        EXPECT_GT(std::max(double(ink.box.width()) / ink.page.width(),
                           double(ink.box.height()) / ink.page.height()),
                  0.8);
    }
}

// The dark pixels in the middle third of a sheet, where the fitted outline does not reach.
int DarkPixelsInTheMiddle(const QImage& image) {
    int dark = 0;
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
        for (int x = image.width() / 3; x < image.width() * 2 / 3; ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    return dark;
}

// A milling operation whose marker stands inside its outline: "CAM Symbols" decides whether the
// marker prints, and the preview shows it as the PDF prints it, at the same size on the sheet;
// the program's switches change only with OK.
TEST_F(PrintDialog, ThePreviewAndThePdfAgreeOnCamSymbols) {
    std::ifstream in(SourceTreePath("tests/fixtures/dialogs/mill.riro"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string unplaced = "10000000000.0000000000";
    // The set's position, cx and cy, placed in the middle of the outline 50 x 30.
    for (const char* at : {"25.0000000000", "15.0000000000"}) {
        const std::size_t place = text.find(unplaced);
        ASSERT_NE(place, std::string::npos);
        text.replace(place, unplaced.size(), at);
    }
    const QString model = folder_.filePath("mill.riro");
    std::ofstream(model.toStdString()) << text;
    ASSERT_TRUE(document_.OnOpenDocument(model.toStdString()));
    {
        const GKernovaActivation active(document_);
        SetPrintCamSymbols(false);
    }

    int preview[2] = {0, 0};
    int printed[2] = {0, 0};
    int previewArea = 0; // pixels of the sheet
    int printedArea = 0;
    for (const bool cam : {false, true}) {
        SCOPED_TRACE(cam ? "CAM Symbols" : "without");
        setup_.printPdf = folder_.filePath(cam ? "cam.pdf" : "plain.pdf").toStdString();
        dialogs_.script = [&](QDialog& dialog) {
            CDialogPrint& print = Print(dialog);
            print.Control<QRadioButton>(print_ids::kFitToPage)->click();
            print.Control<QCheckBox>(print_ids::kCamSymbols)->setChecked(cam);
            const QImage sheet = print.Control<QWidget>(print_ids::kPreview)->grab().toImage();
            preview[cam] = DarkPixelsInTheMiddle(sheet);
            previewArea = sheet.width() * sheet.height();
            EXPECT_FALSE(PrintCamSymbols()) << "the box alone does not change the program's switch";
            print.Control<QPushButton>(1)->click();
            return print.result();
        };
        AppCommands commands(setup_, nullptr);
        commands.Print(document_);
        EXPECT_EQ(PrintCamSymbols(), cam);
        {
            // The drawing's style, which the machining origin reads when it prints.
            const GKernovaActivation active(document_);
            EXPECT_EQ(CurrentDrawStyle().printCamSymbols, cam);
            SetPrintCamSymbols(false);
        }
        const QString page = folder_.filePath(cam ? "cam" : "plain");
        ToolOutput(QUILLMAR_PDFTOPPM,
                   {"-r", "50", "-gray", "-singlefile", QString::fromStdString(setup_.printPdf), page});
        const QImage paper(page + ".pgm");
        printed[cam] = DarkPixelsInTheMiddle(paper);
        printedArea = paper.width() * paper.height();
    }
    EXPECT_EQ(preview[0], 0);
    EXPECT_EQ(printed[0], 0);
    EXPECT_GT(preview[1], 20) << "the marker in the preview";
    EXPECT_GT(printed[1], 20) << "the marker on paper";
    // As large on the sheet as in the preview: the same share of the middle, within a factor 2.
    const double previewShare = double(preview[1]) / (previewArea > 0 ? previewArea : 1);
    const double printedShare = double(printed[1]) / (printedArea > 0 ? printedArea : 1);
    EXPECT_GT(printedShare, previewShare / 2);
    EXPECT_LT(printedShare, previewShare * 2);
}


// A part away from the origin as a newcomer draws it: the outline 50 x 30 under an outside
// milling operation moved to (100, 60), a hole of 10 in its middle, the operation's marker 20
// left of the outline, and the operation's program generated. The base plane's axes symbol at
// the origin, the marker and the program's tool path have boxes of their own, but paper shows
// none of them (the marker and the tool path only with the CAM symbols).
void DrawPartAwayFromTheOrigin(QuillmarDoc& document) {
    {
        const GKernovaActivation active(document);
        GPlane& plane = *document.BasePlane();
        while (plane.FirstChild() != nullptr)
            plane.Unlink(plane.FirstChild());
    }
    AddMilling(document);
    const GKernovaActivation active(document);
    GPlane& plane = *document.BasePlane();
    document.BeginChange();
    auto& set = static_cast<GCNCMill&>(*plane.FirstChild());
    set.Move({100, 60, 0});
    set.position = {80, 75, 0};
    plane.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({125, 75, 0}, 5), "hole"));
    document.NotifyCNCChanged();
    document.GenerateCode();
    // The drawing lies where it was moved, and its program with it.
    ASSERT_NEAR(set.GetBox2D().xmin, 100, 0.1);
    ASSERT_NE(document.Program(), nullptr);
    ASSERT_GE(document.Program()->GetBox2D().xmin, 90);
}

// "Fit to Page" fits what the page prints: the drawing lies in the middle of the page within a
// millimetre and fills the page along one side but for the margin, in either orientation, with
// and without the CAM symbols (ticked after the choice, they print the marker and the tool path
// too); the preview sheet shows the drawing where the page has it.
TEST_F(PrintDialog, FitToPageCentresWhatThePagePrints) {
    DrawPartAwayFromTheOrigin(document_);
    QColor background;
    {
        const GKernovaActivation active(document_);
        const GColour colour = CurrentDrawStyle().background;
        background = QColor(colour.r, colour.g, colour.b);
    }
    struct Case {
        const char* name;
        bool landscape;
        bool cam;
        double inkRatio; // width : height of what prints
    };
    const Case cases[] = {
        {"landscape", true, false, 50.0 / 30.0},
        {"portrait", false, false, 50.0 / 30.0},
        // From the marker's left edge (x 79.5) to the tool's outer edge (x 156, 6 outside the
        // outline), 42 high.
        {"landscape with CAM symbols", true, true, 76.5 / 42.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup_.printPdf = folder_.filePath(QString("%1-%2.pdf").arg(c.landscape).arg(c.cam)).toStdString();
        QImage sheet;
        dialogs_.script = [&](QDialog& dialog) {
            CDialogPrint& print = Print(dialog);
            print.Control<QRadioButton>(c.landscape ? print_ids::kLandscape : print_ids::kPortrait)->click();
            print.Control<QRadioButton>(print_ids::kFitToPage)->click();
            print.Control<QCheckBox>(print_ids::kCamSymbols)->setChecked(c.cam);
            sheet = print.Control<QWidget>(print_ids::kPreview)->grab().toImage();
            print.Control<QPushButton>(1)->click();
            return print.result();
        };
        AppCommands commands(setup_, nullptr);
        commands.Print(document_);
        ASSERT_TRUE(messages_.shown.empty());

        constexpr int kDotsPerInch = 100;
        constexpr double kMmPerDot = 25.4 / kDotsPerInch;
        const QString page = folder_.filePath("page");
        ToolOutput(QUILLMAR_PDFTOPPM, {"-r", QString::number(kDotsPerInch), "-gray", "-singlefile",
                                       QString::fromStdString(setup_.printPdf), page});
        const QImage paper(page + ".pgm");
        ASSERT_FALSE(paper.isNull());
        const QRect ink = InkedPixels(paper, paper.rect(), Qt::white);
        ASSERT_FALSE(ink.isEmpty()) << "nothing printed";
        const double left = ink.left() * kMmPerDot;
        const double right = (paper.width() - 1 - ink.right()) * kMmPerDot;
        const double top = ink.top() * kMmPerDot;
        const double bottom = (paper.height() - 1 - ink.bottom()) * kMmPerDot;
        EXPECT_NEAR(left, right, 1.0) << "left and right margins in millimetres";
        EXPECT_NEAR(top, bottom, 1.0) << "top and bottom margins in millimetres";
        const double widthShare = double(ink.width()) / paper.width();
        const double heightShare = double(ink.height()) / paper.height();
        EXPECT_GT(std::max(widthShare, heightShare), 0.9) << "fills the page along one side";
        EXPECT_LT(std::max(widthShare, heightShare), 1.0);
        EXPECT_NEAR(double(ink.width()) / ink.height(), c.inkRatio, 0.04) << "all of the drawing and no more";

        // The preview sheet, inside its one-pixel frame, has the ink where the page has it.
        ASSERT_FALSE(sheet.isNull());
        const QRect inside = sheet.rect().adjusted(1, 1, -1, -1);
        const QRect shown = InkedPixels(sheet, inside, background);
        ASSERT_FALSE(shown.isEmpty()) << "nothing in the preview";
        const double pixel = 1.5 / sheet.width(); // a pixel and a half of the sheet, as a share
        EXPECT_NEAR(double(shown.left()) / sheet.width(), double(ink.left()) / paper.width(), pixel);
        EXPECT_NEAR(double(shown.right() + 1) / sheet.width(), double(ink.right() + 1) / paper.width(), pixel);
        EXPECT_NEAR(double(shown.top()) / sheet.height(), double(ink.top()) / paper.height(),
                    1.5 / sheet.height());
        EXPECT_NEAR(double(shown.bottom() + 1) / sheet.height(), double(ink.bottom() + 1) / paper.height(),
                    1.5 / sheet.height());
    }
}

} // namespace
