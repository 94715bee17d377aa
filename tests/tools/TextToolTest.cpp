// The text tool, driven headlessly: typed and clicked positions, the property dialog confirmed
// or cancelled, the kind and font it remembers, and the preview over a curve.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "model/GLine.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/TextToolScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/TextTool.h"
#include "tools/ToolCommands.h"

namespace {

// Drives the text tool, command 1110, through a model whose value entry is scripted and whose
// property dialog only counts its openings and returns a set answer. The tests start the tool,
// feed it typed values, clicks or cursor moves, and then read back the text objects in the model,
// the undo count, the tool's running state or its preview. The fixture resets the remembered kind
// and fonts around each test, so a test that makes the tool remember a TrueType font cannot change
// what a later one places.
constexpr double kClose = 1e-9;

// The order of the members matters: the driver is built on the model and must come after it, and
// the two scopes outlive both.
struct TextToolSession : ::testing::Test {
    TextToolScope scope;
    ToolMemoryScope memory;
    DialogKernova model;
    HeadlessDriver driver{model, 0.01};
};

TEST_F(TextToolSession, TypedPositionPlacesTheTextInOneUndoStepAndRestarts) {
    ASSERT_TRUE(StartToolCommand(model, 1110));
    const uint32_t undos = model.UndoCount();
    EnterValues(model, driver, {{1, 10.0}});
    EXPECT_TRUE(FindAll<GVText>(model).empty()) << "X alone waits for a click";
    // With both coordinates fixed no click is needed. The right click itself happens at (0, 0), so
    // an origin of (10, 20) can only come from the typed values.
    EnterValues(model, driver, {{1, 10.0}, {2, 20.0}});
    const auto texts = FindAll<GVText>(model);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_VEC_NEAR(texts[0]->Frame().origin, (GeoVec3{10, 20, 0}), kClose);
    EXPECT_TRUE(texts[0]->GetText() == "Text" || texts[0]->GetText() == "text") << texts[0]->GetText();
    EXPECT_EQ(texts[0]->GetFont()->font, "Standard");
    EXPECT_EQ(model.UndoCount(), undos + 1);
    EXPECT_EQ(model.dialogs, 1);
    EXPECT_TRUE(model.View().IsToolRunning()) << "the tool starts again";
    EXPECT_NE(model.View().ToolState<TextToolRun>(), nullptr);
}

TEST_F(TextToolSession, CancelledDialogAddsNothingAndTheSelectToolFollows) {
    model.dialogAnswer = 0;
    ASSERT_TRUE(StartToolCommand(model, 1110));
    const uint32_t undos = model.UndoCount();
    driver.Click(5, 5);
    EXPECT_EQ(model.dialogs, 1);
    EXPECT_TRUE(FindAll<GVText>(model).empty());
    EXPECT_EQ(model.UndoCount(), undos);
    EXPECT_FALSE(model.View().IsToolRunning());
}

TEST_F(TextToolSession, AfterATrueTypeTextTheNextIsATrueTypeTextInItsFont) {
    GFont face("DejaVu Sans");
    face.height = 5.0f;
    // Hands the tool a TrueType text directly, so the kind and font are remembered without one
    // having been drawn first.
    TextToolRemember(GTTText(face, GeoAxesInitIdentity(), "x", "made"));
    ASSERT_TRUE(StartToolCommand(model, 1110));
    driver.Click(7, 3);
    const auto texts = FindAll<GTTText>(model);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(FindAll<GVText>(model).empty());
    EXPECT_EQ(texts[0]->GetFont()->font, "DejaVu Sans");
    EXPECT_FLOAT_EQ(texts[0]->GetFont()->height, 5.0f);
    EXPECT_TRUE(TextToolMakesTrueType());
}

TEST_F(TextToolSession, PreviewFollowsTheLineUnderTheCursorEvenWithAFixedAngle) {
    AddToModel(model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 50, 0}, "L"));
    ASSERT_TRUE(StartToolCommand(model, 1110));
    EnterValues(model, driver, {{3, 90.0}}, 80, -30);
    const auto run = model.View().ToolState<TextToolRun>();
    ASSERT_NE(run, nullptr);
    PreviewRecorder device;
    driver.MoveTo(80, -30);
    model.View().DispatchOverlay(&device);
    EXPECT_VEC_NEAR(run->strokePreview.Frame().xAxis, gUnitY, 1e-9) << "away from curves the angle turns it";
    // (40, 20) lies on the line from (0, 0) to (100, 50), whose direction is (2, 1). The absolute
    // dot product accepts a text that runs either way along it.
    driver.MoveTo(40, 20);
    model.View().DispatchOverlay(&device);
    const GeoVec3 along = GeoVec3Normalized(GeoVec3{2, 1, 0});
    EXPECT_NEAR(std::fabs(GeoVec3Dot(run->strokePreview.Frame().xAxis, along)), 1.0, 1e-9);
    EXPECT_TRUE(run->strokePreview.IsCurved());
}

} // namespace
