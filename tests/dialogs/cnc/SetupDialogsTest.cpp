// The presets, tool export and vendor initial setup dialogs worked by control id on the offscreen
// platform, through the openers their menu commands run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/QuillmarApp.h"
#include "app/frame/FrameDialogs.h"
#include "dialogs/cnc/CDialogDefaults.h"
#include "dialogs/cnc/PresetsValues.h"
#include "dialogs/cnc/CDialogExportTools.h"
#include "dialogs/cnc/CDialogVelmoraSetup.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/SetupDialogCommands.h"
#include "dialogs/cnc/ToolStorageRules.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoVec3.h"
#include "model/ProgramOptions.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/cnc/VendorFixture.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Works each dialog through the opener registered for its menu command, then compares what it
// showed with what it left in the program's globals. The fixture fills a FrameDialogCall with
// scripted services, and Run hands the shown dialog to a lambda that finds controls by id, types
// and clicks. Once Run is back, the test looks at gProgramOptions, the tool table or the machine
// list, and at what the services recorded. These globals outlive a test, so the fixture saves the
// options, tolerances and level first and puts them back at the end. The tool export and vendor
// setup fixtures derive from it and add their own folders to the call.
constexpr int32_t kEnglish = 1;
constexpr int32_t kLite = 2;

// Records what the dialogs ask of the frame.
class RecordingFrameShell : public FrameShellService {
public:
    // Keeps each call in order, so a test can tell a timer restarted at 5 minutes ({5}) from one
    // switched off ({0}) and from a frame that was not asked at all (empty).
    void SetAutosavePeriod(int32_t minutes) override { periods.push_back(minutes); }
    void ApplyOptionsToDocuments() override { ++applied; }

    std::vector<int32_t> periods;
    int applied = 0;
};

// Gives null when the dialog has no button of that id; Click turns that into a test failure.
QAbstractButton* Button(QWidget& dialog, int id) {
    return dialog.findChild<QAbstractButton*>(ControlDialog::ControlName(id));
}

// The enabled check matters because click() on a disabled button does nothing, and the test would
// go on as if it had been pressed. A failed ASSERT leaves this helper only, not the script that
// called it.
void Click(QWidget& dialog, int id) {
    QAbstractButton* button = Button(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
}

// setText replaces the whole content and also works on a disabled field. It emits textChanged but
// not textEdited, so a dialog that listened to textEdited alone would not notice this typing.
void Type(QWidget& dialog, int id, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(ControlDialog::ControlName(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

QComboBox* Combo(QWidget& dialog, int id) {
    return dialog.findChild<QComboBox*>(ControlDialog::ControlName(id));
}

// Tries a line edit, then a plain text box, then a combo box. An id that fits none gives a marker
// text with the id in it, so a comparison fails with a readable message instead of a null access.
QString TextOf(QWidget& dialog, int id) {
    if (auto* edit = dialog.findChild<QLineEdit*>(ControlDialog::ControlName(id)))
        return edit->text();
    if (auto* text = dialog.findChild<QPlainTextEdit*>(ControlDialog::ControlName(id)))
        return text->toPlainText();
    if (QComboBox* combo = Combo(dialog, id))
        return combo->currentText();
    return QStringLiteral("<no control %1>").arg(id);
}

// isHidden() is true only for a widget hidden itself, not for one whose parent is hidden, so a
// control inside a hidden group still counts as shown here. A control that does not exist counts
// as not shown.
bool Shown(QWidget& dialog, int id) {
    auto* control = dialog.findChild<QWidget*>(ControlDialog::ControlName(id));
    return control != nullptr && !control->isHidden();
}

// The options file text of a record: two records with the same text store the same options.
std::string OptionsText(const ProgramOptions& options) {
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(ProgramOptionsWrite(options, file));
    // The write leaves the position at the end of the file, so ftell gives the length of the text.
    // This has to come before the rewind, which sets the position to 0.
    std::string text(static_cast<size_t>(std::ftell(file)), '\0');
    // C requires a repositioning call between writing and reading the same stream; without it the
    // fread below would be undefined.
    std::rewind(file);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
    return text;
}

// Reads in binary so that line ends arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The menu commands' openers, the program options, the language and the level of one test.
class SetupDialogsTest : public testing::Test {
protected:
    // The initializers copy the globals before a derived constructor or a test body can change
    // them. The call then points at this fixture's own members, so it must not be used after the
    // fixture is gone.
    SetupDialogsTest()
        : saved_(gProgramOptions), chordTolerance_(gChordTolerance), arcFitTolerance_(gArcFitTolerance),
          level_(gUiLevel) {
        RegisterSetupDialogs(registry_);
        call.runner = &runner;
        call.messages = &messages;
        call.files = &files;
        call.frameShell = &shell;
    }
    ~SetupDialogsTest() override {
        // Runs also when an ASSERT has left the test body early, so a failed test does not hand
        // its options or level to the next one.
        gProgramOptions = saved_;
        gChordTolerance = chordTolerance_;
        gArcFitTolerance = arcFitTolerance_;
        gUiLevel = level_;
    }

    // Runs the command's opener; the script works the dialog it shows.
    void Run(CommandId id, std::function<void(QDialog&)> script) {
        const FrameDialogOpener* opener = registry_.Find(id);
        // A command without an opener ends Run here, before the null pointer is dereferenced
        // below; the script then does not run.
        ASSERT_NE(opener, nullptr);
        // The runner keeps the script until the next Run replaces it. Showing the dialog first
        // lets a script use isVisible() to tell an OK that closed the dialog from one that was
        // refused.
        runner.script = [script](QDialog& shown) {
            shown.show();
            script(shown);
            // The result stays Rejected until the dialog is accepted, so a script that closes
            // nothing counts as a cancel.
            return shown.result();
        };
        (*opener)(call);
    }

    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    ScriptedFileDialogService files;
    RecordingFrameShell shell;
    // Handed to each opener as it stands, so a derived fixture must put its folders in before it
    // calls Run.
    FrameDialogCall call;

private:
    // Holds the interface in English for the whole test, which the comparisons with literal texts
    // such as "Please choose a machine" rely on.
    UiLanguageScope language_{kEnglish};
    FrameDialogRegistry registry_;
    ProgramOptions saved_;
    double chordTolerance_;
    double arcFitTolerance_;
    int32_t level_;
};

// ---- Presets -------------------------------------------------------------------------------

using PresetsDialog = SetupDialogsTest;

// Options that the controls can only approximate: a text height between two entries, an
// accuracy without an entry, a fractional catch radius, a tolerance without an entry.
void SetApproximatedOptions() {
    gProgramOptions.dimtextheight = 4.0f;
    gProgramOptions.accuracy = -4;
    gProgramOptions.snap_radius = 7.6;
    // This tolerance does have an entry and is shown as "  0.05 mm"; the 0.0123 below matches none
    // and leaves its combo at index -1. The two together cover both cases.
    gProgramOptions.tol_polyline = 0.05;
    gProgramOptions.tol_polyarc = 0.0123;
    gProgramOptions.delete_bool = false;
    gProgramOptions.parametric = false;
    gProgramOptions.autosave = 5;
    gProgramOptions.ttfont = "No Such Font Family";
}

// The controls show other values than the record holds, 5.0 for a height of 4.0 and 7 for a radius
// of 7.6. An OK that wrote each control back would therefore change the record, and the comparison
// of the two texts would show it.
TEST_F(PresetsDialog, AnUntouchedOkKeepsEveryOptionAndRestartsTheTimer) {
    SetApproximatedOptions();
    const std::string before = OptionsText(gProgramOptions);
    Run(CommandId::Presets, [](QDialog& shown) {
        EXPECT_EQ(TextOf(shown, kPresetsTextHeight), "5.0");
        EXPECT_EQ(TextOf(shown, kPresetsAccuracy), "XX(.0-6)");
        EXPECT_EQ(TextOf(shown, kPresetsCatchRadius), "7");
        EXPECT_EQ(TextOf(shown, kPresetsTolPolyline), "  0.05 mm");
        EXPECT_EQ(Combo(shown, kPresetsTolPolyarc)->currentIndex(), -1);
        EXPECT_EQ(TextOf(shown, kPresetsAutosaveMinutes), "5");
        Click(shown, kPresetsOk);
    });
    EXPECT_EQ(OptionsText(gProgramOptions), before);
    // The texts compared above cover what the options file stores; these checks look at the record
    // itself, so they do not depend on what the writer puts out.
    EXPECT_FLOAT_EQ(gProgramOptions.dimtextheight, 4.0f);
    EXPECT_EQ(gProgramOptions.accuracy, -4);
    EXPECT_DOUBLE_EQ(gProgramOptions.snap_radius, 7.6);
    EXPECT_FALSE(gProgramOptions.delete_bool);
    EXPECT_FALSE(gProgramOptions.parametric);
    // OK sends the period once even though it did not change, which restarts the timer; Cancel
    // sends nothing.
    EXPECT_EQ(shell.periods, std::vector<int32_t>{5});
    EXPECT_EQ(shell.applied, 1);
}

TEST_F(PresetsDialog, AnotherEntryOrATypedValueIsStored) {
    SetApproximatedOptions();
    Run(CommandId::Presets, [](QDialog& shown) {
        // An entry's index is not always its value: height entry 3 stores 7.0, accuracy entry 5
        // stores 1 and tolerance entry 0 stores 1.0, while digits entry 4 stores 4.
        Combo(shown, kPresetsTextHeight)->setCurrentIndex(3);
        Combo(shown, kPresetsAccuracy)->setCurrentIndex(5);
        Combo(shown, kPresetsTolPolyarc)->setCurrentIndex(0);
        Combo(shown, kPresetsDigits)->setCurrentIndex(4);
        Type(shown, kPresetsCatchRadius, "12");
        Type(shown, kPresetsUndoSteps, "20.7");
        Click(shown, kPresetsFolderCam);
        Type(shown, kPresetsTechnoPath, "/data/techno");
        Click(shown, kPresetsOk);
    });
    EXPECT_FLOAT_EQ(gProgramOptions.dimtextheight, 7.0f);
    EXPECT_EQ(gProgramOptions.accuracy, 1);
    EXPECT_DOUBLE_EQ(gProgramOptions.tol_polyarc, 1.0);
    // Not touched in the dialog, so it must keep its value while the tolerance beside it changes.
    EXPECT_DOUBLE_EQ(gProgramOptions.tol_polyline, 0.05);
    EXPECT_EQ(gProgramOptions.snap_digits, 4);
    EXPECT_DOUBLE_EQ(gProgramOptions.snap_radius, 12.0);
    EXPECT_EQ(gProgramOptions.max_undos, 20);
    EXPECT_TRUE(gProgramOptions.folder_CAM);
    EXPECT_EQ(gProgramOptions.path_techno, "/data/techno");
}

// A count typed is a whole number, the fraction dropped, held to the range the options file holds
// it to; so is the catch radius, which keeps a fraction typed, and the autosave period, whose sign
// is dropped.
TEST_F(PresetsDialog, TypedCountsAndTheCatchRadiusAreHeldToTheFileRanges) {
    struct Row {
        int id;
        const char* typed;
        double stored;
    };
    // Traced: "12.9" undo steps become 12, "-3" becomes 0, a catch radius of "12.5" stays 12.5 and
    // "-30.7" minutes become 30. "1e12" does not fit a 32-bit integer, so the limit has to be
    // applied before the number is narrowed.
    const Row rows[] = {
        {kPresetsUndoSteps, "12.9", 12},
        {kPresetsUndoSteps, "1e12", kPresetsMaxUndoSteps},
        {kPresetsUndoSteps, "-3", 0},
        {kPresetsResolution, "-40", kPresetsMinResolution},
        {kPresetsResolution, "40000", kPresetsMaxResolution},
        {kPresetsResolution, "1024", 1024},
        {kPresetsCatchRadius, "0.5", kPresetsMinCatchRadius},
        {kPresetsCatchRadius, "250", kPresetsMaxCatchRadius},
        {kPresetsCatchRadius, "12.5", 12.5},
        {kPresetsAutosaveMinutes, "1e12", kPresetsMaxAutosaveMinutes},
        {kPresetsAutosaveMinutes, "-30.7", 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " " + row.typed);
        // Set again for each row, because an autosave row leaves its own period behind. A period
        // other than 0 opens the dialog with autosave ticked, so its minutes field is enabled and
        // read.
        gProgramOptions.autosave = 5;
        Run(CommandId::Presets, [&](QDialog& shown) {
            Type(shown, row.id, row.typed);
            Click(shown, kPresetsOk);
            // A number out of range is brought to the limit silently: OK closes the dialog and no
            // message appears.
            EXPECT_FALSE(shown.isVisible());
        });
        EXPECT_TRUE(messages.shown.empty());
        // The conditional turns the integer options into double, so one exact comparison serves
        // all rows; whole numbers and halves such as 12.5 have no rounding in a double.
        const double stored = row.id == kPresetsUndoSteps     ? gProgramOptions.max_undos
                              : row.id == kPresetsResolution  ? gProgramOptions.resolution
                              : row.id == kPresetsCatchRadius ? gProgramOptions.snap_radius
                                                              : gProgramOptions.autosave;
        EXPECT_EQ(stored, row.stored);
    }
}

TEST_F(PresetsDialog, AutosaveOffShowsAQuestionMarkAndStopsTheTimer) {
    gProgramOptions.autosave = 5;
    Run(CommandId::Presets, [](QDialog& shown) {
        // The period of 5 opens the dialog with the box ticked, so this click switches autosave
        // off.
        Click(shown, kPresetsAutosave);
        EXPECT_EQ(TextOf(shown, kPresetsAutosaveMinutes), "?");
        EXPECT_FALSE(
            shown.findChild<QWidget*>(ControlDialog::ControlName(kPresetsAutosaveMinutes))->isEnabled());
        Click(shown, kPresetsOk);
    });
    // Off is stored as a period of 0, and the same 0 goes to the frame to stop the timer.
    EXPECT_EQ(gProgramOptions.autosave, 0);
    EXPECT_EQ(shell.periods, std::vector<int32_t>{0});
}

TEST_F(PresetsDialog, AutosaveOnWithoutAPeriodIsRefusedUntilOneIsTyped) {
    gProgramOptions.autosave = 0;
    Run(CommandId::Presets, [this](QDialog& shown) {
        // A stored 0 opens the dialog with the box clear, so this click switches autosave on, and
        // the field has no period to offer but "?".
        Click(shown, kPresetsAutosave);
        EXPECT_EQ(TextOf(shown, kPresetsAutosaveMinutes), "?");
        // Both the "?" the dialog put there and an empty field must be refused. The dialog stays
        // open each time, so the loop can press OK again in the same run.
        for (const QString& refused : {QStringLiteral("?"), QString()}) {
            Type(shown, kPresetsAutosaveMinutes, refused);
            Click(shown, kPresetsOk);
            EXPECT_TRUE(shown.isVisible());
            ASSERT_FALSE(messages.shown.empty());
            EXPECT_EQ(messages.shown.back().id, static_cast<int32_t>(AppStringId::FieldNotANumber));
        }
        // A refused OK must not have stored anything on the way, not even part of the page.
        EXPECT_EQ(gProgramOptions.autosave, 0);
        Type(shown, kPresetsAutosaveMinutes, "15");
        Click(shown, kPresetsOk);
    });
    // One message for each refused text; the OK with "15" adds none.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(gProgramOptions.autosave, 15);
    EXPECT_EQ(shell.periods, std::vector<int32_t>{15});
}

// Typed numbers the options could not keep are refused with the field left open: a float of
// infinity, a font height the reader replaces, the "no value" marker.
TEST_F(PresetsDialog, TypedNumbersOutsideTheOptionsRangeOrTheNoValueMarkerAreRefused) {
    struct Row {
        int id;
        const char* typed;
        AppStringRef message;
    };
    // 1e39 is beyond the largest float, about 3.4e38, and would turn into infinity. The marker is
    // matched with some tolerance, since -9999.05 is refused like -9999, while -999 is accepted
    // further down.
    const Row rows[] = {
        {kPresetsVFontHeight, "1e39", AppStringId::FieldOutsideRange},
        {kPresetsTtFontHeight, "0.0012", AppStringId::FieldOutsideRange},
        {kPresetsArrowLength, "1e39", AppStringId::FieldOutsideRange},
        {kPresetsExtension, "-1e39", AppStringId::FieldOutsideRange},
        {kPresetsGap, "-9999", AppStringId::FieldNotANumber},
        {kPresetsGap, "-9999.05", AppStringId::FieldNotANumber},
    };
    const ProgramOptions before = gProgramOptions;
    Run(CommandId::Presets, [&](QDialog& shown) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.typed);
            // The field's own text is put back at the end of each round. Otherwise the refused
            // value would still be there in the next round, and its message could come up in place
            // of the one expected.
            const QString kept = TextOf(shown, row.id);
            Type(shown, row.id, row.typed);
            Click(shown, kPresetsOk);
            EXPECT_TRUE(shown.isVisible());
            ASSERT_FALSE(messages.shown.empty());
            EXPECT_EQ(messages.shown.back().id, row.message.Id());
            // The message has to quote the text as the user typed it, not a number formatted anew.
            EXPECT_NE(messages.shown.back().text.find(row.typed), std::string::npos)
                << messages.shown.back().text;
            Type(shown, row.id, kept);
        }
        // Values just on the accepted side: 0.0015 where 0.0012 was refused, and -999, which
        // resembles the marker but is an ordinary number.
        Type(shown, kPresetsTtFontHeight, "0.0015");
        Type(shown, kPresetsGap, "-999");
        Click(shown, kPresetsOk);
    });
    // One message per row and none for the last OK, which shows that the restored fields were all
    // acceptable again.
    EXPECT_EQ(messages.shown.size(), std::size(rows));
    // The refused 1e39 must have left no trace: the last OK stores the page, and these two still
    // equal the copy taken before the dialog opened.
    EXPECT_EQ(gProgramOptions.vfont_height, before.vfont_height);
    EXPECT_EQ(gProgramOptions.arrowlen, before.arrowlen);
    EXPECT_EQ(gProgramOptions.ttfont_height, 0.0015f);
    EXPECT_EQ(gProgramOptions.dimgap, -999.0f);
}

TEST_F(PresetsDialog, TheExchangeFileMustBeAGCodeFile) {
    Run(CommandId::Presets, [this](QDialog& shown) {
        Type(shown, kPresetsGCodePath, "/tmp/out.txt");
        Click(shown, kPresetsOk);
        EXPECT_TRUE(shown.isVisible());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(CncDialogStringId::PresetsNotProgramFile));
        EXPECT_NE(messages.shown[0].text.find("/tmp/out.txt"), std::string::npos);
        // The extension is in capitals on purpose: the check has to accept ".NGC" like ".ngc", and
        // the path is stored with the case as typed.
        Type(shown, kPresetsGCodePath, "/tmp/job.NGC");
        Click(shown, kPresetsOk);
    });
    EXPECT_EQ(gProgramOptions.path_gcode, "/tmp/job.NGC");
}

TEST_F(PresetsDialog, AtLiteTheDimensioningIsHiddenAndKeepsItsOptions) {
    // Has to stand before Run, since the controls are expected to be hidden as soon as the dialog
    // is up.
    gUiLevel = kLite;
    SetApproximatedOptions();
    gProgramOptions.arrowlen = 2.75f;
    Run(CommandId::Presets, [](QDialog& shown) {
        // Each id is checked by itself because Shown does not notice a hidden parent; hiding the
        // group alone would leave the fields in it counted as shown.
        for (const int id :
             {kPresetsDimGroup, kPresetsTextHeight, kPresetsAccuracy, kPresetsArrowLength, kPresetsEndmarks,
              kPresetsArrowLengthIcon, kPresetsExtensionIcon, kPresetsGapIcon})
            EXPECT_FALSE(Shown(shown, id)) << id;
        // The counterpart to the loop: a control outside the dimensioning is still there, so the
        // loop did not pass merely because nothing was shown.
        EXPECT_TRUE(Shown(shown, kPresetsCatchRadius));
        Click(shown, kPresetsOk);
    });
    // With its controls hidden, OK must still not round the options to the nearest entry: the
    // height stays 4.0 although the list would offer 5.0.
    EXPECT_FLOAT_EQ(gProgramOptions.dimtextheight, 4.0f);
    EXPECT_EQ(gProgramOptions.accuracy, -4);
    EXPECT_FLOAT_EQ(gProgramOptions.arrowlen, 2.75f);
}

TEST_F(PresetsDialog, CancelChangesNothingAndLeavesTheTimer) {
    gProgramOptions.autosave = 5;
    const std::string before = OptionsText(gProgramOptions);
    Run(CommandId::Presets, [](QDialog& shown) {
        // Either edit would change the record if it were stored: this click would make the period
        // 0, and the next line would make the radius 40.
        Click(shown, kPresetsAutosave);
        Type(shown, kPresetsCatchRadius, "40");
        Click(shown, kDialogCancel);
    });
    EXPECT_EQ(OptionsText(gProgramOptions), before);
    EXPECT_TRUE(shell.periods.empty());
    EXPECT_EQ(shell.applied, 0);
}

// The stored paths the browse tests start from.
void SetStoredPaths() {
    // Four different paths, so that a value which lands in the wrong option or the wrong field
    // shows up in the comparison.
    gProgramOptions.path_titleblock = "/old/frame.riro";
    gProgramOptions.path_config = "/old/config";
    gProgramOptions.path_techno = "/old/techno";
    gProgramOptions.path_gcode = "/old/job.ngc";
}

// Ties a field's control id to the option it edits through a pointer to member, so one loop can
// compare all four, as in gProgramOptions.*kPathFields[i].option.
struct PathField {
    int edit;
    std::string ProgramOptions::*option;
};
constexpr int kPathCount = 4;
// Case::field in the browse test refers to these rows by position, so a change of order here has
// to be made there too.
const PathField kPathFields[kPathCount] = {{kPresetsTitleBlock, &ProgramOptions::path_titleblock},
                                           {kPresetsConfigPath, &ProgramOptions::path_config},
                                           {kPresetsTechnoPath, &ProgramOptions::path_techno},
                                           {kPresetsGCodePath, &ProgramOptions::path_gcode}};

// Each browse button asks for its kind of dialog opened on its field's path, shows the answer with
// '/' in its field alone, and OK stores it there alone.
TEST_F(PresetsDialog, EachBrowseButtonFillsItsFieldAndOkStoresThePathWithSlashes) {
    struct Case {
        int button;
        int field; // index into kPathFields
        FileDialogKind kind;
        const char* answer;
        const char* stored;
    };
    // The answers mix '/' and '\' so that the conversion can be seen: "/srv/techno\" becomes
    // "/srv/techno/", with the slash at the end kept.
    const Case cases[] = {
        {kPresetsTitleBlockBrowse, 0, FileDialogKind::Open, "/srv/frames\\a4.riro", "/srv/frames/a4.riro"},
        {kPresetsConfigBrowse, 1, FileDialogKind::Folder, "/srv/cnc\\machines", "/srv/cnc/machines"},
        {kPresetsTechnoBrowse, 2, FileDialogKind::Folder, "/srv/techno\\", "/srv/techno/"},
        {kPresetsGCodeBrowse, 3, FileDialogKind::Open, "/srv/exchange\\job.NGC", "/srv/exchange/job.NGC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The OK of the round before has stored its answer in the global options, so each round
        // starts again from the same four paths.
        SetStoredPaths();
        const ProgramOptions before = gProgramOptions;
        files.answers = {c.answer};
        // The service lives through all the rounds; without this the count of requests checked
        // below would grow with each one.
        files.asked.clear();
        Run(CommandId::Presets, [&](QDialog& shown) {
            QAbstractButton* button = Button(shown, c.button);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->text().isEmpty()) << "icon-only";
            EXPECT_FALSE(button->icon().isNull());
            Click(shown, c.button);
            ASSERT_EQ(files.asked.size(), 1u);
            EXPECT_EQ(files.asked[0].kind, c.kind);
            // The picker has to open where the field points, which here is still the stored path
            // because nothing was typed.
            EXPECT_EQ(files.asked[0].proposedPath, before.*kPathFields[c.field].option);
            // Checked in the dialog before OK and again in the options after it, so a failure
            // tells whether the browse or the storing went wrong. The other three paths must not
            // move in either place.
            for (int i = 0; i < kPathCount; ++i) {
                const std::string expected = i == c.field ? c.stored : before.*kPathFields[i].option;
                EXPECT_EQ(TextOf(shown, kPathFields[i].edit).toStdString(), expected) << kPathFields[i].edit;
            }
            Click(shown, kPresetsOk);
            EXPECT_FALSE(shown.isVisible());
        });
        for (int i = 0; i < kPathCount; ++i) {
            const std::string expected = i == c.field ? c.stored : before.*kPathFields[i].option;
            EXPECT_EQ(gProgramOptions.*kPathFields[i].option, expected) << kPathFields[i].edit;
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A cancelled picker leaves the field as it was, also a path the user typed before browsing, which
// is where the picker opens.
TEST_F(PresetsDialog, ACancelledFolderPickerLeavesTheFieldAsItWas) {
    SetStoredPaths();
    Run(CommandId::Presets, [this](QDialog& shown) {
        // Typed but not stored, so the path proposed below can only come from the field and not
        // from the option, which still holds "/old/config".
        Type(shown, kPresetsConfigPath, "/typed/config");
        // An empty answer stands for a cancelled picker; it must not be taken as a path and clear
        // the field.
        files.answers = {""};
        Click(shown, kPresetsConfigBrowse);
        ASSERT_EQ(files.asked.size(), 1u);
        EXPECT_EQ(files.asked[0].kind, FileDialogKind::Folder);
        EXPECT_EQ(files.asked[0].proposedPath, "/typed/config");
        EXPECT_EQ(TextOf(shown, kPresetsConfigPath), "/typed/config");
        Click(shown, kPresetsTechnoBrowse); // no answer left: cancelled
        ASSERT_EQ(files.asked.size(), 2u);
        EXPECT_EQ(TextOf(shown, kPresetsTechnoPath), "/old/techno");
        Click(shown, kPresetsOk);
    });
    // The cancelled picker does not undo the typing: OK stores the path the user had entered
    // before browsing.
    EXPECT_EQ(gProgramOptions.path_config, "/typed/config");
    EXPECT_EQ(gProgramOptions.path_techno, "/old/techno");
}

// A typed path with '\' (as an older options file or a habit may give it) is stored with '/'.
TEST_F(PresetsDialog, TypedPathsAreStoredWithSlashes) {
    SetStoredPaths();
    Run(CommandId::Presets, [](QDialog& shown) {
        // Has two backslashes, so a conversion that stopped after the first would fail:
        // "/srv\cnc\machines" has to become "/srv/cnc/machines".
        Type(shown, kPresetsConfigPath, "/srv\\cnc\\machines");
        Type(shown, kPresetsGCodePath, "/srv\\exchange\\job.ngc");
        Click(shown, kPresetsOk);
    });
    EXPECT_EQ(gProgramOptions.path_config, "/srv/cnc/machines");
    EXPECT_EQ(gProgramOptions.path_gcode, "/srv/exchange/job.ngc");
    EXPECT_EQ(gProgramOptions.path_techno, "/old/techno");
    EXPECT_TRUE(messages.shown.empty());
}

// Draws the entry's icon at the combo's own icon size and gives an image, because QIcon has no
// comparison while two QImage values compare by their content.
QImage EntryPicture(QComboBox& combo, int index) {
    return combo.itemIcon(index).pixmap(combo.iconSize()).toImage();
}

// The end marks are chosen by their pictures alone, one per kind a dimension draws, each unlike
// the others; the entry of the stored kind is shown and an untouched OK keeps the kind, also one
// that has no entry.
TEST_F(PresetsDialog, TheEndMarksArePicturesAndAnUntouchedOkKeepsTheStoredKind) {
    // Kinds 0 to 3 equal the index of their entry. 7 has none, so the combo stands at -1, and OK
    // must leave the 7 instead of storing that index.
    for (const int32_t stored : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(stored);
        gProgramOptions.arrowtype = stored;
        Run(CommandId::Presets, [stored](QDialog& shown) {
            QComboBox* marks = Combo(shown, kPresetsEndmarks);
            ASSERT_NE(marks, nullptr);
            ASSERT_EQ(marks->count(), 4);
            EXPECT_EQ(marks->iconSize(), QSize(32, 16));
            for (int i = 0; i < marks->count(); ++i) {
                EXPECT_TRUE(marks->itemText(i).isEmpty()) << i;
                ASSERT_FALSE(marks->itemIcon(i).isNull()) << i;
                // Going only up to i compares each pair once, six comparisons for the four
                // pictures.
                for (int j = 0; j < i; ++j)
                    EXPECT_NE(EntryPicture(*marks, i), EntryPicture(*marks, j)) << i << " and " << j;
            }
            EXPECT_EQ(marks->currentIndex(), stored < 4 ? stored : -1);
            Click(shown, kPresetsOk);
        });
        EXPECT_EQ(gProgramOptions.arrowtype, stored);
    }
}

TEST_F(PresetsDialog, AnotherEndMarkIsStoredAsItsKind) {
    gProgramOptions.arrowtype = 1;
    Run(CommandId::Presets, [](QDialog& shown) {
        Combo(shown, kPresetsEndmarks)->setCurrentIndex(3);
        Click(shown, kPresetsOk);
    });
    EXPECT_EQ(gProgramOptions.arrowtype, 3);
}

// Each dimension length has a picture, no text, on its left in its row, and no two pictures are
// alike.
TEST_F(PresetsDialog, TheDimensionLengthsStandBesideTheirOwnPictures) {
    Run(CommandId::Presets, [](QDialog& shown) {
        const std::pair<int, int> rows[] = {{kPresetsArrowLengthIcon, kPresetsArrowLength},
                                            {kPresetsExtensionIcon, kPresetsExtension},
                                            {kPresetsGapIcon, kPresetsGap}};
        std::vector<QImage> pictures;
        for (const auto& [pictureId, fieldId] : rows) {
            auto* picture = shown.findChild<QLabel*>(ControlDialog::ControlName(pictureId));
            auto* field = shown.findChild<QLineEdit*>(ControlDialog::ControlName(fieldId));
            ASSERT_NE(picture, nullptr) << pictureId;
            ASSERT_NE(field, nullptr) << fieldId;
            EXPECT_TRUE(picture->text().isEmpty()) << pictureId;
            const QPixmap pixmap = picture->pixmap();
            ASSERT_FALSE(pixmap.isNull()) << pictureId;
            // A pixmap larger than its label would be cut off, so the size is checked as well as
            // the presence.
            EXPECT_LE(pixmap.width(), picture->width()) << pictureId << " shows its whole picture";
            EXPECT_LE(pixmap.height(), picture->height()) << pictureId << " shows its whole picture";
            // geometry() is relative to the parent widget, so this and the next check need the
            // picture and the field to have the same parent.
            EXPECT_LE(picture->geometry().right(), field->geometry().left()) << pictureId;
            // The point takes its x from the picture itself, so only the height decides: the
            // middle of the field has to lie between the picture's top and bottom edge.
            EXPECT_TRUE(
                picture->geometry().contains(picture->geometry().left(), field->geometry().center().y()))
                << pictureId << " stands in its field's row";
            pictures.push_back(pixmap.toImage());
        }
        for (size_t i = 0; i < pictures.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
        Click(shown, kDialogCancel);
    });
}

// ---- Tool export ---------------------------------------------------------------------------

class ToolExportDialog : public SetupDialogsTest {
protected:
    // Makes "Mill 1" to "Mill 5" with 2 and 4 ticked, so the tests start from a mixed state. The
    // members are constructed before this body runs, so the tools are added with the table scope
    // already in place.
    ToolExportDialog() : folder_("quillmar_export_dialog") {
        for (int32_t i = 1; i <= 5; ++i) {
            gToolTable.tools.push_back(MakeTool(i, "Mill " + std::to_string(i), CNCToolEndMill, 2.0 * i));
            gToolTable.tools.back().exportMark = i == 2 || i == 4;
        }
        call.userDataFolder = folder_.Path().string();
    }

    // Returns a copy of the marks in the live table, so a result taken before Run can be compared
    // with one taken after it.
    std::vector<bool> Ticks() const {
        std::vector<bool> ticks;
        for (const CNCTool& tool : gToolTable.tools)
            ticks.push_back(tool.exportMark);
        return ticks;
    }
    std::string File(const std::string& name) const { return folder_.File(name); }

private:
    ToolTableScope tools_;
    ScratchFolder folder_;
};

// Rows count from 0 while the fixture's tools count from 1: row 2 is "Mill 3". Gives null when
// there is no tree or no such row.
QTreeWidgetItem* TreeItem(QWidget& dialog, int row) {
    auto* tree = dialog.findChild<QTreeWidget*>(ControlDialog::ControlName(kExportToolsTree));
    return tree == nullptr ? nullptr : tree->topLevelItem(row);
}

// The summary line of fixture tool n: "T0n: <type> Mill n".
QString Line(int n) {
    // Built with the program's own caption function, so the test follows its wording; the line end
    // belongs to each line, the last one included.
    return QString::fromStdString(ToolParameterCaption(n, CNCToolEndMill, "Mill " + std::to_string(n))) +
           QLatin1Char('\n');
}

// Counting line ends gives the number of tools because each summary line closes with one.
int SummaryLines(QWidget& dialog) {
    return static_cast<int>(TextOf(dialog, kExportToolsSummary).count(QLatin1Char('\n')));
}

TEST_F(ToolExportDialog, TheSummaryFollowsTheTicksAndSelectAll) {
    Run(CommandId::ExportTools, [](QDialog& shown) {
        EXPECT_EQ(TextOf(shown, kExportToolsSummary), Line(2) + Line(4));
        // Two of five tools are ticked, so the box starts clear. The first click then ticks all
        // five, and the second clears them all instead of going back to the two.
        EXPECT_FALSE(Button(shown, kExportToolsSelectAll)->isChecked());
        Click(shown, kExportToolsSelectAll);
        EXPECT_EQ(SummaryLines(shown), 5);
        Click(shown, kExportToolsSelectAll);
        EXPECT_EQ(TextOf(shown, kExportToolsSummary), "");
        ASSERT_NE(TreeItem(shown, 2), nullptr);
        EXPECT_EQ(TreeItem(shown, 2)->checkState(0), Qt::Unchecked);
        // Changes the item without a click, so the summary has to follow the tree's own change
        // signal at once.
        TreeItem(shown, 2)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(TextOf(shown, kExportToolsSummary), Line(3));
        Click(shown, kDialogCancel);
    });
}

TEST_F(ToolExportDialog, CancelAfterUncheckingRestoresTheTicks) {
    const std::vector<bool> before = Ticks();
    Run(CommandId::ExportTools, [](QDialog& shown) {
        // Row 1 is "Mill 2", ticked at the start. Clearing it and then using the select-all box
        // changes the marks both ways, and Cancel has to bring back exactly 2 and 4.
        TreeItem(shown, 1)->setCheckState(0, Qt::Unchecked);
        Click(shown, kExportToolsSelectAll);
        Click(shown, kDialogCancel);
    });
    EXPECT_EQ(Ticks(), before);
}

TEST_F(ToolExportDialog, ExportWritesTheChosenToolsAndKeepsTheTicks) {
    const std::string path = File("chosen.ctcl");
    files.answers = {path};
    Run(CommandId::ExportTools, [](QDialog& shown) {
        // Row 4 is "Mill 5", which joins the 2 and 4 already ticked; these three are the ones
        // expected in the file.
        TreeItem(shown, 4)->setCheckState(0, Qt::Checked);
        Click(shown, kExportToolsExport);
    });
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].defaultSuffix, "csv");
    // rfind with position 0 can only match at the start, so a result of 0 means "begins with".
    // File("") gives the scratch folder, so the proposed path has to lie in the user data folder.
    EXPECT_EQ(files.asked[0].proposedPath.rfind(File(""), 0), 0u) << files.asked[0].proposedPath;
    const std::string text = FileText(path);
    EXPECT_EQ(text.rfind("#TOOLLIST", 0), 0u);
    for (const char* name : {"Mill 2", "Mill 4", "Mill 5"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("Mill 3"), std::string::npos);
    // Unlike Cancel, a finished export leaves the new tick in the table.
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, false, true, true}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ToolExportDialog, AFileThatCannotBeWrittenIsReportedAndTheDialogStays) {
    const std::vector<bool> before = Ticks();
    // The answers are used up in this order and match the messages in the loop: the folder
    // "missing" does not exist, so the first file cannot be created, and the second has an
    // extension the export does not know.
    files.answers = {File("missing/tools.csv"), File("tools.doc")};
    Run(CommandId::ExportTools, [this](QDialog& shown) {
        for (const AppStringRef expected :
             {CncDialogStringId::ExportToolsFailed, CncDialogStringId::ExportToolsUnknownKind}) {
            Click(shown, kExportToolsExport);
            EXPECT_TRUE(shown.isVisible());
            EXPECT_NE(shown.result(), QDialog::Accepted);
            ASSERT_FALSE(messages.shown.empty());
            EXPECT_EQ(messages.shown.back().id, expected.Id());
        }
        EXPECT_NE(messages.shown[0].text.find("tools.csv"), std::string::npos);
        Click(shown, kDialogCancel);
    });
    EXPECT_EQ(Ticks(), before);
    // The unknown kind has to be refused before a file is opened; otherwise an empty tools.doc
    // would be left behind.
    EXPECT_FALSE(std::filesystem::exists(File("tools.doc")));
}

// ---- Vendor initial setup ------------------------------------------------------------------

class VendorSetupDialog : public SetupDialogsTest {
protected:
    // Points both folders at the fixture's own, so the dialog reads and writes there. The base
    // constructor has already filled in the rest of the call.
    VendorSetupDialog() {
        call.installFolder = vendor.Install().string();
        call.userDataFolder = vendor.UserData().string();
    }
    VendorFixture vendor;
};

// The row must exist: a missing item fails the test here, where setCurrentRow would merely leave
// the list without the choice.
void Choose(QWidget& dialog, int listId, int row) {
    auto* list = dialog.findChild<QListWidget*>(ControlDialog::ControlName(listId));
    ASSERT_NE(list, nullptr) << listId;
    ASSERT_NE(list->item(row), nullptr) << row;
    list->setCurrentRow(row);
}

TEST_F(VendorSetupDialog, MissingChoicesAreAskedForInTheInterfaceLanguageAndNothingChanges) {
    vendor.WriteVendorFiles();
    Run(CommandId::VendorSetup, [this](QDialog& shown) {
        // With nothing chosen, only the machine is asked for; the control comes up on the next
        // try, after a machine is selected. Each click brings one message, not a list of all that
        // is missing.
        Click(shown, kVendorInitialize);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Please choose a machine");
        Choose(shown, kVendorMachines, 1);
        Click(shown, kVendorInitialize);
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[1].text, "Please choose a control");
        EXPECT_TRUE(shown.isVisible());
        Click(shown, kDialogCancel);
    });
    // The questions come before any work: the list still has the one machine it began with, and no
    // Backup.ccnf has appeared in the user data folder.
    EXPECT_EQ(gCNCMachineList.Count(), 1);
    EXPECT_FALSE(std::filesystem::exists(vendor.UserData() / "Velmora" / "Backup.ccnf"));
}

TEST_F(VendorSetupDialog, TheToolSetsAreOfferedOnlyWhileTicked) {
    // Runs without writing the vendor files, so the dialog has to open and work its check box
    // without them.
    Run(CommandId::VendorSetup, [](QDialog& shown) {
        auto* sets = shown.findChild<QListWidget*>(ControlDialog::ControlName(kVendorToolSets));
        ASSERT_NE(sets, nullptr);
        EXPECT_FALSE(sets->isEnabled());
        Click(shown, kVendorToolSetCheck);
        EXPECT_TRUE(sets->isEnabled());
        Click(shown, kVendorToolSetCheck);
        EXPECT_FALSE(sets->isEnabled());
        Click(shown, kDialogCancel);
    });
}

TEST_F(VendorSetupDialog, BothChosenAddOneActiveMachineAndAMissingToolSetIsNamed) {
    vendor.WriteVendorFiles();
    // First the empty tool set, which the fixture lacks: named, the dialog stays; then the carbide set.
    Run(CommandId::VendorSetup, [this](QDialog& shown) {
        Choose(shown, kVendorMachines, 1);
        Choose(shown, kVendorControls, 0);
        Click(shown, kVendorToolSetCheck);
        // Row 0 stands for Empty.ctcl, the file named in the message below; row 1, chosen later,
        // is the carbide set.
        Choose(shown, kVendorToolSets, 0);
        Click(shown, kVendorInitialize);
        EXPECT_TRUE(shown.isVisible());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, 8780);
        EXPECT_EQ(messages.shown[0].text, "The following Files could not be opened:\n\t" +
                                              (vendor.VendorFolder() / "Empty.ctcl").string());
        // The missing file has to be noticed before the machine is added. If it were not, the
        // second try would add another, and the count after the dialog would be 3 instead of 2.
        EXPECT_EQ(gCNCMachineList.Count(), 1);
        Choose(shown, kVendorToolSets, 1);
        Click(shown, kVendorInitialize);
    });
    EXPECT_EQ(messages.shown.size(), 1u);
    ASSERT_EQ(gCNCMachineList.Count(), 2);
    // The new machine is also made the current one, so the current index leads to it; the index
    // must not be negative here, as the cast would turn it into a huge number.
    const CNCMachine& added = gCNCMachineList.items[static_cast<size_t>(gCNCMachineList.current)];
    EXPECT_TRUE(added.active);
    // The machine refers to the tool file under the user data folder, not to the one in the
    // vendor's folder.
    EXPECT_EQ(added.path_techno, (vendor.UserData() / "Velmora" / "Darrowmax_VHM.ctcl").string());
    EXPECT_EQ(gCNCConfig.fileext, "tap");
    EXPECT_EQ(gToolTable.Count(), 3);
}

} // namespace
