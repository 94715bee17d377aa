// The document's command table run through the main frame, headless: generating and showing
// the program in its column, the commands that end it, dragging the column closed, duplicating
// by the snap step, fitting the model, undo from the menu and from the palette, and the grid.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QLabel>
#include <QPlainTextEdit>

#include "app/GGDIDevice.h"
#include "app/frame/CommandRouter.h"
#include "app/gcode/CQuillmarGcodeView.h"
#include "cncconfig/CNCConfig.h"
#include "model/GImage.h"
#include "model/GImageTools.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "tests/app/frame/FrameFixture.h"
#include "tests/app/frame/MillingFixture.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/support/ObjectSearch.h"

TEST_F(FrameTest, GenerateOpensTheProgramColumnAndThePointerCommandDiscardsTheProgramButKeepsIt) {
    MainFrame& main = StartFrame();
    main.show();
    QuillmarDoc& document = main.NewDocument();
    ChildFrame& child = *main.ActiveChild();
    AddMilling(document);
    EXPECT_EQ(child.CurrentWidths()[2], 0) << "a new drawing window shows no program column";

    ASSERT_TRUE(main.RunCommand(CommandId::GenerateCode));
    EXPECT_EQ(child.CurrentWidths()[2], 320);
    ASSERT_NE(document.CodeList(), nullptr);
    // The program of the outline: its header, the moves round it (climb milling with the
    // spindle turning clockwise runs clockwise round an outside contour), one end.
    const std::string shown = child.CodeView()->Text()->toPlainText().toStdString();
    EXPECT_EQ(shown.rfind(";Quillmar\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("G01 X50.000\nG02 X53.000 Y30.000 R3.000\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("M30"), shown.rfind("M30")) << shown;
    EXPECT_TRUE(child.CodeView()->Text()->isReadOnly());

    // The pointer ends the command: the program goes, its column stays (the drawing keeps its
    // scale) and marks the text out of date.
    ASSERT_TRUE(main.RunCommand(CommandId::Pointer));
    EXPECT_EQ(child.CurrentWidths()[2], 320);
    EXPECT_EQ(document.CodeList(), nullptr);
    EXPECT_TRUE(child.CodeView()->StaleMark()->isVisible());
}

TEST_F(FrameTest, ProgramColumnDraggedBelowItsMinimumClosesAndReopensAtTheEarlierWidth) {
    MainFrame& main = StartFrame();
    main.show();
    QuillmarDoc& document = main.NewDocument();
    ChildFrame& child = *main.ActiveChild();
    AddMilling(document);
    main.RunCommand(CommandId::GenerateCode);
    const ColumnWidths open = child.CurrentWidths();
    ASSERT_EQ(open[2], 320);
    const int handle = child.Splitter()->handleWidth();
    // The bar between drawing and program, dragged to leave the program 150 pixels.
    const int right = open[0] + open[1] + open[2] + 2 * handle;
    child.Splitter()->DragBar(2, right - 150 - handle);
    EXPECT_EQ(child.CurrentWidths()[2], 0);
    EXPECT_FALSE(child.Layout().IsCodeOpen());
    main.RunCommand(CommandId::GenerateCode);
    EXPECT_EQ(child.CurrentWidths()[2], 320);
    // Dragged wider, the width is remembered for the next generation.
    child.Splitter()->DragBar(2, right - 400 - handle);
    EXPECT_EQ(child.CurrentWidths()[2], 400);
    main.RunCommand(CommandId::Pointer);
    main.RunCommand(CommandId::GenerateCode);
    EXPECT_EQ(child.CurrentWidths()[2], 400);
}

TEST_F(FrameTest, UndoFromTheMenuKeepsTheProgramAndFromThePaletteDiscardsIt) {
    MainFrame& main = StartFrame();
    main.show();
    QuillmarDoc& document = main.NewDocument();
    ChildFrame& child = *main.ActiveChild();
    AddMilling(document);
    AddLine(document, 100);
    AddLine(document, 200);
    main.RunCommand(CommandId::GenerateCode);
    const uint32_t undos = document.UndoCount();
    ASSERT_TRUE(main.RunCommand(CommandId::EditUndo));
    EXPECT_EQ(document.UndoCount(), undos - 1);
    EXPECT_EQ(child.CurrentWidths()[2], 320);
    ASSERT_TRUE(main.RunCommand(CommandId::PaletteUndo));
    EXPECT_EQ(document.UndoCount(), undos - 2);
    EXPECT_EQ(child.CurrentWidths()[2], 320);
    EXPECT_EQ(document.CodeList(), nullptr);
    ASSERT_TRUE(main.RunCommand(CommandId::PaletteRedo));
    EXPECT_EQ(document.RedoCount(), 1u);
}

TEST_F(FrameTest, DuplicatePlacesEachCopyOneSnapStepRightAndUp) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    ChildFrame& child = *main.ActiveChild();
    GObject* first = AddLine(document, 0);
    GObject* second = AddLine(document, 100);
    SetSnap(document, &child, true, 10.0);
    EXPECT_EQ(gProgramOptions.grid, 10.0);
    {
        GKernovaActivation active(document);
        document.SelectObject(first, 1);
        document.SelectObject(second, 1);
    }
    ASSERT_TRUE(main.RunCommand(CommandId::EditDuplicate));
    GKernovaActivation active(document);
    // The lines ran from (0, 0) and (100, 0); their copies' boxes start 10 right and 10 up.
    std::vector<GBox2> boxes;
    for (GObject* copy = document.FirstSelected(); copy; copy = document.NextSelected())
        boxes.push_back(copy->GetBox2D());
    ASSERT_EQ(boxes.size(), 2u);
    std::sort(boxes.begin(), boxes.end(), [](const GBox2& a, const GBox2& b) { return a.xmin < b.xmin; });
    EXPECT_NEAR(boxes[0].xmin, 10.0, 1e-4);
    EXPECT_NEAR(boxes[0].ymin, 10.0, 1e-4);
    EXPECT_NEAR(boxes[1].xmin, 110.0, 1e-4);
    EXPECT_NEAR(boxes[1].ymin, 10.0, 1e-4);
}

// The box of an empty model is +-1000; every side grows by 2 % of its width plus height (80).
TEST_F(FrameTest, ShowAllOnAnEmptyModelShowsTheDefaultBoxWithItsMargin) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    GGDIDevice device;
    device.SetViewport(0, 0, 400, 400);
    document.View().AttachDevice(&device);
    ASSERT_TRUE(main.RunCommand(CommandId::ViewAll));
    const GBox2 shown = device.FitBoxValue();
    EXPECT_NEAR(shown.xmin, -1080.0, 1e-3);
    EXPECT_NEAR(shown.xmax, 1080.0, 1e-3);
    EXPECT_NEAR(shown.ymin, -1080.0, 1e-3);
    EXPECT_NEAR(shown.ymax, 1080.0, 1e-3);
    document.View().AttachDevice(nullptr);
}

TEST_F(FrameTest, GridButtonsExcludeEachOtherAndSetTheMode) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    ChildFrame& child = *main.ActiveChild();
    GridButtons buttons = ClickGridButton(document, &child, CommandId::GridDots, true, {});
    EXPECT_EQ(document.showGrid, 1);
    buttons = ClickGridButton(document, &child, CommandId::GridLines, true, buttons);
    EXPECT_FALSE(buttons.dots);
    EXPECT_EQ(document.showGrid, 2);
    EXPECT_EQ(gProgramOptions.show_grid, 2);
    buttons = ClickGridButton(document, &child, CommandId::GridLines, false, buttons);
    EXPECT_EQ(document.showGrid, 0);
}

TEST_F(FrameTest, DocumentCommandsNeedADrawing) {
    MainFrame& main = StartFrame();
    EXPECT_FALSE(main.RunCommand(CommandId::GenerateCode));
    EXPECT_FALSE(main.RunCommand(CommandId::FileSave));
    EXPECT_FALSE(main.Action(CommandId::FileSave)->isEnabled());
    main.NewDocument();
    EXPECT_TRUE(main.Action(CommandId::FileSave)->isEnabled());
}

// The clipboard and export commands are rows of the document's table: they run on a drawing
// without a main frame around it, given the services they reach, and without services they do
// nothing.
TEST_F(FrameTest, ClipboardAndExportCommandsRunThroughTheDocumentTable) {
    QuillmarDoc document(messages);
    document.SetTitle("part.riro");
    GObject* line = AddLine(document, 0);
    {
        GKernovaActivation active(document);
        document.SelectObject(line, 1);
    }
    EXPECT_TRUE(RunDocumentCommand(CommandId::EditCopy, document, nullptr, nullptr));
    EXPECT_EQ(clipboard.puts, 0);

    const CommandServices services{messages, files, clipboard};
    ASSERT_TRUE(RunDocumentCommand(CommandId::EditCopy, document, nullptr, &services));
    EXPECT_EQ(clipboard.Formats(),
              (std::vector<std::string>{"application/dxf", "application/plt", "application/x-quillmar-model",
                                        "image/svg+xml", "text/plain"}));

    const std::string path = testing::TempDir() + "table_export.dxf";
    files.answers.push_back(path);
    ASSERT_TRUE(RunDocumentCommand(CommandId::ExportDxf, document, nullptr, &services));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].proposedPath, "part") << "the plain title without its extension";
    EXPECT_EQ(files.asked[0].defaultSuffix, "dxf");
    std::ifstream written(path);
    const std::string dxf((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(dxf.find("LINE"), std::string::npos);
    EXPECT_TRUE(messages.shown.empty());
    std::remove(path.c_str());
}

// Insert picture asks for a picture file and places it at the next click as one undo step; a
// cancelled dialog places nothing. Align picture starts the tool that picks pictures only.
TEST_F(FrameTest, PictureCommandsRunThroughTheDocumentTable) {
    EXPECT_TRUE(IsDocumentCommand(CommandId::InsertPicture));
    EXPECT_TRUE(IsDocumentCommand(CommandId::AlignPicture));
    QuillmarDoc document(messages);
    HeadlessDriver driver(document);
    const CommandServices services{messages, files, clipboard};
    const uint32_t undoSteps = document.UndoCount();

    ASSERT_TRUE(RunDocumentCommand(CommandId::InsertPicture, document, nullptr, &services));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_NE(files.asked[0].filter.find("*.png;"), std::string::npos) << files.asked[0].filter;
    EXPECT_NE(files.asked[0].filter.find("*.jpg;*.jpeg"), std::string::npos) << files.asked[0].filter;
    driver.Click(30, 40);
    EXPECT_TRUE(FindObjectsOf<GImage>(document.LiveRoot()).empty()) << "cancelled: nothing to place";
    EXPECT_EQ(document.UndoCount(), undoSteps);

    files.answers.push_back("/pictures/plan.png");
    ASSERT_TRUE(RunDocumentCommand(CommandId::InsertPicture, document, nullptr, &services));
    EXPECT_TRUE(document.View().IsToolRunning());
    driver.Click(30, 40);
    const std::vector<GImage*> placed = FindObjectsOf<GImage>(document.LiveRoot());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->FileName(), "/pictures/plan.png");
    EXPECT_EQ(document.UndoCount(), undoSteps + 1);

    document.StartSelectTool(ToolMode::ThenSelect);
    ASSERT_TRUE(RunDocumentCommand(CommandId::AlignPicture, document, nullptr, &services));
    EXPECT_TRUE(document.View().IsToolRunning());
    EXPECT_EQ(document.View().PickFilter(), kImageOnlyFilter);
}

// The commands that make a new drawing ask with the dialog of their kind: File > Open for the
// native and the DXF files, File > Import > DXF for DXF alone, File > New for nothing.
TEST(NewDrawingCommands, EachKindAsksForItsOwnFiles) {
    const NewDrawingCommand* open = FindNewDrawingCommand(CommandId::FileOpen);
    const NewDrawingCommand* import = FindNewDrawingCommand(CommandId::ImportDxf);
    const NewDrawingCommand* empty = FindNewDrawingCommand(CommandId::FileNew);
    ASSERT_TRUE(open != nullptr && import != nullptr && empty != nullptr);
    EXPECT_EQ(FindNewDrawingCommand(CommandId::ExportDxf), nullptr);
    EXPECT_EQ(open->Request().defaultSuffix, "riro");
    EXPECT_NE(open->Request().filter.find("*.riro|"), std::string::npos) << open->Request().filter;
    EXPECT_NE(open->Request().filter.find("*.dxf"), std::string::npos) << open->Request().filter;
    EXPECT_EQ(import->Request().defaultSuffix, "dxf");
    EXPECT_EQ(import->Request().filter.find("riro"), std::string::npos) << import->Request().filter;
    EXPECT_EQ(empty->kind, NewDrawingKind::Empty);
}

// Placing a model file asks for a native drawing through the program's file dialog (the
// model's own question had no answer in the program before); cancelled, nothing is placed.
TEST_F(FrameTest, PlacingAModelFileAsksForANativeDrawingThroughTheFileDialog) {
    MainFrame& main = StartFrame();
    QuillmarDoc& document = main.NewDocument();
    const uint32_t undos = document.UndoCount();
    files.asked.clear();
    files.answers.clear();
    ASSERT_TRUE(main.RunCommand(static_cast<CommandId>(32800)));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].defaultSuffix, "riro");
    EXPECT_NE(files.asked[0].filter.find("*.riro"), std::string::npos) << files.asked[0].filter;
    EXPECT_EQ(document.UndoCount(), undos);
    EXPECT_TRUE(messages.shown.empty());
}
