// The value prompt: which dialog a record opens, how typing, clearing and the lock states end
// after OK, and the refusal of a fixed field that holds no number.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <functional>
#include <string>

#include "app/DimensionField.h"
#include "app/NumberFormat.h"
#include "app/document/CDialogGetValue.h"
#include "platform/ScriptedServices.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Drives the value prompt by script in place of a user and checks what it leaves in the record.
// RunPrompt hands a copy of a record to RunValuePrompt together with a scripted runner; the script
// reaches the controls by field index, counted from 0, edits them and presses OK or rejects. The
// outcome comes back as a PromptRun, while refusals are read from the message service that the
// test itself passes in. The test of the lock states builds its dialog directly and looks at the
// controls as first filled.
QLineEdit* Edit(CDialogGetValue& dialog, int field) {
    return dialog.Control<QLineEdit>(ValueEditId(field));
}

QCheckBox* Lock(CDialogGetValue& dialog, int field) {
    return dialog.Control<QCheckBox>(ValueLockId(field));
}

// What a user does in an edit: replace the selected text by typing, or delete all of it.
void Type(QLineEdit* edit, const char* text) {
    edit->selectAll();
    edit->insert(QString::fromUtf8(text));
}

void Clear(QLineEdit* edit) {
    edit->selectAll();
    // With the whole text selected, del() empties the edit; without a selection it would remove
    // just the character right of the cursor.
    edit->del();
}

// Presses OK and answers what the dialog ended with (0 while it is still open).
int PressOk(CDialogGetValue& dialog) {
    // click() runs the connected handlers before it returns, so result() already holds the
    // outcome. A rejected dialog also answers 0, because QDialog::Rejected is 0.
    dialog.Control<QPushButton>(kDialogOkId)->click();
    return dialog.result();
}

// The outcome of one prompt. confirmed is false both after a cancel and when no dialog opened;
// runs tells the two apart.
struct PromptRun {
    bool confirmed = false;
    ToolValues values;
    int runs = 0;
};

// The caller owns the message service because its list of shown messages is checked after the
// runner and the dialog are gone.
PromptRun RunPrompt(const ToolValues& start, const std::function<int(CDialogGetValue&)>& script,
                    ScriptedMessageService& messages) {
    ScriptedDialogRunner runner;
    // The cast to a reference throws std::bad_cast if the prompt opens another kind of dialog, so
    // a script cannot work on the wrong one.
    runner.script = [&](QDialog& dialog) { return script(dynamic_cast<CDialogGetValue&>(dialog)); };
    PromptRun run;
    run.values = start;
    // The record is changed in place, hence the copy of start above.
    // TheDialogStandsAtTheGivenCorner expects this same corner, so change both together.
    run.confirmed = RunValuePrompt(runner, messages, run.values, QPoint(40, 50));
    run.runs = runner.runs;
    return run;
}

} // namespace

// The count of fields stops at the first empty label: "L", "", "W" gives one field, and the "W"
// behind the gap is not reached. With label 1 empty the count is 0 and no dialog runs.
TEST(ValuePrompt, OpensTheDialogOfTheLeadingRunOfLabels) {
    struct Case {
        const char* name;
        ToolValues values;
        int runs;
        int fields;
    } cases[] = {
        {"labels 1 and 3 with label 2 empty: one field", ToolValues::Make({{0, "L"}, {0, ""}, {0, "W"}}), 1,
         1},
        {"labels 1 and 2", ToolValues::Make({{0, "L"}, {0, "W"}}), 1, 2},
        {"labels 1 to 3", ToolValues::Make({{0, "L"}, {0, "W"}, {0, "H"}}), 1, 3},
        {"all four labels", ToolValues::Make({{0, "L"}, {0, "W"}, {0, "H"}, {0, "R"}}), 1, 4},
        {"label 1 empty: no dialog", ToolValues::Make({{0, ""}, {0, "W"}}), 0, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Stays 0 when the script never runs, which is what the row without a dialog expects.
        int fieldsSeen = 0;
        bool lastEditAbsent = false;
        ScriptedMessageService messages;
        const PromptRun run = RunPrompt(
            row.values,
            [&](CDialogGetValue& dialog) {
                fieldsSeen = dialog.FieldCount();
                for (int field = 0; field < fieldsSeen; ++field)
                    EXPECT_NE(Edit(dialog, field), nullptr);
                // Looks one index past the last field, so a dialog of two fields must have no edit
                // at index 2. With four fields there is no further index to try.
                lastEditAbsent = fieldsSeen == 4 || Edit(dialog, fieldsSeen) == nullptr;
                return PressOk(dialog);
            },
            messages);
        EXPECT_EQ(run.runs, row.runs);
        EXPECT_EQ(fieldsSeen, row.fields);
        EXPECT_EQ(run.confirmed, row.runs == 1);
        if (row.runs == 1) {
            EXPECT_TRUE(lastEditAbsent);
        }
    }
}

// Typing and clearing move the lock without a click on the box: lock 0 with "12" typed ends as
// lock 1 and 12.0. Clearing a field of lock 1 ends as lock 0, and the empty text is neither read
// nor refused, so 5.0 stays. Lock 2 outlasts both, and -1 comes back as 0.
TEST(ValuePrompt, OkTakesTheLockFromTheBoxAndTheValueOfEveryLockedField) {
    enum class Action { None, Type12, Clear };
    struct Case {
        const char* name;
        int lock;
        Action action;
        int lockAfter;
        double valueAfter;
    } cases[] = {
        {"typing into a free field fixes it", 0, Action::Type12, 1, 12.0},
        {"clearing a fixed field frees it and keeps the old value", 1, Action::Clear, 0, 5.0},
        {"an untouched free field stays free", 0, Action::None, 0, 5.0},
        {"an untouched fixed field keeps its value", 1, Action::None, 1, 5.0},
        {"an always fixed field stays 2", 2, Action::None, 2, 5.0},
        {"an always fixed field takes what was typed", 2, Action::Type12, 2, 12.0},
        {"a field not to be entered leaves as free", -1, Action::None, 0, 5.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedMessageService messages;
        const PromptRun run = RunPrompt(
            ToolValues::Make({{row.lock, "Length", -1, 5.0}}),
            [&](CDialogGetValue& dialog) {
                if (row.action == Action::Type12)
                    Type(Edit(dialog, 0), "12");
                else if (row.action == Action::Clear)
                    Clear(Edit(dialog, 0));
                return PressOk(dialog);
            },
            messages);
        EXPECT_TRUE(run.confirmed);
        EXPECT_EQ(run.values.lock[0], row.lockAfter);
        EXPECT_DOUBLE_EQ(run.values.value[0], row.valueAfter);
        EXPECT_TRUE(messages.shown.empty());
    }
}

// For lock -1 the edit shows 0.0000 although the record holds 2.5. That is display only: the test
// above confirms such a field and finds its value unchanged.
TEST(ValuePrompt, LockStatesShapeTheBoxAndTheEdit) {
    struct Case {
        const char* name;
        ToolValueField field;
        bool boxShown;
        bool boxChecked;
        bool editEnabled;
        const char* text;
    } cases[] = {
        {"free, a length with 4 decimals", {0, "a", -1, 2.5}, true, false, true, "2.5000"},
        {"fixed by the user", {1, "a", -1, 2.5}, true, true, true, "2.5000"},
        {"always fixed: no box", {2, "a", -1, 2.5}, false, false, true, "2.5000"},
        {"not to be entered: no box, disabled, 0", {-1, "a", -1, 2.5}, false, false, false, "0.0000"},
        {"a whole number shows no decimals", {0, "n", 0, 3.0}, true, false, true, "3"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedMessageService messages;
        CDialogGetValue1 dialog(ToolValues::Make({row.field}), messages);
        // isHidden() is asked because the dialog is never shown here: isVisible() would be false
        // for every child, whereas isHidden() tells whether the box itself was hidden.
        EXPECT_EQ(!Lock(dialog, 0)->isHidden(), row.boxShown);
        EXPECT_EQ(Lock(dialog, 0)->isChecked(), row.boxChecked);
        EXPECT_EQ(Edit(dialog, 0)->isEnabled(), row.editEnabled);
        EXPECT_EQ(Edit(dialog, 0)->text().toStdString(), row.text);
    }
}

// Typing would also fix the field on OK, so the lock is compared as well as the value: neither may
// reach the record before OK.
TEST(ValuePrompt, CancelLeavesTheRecordAsItWas) {
    ScriptedMessageService messages;
    const ToolValues start = ToolValues::Make({{0, "Length", -1, 5.0}});
    const PromptRun run = RunPrompt(
        start,
        [](CDialogGetValue& dialog) {
            Type(Edit(dialog, 0), "12");
            dialog.reject();
            return dialog.result();
        },
        messages);
    EXPECT_FALSE(run.confirmed);
    EXPECT_EQ(run.values.lock[0], 0);
    EXPECT_DOUBLE_EQ(run.values.value[0], 5.0);
}

// A fixed field used to take an empty text as the "not set" marker -9999 and a text like "12abc"
// as 12: the tool then drew with a length nobody typed. Such a field is refused with a message
// and nothing of the record is stored until every fixed field reads whole.
TEST(ValuePrompt, AFixedFieldThatHoldsNoNumberIsRefusedWithAMessage) {
    const UiLanguageScope english(1);
    struct Case {
        const char* name;
        int lock;
        bool recheck; // the user checks the box again after clearing the text
        const char* text;
        int32_t message;
    } cases[] = {
        {"always fixed and emptied", 2, false, "", kMessageFieldNeedsValue},
        {"fixed again after clearing", 0, true, "", kMessageFieldNeedsValue},
        {"a number with letters after it", 0, false, "12abc", kMessageFieldNotANumber},
        {"an unknown name", 2, false, "abc", kMessageFieldNotANumber},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedMessageService messages;
        int firstPress = -1;
        std::string textAfterRefusal;
        const PromptRun run = RunPrompt(
            ToolValues::Make({{0, "Width", -1, 8.0}, {row.lock, "Length", -1, 5.0}}),
            [&](CDialogGetValue& dialog) {
                Type(Edit(dialog, 0), "7"); // a good entry beside the bad one is not stored either
                // Clearing leaves the box unchecked for a field of lock 0, and a free empty field
                // would pass OK. The click must therefore come after the clearing to fix the field
                // again.
                if (row.text[0] == '\0')
                    Clear(Edit(dialog, 1));
                else
                    Type(Edit(dialog, 1), row.text);
                if (row.recheck)
                    Lock(dialog, 1)->click();
                firstPress = PressOk(dialog);
                textAfterRefusal = Edit(dialog, 1)->text().toStdString();
                // The refusal leaves the dialog open, so the script has to end it; the text is
                // read before that.
                dialog.reject();
                return dialog.result();
            },
            messages);
        EXPECT_EQ(firstPress, 0) << "the dialog must stay open";
        // Fatal, unlike its neighbours, because the next lines index the first message.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, row.message);
        // The message must quote the refused text. For an empty text find() would succeed on any
        // message and prove nothing.
        if (row.text[0] != '\0') {
            EXPECT_NE(messages.shown[0].text.find(row.text), std::string::npos) << messages.shown[0].text;
        }
        EXPECT_EQ(textAfterRefusal, "5.0000") << "the field shows the value it keeps";
        EXPECT_FALSE(run.confirmed);
        // Field 0 held a valid 7 when OK was refused, yet the record keeps 8.0: one bad field
        // holds back the good ones.
        EXPECT_DOUBLE_EQ(run.values.value[0], 8.0);
        EXPECT_DOUBLE_EQ(run.values.value[1], 5.0);
    }
}

// A field whose record holds no value shows "- ? -"; fixed and left so, it is refused as every
// text that is no number, and shows the marker again.
TEST(ValuePrompt, AFixedFieldWithoutAValueMustBeTypedInto) {
    const UiLanguageScope english(1);
    for (const int lock : {1, 2}) {
        SCOPED_TRACE(lock);
        ScriptedMessageService messages;
        int firstPress = -1;
        std::string shown;
        std::string textAfterRefusal;
        const PromptRun run = RunPrompt(
            ToolValues::Make({{lock, "Length", -1, kNoValue}}),
            [&](CDialogGetValue& dialog) {
                shown = Edit(dialog, 0)->text().toStdString();
                firstPress = PressOk(dialog);
                textAfterRefusal = Edit(dialog, 0)->text().toStdString();
                // The same dialog goes on after the refusal. The second OK adds no message, so the
                // count below stays at 1.
                Type(Edit(dialog, 0), "4");
                return PressOk(dialog);
            },
            messages);
        EXPECT_EQ(shown, "- ? -");
        EXPECT_EQ(firstPress, 0) << "the dialog must stay open";
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, kMessageFieldNotANumber);
        EXPECT_EQ(textAfterRefusal, "- ? -");
        EXPECT_TRUE(run.confirmed);
        EXPECT_EQ(run.values.value[0], 4.0);
    }
}

// The corrected entry is an expression: "2*3" is worked out and stored as 6.0.
TEST(ValuePrompt, AnEntryCorrectedAfterARefusalIsTaken) {
    ScriptedMessageService messages;
    const PromptRun run = RunPrompt(
        ToolValues::Make({{2, "Length", -1, 5.0}}),
        [](CDialogGetValue& dialog) {
            Clear(Edit(dialog, 0));
            // EXPECT, not ASSERT: a fatal assertion returns without a value, which a lambda
            // returning int does not allow.
            EXPECT_EQ(PressOk(dialog), 0);
            Type(Edit(dialog, 0), "2*3");
            return PressOk(dialog);
        },
        messages);
    EXPECT_TRUE(run.confirmed);
    EXPECT_EQ(run.values.lock[0], 2);
    EXPECT_DOUBLE_EQ(run.values.value[0], 6.0);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(ValuePrompt, TheDialogStandsAtTheGivenCorner) {
    ScriptedMessageService messages;
    // Starts as (0, 0), so the test fails if the script never runs.
    QPoint corner;
    RunPrompt(
        ToolValues::Make({{0, "Length"}}),
        [&](CDialogGetValue& dialog) {
            corner = dialog.pos();
            return 0;
        },
        messages);
    EXPECT_EQ(corner, QPoint(40, 50));
}

// A fixed field confirmed as it was shown keeps the value it came with to the last bit, though it
// shows only four decimals (or none for a whole number); one that was typed into takes the text.
TEST(ValuePrompt, AnUntouchedFixedFieldKeepsItsExactValue) {
    // Shown with four decimals this is 0.3333, so a value read back from the text would differ
    // from the one in the record.
    constexpr double kOdd = 1.0 / 3.0;
    constexpr double kFar = 1.0e12 + 1.0 / 7.0;
    ScriptedMessageService messages;
    const PromptRun run = RunPrompt(
        ToolValues::Make(
            {{1, "Length", -1, kOdd}, {2, "Width", -1, -kFar}, {1, "Count", 0, 2.5}, {1, "H", -1, kOdd}}),
        [](CDialogGetValue& dialog) {
            // Field 3 starts with the same value as field 0; only the typing makes it take the
            // text.
            Type(Edit(dialog, 3), "0.25");
            return PressOk(dialog);
        },
        messages);
    EXPECT_TRUE(run.confirmed);
    // Exact comparison on purpose: EXPECT_DOUBLE_EQ lets values a few units in the last place
    // apart pass as equal.
    EXPECT_EQ(run.values.value[0], kOdd);
    EXPECT_EQ(run.values.value[1], -kFar);
    // The count is shown without decimals, so its text could not give 2.5 back.
    EXPECT_EQ(run.values.value[2], 2.5);
    EXPECT_EQ(run.values.value[3], 0.25);
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(run.values.lock, (std::array<int32_t, ToolValues::kFieldCount>{1, 2, 1, 1}));
    EXPECT_TRUE(messages.shown.empty());
}
