// The sheet tools, driven headlessly: hatching a clicked outline, the frame placed through its
// dialog as one undo step, title blocks and model files placed from their template files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/sheet/GHatch.h"
#include "kernel/GeoBer.h"
#include "model/GLine.h"
#include "model/GPolyline.h"
#include "model/ProgramOptions.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/SheetTools.h"
#include "tools/ToolCommands.h"

namespace {

constexpr double kClose = 1e-9;

// A scripted model whose property dialog confirms or cancels and whose open-file dialog gives a
// chosen path.
class SheetKernova : public DialogKernova {
public:
    std::string chosenFile;
    std::string AskOpenModelFile() override { return chosenFile; }
};

struct SheetSession : ::testing::Test {
    ToolMemoryScope memory;
    SheetKernova model;
    HeadlessDriver driver{model, 0.01};
};

double HatchArea(GHatch* hatch) {
    return hatch->GetRegion().AreaProperties().area;
}

void AddLine(GKernova& model, GeoVec3 p, GeoVec3 q) {
    AddToModel(model, std::make_unique<GLine>(p, q, "l"));
}

// A closed polyline clicked on its edge is hatched whole; the hatch goes into the drafting group
// as one undo step and the tool waits for the next outline.
TEST_F(SheetSession, ClickOnAClosedPolylineHatchesIt) {
    const std::vector<GeoVec3> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    AddToModel(model, std::make_unique<GPolyline>(square, "square"));
    ASSERT_TRUE(StartToolCommand(model, 1177));
    const uint32_t undos = model.UndoCount();
    driver.Click(10, 5);
    const std::vector<GHatch*> hatches = FindAll<GHatch>(model);
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_NEAR(HatchArea(hatches[0]), 100.0, 1e-6);
    EXPECT_EQ(hatches[0]->Parent(), model.DraftGroupOfActivePlane());
    EXPECT_EQ(model.UndoCount(), undos + 1);
    EXPECT_TRUE(model.View().IsToolRunning()) << "the hatch tool repeats";
}

// Four separate lines around the click: the traced outline is hatched. Three lines open on one
// side: nothing is made and no undo step taken.
TEST_F(SheetSession, ClickInsideTracedOutlinesOnlyWhenClosed) {
    AddLine(model, {20, 20, 0}, {30, 20, 0});
    AddLine(model, {30, 20, 0}, {30, 30, 0});
    AddLine(model, {30, 30, 0}, {20, 30, 0});
    AddLine(model, {20, 30, 0}, {20, 20, 0});
    AddLine(model, {50, 20, 0}, {60, 20, 0});
    AddLine(model, {60, 20, 0}, {60, 30, 0});
    AddLine(model, {60, 30, 0}, {50, 30, 0});
    ASSERT_TRUE(StartToolCommand(model, 1177));
    driver.Click(25, 25);
    std::vector<GHatch*> hatches = FindAll<GHatch>(model);
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_NEAR(HatchArea(hatches[0]), 100.0, 1e-6);
    const uint32_t undos = model.UndoCount();
    ASSERT_TRUE(StartToolCommand(model, 1177));
    driver.Click(55, 25);
    EXPECT_EQ(FindAll<GHatch>(model).size(), 1u);
    EXPECT_EQ(model.UndoCount(), undos);
}

// The frame's dialog opens at the click; confirmed, the frame with its reference point at the
// click is one undo step, and undoing it leaves no frame.
TEST_F(SheetSession, FramePlacementIsOneUndoStep) {
    ASSERT_TRUE(StartToolCommand(model, 1180));
    const uint32_t undos = model.UndoCount();
    driver.Click(100, 50);
    EXPECT_EQ(model.dialogs, 1);
    std::vector<GFrame*> frames = FindAll<GFrame>(model);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_VEC_NEAR(frames[0]->GetPosition(), (GeoVec3{100, 50, 0}), kClose);
    EXPECT_EQ(frames[0]->GetFormatName(), "DIN A3");
    EXPECT_EQ(model.UndoCount(), undos + 1);
    EXPECT_TRUE(model.View().Prompt().empty()) << "ended without a restart: one frame only";
    model.Undo();
    EXPECT_TRUE(FindAll<GFrame>(model).empty());
}

TEST_F(SheetSession, CancelledFrameDialogAddsNothing) {
    model.dialogAnswer = 0;
    ASSERT_TRUE(StartToolCommand(model, 1180));
    const uint32_t undos = model.UndoCount();
    driver.Click(100, 50);
    EXPECT_TRUE(FindAll<GFrame>(model).empty());
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_FALSE(model.View().IsToolRunning());
}

// A model file in a folder of its own, removed afterwards.
class ModelFile {
public:
    explicit ModelFile(const std::string& name) {
        path_ = std::filesystem::temp_directory_path() /
                ("quillmar-sheet-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 name);
    }
    ~ModelFile() { std::filesystem::remove(path_); }
    ModelFile(const ModelFile&) = delete;
    ModelFile& operator=(const ModelFile&) = delete;

    // A document holding one line from (0, 0) to (10, 0).
    void WriteLineDocument() {
        ScriptedKernova source;
        AddLine(source, {0, 0, 0}, {10, 0, 0});
        ASSERT_TRUE(source.SaveDocument(path_.string()).IsComplete());
    }
    // Records without a model block.
    void WriteBareRecords() {
        std::FILE* file = std::fopen(path_.string().c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("#LINE\n        ID 1E9A0\n      name \"l\"\n# \tx1 0 y1 0\n\tx2 10 y2 0\n", file);
        std::fclose(file);
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

struct TitleBlockPathScope {
    std::string saved = gProgramOptions.path_titleblock;
    explicit TitleBlockPathScope(const std::string& path) { gProgramOptions.path_titleblock = path; }
    ~TitleBlockPathScope() { gProgramOptions.path_titleblock = saved; }
};

GeoVec3 FirstLineStart(GObject* list) {
    const std::vector<GLine*> lines = FindObjectsOf<GLine>(list);
    return lines.empty() ? gUndefinedPoint : lines.front()->GetContour().StartPoint();
}

// Title blocks are named "titleblock" and the drawing's own count: two drawings open side by
// side each start at 0, and the first drawing's second one is 1 whatever the other placed.
// Each holds the file's line once, moved to its own click (a moved template would put the
// second one at the sum of the clicks).
TEST(TitleBlockTool, CopiesAreNamedByTheDrawingsCountAndPlacedAtTheirClicks) {
    UiLanguageScope english(1);
    ModelFile file("title.qmd");
    file.WriteLineDocument();
    TitleBlockPathScope option(file.Path());
    ToolSession drawings[2];
    const struct {
        int drawing;
        GeoVec3 click;
        const char* name;
    } placements[] = {
        {0, {100, 0, 0}, "titleblock0"},
        {1, {200, 40, 0}, "titleblock0"},
        {0, {300, 80, 0}, "titleblock1"},
    };
    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.name);
        ToolSession& session = drawings[placement.drawing];
        ASSERT_TRUE(StartToolCommand(session.model, 1179));
        session.driver.Click(placement.click.x, placement.click.y);
        const std::vector<GTitle*> titles = FindAll<GTitle>(session.model);
        ASSERT_FALSE(titles.empty());
        GTitle* title = titles.back();
        EXPECT_EQ(title->Name(), placement.name);
        EXPECT_EQ(title->ChildCount(), 1);
        EXPECT_TRUE(title->HasFlag(GOF_RIGID));
        EXPECT_FALSE(title->HasState(GSF_EXPANDED));
        EXPECT_EQ(title->Parent(), session.model.DraftGroupOfActivePlane());
        EXPECT_VEC_NEAR(FirstLineStart(title), placement.click, kClose);
    }
}

// A template file without a model block empties the template at every start, so three starts
// place the same (empty) title block each time instead of what an earlier file left.
TEST(TitleBlockTool, TemplateWithoutModelBlockPlacesTheSameEachTime) {
    ModelFile good("good.qmd");
    good.WriteLineDocument();
    ModelFile bare("bare.qmd");
    bare.WriteBareRecords();
    ToolSession session;
    {
        TitleBlockPathScope option(good.Path());
        ASSERT_TRUE(StartToolCommand(session.model, 1179));
        session.driver.Click(0, 0);
    }
    TitleBlockPathScope option(bare.Path());
    for (int start = 0; start < 3; ++start) {
        ASSERT_TRUE(StartToolCommand(session.model, 1179));
        session.driver.Click(10.0 * start, 0);
    }
    const std::vector<GTitle*> titles = FindAll<GTitle>(session.model);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0]->ChildCount(), 1);
    for (size_t k = 1; k < titles.size(); ++k)
        EXPECT_EQ(titles[k]->ChildCount(), 0) << k;
}

// The same file placed twice gives two groups with the file's line once each, at the clicks; a
// cancelled open-file dialog places nothing.
TEST_F(SheetSession, ModelFilePlacedTwiceGivesTwoGroupsAtTheirClicks) {
    ModelFile file("part.qmd");
    file.WriteLineDocument();
    model.chosenFile = file.Path();
    ASSERT_TRUE(StartToolCommand(model, 32800));
    driver.Click(50, 50);
    ASSERT_TRUE(StartToolCommand(model, 32800));
    driver.Click(80, 0);
    const std::vector<GGroup*> groups = FindAll<GGroup>(model);
    std::vector<GGroup*> placed;
    for (GGroup* group : groups)
        if (group->Name() != model.DraftGroupOfActivePlane()->Name())
            placed.push_back(group);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->ChildCount(), 1);
    EXPECT_EQ(placed[1]->ChildCount(), 1);
    EXPECT_VEC_NEAR(FirstLineStart(placed[0]), (GeoVec3{50, 50, 0}), kClose);
    EXPECT_VEC_NEAR(FirstLineStart(placed[1]), (GeoVec3{80, 0, 0}), kClose);

    model.chosenFile.clear();
    const uint32_t undos = model.UndoCount();
    StartToolCommand(model, 32800);
    EXPECT_FALSE(model.View().IsToolRunning());
    EXPECT_EQ(model.UndoCount(), undos);
}

// Two drawings place model files at the same time: each click places what its own drawing's
// tool read, although the other drawing's tool started later with a file that holds no model.
TEST(PlaceFileTool, EachDrawingPlacesTheFileItsOwnToolRead) {
    ModelFile part("part.qmd");
    part.WriteLineDocument();
    ModelFile bare("bare.qmd");
    bare.WriteBareRecords();
    SheetKernova first;
    HeadlessDriver firstDriver{first, 0.01};
    SheetKernova second;
    HeadlessDriver secondDriver{second, 0.01};
    first.chosenFile = part.Path();
    second.chosenFile = bare.Path();
    ASSERT_TRUE(StartToolCommand(first, 32800));
    ASSERT_TRUE(StartToolCommand(second, 32800));
    firstDriver.Click(30, 20);
    secondDriver.Click(0, 0);
    const auto placedGroups = [](SheetKernova& model) {
        std::vector<GGroup*> placed;
        for (GGroup* group : FindAll<GGroup>(model))
            if (group != model.DraftGroupOfActivePlane())
                placed.push_back(group);
        return placed;
    };
    const std::vector<GGroup*> firstPlaced = placedGroups(first);
    ASSERT_EQ(firstPlaced.size(), 1u);
    EXPECT_EQ(firstPlaced[0]->ChildCount(), 1);
    EXPECT_VEC_NEAR(FirstLineStart(firstPlaced[0]), (GeoVec3{30, 20, 0}), kClose);
    const std::vector<GGroup*> secondPlaced = placedGroups(second);
    ASSERT_EQ(secondPlaced.size(), 1u);
    EXPECT_EQ(secondPlaced[0]->ChildCount(), 0);
}

} // namespace
