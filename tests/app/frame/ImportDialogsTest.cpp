// The option dialogs of the SVG and point-list imports through the main frame, opening plotter
// and SVG files by their extension, and imports that find nothing to draw.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/AppTexts.h"
#include "app/document/CDialogCloud.h"
#include "app/document/CDialogSVG.h"
#include "app/document/DxfImportChoice.h"
#include "app/document/SvgImportChoice.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "modeler/GClipboard.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The import settings kept while the program runs, restored after each test.
class ImportDialogsTest : public FrameTest {
protected:
    // Runs before ~FrameTest, so the import settings are put back while the frame still exists;
    // the frame goes afterwards, in the base destructor.
    ~ImportDialogsTest() override {
        gSvgUnitIndex = unitIndex_;
        gSvgDpi = dpi_;
        gSvgUnitFactor = unitFactor_;
        gImportScale = importScale_;
        gGapTolerance = gapTolerance_;
    }

    // Returns the full path of the file it writes in the scratch folder. Binary mode keeps the
    // bytes as given, and the temporary stream is closed at the end of its statement, so the file
    // is complete before the path is handed on. A second call with the same name replaces the
    // earlier content, which the tests that loop over cases rely on.
    std::string Put(const std::string& name, const std::string& text) {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    // These initialisers copy the globals while the fixture is being built, before the test body
    // can change them. gtest builds a new fixture for each test, so a test that confirms a dialog
    // does not change the starting unit or resolution of the next one.
    int unitIndex_ = gSvgUnitIndex;
    double dpi_ = gSvgDpi;
    double unitFactor_ = gSvgUnitFactor;
    double importScale_ = gImportScale;
    double gapTolerance_ = gGapTolerance;
};

// Walks depth first and appends, so the segments come out in document order, a parent before its
// children. The starting object itself is not tested, only what lies below it, and a segment is
// searched for children like any other object.
void CollectSegments(GObject* list, std::vector<GSegment*>& segments) {
    for (GObject* child = list->FirstChild(); child != nullptr; child = child->Next()) {
        if (auto* segment = dynamic_cast<GSegment*>(child))
            segments.push_back(segment);
        CollectSegments(child, segments);
    }
}

// The pointers lead into the document's own tree and are not owned by the vector. Each caller
// holds a GKernovaActivation of the same document while it uses them.
std::vector<GSegment*> Segments(QuillmarDoc& document) {
    std::vector<GSegment*> segments;
    CollectSegments(document.LiveRoot(), segments);
    return segments;
}

// The result is an index into kSvgUnitButtons, the same number the test tables use: 0 for mm, 3
// for inch, 6 for DPI.
int CheckedSvgUnit(CDialogSVG& dialog) {
    for (size_t index = 0; index < kSvgUnitButtons.size(); ++index) {
        if (dialog.Control<QRadioButton>(kSvgUnitButtons[index].controlId)->isChecked())
            return static_cast<int>(index);
    }
    return -1;
}

// Clicks the radio button of the unit, then OK; the dialog's result.
int ChooseSvgUnit(QDialog& dialog, int unitIndex) {
    // The cast to a reference throws std::bad_cast if another kind of dialog was opened, so a
    // wrong dialog cannot pass unnoticed.
    auto& svg = dynamic_cast<CDialogSVG&>(dialog);
    svg.Control<QRadioButton>(kSvgUnitButtons[static_cast<size_t>(unitIndex)].controlId)->click();
    svg.Control<QPushButton>(1)->click();
    // Returns the dialog's own result rather than a fixed Accepted, so an OK that the dialog
    // refuses is reported as not accepted.
    return svg.result();
}

} // namespace

// The line (0,0)-(10,20) in SVG units; y points down in SVG.
TEST_F(ImportDialogsTest, SvgDialogStartsAtTheUnitLastConfirmedAndCancelStillReadsAtIt) {
    const std::string path = Put("line.svg", "<svg><line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"20\"/></svg>");
    MainFrame& main = StartFrame();
    struct Step {
        const char* why;
        int checkedAtStart; // the unit checked when the dialog opens
        int chosen;         // the unit clicked before OK; -1 for Cancel
        double factor;      // millimetres per unit the file is read with
    };
    // The steps share the settings kept between imports, so their order matters: each
    // checkedAtStart is the unit the steps before it left behind. With the line's end at (10, 20),
    // the first step gives (10, -20), inch gives (254, -508), and DPI at 72 gives about (3.53,
    // -7.06).
    const Step steps[] = {
        {"the first import starts at 72 dots per inch; mm chosen", 6, 0, 1.0},
        {"mm is kept; Cancel still reads in mm", 0, -1, 1.0},
        {"inch chosen", 0, 3, 25.4},
        {"DPI again, at the 72 kept", 3, 6, 25.4 / 72.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        // -2 is neither a unit index nor the -1 of CheckedSvgUnit, so the comparison below also
        // fails if no dialog was opened.
        int checked = -2;
        // The script refers to this pass's step and checked, so it is installed anew in each pass.
        dialogs.script = [&](QDialog& dialog) {
            auto& svg = dynamic_cast<CDialogSVG&>(dialog);
            checked = CheckedSvgUnit(svg);
            // Holds in the mm and inch steps too: the resolution is kept while another unit is in
            // use, which is what lets the last step return to 72.
            EXPECT_EQ(svg.Control<QLineEdit>(kSvgDpiEditId)->text(), "72.0000");
            // The cast is needed: the other return gives an int, and a lambda with two different
            // deduced return types does not compile.
            if (step.chosen < 0)
                return static_cast<int>(QDialog::Rejected);
            return ChooseSvgUnit(dialog, step.chosen);
        };
        const size_t before = main.Documents().size();
        ASSERT_TRUE(main.OpenDocument(path));
        EXPECT_EQ(checked, step.checkedAtStart);
        // Opening the same path again adds another drawing instead of returning to the one already
        // open, so the newest is at the back.
        ASSERT_EQ(main.Documents().size(), before + 1);
        QuillmarDoc& document = *main.Documents().back();
        GKernovaActivation active(document);
        const std::vector<GSegment*> segments = Segments(document);
        // Stops the test here if the count is wrong, because the next lines index the vector.
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_NEAR(segments[0]->EndPoint().x, 10.0 * step.factor, 1e-9);
        EXPECT_NEAR(segments[0]->EndPoint().y, -20.0 * step.factor, 1e-9);
        EXPECT_EQ(document.UndoCount(), 1u) << "the import is one undo step";
    }

    // A paste of SVG reads at the unit of the last import: 72 units are an inch again.
    QuillmarDoc& target = main.NewDocument();
    clipboard.contents = {{"image/svg+xml", "<svg><line x1=\"0\" y1=\"0\" x2=\"72\" y2=\"0\"/></svg>"}};
    // With gClipboard emptied, the SVG text is the only content the test offers to the paste.
    gClipboard.Clear();
    ASSERT_TRUE(main.RunCommand(CommandId::EditPaste));
    GKernovaActivation active(target);
    const std::vector<GSegment*> pasted = Segments(target);
    ASSERT_EQ(pasted.size(), 1u);
    // Compares the length in x, not the end point, so the check does not depend on where the paste
    // is placed. The last step left DPI at 72, hence 72 * 25.4 / 72 = 25.4.
    EXPECT_NEAR(pasted[0]->EndPoint().x - pasted[0]->StartPoint().x, 25.4, 1e-9);
}

TEST_F(ImportDialogsTest, SvgDialogHidesTheResolutionOutsideDpiAndRefusesAResolutionOfNothing) {
    // The dialog is built directly, without a frame, and starts at DPI because no import has
    // changed the kept unit in this test.
    CDialogSVG dialog(InitialSvgImportChoice(), messages);
    QLineEdit* dpi = dialog.Control<QLineEdit>(kSvgDpiEditId);
    // The dialog is not shown in this test, so isVisible would be false for every field. isHidden
    // tells whether the field itself was hidden.
    EXPECT_FALSE(dpi->isHidden());
    dialog.Control<QRadioButton>(kSvgUnitButtons[0].controlId)->click();
    EXPECT_TRUE(dpi->isHidden());
    EXPECT_EQ(dpi->text(), "72.0000") << "hidden, the field keeps its value";
    dialog.Control<QRadioButton>(kSvgUnitButtons[6].controlId)->click();
    EXPECT_FALSE(dpi->isHidden());

    // 0 dots per inch would make every millimetre infinite.
    for (const char* text : {"0", "", "abc"}) {
        SCOPED_TRACE(text);
        dpi->setText(QString::fromUtf8(text));
        // Reset for each text, so that an Accepted found below can only come from this accept().
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // A refusal is also told to the user; the check asks for at least one message over the three
    // texts, not one for each.
    EXPECT_FALSE(messages.shown.empty());
    dpi->setText("96");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The choice is turned into millimetres per unit: 25.4 / 96 is about 0.265.
    EXPECT_DOUBLE_EQ(TakeSvgImportChoice(&dialog.Choice()).scale, 25.4 / 96.0);
}

// Two lines 0.05 mm apart: "Close Small Gaps" at 0.1 joins them, as it does for DXF; the
// tolerance confirmed is the next DXF or SVG dialog's.
TEST_F(ImportDialogsTest, SvgDialogClosesSmallGapsWhenAsked) {
    const std::string path = Put("gap.svg", "<svg><line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\"/>"
                                            "<line x1=\"10.05\" y1=\"0\" x2=\"20\" y2=\"0\"/></svg>");
    MainFrame& main = StartFrame();
    dialogs.script = [](QDialog& dialog) {
        auto& svg = dynamic_cast<CDialogSVG&>(dialog);
        svg.Control<QCheckBox>(kSvgCloseGapsId)->setChecked(true);
        svg.Control<QLineEdit>(kSvgToleranceEditId)->setText("0.1");
        // Choosing mm makes the gap of 0.05 units 0.05 mm, half the tolerance. At 72 dots per inch
        // it would be only about 0.018 mm.
        return ChooseSvgUnit(dialog, 0);
    };
    ASSERT_TRUE(main.OpenDocument(path));
    QuillmarDoc& document = *main.Documents().back();
    GKernovaActivation active(document);
    const std::vector<GSegment*> segments = Segments(document);
    // Closing the gap moves ends together but does not merge the lines: both segments remain, and
    // the end of the first must meet the start of the second.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_LT(GeoVec3Length(segments[0]->EndPoint() - segments[1]->StartPoint()), 1e-9);
    EXPECT_DOUBLE_EQ(gGapTolerance, 0.1);
}

// A B C D A: a square that comes back to its first point.
TEST_F(ImportDialogsTest, PointsDialogChoosesWhatTheListBecomesAndCancelImportsNothing) {
    // The first point is repeated at the end, so the list has five entries: the cloud keeps all
    // five as points, and the polyline counts the closing vertex as its fifth.
    const std::string text = "0 0\n10 0\n10 10\n0 10\n0 0\n";
    MainFrame& main = StartFrame();
    struct Case {
        const char* why;
        int mode; // clicked before OK; -1 for Cancel
        int points;
        int polylines;
    };
    // The mode is an index into kCloudModeIds. Cancel comes after the polyline case on purpose of
    // the first check in the script: the dialog must open at the cloud again, although another
    // mode was confirmed just before.
    const Case cases[] = {
        {"cloud", 0, 5, 0},
        {"polyline: one closed polyline of five vertices", 1, 0, 1},
        {"cancel", -1, 0, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        dialogs.script = [&](QDialog& dialog) {
            auto& cloud = dynamic_cast<CDialogCloud&>(dialog);
            EXPECT_TRUE(cloud.Control<QRadioButton>(kCloudModeIds[0])->isChecked());
            EXPECT_EQ(cloud.Control<QLineEdit>(kCloudAngleEditId)->text(), "30.0000");
            EXPECT_EQ(cloud.Control<QLineEdit>(kCloudToleranceEditId)->text(), "0.0100");
            if (row.mode < 0)
                return static_cast<int>(QDialog::Rejected);
            cloud.Control<QRadioButton>(kCloudModeIds[row.mode])->click();
            cloud.Control<QPushButton>(1)->click();
            return cloud.result();
        };
        files.answers = {Put("square.txt", text)};
        const size_t before = main.Documents().size();
        // The command reports true after Cancel as well, so only the number of drawings tells
        // whether something was imported.
        ASSERT_TRUE(main.RunCommand(CommandId::ImportPoints));
        if (row.mode < 0) {
            EXPECT_EQ(main.Documents().size(), before) << "Cancel makes no drawing";
            // Without this, the back of the list would be the drawing of the previous case.
            continue;
        }
        ASSERT_EQ(main.Documents().size(), before + 1);
        QuillmarDoc& document = *main.Documents().back();
        GKernovaActivation active(document);
        int points = 0;
        std::vector<GPolyline*> polylines;
        // Walks the whole tree with a stack of its own. Lists are not visited in document order,
        // which does not matter for counting. Children of a polyline are counted too, so the
        // polyline case also shows that no GPoint lies beneath it.
        std::vector<GObject*> stack{document.LiveRoot()};
        while (!stack.empty()) {
            GObject* list = stack.back();
            stack.pop_back();
            for (GObject* child = list->FirstChild(); child != nullptr; child = child->Next()) {
                points += dynamic_cast<GPoint*>(child) != nullptr;
                if (auto* polyline = dynamic_cast<GPolyline*>(child))
                    polylines.push_back(polyline);
                stack.push_back(child);
            }
        }
        EXPECT_EQ(points, row.points);
        ASSERT_EQ(static_cast<int>(polylines.size()), row.polylines);
        if (!polylines.empty()) {
            EXPECT_EQ(polylines[0]->PointCount(), 5);
        }
    }
}

TEST_F(ImportDialogsTest, PointsDialogShowsTheCurveFieldsOnlyForCurvesAndTakesTheAngleInDegrees) {
    CDialogCloud dialog(PointsImportOptions{}, messages);
    // Labels and units are listed along with the two edit fields, so that none of them stays
    // behind alone when the mode changes.
    const int curveIds[] = {kCloudAngleLabelId,     kCloudAngleEditId,     kCloudDegreeLabelId,
                            kCloudToleranceLabelId, kCloudToleranceEditId, kCloudMillimetreLabelId};
    for (int id : curveIds)
        EXPECT_TRUE(dialog.Control<QWidget>(id)->isHidden()) << id;
    // Index 2 is the curves mode, as the check of Options().mode below confirms.
    dialog.Control<QRadioButton>(kCloudModeIds[2])->click();
    for (int id : curveIds)
        EXPECT_FALSE(dialog.Control<QWidget>(id)->isHidden()) << id;
    dialog.Control<QLineEdit>(kCloudAngleEditId)->setText("45");
    dialog.Control<QLineEdit>(kCloudToleranceEditId)->setText("0");
    dialog.accept();
    // No reset is needed before this: a new QDialog has the result Rejected, and this is its first
    // accept().
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "a tolerance of 0 fits nothing";
    dialog.Control<QLineEdit>(kCloudToleranceEditId)->setText("0.05");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Options().mode, PointsImportMode::Curves);
    // acos(-1) is pi, so the 45 typed in degrees must arrive as pi / 4, about 0.785 radians.
    EXPECT_NEAR(dialog.Options().edgeAngle, std::acos(-1.0) / 4.0, 1e-15);
    EXPECT_DOUBLE_EQ(dialog.Options().tolerance, 0.05);
}

// File > Open imports plotter and SVG files by their extension (the SVG dialog asked first).
TEST_F(ImportDialogsTest, FileOpenImportsPlotterAndSvgFiles) {
    struct Case {
        const char* name;
        const char* text;
        int dialogs; // import dialogs asked
        double length;
    };
    // 400 plotter units are 10 mm, at 40 units per millimetre; 72 SVG units at 72 dots per inch
    // are 25.4 mm. The capital letters in two of the names check that the extension is matched
    // without regard to case.
    const Case cases[] = {
        {"plot.plt", "IN;SP1;PU0,0;PD400,0;PU;", 0, 10.0},
        {"plot.HPGL", "IN;SP1;PU0,0;PD400,0;PU;", 0, 10.0},
        {"shape.SVG", "<svg><line x1=\"0\" y1=\"0\" x2=\"72\" y2=\"0\"/></svg>", 1, 25.4},
    };
    MainFrame& main = StartFrame();
    // Accepts without touching a control, so the SVG is read at the unit the dialog opened with.
    // The expected 25.4 therefore needs the settings at their starting values, which the fixture
    // restores after each test.
    dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        files.answers = {Put(row.name, row.text)};
        files.asked.clear();
        // The runs are counted over the whole test, so each case looks at the difference: 0 for
        // the plots, which ask nothing, and 1 for the SVG.
        const int runs = dialogs.runs;
        ASSERT_TRUE(main.RunCommand(CommandId::FileOpen));
        ASSERT_EQ(files.asked.size(), 1u);
        EXPECT_NE(files.asked[0].filter.find("*.plt;*.hgl;*.hpgl"), std::string::npos);
        EXPECT_NE(files.asked[0].filter.find("*.svg"), std::string::npos);
        EXPECT_EQ(dialogs.runs - runs, row.dialogs);
        QuillmarDoc& document = *main.Documents().back();
        EXPECT_EQ(document.PathName(), File(row.name));
        GKernovaActivation active(document);
        const std::vector<GSegment*> segments = Segments(document);
        ASSERT_EQ(segments.size(), 1u);
        // The length is compared rather than the coordinates, which leaves the position and
        // direction of the line out of this test.
        EXPECT_NEAR(GeoVec3Length(segments[0]->EndPoint() - segments[0]->StartPoint()), row.length, 1e-9);
    }
}

// A file with nothing to draw gives a clean, empty drawing under its name, and no undo step that
// would undo nothing.
TEST_F(ImportDialogsTest, AnImportOfNothingMakesNoUndoStep) {
    struct Case {
        CommandId id;
        const char* name;
        const char* text;
    };
    // Each reader gets an empty input, and two of them also get one with content that draws
    // nothing: pen selections without a pen-down move, and a line inside defs, which SVG does not
    // draw unless something refers to it.
    const Case cases[] = {
        {CommandId::ImportHpgl, "empty.plt", ""},
        {CommandId::ImportHpgl, "pens.plt", "IN;SP1;PU;SP0;"}, // pen groups with nothing drawn
        {CommandId::ImportSvg, "empty.svg", "<svg></svg>"},
        {CommandId::ImportSvg, "defs.svg",
         "<svg><defs><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/></defs></svg>"},
        {CommandId::ImportPoints, "empty.txt", ""},
    };
    MainFrame& main = StartFrame();
    dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        files.answers = {Put(row.name, row.text)};
        const size_t before = main.Documents().size();
        ASSERT_TRUE(main.RunCommand(row.id));
        ASSERT_EQ(main.Documents().size(), before + 1);
        QuillmarDoc& document = *main.Documents().back();
        EXPECT_EQ(document.PathName(), File(row.name));
        EXPECT_EQ(document.UndoCount(), 0u);
        EXPECT_FALSE(document.IsModified());
        GKernovaActivation active(document);
        // Looks at the top level only: no object named after the file, such as an empty group
        // meant to hold the import, may be left there.
        for (GObject* child = document.LiveRoot()->FirstChild(); child != nullptr; child = child->Next())
            EXPECT_NE(child->GetName(), row.name);
    }
}

// A file that declares its size opens the dialog at the unit that gives it that size, so OK
// without a click brings it in at its size: the view box stretched onto the width and height, or
// CSS pixels at 96 per inch.
TEST_F(ImportDialogsTest, SvgDialogOpensAtTheUnitOfTheDeclaredSize) {
    struct Case {
        const char* why;
        const char* text;
        int checked;
        const char* dpi; // the resolution field
        double width;    // mm
    };
    // The resolution is 25.4 divided by the millimetres per unit: 200 mm over 400 units is 0.5 mm,
    // hence 50.8. CSS pixels give 755.9055 * 25.4 / 96 = 200 mm. The order of the rows matters, as
    // the inch row expects the 96 that the row before it confirmed.
    const Case cases[] = {
        {"a view box of millimetres",
         "<svg width=\"200mm\" height=\"100mm\" viewBox=\"0 0 200 100\">"
         "<line x1=\"0\" y1=\"0\" x2=\"200\" y2=\"0\"/></svg>",
         0, "72.0000", 200.0},
        {"a view box of half millimetres",
         "<svg width=\"200mm\" height=\"100mm\" viewBox=\"0 0 400 200\">"
         "<line x1=\"0\" y1=\"0\" x2=\"400\" y2=\"0\"/></svg>",
         6, "50.8000", 200.0},
        {"a size without a view box: CSS pixels",
         "<svg width=\"200mm\" height=\"100mm\">"
         "<line x1=\"0\" y1=\"0\" x2=\"755.905511811\" y2=\"0\"/></svg>",
         6, "96.0000", 200.0},
        {"a view box in inches",
         "<svg width=\"2in\" viewBox=\"0 0 2 1\">"
         "<line x1=\"0\" y1=\"0\" x2=\"2\" y2=\"0\"/></svg>",
         3, "96.0000", 50.8}, // the resolution kept
    };
    MainFrame& main = StartFrame();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const std::string path = Put("sized.svg", row.text);
        int checked = -1;
        std::string dpi;
        // Presses OK without choosing a unit, so the width measured below comes from the dialog's
        // own preselection.
        dialogs.script = [&](QDialog& dialog) {
            auto& svg = dynamic_cast<CDialogSVG&>(dialog);
            checked = CheckedSvgUnit(svg);
            dpi = svg.Control<QLineEdit>(kSvgDpiEditId)->text().toStdString();
            svg.Control<QPushButton>(1)->click();
            return svg.result();
        };
        ASSERT_TRUE(main.OpenDocument(path));
        EXPECT_EQ(checked, row.checked);
        EXPECT_EQ(dpi, row.dpi);
        QuillmarDoc& document = *main.Documents().back();
        GKernovaActivation active(document);
        const std::vector<GSegment*> segments = Segments(document);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_NEAR(segments[0]->EndPoint().x - segments[0]->StartPoint().x, row.width, 1e-6);
    }
}

// After an import the message names each kind it left out with its count, in the language of the
// user interface; a plot scaled by SC without IP says onto which points.
TEST_F(ImportDialogsTest, ImportsNameWhatTheyLeftOut) {
    struct Case {
        const char* name;
        const char* text;
        int language;
        AppStringId id;
        const char* says;
    };
    // The kinds appear in the order they first occur in the file, with one count for each kind:
    // the two HATCH entities are counted together although a LINE stands between them. The kinds
    // keep their names from the file format in both languages; only the words around them are
    // translated. The \x03 ends the HPGL label text.
    const Case cases[] = {
        {"text.svg",
         "<svg><text>a</text><image href=\"a.png\"/><image href=\"b.png\"/><line x2=\"1\"/></svg>", 1,
         AppStringId::NotImported, "text 1, image 2 not imported"},
        {"text_de.svg", "<svg><text>a</text><line x2=\"1\"/></svg>", 0, AppStringId::NotImported,
         "text 1 nicht importiert"},
        {"rotated.plt", "IN;RO90;SP1;PU0,0;PD400,0;PU;LBab\x03", 1, AppStringId::NotImported,
         "RO 1, LB 1 not imported"},
        {"scaled.plt", "IN;SC0,100,0,100;SP1;PU0,0;PD40,0;PU;", 1, AppStringId::ReadProblems,
         "SC without IP: scaled onto the plotter's P1 (603, 521) and P2 (10603, 7721) (A4)"},
        {"hatch.dxf",
         "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n7\n21\n3\n0\nHATCH\n8\n0"
         "\n"
         "0\nENDSEC\n0\nEOF\n",
         1, AppStringId::NotImported, "HATCH 2 not imported"},
    };
    MainFrame& main = StartFrame();
    dialogs.script = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Lives for one pass only and takes the place of the fixture's language 1, so the German
        // row needs no frame of its own.
        UiLanguageScope language(row.language);
        messages.shown.clear();
        ASSERT_TRUE(main.OpenDocument(Put(row.name, row.text)));
        // Exactly one message for each import, however many kinds were left out.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, row.says);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(row.id));
    }
    // A read that leaves nothing out says nothing.
    messages.shown.clear();
    // Here IP gives the points that SC scales onto, 4000 plotter units for 100 user units, so
    // nothing has to be assumed and there is no message, unlike scaled.plt above.
    ASSERT_TRUE(main.OpenDocument(Put("clean.plt", "IN;IP0,0,4000,4000;SC0,100,0,100;SP1;PU0,0;PD40,0;PU;")));
    EXPECT_TRUE(messages.shown.empty());
}
