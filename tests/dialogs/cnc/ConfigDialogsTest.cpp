// The controller configuration dialogs worked by control id on the offscreen platform: the
// postprocessor with its spindle and beam pages, control and relays, mechanics and macros, and
// their menu commands, which make the edited configuration the active one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/QuillmarApp.h"
#include "app/frame/FrameDialogs.h"
#include "cncconfig/CNCMachine.h"
#include "dialogs/cnc/CDialogControl.h"
#include "dialogs/cnc/CDialogGCode.h"
#include "dialogs/cnc/CDialogMacros.h"
#include "dialogs/cnc/CDialogMechanic.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "platform/ScriptedServices.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Value for gUiLevel at which the dialogs leave out the beam page and the changer controls; the
// other tests run at 0 or 1.
constexpr int kLite = 2;

// Several tests compare captions such as "Milling Spindle" word for word, so the language must be
// fixed for them.
constexpr int32_t kEnglish = 1;

// Holds the user-interface level (and English texts) and the active configuration and machines
// for one test.
class ConfigScope {
public:
    // The globals are copied before the level is set, so a test may write into gCNCConfig or
    // gCNCMachineList as it likes. The scope has to stand before the first dialog of a test, which
    // is to be built at this level.
    explicit ConfigScope(int32_t level = 0)
        : level_(gUiLevel), config_(gCNCConfig), machines_(gCNCMachineList) {
        gUiLevel = level;
    }
    // Runs as well when a failed ASSERT leaves the test early, so the next test does not inherit
    // the level, configuration or machines of this one.
    ~ConfigScope() {
        gUiLevel = level_;
        gCNCConfig = config_;
        gCNCMachineList = machines_;
    }
    // A copy would write the saved globals back a second time, at the end of its own life, over
    // whatever was set in between.
    ConfigScope(const ConfigScope&) = delete;
    ConfigScope& operator=(const ConfigScope&) = delete;

private:
    // As the first member it is set up before the globals are copied and torn down last, after the
    // destructor body has put them back.
    UiLanguageScope language_{kEnglish};
    int32_t level_;
    CNCConfig config_;
    CNCMachineList machines_;
};

// Finds the button by the object name that ControlName makes of the id. EXPECT is used because the
// function returns a value, and the ASSERT macros compile only in functions returning void.
QAbstractButton* Button(QWidget& dialog, int id) {
    auto* button = dialog.findChild<QAbstractButton*>(ControlDialog::ControlName(id));
    EXPECT_NE(button, nullptr) << id;
    return button;
}

// QAbstractButton::click() does nothing on a disabled button, so the enabled state is asserted
// first; otherwise a click without effect would go unnoticed. A failed ASSERT ends this helper and
// not the test that called it.
void Click(QWidget& dialog, int id) {
    QAbstractButton* button = Button(dialog, id);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
}

bool Checked(QWidget& dialog, int id) {
    return Button(dialog, id)->isChecked();
}

// Asks isHidden() and not isVisible(), because the latter is false for each control of a dialog
// not yet shown or on a tab in the back. Many tests look at controls without calling show(). A
// control hidden merely through its parent counts as shown, a missing one as not shown.
bool Shown(QWidget& dialog, int id) {
    auto* control = dialog.findChild<QWidget*>(ControlDialog::ControlName(id));
    return control != nullptr && !control->isHidden();
}

// Replaces the text of an edit, a multi-line edit or an editable combo as typed.
void Type(QWidget& dialog, int id, const QString& text) {
    auto* control = dialog.findChild<QWidget*>(ControlDialog::ControlName(id));
    ASSERT_NE(control, nullptr) << id;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        control = combo->lineEdit();
    // With the focus on it the field can later lose it, and a QLineEdit then reports the end of
    // editing as it would for a user.
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The old text is deleted and not just selected: for an empty `text` keyClicks sends no
        // key, and a mere selection would leave the old content in place.
        edit->selectAll();
        edit->del();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
        // Inserted as one block, because the texts for these fields hold line ends, tabs and
        // control characters that do not all work as key presses.
        multi->selectAll();
        // textCursor() returns a copy, but the copy edits the same document, so the removal counts
        // without setting the cursor back.
        multi->textCursor().removeSelectedText();
        multi->insertPlainText(text);
        return;
    }
    QTest::keyClicks(control, text);
}

// Tries line edit, multi-line edit and button in this order. An id that is none of them yields a
// text that no test expects, so the comparison fails and its output tells why. Combo boxes are
// read through Combo().
std::string Text(QWidget& dialog, int id) {
    if (auto* edit = dialog.findChild<QLineEdit*>(ControlDialog::ControlName(id)))
        return edit->text().toStdString();
    if (auto* multi = dialog.findChild<QPlainTextEdit*>(ControlDialog::ControlName(id)))
        return multi->toPlainText().toStdString();
    if (auto* button = dialog.findChild<QAbstractButton*>(ControlDialog::ControlName(id)))
        return button->text().toStdString();
    return "<no control>";
}

QComboBox* Combo(QWidget& dialog, int id) {
    return dialog.findChild<QComboBox*>(ControlDialog::ControlName(id));
}

// Shows the dialog, lets `edit` work it, then clicks `okId`; true when it closed with OK.
bool Confirm(QDialog& dialog, const std::function<void()>& edit, int okId) {
    // Showing and activating come first, since keyboard focus takes effect only in the active
    // window and `edit` mostly types.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    edit();
    // `edit` may have closed the dialog itself, and then there is nothing left to click. When OK
    // is refused the dialog stays visible, which makes the answer below false.
    if (dialog.isVisible())
        Click(dialog, okId);
    const bool accepted = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    // Hides a refused dialog too, so it cannot hold the focus during the next one. This must
    // follow the line above, which reads the visibility.
    dialog.hide();
    return accepted;
}

// ---- Postprocessor ----

TEST(PostprocessorDialog, NumberingStoresTheChosenEntriesOnlyWhileItIsOn) {
    ConfigScope scope;
    CNCConfig config;
    config.numbers = true;
    config.num_digits = 4;
    config.num_step = 3; // no entry of the list
    ScriptedMessageService messages;
    {
        CDialogGCode dialog(config, messages);
        EXPECT_EQ(Combo(dialog, kGCodeNumberStep)->currentIndex(), -1);
        // The digits list is indexed by the number itself: 4 digits are entry 4.
        EXPECT_EQ(Combo(dialog, kGCodeNumberDigits)->currentIndex(), 4);
        ASSERT_TRUE(Confirm(
            dialog, [] {}, kGCodeOk));
        // An untouched OK does change this value: step 3 has no entry, the combo stands at -1, and
        // no entry is stored as step 1. The digits have an entry and stay at 4.
        EXPECT_EQ(dialog.WorkingCopy().num_step, 1);
        EXPECT_EQ(dialog.WorkingCopy().num_digits, 4);
    }
    {
        CDialogGCode dialog(config, messages);
        ASSERT_TRUE(Confirm(
            dialog,
            [&] {
                // The order matters: entry 6 is chosen while numbering is on, then numbering is
                // switched off. OK must drop the choice and keep both old values, even step 3,
                // which the block above turned into 1.
                Combo(dialog, kGCodeNumberDigits)->setCurrentIndex(6);
                Click(dialog, kGCodeNumbering);
                EXPECT_FALSE(Combo(dialog, kGCodeNumberDigits)->isEnabled());
                EXPECT_FALSE(Combo(dialog, kGCodeNumberStep)->isEnabled());
            },
            kGCodeOk));
        EXPECT_FALSE(dialog.WorkingCopy().numbers);
        EXPECT_EQ(dialog.WorkingCopy().num_digits, 4);
        EXPECT_EQ(dialog.WorkingCopy().num_step, 3);
    }
}

TEST(PostprocessorDialog, EnterLeavesItOpenAndOnlyTheOkButtonCloses) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CDialogGCode dialog(CNCConfig{}, messages);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // A text field, a check box and the OK button itself: a QDialog normally answers Enter with
    // its default button, and a focused push button could take the key for itself.
    for (const int id : {kGCodeExtension, kGCodeNumbering, kGCodeOk}) {
        SCOPED_TRACE(id);
        dialog.findChild<QWidget*>(ControlDialog::ControlName(id))->setFocus();
        // Sent to the focus widget, as a real key would be. focusWidget() finds one only because
        // the dialog was made the active window above. Key_Return is the main key, Key_Enter the
        // one on the number pad.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        EXPECT_TRUE(dialog.isVisible());
    }
    Click(dialog, kGCodeOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(PostprocessorDialog, ArcsAsLinesForceHelixLinesAndTheAccuracyFollowsTheApproximations) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    config.format_rad = 0;
    config.helix_lin = false;
    config.helix_acc = 0.02;
    {
        CDialogGCode dialog(config, messages);
        // Format 0 without helix lines approximates nothing, so there is no accuracy to ask for.
        EXPECT_FALSE(Shown(dialog, kGCodeAccuracy));
        Click(dialog, kGCodeArcLines);
        // Arcs as lines imply helices as lines: the box is ticked and locked, and the stored 0.02
        // appears with three decimals.
        EXPECT_TRUE(Checked(dialog, kGCodeHelixLines));
        EXPECT_FALSE(Button(dialog, kGCodeHelixLines)->isEnabled());
        EXPECT_TRUE(Shown(dialog, kGCodeAccuracy));
        EXPECT_EQ(Text(dialog, kGCodeAccuracy), "0.020");
        // Back to the radius: the helix box is free again and stays ticked.
        Click(dialog, kGCodeArcRadius);
        EXPECT_TRUE(Button(dialog, kGCodeHelixLines)->isEnabled());
        EXPECT_TRUE(Checked(dialog, kGCodeHelixLines));
        // The helix box is still ticked, so the accuracy can be typed although arcs are back to
        // the radius. Its sign is dropped, -0.05 being stored as 0.05, whereas the mechanics
        // dialog keeps the sign of its numbers.
        ASSERT_TRUE(Confirm(
            dialog, [&] { Type(dialog, kGCodeAccuracy, "-0.05"); }, kGCodeOk));
        EXPECT_EQ(dialog.WorkingCopy().format_rad, 0);
        EXPECT_TRUE(dialog.WorkingCopy().helix_lin);
        EXPECT_DOUBLE_EQ(dialog.WorkingCopy().helix_acc, 0.05);
    }
}

// Arcs and helices written as arcs hide the accuracy, and OK keeps the stored one: the program
// bounds the short moves it leaves out by it, and the marker in its place would keep every move.
// Only a configuration that holds no accuracy shows the empty field when lines are chosen.
TEST(PostprocessorDialog, OkWithArcsAsArcsKeepsTheStoredAccuracy) {
    ConfigScope scope;
    ScriptedMessageService messages;
    // -9999.0 stands for no accuracy. The field then shows the marker "- ? -" on a reddish ground
    // in place of a number on white.
    const struct {
        const char* why;
        double stored;
        const char* shown;
        QColor colour;
    } cases[] = {
        {"an accuracy", 0.02, "0.020", QColor(255, 255, 255)},
        {"none stored", -9999.0, "- ? -", QColor(255, 192, 192)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CNCConfig config;
        config.format_rad = 0;
        config.helix_lin = true;
        config.helix_acc = c.stored;
        // Takes the first dialog's result out of its block, so that the second dialog opens on
        // what was really stored.
        CNCConfig stored;
        {
            CDialogGCode dialog(config, messages);
            ASSERT_TRUE(Confirm(
                dialog,
                [&] {
                    Click(dialog, kGCodeHelixLines);
                    EXPECT_FALSE(Shown(dialog, kGCodeAccuracy));
                },
                kGCodeOk));
            EXPECT_FALSE(dialog.WorkingCopy().helix_lin);
            EXPECT_EQ(dialog.WorkingCopy().helix_acc, c.stored);
            stored.Assign(dialog.WorkingCopy());
        }
        CDialogGCode reopened(stored, messages);
        // Helix lines were stored as off, so this click ticks the box again and brings the field
        // back with the accuracy kept while it was hidden.
        Click(reopened, kGCodeHelixLines);
        EXPECT_EQ(Text(reopened, kGCodeAccuracy), c.shown);
        EXPECT_EQ(reopened.findChild<QLineEdit*>(ControlDialog::ControlName(kGCodeAccuracy))
                      ->palette()
                      .color(QPalette::Base),
                  c.colour);
    }
}

TEST(PostprocessorDialog, ALineEndIsStoredOnlyWhileSpecialCharacterIsTicked) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    config.lineend = "*";
    CDialogGCode dialog(config, messages);
    // The tick follows from the stored text, here "*".
    EXPECT_TRUE(Checked(dialog, kGCodeSpecialEnd));
    EXPECT_EQ(Text(dialog, kGCodeLineEnd), "*");
    ASSERT_TRUE(Confirm(
        dialog, [&] { Click(dialog, kGCodeSpecialEnd); }, kGCodeOk));
    // Unticking clears the line end for good, unlike a hidden tool change code or accuracy, which
    // stays stored.
    EXPECT_EQ(dialog.WorkingCopy().lineend, "");
}

TEST(PostprocessorDialog, HeaderAndFooterAreStoredWithTrimmedLinesAndABrokenTextIsRefused) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    CDialogGCode dialog(config, messages);
    dialog.show();
    Type(dialog, kGCodeHeader, "  G17 \n\n\tG40");
    // 300 characters without a line break exceed the 255 a line may have; the header typed above
    // is in order.
    Type(dialog, kGCodeFooter, QString(300, 'X'));
    Click(dialog, kGCodeOk);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(CncDialogStringId::CodeTextRefused));
    EXPECT_EQ(dialog.WorkingCopy().footer, config.footer);

    // Only the footer is typed again. The header is still in its field from the refused attempt
    // and is stored by this OK, with its empty line dropped and the blanks and tab at the line
    // starts removed.
    Type(dialog, kGCodeFooter, "M30");
    Click(dialog, kGCodeOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.WorkingCopy().header, "G17\nG40");
    EXPECT_EQ(dialog.WorkingCopy().footer, "M30");
}

// A text the configuration file could not store as typed is refused by the OK that would take it
// (not first when the configuration is saved or the machine list applied), naming its field; the
// working copy stays as it was.
TEST(PostprocessorDialog, AnOkRefusesATextTheConfigurationCannotStoreAndNamesItsField) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    config.header = "G17";
    CDialogGCode dialog(config, messages);
    dialog.show();
    // Both rows contain a control character, 0x1B or 0x01. The header row has a tab as well, which
    // is not the reason for the refusal, as the last part of the test shows.
    const struct {
        int id;
        QString typed;
        const char* field;
    } rows[] = {
        {kGCodeHeader, QStringLiteral("G17\nG40\tG49\x1B"), "header"},
        {kGCodeFooter, QString::fromUtf8("M30 \x01"), "footer"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        // The service collects messages over the whole test, so the list is emptied for the count
        // of one to hold in each row.
        messages.shown.clear();
        const std::string kept = Text(dialog, row.id);
        Type(dialog, row.id, row.typed);
        Click(dialog, kGCodeOk);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(CncDialogStringId::ConfigTextNotStorable));
        // The message carries the field's name, so a user with several texts in the dialog knows
        // which one to correct.
        EXPECT_NE(messages.shown[0].text.find(row.field), std::string::npos) << messages.shown[0].text;
        EXPECT_EQ(dialog.WorkingCopy().header, config.header);
        EXPECT_EQ(dialog.WorkingCopy().footer, config.footer);
        // Puts the old text back, so the refusal in the next row, or the OK after the loop,
        // depends on the newly typed field alone.
        Type(dialog, row.id, QString::fromStdString(kept));
    }
    messages.shown.clear();
    // A tab is stored: the file form of the start and end texts escapes it.
    Type(dialog, kGCodeHeader, QString::fromUtf8("G17 (Fr\xC3\xA4se \xF0\x9F\x94\xA7)\nG40\tG49"));
    Click(dialog, kGCodeOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.shown.empty());
    // Characters of two and four UTF-8 bytes come back unchanged, and so does the tab, because
    // trimming touches only the ends of a line.
    EXPECT_EQ(dialog.WorkingCopy().header, "G17 (Fr\xC3\xA4se \xF0\x9F\x94\xA7)\nG40\tG49");
}

TEST(PostprocessorDialog, AtLiteOnlyTheSpindleTabIsThereAndHiddenSettingsKeepTheirValues) {
    ConfigScope scope(kLite);
    ScriptedMessageService messages;
    CNCConfig config;
    config.toolchange = true;
    config.cmd_toolchange = "M6";
    config.use_changer = true;
    config.wait_on = true;
    config.cmd_wait_on = "G04 P1";
    config.cmd_beam_on = "M62";
    config.cmd_beam_off = "M63";
    config.cmd_power_0 = "S1";
    config.cmd_power_100 = "S1000";
    CDialogGCode dialog(config, messages);
    auto* tabs = dialog.findChild<QTabWidget*>(ControlDialog::ControlName(kGCodeTabs));
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QString("Milling Spindle"));
    EXPECT_EQ(dialog.BeamPage(), nullptr);
    // The box stands unticked and disabled although the configuration has the tool change on.
    // Reading it back on OK would store false, so at this level the page must leave the stored
    // setting alone.
    EXPECT_FALSE(Button(dialog, kToolChange)->isEnabled());
    EXPECT_FALSE(Checked(dialog, kToolChange));
    ASSERT_TRUE(Confirm(
        dialog, [] {}, kGCodeOk));
    const CNCConfig& c = dialog.WorkingCopy();
    EXPECT_TRUE(c.toolchange);
    EXPECT_EQ(c.cmd_toolchange, "M6");
    EXPECT_TRUE(c.use_changer);
    EXPECT_TRUE(c.wait_on);
    EXPECT_EQ(c.cmd_wait_on, "G04 P1");
    // The beam codes have no page here, BeamPage() being null, so they reach the result only if OK
    // leaves alone what it has no controls for.
    EXPECT_EQ(c.cmd_beam_on, "M62");
    EXPECT_EQ(c.cmd_beam_off, "M63");
    EXPECT_EQ(c.cmd_power_0, "S1");
    EXPECT_EQ(c.cmd_power_100, "S1000");
}

TEST(PostprocessorDialog, BothTabsBeyondLiteAndTheBeamPageStoresItsCodes) {
    ConfigScope scope(1);
    ScriptedMessageService messages;
    CNCConfig config;
    config.wait_off = false;
    config.cmd_wait_off = "G04 P2";
    CDialogGCode dialog(config, messages);
    auto* tabs = dialog.findChild<QTabWidget*>(ControlDialog::ControlName(kGCodeTabs));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QString("Laser/Plasma/Waterjet"));
    // With waiting off the field shows the marker in place of the code. OK must not take the
    // marker for a code: "G04 P2" is still stored below.
    EXPECT_EQ(Text(dialog, kWaitOffCode), "- ? -");
    ASSERT_TRUE(Confirm(
        dialog, [&] { Type(dialog, kBeamOn, " M64 "); }, kGCodeOk));
    // Blanks around a typed code are cut off, so " M64 " is stored as "M64".
    EXPECT_EQ(dialog.WorkingCopy().cmd_beam_on, "M64");
    EXPECT_EQ(dialog.WorkingCopy().cmd_wait_off, "G04 P2");
}

// ---- Spindle page ----

TEST(SpindlePage, G43WithoutTimingPreselectsEveryToolChangeAndStoresIt) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    config.toolchange = true;
    config.toolchange_G43 = 0;
    CDialogGCode dialog(config, messages);
    EXPECT_FALSE(Checked(dialog, kG43));
    // 0 means no G43, but the choice for every change is already ticked in the hidden group.
    // Ticking G43 alone therefore gives a complete setting, stored as 2 below, with no further
    // choice by the user.
    EXPECT_TRUE(Checked(dialog, kG43EveryChange));
    EXPECT_FALSE(Shown(dialog, kG43EveryChange));
    ASSERT_TRUE(Confirm(
        dialog,
        [&] {
            Click(dialog, kG43);
            EXPECT_TRUE(Shown(dialog, kG43EveryChange));
            EXPECT_TRUE(Shown(dialog, kG43H));
        },
        kGCodeOk));
    EXPECT_EQ(dialog.WorkingCopy().toolchange_G43, 2);
}

TEST(SpindlePage, TheCodeOrderCaptionsShowTheStoredToolChangeCode) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    config.toolchange = true;
    config.cmd_toolchange = "M06";
    CDialogGCode dialog(config, messages);
    EXPECT_EQ(Text(dialog, kCodeBeforeTool), "M06 Txx");
    EXPECT_EQ(Text(dialog, kToolBeforeCode), "Txx M06");
    // The captions follow the code the dialog was opened with and not the field: after typing M6
    // they still read M06.
    Type(dialog, kToolChangeCode, "M6");
    EXPECT_EQ(Text(dialog, kCodeBeforeTool), "M06 Txx");
    // Unticking hides the group and keeps the stored code.
    Click(dialog, kToolChange);
    EXPECT_FALSE(Shown(dialog, kCodeBeforeTool));
    EXPECT_EQ(Text(dialog, kToolChangeCode), "- ? -");
    ASSERT_TRUE(Confirm(
        dialog, [] {}, kGCodeOk));
    EXPECT_FALSE(dialog.WorkingCopy().toolchange);
    // Neither the typed M6 nor the marker now in the field is stored. With the tool change off, OK
    // keeps the code from the configuration.
    EXPECT_EQ(dialog.WorkingCopy().cmd_toolchange, "M06");
}

TEST(SpindlePage, TheAxisLetterIsOfferedOnlyForAServoSpindle) {
    ConfigScope scope;
    ScriptedMessageService messages;
    for (const int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        CNCConfig config;
        config.spindle = kind;
        CDialogGCode dialog(config, messages);
        // Kind 2 is the servo spindle, the same number SpindleKindOfButtons gives; 0 and 1 have no
        // axis letter to enter.
        EXPECT_EQ(Shown(dialog, kAxisLetter), kind == 2);
        EXPECT_EQ(Shown(dialog, kAxisLetterLabel), kind == 2);
    }
}

// ---- Control and relays ----

TEST(ControlDialog, EveryRelayIsEditedByItsIdsAndHiddenTextsAreStored) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    // The ids used here follow from the relay's index n: box 2101 + n, name 2111 + n, on code 1503
    // + 2n and off code 1504 + 2n. For relay 7 that gives 2108, 2118, 1517 and 1518; for relay 2
    // the box is 2103 and the on code 1507.
    config.use_relays[7] = true;
    config.use_relays[2] = true;
    config.cmd_relays_on[2] = "M62 P2";
    CDialogControl dialog(config, messages);
    ASSERT_TRUE(Confirm(
        dialog,
        [&] {
            EXPECT_TRUE(Shown(dialog, 2118));
            Type(dialog, 2118, "Vacuum");
            Type(dialog, 1517, "M64 P7");
            Type(dialog, 1518, "M65 P7");
            // Switched off after typing: the three fields vanish, but their texts are still
            // stored, so a relay can be turned on again later with its name and codes.
            Click(dialog, 2108);
            for (const int id : {2118, 1517, 1518})
                EXPECT_FALSE(Shown(dialog, id)) << id;
            // Relay 2 is switched off without touching its fields, and its code from the
            // configuration must survive as well.
            Click(dialog, 2103);
            EXPECT_FALSE(Shown(dialog, 1507));
            // This box turns on process1, whose name and on code are the next two fields.
            Click(dialog, 2025);
            Type(dialog, 2396, "Coolant");
            Type(dialog, 2398, "M7");
        },
        kDialogOk));
    const CNCConfig& c = dialog.WorkingCopy();
    EXPECT_FALSE(c.use_relays[7]);
    EXPECT_EQ(c.name_relays[7], "Vacuum");
    EXPECT_EQ(c.cmd_relays_on[7], "M64 P7");
    EXPECT_EQ(c.cmd_relays_off[7], "M65 P7");
    EXPECT_FALSE(c.use_relays[2]);
    EXPECT_EQ(c.cmd_relays_on[2], "M62 P2");
    EXPECT_TRUE(c.process1);
    EXPECT_EQ(c.name_process1, "Coolant");
    EXPECT_EQ(c.process1_on, "M7");
    // The caption counts from one, so index 7 reads "Relay 8", and the name given to the relay
    // does not replace it.
    EXPECT_EQ(Text(dialog, 2108), "Relay 8");
}

TEST(ControlDialog, AnOkRefusesARelayTextTheConfigurationCannotStoreAndKeepsTheWorkingCopy) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    config.use_relays[2] = true;
    CDialogControl dialog(config, messages);
    dialog.show();
    // Pasted: a typed tab would move the focus.
    dialog.findChild<QLineEdit*>(ControlDialog::ControlName(2113))->setText(QStringLiteral("Vacuum\tpump"));
    // A valid code next to the bad name: OK must store either both or neither, which the checks on
    // the working copy confirm.
    Type(dialog, 1507, QStringLiteral("M64 P2"));
    Click(dialog, kDialogOk);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(CncDialogStringId::ConfigTextNotStorable));
    // The name in the message counts from one, so index 2 is reported as name_relays3.
    EXPECT_NE(messages.shown[0].text.find("name_relays3"), std::string::npos) << messages.shown[0].text;
    EXPECT_EQ(dialog.WorkingCopy().name_relays[2], config.name_relays[2]);
    EXPECT_EQ(dialog.WorkingCopy().cmd_relays_on[2], config.cmd_relays_on[2]);

    // Just the name is corrected. The on code from the refused attempt is still in its field and
    // is stored together with it.
    Type(dialog, 2113, QStringLiteral("Vacuum pump"));
    Click(dialog, kDialogOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.WorkingCopy().name_relays[2], "Vacuum pump");
    EXPECT_EQ(dialog.WorkingCopy().cmd_relays_on[2], "M64 P2");
}

// ---- Mechanics ----

TEST(MechanicDialog, AFixedSpeedStoresBothLimitsAndSpindleKindZero) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    // Kind 1 has a speed range, so the dialog opens without the field for a fixed speed.
    config.spindle = 1;
    CDialogMechanic dialog(config, messages);
    EXPECT_FALSE(Shown(dialog, kMechFixedSpeedValue));
    ASSERT_TRUE(Confirm(
        dialog,
        [&] {
            Click(dialog, kMechFixedSpeed);
            EXPECT_TRUE(Shown(dialog, kMechFixedSpeedValue));
            EXPECT_FALSE(Shown(dialog, kMechMinSpeed));
            Type(dialog, kMechFixedSpeedValue, "3000");
        },
        kMechOk));
    EXPECT_EQ(dialog.WorkingCopy().spindle, 0);
    // One typed speed goes into both limits: a fixed speed of 3000 is stored as a range from 3000
    // to 3000.
    EXPECT_EQ(dialog.WorkingCopy().rev_min, 3000.0);
    EXPECT_EQ(dialog.WorkingCopy().rev_max, 3000.0);
}

// A typed capacity is a whole number, the fraction of an expression dropped; one outside 1 .. 256
// is held to the nearer end, and a text that is no number is refused.
TEST(MechanicDialog, TheCapacityIsAWholeNumberHeldToOneTo256) {
    ConfigScope scope;
    struct Case {
        const char* typed;
        uint32_t stored; // 0: refused with a message
    };
    // Expressions are worked out first: "2*8" gives 16 and "2.5" is cut to 2. The largest 32-bit
    // number is held to 256 and does not wrap round, negative ones go to 1, and "1/0" counts as no
    // number, as does the marker.
    const Case cases[] = {{"0", 1},   {"1", 1},   {"256", 256}, {"257", 256}, {"300", 256},        {"-3", 1},
                          {"-1", 1},  {"24", 24}, {" 24", 24},  {"2*8", 16},  {"4294967295", 256}, {"2.5", 2},
                          {"abc", 0}, {"12x", 0}, {"1/0", 0},   {"- ? -", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMessageService messages;
        CNCConfig config;
        config.use_changer = true;
        // 12 is in the range but is no row's result, so a refused row can tell an untouched
        // capacity from a changed one.
        config.num_changer = 12;
        CDialogMechanic dialog(config, messages);
        dialog.show();
        Type(dialog, kMechCapacity, c.typed);
        Click(dialog, kMechOk);
        if (c.stored == 0) {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].id, static_cast<int32_t>(AppStringId::FieldNotANumber));
            EXPECT_EQ(dialog.WorkingCopy().num_changer, 12u);
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(dialog.WorkingCopy().num_changer, c.stored);
        }
    }
}

// A travel, height or speed typed is taken with its sign; one that reads as no number is refused
// with a message, the dialog stays open and the stored value stays.
TEST(MechanicDialog, ATravelOrZHeightThatIsNoNumberIsRefused) {
    ConfigScope scope;
    struct Case {
        int id;
        const char* typed;
        // A pointer to the member to compare, so that one loop can check a different field of the
        // configuration in each row.
        double CNCConfig::*member;
        double stored; // the value after OK; with a message the stored one
        bool refused;
    };
    const Case cases[] = {
        {kMechRangeX, "2*400", &CNCConfig::range_x, 800.0, false},
        {kMechMillStart, "-1.5", &CNCConfig::millstart, -1.5, false},
        {kMechRangeY, "abc", &CNCConfig::range_y, 300.0, true},
        {kMechBackstep, "", &CNCConfig::backstep, 5.0, true},
        {kMechRapidXY, "abc", &CNCConfig::rapid_xy, 1000.0, true},
        {kMechRapidZ, "-2*10", &CNCConfig::rapid_z, -20.0, false},
        {kMechSafetyZ, "12x", &CNCConfig::safety_z, 100.0, true},
        {kMechSafetyZ, "25", &CNCConfig::safety_z, 25.0, false},
        {kMechFixedSpeedValue, "abc", &CNCConfig::rev_min, 100.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMessageService messages;
        CNCConfig config;
        config.range_x = 500.0;
        config.range_y = 300.0;
        config.backstep = 5.0;
        config.millstart = 2.0;
        // Unit 0 is mm/s, the unit the speeds are stored in, so the rapid rows compare without
        // conversion: "-2*10" is stored as -20.
        config.feed_unit = 0;
        config.rapid_xy = 1000.0;
        // With the machine's zero chosen the height field would be disabled and show the marker,
        // and the two safety height rows could not type into it.
        config.safety_max = false;
        config.safety_z = 100.0;
        // Kind 0 brings up the fixed speed field that the last row types into.
        config.spindle = 0;
        config.rev_min = 100.0;
        CDialogMechanic dialog(config, messages);
        dialog.show();
        Type(dialog, c.id, c.typed);
        Click(dialog, kMechOk);
        EXPECT_EQ(dialog.isVisible(), c.refused);
        EXPECT_EQ(messages.shown.size(), c.refused ? 1u : 0u);
        // The refused rows repeat the value set above, for example 300 for range_y, so one
        // comparison covers both outcomes.
        EXPECT_EQ(dialog.WorkingCopy().*(c.member), c.stored);
    }
}

// A capacity is held to 1..256 only when typed: the field shows the stored capacity as it is, and
// an OK without a touch gives back every stored value, the range's edges and what lies beyond
// them included, with the changer on or off.
TEST(MechanicDialog, AnUntouchedOkKeepsTheStoredCapacity) {
    ConfigScope scope;
    for (const bool changer : {true, false}) {
        for (const uint32_t stored : {0u, 1u, 2u, 255u, 256u}) {
            SCOPED_TRACE(::testing::Message() << "changer " << changer << ", capacity " << stored);
            ScriptedMessageService messages;
            CNCConfig config;
            config.use_changer = changer;
            config.num_changer = stored;
            CDialogMechanic dialog(config, messages);
            // With the changer off the field holds the marker, which reads as no number. OK must
            // then neither refuse it nor derive a capacity from it, but keep the stored one.
            EXPECT_EQ(Text(dialog, kMechCapacity), changer ? std::to_string(stored) : "- ? -");
            ASSERT_TRUE(Confirm(
                dialog, [] {}, kMechOk));
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(dialog.WorkingCopy().use_changer, changer);
            EXPECT_EQ(dialog.WorkingCopy().num_changer, stored);
        }
    }
}

// Switching the changer on shows the stored capacity held to the range, and OK stores what is
// shown.
TEST(MechanicDialog, ASwitchedOnChangerGetsACapacityWithinTheRange) {
    ConfigScope scope;
    // Here a stored 0 does become 1, because the click on the changer box fills the field anew.
    // Where the changer was already on, an untouched 0 stays 0.
    const struct {
        uint32_t stored;
        const char* shown;
        uint32_t kept;
    } cases[] = {{0, "1", 1}, {1, "1", 1}, {24, "24", 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ScriptedMessageService messages;
        CNCConfig config;
        config.use_changer = false;
        config.num_changer = c.stored;
        CDialogMechanic dialog(config, messages);
        ASSERT_TRUE(Confirm(
            dialog,
            [&] {
                Click(dialog, kMechChanger);
                EXPECT_EQ(Text(dialog, kMechCapacity), c.shown);
            },
            kMechOk));
        EXPECT_TRUE(dialog.WorkingCopy().use_changer);
        EXPECT_EQ(dialog.WorkingCopy().num_changer, c.kept);
    }
}

TEST(MechanicDialog, TheMachineZeroStoresTheMarker) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    config.safety_z = 40.0;
    config.range_z = 180.0;
    {
        CDialogMechanic dialog(config, messages);
        // A stored height is shown as it is, with three decimals, as long as the machine's zero is
        // not chosen.
        EXPECT_EQ(Text(dialog, kMechSafetyZ), "40.000");
        ASSERT_TRUE(Confirm(
            dialog,
            [&] {
                Click(dialog, kMechMachineZero);
                EXPECT_FALSE(
                    dialog.findChild<QWidget*>(ControlDialog::ControlName(kMechSafetyZ))->isEnabled());
            },
            kMechOk));
        EXPECT_TRUE(dialog.WorkingCopy().safety_max);
        // The marker takes the place of the 40, so the height typed earlier is gone from the
        // working copy once this OK is through.
        EXPECT_EQ(dialog.WorkingCopy().safety_z, 1000000.0);
    }
    // Now the other way round: opened with the marker, the field shows "- ? -", and clearing the
    // box offers the Z travel, 180, which OK then stores as an ordinary height.
    config.safety_max = true;
    config.safety_z = 1000000.0;
    CDialogMechanic dialog(config, messages);
    EXPECT_EQ(Text(dialog, kMechSafetyZ), "- ? -");
    ASSERT_TRUE(Confirm(
        dialog,
        [&] {
            Click(dialog, kMechMachineZero);
            EXPECT_EQ(Text(dialog, kMechSafetyZ), "180.000");
        },
        kMechOk));
    EXPECT_FALSE(dialog.WorkingCopy().safety_max);
    EXPECT_EQ(dialog.WorkingCopy().safety_z, 180.0);
}

TEST(MechanicDialog, RapidSpeedsShowInTheFeedUnitAndStayInMillimetresPerSecond) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    config.feed_unit = 2;
    config.rapid_xy = 100.0;
    config.rapid_z = 25.0;
    {
        CDialogMechanic dialog(config, messages);
        // Unit 2 shows sixty times the stored speed: 100 mm/s become 6000 and 25 become 1500.
        EXPECT_EQ(Text(dialog, kMechRapidXY), "6000");
        EXPECT_EQ(Text(dialog, kMechRapidZ), "1500");
        ASSERT_TRUE(Confirm(
            dialog, [] {}, kMechOk));
        // Compared exactly: showing a speed in another unit and pressing OK must not shift the
        // stored number by rounding.
        EXPECT_EQ(dialog.WorkingCopy().rapid_xy, 100.0);
        EXPECT_EQ(dialog.WorkingCopy().rapid_z, 25.0);
        EXPECT_EQ(dialog.WorkingCopy().feed_unit, 2);
    }
    CDialogMechanic dialog(config, messages);
    ASSERT_TRUE(Confirm(
        dialog,
        [&] {
            // Typed in unit 2, so it means 3000 / 60 = 50 mm/s. Changing the unit has to convert
            // this typed speed and not the stored 25.
            Type(dialog, kMechRapidZ, "3000");
            auto* units = Combo(dialog, kMechFeedUnit);
            units->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand after the index is set.
            Q_EMIT units->activated(0);
            EXPECT_EQ(Text(dialog, kMechRapidXY), "100");
            EXPECT_EQ(Text(dialog, kMechRapidZ), "50");
            EXPECT_EQ(dialog.findChild<QLabel*>(ControlDialog::ControlName(kMechRapidXYUnit))->text(),
                      "mm/s");
        },
        kMechOk));
    EXPECT_EQ(dialog.WorkingCopy().feed_unit, 0);
    EXPECT_EQ(dialog.WorkingCopy().rapid_xy, 100.0);
    EXPECT_DOUBLE_EQ(dialog.WorkingCopy().rapid_z, 50.0);
}

TEST(MechanicDialog, NothingOutsideTheDialogChangesBeforeOk) {
    ConfigScope scope;
    // The test writes to the global configuration itself, as the dialog is opened on it here; the
    // scope puts it back at the end.
    gCNCConfig.use_changer = false;
    gCNCConfig.num_changer = 8;
    ScriptedMessageService messages;
    CDialogMechanic dialog(gCNCConfig, messages);
    dialog.show();
    Click(dialog, kMechChanger);
    Type(dialog, kMechCapacity, "20");
    // Off and on again refills the capacity field, a second path on which a value could slip into
    // the global configuration before OK.
    Click(dialog, kMechChanger);
    Click(dialog, kMechChanger);
    EXPECT_FALSE(gCNCConfig.use_changer);
    EXPECT_EQ(gCNCConfig.num_changer, 8u);
    Click(dialog, kDialogCancel);
    EXPECT_FALSE(gCNCConfig.use_changer);
}

TEST(MechanicDialog, AtLiteTheChangerKeepsItsStoredValues) {
    ConfigScope scope(kLite);
    ScriptedMessageService messages;
    CNCConfig config;
    config.use_changer = true;
    config.num_changer = 1;
    CDialogMechanic dialog(config, messages);
    // The box is hidden at this level, so OK has no user's choice to read and must carry over both
    // changer values.
    EXPECT_FALSE(Shown(dialog, kMechChanger));
    ASSERT_TRUE(Confirm(
        dialog, [] {}, kMechOk));
    EXPECT_TRUE(dialog.WorkingCopy().use_changer);
    EXPECT_EQ(dialog.WorkingCopy().num_changer, 1u);
}

// ---- Macros ----

TEST(MacrosDialog, NamesGetAnAtAndCodeLinesAreTrimmed) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    CDialogMacros dialog(config, messages);
    // An empty configuration has no macro to name, so the field stays locked until New Macro is
    // clicked.
    EXPECT_FALSE(Combo(dialog, kMacroName)->isEnabled());
    ASSERT_TRUE(Confirm(
        dialog,
        [&] {
            Click(dialog, kMacroNew);
            EXPECT_EQ(Combo(dialog, kMacroName)->currentText(), "@Macro");
            Type(dialog, kMacroName, "Park");
            Type(dialog, kMacroCode, "  G0 Z5 \r\n\r\n\tM5");
        },
        kMacroOk));
    // Macros() is the head of a linked list. The missing successor checked below shows that typing
    // "Park" renamed the new "@Macro" and did not add a second entry.
    const CNCMacro* macro = dialog.WorkingCopy().Macros();
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->Name(), "@Park");
    EXPECT_EQ(macro->Code(), "G0 Z5\nM5");
    EXPECT_EQ(macro->Next(), nullptr);
}

TEST(MacrosDialog, ARenameIsKeptWhenAnotherMacroIsChosenAndCancelKeepsTheList) {
    ConfigScope scope;
    ScriptedMessageService messages;
    CNCConfig config;
    // The chain is owned from its head: @A owns @B, and SetMacros takes over the head, so `first`
    // must not be used afterwards.
    auto first = std::make_unique<CNCMacro>("@A", "G0 X0", true);
    first->SetNext(std::make_unique<CNCMacro>("@B", "G0 Y0", false));
    config.SetMacros(std::move(first));
    {
        CDialogMacros dialog(config, messages);
        ASSERT_TRUE(Confirm(
            dialog,
            [&] {
                // The new name is neither confirmed nor followed by OK. Choosing another macro has
                // to take it over first, or it would be lost when the fields are refilled.
                Type(dialog, kMacroName, "Home");
                auto* names = Combo(dialog, kMacroName);
                const int b = names->findText("@B");
                ASSERT_GE(b, 0);
                names->setCurrentIndex(b);
                // As with the feed unit, the signal for a user's choice has to be sent by hand.
                Q_EMIT names->activated(b);
                EXPECT_EQ(Text(dialog, kMacroCode), "G0 Y0");
                EXPECT_GE(names->findText("@Home"), 0);
            },
            kMacroOk));
        const CNCMacro* macro = dialog.WorkingCopy().Macros();
        ASSERT_NE(macro, nullptr);
        // The renamed macro keeps its place at the head, with @B still behind it.
        EXPECT_EQ(macro->Name(), "@Home");
        ASSERT_NE(macro->Next(), nullptr);
        EXPECT_EQ(macro->Next()->Name(), "@B");
    }
    // `config` still holds @A and @B, since the first dialog wrote to its working copy alone.
    CDialogMacros dialog(config, messages);
    dialog.show();
    // Deletes the macro shown and then edits the code now in the field, so Cancel has to undo a
    // change to the list as well as one to a text.
    Click(dialog, kMacroDelete);
    Type(dialog, kMacroCode, "M0");
    Click(dialog, kDialogCancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    const CNCMacro* macro = dialog.WorkingCopy().Macros();
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->Name(), "@A");
    EXPECT_EQ(macro->Code(), "G0 X0");
}

// Without a macro the name list, the code and the origin box are empty and disabled, whether the
// configuration had none or its only macro was deleted; OK then stores no macros, and New Macro
// brings the fields back.
TEST(MacrosDialog, WithoutAMacroTheFieldsAreEmptyAndDisabled) {
    ConfigScope scope;
    for (const bool deleteOnly : {false, true}) {
        SCOPED_TRACE(deleteOnly ? "the only macro deleted" : "none configured");
        ScriptedMessageService messages;
        CNCConfig config;
        if (deleteOnly)
            config.SetMacros(std::make_unique<CNCMacro>("@Park", "G0 Z5", true));
        // Shared by both runs, so deleting the last macro must leave the same state as never
        // having had one. The lambda returns nothing, which lets it use ASSERT_NE.
        const auto empty = [](CDialogMacros& dialog) {
            EXPECT_EQ(Combo(dialog, kMacroName)->count(), 0);
            EXPECT_EQ(Combo(dialog, kMacroName)->currentText(), "");
            EXPECT_EQ(Text(dialog, kMacroCode), "");
            for (const int id : {kMacroName, kMacroCode, kMacroOrigin}) {
                auto* control = dialog.findChild<QWidget*>(ControlDialog::ControlName(id));
                ASSERT_NE(control, nullptr);
                EXPECT_FALSE(control->isEnabled()) << id;
            }
        };
        {
            CDialogMacros dialog(config, messages);
            ASSERT_TRUE(Confirm(
                dialog,
                [&] {
                    if (deleteOnly) {
                        EXPECT_TRUE(Combo(dialog, kMacroName)->isEnabled());
                        Click(dialog, kMacroDelete);
                    }
                    empty(dialog);
                },
                kMacroOk));
            EXPECT_EQ(dialog.WorkingCopy().Macros(), nullptr);
        }
        // Opened on `config` again, which still has its macro in the second run; that is why it is
        // deleted once more before New Macro is clicked.
        CDialogMacros dialog(config, messages);
        dialog.show();
        if (deleteOnly)
            Click(dialog, kMacroDelete);
        Click(dialog, kMacroNew);
        EXPECT_EQ(Combo(dialog, kMacroName)->currentText(), "@Macro");
        for (const int id : {kMacroName, kMacroCode, kMacroOrigin})
            EXPECT_TRUE(dialog.findChild<QWidget*>(ControlDialog::ControlName(id))->isEnabled()) << id;
        // A new macro starts with the box clear, also directly after another one was deleted.
        EXPECT_FALSE(Checked(dialog, kMacroOrigin));
        dialog.hide();
    }
}

// ---- Menu commands ----

TEST(ConfigurationMenuDialogs, OkMakesTheWorkingCopyActiveAndCancelChangesNothing) {
    ConfigScope scope;
    CNCMachine active{CNCMachineUnbound{}};
    active.active = true;
    // The active machine stands second, so an OK that wrote to the first entry, or to both, would
    // be caught by the checks at the end.
    gCNCMachineList.items = {CNCMachine{CNCMachineUnbound{}}, active};
    gCNCConfig.fileext = "nc";
    FrameDialogRegistry registry;
    RegisterCncMenuDialogs(registry);
    const FrameDialogOpener* run = registry.Find(CommandId::Postprocessor);
    ASSERT_NE(run, nullptr);
    // For the other three commands it is enough that an opener is registered; the run below uses
    // the postprocessor.
    for (const CommandId id : {CommandId::Mechanics, CommandId::Switches, CommandId::Macros})
        EXPECT_NE(registry.Find(id), nullptr) << static_cast<int>(id);

    ScriptedMessageService messages;
    ScriptedDialogRunner runner;
    // Cancel has to come first: after an OK the configuration would already hold "ngc", and the
    // Cancel pass would prove nothing.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // Stands in for running the dialog modally, which would wait for a user. It works the
        // controls at once and returns the result the opener acts on.
        runner.script = [&](QDialog& shown) {
            shown.show();
            Type(shown, kGCodeExtension, "ngc");
            Click(shown, ok ? kGCodeOk : kDialogCancel);
            return shown.result();
        };
        FrameDialogCall call;
        call.runner = &runner;
        call.messages = &messages;
        (*run)(call);
        EXPECT_EQ(gCNCConfig.fileext, ok ? "ngc" : "nc");
        // OK must reach the entry of the active machine as well as gCNCConfig, so that both agree;
        // after Cancel the comparison has to be false.
        EXPECT_EQ(gCNCMachineList.items[1].config.fileext == "ngc", ok);
        EXPECT_NE(gCNCMachineList.items[0].config.fileext, "ngc");
    }
}

} // namespace
