// The plunge strategy dialog: its ranges and defaults as plain rules, and the dialog worked by
// control id on the offscreen platform with a 6 mm tool.
#include <gtest/gtest.h>

#include <string>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "app/DialogTable.h"
#include "cncconfig/CNCMachiningParams.h"
#include "dialogs/cnc/CDialogCNCPlunge.h"
#include "platform/DialogRunner.h"

namespace {

constexpr double kTool = 6.0;
// 15 is 1 + 2 + 4 + 8, so with this mask no strategy is held back. Of these bits, 8 is the
// swinging one that a later test reads back.
constexpr int32_t kAllModes = 15;

TEST(PlungeLimits, HoldEntriesToTheirRangesRelativeToTheToolDiameter) {
    // Each row carries the function to call as a pointer, so both limits of the form (entry,
    // diameter) share one loop. The swing length has 0.05 D as its lower bound but a fixed upper
    // bound, which is why 50 stays with a 6 mm tool.
    const struct {
        const char* name;
        double (*limit)(double, double);
        double entry;
        double expected;
    } rows[] = {
        {"helix wider than the tool: 0.95 D", &LimitHelixDiameter, 10.0, 5.7},
        {"helix too narrow: 0.05 D", &LimitHelixDiameter, 0.1, 0.3},
        {"helix within the range", &LimitHelixDiameter, 4.0, 4.0},
        {"helix at 0.95 D stays", &LimitHelixDiameter, 5.7, 5.7},
        {"swing length too short: 0.05 D", &LimitSwingLength, 0.2, 0.3},
        {"swing length longer than the tool stays", &LimitSwingLength, 50.0, 50.0},
        {"swing length capped at 1e8", &LimitSwingLength, 1e9, 1e8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(row.limit(row.entry, kTool), row.expected);
    }
    // The angle limit takes no diameter and so stands outside the table: entries are held to 1 to
    // 89 degrees for any tool.
    EXPECT_DOUBLE_EQ(LimitPlungeAngle(0.0), 1.0);
    EXPECT_DOUBLE_EQ(LimitPlungeAngle(120.0), 89.0);
    EXPECT_DOUBLE_EQ(LimitPlungeAngle(12.5), 12.5);
}

TEST(PlungeDefaults, AChosenStrategyFillsOnlyItsValuesNotSet) {
    // The rows fill PlungeBlock by position, and the last row relies on its final three values
    // being dhelix, length and angle; reordering the struct's fields would silently change what it
    // tests. The empty braces must give values that are not set, since the vertical row expects
    // CNCUndefined back.
    const struct {
        const char* name;
        CNCPlungeMode mode;
        PlungeBlock before;
        double angle;
        double dhelix;
        double length;
    } rows[] = {
        {"vertical needs nothing", CNCPlungeMode::Vertical, {}, CNCUndefined, CNCUndefined, CNCUndefined},
        {"helix: angle 5, diameter 0.8 D", CNCPlungeMode::Helix, {}, 5.0, 4.8, CNCUndefined},
        {"ramp: angle 5", CNCPlungeMode::Ramp, {}, 5.0, CNCUndefined, CNCUndefined},
        {"swinging: angle 5, length D", CNCPlungeMode::Swinging, {}, 5.0, CNCUndefined, 6.0},
        {"set values stay", CNCPlungeMode::Helix, {10, 0.5, 1, 2.0, 7.0, 30.0}, 30.0, 2.0, 7.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlungeBlock block = row.before;
        // The strategy is passed as a bit and the block is changed in place. For helix with D = 6,
        // angle becomes 5 and dhelix 0.8 * 6 = 4.8, while length keeps CNCUndefined because helix
        // does not use it.
        ApplyStrategyDefaults(block, PlungeBit(row.mode), kTool);
        EXPECT_DOUBLE_EQ(block.angle, row.angle);
        EXPECT_DOUBLE_EQ(block.dhelix, row.dhelix);
        EXPECT_DOUBLE_EQ(block.length, row.length);
    }
}

TEST(PlungeBlock, CarriesExactlyThePlungeValuesOfTheMachiningParameters) {
    CNCMachiningParams params;
    params.bstep = 12.0;
    params.mstart = 1.5;
    params.entryMode = 4;
    params.diameter = 3.0;
    params.length = 9.0;
    params.angle = 7.0;
    const PlungeBlock block = PlungeBlock::From(params);
    // This object starts from the defaults, so the figures found in it afterwards can only have
    // come through the block.
    CNCMachiningParams other;
    block.StoreIn(other);
    EXPECT_TRUE(other.Equals(params));
    EXPECT_EQ(other.entryMode, 4);
    EXPECT_DOUBLE_EQ(other.diameter, 3.0);
    EXPECT_DOUBLE_EQ(other.length, 9.0);
}

// The dialog as a user works it.
struct PlungeDialog {
    CDialogCNCPlunge dialog;

    PlungeDialog(const PlungeBlock& block, int32_t mask = kAllModes) : dialog(kTool, block, mask) {
        // Shown at once, because isVisible() is false for every child of a window that is not
        // shown, and the simulated mouse and keys are meant for a window on screen.
        dialog.show();
    }
    void Click(int id) { QTest::mouseClick(dialog.Control<QAbstractButton>(id), Qt::LeftButton); }
    // Selecting everything first makes the keys replace the formatted text instead of adding to
    // it. The field must belong to the chosen strategy, since a disabled widget ignores key
    // events.
    void Type(int id, const char* text) {
        QLineEdit* edit = dialog.Control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    std::string Text(int id) const { return dialog.Control<QLineEdit>(id)->text().toStdString(); }
    bool Enabled(int id) const { return dialog.Control<QWidget>(id)->isEnabled(); }
    bool Checked(int id) const { return dialog.Control<QAbstractButton>(id)->isChecked(); }
    bool Shown(int id) const { return dialog.Control<QWidget>(id)->isVisible(); }
    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value. The
    // returned reference must not be used after this helper, which owns the dialog, is gone.
    const PlungeBlock& Ok() {
        Click(kDialogOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.Block();
    }
};

// Sets the mode alone, so the values of the chosen strategy start out not set and the dialog has
// to supply them.
PlungeBlock WithMode(CNCPlungeMode mode) {
    PlungeBlock block;
    block.mode = PlungeBit(mode);
    return block;
}

TEST(CDialogCNCPlunge, OkStoresEntriesHeldToTheirRanges) {
    const struct {
        const char* name;
        CNCPlungeMode mode;
        int field;
        const char* typed;
        // A pointer to member names the value to read back. Fields 1385, 1386 and 1329 belong to
        // three strategies, yet all of them are read back from the one angle.
        double PlungeBlock::*value;
        double stored;
    } rows[] = {
        {"helix diameter 10", CNCPlungeMode::Helix, 1869, "10", &PlungeBlock::dhelix, 5.7},
        {"helix diameter 0.1", CNCPlungeMode::Helix, 1869, "0.1", &PlungeBlock::dhelix, 0.3},
        {"helix diameter typed negative is a magnitude", CNCPlungeMode::Helix, 1869, "-2",
         &PlungeBlock::dhelix, 2.0},
        {"ramp angle 0", CNCPlungeMode::Ramp, 1386, "0", &PlungeBlock::angle, 1.0},
        {"ramp angle 120", CNCPlungeMode::Ramp, 1386, "120", &PlungeBlock::angle, 89.0},
        {"helix angle 0", CNCPlungeMode::Helix, 1385, "0", &PlungeBlock::angle, 1.0},
        {"swing angle 120", CNCPlungeMode::Swinging, 1329, "120", &PlungeBlock::angle, 89.0},
        {"swing length 0.1", CNCPlungeMode::Swinging, 1331, "0.1", &PlungeBlock::length, 0.3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row keeps one entry from carrying over into the next.
        PlungeDialog plunge(WithMode(row.mode));
        plunge.Type(row.field, row.typed);
        // No Enter is sent after typing, so OK itself has to see that the last entry reaches the
        // block, held to its range: 10 typed as helix diameter is stored as 5.7.
        EXPECT_DOUBLE_EQ(plunge.Ok().*row.value, row.stored);
    }
}

TEST(CDialogCNCPlunge, ChoosingAStrategyShowsDefaultsForValuesNotSet) {
    PlungeDialog plunge(WithMode(CNCPlungeMode::Vertical));
    EXPECT_TRUE(plunge.Checked(1921));
    EXPECT_FALSE(plunge.Enabled(1869));
    EXPECT_EQ(plunge.Text(1869), "- ? -");
    EXPECT_EQ(plunge.Text(1385), "- ? -");

    plunge.Click(1904);
    EXPECT_TRUE(plunge.Checked(1904));
    EXPECT_FALSE(plunge.Checked(1921));
    EXPECT_TRUE(plunge.Enabled(1869));
    EXPECT_EQ(plunge.Text(1869), "4.80");
    EXPECT_EQ(plunge.Text(1385), "5.00");
    EXPECT_TRUE(plunge.Shown(1914));
    EXPECT_FALSE(plunge.Shown(1918));
    EXPECT_FALSE(plunge.Shown(1913));
    EXPECT_TRUE(plunge.Shown(1917));

    // Switching to swinging supplies the length D = 6. The helix field goes back to the mark for
    // no value, although the block still holds the 4.8, as the check after OK shows.
    plunge.Click(1906);
    EXPECT_EQ(plunge.Text(1331), "6.000");
    EXPECT_FALSE(plunge.Enabled(1869));
    EXPECT_EQ(plunge.Text(1869), "- ? -");

    const PlungeBlock& block = plunge.Ok();
    EXPECT_EQ(block.mode, 8);
    EXPECT_DOUBLE_EQ(block.length, 6.0);
    EXPECT_DOUBLE_EQ(block.dhelix, 4.8);
    EXPECT_DOUBLE_EQ(block.angle, 5.0);
}

TEST(CDialogCNCPlunge, TheAngleIsOneValueForTheThreeStrategies) {
    PlungeDialog plunge(WithMode(CNCPlungeMode::Ramp));
    // 12 differs from the default of 5, so finding it in the swinging field proves that the typed
    // angle was taken over before the strategy changed.
    plunge.Type(1386, "12");
    plunge.Click(1906);
    EXPECT_EQ(plunge.Text(1329), "12.00");
    EXPECT_EQ(plunge.Text(1386), "- ? -");
}

TEST(CDialogCNCPlunge, TheMaskEnablesRadiosButAStrategyOutsideItStillShows) {
    // Helix and ramp allowed; the block plunges swinging.
    PlungeDialog plunge(WithMode(CNCPlungeMode::Swinging),
                        PlungeBit(CNCPlungeMode::Helix) | PlungeBit(CNCPlungeMode::Ramp));
    EXPECT_FALSE(plunge.Enabled(1921));
    EXPECT_TRUE(plunge.Enabled(1904));
    EXPECT_TRUE(plunge.Enabled(1905));
    EXPECT_FALSE(plunge.Enabled(1906));
    // The mask decides which radios can be clicked, not which one is checked: swinging stays
    // checked on a disabled radio, and its length field can still be edited.
    EXPECT_TRUE(plunge.Checked(1906));
    EXPECT_TRUE(plunge.Enabled(1331));
}

TEST(CDialogCNCPlunge, AModeThatIsNoStrategyShowsNoneAndComesBackUnchanged) {
    PlungeBlock block;
    // 3 is two bits at once, 1 and 2, so it matches none of the four radios.
    block.mode = 3;
    PlungeDialog plunge(block);
    for (const int radio : {1921, 1904, 1905, 1906}) {
        SCOPED_TRACE(radio);
        EXPECT_FALSE(plunge.Checked(radio));
    }
    for (const int field : {1385, 1869, 1386, 1329, 1331}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(plunge.Enabled(field));
    }
    const PlungeBlock& result = plunge.Ok();
    EXPECT_EQ(result.mode, 3);
    // The block left the angle not set, yet it comes back as 5.0; the mode and bstep come back as
    // they were given.
    EXPECT_DOUBLE_EQ(result.angle, 5.0);
    EXPECT_DOUBLE_EQ(result.bstep, block.bstep);
}

// Answers a dialog by clicking one of its buttons.
class ClickingRunner : public DialogRunner {
public:
    explicit ClickingRunner(int button) : button_(button) {}
    // Stands in for a modal run: it shows the dialog, types and clicks, then returns the result
    // the click has set. The cast is unchecked, so only a ControlDialog may be passed, and field
    // 1386 takes the keys only when the block's mode is ramp.
    int Run(QDialog& dialog) override {
        auto& controls = static_cast<ControlDialog&>(dialog);
        controls.show();
        QLineEdit* angle = controls.Control<QLineEdit>(1386);
        angle->setFocus();
        angle->selectAll();
        QTest::keyClicks(angle, "30");
        QTest::mouseClick(controls.Control<QAbstractButton>(button_), Qt::LeftButton);
        return dialog.result();
    }

private:
    int button_;
};

TEST(RunPlungeDialog, OkGivesTheEditedBlockCancelNothing) {
    PlungeBlock block = WithMode(CNCPlungeMode::Ramp);
    // 2 is neither the default 5 nor the typed 30, so the result shows which of them was used. The
    // cancel run types 30 as well and must still return nothing.
    block.angle = 2.0;
    ClickingRunner ok(kDialogOk);
    const std::optional<PlungeBlock> edited = RunPlungeDialog(ok, kTool, block, kAllModes);
    ASSERT_TRUE(edited.has_value());
    EXPECT_DOUBLE_EQ(edited->angle, 30.0);
    ClickingRunner cancel(kDialogCancel);
    EXPECT_FALSE(RunPlungeDialog(cancel, kTool, block, kAllModes).has_value());
}

} // namespace
