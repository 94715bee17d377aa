// The tools whose new object opens in its property dialog before it enters the drawing (text 1110,
// form tolerance 1170, drawing frame 1180), started as the palette starts them and worked through
// the program's own dialogs on Qt's offscreen platform: OK adds what the dialog shows (edited or
// not) as one undo step, Cancel adds nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPlainTextEdit>
#include <QTest>

#include "app/frame/CommandRouter.h"
#include "dialogs/objects/CDialogFrameEdit.h"
#include "dialogs/objects/CDialogSymbolEdit.h"
#include "dialogs/objects/CDialogTextEdit.h"
#include "drafting/sheet/GFrame.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/text/GVText.h"
#include "model/GRoot.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/TextToolScope.h"
#include "tools/TextTool.h"

namespace {

// What the user does in the dialog (`edit`, which types `typed`), and what the objects of the
// tool's class show of it: their placement and the value the edit sets.
struct ToolCase {
    int command;
    const char* what;
    int okId;
    std::function<void(CDialogObjectEdit&)> edit;
    const char* typed;
    std::function<std::vector<std::pair<GeoVec3, std::string>>(GObject&)> added;
};

std::vector<std::pair<GeoVec3, std::string>> TextsIn(GObject& root) {
    std::vector<std::pair<GeoVec3, std::string>> found;
    for (GVText* text : FindObjectsOf<GVText>(&root))
        found.emplace_back(text->Frame().origin, text->GetText());
    return found;
}

std::vector<std::pair<GeoVec3, std::string>> TolerancesIn(GObject& root) {
    std::vector<std::pair<GeoVec3, std::string>> found;
    for (GFormTol* tolerance : FindObjectsOf<GFormTol>(&root))
        found.emplace_back(tolerance->Frame().origin, tolerance->GetValue());
    return found;
}

std::vector<std::pair<GeoVec3, std::string>> FramesIn(GObject& root) {
    std::vector<std::pair<GeoVec3, std::string>> found;
    for (GFrame* frame : FindObjectsOf<GFrame>(&root))
        found.emplace_back(frame->GetPosition(), std::to_string(static_cast<int>(frame->GetMargins().left)));
    return found;
}

void TypeText(CDialogObjectEdit& dialog) {
    auto* field = dialog.Control<QPlainTextEdit>(kTextField);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Quillmar"));
}

// A session in a drawing whose dialogs are the program's: `answer` runs in each dialog the tool
// opens, then the button `button` is clicked.
struct ToolSession {
    explicit ToolSession(int okId) : ok(okId) {
        edit.runner.script = [this](QDialog& shown) {
            auto& dialog = dynamic_cast<CDialogObjectEdit&>(shown);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            ++dialogs;
            if (answer)
                answer(dialog);
            QTest::mouseClick(dialog.Control<QPushButton>(button), Qt::LeftButton);
            if (dialog.isVisible())
                QTest::mouseClick(dialog.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
            return dialog.result();
        };
    }
    TextToolScope textTool;
    UiLanguageScope english{1};
    DocumentUnderEdit edit;
    HeadlessDriver driver{edit.document, 0.01};
    int ok;
    int button = ok;
    int dialogs = 0;
    std::function<void(CDialogObjectEdit&)> answer;
};

const std::vector<ToolCase>& Cases() {
    static const std::vector<ToolCase> cases = {
        {1110, "text", kTextOk, TypeText, "Quillmar", TextsIn},
        {1170, "form tolerance", kDialogOk, [](CDialogObjectEdit& d) { Type(d, kFormValue, "0.05"); }, "0.05",
         TolerancesIn},
        {1180, "drawing frame", kDialogOk, [](CDialogObjectEdit& d) { Type(d, kFrameLeft, "12"); }, "12",
         FramesIn},
    };
    return cases;
}

} // namespace

// OK with an edit and OK untouched both add the object at the click as one undo step; what was
// typed is in the object. Undo takes it away again.
TEST(ToolDialogStep, OkAddsTheObjectAtTheClickWithWhatTheDialogShows) {
    for (const ToolCase& c : Cases()) {
        for (const bool edited : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (edited ? ", edited" : ", untouched"));
            ToolSession session(c.okId);
            if (edited)
                session.answer = c.edit;
            QuillmarDoc& document = session.edit.document;
            ASSERT_TRUE(RunDocumentCommand(static_cast<CommandId>(c.command), document, nullptr))
                << "the command is not offered";
            const auto before = c.added(*document.LiveRoot());
            const uint32_t undos = document.UndoCount();
            session.driver.Click(140, 90);
            EXPECT_EQ(session.dialogs, 1);
            const auto after = c.added(*document.LiveRoot());
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_NEAR(after.back().first.x, 140, 1e-9);
            EXPECT_NEAR(after.back().first.y, 90, 1e-9);
            if (edited) {
                EXPECT_EQ(after.back().second, c.typed);
            }
            EXPECT_EQ(document.UndoCount(), undos + 1);
            EXPECT_FALSE(document.IsUnmodified());
            document.Undo();
            EXPECT_EQ(c.added(*document.LiveRoot()).size(), before.size())
                << "the object was not one undo step";
        }
    }
}

// Cancel adds nothing, leaves the undo history and the modified mark alone, and the select tool
// takes over.
TEST(ToolDialogStep, CancelAddsNothing) {
    for (const ToolCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        ToolSession session(c.okId);
        session.answer = c.edit;
        session.button = kDialogCancel;
        QuillmarDoc& document = session.edit.document;
        ASSERT_TRUE(RunDocumentCommand(static_cast<CommandId>(c.command), document, nullptr));
        const uint32_t undos = document.UndoCount();
        session.driver.Click(140, 90);
        EXPECT_EQ(session.dialogs, 1);
        EXPECT_TRUE(c.added(*document.LiveRoot()).empty());
        EXPECT_EQ(document.UndoCount(), undos);
        EXPECT_TRUE(document.IsUnmodified());
        EXPECT_FALSE(document.View().IsToolRunning());
        session.driver.Click(150, 100);
        EXPECT_EQ(session.dialogs, 1) << "a click after Cancel opened the tool's dialog again";
    }
}
