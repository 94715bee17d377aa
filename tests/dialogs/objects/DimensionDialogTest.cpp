// The dimension dialog as a user drives it, by control id on Qt's offscreen platform: the value
// split into symbol, number and unit, the value formats, the three tolerance rows, and "Custom
// Dimen Attributes" deciding whether the dimension keeps its own sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include "dialogs/objects/CDialogDimenEdit.h"
#include "dialogs/objects/DraftDialogTexts.h"
#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "model/ProgramOptions.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

// A length dimension measuring `measured`, its value automatic with one decimal.
std::unique_ptr<GDimLen> LengthDimension(double measured) {
    auto dimension = std::make_unique<GDimLen>();
    // GetDimText is read into a local copy, so the changes below reach the dimension through the
    // SetDimText call at the end and not before it.
    DimText text = dimension->GetDimText();
    text.SetValue(measured, "", 1);
    dimension->SetDimText(text);
    return dimension;
}

// An angle dimension (unit "°") whose value is the own text `value` followed by the unit.
std::unique_ptr<GDimAng> AngleWithOwnText(const char* value) {
    auto dimension = std::make_unique<GDimAng>();
    DimText text = dimension->GetDimText();
    text.SetText(value);
    // With the automatic value off, the dimension shows the own text and adds its unit: "R12.5"
    // reads back as "R12.5°", which the first test asserts before it opens a dialog.
    text.SetAutoValue(false);
    dimension->SetDimText(text);
    return dimension;
}

// Reads the text the combo displays, not its index, so a test compares what a user would see. The
// id must name a combo box, because the control is used at once.
std::string ComboText(CDialogObjectEdit& dialog, int id) {
    return dialog.Control<QComboBox>(id)->currentText().toStdString();
}

// Sends a real mouse click instead of calling setChecked, so the button's clicked handling runs as
// it does for a user. Without a position QTest clicks the middle of the widget.
void Click(CDialogObjectEdit& dialog, int id) {
    QTest::mouseClick(dialog.Control<QAbstractButton>(id), Qt::LeftButton);
}

bool Checked(CDialogObjectEdit& dialog, int id) {
    return dialog.Control<QAbstractButton>(id)->isChecked();
}

// isHidden reports whether this widget itself was hidden. Unlike !isVisible(), it does not turn
// true merely because a parent is not on screen.
bool Hidden(CDialogObjectEdit& dialog, int id) {
    return dialog.Control<QWidget>(id)->isHidden();
}

// The cast throws std::bad_cast when the result holds another kind of object. The reference points
// into result.object, so it must not be used after that object is moved into another dialog or the
// result is overwritten.
const GDimen& Dim(const RunResult& result) {
    return dynamic_cast<const GDimen&>(*result.object);
}

// Follows one text through the dialog and back: "R12.5°" is taken apart into "R", "12.5" and "°"
// for three controls, and OK has to arrive at the same bytes again, or the dimension would count
// as changed.
TEST(DimensionDialog, OwnTextSplitsIntoSymbolNumberAndUnitAndAnUntouchedOkChangesNothing) {
    Drawing drawing;
    auto dimension = AngleWithOwnText("R12.5");
    // Checked before the dimension is moved into the dialog, and with ASSERT, because every later
    // expectation rests on this starting text. The bytes C2 B0 are the degree sign in UTF-8.
    ASSERT_EQ(dimension->Text().Value(), "R12.5\xC2\xB0");
    // The script copies what the controls show into these locals, and the checks follow once the
    // dialog has been run.
    std::string symbol, value, unit;
    bool unitShown = false;
    const RunResult result = RunDialog(OpenDialog(drawing, kDimensionDialogId, std::move(dimension)),
                                       [&](CDialogObjectEdit& dialog) {
                                           symbol = ComboText(dialog, kDimSymbol);
                                           value = ComboText(dialog, kDimValue);
                                           unit = ComboText(dialog, kDimUnit);
                                           unitShown = !Hidden(dialog, kDimUnit);
                                       });
    EXPECT_EQ(symbol, "R");
    EXPECT_EQ(value, "12.5");
    EXPECT_EQ(unit, "\xC2\xB0");
    EXPECT_TRUE(unitShown) << "the unit is an angle's";
    ASSERT_TRUE(result.ok);
    // OK was accepted, yet nothing counts as changed: ok and changed are separate answers, and
    // this test needs both.
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(Dim(result).Text().Value(), "R12.5\xC2\xB0");
}

TEST(DimensionDialog, ValueFormatsAndTheDiameterSymbol) {
    const struct {
        int format;
        int symbol; // entry of the symbol list; 0 none
        // Expected text in UTF-8, compared after DraftTextShown, because the diameter sign is
        // stored as a single byte.
        const char* shown;
    } cases[] = {
        {2, 0, "12.5"},  // XX(.0-3)
        {7, 0, "12.50"}, // XX.XX
        {7, 2,
         "\xC3\xB8"
         "12.50"},         // with the diameter sign
        {8, 3, "M12.500"}, // XX.XXX, thread
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Drawing drawing;
        const RunResult result = RunDialog(
            OpenDialog(drawing, kDimensionDialogId, LengthDimension(12.5)), [&](CDialogObjectEdit& dialog) {
                // Both lists are set by index. setCurrentIndex emits currentIndexChanged but not
                // activated, which Qt keeps for choices made by the user.
                dialog.Control<QComboBox>(kDimValue)->setCurrentIndex(c.format);
                dialog.Control<QComboBox>(kDimSymbol)->setCurrentIndex(c.symbol);
            });
        // Holds for the first row too, although 12.5 looks the same before and after: the helper
        // set precision 1, and entry 2 stands for precision -3, so the stored precision differs.
        ASSERT_TRUE(result.changed);
        const DimText& text = Dim(result).Text();
        EXPECT_EQ(DraftTextShown(text.Value()), c.shown);
        // Choosing a format or a symbol must not turn the measured value into an own text.
        EXPECT_TRUE(text.AutoValue());
        EXPECT_EQ(text.Acc(), ValueFormatAcc(c.format));
    }
    // The diameter sign is stored as the byte the diameter dimensions write themselves.
    Drawing drawing;
    // Here the symbol alone is chosen and the format left as it opened, so the prefix is checked
    // apart from any change of precision.
    const RunResult result = RunDialog(
        OpenDialog(drawing, kDimensionDialogId, LengthDimension(20)),
        [](CDialogObjectEdit& dialog) { dialog.Control<QComboBox>(kDimSymbol)->setCurrentIndex(2); });
    EXPECT_EQ(Dim(result).Text().Prefix(), std::string(kDimDiameterPrefix));
    // One byte is compared on purpose. Were the sign stored in UTF-8, the first byte would be C3,
    // half of a two-byte character, and the comparison would fail.
    EXPECT_EQ(Dim(result).Text().Value().substr(0, 1), std::string(kDimDiameterPrefix));
}

// Runs one dimension through two dialogs. The first sets an upper and a lower deviation, the
// second opens on that result and switches to the symmetric row, which has to clear and hide the
// other two before OK.
TEST(DimensionDialog, TheSymmetricRowExcludesTheOthersAndUpperWithLowerIsModeThree) {
    Drawing drawing;
    bool upperAfter = true, lowerAfter = true, upperFieldHidden = false, lowerFieldHidden = false;
    RunResult result = RunDialog(OpenDialog(drawing, kDimensionDialogId, LengthDimension(10)),
                                 [&](CDialogObjectEdit& dialog) {
                                     Click(dialog, kDimUpperOn);
                                     // Entry 1 of the sign list is "+" and entry 2 is "-", as the
                                     // stored texts "+0.1" and "-0.2" show. The sign and the
                                     // number are entered apart and stored as one text.
                                     dialog.Control<QComboBox>(kDimUpperSign)->setCurrentIndex(1);
                                     Type(dialog, kDimUpperText, "0.1");
                                     Click(dialog, kDimLowerOn);
                                     dialog.Control<QComboBox>(kDimLowerSign)->setCurrentIndex(2);
                                     Type(dialog, kDimLowerText, "0.2");
                                 });
    ASSERT_TRUE(result.changed);
    std::string first, second;
    // In mode 3 the first text is the upper deviation and the second the lower one.
    EXPECT_EQ(Dim(result).Text().GetToleranceTexts(first, second), 3);
    EXPECT_EQ(first, "+0.1");
    EXPECT_EQ(second, "-0.2");

    // The object is moved out and the whole dialog run before result is assigned, so the same
    // dimension goes on with the deviations it was just given.
    result = RunDialog(OpenDialog(drawing, kDimensionDialogId, std::move(result.object)),
                       [&](CDialogObjectEdit& dialog) {
                           EXPECT_TRUE(Checked(dialog, kDimUpperOn));
                           EXPECT_TRUE(Checked(dialog, kDimLowerOn));
                           // One click must do all the work: the states read below are taken right
                           // after it, with no click on the upper or lower box.
                           Click(dialog, kDimSymmetricOn);
                           upperAfter = Checked(dialog, kDimUpperOn);
                           lowerAfter = Checked(dialog, kDimLowerOn);
                           upperFieldHidden = Hidden(dialog, kDimUpperText) && Hidden(dialog, kDimUpperSign);
                           lowerFieldHidden = Hidden(dialog, kDimLowerText) && Hidden(dialog, kDimLowerSign);
                           Type(dialog, kDimSymmetricText, "0.05");
                       });
    EXPECT_FALSE(upperAfter);
    EXPECT_FALSE(lowerAfter);
    EXPECT_TRUE(upperFieldHidden);
    EXPECT_TRUE(lowerFieldHidden);
    // Mode 4 has a single text, returned in first. The value left in second is not looked at.
    EXPECT_EQ(Dim(result).Text().GetToleranceTexts(first, second), 4);
    EXPECT_EQ(first, "0.05");
}

TEST(DimensionDialog, ALowerDeviationReopensInRowThreeAndAnUntouchedOkChangesNothing) {
    Drawing drawing;
    auto dimension = LengthDimension(10);
    DimText text = dimension->GetDimText();
    // A lone lower deviation is mode 2 and sits in the first text, not the second. The dialog must
    // therefore choose the row by the mode and not by the place of the text.
    text.SetTolerance(2, "-0.05", "");
    dimension->SetDimText(text);
    // Both start opposite to what is expected, so the test fails if the script does not run.
    bool lower = false, upper = true;
    std::string sign, field;
    const RunResult result = RunDialog(OpenDialog(drawing, kDimensionDialogId, std::move(dimension)),
                                       [&](CDialogObjectEdit& dialog) {
                                           lower = Checked(dialog, kDimLowerOn);
                                           upper = Checked(dialog, kDimUpperOn);
                                           sign = ComboText(dialog, kDimLowerSign);
                                           field = TextOf(dialog, kDimLowerText);
                                       });
    EXPECT_TRUE(lower);
    EXPECT_FALSE(upper);
    EXPECT_EQ(sign, "-");
    EXPECT_EQ(field, "0.05");
    ASSERT_TRUE(result.ok);
    // "-0.05" was split into "-" and "0.05" for the controls. Joined again at OK it must equal the
    // stored text, or an untouched dialog would report a change.
    EXPECT_FALSE(result.changed);
}

TEST(DimensionDialog, CustomAttributesOffKeepsTheOwnSizesAndOnAgainShowsThem) {
    Drawing drawing;
    auto dimension = LengthDimension(10);
    DimText text = dimension->GetDimText();
    text.SetHeight(7.0f);
    dimension->SetDimText(text);
    DimStyle style = dimension->GetDimStyle();
    // With local set the dimension uses its own sizes, so the dialog opens with the custom switch
    // on and shows 7.0.
    style.local = true;
    style.size = 4.25f;
    dimension->SetStyle(style);
    // Were the program's height 7.0 as well, switching the custom attributes off would show no
    // difference and the test would prove nothing.
    ASSERT_NE(gProgramOptions.dimtextheight, 7.0f);

    std::string heightOff;
    bool heightEnabled = true;
    RunResult result = RunDialog(OpenDialog(drawing, kDimensionDialogId, std::move(dimension)),
                                 [&](CDialogObjectEdit& dialog) {
                                     EXPECT_EQ(ComboText(dialog, kDimHeight), "7.0");
                                     Click(dialog, kDimCustom);
                                     heightOff = ComboText(dialog, kDimHeight);
                                     heightEnabled = dialog.Control<QWidget>(kDimHeight)->isEnabled();
                                 });
    EXPECT_EQ(heightOff, "3.5") << "the program's text height, shown";
    EXPECT_FALSE(heightEnabled);
    ASSERT_TRUE(result.changed);
    // Switching off clears the local flag and nothing else: the height 7.0 and the size 4.25 stay
    // stored, although the dialog showed 3.5 when OK was clicked. Writing the shown height back
    // would lose the own one.
    EXPECT_FALSE(Dim(result).GetDimStyle().local);
    EXPECT_EQ(Dim(result).Text().Height(), 7.0f);
    EXPECT_EQ(Dim(result).GetDimStyle().size, 4.25f);

    std::string heightOn;
    result = RunDialog(OpenDialog(drawing, kDimensionDialogId, std::move(result.object)),
                       [&](CDialogObjectEdit& dialog) {
                           // The second dialog opens with the switch off, so this click turns it
                           // on. 7.0 can come back because the first OK left it in the dimension.
                           Click(dialog, kDimCustom);
                           heightOn = ComboText(dialog, kDimHeight);
                       });
    EXPECT_EQ(heightOn, "7.0");
    EXPECT_TRUE(Dim(result).GetDimStyle().local);
    EXPECT_EQ(Dim(result).Text().Height(), 7.0f);
}

TEST(DimensionDialog, TheCustomSwitchAloneWritesNothingBeforeOk) {
    Drawing drawing;
    bool localDuringDialog = true;
    GObject* held = nullptr;
    auto dialog = OpenDialog(drawing, kDimensionDialogId, LengthDimension(10));
    auto& widget = dynamic_cast<CDialogObjectEdit&>(*dialog);
    // The dialog holds the object itself, so this pointer lets the test look at the dimension
    // while the dialog is still open. It depends on dialog staying alive.
    held = widget.Object();
    auto* dimension = dynamic_cast<GDimen*>(held);
    DimStyle style = dimension->GetDimStyle();
    style.local = true;
    dimension->SetStyle(style);
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        widget.show();
        Click(widget, kDimCustom);
        // Read between the click on the switch and Cancel, the one moment that shows whether the
        // switch wrote straight into the dimension.
        localDuringDialog = dimension->GetDimStyle().local;
        QTest::mouseClick(widget.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
        return widget.result();
    };
    EXPECT_FALSE(dialog->Run(runner));
    EXPECT_TRUE(localDuringDialog) << "the switch is read at OK";
    EXPECT_FALSE(dialog->Changed());
}

TEST(DimensionDialog, WithoutAnArcTheArcMarkIsHiddenAndALengthAlignsHorizontally) {
    Drawing drawing;
    bool hidden = false;
    const RunResult result = RunDialog(
        OpenDialog(drawing, kDimensionDialogId, LengthDimension(10)), [&](CDialogObjectEdit& dialog) {
            hidden = Hidden(dialog, kDimArcLength);
            EXPECT_TRUE(Hidden(dialog, kDimUnit)) << "the unit is an angle's only";
            EXPECT_FALSE(Hidden(dialog, kDimRadioHorizontal)) << "a length dimension aligns";
            Click(dialog, kDimRadioHorizontal);
        });
    EXPECT_TRUE(hidden);
    // The mask 12 keeps the bits 4 and 8. The result 4 means the first is set and the second
    // clear, whatever the other alignment bits hold.
    EXPECT_EQ(Dim(result).GetAlign() & 12u, 4u);
}

TEST(DimensionDialog, AnUntouchedOkClearsTheAlignmentBitsThatTheKindHasNoControlFor) {
    constexpr uint32_t kHorizontal = kDimAlignHorizontal;
    constexpr uint32_t kVertical = kDimAlignVertical;
    constexpr uint32_t kReflex = kDimAlignReflex;
    struct Case {
        const char* why;
        // A function and not a ready object, since each dialog takes over the dimension it opens
        // on. The lambdas capture nothing and so convert to a plain function pointer.
        std::unique_ptr<GDimen> (*make)();
        uint32_t stray;   // the bits added to the kind's own
        uint32_t cleared; // those of them that OK clears
    } const cases[] = {
        {"radius: no alignment, no reflex",
         [] { return std::unique_ptr<GDimen>(std::make_unique<GDimRad>()); },
         kHorizontal | kVertical | kReflex, kHorizontal | kVertical | kReflex},
        {"diameter: no alignment, no reflex",
         [] { return std::unique_ptr<GDimen>(std::make_unique<GDimDia>()); }, kVertical | kReflex,
         kVertical | kReflex},
        {"angle: no alignment; its reflex box keeps the reflex bit",
         [] { return std::unique_ptr<GDimen>(std::make_unique<GDimAng>()); },
         kHorizontal | kVertical | kReflex, kHorizontal | kVertical},
        {"length: its radio buttons keep the vertical bit, no reflex",
         [] { return std::unique_ptr<GDimen>(LengthDimension(10)); }, kVertical | kReflex, kReflex},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        Drawing drawing;
        std::unique_ptr<GDimen> dimension = row.make();
        // Read before the stray bits are added, so the expectation follows whatever alignment the
        // kind starts with.
        const uint32_t own = dimension->GetAlign();
        dimension->SetAlign(own | row.stray);
        const RunResult result = RunDialog(OpenDialog(drawing, kDimensionDialogId, std::move(dimension)),
                                           [](CDialogObjectEdit&) {});
        ASSERT_TRUE(result.ok);
        // For the length row the stray bits are vertical and reflex and the cleared one is reflex,
        // so own | vertical must remain. For the radius row all three stray bits go.
        EXPECT_EQ(Dim(result).GetAlign(), (own | row.stray) & ~row.cleared);
        // The script does nothing, yet clearing a bit is a change to the object and must be
        // reported as one.
        EXPECT_EQ(result.changed, row.cleared != 0);
    }
}

} // namespace
