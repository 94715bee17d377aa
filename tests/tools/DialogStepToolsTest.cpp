// The tools whose new object goes through its property dialog before it enters the model (text
// 1110, form tolerance 1170, drawing frame 1180): an OK adds the object whether or not the user
// changed anything in the dialog, and the object added is the one the dialog left.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "drafting/sheet/GFrame.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/TextToolScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/TextTool.h"
#include "tools/ToolCommands.h"

namespace {

// A scripted model whose property dialog answers `dialogAnswer` (0 cancelled, 1 changed, 2
// confirmed unchanged) after `dialogEdit`, when set, worked on the offered object as a dialog may
// (it may replace it).
class EditingKernova : public ScriptedKernova {
public:
    int dialogAnswer = 1;
    int dialogs = 0;
    std::function<void(std::unique_ptr<GObject>&)> dialogEdit;
    int EditObject(std::unique_ptr<GObject>& object) override {
        ++dialogs;
        if (dialogEdit)
            dialogEdit(object);
        return dialogAnswer;
    }
};

struct DialogStepCase {
    int command;
    const char* what;
    // The objects of the tool's class in the model, with their placement.
    std::function<std::vector<GeoVec3>(GKernova&)> placed;
};

template <class T> std::vector<GeoVec3> OriginsOf(GKernova& model) {
    std::vector<GeoVec3> origins;
    for (const T* object : FindAll<T>(model))
        origins.push_back(object->Frame().origin);
    return origins;
}

std::vector<GeoVec3> FramePositions(GKernova& model) {
    std::vector<GeoVec3> positions;
    for (const GFrame* frame : FindAll<GFrame>(model))
        positions.push_back(frame->GetPosition());
    return positions;
}

const DialogStepCase kCases[] = {
    {1110, "text", OriginsOf<GVText>},
    {1170, "form tolerance", OriginsOf<GFormTol>},
    {1180, "drawing frame", FramePositions},
};

} // namespace

// OK on the dialog of the new object answers "confirmed, unchanged" (2) when the user touched
// nothing; that is as much an OK as a changed one (1): the object is added at the click as one
// undo step. Cancel (0) adds nothing.
TEST(DialogStepTools, AnOkAddsTheObjectWithOrWithoutAChange) {
    struct Answer {
        int answer;
        bool added;
    };
    const Answer answers[] = {{1, true}, {2, true}, {0, false}};
    for (const DialogStepCase& c : kCases) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(testing::Message() << c.what << ", dialog answer " << a.answer);
            const TextToolScope text;
            const ToolMemoryScope memory;
            EditingKernova model;
            model.dialogAnswer = a.answer;
            HeadlessDriver driver(model, 0.01);
            ASSERT_TRUE(StartToolCommand(model, c.command));
            const uint32_t undos = model.UndoCount();
            driver.Click(120, 70);
            EXPECT_EQ(model.dialogs, 1);
            const std::vector<GeoVec3> placed = c.placed(model);
            if (!a.added) {
                EXPECT_TRUE(placed.empty());
                EXPECT_EQ(model.UndoCount(), undos);
                continue;
            }
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_VEC_NEAR(placed[0], (GeoVec3{120, 70, 0}), 1e-9);
            EXPECT_EQ(model.UndoCount(), undos + 1);
            model.Undo();
            EXPECT_TRUE(c.placed(model).empty()) << "the object was not one undo step";
        }
    }
}

// The text dialog may turn the new single-stroke text into a TrueType text (a new object in its
// place): the model gets the TrueType text and the tool makes TrueType texts in its font next.
TEST(DialogStepTools, TheTextToolKeepsTheKindOfTheTextTheDialogLeft) {
    const TextToolScope text;
    const ToolMemoryScope memory;
    EditingKernova model;
    GFont face("DejaVu Sans");
    face.height = 7.5f;
    model.dialogEdit = [&](std::unique_ptr<GObject>& offered) {
        const auto& stroke = dynamic_cast<const GVText&>(*offered);
        offered = std::make_unique<GTTText>(face, stroke.Frame(), stroke.GetText(), std::string_view{});
    };
    model.dialogAnswer = 1;
    HeadlessDriver driver(model, 0.01);
    ASSERT_TRUE(StartToolCommand(model, 1110));
    driver.Click(40, 30);
    EXPECT_TRUE(FindAll<GVText>(model).empty());
    ASSERT_EQ(FindAll<GTTText>(model).size(), 1u);
    EXPECT_TRUE(TextToolMakesTrueType());
    EXPECT_EQ(TextToolFont(true).font, "DejaVu Sans");
    EXPECT_FLOAT_EQ(TextToolFont(true).height, 7.5f);

    // The restarted tool's next text is a TrueType text in that font.
    model.dialogEdit = nullptr;
    driver.Click(60, 30);
    const std::vector<GTTText*> texts = FindAll<GTTText>(model);
    ASSERT_EQ(texts.size(), 2u);
    for (const GTTText* made : texts)
        EXPECT_EQ(made->GetFont()->font, "DejaVu Sans");
}
