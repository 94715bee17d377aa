// The document as the model's user interface: the messages by code, the prompts (refused
// without a view or dialogs, the copy taken back only on OK), the title with its modified mark,
// the native read of a file the program wrote, and the activation scope of its entry points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRouter.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "model/LayerTable.h"
#include "platform/ScriptedServices.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/UiLanguageScope.h"
#include "tools/ToolCommands.h"

namespace {

// A closed rectangle 0..100 x 0..50 of four lines.
void AddRectangle(GKernova& model) {
    // The corners go round in order, so that neighbouring entries share an edge; swapping two of
    // them would give crossing diagonals instead of a rectangle.
    const GeoVec3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    // The modulo closes the outline: for i = 3 the end is corners[(3 + 1) % 4] = corners[0], so
    // the last line runs from (0, 50) back to (0, 0).
    for (int i = 0; i < 4; ++i)
        model.AddObject(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
}

// The native text of a rectangle as the program saves it, in the file.
void WriteRectangleFile(const std::string& path) {
    ScriptedMessageService messages;
    QuillmarDoc source(messages);
    AddRectangle(source);
    // A failed ASSERT leaves just this helper, not its caller. Since the helper runs in the
    // fixture's constructor, googletest then skips the test body, so no test goes on to read a
    // file that was not completely saved.
    ASSERT_TRUE(source.SaveDocument(path).IsComplete());
}

// A scratch folder with rect.riro, the rectangle as the program saves it.
class QuillmarDocFile : public testing::Test {
protected:
    QuillmarDocFile() : folder("quillmar_doc_file"), path(folder.File("rect.riro")) {
        WriteRectangleFile(path);
    }

    // Members are initialised in the order of declaration, and path is computed from folder, so
    // folder must stay above path.
    ScratchFolder folder;
    std::string path;
};

// Counts GLine objects alone, so whatever else the model holds does not change the expected 4 or
// 3.
size_t LineCount(QuillmarDoc& document) {
    return FindObjectsOf<GLine>(document.LiveRoot()).size();
}

// Answers every prompt with the scripted result and records what it was asked and which
// container was active while it was asked.
class ScriptedPrompts : public DocumentPrompts {
public:
    // The edits are written before the answer is given, and also when the answer is a refusal.
    // That lets a test tell a caller that hands over a copy from one that passes its own values:
    // after a refusal, a 12.0 in the caller's values would mean no copy was used.
    bool PromptValues(ToolValues& values, int count) override {
        fieldCount = count;
        activeWhileAsked = gCurrentKernova;
        layersWhileAsked = gLayerTable;
        values.value[0] = 12.0;
        values.lock[0] = 1;
        return accept;
    }
    bool PromptPoint(GeoVec3& point) override {
        // The z of 7 is there to be dropped: the document is expected to hand on (3, 4, 0).
        point = GeoVec3{3, 4, 7};
        return accept;
    }
    // The list is ignored and the scripted number comes back unchecked, so a test can return an
    // index past the end and see how the document deals with it.
    int ChooseCandidate(const std::vector<std::string>&) override { return candidate; }
    AreaReportRequest ReportArea(const GObject&) override {
        ++areaReports;
        return area;
    }
    bool RunObjectDialog(ObjectEditDialog&) override { return accept; }

    bool accept = true;
    int candidate = 0;
    AreaReportRequest area;
    int areaReports = 0;
    // Stays -1 until PromptValues is called, which makes "no dialog was opened" different from any
    // real number of fields.
    int fieldCount = -1;
    GKernova* activeWhileAsked = nullptr;
    LayerTable* layersWhileAsked = nullptr;
};

} // namespace

TEST(QuillmarDocMessages, ErrorsShowTheirStringAndAppendTheModelTextOnlyWhereTheCodeSaysSo) {
    struct Case {
        const char* why;
        int language;
        int code;
        const char* text;
        int id; // 0: nothing shown
        const char* shown;
    };
    // Codes 1, 4, 5 and 6 are given a text that must not appear; codes 0, 2 and 3 append theirs.
    // In the single-byte row, FC and DF are not valid UTF-8, so they are taken as characters and
    // re-encoded: FC becomes C3 BC and DF becomes C3 9F. The bytes C3 98 in the row before already
    // form a valid character and must pass through without being encoded a second time.
    const Case cases[] = {
        {"invalid parameter, text right after the colon", 1, 0, "r=5", 8802, "Invalid Parameter:r=5"},
        {"German keeps its blank after the colon", 0, 0, "r=5", 8802, "Ungültiger Parameter: r=5"},
        {"select first: the model's text is not shown", 1, 1, "x", 8800,
         "Please select objects before operation!"},
        {"airfoil appends its name", 1, 2, "naca0012", 8801, "Airfoil does not exist!naca0012"},
        {"identical operand appends", 1, 3, "Kreis 1", 8803, "Identical Operand: Kreis 1"},
        {"not assigned: message alone", 1, 4, "Kontur", 8852,
         "Object is not assigned to any CNC operation: "},
        {"already assigned: message alone", 1, 5, "Kontur", 8850,
         "Object is already assigned to a CNC operation: "},
        {"lead defined: message alone", 1, 6, "Kontur", 8851, "Path has already a lead defined: "},
        {"a UTF-8 name stays UTF-8", 1, 0, "\xC3\x98 5", 8802, "Invalid Parameter:\xC3\x98 5"},
        {"a single-byte name is shown as UTF-8", 1, 3, "Gr\xFC\xDF", 8803,
         "Identical Operand: Gr\xC3\xBC\xC3\x9F"},
        {"code 7 is no message", 1, 7, "r=5", 0, ""},
        {"a negative code is no message", 1, -1, "r=5", 0, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // The language is set before the document is made and put back at the end of the row, so a
        // German row cannot colour the English one after it.
        const UiLanguageScope language(row.language);
        ScriptedMessageService messages;
        QuillmarDoc document(messages);
        document.ReportError(row.code, row.text);
        if (row.id == 0) {
            EXPECT_TRUE(messages.shown.empty());
            continue;
        }
        // The size is asserted before shown[0] is read, because an empty list would make the index
        // invalid. A failure here ends the whole test, so later rows are not run.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, row.id);
        EXPECT_EQ(messages.shown[0].text, row.shown);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    }
}

TEST(QuillmarDocMessages, OnlyTheAssignLinkQuestionIsAskedAndOnlyOkAnswersYes) {
    const UiLanguageScope language(1);
    ScriptedMessageService messages;
    QuillmarDoc document(messages);

    // Code 4 is answered with no and without a message, so the scripted answers set further down
    // are still unused when code 5 is asked.
    EXPECT_FALSE(document.AskQuestion(4, "Pocket 1"));
    EXPECT_TRUE(messages.shown.empty());

    // Two answers serve two questions, in this order. The third question at the end finds none
    // left, which plays the part of a box closed without a button.
    messages.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
    EXPECT_TRUE(document.AskQuestion(5, "Pocket 1"));
    EXPECT_FALSE(document.AskQuestion(5, "Pocket 1"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].id, 840);
    EXPECT_EQ(messages.shown[0].text,
              "Object is already assigned to a CNC operation.\nAssign a link to object?\n  ->Pocket 1");
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
    // Closed without a button: no.
    EXPECT_FALSE(document.AskQuestion(5, "Pocket 1"));
}

// Both halves are needed for a prompt, so each is left out in turn. The caller's values and point
// must come back unchanged, with false or -1 as the answer.
TEST(QuillmarDocPrompts, WithoutViewOrDialogsEveryPromptAnswersAsCancelled) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    ScriptedPrompts prompts;
    ToolValues values = ToolValues::Make({{0, "Radius", 2, 5.0}});
    GeoVec3 point{1, 2, 3};

    document.SetPrompts(&prompts); // dialogs, but no drawing view
    EXPECT_FALSE(document.PromptValues(values));
    EXPECT_FALSE(document.PromptPoint(point));
    EXPECT_EQ(document.ChooseCandidate({"a", "b"}), -1);
    // The count is still at its initial -1, so the refusal came from the document itself and the
    // dialog was not reached.
    EXPECT_EQ(prompts.fieldCount, -1);

    // Qt allows a QWidget only while a QApplication exists, so the program running these tests has
    // to create one first.
    QWidget view;
    document.SetDrawingView(&view);
    document.SetPrompts(nullptr); // a view, but no dialogs
    EXPECT_FALSE(document.PromptValues(values));
    EXPECT_FALSE(document.PromptPoint(point));
    EXPECT_EQ(document.ChooseCandidate({"a", "b"}), -1);
    EXPECT_EQ(values.value[0], 5.0);
    EXPECT_EQ(point.z, 3.0);
}

TEST(QuillmarDocPrompts, TheLeadingLabelsChooseTheDialogAndOnlyOkTakesTheEditedCopy) {
    struct Case {
        const char* why;
        std::vector<const char*> labels;
        int fieldCount; // 0: no dialog
    };
    // Counting stops at the first empty label: {"Width", "", "Angle"} gives 1, not 2, and an empty
    // first label gives 0 even though "Width" follows it.
    const Case cases[] = {
        {"first label empty: no dialog", {"", "Width"}, 0},
        {"labels 1 and 3, label 2 empty: one value", {"Width", "", "Angle"}, 1},
        {"three labels", {"A", "B", "C"}, 3},
        {"four labels", {"A", "B", "C", "D"}, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ScriptedMessageService messages;
        QuillmarDoc document(messages);
        QWidget view;
        ScriptedPrompts prompts;
        document.SetDrawingView(&view);
        document.SetPrompts(&prompts);
        ToolValues values = ToolValues::Empty();
        for (size_t i = 0; i < row.labels.size(); ++i)
            values.label[i] = row.labels[i];
        values.value[0] = 5.0;

        // The refusal is tried first, while value[0] is still 5.0 and lock[0] still 0; after an
        // accepted dialog the values would already be 12.0 and 1 and could not show that a
        // cancelled copy was dropped.
        prompts.accept = false;
        EXPECT_FALSE(document.PromptValues(values));
        EXPECT_EQ(values.value[0], 5.0) << "a cancelled dialog's edits stay in its copy";
        EXPECT_EQ(values.lock[0], 0);
        // With no leading label the scripted dialog is not called, so its counter keeps -1 rather
        // than becoming 0.
        EXPECT_EQ(prompts.fieldCount, row.fieldCount == 0 ? -1 : row.fieldCount);

        prompts.accept = true;
        // The scripted dialog would accept here, yet a row without a leading label must still
        // answer false and keep 5.0.
        EXPECT_EQ(document.PromptValues(values), row.fieldCount > 0);
        EXPECT_EQ(values.value[0], row.fieldCount > 0 ? 12.0 : 5.0);
        EXPECT_EQ(values.lock[0], row.fieldCount > 0 ? 1 : 0);
    }
}

TEST(QuillmarDocPrompts, TheCoordinatePromptGivesZZeroAndTheCandidateListOnlyIndexesOfTheList) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    QWidget view;
    ScriptedPrompts prompts;
    document.SetDrawingView(&view);
    document.SetPrompts(&prompts);

    // Three different z values keep the cases apart: 9 is the caller's, 7 the dialog's and 0 the
    // expected result. On cancel the 9 has to survive, so the zero may be set only after OK.
    GeoVec3 point{1, 2, 9};
    ASSERT_TRUE(document.PromptPoint(point));
    EXPECT_EQ(point.x, 3.0);
    EXPECT_EQ(point.y, 4.0);
    EXPECT_EQ(point.z, 0.0) << "the dialog's z is not taken";
    prompts.accept = false;
    point = GeoVec3{1, 2, 9};
    EXPECT_FALSE(document.PromptPoint(point));
    EXPECT_EQ(point.x, 1.0);
    EXPECT_EQ(point.z, 9.0);

    const std::vector<std::string> names = {"Ende", "Mitte"};
    // With two names the valid indexes are 0 and 1, so 1 is the last one passed on and 2 the first
    // one turned into -1.
    prompts.candidate = 1;
    EXPECT_EQ(document.ChooseCandidate(names), 1);
    prompts.candidate = -1;
    EXPECT_EQ(document.ChooseCandidate(names), -1);
    prompts.candidate = 2; // past the list: no choice rather than an index the modeler would read past
    EXPECT_EQ(document.ChooseCandidate(names), -1);
}

TEST(QuillmarDocTitle, ThePathGivesTheTitleWithTheNativeExtensionComparedExactly) {
    struct Case {
        const char* path;
        const char* title;
    };
    // Only the last extension is looked at. For "part.riro.riro" the final ".riro" is native and
    // is dropped, leaving "part.riro"; for "part.dxf" the extension is foreign, so it moves into
    // parentheses as "part(dxf)".
    const Case cases[] = {
        {"/home/user/rect.riro", "rect"},
        {"/home/user/part.dxf", "part(dxf)"},
        {"/home/user/part.RIRO", "part(RIRO)"}, // case counts
        {"/home/user/part", "part"},
        {"/home/user.v2/part", "part"}, // a dot in a folder is no extension
        {"/home/user/part.riro.riro", "part.riro"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.path);
        ScriptedMessageService messages;
        QuillmarDoc document(messages);
        std::vector<std::string> titles;
        // The callback is connected before FinishLoad, which sends the title. It may be called
        // more than once, so just the last title received is compared.
        document.titleChanged = [&titles](const std::string& title) { titles.push_back(title); };
        document.FinishLoad(row.path);
        EXPECT_EQ(document.Title(), row.title);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.back(), row.title);
        EXPECT_EQ(document.PathName(), row.path);
    }
}

TEST(QuillmarDocTitle, ReplaceExtensionKeepsTheOldExtensionInParentheses) {
    struct Case {
        const char* path;
        const char* replaced;
    };
    // The old extension is kept in the name so that part.dxf and part.riro do not both become
    // part.riro. A native extension is not repeated, and the dot in "/a.b/part" belongs to the
    // folder.
    const Case cases[] = {
        {"part.dxf", "part(dxf).riro"}, {"part", "part.riro"},           {"part.RIRO", "part(RIRO).riro"},
        {"part.riro", "part.riro"},     {"/a.b/part", "/a.b/part.riro"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.path);
        std::string path = row.path;
        ReplaceExtension(path, ".riro");
        EXPECT_EQ(path, row.replaced);
    }
    // One leading star is taken off, not all of them, so a name that itself begins with a star
    // keeps it. A star at the end is part of the name.
    EXPECT_EQ(StripModifiedMark("**part"), "*part");
    EXPECT_EQ(StripModifiedMark("part*"), "part*");
    EXPECT_EQ(StripModifiedMark(""), "");
}

TEST(QuillmarDocTitle, ARefreshAfterAChangeMarksTheTitleOnceAndTheCleanTitleComesBackFromThePath) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    document.FinishLoad("/tmp/rect.riro");
    ASSERT_EQ(document.Title(), "rect");

    AddRectangle(document);
    ASSERT_TRUE(document.IsModified());
    // The change alone is not what is tested for the mark; it is the refresh after it that must
    // bring the star into the title.
    document.Refresh(RefreshKind::Redraw, 0);
    EXPECT_EQ(document.Title(), "*rect");
    EXPECT_EQ(document.GetPlainTitle(), "rect");
    document.Refresh(RefreshKind::Select, 0);
    EXPECT_EQ(document.Title(), "*rect") << "the mark is never doubled";

    // Saved: the mark stays until the title is built from the path again.
    document.SetModified(false);
    // UpdateModifiedMark can add the star but does not take it away, so code that saves must also
    // call UpdateTitleFromPath to get a clean title.
    document.UpdateModifiedMark();
    EXPECT_EQ(document.Title(), "*rect");
    document.UpdateTitleFromPath();
    EXPECT_EQ(document.Title(), "rect");
}

TEST_F(QuillmarDocFile, ANativeFileTheProgramWroteOpensCleanAndTitledByItsName) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    std::string windowTitle;
    document.titleChanged = [&windowTitle](const std::string& title) { windowTitle = title; };
    ASSERT_TRUE(document.OnOpenDocument(path));
    EXPECT_EQ(LineCount(document), 4u);
    // Reading puts objects into the model just as drawing does, but a freshly opened document must
    // not count as changed.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.Title(), "rect");
    EXPECT_EQ(windowTitle, "rect");
    EXPECT_EQ(document.PathName(), path);
    EXPECT_EQ(document.ModelPath(), path);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(QuillmarDocFile, ReadProblemsAreShownAndAFileWithoutADocumentLeavesTheDrawing) {
    const UiLanguageScope language(1);
    const std::string& good = path;

    // One line record renamed to a kind nobody knows: the other three lines are read.
    std::string text = FileBytes(good);
    const std::string::size_type line = text.find("#LINE");
    ASSERT_NE(line, std::string::npos);
    // Just the first "#LINE" is replaced, so one of the four records becomes unknown and three
    // lines remain. The message names the kind without its hash sign.
    text.replace(line, 5, "#WIDGET");
    const std::string partial = folder.File("partial.riro");
    PutFileBytes(partial, text);
    {
        ScriptedMessageService messages;
        QuillmarDoc document(messages);
        // A partly readable file still counts as opened: the answer is true, the title changes,
        // and the loss is told in a single message.
        ASSERT_TRUE(document.OnOpenDocument(partial));
        EXPECT_EQ(LineCount(document), 3u);
        EXPECT_EQ(document.Title(), "partial");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, 8796);
        EXPECT_EQ(messages.shown[0].text,
                  "There were problems reading the file:\n1 record of unknown kind WIDGET was skipped\n");
    }

    // No document in the file: the message names it, and the drawing and its title stay.
    const std::string notes = folder.File("notes.riro");
    PutFileBytes(notes, "shopping list\n");
    // A new message service starts with an empty list, so the count of 1 below belongs to the
    // failed read of notes.riro and not to the partial file.
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    ASSERT_TRUE(document.OnOpenDocument(good));
    EXPECT_FALSE(document.OnOpenDocument(notes));
    EXPECT_EQ(LineCount(document), 4u);
    EXPECT_EQ(document.Title(), "rect");
    EXPECT_EQ(document.PathName(), good);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 8796);
    EXPECT_NE(messages.shown[0].text.find("notes.riro"), std::string::npos) << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find("not a Quillmar document"), std::string::npos)
        << messages.shown[0].text;

    // A file that cannot be opened fails silently.
    EXPECT_FALSE(document.OnOpenDocument(folder.File("missing.riro")));
    // Still the one message from notes.riro, so the missing file added none.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(document.Title(), "rect");
}

TEST_F(QuillmarDocFile, EntryPointsWorkOnTheDocumentAndGiveBackTheContainerActiveBefore) {
    ScriptedMessageService messages;
    QuillmarDoc other(messages);
    QuillmarDoc document(messages);
    QWidget view;
    ScriptedPrompts prompts;
    document.SetDrawingView(&view);
    document.SetPrompts(&prompts);

    // Makes the other document the active one until the end of the test. Without it the calls
    // would start with no foreign container to give back, and the check at the end would prove
    // little.
    const GKernovaActivation outside(other);
    ToolValues values = ToolValues::Make({{0, "Radius", 2, 5.0}});
    ASSERT_TRUE(document.PromptValues(values));
    EXPECT_EQ(prompts.activeWhileAsked, &document) << "the dialog reads the document's layers";
    EXPECT_EQ(prompts.layersWhileAsked, &document.Layers());

    ASSERT_TRUE(document.OnOpenDocument(path));
    document.Refresh(RefreshKind::Select, 0);
    document.ReportError(0, "r=5");
    // One check after all the calls is enough: each gives back what it found, so if an earlier one
    // left the document active, the later ones would hand that on and it would show here.
    EXPECT_EQ(gCurrentKernova, &other);
    EXPECT_EQ(gLayerTable, &other.Layers());
}

// A document without a drawing view has no prompts to show a property dialog through: asking
// for one answers 0, so editing an object by id leaves the model, its undo steps and the title's
// modified mark alone.
TEST(QuillmarDocPropertyDialogs, EditingAnObjectWithoutADrawingViewChangesNothing) {
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    document.FinishLoad("/tmp/rect.riro");
    AddRectangle(document);
    // Cleared before the first refresh, so the star never gets into the title; it would otherwise
    // stay there after SetModified(false).
    document.SetModified(false);
    document.Refresh(RefreshKind::Redraw, 0);
    ASSERT_EQ(document.Title(), "rect");
    const std::vector<GLine*> lines = FindObjectsOf<GLine>(document.LiveRoot());
    ASSERT_FALSE(lines.empty());
    const uint64_t id = lines.front()->GetId();
    // Adding the rectangle may have left undo steps, so the count is compared with this value and
    // not with zero.
    const uint32_t undoSteps = document.UndoCount();
    EXPECT_EQ(document.EditObjectById(id), 0);
    // The mark is brought up to date by a refresh, so without this call the title would look clean
    // even if the edit had changed the model.
    document.Refresh(RefreshKind::Redraw, 0);
    EXPECT_EQ(document.UndoCount(), undoSteps);
    EXPECT_TRUE(document.IsUnmodified());
    EXPECT_EQ(document.Title(), "rect");
    EXPECT_EQ(FindObjectsOf<GLine>(document.LiveRoot()).front()->GetId(), id);
}

// The tools that make their object through a property dialog (text, form tolerance, drawing
// frame) are offered; where the program has no dialog for the object (none is registered here),
// asking for it answers "cancelled": the click adds no object of placeholder contents, no undo
// step, and the select tool follows.
TEST(QuillmarDocPropertyDialogs, ToolsWithADialogStepAddNothingWithoutTheDialog) {
    const UiLanguageScope english(1);
    struct Case {
        int command;
        const char* what;
    };
    const Case cases[] = {{1110, "text"}, {1170, "form tolerance"}, {1180, "drawing frame"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(IsDocumentCommand(static_cast<CommandId>(row.command)));
        ScriptedMessageService messages;
        QuillmarDoc document(messages);
        ScriptedPrompts prompts;
        // These prompts accept by default, so the cancelled outcome expected below is not the
        // scripted answer.
        document.SetPrompts(&prompts);
        ASSERT_TRUE(RunDocumentCommand(static_cast<CommandId>(row.command), document, nullptr));
        HeadlessDriver driver(document);
        // Taken after the tool is started, so the comparison covers the clicks alone.
        const uint32_t undoSteps = document.UndoCount();
        const size_t objects = FindObjectsOf<GObject>(document.LiveRoot()).size();
        driver.Click(120, 80);
        EXPECT_FALSE(document.View().IsToolRunning());
        // The first click ends the tool, so this one reaches the select tool and must not add
        // anything or start the dialog step again.
        driver.Click(160, 90);
        EXPECT_EQ(document.UndoCount(), undoSteps);
        EXPECT_EQ(FindObjectsOf<GObject>(document.LiveRoot()).size(), objects);
        EXPECT_TRUE(document.IsUnmodified());
    }
}
