// The property dialogs of the milling lead, the stock blank, the workpiece origin and the start
// point: what they show, what OK writes (and leaves alone) and what they refuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/NumberFormat.h"
#include "cnc/GCNCLead.h"
#include "dialogs/objects/CDialogBeginEdit.h"
#include "dialogs/objects/CDialogBlankEdit.h"
#include "dialogs/objects/CDialogLeadEdit.h"
#include "dialogs/objects/CDialogOriginEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GCNCOrigin.h"
#include "model/GLine.h"
#include "shapes/GCNCBlank.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

// The stored values of the lead the tests open: a lead-out with an overlap in use.
constexpr LeadEditValues kStoredLead{5.0, 1.0, false, true, 2.0, 4.0, 1.5};

// Fills a lead at (10, 0, 0) and returns a clone of it; the filled lead itself dies when the
// function returns. Clone() hands back an owning pointer to a base type, so release() and the cast
// move that ownership into the new unique_ptr. The cast is unchecked and relies on Clone() giving
// the same type.
std::unique_ptr<GCNCMillLead> Lead(const LeadEditValues& v) {
    auto lead = std::make_unique<GCNCMillLead>(GeoVec3{10, 0, 0}, "lead");
    lead->lenIn = v.lenIn;
    lead->offIn = v.offIn;
    lead->ramp = v.ramp;
    lead->exitOn = v.exitOn;
    lead->overlap = v.overlap;
    lead->lenOut = v.lenOut;
    lead->offOut = v.offOut;
    // A copy, as the dispatcher hands the dialog: without the derived path.
    return std::unique_ptr<GCNCMillLead>(static_cast<GCNCMillLead*>(lead->Clone().release()));
}

// Compares with EXPECT_EQ on doubles, so a value that went through a field's rounded text would
// fail. The rows with kNoValue can pass only because that marker compares equal to itself, which a
// NaN would not.
void ExpectLead(const GCNCLead& lead, const LeadEditValues& v) {
    EXPECT_EQ(lead.lenIn, v.lenIn);
    EXPECT_EQ(lead.offIn, v.offIn);
    EXPECT_EQ(lead.IsRamp(), v.ramp);
    EXPECT_EQ(lead.exitOn, v.exitOn);
    EXPECT_EQ(lead.overlap, v.overlap);
    EXPECT_EQ(lead.lenOut, v.lenOut);
    EXPECT_EQ(lead.offOut, v.offOut);
}

bool Checked(CDialogObjectEdit& dialog, int id) {
    return dialog.Control<QCheckBox>(id)->isChecked();
}

// A real mouse event runs the button's own handling, so handlers of clicked() fire as they do for
// a user; setChecked() would emit toggled() only. QAbstractButton covers check boxes and push
// buttons alike.
void Click(CDialogObjectEdit& dialog, int id) {
    QTest::mouseClick(dialog.Control<QAbstractButton>(id), Qt::LeftButton);
}

} // namespace

// ---- Milling lead -------------------------------------------------------------------------------

TEST(LeadDialog, AnUntouchedOkChangesNothing) {
    // These are states the controls cannot show exactly, so an OK that wrote back what it displays
    // would alter them. An overlap of 0 and an unset one both open as an unticked box, and
    // 5.123456 is shown with three decimals, which would come back as 5.123.
    const struct Case {
        const char* name;
        LeadEditValues values = kStoredLead;
    } cases[] = {
        {"lead-out with an overlap", {5.0, 1.0, false, true, 2.0, 4.0, 1.5}},
        {"lead-out, overlap 0", {5.0, 1.0, true, true, 0.0, 4.0, 1.5}},
        {"lead-out, overlap unset", {5.0, 1.0, false, true, kNoValue, 4.0, 1.5}},
        {"lead-out values unset", {5.0, 1.0, false, true, 2.0, kNoValue, kNoValue}},
        {"no lead-out", {5.0, 1.0, false, false, 3.0, 4.0, 1.5}},
        {"values beyond the decimals shown", {5.123456, 0.98765432, false, true, 2.00049, 4.0001, 1.23456}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing;
        // The callback does nothing, so the run consists of opening the dialog and confirming it.
        // ok and changed are separate answers: the dialog was accepted, yet no value was written.
        const RunResult run =
            RunDialog(OpenDialog(drawing, kLeadDialogId, Lead(c.values)), [](CDialogObjectEdit&) {});
        EXPECT_TRUE(run.ok);
        EXPECT_FALSE(run.changed);
        ExpectLead(static_cast<const GCNCLead&>(*run.object), c.values);
        // Nothing written, nothing rebuilt.
        EXPECT_FALSE(static_cast<const GCNCLead&>(*run.object).path.IsValid());
    }
}

TEST(LeadDialog, TheOverlapBoxOpensTickedForALeadOutWithAnOverlapAboveZero) {
    // The box needs both a lead-out and an overlap above zero. With the lead-out off, a stored 2.0
    // is hidden behind the "- ? -" mark just as an unset overlap is, and the field is disabled
    // whenever the box is unticked.
    const struct Case {
        bool exitOn;
        double overlap;
        bool ticked;
        const char* shown;
    } cases[] = {
        {true, 2.0, true, "2.000"},
        {true, 0.0, false, "- ? -"},
        {true, kNoValue, false, "- ? -"},
        {false, 2.0, false, "- ? -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exit " << c.exitOn << ", overlap " << c.overlap);
        Drawing drawing;
        LeadEditValues values = kStoredLead;
        values.exitOn = c.exitOn;
        values.overlap = c.overlap;
        // Both flags start at the opposite of the expected answer, so a callback that did not run
        // would fail the test instead of passing it by default.
        bool ticked = !c.ticked;
        bool enabled = !c.ticked;
        std::string shown;
        RunDialog(OpenDialog(drawing, kLeadDialogId, Lead(values)), [&](CDialogObjectEdit& dialog) {
            ticked = Checked(dialog, kLeadOverlapUsed);
            enabled = dialog.Control<QLineEdit>(kLeadOverlap)->isEnabled();
            shown = TextOf(dialog, kLeadOverlap);
        });
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(enabled, c.ticked);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(LeadDialog, OnlyTheZRampChangedIsAChangeAndTheLeadIsRebuilt) {
    Drawing drawing;
    const LeadEditValues before = kStoredLead;
    const RunResult run = RunDialog(OpenDialog(drawing, kLeadDialogId, Lead(before)),
                                    [](CDialogObjectEdit& dialog) { Click(dialog, kLeadRamp); });
    EXPECT_TRUE(run.changed);
    LeadEditValues after = before;
    after.ramp = true;
    const auto& lead = static_cast<const GCNCLead&>(*run.object);
    ExpectLead(lead, after);
    // Lead() hands over a clone without a path, so a valid path here can only have been built when
    // OK wrote the ramp. An untouched OK leaves the path invalid.
    EXPECT_TRUE(lead.path.IsValid());
}

TEST(LeadDialog, AnUntickedLeadOutKeepsTheStoredLeadOutValues) {
    Drawing drawing;
    const LeadEditValues before = kStoredLead;
    // Unticking Lead Out takes the lead-out fields out of use, but that must not reach the stored
    // numbers: length 4.0, distance 1.5 and overlap 2.0 stay for a later re-tick. The rename shows
    // that other edits from the same OK still go through.
    const RunResult run =
        RunDialog(OpenDialog(drawing, kLeadDialogId, Lead(before)), [](CDialogObjectEdit& dialog) {
            Click(dialog, kLeadOut);
            Type(dialog, kObjectName, "renamed");
        });
    EXPECT_TRUE(run.changed);
    LeadEditValues after = before;
    after.exitOn = false;
    ExpectLead(static_cast<const GCNCLead&>(*run.object), after);
    EXPECT_EQ(run.object->GetName(), "renamed");
}

TEST(LeadDialog, ATypedLeadOutLengthSurvivesUntickingAndComesBackAsItsMagnitude) {
    Drawing drawing;
    std::string whileOff;
    std::string afterTicking;
    const RunResult run =
        RunDialog(OpenDialog(drawing, kLeadDialogId, Lead(kStoredLead)), [&](CDialogObjectEdit& dialog) {
            // The typed -7 is kept aside while the box is off and the field shows the mark. The
            // second click brings it back as 7.000, not as the stored 4.000 and not with its sign,
            // and OK then stores 7.0.
            Type(dialog, kLeadOutLength, "-7");
            Click(dialog, kLeadOut);
            whileOff = TextOf(dialog, kLeadOutLength);
            Click(dialog, kLeadOut);
            afterTicking = TextOf(dialog, kLeadOutLength);
        });
    EXPECT_EQ(whileOff, "- ? -");
    EXPECT_EQ(afterTicking, "7.000");
    EXPECT_TRUE(run.changed);
    const auto& lead = static_cast<const GCNCLead&>(*run.object);
    EXPECT_EQ(lead.lenOut, 7.0);
    EXPECT_TRUE(lead.exitOn);
    // Ticking Lead Out again leaves Overlap unticked: the overlap in use is switched off.
    EXPECT_EQ(lead.overlap, 0.0);
}

TEST(LeadDialog, TypedValuesAreStoredAsMagnitudes) {
    const struct Case {
        const char* name;
        int field;
        const char* typed;
        // The pointer to member lets a row name the value it expects to change. The test copies
        // kStoredLead, replaces that one member and compares the whole lead, so a field that wrote
        // into a neighbour's value would be caught.
        double LeadEditValues::*member;
        double stored;
    } cases[] = {
        {"lead-in length", kLeadInLength, "-6", &LeadEditValues::lenIn, 6.0},
        {"lead-in distance", kLeadInDistance, "2.5", &LeadEditValues::offIn, 2.5},
        {"lead-out distance", kLeadOutDistance, "-0.75", &LeadEditValues::offOut, 0.75},
        {"overlap", kLeadOverlap, "3*2", &LeadEditValues::overlap, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing;
        const RunResult run = RunDialog(OpenDialog(drawing, kLeadDialogId, Lead(kStoredLead)),
                                        [&](CDialogObjectEdit& dialog) { Type(dialog, c.field, c.typed); });
        EXPECT_TRUE(run.changed);
        LeadEditValues after = kStoredLead;
        after.*c.member = c.stored;
        ExpectLead(static_cast<const GCNCLead&>(*run.object), after);
    }
}

TEST(LeadDialog, AnUnreadableLeadOutEntryIsRefusedAndTheFieldKeepsItsValue) {
    Drawing drawing;
    bool stayedOpen = false;
    std::string shownAfter;
    const RunResult run =
        RunDialog(OpenDialog(drawing, kLeadDialogId, Lead(kStoredLead)), [&](CDialogObjectEdit& dialog) {
            Type(dialog, kLeadOutDistance, "1.5mm");
            // OK is clicked inside the callback so that the refusal can be observed while the
            // dialog is still open. Afterwards the field shows its stored 1.500 again, so the OK
            // that ends the run finds a readable entry and no second message appears.
            QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
            stayedOpen = dialog.isVisible();
            shownAfter = TextOf(dialog, kLeadOutDistance);
        });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownAfter, "1.500");
    // ASSERT rather than EXPECT, because the next line indexes shown[0]. The message is also the
    // clearest sign of the refusal: the stored distance is 1.5 as well, so the field's text alone
    // could not tell "1.5mm" refused from "1.5mm" read as 1.5.
    ASSERT_EQ(drawing.messages.shown.size(), 1u);
    EXPECT_EQ(drawing.messages.shown[0].id, kMessageFieldNotANumber);
    EXPECT_FALSE(run.changed);
}

// ---- Stock blank ----------------------------------------------------------------------------------

TEST(BlankDialog, ShowsTheReferencedObjectsNameOrTheMissingMark) {
    DocumentUnderEdit edit;
    const uint64_t lineId = edit.Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "outline"));
    const uint64_t present = edit.Add(std::make_unique<GCNCBlank>(lineId, nullptr, "blank"));
    // An id 1000 above the line's belongs to nothing in this small document, so the blank refers
    // to an object that cannot be found and the dialog shows "--?--" in place of a name.
    const uint64_t missing = edit.Add(std::make_unique<GCNCBlank>(lineId + 1000, nullptr, "lost"));
    for (const auto& [id, expected] : {std::pair{present, "outline"}, std::pair{missing, "--?--"}}) {
        SCOPED_TRACE(expected);
        std::string shown;
        bool readOnly = false;
        // Edit() answers 2 when the dialog was confirmed without a change and 1 when something was
        // written. This dialog has its own OK button, hence the kBlankOk passed at the end.
        EXPECT_EQ(edit.Edit(
                      id,
                      [&](CDialogObjectEdit& dialog) {
                          shown = TextOf(dialog, kBlankReference);
                          readOnly = dialog.Control<QLineEdit>(kBlankReference)->isReadOnly();
                      },
                      kBlankOk),
                  2);
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(readOnly);
    }
}

TEST(BlankDialog, EnterConfirmsThroughTheDefaultButton) {
    DocumentUnderEdit edit;
    const uint64_t id = edit.Add(std::make_unique<GCNCBlank>(0, nullptr, "blank"));
    // Read after Add(), so the later comparison counts just what the dialog adds: one undo step
    // for the rename, not two.
    const uint32_t steps = edit.document.UndoCount();
    EXPECT_EQ(edit.Edit(
                  id,
                  [](CDialogObjectEdit& dialog) {
                      // QDialog turns Return in a line edit into a click on the default button, so
                      // the key press below confirms only while OK holds that role.
                      EXPECT_TRUE(dialog.Control<QPushButton>(kBlankOk)->isDefault());
                      Type(dialog, kObjectName, "stock");
                      QTest::keyClick(dialog.Control<QLineEdit>(kObjectName), Qt::Key_Return);
                  },
                  kBlankOk),
              1);
    // Looked up by id after the edit, so the check reads what the document holds and not something
    // the dialog worked on.
    EXPECT_EQ(edit.document.FindObjectById(id)->GetName(), "stock");
    EXPECT_EQ(edit.document.UndoCount(), steps + 1);
}

// ---- Workpiece origin -----------------------------------------------------------------------------

TEST(OriginDialog, AStoredCodeOpensTickedAndUntickingStoresAnEmptyCode) {
    DocumentUnderEdit edit;
    const uint64_t id = edit.Add(std::make_unique<GCNCOrigin>(GeoVec3{1, 2, 3}, "G55", "origin"));
    bool ticked = false;
    std::string shown;
    std::string afterUntick;
    bool enabledAfterUntick = true;
    EXPECT_EQ(edit.Edit(id,
                        [&](CDialogObjectEdit& dialog) {
                            ticked = Checked(dialog, kOriginCodeUsed);
                            shown = TextOf(dialog, kOriginCode);
                            Click(dialog, kOriginCodeUsed);
                            afterUntick = TextOf(dialog, kOriginCode);
                            enabledAfterUntick = dialog.Control<QLineEdit>(kOriginCode)->isEnabled();
                        }),
              1);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(shown, "G55");
    // An unticked code field goes empty, unlike the lead's number fields, which show the "- ? -"
    // mark. The empty text is also what gets stored, and since it differs from "G55" the edit
    // counts as a change.
    EXPECT_EQ(afterUntick, "");
    EXPECT_FALSE(enabledAfterUntick);
    EXPECT_EQ(static_cast<const GCNCOrigin&>(*edit.document.FindObjectById(id)).Code(), "");
}

TEST(OriginDialog, PositionAndCodeAreWrittenOnlyWhenChanged) {
    const struct Case {
        const char* name;
        int field;
        const char* typed;
        int result;
        GeoVec3 position;
        const char* code;
    } cases[] = {
        {"untouched", 0, "", 2, {1.23456789, 2, 3}, "G54"},
        {"moved less than the tolerance", kOriginX, "1.23456789000001", 2, {1.23456789, 2, 3}, "G54"},
        {"new z", kOriginZ, "-4.5", 1, {1.23456789, 2, -4.5}, "G54"},
        {"new code", kOriginCode, "G56 (fixture)", 1, {1.23456789, 2, 3}, "G56 (fixture)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentUnderEdit edit;
        const uint64_t id =
            edit.Add(std::make_unique<GCNCOrigin>(GeoVec3{1.23456789, 2, 3}, "G54", "origin"));
        EXPECT_EQ(edit.Edit(id,
                            [&](CDialogObjectEdit& dialog) {
                                if (c.field != 0)
                                    Type(dialog, c.field, c.typed);
                            }),
                  c.result);
        const auto& origin = static_cast<const GCNCOrigin&>(*edit.document.FindObjectById(id));
        // Exact comparison on purpose: 1.23456789 has to survive an edit of z or of the code
        // unrounded.
        EXPECT_EQ(origin.GetPoint().x, c.position.x);
        EXPECT_EQ(origin.GetPoint().y, c.position.y);
        EXPECT_EQ(origin.GetPoint().z, c.position.z);
        EXPECT_EQ(origin.Code(), c.code);
    }
}

TEST(OriginDialog, ACodeWithALineBreakIsRefused) {
    // The break sits in the middle, at the end and at the start, and both \n and \r count. "G54\r"
    // is refused although trimming it would give the stored code, so the entry is judged as it
    // stands.
    for (const char* code : {"G54\nM30", "G54\r", "\nG55"}) {
        SCOPED_TRACE(testing::Message() << '"' << code << '"');
        DocumentUnderEdit edit;
        const uint64_t id = edit.Add(std::make_unique<GCNCOrigin>(GeoVec3{0, 0, 0}, "G54", "origin"));
        bool stayedOpen = false;
        std::string shownAfter;
        // The OK after the refusal finds the field showing the stored code again: nothing changed.
        EXPECT_EQ(edit.Edit(id,
                            [&](CDialogObjectEdit& dialog) {
                                // As a paste could leave it: the field's text set whole.
                                dialog.Control<QLineEdit>(kOriginCode)->setText(QString::fromUtf8(code));
                                QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
                                stayedOpen = dialog.isVisible();
                                shownAfter = TextOf(dialog, kOriginCode);
                            }),
                  2);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(shownAfter, "G54");
        // One message, although OK is pressed twice: the refusal put "G54" back into the field, so
        // the second press has nothing to object to.
        ASSERT_EQ(edit.messages.shown.size(), 1u);
        EXPECT_EQ(edit.messages.shown[0].id, static_cast<int32_t>(ObjectDialogStringId::OriginCodeOneLine));
        EXPECT_EQ(static_cast<const GCNCOrigin&>(*edit.document.FindObjectById(id)).Code(), "G54");
    }
}

// ---- Start point ----------------------------------------------------------------------------------

TEST(BeginDialog, AMovedStartPointKeepsItsZAndAnUntouchedOneIsLeftAlone) {
    // A null typedX means that nothing is typed. In that row x must keep the eight decimals of
    // 1.23456789; in the other, only x is typed, so y and z have to come from the stored point.
    const struct Case {
        const char* name;
        const char* typedX;
        int result;
        double x;
    } cases[] = {{"untouched", nullptr, 2, 1.23456789}, {"moved", "4", 1, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentUnderEdit edit;
        const uint64_t id = edit.Add(std::make_unique<GCNCBegin>(GeoVec3{1.23456789, 2, 5}, "start"));
        // The expected path text is empty, so the variable starts with something else; otherwise a
        // callback that did not run would look like a correct reading.
        std::string path = "<not read>";
        EXPECT_EQ(edit.Edit(id,
                            [&](CDialogObjectEdit& dialog) {
                                path = TextOf(dialog, kBeginPath);
                                if (c.typedX != nullptr)
                                    Type(dialog, kBeginX, c.typedX);
                            }),
                  c.result);
        EXPECT_EQ(path, "");
        const auto& begin = static_cast<const GCNCBegin&>(*edit.document.FindObjectById(id));
        EXPECT_EQ(begin.position.x, c.x);
        EXPECT_EQ(begin.position.y, 2.0);
        EXPECT_EQ(begin.position.z, 5.0);
    }
}
