// The drawing symbol dialogs as a user drives them, by control id on Qt's offscreen platform:
// lone roughness values and edge texts kept where they are, the OK button 1723 and Enter, the
// datum letter, the diameter zone of a form tolerance and the "Font Size" pair.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include "dialogs/objects/CDialogSymbolEdit.h"
#include "dialogs/objects/DraftDialogTexts.h"
#include "drafting/dimensions/DimText.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "model/ProgramOptions.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

// Puts a symbol into its dialog, works the controls, and checks both the changed flag and the
// symbol that comes back in the RunResult. Several tests move that symbol into a second dialog, to
// see that stored values show again and that an untouched OK reports no change. The fields are
// read inside the callback, while the dialog is up, and compared later. As casts by reference, so
// a symbol of another type throws instead of giving null; its result is good only as long as the
// RunResult still holds the object.
template <class T> const T& As(const RunResult& result) {
    return dynamic_cast<const T&>(*result.object);
}

TEST(RoughnessDialog, LoneValuesStayWhereTheyAreOnAnUntouchedOk) {
    const struct {
        const char* ra1;
        const char* ra2;
        const char* rz1;
        const char* rz2;
        const char* upperField;
        const char* lowerField;
        const char* rzField;
        const char* why;
    } cases[] = {
        {"1.6", "", "", "", "", "1.6", "", "ra1 alone shows below"},
        {"", "1.6", "", "", "", "1.6", "", "ra2 alone shows below too"},
        {"", "", "", "Rz 4", "", "", "Rz 4", "rz2 alone shows in the first field"},
        {"0.8", "3.2", "", "", "0.8", "3.2", "", "two values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Drawing drawing;
        auto symbol = std::make_unique<GRoughness>("r");
        symbol->SetRaTexts(c.ra1, c.ra2);
        symbol->SetRzTexts(c.rz1, c.rz2);
        std::string upper, lower, rz;
        const RunResult result = RunDialog(OpenDialog(drawing, kRoughnessDialogId, std::move(symbol)),
                                           [&](CDialogObjectEdit& dialog) {
                                               upper = TextOf(dialog, kRoughRa1);
                                               lower = TextOf(dialog, kRoughRa2);
                                               rz = TextOf(dialog, kRoughRz1);
                                           });
        EXPECT_EQ(upper, c.upperField);
        EXPECT_EQ(lower, c.lowerField);
        EXPECT_EQ(rz, c.rzField);
        ASSERT_TRUE(result.ok);
        // Showing a value in another field than its own must not count as an edit, or a plain OK
        // would alter the drawing.
        EXPECT_FALSE(result.changed);
        std::string ra1, ra2, rz1, rz2;
        As<GRoughness>(result).GetRaTexts(ra1, ra2);
        As<GRoughness>(result).GetRzTexts(rz1, rz2);
        EXPECT_EQ(ra1, c.ra1);
        EXPECT_EQ(ra2, c.ra2);
        EXPECT_EQ(rz1, c.rz1);
        EXPECT_EQ(rz2, c.rz2);
    }
}

TEST(RoughnessDialog, AnEditedLoneValueStaysInItsPlaceAndHiddenBarTextsAreKept) {
    Drawing drawing;
    auto symbol = std::make_unique<GRoughness>("r");
    symbol->SetRaTexts("1.6", "");
    symbol->SetTreat("ground");
    bool treatHidden = false;
    const RunResult result =
        RunDialog(OpenDialog(drawing, kRoughnessDialogId, std::move(symbol)), [&](CDialogObjectEdit& dialog) {
            // The lone ra1 text shows in the lower field, so that is where the user edits it; the
            // new text still has to land in ra1.
            Type(dialog, kRoughRa2, "3.2");
            // The treatment text makes the dialog open with the bar entry, and Up moves from it to
            // the plain stroke just as a user's key press would.
            QTest::keyClick(dialog.Control<QComboBox>(kRoughExtension), Qt::Key_Up);
            // isHidden asks for the widget's own hidden state, so it does not depend on whether
            // the parents are on the screen.
            treatHidden = dialog.Control<QWidget>(kRoughTreat)->isHidden();
        });
    ASSERT_TRUE(result.changed);
    std::string ra1, ra2;
    As<GRoughness>(result).GetRaTexts(ra1, ra2);
    EXPECT_EQ(ra1, "3.2");
    EXPECT_EQ(ra2, "");
    EXPECT_TRUE(treatHidden) << "the plain stroke hides the bar texts";
    EXPECT_EQ(As<GRoughness>(result).GetTreat(), "ground");
}

// Chooses the entry of the combo as a user does: the combo reports the choice.
void Choose(CDialogObjectEdit& dialog, int id, int index) {
    auto* combo = dialog.Control<QComboBox>(id);
    // A failed ASSERT leaves only this helper; the calling script goes on with its next step.
    ASSERT_NE(combo, nullptr) << id;
    ASSERT_LT(index, combo->count()) << id;
    combo->setCurrentIndex(index);
    // In Qt setCurrentIndex does not emit activated, which is reserved for choices by the user, so
    // handlers connected to that signal would not run without this line.
    Q_EMIT combo->activated(index);
}

TEST(RoughnessDialog, TheLayBoxShowsForRemovalRequiredOnlyAndTheLayAndAllAroundAreStored) {
    const struct {
        int type;      // 1721: 0 any, 1 removal required, 2 removal prohibited
        int lay;       // 1724
        int extension; // 1722: 0 plain, 1 with bar, 2 all around
    } cases[] = {{0, 3, 2}, {1, 5, 1}, {2, 7, 0}, {1, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " lay " << c.lay << " extension " << c.extension);
        Drawing drawing;
        bool layShown = false;
        RunResult result =
            RunDialog(OpenDialog(drawing, kRoughnessDialogId, std::make_unique<GRoughness>("r")),
                      [&](CDialogObjectEdit& dialog) {
                          Choose(dialog, kRoughType, c.type);
                          // Read after the type is chosen, since that choice shows or hides the
                          // box.
                          layShown = !dialog.Control<QWidget>(kRoughLay)->isHidden();
                          Choose(dialog, kRoughLay, c.lay);
                          Choose(dialog, kRoughExtension, c.extension);
                      });
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(layShown, c.type == 1);
        EXPECT_EQ(As<GRoughness>(result).GetType(), c.type);
        EXPECT_EQ(As<GRoughness>(result).GetTexture(), c.lay) << "stored whether shown or not";
        EXPECT_EQ(As<GRoughness>(result).IsAllAround(), c.extension == 2);

        // Reopened: all around shows entry 2; a bar without texts reads as the plain stroke.
        int extension = -1;
        // No entry has the index -1, so a callback that did not run cannot pass for a stored 0.
        int lay = -1;
        bool reopenedLayShown = false;
        // The symbol moves into the second dialog, so what the first one stored has to be checked
        // before this line.
        result = RunDialog(OpenDialog(drawing, kRoughnessDialogId, std::move(result.object)),
                           [&](CDialogObjectEdit& dialog) {
                               extension = dialog.Control<QComboBox>(kRoughExtension)->currentIndex();
                               lay = dialog.Control<QComboBox>(kRoughLay)->currentIndex();
                               reopenedLayShown = !dialog.Control<QWidget>(kRoughLay)->isHidden();
                           });
        EXPECT_EQ(extension, c.extension == 2 ? 2 : 0);
        EXPECT_EQ(lay, c.lay);
        EXPECT_EQ(reopenedLayShown, c.type == 1);
        // This holds for the bar without texts too: it reopens as entry 0 although entry 1 was
        // chosen, and that difference alone is no change.
        EXPECT_FALSE(result.changed);
    }
}

TEST(RoughnessDialog, EnterConfirmsThroughOk1723) {
    Drawing drawing;
    auto symbol = std::make_unique<GRoughness>("r");
    symbol->SetRaTexts("1.6", "");
    // The dialog is run by hand here, so that the Enter key and nothing else in the script
    // confirms it.
    auto dialog = OpenDialog(drawing, kRoughnessDialogId, std::move(symbol));
    auto& widget = dynamic_cast<CDialogObjectEdit&>(*dialog);
    ASSERT_NE(widget.Control<QPushButton>(kSymbolOkId), nullptr);
    // QDialog answers Enter by clicking its default button, so this property is what leads the key
    // to the symbol's own OK.
    EXPECT_TRUE(widget.Control<QPushButton>(kSymbolOkId)->isDefault());
    EXPECT_EQ(widget.Control<QPushButton>(kDialogOk), nullptr) << "no second OK";
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        widget.show();
        Type(widget, kRoughAllow, "0.2");
        // A QLineEdit lets Return pass on to its dialog after handling it, and the focus in a
        // field is the usual place to press it.
        QTest::keyClick(widget.Control<QLineEdit>(kRoughAllow), Qt::Key_Return);
        // Had Enter not confirmed, the result would not be accepted and the Run check below would
        // fail.
        return widget.result();
    };
    EXPECT_TRUE(dialog->Run(runner));
    EXPECT_TRUE(dialog->Changed());
    // TakeObject hands over the edited symbol, so it comes after the checks that still ask the
    // dialog.
    EXPECT_EQ(dynamic_cast<GRoughness&>(*dialog->TakeObject()).GetAllow(), "0.2");
}

TEST(EdgeDialog, ALoneTextStaysInValOneAndTheAlignmentFollowsTheButtons) {
    Drawing drawing;
    auto edge = std::make_unique<GEdgeSym>("e");
    edge->SetTexts("+0.1", "");
    // Alignment 4 belongs to the right button; the click on the upper button further down turns it
    // into 8.
    edge->SetAlign(4);
    RunResult result =
        RunDialog(OpenDialog(drawing, kEdgeSymbolDialogId, std::move(edge)), [](CDialogObjectEdit& dialog) {
            // As with the roughness values, a lone text shows in the second field even though it
            // is stored as the first.
            EXPECT_EQ(TextOf(dialog, kEdgeVal1), "");
            EXPECT_EQ(TextOf(dialog, kEdgeVal2), "+0.1");
            EXPECT_TRUE(dialog.Control<QAbstractButton>(kEdgeRight)->isChecked());
        });
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.changed);
    std::string val1, val2;
    As<GEdgeSym>(result).GetTexts(val1, val2);
    EXPECT_EQ(val1, "+0.1");

    // The second run starts from the object of the first, so the click is the only difference that
    // can set the changed flag.
    result = RunDialog(OpenDialog(drawing, kEdgeSymbolDialogId, std::move(result.object)),
                       [](CDialogObjectEdit& dialog) {
                           QTest::mouseClick(dialog.Control<QAbstractButton>(kEdgeUpper), Qt::LeftButton);
                       });
    ASSERT_TRUE(result.changed);
    EXPECT_EQ(As<GEdgeSym>(result).GetAlign(), 8);
}

TEST(DatumDialog, TheFirstLetterInUpperCaseAndAnUntouchedReopenChangesNothing) {
    Drawing drawing;
    // Three lower-case letters go in and one capital comes out: "abc" is stored as "A".
    RunResult result = RunDialog(OpenDialog(drawing, kDatumDialogId, std::make_unique<GTolTarget>("d")),
                                 [](CDialogObjectEdit& dialog) { Type(dialog, kDatumLetter, "abc"); });
    ASSERT_TRUE(result.changed);
    EXPECT_EQ(As<GTolTarget>(result).GetLabel(), "A");
    std::string shown;
    // The stored letter is already in its final form, so reading it back and comparing finds
    // nothing to change.
    result = RunDialog(OpenDialog(drawing, kDatumDialogId, std::move(result.object)),
                       [&](CDialogObjectEdit& dialog) { shown = TextOf(dialog, kDatumLetter); });
    EXPECT_EQ(shown, "A");
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.changed);
}

TEST(FormToleranceDialog, TheDiameterZoneIsStoredAndShownAgain) {
    Drawing drawing;
    RunResult result =
        RunDialog(OpenDialog(drawing, kFormToleranceDialogId, std::make_unique<GFormTol>("f")),
                  [](CDialogObjectEdit& dialog) {
                      // A new tolerance starts without the diameter zone, so the single click
                      // below switches it on and not off.
                      EXPECT_FALSE(dialog.Control<QAbstractButton>(kFormDiameter)->isChecked());
                      QTest::mouseClick(dialog.Control<QAbstractButton>(kFormDiameter), Qt::LeftButton);
                      Type(dialog, kFormValue, "0.05");
                  });
    ASSERT_TRUE(result.changed);
    const std::string value = As<GFormTol>(result).GetValue();
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow;
    // joined up, the digits of 0.05 would become part of the second escape.
    EXPECT_EQ(DraftTextShown(value), "\xC3\xB8"
                                     "0.05");
    // The zone has no separate flag in this check: it is the prefix at the front of the value
    // text.
    EXPECT_EQ(value.substr(0, 1), std::string(kDimDiameterPrefix)) << "the diameter byte the drafting writes";

    bool checked = false;
    std::string field;
    result = RunDialog(OpenDialog(drawing, kFormToleranceDialogId, std::move(result.object)),
                       [&](CDialogObjectEdit& dialog) {
                           checked = dialog.Control<QAbstractButton>(kFormDiameter)->isChecked();
                           field = TextOf(dialog, kFormValue);
                       });
    // On reopening, the prefix is taken apart again: it checks the box, and the field shows the
    // number alone.
    EXPECT_TRUE(checked);
    EXPECT_EQ(field, "0.05");
    EXPECT_FALSE(result.changed);
}

TEST(SymbolFontSize, OffKeepsTheOwnHeightAndANewHeightIsAChange) {
    Drawing drawing;
    auto symbol = std::make_unique<GFormTol>("f");
    // With the local flag set, the field shows the symbol's own height of 5 instead of the
    // program's.
    symbol->SetLocal(true);
    symbol->SetTextHeight(5.0f);
    std::string off;
    RunResult result = RunDialog(
        OpenDialog(drawing, kFormToleranceDialogId, std::move(symbol)), [&](CDialogObjectEdit& dialog) {
            EXPECT_EQ(TextOf(dialog, kSymbolHeight), "5.0000");
            // The box starts checked, so this click switches the own height off, and the field is
            // read again to see the program's height take its place.
            QTest::mouseClick(dialog.Control<QAbstractButton>(kSymbolOwnHeight), Qt::LeftButton);
            off = TextOf(dialog, kSymbolHeight);
        });
    EXPECT_EQ(std::stod(off), gProgramOptions.dimtextheight);
    ASSERT_TRUE(result.changed);
    EXPECT_FALSE(As<GFormTol>(result).IsLocal());
    // Switching off clears only the flag; the own height of 5 stays stored.
    EXPECT_EQ(As<GFormTol>(result).OwnHeight(), 5.0f);

    result = RunDialog(
        OpenDialog(drawing, kFormToleranceDialogId, std::move(result.object)), [](CDialogObjectEdit& dialog) {
            // The box is switched on before the height is typed, since switching can rewrite the
            // field.
            QTest::mouseClick(dialog.Control<QAbstractButton>(kSymbolOwnHeight), Qt::LeftButton);
            Type(dialog, kSymbolHeight, "7");
        });
    ASSERT_TRUE(result.changed);
    EXPECT_TRUE(As<GFormTol>(result).IsLocal());
    EXPECT_EQ(As<GFormTol>(result).OwnHeight(), 7.0f);
}

} // namespace
