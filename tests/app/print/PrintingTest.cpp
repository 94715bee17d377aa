// Printing: the paper table and the print box arithmetic as plain C++, and the ruler model (one
// line of 100 mm) printed into a PDF file whose page size pdfinfo reads and whose line pdftoppm
// draws (at 254 dots per inch, ten dots a millimetre, to measure its length; at 100 to find
// where on the page it lies).
#include <fstream>
#include <sstream>

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "app/view/PrintPaper.h"
#include "app/view/Printing.h"
#include "platform/ScriptedServices.h"
#include "tests/app/ToolOutput.h"
#include "tests/app/print/PageInk.h"
#include "tests/support/SourceTree.h"

namespace {

// Checks the sheet table, the orientation and label helpers and the two print box functions
// against literal numbers, then sends a model through QPrinter and measures the PDF. Sheet sides
// in the table are tenths of a millimetre, boxes are in model units. The PDF tests share a fixture
// that opens the document and attaches a screen device; each fills a PrintJob, hands it to
// ConfigurePrinter and only then calls PrintModelPage, which paints on the printer as configured.
// The length of the printed line shows the scale, the bounds of its ink show the placement.
TEST(PrintPaper, TheSheetsAToA6HaveTheirSidesInMillimetres) {
    struct Case {
        const char* name;
        int longMm;
        int shortMm;
    };
    const Case cases[] = {{"A0", 1189, 841}, {"A1", 841, 594}, {"A2", 594, 420}, {"A3", 420, 297},
                          {"A4", 297, 210},  {"A5", 210, 148}, {"A6", 148, 105}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintPaper* paper = FindPrintPaper(c.name);
        ASSERT_NE(paper, nullptr);
        // Sides are kept in tenths of a millimetre: A4's 297 mm has to read 2970.
        EXPECT_EQ(paper->longSide, c.longMm * 10);
        EXPECT_EQ(paper->shortSide, c.shortMm * 10);
    }
    EXPECT_EQ(FindPrintPaper("a4"), nullptr); // names compare exactly
    EXPECT_EQ(FindPrintPaper("Letter"), nullptr);
}

// All four OrientPaper calls pass the sides in the wrong order for the wanted orientation, so they
// hold only if the function swaps: portrait (false) puts the shorter side first, landscape (true)
// the longer.
TEST(PrintPaper, TheLabelNamesTheSidesAsTheOrientationLaysThem) {
    const PrintPaper& a3 = *FindPrintPaper("A3");
    EXPECT_EQ(PaperLabel("A3", OrientPaper(a3.longSide, a3.shortSide, false)), "A3 297mm x 420mm");
    EXPECT_EQ(PaperLabel("A3", OrientPaper(a3.shortSide, a3.longSide, true)), "A3 420mm x 297mm");
    EXPECT_EQ(OrientPaper(1480, 2100, true), (PaperSides{2100, 1480}));
    EXPECT_EQ(OrientPaper(2100, 1480, false), (PaperSides{1480, 2100}));
    // Whole millimetres by integer division.
    EXPECT_EQ(PaperLabel("Custom", PaperSides{2159, 2794}), "Custom 215mm x 279mm");
}

TEST(PrintPaper, TheTrueScaleBoxPrintsAModelUnitAsScaleMillimetres) {
    struct Case {
        GBox2 box;
        double widthMm;
        double heightMm;
        double scale;
    };
    const auto box = [](float x0, float x1, float y0, float y1) {
        GBox2 b;
        b.xmin = x0;
        b.xmax = x1;
        b.ymin = y0;
        b.ymax = y1;
        return b;
    };
    const Case cases[] = {
        {box(-20, 120, -50, 50), 297, 210, 1.0},
        {box(0, 100, 0, 50), 297, 210, 2.0},
        {box(0, 10, 0, 300), 210, 297, 0.5},
        {box(-5, 5, -5, 5), 420, 297, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const GBox2 scaled = TrueScalePrintBox(c.box, c.widthMm, c.heightMm, c.scale);
        // Fitting the scaled box into the page gives millimetres per unit of the smaller ratio.
        const double mmPerUnit =
            std::min(c.widthMm / (scaled.xmax - scaled.xmin), c.heightMm / (scaled.ymax - scaled.ymin));
        // The tolerance is relative because the scales run from 0.01 to 2: a fixed 1e-4 would let
        // the smallest be wrong by one percent. At scale 2 on 297 x 210 the box must be 148.5
        // units wide or 105 high, whichever side is the tighter.
        EXPECT_NEAR(mmPerUnit, c.scale, 1e-4 * c.scale);
        EXPECT_NEAR((scaled.xmin + scaled.xmax) / 2, (c.box.xmin + c.box.xmax) / 2, 1e-3);
        EXPECT_NEAR((scaled.ymin + scaled.ymax) / 2, (c.box.ymin + c.box.ymax) / 2, 1e-3);
    }
    // A default GBox2 is empty and has no middle to scale about, so it must come back empty.
    const GBox2 empty;
    EXPECT_TRUE(TrueScalePrintBox(empty, 297, 210, 1).IsEmpty());
}

// The box is the model plus 2 percent of its width and height together on each side, then widened
// in one direction to the sheet's ratio. For 100 x 50 the margin is 3, which gives 106 x 56; on
// 297 x 210 the height then grows to about 74.95, half of it on either side of the middle.
TEST(PrintPaper, TheFitToPageBoxHoldsTheModelWithAMarginInTheSheetsProportions) {
    struct Case {
        float x0, x1, y0, y1;
        double sheetWidth, sheetHeight;
    };
    const Case cases[] = {
        {0, 100, 0, 50, 297, 210},   // wider than the sheet: the height grows
        {0, 100, 0, 50, 210, 297},   // portrait: the height grows more
        {-10, 10, 0, 200, 297, 210}, // tall: the width grows
        {5, 5, 7, 7, 400, 300},      // a single point still gets an extent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << ".." << c.x1 << " x " << c.y0 << ".." << c.y1);
        GBox2 model;
        model.xmin = c.x0;
        model.xmax = c.x1;
        model.ymin = c.y0;
        model.ymax = c.y1;
        const GBox2 box = FitToPageBox(model, c.sheetWidth, c.sheetHeight);
        const double margin = 0.02 * ((c.x1 - c.x0) + (c.y1 - c.y0));
        EXPECT_LE(box.xmin, c.x0 - margin + 1e-3);
        EXPECT_GE(box.xmax, c.x1 + margin - 1e-3);
        EXPECT_LE(box.ymin, c.y0 - margin + 1e-3);
        EXPECT_GE(box.ymax, c.y1 + margin - 1e-3);
        // For the single point the margin is 0, so this is the check that bites: a box without
        // extent would give 0 / 0, and NaN is near nothing.
        EXPECT_NEAR((box.xmax - box.xmin) / (box.ymax - box.ymin), c.sheetWidth / c.sheetHeight, 1e-4);
        EXPECT_NEAR((box.xmin + box.xmax) / 2, (c.x0 + c.x1) / 2, 1e-3);
        EXPECT_NEAR((box.ymin + box.ymax) / 2, (c.y0 + c.y1) / 2, 1e-3);
        // One side is exactly the grown model's: the model fills the sheet but for the margin.
        const bool widthTight = std::abs((box.xmax - box.xmin) - (c.x1 - c.x0 + 2 * margin)) < 1e-3;
        const bool heightTight = std::abs((box.ymax - box.ymin) - (c.y1 - c.y0 + 2 * margin)) < 1e-3;
        // The point is excused because its grown size is zero on both sides, which the box must
        // not match.
        EXPECT_TRUE(widthTight || heightTight || (c.x0 == c.x1 && c.y0 == c.y1));
    }
    EXPECT_TRUE(FitToPageBox(GBox2(), 297, 210).IsEmpty());
}

// The longest run of dark pixels in any row of a binary PGM of the page.
int LongestDarkRun(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Reading maxValue stops right after its digits, and one whitespace byte separates the header
    // from the pixels. Skipping more would be wrong, since a pixel value of 32 looks like a space.
    in.get();
    // A file that can't be read leaves width and height at 0: this check fails, the loops do
    // nothing and the length is 0.
    EXPECT_EQ(magic, "P5");
    std::string pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), '\0');
    in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    int longest = 0;
    for (int y = 0; y < height; ++y) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            const auto value = static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]);
            // The line's edge may be drawn in grey; values under 128 count as dark, the rest end
            // the run.
            run = value < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test prints a document that
        // didn't open.
        ASSERT_TRUE(document_.OnOpenDocument(SourceTreePath("tests/fixtures/model/ruler.riro")));
        document_.View().AttachDevice(&screen_);
    }

    // Declared before the document, which is constructed from it.
    ScriptedMessageService messages_;
    QuillmarDoc document_{messages_};
    GGDIDevice screen_{nullptr};
    QTemporaryDir folder_;
};

TEST_F(PrintToPdf, TheRulerPrintsAtTrueScaleOnALandscapeA4Page) {
    PrintJob job;
    job.pdfFile = folder_.filePath("ruler.pdf").toStdString();
    job.paperName = "A4";
    job.paper = OrientPaper(2970, 2100, true);
    job.landscape = true;
    job.copies = 2;
    job.view = document_.Print();
    // The expected 100 mm rests on the document asking for true scale itself, so this is settled
    // before printing.
    ASSERT_EQ(job.view.trueScale, 1);

    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, job);
    EXPECT_EQ(printer.copyCount(), 2);
    std::string problem;
    ASSERT_TRUE(PrintModelPage(document_, printer, job.view, problem)) << problem;
    EXPECT_EQ(document_.CurrentDevice(), &screen_) << "the screen device is current again";

    const std::string info = ToolOutput(QUILLMAR_PDFINFO, {QString::fromStdString(job.pdfFile)});
    // 297 mm / 25.4 * 72 is 841.9 points and 210 mm is 595.3, which pdfinfo rounds; width before
    // height shows the landscape.
    EXPECT_NE(info.find("Page size:       842 x 595 pts (A4)"), std::string::npos) << info;
    ToolOutput(QUILLMAR_PDFTOPPM,
               {"-r", "254", "-gray", QString::fromStdString(job.pdfFile), folder_.filePath("page")});
    const int length = LongestDarkRun(folder_.filePath("page-1.pgm").toStdString());
    // Five dots are half a millimetre.
    EXPECT_NEAR(length, 1000, 5) << "100 mm at ten dots a millimetre";
}

TEST_F(PrintToPdf, AScaleOfTwoPrintsTheRulerTwiceAsLongOnA3) {
    PrintJob job;
    job.pdfFile = folder_.filePath("ruler2.pdf").toStdString();
    job.paperName = "A3";
    job.paper = OrientPaper(4200, 2970, true);
    job.view = document_.Print();
    // 100 units at 2 mm each make 200 mm, or 2000 dots, which still fits across the 420 mm sheet.
    job.view.scale = 2.0;
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, job);
    std::string problem;
    ASSERT_TRUE(PrintModelPage(document_, printer, job.view, problem)) << problem;
    EXPECT_NE(ToolOutput(QUILLMAR_PDFINFO, {QString::fromStdString(job.pdfFile)}).find("1191 x 842 pts (A3)"),
              std::string::npos);
    ToolOutput(QUILLMAR_PDFTOPPM,
               {"-r", "254", "-gray", QString::fromStdString(job.pdfFile), folder_.filePath("p")});
    EXPECT_NEAR(LongestDarkRun(folder_.filePath("p-1.pgm").toStdString()), 2000, 8);
}

// A print box of other proportions than the page's keeps its middle in the page's middle: the
// ruler's box 0..100 x -10..10 fills the width of a landscape A4 page (2.97 mm a unit), and the
// ruler, on the box's middle line, prints across the page's middle.
TEST_F(PrintToPdf, APrintBoxOfOtherProportionsPrintsInTheMiddleOfThePage) {
    PrintJob job;
    job.pdfFile = folder_.filePath("wide.pdf").toStdString();
    // No paper is set in this job, so the numbers below count on PrintJob's defaults being a
    // landscape A4 sheet.
    job.view = document_.Print();
    job.view.trueScale = 0;
    job.view.xmin = 0;
    job.view.xmax = 100;
    job.view.ymin = -10;
    // The box is 20 units high, 59.4 mm in print, on a page of 210 mm. Set against the top or
    // bottom edge instead of the middle, it would put the ruler at 29.7 or 180.3 mm rather than
    // 105.
    job.view.ymax = 10;
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, job);
    std::string problem;
    ASSERT_TRUE(PrintModelPage(document_, printer, job.view, problem)) << problem;

    constexpr double kMmPerDot = 25.4 / 100;
    ToolOutput(QUILLMAR_PDFTOPPM, {"-r", "100", "-gray", "-singlefile", QString::fromStdString(job.pdfFile),
                                   folder_.filePath("wide")});
    const QImage page(folder_.filePath("wide.pgm"));
    ASSERT_FALSE(page.isNull());
    const QRect ink = InkedPixels(page, page.rect(), Qt::white);
    ASSERT_FALSE(ink.isEmpty()) << "nothing printed";
    // QRect's bottom() and right() name the last pixel inside, so 1 is added to reach the ink's
    // outer edge.
    EXPECT_NEAR((ink.top() + ink.bottom() + 1) / 2.0 * kMmPerDot, 105.0, 1.0) << "the page's middle";
    EXPECT_NEAR(ink.left() * kMmPerDot, 0.0, 1.0);
    EXPECT_NEAR((ink.right() + 1) * kMmPerDot, 297.0, 1.0);
}

TEST_F(PrintToPdf, APrinterThatCannotStartLeavesTheScreenDeviceCurrent) {
    PrintJob job;
    // The folders don't exist below the temporary one, so the PDF can't be opened for writing and
    // printing fails at its start.
    job.pdfFile = folder_.filePath("no/such/folder/x.pdf").toStdString();
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, job);
    std::string problem;
    EXPECT_FALSE(PrintModelPage(document_, printer, document_.Print(), problem));
    EXPECT_FALSE(problem.empty());
    // The failing path has to put the device back just as the successful one does.
    EXPECT_EQ(document_.CurrentDevice(), &screen_);
}

} // namespace
