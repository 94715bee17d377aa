// The operator, pattern and copy/extract dialogs as a user drives them, by control id on Qt's
// offscreen platform, opened through the document's property dispatcher: the result word with its
// display choice, the undo steps, and what OK writes into the operator.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/DimensionField.h"
#include "app/document/DialogPrompts.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/objects/CDialogExtractEdit.h"
#include "dialogs/objects/CDialogFilletEdit.h"
#include "dialogs/objects/CDialogLinPattEdit.h"
#include "dialogs/objects/CDialogOperatorEdit.h"
#include "dialogs/objects/OperatorParameterDialogs.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "platform/ScriptedServices.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Runs the operator dialogs against a real document: the fixture wires scripted messages, a
// scripted runner and a cursor service into the document's prompts, and an edit goes from object
// id through the dispatcher to a dialog worked by the test's script. The answer is a word whose
// low bits tell changed from unchanged and whose higher bits carry the display choice. Checks on
// the dialog belong inside the script, while it is open; checks on the stored operator come after
// it, through a new lookup by id. Undo counts are taken just before an edit, because adding an
// object is a step too.
constexpr int kUnchanged = 2;
constexpr int kChangedBit = 1;
// Masks the display choice out of the result word: 4 is the current state, 8 the result, 16 the
// operands. An unchanged operator with the current state chosen therefore answers 2 | 4 = 6, and a
// cancelled dialog answers 0.
constexpr int kChoiceBits = 4 | 8 | 16;

std::unique_ptr<GLoop> Square(const char* name) {
    const GeoVec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    std::vector<GeoSeg> sides;
    // The modulo closes the loop: for i = 3 the side runs from (0, 10) back to corner 0.
    for (int i = 0; i < 4; ++i)
        sides.push_back(GeoSegMakeLine(corners[i], corners[(i + 1) % 4]));
    return std::make_unique<GLoop>(sides, name);
}

// An operator over the square.
template <class Op> std::unique_ptr<Op> OverSquare(std::unique_ptr<Op> op) {
    // The operator takes ownership of the operand and comes back under its own type, so callers
    // can go on with its setters.
    op->AppendOperand(Square("operand"));
    return op;
}

// A linear pattern of the square whose displacement line starts at (20, 0) and steps by `step`.
std::unique_ptr<GOpLinPatt> LinearPattern(int32_t count, const GeoVec3& step) {
    auto pattern = OverSquare(std::make_unique<GOpLinPatt>("pattern"));
    const GeoVec3 start{20, 0, 0};
    // The line ends at start + step, so it agrees with the step set below; a step of (15, 0, 0)
    // gives a line from (20, 0) to (35, 0). The two must match, because the pattern takes its step
    // from this line when it regenerates.
    pattern->AppendOperand(std::make_unique<GLine>(start, start + step, "line"));
    pattern->SetCount(count);
    pattern->SetStep(step);
    return pattern;
}

// A drawing whose property dialogs are the program's, opened by the document's dispatcher and
// driven by a script; refused entries land in `messages`.
class OperatorDialogs : public testing::Test {
protected:
    // The prompts are handed the runner, messages and cursor, so those members have to be declared
    // before them; members are built in the order of declaration, not of this list.
    OperatorDialogs() : prompts(runner, messages, cursor, nullptr), document(messages) {
        RegisterObjectDialogs(ObjectDialogRegistry::Program());
        // The document gets a pointer to a member of the fixture. The prompts are declared before
        // the document and so are destroyed after it.
        document.SetPrompts(&prompts);
    }

    // Adds the object to the model as one undo step; its id.
    uint64_t Add(std::unique_ptr<GObject> object) {
        // The change has to be opened before the object goes in, so that the addition forms its
        // own undo step and the edit that follows forms another.
        document.BeginChange();
        return document.AddObject(std::move(object))->GetId();
    }

    using Script = std::function<void(CDialogObjectEdit&)>;

    // Opens the object's dialog by its id, runs `edit` as the user, then clicks OK; a dialog that
    // stays open after that (a refused entry) is shown to `refused` and cancelled. The
    // dispatcher's result.
    int Edit(
        uint64_t id, const Script& edit, const Script& refused = [](CDialogObjectEdit&) {}) {
        // Reset on entry because a test may edit several times, and the flag must speak for the
        // latest dialog only.
        stayedOpen = false;
        // The script refers to this call's parameters, so it is good for this call alone; the next
        // edit installs its own before opening a dialog.
        runner.script = [&](QDialog& shown) {
            auto& dialog = dynamic_cast<CDialogObjectEdit&>(shown);
            dialog.show();
            edit(dialog);
            // The script may have closed the dialog already, as pressing Enter in a field does; OK
            // is clicked only if it is still up.
            if (dialog.isVisible())
                QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
            // Still visible after OK means that the entry was refused. The callback runs before
            // Cancel, so it sees the fields as the refusal left them.
            if (dialog.isVisible()) {
                stayedOpen = true;
                refused(dialog);
                QTest::mouseClick(dialog.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
            }
            return dialog.result();
        };
        return document.EditObjectById(id);
    }

    template <class T> T& Find(uint64_t id) {
        // Look the object up again after an edit instead of keeping an earlier reference: a
        // changed object is replaced in the document under the same id.
        auto* object = dynamic_cast<T*>(document.FindObjectById(id));
        EXPECT_NE(object, nullptr);
        return *object;
    }

    // The order of these members matters: the services come first, then the prompts built over
    // them, then the document that uses both.
    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    ScriptedCursorService cursor;
    DialogPrompts prompts;
    QuillmarDoc document;
    bool stayedOpen = false;
};

void Type(CDialogObjectEdit& dialog, int id, const char* text) {
    QLineEdit* edit = dialog.Control<QLineEdit>(id);
    // A failed assertion returns from this helper but not from the script that called it, so the
    // script goes on with its next line.
    ASSERT_NE(edit, nullptr) << id;
    // Typing into a disabled field would prove nothing about a user. Scripts must first click the
    // choice that enables it, such as polar entry before a distance.
    ASSERT_TRUE(edit->isEnabled()) << id;
    edit->setFocus();
    // The old text is selected and deleted first, so an empty text leaves the field empty; the
    // "emptied" count row relies on that.
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

void Click(CDialogObjectEdit& dialog, int id) {
    // Looked up as the common button base, so the same helper works check boxes and radio buttons.
    auto* button = dialog.Control<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

std::string TextOf(CDialogObjectEdit& dialog, int id) {
    return dialog.Control<QLineEdit>(id)->text().toStdString();
}

// Every operator and pattern dialog, and the copy/extract, over values with more decimals than its
// fields show: an untouched OK reports no change (2) with the display choice "Current State" (4)
// for the operators, leaves no undo step, keeps the object, and shows no message.
TEST_F(OperatorDialogs, UntouchedOkChangesNothingAndLeavesNoUndoStep) {
    // Added before the rows run, because the copy/extract row refers to this object by its id.
    const uint64_t sourceId = Add(Square("source"));
    const struct {
        const char* name;
        // A function and not a finished object: the operator is built when its row runs, and its
        // ownership then passes to the document.
        std::function<std::unique_ptr<GObject>()> make;
        const char* title;
        int result;
    } rows[] = {
        {"union", [] { return OverSquare(std::make_unique<GOpAdd>("union")); }, "Boolean Operator Properties",
         kUnchanged | 4},
        {"mirror", [] { return OverSquare(std::make_unique<GOpMirror>("mirror")); }, "Mirror Properties",
         kUnchanged | 4},
        {"thickening of 1.23456",
         [] {
             auto op = OverSquare(std::make_unique<GOpThick>("thick"));
             op->SetThickness(1.23456);
             op->SetSharp(true);
             return op;
         },
         "Thickening Properties", kUnchanged | 4},
        {"wall of 2.345678 outside",
         [] {
             auto op = OverSquare(std::make_unique<GOpWall>("wall"));
             op->SetThickness(2.345678);
             op->SetSide(-1);
             return op;
         },
         "Wall Properties", kUnchanged | 4},
        {"fillet of 1.23456 and 0.98765",
         [] {
             auto op = OverSquare(std::make_unique<GOpFillet>("fillet"));
             op->SetRadiusConvex(1.23456);
             op->SetRadiusConcave(0.98765);
             return op;
         },
         "Fillet Properties", kUnchanged | 4},
        {"individual fillet",
         [] {
             auto op = OverSquare(std::make_unique<GOpFillet>("fillet"));
             op->SetRadiusIndividual(0.33333);
             return op;
         },
         "Fillet Properties", kUnchanged | 4},
        {"scaling by 4/3",
         [] {
             auto op = OverSquare(std::make_unique<GOpScale>("scale"));
             // 4/3 has no finite decimal form, so a ratio read back from the field's text could
             // never equal the stored one.
             op->SetRatio(4.0 / 3.0);
             return op;
         },
         "Scaling Properties", kUnchanged | 4},
        {"circuit",
         [] {
             auto op = OverSquare(std::make_unique<GOpCircuit>("circuit"));
             op->SetTrackWidth(0.123456);
             return op;
         },
         "Circuit Properties", kUnchanged | 4},
        {"circuit path",
         [] {
             auto op = OverSquare(std::make_unique<GOpCircuitPath>("path"));
             op->SetPadDiameter(2.222222);
             return op;
         },
         "Circuit Path Properties", kUnchanged | 4},
        {"circuit bore",
         [] {
             auto op = OverSquare(std::make_unique<GOpCircuitBore>("bore"));
             op->SetDrillDiameter(0.876543);
             return op;
         },
         "Circuit Bore Properties", kUnchanged | 4},
        {"linear pattern",
         [] {
             return LinearPattern(3, GeoVec3{1.23456, 7.654321, 0});
         },
         "Linear Pattern Properties", kUnchanged | 4},
        {"rotary pattern",
         [] {
             auto op = OverSquare(std::make_unique<GOpRotPatt>("rotary"));
             op->SetCount(5);
             // Held in radians but entered in degrees, so this angle, about 7.0736 degrees, would
             // suffer from both the conversion and the rounding of the text if it were written
             // back.
             op->SetAngle(0.123456789);
             return op;
         },
         "Rotatory Pattern Properties", kUnchanged | 4},
        {"copy/extract placed at its own frame",
         [&] {
             auto op = std::make_unique<GOpExtract>("extract");
             op->SetSourceId(sourceId);
             op->SetPlacement(GeoAxesFromAngle(GeoVec3{1.23456, 2, 0}, 0.3));
             op->SetPlaced(true);
             return op;
         },
         "Copy/Extract Properties", kUnchanged},
    };
    const UiLanguageScope english(1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const uint64_t id = Add(row.make());
        // The address is remembered because equal values would not be enough: a replacement by an
        // identical copy has to fail the check below.
        const GObject* before = document.FindObjectById(id);
        const uint32_t undoSteps = document.UndoCount();
        std::string title;
        EXPECT_EQ(Edit(id, [&](CDialogObjectEdit& dialog) { title = dialog.windowTitle().toStdString(); }),
                  row.result);
        EXPECT_EQ(title, row.title);
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(document.UndoCount(), undoSteps);
        EXPECT_EQ(document.FindObjectById(id), before) << "the object is not replaced";
        // The list gathers messages over the whole test, so one message from an earlier row would
        // fail the later rows as well.
        EXPECT_TRUE(messages.shown.empty());
    }
}

// A field left as shown writes nothing: a thickness of 1.23456, shown as 1.2346, stays exact when
// only the name changes, and a thickness confirmed with Enter is taken as typed.
TEST_F(OperatorDialogs, AnUntouchedThicknessStaysExactAndEnterTakesATypedOne) {
    auto thick = OverSquare(std::make_unique<GOpThick>("thick"));
    thick->SetThickness(1.23456);
    const uint64_t id = Add(std::move(thick));

    const uint32_t undoSteps = document.UndoCount();
    EXPECT_EQ(Edit(id,
                   [](CDialogObjectEdit& dialog) {
                       // The text is the rounded value. Reading it back on OK would store 1.2346,
                       // which the exact comparison after the edit would catch.
                       EXPECT_EQ(TextOf(dialog, kOperatorThickness), "1.2346");
                       Type(dialog, kObjectName, "renamed");
                   }),
              kChangedBit | 4);
    EXPECT_EQ(document.UndoCount(), undoSteps + 1);
    EXPECT_EQ(Find<GOpThick>(id).Thickness(), 1.23456);
    EXPECT_EQ(Find<GOpThick>(id).Name(), "renamed");

    EXPECT_EQ(Edit(id,
                   [](CDialogObjectEdit& dialog) {
                       Type(dialog, kOperatorThickness, "-2.5");
                       // Enter closes the dialog from inside the script, so the driver skips its
                       // own OK click and the result comes from this key alone.
                       QTest::keyClick(dialog.Control<QLineEdit>(kOperatorThickness), Qt::Key_Return);
                       EXPECT_FALSE(dialog.isVisible()) << "Enter confirms the dialog";
                   }),
              kChangedBit | 4);
    EXPECT_EQ(Find<GOpThick>(id).Thickness(), -2.5) << "the thickening keeps the sign";
}

// The display choice: "Operands" hands back 16 while Visible is checked; unchecking Visible
// disables the three buttons and hands back 4 whatever was chosen; "Result" hands back 8.
TEST_F(OperatorDialogs, TheDisplayChoiceCountsOnlyWhileVisibleIsChecked) {
    const struct {
        const char* why;
        int chosen;
        bool uncheckVisible;
        int choice;
    } rows[] = {
        {"operands", kOperatorOperands, false, 16},
        {"operands, then Visible unchecked", kOperatorOperands, true, 4},
        {"result", kOperatorResult, false, 8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // A new operator for each row, so that no visibility state or choice carries over from the
        // row before.
        const uint64_t id = Add(OverSquare(std::make_unique<GOpScale>("scale")));
        bool enabledAfter = true;
        const int result = Edit(id, [&](CDialogObjectEdit& dialog) {
            EXPECT_TRUE(dialog.Control<QRadioButton>(kOperatorCurrentState)->isChecked());
            Click(dialog, row.chosen);
            // Unchecked after the choice was made, so the second row shows that a choice already
            // clicked is given up: 4 comes back and not 16.
            if (row.uncheckVisible)
                Click(dialog, kObjectVisible);
            enabledAfter = dialog.Control<QRadioButton>(kOperatorOperands)->isEnabled();
        });
        // Only the choice bits are compared; whether the click on Visible also counts as a change
        // is left open here.
        EXPECT_EQ(result & kChoiceBits, row.choice);
        EXPECT_EQ(enabledAfter, !row.uncheckVisible);
    }
}

// The boolean and mirror dialogs hide Visible; its state still comes from the operator and still
// enables the display choice.
TEST_F(OperatorDialogs, BooleanDialogHidesVisibleButFollowsIt) {
    auto op = OverSquare(std::make_unique<GOpAdd>("union"));
    // Switched off before it is added. The hidden box cannot be clicked, so the disabled buttons
    // can only come from the operator's own state.
    op->SetOn(false);
    const uint64_t id = Add(std::move(op));
    bool hidden = false;
    bool enabled = true;
    Edit(id, [&](CDialogObjectEdit& dialog) {
        hidden = dialog.Control<QCheckBox>(kObjectVisible)->isHidden();
        enabled = dialog.Control<QRadioButton>(kOperatorResult)->isEnabled();
    });
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(enabled);
}

// The circuit dialogs write only when a value they show changed, and then the values the dialog
// does not use as 0.
TEST_F(OperatorDialogs, CircuitDialogsWriteTheirValuesAndZeroTheOthers) {
    const uint64_t circuit = Add(OverSquare(std::make_unique<GOpCircuit>("circuit")));
    uint32_t undoSteps = document.UndoCount();
    EXPECT_EQ(Edit(circuit, [](CDialogObjectEdit& dialog) { Type(dialog, kCircuitLandDiameter, "2.5"); }),
              kChangedBit | 4);
    EXPECT_EQ(document.UndoCount(), undoSteps + 1);
    EXPECT_EQ(Find<GOpCircuit>(circuit).PadDiameter(), 2.5);
    // Neither this width nor the drill diameter was set, so 1.27 and 1.0 are the values a new
    // circuit starts with; editing the land diameter has to leave them as they are.
    EXPECT_EQ(Find<GOpCircuit>(circuit).TrackWidth(), 1.27);
    EXPECT_EQ(Find<GOpCircuit>(circuit).DrillDiameter(), 1.0);

    auto path = OverSquare(std::make_unique<GOpCircuitPath>("path"));
    path->SetDrillDiameter(0.8); // as an older file may hold it
    const uint64_t pathId = Add(std::move(path));
    EXPECT_EQ(Edit(pathId, [](CDialogObjectEdit& dialog) { Type(dialog, kCircuitWidth, "0.4"); }),
              kChangedBit | 4);
    // Looked up as a GOpCircuit: the path and bore operators derive from it, which gives access to
    // the three values they share.
    EXPECT_EQ(Find<GOpCircuit>(pathId).TrackWidth(), 0.4);
    // The path dialog does not use the drill diameter, so the 0.8 set above becomes 0 once the
    // width has changed. Without a change it would have stayed.
    EXPECT_EQ(Find<GOpCircuit>(pathId).DrillDiameter(), 0.0);

    const uint64_t boreId = Add(OverSquare(std::make_unique<GOpCircuitBore>("bore")));
    // Counted again, because the edits and additions since the last reading have added steps of
    // their own.
    undoSteps = document.UndoCount();
    EXPECT_EQ(Edit(boreId, [](CDialogObjectEdit& dialog) { Type(dialog, kCircuitBoreDiameter, "0.9"); }),
              kChangedBit | 4);
    EXPECT_EQ(document.UndoCount(), undoSteps + 1);
    EXPECT_EQ(Find<GOpCircuit>(boreId).DrillDiameter(), 0.9);
    EXPECT_EQ(Find<GOpCircuit>(boreId).TrackWidth(), 0.0);
    EXPECT_EQ(Find<GOpCircuit>(boreId).PadDiameter(), 0.0);
}

TEST_F(OperatorDialogs, WallStoresTheMagnitudeAndTheChosenSide) {
    auto wall = OverSquare(std::make_unique<GOpWall>("wall"));
    wall->SetThickness(1.0);
    wall->SetSide(1);
    const uint64_t id = Add(std::move(wall));
    EXPECT_EQ(Edit(id,
                   [](CDialogObjectEdit& dialog) {
                       EXPECT_TRUE(dialog.Control<QRadioButton>(kWallToInner)->isChecked());
                       // The sign is dropped for a wall: -2 is stored as 2, and the side is told
                       // by the buttons alone. The thickening dialog differs in this and keeps a
                       // negative value.
                       Type(dialog, kOperatorThickness, "-2");
                       Click(dialog, kWallSymmetric);
                   }),
              kChangedBit | 4);
    EXPECT_EQ(Find<GOpWall>(id).Thickness(), 2.0);
    // The side is 1 for inner, 0 for symmetric and -1 for outer.
    EXPECT_EQ(Find<GOpWall>(id).Side(), 0);

    EXPECT_EQ(Edit(id, [](CDialogObjectEdit& dialog) { Click(dialog, kWallToOuter); }), kChangedBit | 4);
    EXPECT_EQ(Find<GOpWall>(id).Side(), -1);
    // Clicking a side without touching the field has to leave the thickness of 2 alone.
    EXPECT_EQ(Find<GOpWall>(id).Thickness(), 2.0);
}

TEST_F(OperatorDialogs, FilletIndividualRadiusClearsTheOthersUntilItIsUncheckedAgain) {
    auto fillet = OverSquare(std::make_unique<GOpFillet>("fillet"));
    fillet->SetRadiusConvex(2.5);
    fillet->SetRadiusConcave(1.5);
    const uint64_t id = Add(std::move(fillet));
    // The light red background of a field that holds no value.
    const QColor noValue(255, 192, 192);
    const int result = Edit(id, [&](CDialogObjectEdit& dialog) {
        // The fillet fields show three decimals, where the thickness field shows four.
        EXPECT_EQ(TextOf(dialog, kFilletConvexField), "2.500");
        EXPECT_EQ(TextOf(dialog, kFilletIndividualField), "- ? -");
        // The individual radius and the convex and concave pair exclude each other, so checking
        // this one takes the values out of both other fields.
        Click(dialog, kFilletIndividualCheck);
        for (const int field : {kFilletConvexField, kFilletConcaveField}) {
            SCOPED_TRACE(field);
            auto* edit = dialog.Control<QLineEdit>(field);
            EXPECT_FALSE(edit->isEnabled());
            EXPECT_EQ(edit->text().toStdString(), "- ? -");
            EXPECT_EQ(edit->palette().color(QPalette::Base), noValue);
        }
        EXPECT_FALSE(dialog.Control<QCheckBox>(kFilletConvexCheck)->isChecked());
        EXPECT_FALSE(dialog.Control<QCheckBox>(kFilletConcaveCheck)->isChecked());
        EXPECT_TRUE(dialog.Control<QLineEdit>(kFilletIndividualField)->isEnabled());

        // Unchecking alone does not bring the pair back; each of the two has to be checked again,
        // and here only the convex one is.
        Click(dialog, kFilletIndividualCheck);
        Click(dialog, kFilletConvexCheck);
        EXPECT_TRUE(dialog.Control<QLineEdit>(kFilletConvexField)->isEnabled());
        EXPECT_EQ(TextOf(dialog, kFilletConvexField), "2.500") << "the earlier convex radius is back";
    });
    // A change although the convex radius is back at 2.5: the concave one went from 1.5 to no
    // value.
    EXPECT_EQ(result, kChangedBit | 4);
    const GOpFillet& stored = Find<GOpFillet>(id);
    EXPECT_EQ(stored.RadiusConvex(), 2.5);
    // -1 is how the operator stores a radius that is not in use, so code that reads a radius has
    // to test for it before using the number.
    EXPECT_EQ(stored.RadiusConcave(), -1.0);
    EXPECT_EQ(stored.RadiusIndividual(), -1.0);
}

TEST_F(OperatorDialogs, FilletFieldsTakeTheNoValueMarkButRefuseGarbage) {
    const UiLanguageScope english(1);
    auto fillet = OverSquare(std::make_unique<GOpFillet>("fillet"));
    fillet->SetRadiusConvex(2.5);
    fillet->SetRadiusConcave(1.5);
    const uint64_t id = Add(std::move(fillet));

    // The trailing letter makes the text no number. The dialog stays open, the driver cancels it,
    // and the answer is 0 with no choice bits.
    EXPECT_EQ(Edit(id, [](CDialogObjectEdit& dialog) { Type(dialog, kFilletConvexField, "2,5x"); }), 0);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, kMessageFieldNotANumber);
    EXPECT_EQ(Find<GOpFillet>(id).RadiusConvex(), 2.5);

    // The mark is accepted as typed text, not only as something the dialog shows, and it is stored
    // like an unchecked radius.
    EXPECT_EQ(Edit(id, [](CDialogObjectEdit& dialog) { Type(dialog, kFilletConcaveField, "- ? -"); }),
              kChangedBit | 4);
    EXPECT_EQ(Find<GOpFillet>(id).RadiusConcave(), -1.0) << "no value: the radius is not in use";
    EXPECT_EQ(Find<GOpFillet>(id).RadiusConvex(), 2.5);
}

// Counts are stored as the magnitude of the typed number, truncated; a typed text that is no
// number, the no-value mark and an empty count are refused with a message, and the count stays.
TEST_F(OperatorDialogs, PatternCountsTakeTheTruncatedMagnitudeAndRefuseTheRest) {
    const UiLanguageScope english(1);
    const struct {
        const char* why;
        const char* typed;
        // For the refused rows this is the 4 the pattern starts with, since the dialog ends up
        // cancelled.
        uint32_t count;  // stored
        int32_t message; // 0: none, the dialog closes
    } rows[] = {
        {"negative", "-3", 3, 0},
        {"fraction", "2.7", 2, 0},
        {"letters", "abc", 4, kMessageFieldNotANumber},
        {"the no-value mark", "- ? -", 4, kMessageFieldNotANumber},
        {"emptied", "", 4, kMessageFieldNeedsValue},
    };
    for (const bool rotary : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(rotary ? "rotary: " : "linear: ") + row.why);
            std::unique_ptr<GOperator> pattern;
            if (rotary) {
                auto op = OverSquare(std::make_unique<GOpRotPatt>("rotary"));
                op->SetCount(4);
                pattern = std::move(op);
            } else {
                pattern = LinearPattern(4, GeoVec3{15, 0, 0});
            }
            const uint64_t id = Add(std::move(pattern));
            // Cleared after the object is added, so that the checks below see just the messages of
            // this row.
            messages.shown.clear();
            std::string shownAfterOk;
            Edit(
                id, [&](CDialogObjectEdit& dialog) { Type(dialog, kPatternCopies, row.typed); },
                [&](CDialogObjectEdit& dialog) { shownAfterOk = TextOf(dialog, kPatternCopies); });
            EXPECT_EQ(stayedOpen, row.message != 0);
            const uint32_t stored =
                rotary ? Find<GOpRotPatt>(id).Count() : static_cast<uint32_t>(Find<GOpLinPatt>(id).Count());
            EXPECT_EQ(stored, row.count);
            if (row.message != 0) {
                // An assertion and not an expectation, because the next line reads the first
                // message and needs it to exist.
                ASSERT_EQ(messages.shown.size(), 1u);
                EXPECT_EQ(messages.shown[0].id, row.message);
                EXPECT_EQ(shownAfterOk, "4") << "the field shows the count it keeps";
            } else {
                EXPECT_TRUE(messages.shown.empty());
            }
        }
    }
}

TEST_F(OperatorDialogs, RotaryAngleIsStoredInRadians) {
    const uint64_t id = Add(OverSquare(std::make_unique<GOpRotPatt>("rotary")));
    EXPECT_EQ(Edit(id, [](CDialogObjectEdit& dialog) { Type(dialog, kPatternAngle, "30"); }),
              kChangedBit | 4);
    // 30 degrees is pi / 6. The comparison is exact, so the conversion has to land on this very
    // double.
    EXPECT_EQ(Find<GOpRotPatt>(id).Angle(), 0.5235987755982988);
}

// Polar entry: distance 10 at 90 degrees shows X 0 and Y 10; OK moves the end of the displacement
// line to its start plus (0, 10, 0), and the pattern reads that step back when it regenerates.
TEST_F(OperatorDialogs, LinearPatternPolarEntryMovesTheDisplacementLine) {
    const uint64_t id = Add(LinearPattern(2, GeoVec3{15, 0, 0}));
    std::string x;
    std::string y;
    bool xEnabled = true;
    const int result = Edit(id, [&](CDialogObjectEdit& dialog) {
        EXPECT_TRUE(dialog.Control<QRadioButton>(kLinPattCartesian)->isChecked());
        EXPECT_FALSE(dialog.Control<QLineEdit>(kLinPattDistance)->isEnabled());
        // The distance is shown even while Cartesian entry is active: the step (15, 0, 0) is 15
        // long. The field is disabled until polar entry is chosen.
        EXPECT_EQ(TextOf(dialog, kLinPattDistance), "15.0000");
        // This has to come before the typing, because the typing helper asserts that the field is
        // enabled.
        Click(dialog, kLinPattPolar);
        Type(dialog, kLinPattDistance, "10");
        Type(dialog, kLinPattAngle, "90");
        // Read before OK, so the Cartesian fields are shown to follow the polar ones while typing:
        // 10 * cos(90) gives 0 and 10 * sin(90) gives 10.
        x = TextOf(dialog, kLinPattX);
        y = TextOf(dialog, kLinPattY);
        xEnabled = dialog.Control<QLineEdit>(kLinPattX)->isEnabled();
    });
    EXPECT_EQ(result, kChangedBit | 4);
    EXPECT_EQ(x, "0.0000");
    EXPECT_EQ(y, "10.0000");
    EXPECT_FALSE(xEnabled);
    GOpLinPatt& pattern = Find<GOpLinPatt>(id);
    const GLine* line = nullptr;
    // The operands hold the square as well as the line, so the line is found by its type and not
    // by its place in the list.
    for (GObject* operand = pattern.Operands().FirstChild(); operand; operand = operand->Next()) {
        if (auto* candidate = dynamic_cast<GLine*>(operand))
            line = candidate;
    }
    ASSERT_NE(line, nullptr);
    const GeoVec3 start = line->GetContour().StartPoint();
    const GeoVec3 end = line->GetContour().EndPoint();
    EXPECT_NEAR(start.x, 20.0, 1e-9);
    // A tolerance is needed, since the cosine of 90 degrees worked out in radians is a tiny number
    // and not exactly 0.
    EXPECT_NEAR(end.x - start.x, 0.0, 1e-9);
    EXPECT_NEAR(end.y - start.y, 10.0, 1e-9);
    EXPECT_EQ(end.z - start.z, 0.0);
    // The step is checked apart from the line, because the two are stored separately and have to
    // agree after the edit.
    EXPECT_NEAR(pattern.Step().y, 10.0, 1e-9);
}

// "As Reference" disables the position fields and OK keeps the placement, whatever was typed
// before; "Loop Only" alone is a change.
TEST_F(OperatorDialogs, CopyExtractPositionAndGeometryChoices) {
    const UiLanguageScope english(1);
    const uint64_t sourceId = Add(Square("source"));
    auto extract = std::make_unique<GOpExtract>("extract");
    extract->SetSourceId(sourceId);
    const GeoAxes placement = GeoAxesFromAngle(GeoVec3{1.23456, 2, 0}, 0.3);
    extract->SetPlacement(placement);
    extract->SetPlaced(true);
    const uint64_t id = Add(std::move(extract));

    std::string reference;
    bool fieldsEnabled = true;
    EXPECT_EQ(Edit(id,
                   [&](CDialogObjectEdit& dialog) {
                       reference = TextOf(dialog, kExtractReference);
                       EXPECT_TRUE(dialog.Control<QRadioButton>(kExtractIndividual)->isChecked());
                       // 0.3 radians is 17.1887 degrees.
                       EXPECT_EQ(TextOf(dialog, kExtractAngle), "17.1887");
                       // Typed first and then overruled by the reference choice: the 50 must not
                       // reach the operator, whose origin stays at x 1.23456.
                       Type(dialog, kExtractX, "50");
                       Click(dialog, kExtractAsReference);
                       // Joined with "or", so a single field left enabled is enough to fail the
                       // check.
                       fieldsEnabled = dialog.Control<QLineEdit>(kExtractX)->isEnabled() ||
                                       dialog.Control<QLineEdit>(kExtractY)->isEnabled() ||
                                       dialog.Control<QLineEdit>(kExtractAngle)->isEnabled();
                   }),
              kChangedBit);
    EXPECT_EQ(reference, "source");
    EXPECT_FALSE(fieldsEnabled);
    EXPECT_FALSE(Find<GOpExtract>(id).IsPlaced());
    // The placement is kept although it is no longer in use; only the placed flag was cleared.
    EXPECT_TRUE(GeoAxesEqual(Find<GOpExtract>(id).Placement(), placement));
    EXPECT_EQ(Find<GOpExtract>(id).Placement().origin.x, 1.23456);

    const uint32_t undoSteps = document.UndoCount();
    EXPECT_FALSE(Find<GOpExtract>(id).LoopOnly());
    // The sole click in this dialog, so both the changed answer and the new undo step come from
    // this box.
    EXPECT_EQ(Edit(id, [](CDialogObjectEdit& dialog) { Click(dialog, kExtractLoopOnly); }), kChangedBit);
    EXPECT_EQ(document.UndoCount(), undoSteps + 1);
    EXPECT_TRUE(Find<GOpExtract>(id).LoopOnly());
}

TEST_F(OperatorDialogs, CopyExtractOfAMissingObjectShowsTheMark) {
    auto extract = std::make_unique<GOpExtract>("extract");
    // No object was added under this id, so the lookup of the source finds nothing.
    extract->SetSourceId(987654321);
    const uint64_t id = Add(std::move(extract));
    std::string reference;
    EXPECT_EQ(Edit(id,
                   [&](CDialogObjectEdit& dialog) {
                       reference = TextOf(dialog, kExtractReference);
                       EXPECT_FALSE(dialog.Control<QLineEdit>(kExtractX)->isEnabled());
                   }),
              kUnchanged);
    EXPECT_EQ(reference, "--?--");
}

TEST_F(OperatorDialogs, CopyExtractTypedPlacement) {
    const uint64_t id = Add(std::make_unique<GOpExtract>("extract"));
    EXPECT_EQ(Edit(id,
                   [](CDialogObjectEdit& dialog) {
                       // A new copy/extract is not placed, so its position fields open disabled;
                       // individual placement has to be chosen before anything can be typed.
                       Click(dialog, kExtractIndividual);
                       Type(dialog, kExtractX, "5");
                       Type(dialog, kExtractAngle, "90");
                   }),
              kChangedBit);
    const GOpExtract& extract = Find<GOpExtract>(id);
    EXPECT_TRUE(extract.IsPlaced());
    EXPECT_EQ(extract.Placement().origin.x, 5.0);
    // At 90 degrees the x axis of the frame is (cos, sin) = (0, 1), so its y part is 1.
    EXPECT_NEAR(extract.Placement().xAxis.y, 1.0, 1e-12);
}

} // namespace
