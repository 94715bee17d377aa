// An OK that follows no touch on the CNC dialogs: the mechanics, the presets, the tool changer,
// the changer opened from a tool page, the calculator, the postprocessor with its spindle and
// beam pages, the relays, the macros and the machines hand back every stored value exactly,
// values that no field shows as they are and values at the ends of their ranges included.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <QAbstractButton>
#include <QDialog>

#include "app/DialogTable.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCMacro.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogControl.h"
#include "dialogs/cnc/CDialogDefaults.h"
#include "dialogs/cnc/CDialogGCode.h"
#include "dialogs/cnc/CDialogMachines.h"
#include "dialogs/cnc/CDialogMacros.h"
#include "dialogs/cnc/CDialogMaterial.h"
#include "dialogs/cnc/CDialogMechanic.h"
#include "dialogs/cnc/CDialogMillCalc.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CDialogTools.h"
#include "dialogs/cnc/CPageCNCRough.h"
#include "dialogs/cnc/ConfigDialogValues.h"
#include "dialogs/cnc/CuttingDataCalc.h"
#include "dialogs/cnc/PresetsValues.h"
#include "kernel/GeoVec3.h"
#include "model/ProgramOptions.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/cnc/FakePageOwner.h"
#include "tests/dialogs/cnc/MachineFixture.h"
#include "tests/dialogs/cnc/ToolTableScope.h"

namespace {

// The bytes a writer puts into a file: two records with the same bytes store the same values.
std::string WrittenBytes(const std::function<bool(FILE*)>& write) {
    // The temporary file is opened for update in binary mode, so line ends reach the string
    // untranslated, and fclose removes it. The checks are EXPECT because the fatal ASSERT macros
    // return without a value, which a function returning a string cannot do.
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(write(file));
    // After the write the file position is also the byte count, so the size must be taken before
    // the rewind. A writer that puts out nothing gives an empty string.
    std::string bytes(static_cast<size_t>(std::ftell(file)), '\0');
    // A stream opened for update needs a reposition between writing and reading; without it the
    // fread would also start at the end and find no bytes.
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// Runs the configuration's own writer, so a comparison of two results covers just the members that
// Write puts out, at the precision it writes them. Tests that need more compare members directly
// as well.
std::string ConfigBytes(const CNCConfig& config) {
    return WrittenBytes([&config](FILE* file) { return config.Write(file); });
}

// Works like ConfigBytes for the options record. Two records differ here only if
// ProgramOptionsWrite writes them differently.
std::string OptionsBytes(const ProgramOptions& options) {
    return WrittenBytes([&options](FILE* file) { return ProgramOptionsWrite(options, file); });
}

// Shows the dialog and presses its OK without touching anything; true when it closed accepted.
bool OkUntouched(QDialog& dialog, int okId = kDialogOk) {
    // The dialog has to be visible before the click, because the later visibility check takes a
    // hidden dialog as one that OK has closed.
    dialog.show();
    // The button is looked up by the object name derived from its control id. A wrong id is
    // reported as a failure and then skipped by the null check, so the other rows of a test can
    // still run.
    auto* ok = dialog.findChild<QAbstractButton*>(ControlDialog::ControlName(okId));
    EXPECT_NE(ok, nullptr);
    if (ok != nullptr)
        ok->click();
    // Both conditions are needed: a dialog that refuses OK stays visible, and one closed by
    // another way is hidden but not Accepted. The state is read before hide(), which would make
    // the first condition true in any case.
    const bool accepted = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    dialog.hide();
    return accepted;
}

// ---- Mechanics -------------------------------------------------------------------------------

TEST(UntouchedOk, TheMechanicsKeepEveryStoredValue) {
    const ToolTableScope scope; // holds the level and the active configuration
    gUiLevel = 0;
    // The rows carry functions instead of finished configurations, so a row names only the members
    // it changes and the others keep the defaults of a fresh CNCConfig.
    const struct {
        const char* name;
        std::function<void(CNCConfig&)> set;
    } rows[] = {
        {"values no field shows as they are, changer of capacity 1",
         [](CNCConfig& c) {
             // One third has no finite decimal form, so a value read back from a field's text,
             // such as 0.3333, would differ from the stored double and fail the exact comparison.
             c.range_x = 1.0 / 3.0;
             c.range_y = 1234.56789;
             c.range_z = 0.05;
             c.feed_unit = 2;
             c.rapid_xy = 100.0 / 7.0;
             c.rapid_z = 0.001;
             // In double arithmetic this sum is 0.30000000000000004, not the double nearest to
             // 0.3. A field showing 0.3 looks right, yet storing its text again would change the
             // value.
             c.backstep = 0.1 + 0.2;
             c.millstart = 0.005;
             c.safety_max = false;
             c.safety_z = 12.34567;
             c.spindle = 1;
             c.rev_min = 1.0 / 3.0;
             // The fraction sits just above a whole number, so a spindle speed rounded to 24000 on
             // its way through the dialog would be noticed.
             c.rev_max = 24000.4;
             c.use_changer = true;
             c.num_changer = 1;
         }},
        {"the largest changer, feeds in mm/s, a servo spindle",
         [](CNCConfig& c) {
             c.range_x = 0.0;
             c.feed_unit = 0;
             c.rapid_xy = 1e-4;
             c.spindle = 2;
             c.use_changer = true;
             c.num_changer = kCNCMaxChangerSize;
         }},
        {"a fixed speed below the stored maximum, no changer of capacity 1, inch/min, machine zero",
         [](CNCConfig& c) {
             c.feed_unit = 4;
             c.rapid_xy = 2.0 / 3.0;
             c.safety_max = true;
             c.spindle = 0;
             c.rev_min = 100.0;
             c.rev_max = 10000.0;
             c.use_changer = false;
             c.num_changer = 1;
         }},
        {"a stored capacity below the range is shown and kept",
         [](CNCConfig& c) {
             c.use_changer = true;
             c.num_changer = 0;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CNCConfig config;
        row.set(config);
        // With the flag set, the height is given the constant that stands for machine zero before
        // the dialog opens. The comparison of safety_z below then expects that same constant, not
        // the default height.
        if (config.safety_max)
            config.safety_z = kSafetyAtMachineZero;
        ScriptedMessageService messages;
        CDialogMechanic dialog(config, messages);
        // ASSERT ends the test here, because the working copy of a dialog that was not accepted
        // says nothing about what OK stores.
        ASSERT_TRUE(OkUntouched(dialog, kMechOk));
        // OK has to pass without a message: values that the dialog received from storage must not
        // be reported as if the user had typed them wrongly.
        EXPECT_TRUE(messages.shown.empty());
        // The file keeps six decimals: the members the dialog shows are compared bit for bit.
        const CNCConfig& kept = dialog.WorkingCopy();
        // The braced list compiles only while its tuples share one type, so a member of a
        // different type needs a check of its own, as the capacity has below. The name in the
        // tuple tells which member failed.
        for (const auto& [member, value, stored] : {std::tuple{"range_x", kept.range_x, config.range_x},
                                                    std::tuple{"range_y", kept.range_y, config.range_y},
                                                    std::tuple{"range_z", kept.range_z, config.range_z},
                                                    std::tuple{"rapid_xy", kept.rapid_xy, config.rapid_xy},
                                                    std::tuple{"rapid_z", kept.rapid_z, config.rapid_z},
                                                    std::tuple{"backstep", kept.backstep, config.backstep},
                                                    std::tuple{"millstart", kept.millstart, config.millstart},
                                                    std::tuple{"safety_z", kept.safety_z, config.safety_z},
                                                    std::tuple{"rev_min", kept.rev_min, config.rev_min},
                                                    std::tuple{"rev_max", kept.rev_max, config.rev_max}})
            EXPECT_EQ(value, stored) << member;
        EXPECT_EQ(kept.num_changer, config.num_changer);
        // The byte comparison takes in what the loop leaves out, such as the feed unit, the
        // spindle kind and the changer flag, as far as Write stores them.
        EXPECT_EQ(ConfigBytes(kept), ConfigBytes(config));
    }
}

// ---- Presets ---------------------------------------------------------------------------------

TEST(UntouchedOk, ThePresetsKeepEveryOptionAtTheEndsOfItsRange) {
    const ToolTableScope scope;
    gUiLevel = 0;
    // Builds one options record with its ranged members at the low or at the high end. Members not
    // set here keep the defaults of ProgramOptions.
    const auto atEnd = [](bool high) {
        ProgramOptions o;
        o.snap_radius = high ? kPresetsMaxCatchRadius : kPresetsMinCatchRadius;
        o.max_undos = high ? kPresetsMaxUndoSteps : 0;
        o.resolution = high ? kPresetsMaxResolution : kPresetsMinResolution;
        o.autosave = high ? kPresetsMaxAutosaveMinutes : 1;
        // The pointers refer to members of the local record, so the loop writes straight into what
        // the lambda returns. The keys must be spelled as ProgramOptionRangeOf knows them.
        for (const auto& [key, member] :
             {std::pair{"vfont_height", &o.vfont_height}, std::pair{"ttfont_height", &o.ttfont_height},
              std::pair{"arrowlen", &o.arrowlen}, std::pair{"dimext", &o.dimext},
              std::pair{"dimgap", &o.dimgap}}) {
            // The limits are looked up by key, not repeated as numbers, so the test follows a
            // changed range. An unknown key fails the check, and the guard below keeps the empty
            // optional from being read.
            const std::optional<ProgramOptionRange> range = ProgramOptionRangeOf(key);
            EXPECT_TRUE(range.has_value()) << key;
            if (range)
                *member = static_cast<float>(high ? range->high : range->low);
        }
        return o;
    };
    ProgramOptions fractions;
    // These values lie between the ends and between round steps. As a float, one third is about
    // 0.33333334, which a short decimal text does not reproduce.
    fractions.snap_radius = 7.6;
    fractions.vfont_height = 1.0f / 3.0f;
    fractions.arrowlen = 2.7182817f;
    fractions.dimgap = 0.1f;
    const struct {
        const char* name;
        ProgramOptions options;
    } rows[] = {{"the low ends", atEnd(false)}, {"the high ends", atEnd(true)}, {"fractions", fractions}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMessageService messages;
        CDialogDefaults dialog(row.options, messages, nullptr);
        ASSERT_TRUE(OkUntouched(dialog, kPresetsOk));
        EXPECT_TRUE(messages.shown.empty());
        // Both records go through the same writer, so the comparison takes in options that the
        // rows never set and would show one that OK changed by the way.
        EXPECT_EQ(OptionsBytes(dialog.WorkingCopy()), OptionsBytes(row.options));
    }
}

// ---- Tool changer ----------------------------------------------------------------------------

TEST(UntouchedOk, TheChangerKeepsItsPocketsAtEitherEndOfTheCapacity) {
    const ToolTableScope scope;
    CNCToolTable table;
    // Three tools numbered 1 to 3 give the pockets below something to refer to: an entry of 3
    // names the last tool, while 7 and -5 match none.
    for (int32_t number = 1; number <= 3; ++number) {
        CNCTool tool;
        tool.number = number;
        tool.name = "T" + std::to_string(number);
        table.tools.push_back(tool);
    }
    // In these rows the number of pockets equals the capacity, so the dialog has no reason to
    // lengthen or shorten the list and a difference after OK is a real change.
    const struct {
        uint32_t capacity;
        std::vector<int32_t> pockets;
    } rows[] = {
        {1, {3}},
        {2, {0, 2}},
        // Pockets that refer beyond the table or below it show no tool and keep their entries.
        {2, {7, -5}},
        {kCNCMaxChangerSize,
         [] {
             // Only the first and the last pocket are filled. A list cut short or shifted by one
             // at the largest capacity would lose or move the 3 at its end.
             std::vector<int32_t> slots(kCNCMaxChangerSize, 0);
             slots.front() = 1;
             slots.back() = 3;
             return slots;
         }()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.capacity);
        CNCConfig config;
        config.use_changer = true;
        // The capacity goes into the configuration and the pockets into the changer, two separate
        // records that have to agree before the dialog is built from them.
        config.num_changer = row.capacity;
        CNCToolChanger changer;
        changer.slots = row.pockets;
        CDialogToolChanger dialog(table, changer, config, nullptr);
        ASSERT_TRUE(OkUntouched(dialog, kDialogOk));
        // The changer is compared as a whole, so the order of the pockets counts as well as their
        // entries.
        EXPECT_EQ(dialog.Pockets(), changer);
        EXPECT_EQ(dialog.Table().tools.size(), table.tools.size());
    }
}

// ---- Materials --------------------------------------------------------------------------------

// OK on the material list with nothing typed hands back every material as it was: the current
// one's values are not cut to their four shown decimals, and a stored direction the two boxes
// cannot show stays.
TEST(UntouchedOk, TheMaterialListKeepsTheCurrentMaterialsValuesExactly) {
    const ToolTableScope scope;
    CNCMaterialList list;
    // Three materials put the one under test in the middle, with a neighbour on either side that a
    // write to the wrong row would hit.
    for (const char* name : {"Alu", "Brass", "Oak"}) {
        CNCMaterial material;
        material.name = name;
        list.materials.push_back(material);
    }
    // The reference stays valid because nothing is added to the list after this line. The loop
    // below changes the stored material through it.
    CNCMaterial& odd = list.materials[1];
    odd.vc = 1.0 / 3.0;
    odd.fz1 = 1e-5; // shown as 0.0000
    odd.fz3 = 2.0 / 7.0;
    // Four decimals would turn this into 0.3333 or 0.3334, depending on the rounding. Neither
    // equals the stored value, so the check does not depend on how the tie falls.
    odd.fz10 = 0.33335; // a tie at the fourth decimal
    odd.process1 = true;
    const struct {
        const char* name;
        int32_t dir;
    } rows[] = {{"climbing", 1}, {"up-cut", -1}, {"no direction", 0}, {"a direction no box shows", 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        odd.dir = row.dir;
        // The direction is changed first and the material made current next, both before the
        // dialog is built from the list. Index 1 is the material with the odd values.
        list.SetCurrent(1);
        CDialogMaterial dialog(list, CNCConfig());
        ASSERT_TRUE(OkUntouched(dialog, kDialogOk));
        const CNCMaterial& kept = dialog.Materials().materials.at(1);
        EXPECT_EQ(kept.vc, odd.vc);
        EXPECT_EQ(kept.fz1, odd.fz1);
        EXPECT_EQ(kept.fz3, odd.fz3);
        EXPECT_EQ(kept.fz10, odd.fz10);
        EXPECT_EQ(kept.process1, odd.process1);
        EXPECT_EQ(kept.process2, odd.process2);
        EXPECT_EQ(kept.dir, odd.dir);
        // Writing out the whole lists also covers the two neighbours and the order of the
        // materials, which the member checks above do not look at.
        EXPECT_EQ(WrittenText([&](FILE* file) { return dialog.Materials().Write(file); }),
                  WrittenText([&](FILE* file) { return list.Write(file); }));
    }
}

// ---- Tool storage -----------------------------------------------------------------------------

// OK on the tool storage with nothing typed hands back the current tool as it was: its dimensions
// are not cut to four decimals, its speed to three significant digits nor its feeds and infeeds
// to two, in whatever feed unit they are shown.
TEST(UntouchedOk, TheToolStorageKeepsTheCurrentToolsValuesExactly) {
    const ToolTableScope scope;
    CNCToolTable table;
    table.materials.materials.resize(1);
    // The same name appears in the material list, in the tool's cutting entry and in the options.
    // The three must match for the dialog to open on the data this test stores.
    table.materials.materials[0].name = "Alu";
    // The diameter is 6.3333 with endless threes, so cutting it to four decimals would change it.
    // The tool has number 4 but index 0, which keeps a mix-up of the two from going unnoticed.
    CNCTool tool = MakeTool(4, "EM6", CNCToolEndMill, 6.0 + 1.0 / 3.0);
    tool.L1 = 20.0 + 1.0 / 7.0;
    tool.L2 = 1e-5; // shown as 0.0000
    tool.nz = 3;
    CNCCuttingEntry entry;
    entry.name = "Alu";
    for (CNCCuttingData* data : {&entry.rough, &entry.finish}) {
        // Three significant digits would make 12300 of this speed. In the same way two digits
        // would turn the infeeds 0.123 and 0.142857 below into 0.12 and 0.14.
        data->revs = 12345.0;
        // The stored feed is 20.5666 and so on, which becomes the round 1234 when multiplied by
        // 60. Converting for display and back, or rounding to two digits, must not reach the
        // stored value.
        data->feed_xy = 1234.0 / 60.0;
        data->feed_z = 1.0 / 3.0;
        data->step_xy = 0.123;
        data->step_z = 1.0 / 7.0;
        data->direction = 1;
    }
    tool.materials.push_back(entry);
    table.tools.push_back(tool);
    table.SetCurrent(0);
    // The middle pair opens the dialog on the other kind of cutting data, so both kinds are the
    // shown one at least once while the feed unit changes too.
    for (const auto& [feedUnit, kind] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{4, 0}}) {
        SCOPED_TRACE(testing::Message() << "feed unit " << feedUnit << ", kind " << kind);
        // The active configuration and the one handed to the dialog get the same unit, so the
        // result does not depend on which of them a part of the dialog reads. The scope above puts
        // the active one back.
        gCNCConfig.feed_unit = feedUnit;
        CNCConfig config;
        config.feed_unit = feedUnit;
        ToolStorageOptions options;
        options.material = "Alu";
        options.kind = kind;
        ScriptedMessageService messages;
        CDialogTools dialog(table, config, options, {nullptr, &messages, nullptr, nullptr});
        ASSERT_TRUE(OkUntouched(dialog, kDialogOk));
        EXPECT_TRUE(messages.shown.empty());
        const CNCTool& kept = dialog.Working().tools.at(0);
        EXPECT_EQ(kept.D, tool.D);
        EXPECT_EQ(kept.L1, tool.L1);
        EXPECT_EQ(kept.L2, tool.L2);
        EXPECT_EQ(kept.nz, tool.nz);
        // Both kinds are read back whichever one the dialog opened on, so a write of the shown
        // values into the hidden kind would also be caught.
        for (const int32_t dataKind : {0, 1}) {
            SCOPED_TRACE(dataKind);
            const CNCCuttingData read = kept.CuttingData("Alu", dataKind);
            const CNCCuttingData& stored = dataKind == 1 ? entry.finish : entry.rough;
            EXPECT_EQ(read.revs, stored.revs);
            EXPECT_EQ(read.feed_xy, stored.feed_xy);
            EXPECT_EQ(read.feed_z, stored.feed_z);
            EXPECT_EQ(read.step_xy, stored.step_xy);
            EXPECT_EQ(read.step_z, stored.step_z);
            EXPECT_EQ(read.direction, stored.direction);
        }
    }
}

// ---- Calculator -------------------------------------------------------------------------------

// Apply on the calculator with no factor typed stores the configured factors as they were, not
// their four decimals, and computes with them.
TEST(UntouchedOk, TheCalculatorKeepsTheConfiguredFactorsExactly) {
    const ToolTableScope scope;
    CNCConfig config;
    // This factor differs from 1 only in the ninth decimal. Shown with four it reads 1.0000, and
    // storing that text would quietly give exactly 1.
    config.corr_power = 1.0 + 1e-9;
    config.corr_vc_rough = 1.0 / 3.0;
    config.corr_fz_rough = 2.0 / 7.0;
    config.corr_xy_rough = 0.123456789;
    config.corr_z_rough = 1e-5; // shown as 0.0000
    config.corr_vc_finish = 5.0 / 3.0;
    config.corr_fz_finish = 0.33335; // a tie at the fourth decimal
    config.corr_xy_finish = 1e3 + 1.0 / 7.0;
    config.corr_z_finish = 0.1 + 0.2;
    CNCTool tool = MakeTool(1, "EM6", CNCToolEndMill, 6.0);
    tool.nz = 2;
    const CNCMaterial material = CuttingMaterial("Alu");
    for (const int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        // The calculator writes its factors into the configuration it is given, so each kind
        // starts from a fresh copy and the original stays available as the expected value.
        CNCConfig edited = config;
        ScriptedDialogRunner runner;
        // The script plays the user while the calculator is open: it presses Apply and returns the
        // dialog's own result. It uses EXPECT because a lambda that returns a value cannot hold an
        // ASSERT.
        runner.script = [](QDialog& dialog) {
            EXPECT_TRUE(OkUntouched(dialog, MillCalcControl::kApply));
            return dialog.result();
        };
        const std::optional<CuttingResult> result = RunMillCalc(runner, tool, material, kind, edited);
        for (const auto& [member, value, stored] :
             {std::tuple{"corr_power", edited.corr_power, config.corr_power},
              std::tuple{"corr_vc_rough", edited.corr_vc_rough, config.corr_vc_rough},
              std::tuple{"corr_fz_rough", edited.corr_fz_rough, config.corr_fz_rough},
              std::tuple{"corr_xy_rough", edited.corr_xy_rough, config.corr_xy_rough},
              std::tuple{"corr_z_rough", edited.corr_z_rough, config.corr_z_rough},
              std::tuple{"corr_vc_finish", edited.corr_vc_finish, config.corr_vc_finish},
              std::tuple{"corr_fz_finish", edited.corr_fz_finish, config.corr_fz_finish},
              std::tuple{"corr_xy_finish", edited.corr_xy_finish, config.corr_xy_finish},
              std::tuple{"corr_z_finish", edited.corr_z_finish, config.corr_z_finish}})
            EXPECT_EQ(value, stored) << member;
        ASSERT_TRUE(result.has_value());
        // The expected result is computed from the untouched configuration, not from the edited
        // copy. Exact equality below then shows that the dialog calculated with the full factors
        // and not with their shown decimals.
        const CuttingResult exact = CalculateCuttingData(
            tool.D, tool.nz, material, ConfiguredFactors(config, kind), ConfiguredLimits(config), gTolerance);
        EXPECT_EQ(result->infeedXy, exact.infeedXy);
        EXPECT_EQ(result->infeedZ, exact.infeedZ);
        EXPECT_EQ(result->feedXy, exact.feedXy);
        EXPECT_EQ(result->speed, exact.speed);
    }
}

// The changer opened from a tool page sizes its pockets by the editor's configuration, not by
// the active one: an editor whose copy holds a changer of capacity 1 gets one pocket back.
TEST(UntouchedOk, TheChangerOfAToolPageTakesTheCapacityOfItsEditor) {
    const ToolTableScope scope;
    // The active configuration gets eight pockets and the editor's copy one, so the size of the
    // returned list tells which of the two was used.
    gCNCConfig.use_changer = true;
    gCNCConfig.num_changer = 8;
    FakePageOwner owner;
    CNCConfig editorConfig;
    editorConfig.use_changer = true;
    editorConfig.num_changer = 1;
    owner.config = editorConfig;
    CNCToolTable tools;
    tools.changer.slots = {0};
    owner.tools = tools;
    ScriptedDialogRunner runner;
    runner.script = [](QDialog& dialog) {
        EXPECT_TRUE(OkUntouched(dialog, kDialogOk));
        return dialog.result();
    };
    // The runner has to be in place before the click below, which opens the changer through the
    // page's owner.
    owner.dialogs = &runner;
    CPageCNCRough rough;
    owner.Open(rough, 0x8E3D);
    // A page that does not offer the changer button fails here, and not later with a less clear
    // message about the pockets.
    ASSERT_TRUE(Shows(rough, ToolPageControl::kToolChanger));
    Click(rough, ToolPageControl::kToolChanger);
    ASSERT_TRUE(owner.tools.has_value());
    // A changer sized by the active configuration would come back with eight entries instead of
    // this single one.
    EXPECT_EQ(owner.tools->changer.slots, std::vector<int32_t>{0});
    EXPECT_EQ(owner.config->num_changer, 1u);
}

// ---- Controller configuration ------------------------------------------------------------------

// A configuration whose values lie where no field shows them as they are or at the ends of their
// ranges: odd fractions, the extreme digit counts and steps, every axis turned, comments avoided
// with their texts kept, a line end of its own, relays with and without their texts.
CNCConfig EdgeConfig(int32_t formatRad, bool helixLines, double accuracy) {
    // The three parameters are the settings that the callers vary; the rest is fixed, so rows
    // built from this function differ only in arc format, helix lines and accuracy.
    CNCConfig c;
    c.format_rad = formatRad;
    c.helix_lin = helixLines;
    c.helix_acc = accuracy;
    c.numbers = true;
    c.num_digits = 6;
    c.num_step = 10;
    c.digits = 6;
    // The resolution follows from the number of digits, so this call comes after digits is set.
    // The variant with no digits further down repeats it for the same reason.
    c.UpdateResolution();
    c.G90 = false;
    c.G21 = false;
    c.inv_x = c.inv_y = c.inv_z = true;
    c.comment_begin = "(";
    c.comment_end = ")";
    c.avoid_com = true;
    c.lineend = "*";
    c.CR = true;
    c.LF = false;
    c.fileext = "tap";
    // The header and the footer hold line breaks, so the texts have to come through a field of
    // several lines without a line lost or added.
    c.header = "%\nG17 G40";
    c.footer = "M5\nM30\n%";
    c.spindle = 2;
    c.spindle_left = true;
    c.speed_first = true;
    c.spindle_wait = true;
    c.toolchange_inv = true;
    c.toolfromchanger = true;
    c.toolchange_G43 = 3;
    c.toolchange_H = true;
    c.rev_min = 1.0 / 3.0;
    c.rev_max = 24000.4;
    c.u_min = -1e-5;
    c.u_max = 10.0 / 3.0;
    c.dragknife = 2.0 / 7.0;
    c.wait_on = c.wait_off = true;
    c.beam_diameter = 0.1 + 0.2;
    c.process1 = true;
    c.process2_on = "";
    c.use_relays[0] = true;
    // The first and the last relay are in use, which checks both ends of the arrays. The count
    // minus one is the highest valid index.
    c.use_relays[kCNCRelayCount - 1] = true;
    c.cmd_relays_on[kCNCRelayCount - 1] = "M64 P7";
    c.cmd_relays_off[kCNCRelayCount - 1] = "";
    c.name_relays[3] = "";
    c.use_changer = true;
    c.num_changer = 1;
    return c;
}

// The postprocessor (with the beam page or, at Lite, without it) and the relays: OK with nothing
// touched leaves the configuration's file bytes and its approximation accuracy exactly as stored.
TEST(UntouchedOk, TheControllerDialogsKeepEveryStoredValue) {
    const ToolTableScope scope;
    // The lambda returns the working copy by value, because the dialog it comes from is destroyed
    // when the lambda ends.
    const auto postprocessor = [](const CNCConfig& config, ScriptedMessageService& messages) {
        CDialogGCode dialog(config, messages);
        EXPECT_TRUE(OkUntouched(dialog, kGCodeOk));
        return dialog.WorkingCopy();
    };
    const auto relays = [](const CNCConfig& config, ScriptedMessageService& messages) {
        CDialogControl dialog(config, messages);
        EXPECT_TRUE(OkUntouched(dialog));
        return dialog.WorkingCopy();
    };
    // Starts from the edge configuration and takes the counts to their low ends: no digits, a step
    // of 1, no tool change. The beam diameter is set to the constant for an undefined value, which
    // OK must not replace by a number.
    const auto numbersOff = [] {
        CNCConfig c = EdgeConfig(0, false, 0.1);
        c.numbers = false;
        c.num_digits = 0;
        c.num_step = 1;
        c.digits = 0;
        c.UpdateResolution();
        c.spindle = 0;
        c.toolchange = false;
        c.toolchange_G43 = 0;
        c.toolchange_H = false;
        c.beam_diameter = CNCUndefined;
        return c;
    };
    const struct {
        const char* name;
        int32_t level;
        std::function<CNCConfig(const CNCConfig&, ScriptedMessageService&)> open;
        CNCConfig config;
    } rows[] = {
        {"postprocessor, arcs as lines, a negative accuracy", 0, postprocessor, EdgeConfig(3, true, -0.05)},
        {"postprocessor, helices as lines, an accuracy of a third", 0, postprocessor,
         EdgeConfig(1, true, 1.0 / 3.0)},
        {"postprocessor, arcs by radius, the accuracy hidden", 0, postprocessor, EdgeConfig(0, false, -7.0)},
        {"postprocessor, no numbers, the low ends", 0, postprocessor, numbersOff()},
        {"postprocessor at Lite, no beam page, no tool change", 2, postprocessor, numbersOff()},
        {"postprocessor at Lite, a tiny accuracy", 2, postprocessor, EdgeConfig(3, true, 1e-5)},
        {"relays", 0, relays, EdgeConfig(0, false, 0.1)},
        {"relays, none in use", 0, relays, CNCConfig()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The level decides which pages the dialog has, so it is set before the row's function
        // builds the dialog. The scope at the top restores it after the test.
        gUiLevel = row.level;
        ScriptedMessageService messages;
        const CNCConfig kept = row.open(row.config, messages);
        EXPECT_TRUE(messages.shown.empty());
        // The file keeps six decimals: the accuracy is compared bit for bit as well.
        EXPECT_EQ(kept.helix_acc, row.config.helix_acc);
        EXPECT_EQ(ConfigBytes(kept), ConfigBytes(row.config));
    }
}

// Builds the linked list from the back, because a node takes ownership of its successor. For A, B,
// C it makes C, then B before C, then A before B, so the order of the vector is kept. An empty
// vector gives a null head.
std::unique_ptr<CNCMacro> MacroList(const std::vector<CNCMacro>& macros) {
    std::unique_ptr<CNCMacro> head;
    for (auto it = macros.rbegin(); it != macros.rend(); ++it) {
        auto node = std::make_unique<CNCMacro>(*it);
        // Moving the head leaves it null until the next line stores the new node. In the first
        // round it is null already, which ends the list at the last macro.
        node->SetNext(std::move(head));
        head = std::move(node);
    }
    return head;
}

// OK on the macros with nothing typed keeps the list in its order, names, origins and code,
// a name read from a file without its "@" and code the field shows escaped included.
TEST(UntouchedOk, TheMacrosKeepEveryEntry) {
    const ToolTableScope scope;
    const auto named = [](const char* name, const char* code, bool origin) {
        CNCMacro macro(name, code, origin);
        return macro;
    };
    // The entries out of order would come back changed if the dialog sorted them. The last row
    // pairs Park with @Park: adding the missing sign on OK would give two macros the same name.
    const struct {
        const char* name;
        std::vector<CNCMacro> macros;
    } rows[] = {
        {"none", {}},
        {"one without code", {named("@Empty", "", false)}},
        {"out of alphabetical order",
         {named("@Zeta", "G0 Z5\nM5", true), named("@alpha", "G4 P1", false), named("@Alp", "M0", true)}},
        {"a name without its @ and braces and backslashes in the code",
         {named("Park", "G0 X0 Y0\n(a {brace} and \\ backslash)", false), named("@Park", "M30", true)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CNCConfig config;
        // The configuration takes over the list, which is built anew for the row; the vector keeps
        // its own copies.
        config.SetMacros(MacroList(row.macros));
        ScriptedMessageService messages;
        CDialogMacros dialog(config, messages);
        ASSERT_TRUE(OkUntouched(dialog, kMacroOk));
        EXPECT_TRUE(messages.shown.empty());
        // The macro lists are written out on their own, so order, names, code and origins are
        // compared as the macro writer stores them. The next check covers what the configuration's
        // writer stores.
        EXPECT_EQ(
            WrittenBytes([&](FILE* file) { return CNCMacroListWrite(file, dialog.WorkingCopy().Macros()); }),
            WrittenBytes([&](FILE* file) { return CNCMacroListWrite(file, config.Macros()); }));
        EXPECT_EQ(ConfigBytes(dialog.WorkingCopy()), ConfigBytes(config));
    }
}

// OK on the machines with nothing touched switches to the machine already in use and leaves the
// machine list's file as it was: names, active boxes, each machine's configuration and changer.
TEST(UntouchedOk, TheMachinesKeepTheMachineList) {
    const MachineScope scope;
    const struct {
        const char* name;
        std::function<void(CNCMachineList&)> set;
    } rows[] = {
        {"two machines as built", [](CNCMachineList&) {}},
        {"edge configurations, a changer of one pocket, a name with spaces at its ends",
         [](CNCMachineList& list) {
             list.items[0].config = EdgeConfig(3, true, -0.05);
             // Assigning a whole configuration also replaces the machine name inside it, so the
             // name is copied back from the list entry. The second machine needs the same step
             // after its assignment.
             list.items[0].config.machine = list.items[0].name;
             list.items[0].changer.Resize(1);
             // The name starts with one space and ends with two. Trimming it on the way through
             // the dialog would change the file.
             list.items[1].name = list.items[1].config.machine = " B  ";
             list.items[1].config = EdgeConfig(1, false, 1.0 / 3.0);
             list.items[1].config.machine = list.items[1].name;
             // The pockets here are far more than the capacity of 1 that the edge configuration
             // states, so OK must not shorten them to fit.
             list.items[1].changer.Resize(static_cast<int32_t>(kCNCMaxChangerSize));
         }},
        {"nine machines, the last one in use",
         [](CNCMachineList& list) {
             // The numbers 3 to 9 add seven copies of the second machine to the two already there,
             // which makes nine.
             for (int n = 3; n <= 9; ++n) {
                 CNCMachine machine = list.items[1];
                 machine.name = machine.config.machine = "M" + std::to_string(n);
                 list.items.push_back(machine);
             }
             // The copies carry over the second machine's data, so the list is renumbered before
             // its last entry is made active.
             list.Renumber();
             list.SetActive(list.Count() - 1);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixture is built anew for the row and before the row's edits, which work on the
        // global machine list it sets up. Changes from one row therefore do not carry over.
        TwoMachines machines;
        row.set(gCNCMachineList);
        // The edits may have changed the active entry, so the machine in use and then its
        // configuration are taken from the list again. Otherwise OK could store stale data and
        // alter the file for a reason the test does not mean.
        gCNCMachine = gCNCMachineList.FindActive();
        gCNCConfig = gCNCMachine.config;
        gToolTable = TwoMachines::Tools("A-tool");
        // The writer takes only the file and writes the global list. The bytes are recorded after
        // the setup and before the dialog exists, so a change made on opening would count as well.
        const std::string before = WrittenBytes(CNCMachineListWrite);
        ScriptedDialogRunner runner;
        ScriptedMessageService messages;
        ScriptedFileDialogService files;
        CDialogMachines dialog(gCNCMachineList, {runner, messages, files, machines.userData, nullptr});
        ASSERT_TRUE(OkUntouched(dialog));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(WrittenBytes(CNCMachineListWrite), before);
        // The machine in use is a separate global beside the list, so the file comparison alone
        // would not show that OK had switched to another one.
        EXPECT_EQ(gCNCMachine.name, gCNCMachineList.FindActive().name);
    }
}

} // namespace
