// The tool library's dialogs worked by control id on the offscreen platform: the calculator, the
// tool changer, the material list and the tool storage with its nested dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/FrameDialogs.h"
#include "app/palette/OwnControls.h"
#include "cncconfig/CNCMachine.h"
#include "dialogs/cnc/CDialogMaterial.h"
#include "dialogs/cnc/CDialogMillCalc.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CDialogTools.h"
#include "dialogs/cnc/CToolComboBox.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ScrolledRows.h"
#include "dialogs/cnc/TechnologyCommands.h"
#include "dialogs/cnc/ToolTypePictures.h"
#include "model/GTextFormat.h"
#include "platform/ClipboardService.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/cnc/ToolTableScope.h"

namespace {

// The control is dereferenced unchecked, so the id must belong to a line edit of this dialog. The
// text comes back as the field shows it, rounding and trailing zeros included: a value of 200
// reads "200.0000" in the calculator.
QString TextOf(const ControlDialog& dialog, int id) {
    return dialog.Control<QLineEdit>(id)->text();
}

// setText replaces the whole text and emits textChanged, but neither textEdited nor
// editingFinished, and the focus does not move. A dialog under test therefore has to pick the
// value up by itself, at a button press or a read-back.
void Type(ControlDialog& dialog, int id, const QString& text) {
    dialog.Control<QLineEdit>(id)->setText(text);
}

// click() runs the connected slots before it returns, so a nested dialog opened by the button is
// already over on the next line. On a disabled button it does nothing, and a test then fails at
// its expectations, not here.
void Click(ControlDialog& dialog, int id) {
    dialog.Control<QAbstractButton>(id)->click();
}

// Qt emits activated for a user's choice alone, and setCurrentIndex does not cause it. The signal
// is emitted by hand so that a handler connected to either signal runs as it would after a real
// choice.
void Choose(ControlDialog& dialog, int id, int index) {
    auto* combo = dialog.Control<QComboBox>(id);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// A delta of 120 is one notch; a negative one turns towards the user and scrolls down. sendEvent
// delivers at once, and Qt passes a wheel event the target ignores on to its parent, which lets a
// test turn over a child and watch the dialog.
void Turn(QWidget& target, int delta) {
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &wheel);
}

// The tests rely on this material's cutting speed of 200 m/min: on a 6 mm cutter it gives 200000 /
// (6 x pi) = 10610 turns a minute.
CNCMaterial CalcMaterial() {
    return CuttingMaterial("Alu");
}

// Sets the power factor and the four roughing factors, no finishing ones. The calculator tests
// that compare numbers work with operation 0; with 1.0 here the results follow from the material
// and the tool alone.
void SetAllFactors(CNCConfig& config, double value) {
    config.corr_power = config.corr_vc_rough = config.corr_fz_rough = config.corr_xy_rough =
        config.corr_z_rough = value;
}

// ---- Calculator ------------------------------------------------------------------------------------

TEST(CDialogMillCalc, SixMillimetreCutterShowsTheLimitedSpeedAndRoundedResults) {
    const ToolTableScope scope;
    SetAllFactors(gCNCConfig, 1.0);
    gCNCConfig.rev_min = 100.0;
    // The limit has to lie below the 10610/min the material asks for, or neither the capped speed
    // nor the limit notice would appear.
    gCNCConfig.rev_max = 10000.0;
    CNCTool tool = MakeTool(1, "Mill", CNCToolEndMill, 6.0);
    tool.nz = 2;
    CDialogMillCalc calc(tool, CalcMaterial(), 0, gCNCConfig);
    using namespace MillCalcControl;
    // The speed of 10610 shows rounded as 10600, and the one in use is capped at 10000. The XY
    // feed is 10000 x 2 flutes x 0.0329 = 658, shown as 660, and the Z feed is half of it. Both
    // infeeds equal the diameter. The cutting speed keeps the material's 200 although the capped
    // spindle no longer reaches it.
    const struct {
        int id;
        const char* text;
    } rows[] = {
        {kTheoreticalSpeed, "10600"}, {kSpeed, "10000"}, {kFeedXy, "660"},  {kFeedZ, "330"},
        {kInfeedXy, "6.0"},           {kInfeedZ, "6.0"}, {kVc, "200.0000"}, {kFz, "0.0329"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(TextOf(calc, row.id), QString::fromLatin1(row.text));
    }
    // isHidden tells whether the label itself was hidden. isVisible would be false for every
    // control here, because the dialog is built but not shown.
    EXPECT_FALSE(calc.Control<QLabel>(kSpindleLimit)->isHidden());
    EXPECT_EQ(calc.Control<QLabel>(kSpindleLimit)->text(), QStringLiteral("! Spindle limit !"));
}

TEST(CDialogMillCalc, WithoutAMaterialNothingIsComputed) {
    const ToolTableScope scope;
    // The table does hold a material, so a calculator that fell back on the list instead of
    // respecting the empty argument would show numbers below.
    gToolTable.materials.materials = {CalcMaterial()};
    CDialogMillCalc calc(MakeTool(1, "Mill", CNCToolEndMill, 6.0), std::nullopt, 0, gCNCConfig);
    using namespace MillCalcControl;
    for (const int id : {kTheoreticalSpeed, kSpeed, kFeedXy, kFeedZ, kInfeedXy, kInfeedZ, kVc}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(TextOf(calc, id), QStringLiteral("- ? -"));
    }
    EXPECT_TRUE(calc.Control<QLabel>(kSpindleLimit)->isHidden());
    // An opener has to expect an empty result: without a material there is nothing to hand back.
    EXPECT_FALSE(calc.Result().has_value());
}

TEST(RunMillCalc, ApplyRecomputesAndStoresTheFactorsInTheOpenersConfigurationOnly) {
    const ToolTableScope scope;
    // The limit is lifted far above the expected 5305/min so that no clamp hides the effect of the
    // factor. It must be set before the copy on the next line, since the calculator works with the
    // opener's copy.
    gCNCConfig.rev_max = 1e6;
    CNCConfig opener = gCNCConfig;
    // The configuration is compared as text, which covers each setting ConfigText writes instead
    // of a chosen few.
    const std::string activeBefore = ConfigText(gCNCConfig);
    ScriptedDialogRunner runner;
    // The runner calls the script with the dialog in place of a user, and the script's return
    // value stands for the dialog's outcome. The cast to a reference throws if another kind of
    // dialog is opened, which ends the test at once.
    runner.script = [](QDialog& dialog) {
        auto& calc = dynamic_cast<CDialogMillCalc&>(dialog);
        // Typed and applied at once, without leaving the field: Apply still calculates.
        Type(calc, MillCalcControl::kVcFactor, "0.5");
        Type(calc, MillCalcControl::kInfeedXyFactor, "0.25");
        Click(calc, MillCalcControl::kApply);
        return dialog.result();
    };
    CNCTool tool = MakeTool(1, "Mill", CNCToolEndMill, 6.0);
    tool.nz = 2;
    const std::optional<CuttingResult> result = RunMillCalc(runner, tool, CalcMaterial(), 0, opener);
    ASSERT_TRUE(result.has_value());
    // The result is not rounded like the text in the field: 0.5 x 200000 / (6 x pi) is about
    // 5305.16, and the narrow tolerance would reject a rounded 5300. The infeed below is a quarter
    // of the 6 mm diameter.
    EXPECT_NEAR(result->speed, 0.5 * 200000.0 / (6.0 * 3.14159265358979), 1e-6);
    EXPECT_DOUBLE_EQ(result->infeedXy, 1.5);
    EXPECT_DOUBLE_EQ(opener.corr_vc_rough, 0.5);
    EXPECT_DOUBLE_EQ(opener.corr_xy_rough, 0.25);
    // The configuration in use changes only with the outermost opener's OK.
    EXPECT_EQ(ConfigText(gCNCConfig), activeBefore);
}

TEST(RunMillCalc, CancelLeavesTheConfigurationAsItWas) {
    const ToolTableScope scope;
    CNCConfig opener = gCNCConfig;
    const std::string before = ConfigText(opener);
    ScriptedDialogRunner runner;
    runner.script = [](QDialog& dialog) {
        // The helpers need no more than the base class, so a static cast does. The factor is typed
        // first so that Cancel has a change to discard.
        Type(static_cast<ControlDialog&>(dialog), MillCalcControl::kVcFactor, "3");
        Click(static_cast<ControlDialog&>(dialog), kDialogCancel);
        return dialog.result();
    };
    EXPECT_FALSE(RunMillCalc(runner, MakeTool(1, "M", 2, 6.0), CalcMaterial(), 0, opener).has_value());
    EXPECT_EQ(ConfigText(opener), before);
}

// ---- Tool changer ----------------------------------------------------------------------------------

TEST(CDialogToolChanger, TheConfiguredSizeCutsTheSlotsAndOkWritesThatMany) {
    const ToolTableScope scope;
    gCNCConfig.use_changer = true;
    gCNCConfig.num_changer = 8;
    // A slot holds the tool's position in this list counted from one, not its number: 1 stands for
    // T03 and 2 for T04, and 0 is an empty slot. T04 has no name, which is why its entry in the
    // lists reads "?".
    gToolTable.tools = {MakeTool(3, "Mill", CNCToolEndMill, 6.0), MakeTool(4, "", CNCToolDrill, 3.0)};
    // Sixteen slots meet a configured size of eight. Slot index 7 is the last one that stays, and
    // index 12 is filled to show that what lies beyond the size is dropped.
    CNCToolChanger sixteen;
    sixteen.Resize(16);
    sixteen.slots[0] = 1;
    sixteen.slots[7] = 2;
    sixteen.slots[12] = 1;
    ScriptedDialogRunner runner;
    runner.script = [](QDialog& dialog) {
        auto& changer = dynamic_cast<CDialogToolChanger&>(dialog);
        EXPECT_EQ(changer.Control<QComboBox>(ToolChangerControl::kFirstList)->itemText(1),
                  QStringLiteral("T03: EM  Mill"));
        EXPECT_EQ(changer.Control<QComboBox>(ToolChangerControl::kFirstList)->itemText(2),
                  QStringLiteral("?"));
        // Eight slots fit without scrolling, so the bar is hidden, and so is the ninth list, the
        // first one past the configured size.
        EXPECT_TRUE(changer.Control<QScrollBar>(ToolChangerControl::kScrollBar)->isHidden());
        EXPECT_TRUE(changer.Control<QWidget>(ToolChangerControl::kFirstList + 8)->isHidden());
        // Entry 2 of the second list is the tool at position 2; the index chosen in a list is the
        // value the slot gets.
        Choose(changer, ToolChangerControl::kFirstList + 1, 2);
        Click(changer, kDialogOk);
        return dialog.result();
    };
    const std::optional<ToolChangerResult> result =
        RunToolChanger(runner, gToolTable, sixteen, gCNCConfig, nullptr);
    ASSERT_TRUE(result.has_value());
    // Slot 0 keeps its 1, slot 1 has the 2 chosen in the dialog, slot 7 keeps its 2, and the 1 of
    // slot 12 is gone with the slots past the eighth.
    EXPECT_EQ(result->pockets.slots, (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(gToolTable.changer.Size(), 0) << "the dialog hands the pockets back and writes nothing";
}

// ---- Material list ---------------------------------------------------------------------------------

TEST(CDialogMaterial, ARenamedMaterialAndItsValuesComeBackAfterOkOnly) {
    const ToolTableScope scope;
    CNCMaterialList list = gToolTable.materials;
    ASSERT_GE(list.Count(), 2);
    // The list starts with no current material, so the click below is what chooses one and enables
    // the value fields.
    list.SetCurrent(-1);
    CDialogMaterial dialog(list, gCNCConfig);
    using namespace MaterialControl;
    Click(dialog, kFirstSelector + 1);
    EXPECT_TRUE(dialog.Control<QLineEdit>(kVc)->isEnabled());
    Type(dialog, kFirstName + 1, "Brass");
    Type(dialog, kVc, "123.5");
    // Choosing another row must first take the typed values over into the row being left;
    // otherwise the speed typed for the second material would be lost or land in the first.
    Click(dialog, kFirstSelector);
    EXPECT_FALSE(dialog.Control<QAbstractButton>(kFirstSelector + 1)->isChecked());
    EXPECT_EQ(dialog.Materials().materials[1].name, "Brass");
    EXPECT_DOUBLE_EQ(dialog.Materials().materials[1].vc, 123.5);
    // Light blue marks the name field of the current row.
    EXPECT_EQ(dialog.Control<CBkEdit>(kFirstName)->BackgroundColour(), QColor(204, 228, 247));
}

TEST(CDialogMaterial, WithNoMaterialChosenANewOneGoesToTheEndOfTheList) {
    const ToolTableScope scope;
    using namespace MaterialControl;
    CNCMaterialList list;
    // Add appends a copy of editMaterial to the list, so the one draft serves for all three
    // entries. The same draft, renamed "New" below, is what Append and Insert put into the list.
    for (const char* name : {"Alu", "Brass", "Steel"}) {
        list.editMaterial.name = name;
        list.Add();
    }
    list.SetCurrent(-1);
    list.editMaterial.name = "New";
    CDialogMaterial dialog(list, gCNCConfig);
    // Collects the names from the top down and stops at the first hidden row, so the result also
    // shows how many rows are in use. The row is compared with ten before the control is asked
    // for, which keeps the id within the name fields.
    const auto names = [&dialog] {
        std::vector<std::string> shown;
        for (int row = 0; row < 10 && !dialog.Control<QWidget>(kFirstName + row)->isHidden(); ++row)
            shown.push_back(dialog.Control<QLineEdit>(kFirstName + row)->text().toStdString());
        return shown;
    };
    const auto checkedRow = [&dialog] {
        for (int row = 0; row < 10; ++row) {
            if (dialog.Control<QAbstractButton>(kFirstSelector + row)->isChecked())
                return row;
        }
        return -1;
    };
    // The order of the two clicks matters: Append leaves the selection empty, so Insert also
    // starts with no row to insert at. It too adds at the end, at index 4, but makes the new row
    // current.
    Click(dialog, kAppend);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alu", "Brass", "Steel", "New"}));
    EXPECT_EQ(checkedRow(), -1) << "Append with nothing chosen chooses nothing";
    Click(dialog, kInsert);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alu", "Brass", "Steel", "New", "New"}));
    EXPECT_EQ(checkedRow(), 4) << "Insert with nothing chosen chooses the new row";
    EXPECT_EQ(dialog.Materials().current, 4);
}

// The value fields belong to the current material's row: scrolled out of view they are disabled
// and show "- ? -", the name above them stays; scrolled back they show the values, a typed one
// included. An unnamed material's row is pink until it has a name.
TEST(CDialogMaterial, ValuesFollowTheCurrentRowAndAPlaceholderRowIsPink) {
    const ToolTableScope scope;
    using namespace MaterialControl;
    CNCMaterialList list;
    // Twelve materials are more than the rows can show, which gives the wheel something to scroll.
    // The second one carries the placeholder name and is the pink row.
    for (int i = 0; i < 12; ++i) {
        list.editMaterial = CuttingMaterial(i == 1 ? "- ? -" : "M" + std::to_string(i));
        list.Add();
    }
    list.SetCurrent(0);
    CDialogMaterial dialog(list, gCNCConfig);
    // The row counts from the top of the view, not of the list: after one notch down, row 0 shows
    // the second material.
    const auto nameColour = [&dialog](int row) {
        return dialog.Control<CBkEdit>(kFirstName + row)->BackgroundColour();
    };
    // Checks whether the four fields are enabled, and their text in part: the cutting speed is
    // compared with the given text each time, the other three just when disabled, where they must
    // show the placeholder.
    const auto valueFields = [&dialog](bool enabled, const QString& text) {
        for (const int id : {kVc, kFz1, kFz3, kFz10}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(dialog.Control<QLineEdit>(id)->isEnabled(), enabled);
            if (id == kVc) {
                EXPECT_EQ(TextOf(dialog, id), text);
            } else if (!enabled) {
                EXPECT_EQ(TextOf(dialog, id), QStringLiteral("- ? -"));
            }
        }
    };
    EXPECT_EQ(nameColour(1), QColor(255, 192, 192));
    EXPECT_EQ(nameColour(2), QColor(255, 255, 255));
    valueFields(true, QStringLiteral("200.0000"));
    Type(dialog, kVc, "123.5");
    // This row is not the current one: a name can be typed in any visible row, while the value
    // fields stay with the first material.
    Type(dialog, kFirstName + 1, "Brass");

    Turn(dialog, -120); // the current material's row leaves the view
    ASSERT_EQ(dialog.Rows().Pager().Top(), 1);
    valueFields(false, QStringLiteral("- ? -"));
    EXPECT_EQ(TextOf(dialog, kCurrentName), QStringLiteral("M0"));
    EXPECT_EQ(nameColour(0), QColor(255, 255, 255)) << "the renamed row, now at the top";
    // Scrolling the current row away empties the fields, so the typed speed must have reached the
    // list before that. Reading the disabled fields back would have replaced it with the
    // placeholder.
    EXPECT_DOUBLE_EQ(dialog.Materials().materials[0].vc, 123.5);

    Turn(dialog, 120);
    ASSERT_EQ(dialog.Rows().Pager().Top(), 0);
    // The value comes back from the list in the field's own format, so the typed "123.5" now has
    // four decimals.
    valueFields(true, QStringLiteral("123.5000"));
    EXPECT_EQ(nameColour(0), QColor(204, 228, 247));
}

// ---- Tool storage ----------------------------------------------------------------------------------

CNCToolTable Numbered(const std::vector<int32_t>& numbers) {
    // Builds a table of 6 mm end mills in the order of the numbers given, repeats and zero
    // included. The index of a tool is its position counted from one, and no tool is made current,
    // so a test that needs one calls SetCurrent.
    CNCToolTable table;
    int count = 0;
    for (const int32_t number : numbers) {
        CNCTool tool = MakeTool(number, "Tool" + std::to_string(++count), CNCToolEndMill, 6.0);
        tool.L1 = 20.0;
        tool.L2 = 50.0;
        tool.index = count;
        table.tools.push_back(tool);
    }
    return table;
}

// The numbers come in table order, so comparing them checks the sequence of the tools as well as
// the values.
std::vector<int32_t> NumbersOf(const CNCToolTable& table) {
    std::vector<int32_t> numbers;
    for (const CNCTool& tool : table.tools)
        numbers.push_back(tool.number);
    return numbers;
}

TEST(CDialogTools, NumberingButtonsWorkOnTheRows) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    // The section renumber changes a number just where it is not above the one before. In 1, 1, 4,
    // 3, 10 the second 1 becomes 2, the 4 stays, the 3 becomes 5 and the 10 stays. The plain
    // renumber counts the rows from one, and the sort moves the tools and keeps their numbers.
    const struct {
        const char* name;
        int button;
        std::vector<int32_t> before;
        std::vector<int32_t> after;
        QString firstRow;
    } rows[] = {
        {"section renumber keeps the gaps", kSectionRenumber, {1, 1, 4, 3, 10}, {1, 2, 4, 5, 10}, "T01"},
        {"renumber", kRenumber, {1, 1, 4, 3, 10}, {1, 2, 3, 4, 5}, "T01"},
        {"sort", kSort, {3, 1, 2}, {1, 2, 3}, "T01"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CNCToolTable table = Numbered(row.before);
        table.SetCurrent(0);
        CDialogTools dialog(table, gCNCConfig, {}, {});
        Click(dialog, row.button);
        EXPECT_EQ(NumbersOf(dialog.Working()), row.after);
        EXPECT_EQ(TextOf(dialog, kNumber[0]), row.firstRow);
        // The selection stays with the row and does not travel with the tool: before the sort the
        // first row held tool 3, afterwards the same row is current and holds tool 1.
        EXPECT_EQ(dialog.Working().current, 0);
        EXPECT_EQ(dialog.CurrentNumber(), 1);
    }
}

TEST(CDialogTools, TypedNumbersReadAsTheirDigits) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    CDialogTools dialog(Numbered({1, 2}), gCNCConfig, {}, {});
    // Whatever is not a digit is dropped, the minus sign too, so "A-12" reads as 12 and not as a
    // negative number.
    Type(dialog, kNumber[0], "T007");
    Type(dialog, kNumber[1], "A-12");
    // Choosing a row reads the typed fields back into the working table and writes them out again,
    // which is why the first number then shows as "T07".
    Click(dialog, kRowButton[1]);
    EXPECT_EQ(NumbersOf(dialog.Working()), (std::vector<int32_t>{7, 12}));
    EXPECT_EQ(TextOf(dialog, kNumber[0]), QStringLiteral("T07"));
}

// The feeds are named in the unit of the configuration the storage was opened with, whatever the
// active configuration's unit.
TEST(CDialogTools, TheFeedUnitIsTheStoragesConfigurations) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    gCNCConfig.feed_unit = 0;
    // The copy is taken while the unit is still 0 and then set to 2, so the two configurations
    // differ in the unit alone and the label tells which one was read.
    CNCConfig own = gCNCConfig;
    own.feed_unit = 2;
    CDialogTools dialog(Numbered({1}), own, {}, {});
    EXPECT_EQ(dialog.Control<QLabel>(kFeedXyUnit)->text().toStdString(), "mm/min");
    EXPECT_EQ(dialog.Control<QLabel>(kFeedZUnit)->text().toStdString(), "mm/min");
}

TEST(CDialogTools, ReadBackDerivesTheValuesOfTheTypeAndHidesRows) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    // Values come from the type as well as the fields. The ball cutter's radius is half its
    // diameter. The engraver's cutting length follows from diameter, angle and tip: (6 - 0.2) / 2
    // / tan(45 degrees) = 2.9. The drill ends with 2 flutes though 5 is typed. A value that does
    // not apply or is no number is stored as -9999, an empty flute count as -1.
    const struct {
        const char* name;
        int32_t type;
        std::array<const char*, 4> rows;
        const char* flutes;
        double D, r, L1;
        int32_t nz;
        bool xyFeedShown;
    } cases[] = {
        {"ball cutter", CNCToolBall, {"6", "20", "", "50"}, "2", 6.0, 3.0, 20.0, 2, true},
        {"engraver", CNCToolEngraver, {"6", "90", "0.2", "30"}, "1", 6.0, -9999.0, 2.9, 1, true},
        {"drill", CNCToolDrill, {"8", "30", "", "60"}, "5", 8.0, -9999.0, 30.0, 2, false},
        {"end mill without flutes", CNCToolEndMill, {"6", "20", "", "50"}, "", 6.0, -9999.0, 20.0, -1, true},
        {"a length that is no number",
         CNCToolEndMill,
         {"6", "abc", "", "50"},
         "4",
         6.0,
         -9999.0,
         -9999.0,
         4,
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CNCToolTable table = Numbered({1});
        table.tools[0].typ = row.type;
        table.SetCurrent(0);
        CDialogTools dialog(table, gCNCConfig, {}, {});
        for (size_t i = 0; i < 4; ++i) {
            // The type decides which dimension fields are shown; a hidden one is left alone, so
            // its entry in the case has no effect.
            if (!dialog.Control<QLineEdit>(kDimension[i])->isHidden())
                Type(dialog, kDimension[i], QString::fromLatin1(row.rows[i]));
        }
        Type(dialog, kFlutes, QString::fromLatin1(row.flutes));
        EXPECT_EQ(dialog.Control<QWidget>(kFeedXy)->isHidden(), !row.xyFeedShown);
        EXPECT_EQ(dialog.Control<QWidget>(kInfeedXy)->isHidden(), !row.xyFeedShown);
        // The read-back is asked for directly, because typing by program leaves no field and
        // presses no button. It must come before the tool is looked at.
        dialog.ReadRows();
        const CNCTool& tool = dialog.Working().tools[0];
        EXPECT_NEAR(tool.D, row.D, 1e-9);
        EXPECT_NEAR(tool.r, row.r, 1e-9);
        EXPECT_NEAR(tool.L1, row.L1, 1e-9);
        EXPECT_EQ(tool.nz, row.nz);
    }
}

TEST(CDialogTools, TypesTheListsDoNotOfferSurviveAReadBack) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    CNCToolTable table = Numbered({1, 2});
    table.tools[0].typ = CNCToolRoughing;
    table.tools[1].typ = CNCToolEdgeProbe;
    CDialogTools dialog(table, gCNCConfig, {}, {});
    // Two row changes and an explicit read-back give the dialog several chances to replace the
    // stored types by whatever the lists display. Both must survive until the user chooses a type.
    Click(dialog, kRowButton[0]);
    Click(dialog, kRowButton[1]);
    dialog.ReadRows();
    EXPECT_EQ(dialog.Working().tools[0].typ, CNCToolRoughing);
    EXPECT_EQ(dialog.Working().tools[1].typ, CNCToolEdgeProbe);
    Choose(dialog, kType[0], 2);
    EXPECT_EQ(dialog.Working().tools[0].typ, CNCToolEndMill) << "a type the user chose is taken";
}

TEST(CDialogTools, DuplicateNumbersAreRedAndRefusedWithRetryOrAbortOnly) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    ScriptedMessageService messages;
    messages.answers = {MessageAnswer::Retry};
    // The services come in a fixed order: dialog runner, messages, file dialogs, shell. Each test
    // passes the ones it uses and null for the rest.
    CDialogTools dialog(Numbered({5, 5, 6}), gCNCConfig, {}, {nullptr, &messages, nullptr, nullptr});
    // result() cannot tell an open dialog from a rejected one, since it starts out as Rejected.
    // The list of finished signals can: it stays empty while the dialog is open.
    std::vector<int> endings;
    QObject::connect(&dialog, &QDialog::finished, [&endings](int result) { endings.push_back(result); });
    // The rows are marked as soon as the dialog opens, before OK is pressed, and both tools that
    // share the number are red, not just the second.
    EXPECT_EQ(dialog.Control<CBkEdit>(kNumber[0])->BackgroundColour(), QColor(255, 32, 32));
    EXPECT_EQ(dialog.Control<CBkEdit>(kNumber[1])->BackgroundColour(), QColor(255, 32, 32));
    EXPECT_EQ(dialog.Control<CBkEdit>(kNumber[2])->BackgroundColour(), QColor(255, 255, 255));
    Click(dialog, kDialogOk);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::AbortRetry);
    EXPECT_EQ(messages.shown[0].id, 8855);
    EXPECT_TRUE(endings.empty()) << "Retry keeps the dialog open";
    // Neither the table nor the fields may change through the refusal: the user gets the numbers
    // back as they were, to correct them.
    EXPECT_EQ(NumbersOf(dialog.Working()), (std::vector<int32_t>{5, 5, 6}));
    EXPECT_EQ(TextOf(dialog, kNumber[1]), QStringLiteral("T05"));

    // The next refusal is answered with Abort, which closes the dialog as Cancel would, although
    // it was OK that was pressed.
    messages.answers = {MessageAnswer::Abort};
    Click(dialog, kDialogOk);
    EXPECT_EQ(endings, std::vector<int>{QDialog::Rejected});
}

// A name the technology file could not hold (a tab pasted into the field) is refused at OK with
// the tool it belongs to, like a number given twice; a name with brackets passes as it is.
TEST(CDialogTools, ANameThatCannotBeStoredIsRefusedWithRetryOrAbortOnly) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    ScriptedMessageService messages;
    messages.answers = {MessageAnswer::Retry};
    CDialogTools dialog(Numbered({5, 6}), gCNCConfig, {}, {nullptr, &messages, nullptr, nullptr});
    Type(dialog, kName[0], QStringLiteral("Mill (6 mm)"));
    Type(dialog, kName[1], QStringLiteral("Tab\there"));
    Click(dialog, kDialogOk);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::AbortRetry);
    EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(CncDialogStringId::ToolNameNotStorable));
    // The message names the tool by number and shows the tab as a blank, so the line of the list
    // stays readable.
    EXPECT_NE(messages.shown[0].text.find("- T06 Tab here\n"), std::string::npos) << messages.shown[0].text;
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // With the tab replaced by a blank nothing is left to object to, and the same OK now goes
    // through. The name with brackets was stored unchanged.
    Type(dialog, kName[1], QStringLiteral("Tab here"));
    Click(dialog, kDialogOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Working().tools[0].name, "Mill (6 mm)");
}

TEST(CDialogTools, OtherProblemsMayBeIgnored) {
    const ToolTableScope scope;
    ScriptedMessageService messages;
    messages.answers = {MessageAnswer::Ignore};
    // The number 0 is the problem reported here. It is given just once, so it does not count as a
    // duplicate and the user may keep it.
    CNCToolTable table = Numbered({0, 2});
    CDialogTools dialog(table, gCNCConfig, {}, {nullptr, &messages, nullptr, nullptr});
    Click(dialog, kDialogOk);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::AbortRetryIgnore);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// "Calculate Cutting Parameter..." hands the calculator the chosen material only: without one
// (none chosen, or a name the list lacks) it computes nothing, never with the list's first
// material in its place.
TEST(CDialogTools, CalculateWithoutAMaterialComputesNothing) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    gToolTable.materials.materials = {CuttingMaterial("Alu"), CuttingMaterial("Brass")};
    // The two speeds must differ: a calculator that fell back on the first material would show
    // "200.0000", which none of the cases expects.
    gToolTable.materials.materials[1].vc = 150.0;
    const struct {
        const char* material;
        QString vc; // as the calculator shows it
    } cases[] = {
        {"- ? -", QStringLiteral("- ? -")},
        {"Gold", QStringLiteral("- ? -")},
        {"Brass", QStringLiteral("150.0000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        CNCToolTable table = Numbered({1});
        table.materials = gToolTable.materials;
        table.SetCurrent(0);
        ToolStorageOptions options;
        options.material = c.material;
        QString shown;
        ScriptedDialogRunner runner;
        // The field is read inside the script, while the calculator still exists. Returning
        // Rejected makes the storage treat the calculation as cancelled.
        runner.script = [&shown](QDialog& dialog) {
            if (auto* calc = dynamic_cast<CDialogMillCalc*>(&dialog))
                shown = TextOf(*calc, MillCalcControl::kVc);
            return static_cast<int>(QDialog::Rejected);
        };
        CDialogTools dialog(table, gCNCConfig, options, {&runner, nullptr, nullptr, nullptr});
        Click(dialog, kCalculate);
        // The calculator opens in each case, also without a material; it then just shows the
        // placeholder.
        EXPECT_EQ(runner.runs, 1);
        EXPECT_EQ(shown, c.vc);
    }
}

TEST(CDialogTools, ThirteenToolsScrollOneRowPerNotch) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    CNCToolTable table = Numbered({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    CDialogTools dialog(table, gCNCConfig, {}, {});
    const QScrollBar* bar = dialog.Control<QScrollBar>(kScrollBar);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->minimum(), 0);
    // Twelve rows are visible, so thirteen tools leave one step to scroll: 13 - 12 = 1.
    EXPECT_EQ(bar->maximum(), 1);
    // The second turn in each direction checks the ends: at 1 and at 0 another notch leaves the
    // view where it is.
    const struct {
        int delta;
        int top;
    } steps[] = {{-120, 1}, {-120, 1}, {120, 0}, {120, 0}};
    for (const auto& step : steps) {
        // A turn over a row's field reaches the dialog (an edit leaves the wheel to its parent).
        Turn(dialog, step.delta);
        EXPECT_EQ(dialog.Rows().Pager().Top(), step.top);
        EXPECT_EQ(bar->value(), step.top);
        EXPECT_EQ(TextOf(dialog, kNumber[0]), QString::asprintf("T%02d", step.top + 1));
    }
}

TEST(CDialogTools, TheWheelOverAFocusedTypeListChangesNothing) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    // Thirteen tools leave the table one row to scroll, so a top row still at 0 shows that the
    // list did not pass the wheel on to the dialog either.
    CDialogTools dialog(Numbered({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), gCNCConfig, {}, {});
    auto* list = dialog.Control<CToolComboBox>(kType[2]);
    ASSERT_NE(list, nullptr);
    const int before = list->currentIndex();
    // Two notches one way: a list that took them would show another type.
    Turn(*list, -120);
    Turn(*list, -120);
    EXPECT_EQ(list->currentIndex(), before);
    EXPECT_EQ(dialog.Working().tools[2].typ, CNCToolEndMill);
    EXPECT_EQ(dialog.Rows().Pager().Top(), 0);
}

TEST(CDialogTools, ACurrentToolFurtherDownOpensInTheSeventhRow) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    CNCToolTable table = Numbered({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    table.SetCurrent(10);
    CDialogTools dialog(table, gCNCConfig, {}, {});
    // The current tool at index 10 is placed in visible row 6, which puts the top at 10 - 6 = 4.
    // With twenty tools the top could go up to 8, so the end of the table does not interfere.
    EXPECT_EQ(dialog.Rows().Pager().Top(), 4);
    EXPECT_TRUE(dialog.Control<QAbstractButton>(kRowButton[6])->isChecked());
    EXPECT_EQ(TextOf(dialog, kNumber[6]), QStringLiteral("T11"));
}

// Opened with no tool current, the storage shows the first tool: its row marked, its parameter
// area with labels, values and caption; a later click on another row still moves the selection.
TEST(CDialogTools, OpenedWithoutACurrentToolItShowsTheFirst) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    const struct {
        const char* name;
        int32_t toolNumber;
    } rows[] = {
        {"the menu keeps the table's, which has none", -1},
        {"a page without a tool", 0},
        {"a page whose tool the table lacks", 99},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CNCToolTable table = Numbered({4, 2});
        // The first tool gets a diameter of its own; the other keeps 6, so "8.0000" in the field
        // can come from the first tool alone.
        table.tools[0].D = 8.0;
        // The case is meaningful just as long as the table itself has no current tool, so the test
        // stops here if that changes.
        ASSERT_EQ(table.current, -1);
        ToolStorageOptions options;
        options.toolNumber = row.toolNumber;
        CDialogTools dialog(table, gCNCConfig, options, {});
        EXPECT_EQ(dialog.Working().current, 0);
        EXPECT_EQ(dialog.CurrentNumber(), 4);
        EXPECT_TRUE(dialog.Control<QAbstractButton>(kRowButton[0])->isChecked());
        EXPECT_FALSE(dialog.Control<QAbstractButton>(kRowButton[1])->isChecked());
        EXPECT_TRUE(dialog.Control<QGroupBox>(kParameterGroup)->title().startsWith("T04: "))
            << dialog.Control<QGroupBox>(kParameterGroup)->title().toStdString();
        EXPECT_EQ(dialog.Control<QLabel>(kDimensionLabel[0])->text(), QStringLiteral("Diameter D"));
        EXPECT_EQ(TextOf(dialog, kDimension[0]), QStringLiteral("8.0000"));
        EXPECT_FALSE(dialog.Control<QLabel>(kDimensionLabel[0])->isHidden());
        // The fallback to the first tool applies at opening and must not hold the selection
        // afterwards.
        Click(dialog, kRowButton[1]);
        EXPECT_EQ(dialog.CurrentNumber(), 2);
    }
    CDialogTools empty(CNCToolTable{}, gCNCConfig, {}, {});
    EXPECT_EQ(empty.Working().current, -1) << "an empty table has no tool to show";
}

TEST(CDialogTools, TheOpenersToolIsFoundByItsNumberNotItsPosition) {
    const ToolTableScope scope;
    ToolStorageOptions options;
    // Tool 2 stands third, so it is found at index 2. Taken as a position counted from one, the 2
    // would lead to tool 1.
    options.toolNumber = 2;
    CDialogTools dialog(Numbered({3, 1, 2}), gCNCConfig, options, {});
    EXPECT_EQ(dialog.Working().current, 2);
    EXPECT_EQ(dialog.CurrentNumber(), 2);
}

// The image as plain opaque pixels, so a picture compares equal whatever format it was kept in.
QImage Pixels(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST(ToolTypePicture, EveryTypeHasAPictureOfItsOwn) {
    const QSize size(120, 144);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(Qt::white);
    std::vector<QImage> pictures;
    // Each picture is compared with those of all lower types, so after the loop every pair of
    // types has been checked once. Drawing each type twice also shows that the result depends on
    // nothing but type and size.
    for (int32_t type = 0; type < kCNCToolTypeCount; ++type) {
        SCOPED_TRACE(type);
        const QImage picture = Pixels(ToolTypePicture(type, size));
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(picture, Pixels(ToolTypePicture(type, size))) << "the same type draws the same picture";
        EXPECT_NE(picture, blank) << "something is drawn";
        for (size_t other = 0; other < pictures.size(); ++other)
            EXPECT_NE(picture, pictures[other]) << "looks like type " << other;
        pictures.push_back(picture);
    }
    // One code lies below the range and one is a positive code without a type of its own; both
    // must give the picture of type 0.
    for (const int32_t code : {-1, 15}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Pixels(ToolTypePicture(code, size)), pictures[0])
            << "an unknown code shows the unknown type";
    }
    // A default QSize is not a valid size, so there is no area to draw on and the result is a null
    // picture, not a crash.
    EXPECT_TRUE(ToolTypePicture(CNCToolDrill, QSize()).isNull());
}

TEST(ToolTypePicture, TheDrawingIsCentredInAFrameOfAnotherShape) {
    // Twice as wide as the drawing's own shape: the drawing keeps its aspect and leaves a white
    // margin on both sides, the same on the left as on the right.
    const QImage picture = Pixels(ToolTypePicture(CNCToolFaceMill, QSize(240, 120)));
    const auto columnIsWhite = [&picture](int x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
        return true;
    };
    int left = 0;
    while (left < picture.width() && columnIsWhite(left))
        ++left;
    int right = picture.width() - 1;
    while (right >= 0 && columnIsWhite(right))
        --right;
    // For an entirely white picture the scans would end at 240 on the left and -1 on the right;
    // the check stops the test before such margins are taken for a result.
    ASSERT_LT(left, right);
    // At a height of 120 the drawing is 100 wide, which leaves (240 - 100) / 2 = 70 on each side.
    // The bound of 60 leaves room for soft edges, yet a stretched or shifted drawing would miss
    // it.
    EXPECT_GT(left, 60) << "the 100 x 120 drawing is 100 wide at this height";
    EXPECT_GT(picture.width() - 1 - right, 60);
}

TEST(CDialogTools, ThePictureFrameShowsTheCurrentToolsType) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    CNCToolTable table = Numbered({1, 2});
    table.tools[1].typ = CNCToolDrill;
    table.SetCurrent(0);
    CDialogTools dialog(table, gCNCConfig, {}, {});
    const QLabel* frame = dialog.Control<QLabel>(kPicture);
    const auto shown = [frame] { return Pixels(frame->pixmap().toImage()); };
    // The expected picture is drawn at the frame's own size, since one of another size would
    // differ in every comparison.
    const auto pictureOf = [frame](int32_t type) { return Pixels(ToolTypePicture(type, frame->size())); };
    ASSERT_FALSE(frame->pixmap().isNull());
    EXPECT_EQ(shown(), pictureOf(CNCToolEndMill));

    Click(dialog, kRowButton[1]);
    EXPECT_EQ(shown(), pictureOf(CNCToolDrill)) << "another row, another type";
    // The type code serves as the list index, which works for the ball cutter because its entry
    // stands at the position of its code.
    Choose(dialog, kType[1], CNCToolBall);
    EXPECT_EQ(dialog.Working().tools[1].typ, CNCToolBall);
    EXPECT_EQ(shown(), pictureOf(CNCToolBall)) << "the type chosen in the row's list";
    Click(dialog, kRowButton[0]);
    EXPECT_EQ(shown(), pictureOf(CNCToolEndMill));

    // Deleting the current tool leaves none selected, though the other tool remains in the table,
    // so the frame has to be cleared.
    Click(dialog, kDelete);
    EXPECT_TRUE(frame->pixmap().isNull()) << "no current tool, no picture";
}

TEST(CDialogTools, CancelOfTheStorageUndoesWhatTheNestedMaterialListConfirmed) {
    const ToolTableScope scope;
    const std::string firstBefore = gToolTable.materials.materials.at(0).name;
    ScriptedDialogRunner runner;
    // One script serves both dialogs and runs nested: the click on the material editor makes the
    // storage call the runner again before the click returns. The type of the dialog tells which
    // of the two is being worked.
    runner.script = [](QDialog& dialog) {
        if (auto* storage = dynamic_cast<CDialogTools*>(&dialog)) {
            Click(*storage, ToolStorageControl::kMaterialEditor);
            // After OK in the nested list the storage's working table and its material box both
            // have the new name. The first material is entry 1 of the box, after the entry for
            // none.
            EXPECT_EQ(storage->Working().materials.materials[0].name, "Renamed");
            EXPECT_EQ(storage->Control<QComboBox>(ToolStorageControl::kMaterial)->itemText(1),
                      QStringLiteral("Renamed"));
            Click(*storage, kDialogCancel);
        } else if (auto* materials = dynamic_cast<CDialogMaterial*>(&dialog)) {
            Click(*materials, MaterialControl::kFirstSelector);
            Type(*materials, MaterialControl::kFirstName, "Renamed");
            Click(*materials, kDialogOk);
        }
        return dialog.result();
    };
    EXPECT_FALSE(
        RunToolStorage(gToolTable, gCNCConfig, {}, {&runner, nullptr, nullptr, nullptr}).has_value());
    EXPECT_EQ(runner.runs, 2);
    // The rename was confirmed in the inner dialog, but into the storage's working copy alone; the
    // global table would change only through a result of the storage, and Cancel gives none.
    EXPECT_EQ(gToolTable.materials.materials.at(0).name, firstBefore);
}

// The material list opened from a tool storage shows the process relays of the storage's
// configuration (an editor's copy), not those of the configuration in use.
TEST(CDialogTools, TheNestedMaterialListShowsTheRelaysOfTheStoragesConfiguration) {
    const ToolTableScope scope;
    // The two configurations are set exactly opposite: relay 2 alone here, relay 1 alone in the
    // editor's. Whichever the list reads, the buttons give it away.
    gCNCConfig.process1 = false;
    gCNCConfig.process2 = true;
    gCNCConfig.name_process2 = "Mist";
    CNCConfig editors;
    editors.process1 = true;
    editors.name_process1 = "Vacuum";
    editors.process2 = false;
    ScriptedDialogRunner runner;
    // The checks sit in a branch of the script that would be skipped silently if the list did not
    // open, so the test also requires that it was reached.
    bool listShown = false;
    runner.script = [&](QDialog& dialog) {
        if (auto* storage = dynamic_cast<CDialogTools*>(&dialog)) {
            Click(*storage, ToolStorageControl::kMaterialEditor);
            Click(*storage, kDialogCancel);
        } else if (auto* materials = dynamic_cast<CDialogMaterial*>(&dialog)) {
            listShown = true;
            const auto* first = materials->Control<QAbstractButton>(MaterialControl::kProcess1);
            const auto* second = materials->Control<QAbstractButton>(MaterialControl::kProcess2);
            EXPECT_NE(first, nullptr);
            EXPECT_NE(second, nullptr);
            // A fatal ASSERT cannot be used in a lambda that returns a value, so the pointers are
            // checked with EXPECT and guarded by hand.
            if (first != nullptr && second != nullptr) {
                // isVisibleTo answers as if the dialog were on screen, and takes hidden containers
                // between it and the button into account.
                EXPECT_TRUE(first->isVisibleTo(materials));
                EXPECT_TRUE(first->text().contains(QStringLiteral("Vacuum"))) << first->text().toStdString();
                EXPECT_FALSE(second->isVisibleTo(materials));
            }
            Click(*materials, kDialogCancel);
        }
        return dialog.result();
    };
    EXPECT_FALSE(RunToolStorage(gToolTable, editors, {}, {&runner, nullptr, nullptr, nullptr}).has_value());
    EXPECT_TRUE(listShown);
}

TEST(TechnologyCommands, TheMenusToolStorageOpensWithTheActiveDrawingsMaterial) {
    const ToolTableScope scope;
    using namespace ToolStorageControl;
    gToolTable.materials.materials = {CuttingMaterial("Alu"), CuttingMaterial("Brass")};
    CNCTool tool = MakeTool(1, "Mill", CNCToolEndMill, 6.0);
    // The tool has a different speed for each material, so the speed field shows whose data were
    // loaded: 12000 for Brass, 8000 for Alu.
    tool.materials = {RoughData("Alu", 8000.0, 2.0, 1.0), RoughData("Brass", 12000.0, 2.0, 1.0)};
    gToolTable.tools = {tool};
    gToolTable.SetCurrent(0);
    // RunFrameDialog is handed no registry, so the openers have to be entered in the program's own
    // before the first command runs.
    RegisterTechnologyDialogs(FrameDialogRegistry::Program());

    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    MemoryClipboardService clipboard;
    QuillmarDoc drawing{messages};
    drawing.SetMaterial("Brass");
    const struct {
        const char* name;
        CommandId command;
        QuillmarDoc* document;
        const char* material;
        const char* speed;
    } cases[] = {
        {"storage over a drawing", CommandId::ToolStorage, &drawing, "Brass", "12000"},
        {"storage without a drawing", CommandId::ToolStorage, nullptr, "- ? -", "- ? -"},
        {"the changer's storage over a drawing", CommandId::ToolChanger, &drawing, "Brass", "12000"},
    };
    gCNCConfig.use_changer = true;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedDialogRunner runner;
        // Both are filled by the script when a storage opens. If none does, they stay empty and
        // the expectations after the run fail.
        std::string material;
        QString speed;
        runner.script = [&](QDialog& dialog) {
            if (auto* storage = dynamic_cast<CDialogTools*>(&dialog)) {
                material = storage->MaterialName();
                EXPECT_EQ(storage->Control<QComboBox>(kMaterial)->currentText().toStdString(), row.material);
                speed = TextOf(*storage, kSpeed);
            } else if (auto* changer = dynamic_cast<CDialogToolChanger*>(&dialog)) {
                // The storage opened from the changer comes back to this same script as a nested
                // run and must carry the drawing's material along.
                Click(*changer, ToolChangerControl::kToolStorage);
            }
            return int(QDialog::Rejected);
        };
        const CommandServices services{messages, files, clipboard, &runner};
        RunFrameDialog(CommandCall{row.command, {}, nullptr, row.document, nullptr, &services});
        EXPECT_EQ(material, row.material);
        EXPECT_EQ(speed, QString::fromLatin1(row.speed)) << "the tool's cutting data for that material";
    }
}

TEST(CDialogTools, CsvExportAndImportGoThroughTheFileServiceAndReportFailures) {
    const ToolTableScope scope;
    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    const std::string folder = testing::TempDir();
    const std::string good = folder + "/tools-export.csv";
    // The two exports take the answers in turn. The second path lies in a folder that does not
    // exist, so the file cannot be created.
    files.answers = {good, folder + "/missing/none.csv"};
    CDialogTools dialog(Numbered({1, 2}), gCNCConfig, {}, {nullptr, &messages, &files, nullptr});
    Click(dialog, ToolStorageControl::kCsvExport);
    Click(dialog, ToolStorageControl::kCsvExport);
    // Two exports and a single message: the successful one stays silent.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(CncDialogStringId::StorageCsvExportFailed));

    CDialogTools other(CNCToolTable{}, gCNCConfig, {}, {nullptr, &messages, &files, nullptr});
    // The import reads the file written by the first export, so that export has to come first. It
    // starts from an empty table, which makes the count of 2 the tools of the file.
    files.answers = {good};
    Click(other, ToolStorageControl::kCsvImport);
    EXPECT_EQ(other.Working().Count(), 2);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(CDialogTools, TheToolShopButtonOpensTheVendorsPageOnly) {
    // Without a vendor that has a shop the address is empty, even if one is configured. Otherwise
    // a configured address is used when it starts with https; an empty one, plain http or a file
    // path gives way to the default.
    const ToolTableScope scope;
    const struct {
        const char* vendor;
        const char* configured;
        std::string address;
    } addresses[] = {
        {"QRV", "", ""},
        {"", "https://shop.example/tools", ""},
        {"VLM", "", std::string(kDefaultToolShopAddress)},
        {"VLM", "https://shop.example/tools", "https://shop.example/tools"},
        {"VLM", "http://shop.example/tools", std::string(kDefaultToolShopAddress)},
        {"VLM", "file:///etc/passwd", std::string(kDefaultToolShopAddress)},
    };
    for (const auto& row : addresses) {
        SCOPED_TRACE(std::string(row.vendor) + " " + row.configured);
        EXPECT_EQ(ToolShopAddress(row.vendor, row.configured), row.address);
    }
    const std::string address = ToolShopAddress("VLM");
    ASSERT_TRUE(address.starts_with("https://")) << address;

    ScriptedShellService shell;
    ScriptedMessageService messages;
    CDialogTools without(Numbered({1}), gCNCConfig, {}, {nullptr, &messages, nullptr, &shell});
    // An empty address in the options hides the button, so the user is not offered a page that
    // cannot be opened.
    EXPECT_TRUE(without.Control<QWidget>(ToolStorageControl::kToolShop)->isHidden());

    ToolStorageOptions options;
    options.toolShopAddress = address;
    CDialogTools vendor(Numbered({1}), gCNCConfig, options, {nullptr, &messages, nullptr, &shell});
    EXPECT_FALSE(vendor.Control<QWidget>(ToolStorageControl::kToolShop)->isHidden());
    Click(vendor, ToolStorageControl::kToolShop);
    EXPECT_EQ(shell.opened, std::vector<std::string>{address});
    EXPECT_TRUE(messages.shown.empty());
    // An opener that ends failing (no web browser), and one that cannot be started, each name
    // the shop's address.
    shell.EndOpenersFailing();
    // From here on the shell cannot start an opener at all. The failure set up just before belongs
    // to the first click, which had started one.
    shell.starts = false;
    Click(vendor, ToolStorageControl::kToolShop);
    ASSERT_EQ(messages.shown.size(), 2u);
    const std::string failed = FormatText(std::string(AppText(AppStringId::AddressNotOpened)).c_str(), address.c_str());
    const std::string missing =
        FormatText(std::string(AppText(AppStringId::AddressOpenerMissing)).c_str(), address.c_str());
    // The messages come in the order of the events: first the opener that started and ended
    // failing, then the one that could not be started.
    EXPECT_EQ(messages.shown[0].text, failed);
    EXPECT_EQ(messages.shown[1].text, missing);
    // The comparison above would also hold if the text had no place for the address, so its
    // presence is checked on its own.
    EXPECT_NE(failed.find(address), std::string::npos);
}

TEST(TechnologyCommands, TheMenusToolShopOpensTheConfiguredAddress) {
    const ToolTableScope scope;
    // A registry of its own keeps this test independent of what others have entered in the
    // program's.
    FrameDialogRegistry registry;
    RegisterTechnologyDialogs(registry);
    const FrameDialogOpener* open = registry.Find(CommandId::ToolStorage);
    // The pointer is dereferenced for the call below, so the test must stop here if no opener is
    // registered for the command.
    ASSERT_NE(open, nullptr);
    ScriptedShellService shell;
    ScriptedDialogRunner runner;
    runner.script = [](QDialog& dialog) {
        Click(static_cast<ControlDialog&>(dialog), ToolStorageControl::kToolShop);
        return int(QDialog::Rejected);
    };
    FrameDialogCall call;
    call.runner = &runner;
    call.shell = &shell;
    call.vendorCode = "VLM";
    call.toolShopAddress = "https://shop.example/tools";
    (*open)(call);
    // The configured address starts with https and is therefore opened as it stands, in place of
    // the vendor's default.
    EXPECT_EQ(shell.opened, std::vector<std::string>{"https://shop.example/tools"});
}

} // namespace
