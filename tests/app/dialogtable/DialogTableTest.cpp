// Dialogs declared as tables: the builder's controls by id, their texts in both languages, and the
// values a run hands back (untouched controls write nothing).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/palette/OwnControls.h"
#include "platform/ScriptedServices.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The record the test dialog edits. Every field is bound to at least one control row, and a field
// added here needs its own line in the count of differing fields further down, or a stray change
// to it goes unnoticed.
struct Values {
    std::string name;
    bool visible = true;
    // Item data and index differ on purpose in the layer list: the entry at index 2 carries 5, so
    // mixing up the two bindings shows.
    int layer = 0; // bound to the list's item data
    int style = 0; // bound to the list's index
    // Holds which button of the group is checked: 1 is kModeB and 2 is kModeC.
    int mode = 0;  // a radio group
    double radius = 0.0;
    // Empty stands for the automatic colour, which is what choosing entry -1 of the colour button
    // leaves here.
    std::optional<QColor> colour;
};

// Ids by which the tests look controls up. The number 4711 has to stay unused, because the death
// test asks for it as a control that does not exist.
constexpr int kName = 1300;
constexpr int kVisible = 1305;
constexpr int kLayer = 1260;
constexpr int kStyle = 1250;
constexpr int kModeA = 1401;
constexpr int kModeB = 1402;
constexpr int kModeC = 1403;
constexpr int kRadius = 1410;
constexpr int kColour = 1253;
constexpr int kFrame = 1602;

// Rectangles are x, y, width and height in dialog units, which ToPixels converts. The label has id
// -1 because no test looks it up. The three radio rows bind the same field, and their order
// decides the number each one stands for, so moving one changes what mode means.
constexpr DialogRow<Values> kRows[] = {
    {{kFrame, ControlKind::GroupBox, {2, 2, 196, 120}, AppStringId::AreaGroupArea}},
    {{-1, ControlKind::Label, {7, 9, 30, 8}, AppStringId::AreaMajorAxisAngle}},
    {{kName, ControlKind::Edit, {40, 7, 120, 12}}, Bind(&Values::name)},
    {{kVisible, ControlKind::CheckBox, {7, 24, 60, 10}, AppStringId::AreaCreatePoint},
     Bind(&Values::visible)},
    {{kLayer, ControlKind::ListCombo, {40, 38, 80, 100}}, BindItemData(&Values::layer)},
    {{kStyle, ControlKind::ListCombo, {130, 38, 60, 100}, AppStringId{}, kControlHidden},
     Bind(&Values::style)},
    {{kModeA, ControlKind::RadioButton, {7, 56, 40, 10}, AppStringId::DialogOk}, Bind(&Values::mode)},
    {{kModeB, ControlKind::RadioButton, {50, 56, 40, 10}, AppStringId::DialogClose}, Bind(&Values::mode)},
    {{kModeC, ControlKind::RadioButton, {93, 56, 40, 10}, AppStringId::DialogCancel}, Bind(&Values::mode)},
    {{kRadius, ControlKind::ValueEdit, {40, 72, 60, 12}}, BindNumber(&Values::radius, 4)},
    {{kColour, ControlKind::ColourButton, {40, 88, 40, 14}}, Bind(&Values::colour)},
    {{kDialogOk, ControlKind::OkButton, {90, 126, 50, 14}, AppStringId::DialogOk}},
    {{kDialogCancel, ControlKind::CancelButton, {144, 126, 50, 14}, AppStringId::DialogCancel}},
};
// The size is in the same units as the rows, so the lowest buttons, at 126 with height 14, end at
// 140 of 144.
constexpr DialogTemplate<Values> kDialog{AppStringId::AreaCaption, 200, 144, kRows};

// A dialog of the table with its lists filled as a derived dialog fills them.
// A sink for dialogs that must not refuse anything.
void UnexpectedMessage(int32_t id, const std::string& text) {
    // A non-fatal failure: the test is marked failed, but the dialog run goes on to its end.
    ADD_FAILURE() << "unexpected message " << id << ": " << text;
}

// The base is constructed first, so the list controls already exist when this constructor looks
// them up and fills them.
struct TestDialog : TableDialog<Values> {
    explicit TestDialog(const Values& values) : TableDialog<Values>(kDialog, values, UnexpectedMessage) {
        auto* layers = Control<QComboBox>(kLayer);
        // The second argument is the item data the layer binding compares with. The list offers 0,
        // 2 and 5, which leaves layer 3 without an entry.
        layers->addItem(QStringLiteral("L--"), 0);
        layers->addItem(QStringLiteral("L02: Cut"), 2);
        layers->addItem(QStringLiteral("L05: Text"), 5);
        Control<QComboBox>(kStyle)->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        // Has to follow the filling: a value can only select an entry that is already in its list.
        ShowValues();
    }
};

// Values picked to expose losses: visible is the opposite of its default, the name has a non-ASCII
// letter, both list values match no entry, and the radius has more decimals than its edit shows.
Values Sample() {
    Values values;
    values.name = "Umriß 7";
    values.visible = false;
    values.layer = 3; // a layer the list does not show
    values.style = 9; // beyond the list
    values.mode = 1;
    values.radius = 10.123456;
    values.colour = QColor(10, 20, 30);
    return values;
}

// Runs the dialog over the values; `edit` works the dialog as a user would, then OK is clicked
// (or Cancel when `cancel`).
template <class Edit> std::optional<Values> RunDialog(const Values& values, Edit edit, bool cancel = false) {
    // The script lambda captures the dialog and the edit by reference, which holds because the
    // runner calls it before this function returns.
    TestDialog dialog(values);
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        dialog.show();
        edit(dialog);
        // Clicks the real button instead of calling accept or reject, so the wiring of the OK and
        // Cancel rows is exercised in every run.
        QTest::mouseClick(dialog.Control<QPushButton>(cancel ? kDialogCancel : kDialogOk), Qt::LeftButton);
        return dialog.result();
    };
    // The record is read only after an accepted run, so an empty result means the dialog was not
    // confirmed.
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Record();
}

} // namespace

TEST(DialogTable, BuildsEveryControlByIdWhereTheTableSays) {
    TestDialog dialog(Sample());
    const struct {
        int id;
        // A plain function pointer is enough, since the lambdas capture nothing. Each one tests
        // the dynamic type, so a subclass of the expected control passes too.
        bool (*isKind)(const QWidget*);
    } expected[] = {
        {kFrame, [](const QWidget* w) { return dynamic_cast<const QGroupBox*>(w) != nullptr; }},
        {kName, [](const QWidget* w) { return dynamic_cast<const QLineEdit*>(w) != nullptr; }},
        {kVisible, [](const QWidget* w) { return dynamic_cast<const QCheckBox*>(w) != nullptr; }},
        {kLayer, [](const QWidget* w) { return dynamic_cast<const QComboBox*>(w) != nullptr; }},
        {kModeA, [](const QWidget* w) { return dynamic_cast<const QRadioButton*>(w) != nullptr; }},
        {kRadius, [](const QWidget* w) { return dynamic_cast<const CBkEdit*>(w) != nullptr; }},
        {kColour, [](const QWidget* w) { return dynamic_cast<const CColorButton*>(w) != nullptr; }},
        {kDialogOk, [](const QWidget* w) { return dynamic_cast<const QPushButton*>(w) != nullptr; }},
        {kDialogCancel, [](const QWidget* w) { return dynamic_cast<const QPushButton*>(w) != nullptr; }},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.id);
        const QWidget* control = dialog.Control<QWidget>(row.id);
        // Fatal, because the type check on the next line would otherwise be handed a null control.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(row.isKind(control));
    }
    // The expected geometry goes through the dialog's own conversion, so the check does not depend
    // on the font or scaling of the machine.
    EXPECT_EQ(dialog.Control<QWidget>(kName)->geometry(), dialog.ToPixels(QRect(40, 7, 120, 12)));
    EXPECT_EQ(dialog.size(), dialog.ToPixels(QRect(0, 0, 200, 144)).size());
    // A list's rectangle reaches over its open list; the box is one line high.
    const QWidget* layers = dialog.Control<QWidget>(kLayer);
    EXPECT_EQ(layers->y(), dialog.ToPixels(QRect(40, 38, 80, 100)).y());
    // The table gives this list a height of 100 units, but the closed box takes its height from
    // the size hint; only position and width can follow the row.
    EXPECT_EQ(layers->height(), layers->sizeHint().height());
    // Children of a dialog that is not shown report themselves invisible, so without this call the
    // hidden row would pass for the wrong reason and the layer list would fail.
    dialog.show();
    EXPECT_FALSE(dialog.Control<QWidget>(kStyle)->isVisible()) << "a hidden row is built but not shown";
    EXPECT_TRUE(dialog.Control<QWidget>(kLayer)->isVisible());
    EXPECT_TRUE(dialog.Control<QPushButton>(kDialogOk)->isDefault());
}

TEST(DialogTable, TextsComeFromTheStringTableInTheLanguage) {
    const struct {
        int32_t language;
        const char* title;
        const char* check;
        const char* cancel;
    } cases[] = {
        {0, "Fläche und Trägheitsmomente", "Punkt erzeugen", "Abbrechen"},
        {1, "Area and Moments of Inertia", "Create Point", "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the dialog is made, since the texts are looked up for the language in force,
        // and destroyed after it.
        const UiLanguageScope language(c.language);
        TestDialog dialog(Sample());
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog.Control<QCheckBox>(kVisible)->text(), QString::fromUtf8(c.check));
        EXPECT_EQ(dialog.Control<QPushButton>(kDialogCancel)->text(), QString::fromUtf8(c.cancel));
    }
}

TEST(DialogTable, ShowsTheValuesItWasGiven) {
    TestDialog dialog(Sample());
    EXPECT_EQ(dialog.Control<QLineEdit>(kName)->text(), QString::fromUtf8("Umriß 7"));
    EXPECT_FALSE(dialog.Control<QCheckBox>(kVisible)->isChecked());
    // An index of -1 means no selection; falling back to the first entry would show the user a
    // layer the record does not have.
    EXPECT_EQ(dialog.Control<QComboBox>(kLayer)->currentIndex(), -1) << "layer 3 is not listed";
    EXPECT_EQ(dialog.Control<QComboBox>(kStyle)->currentIndex(), -1) << "style 9 is beyond the list";
    EXPECT_TRUE(dialog.Control<QRadioButton>(kModeB)->isChecked());
    EXPECT_FALSE(dialog.Control<QRadioButton>(kModeA)->isChecked());
    // Four decimals, as the row's binding asks: 10.123456 is rounded to 10.1235 for display.
    EXPECT_EQ(dialog.Control<QLineEdit>(kRadius)->text(), QStringLiteral("10.1235"));
    EXPECT_EQ(dialog.Control<CColorButton>(kColour)->Colour(), QColor(10, 20, 30));
}

TEST(DialogTable, AnUntouchedDialogHandsBackExactlyWhatItGot) {
    const Values given = Sample();
    // The edit does nothing, so OK is the only action and whatever differs afterwards was written
    // by the dialog itself.
    const std::optional<Values> edited = RunDialog(given, [](TestDialog&) {});
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->name, given.name);
    EXPECT_EQ(edited->visible, given.visible);
    EXPECT_EQ(edited->layer, 3) << "a layer the list cannot show is kept";
    EXPECT_EQ(edited->style, 9);
    EXPECT_EQ(edited->mode, 1);
    // An exact comparison on purpose: reading the shown text back would give 10.1235, which a
    // tolerant check might let through.
    EXPECT_EQ(edited->radius, 10.123456) << "the four decimals shown are not written back";
    EXPECT_EQ(edited->colour, given.colour);
}

TEST(DialogTable, WhatTheUserChangedComesBackAndNothingElse) {
    const Values given = Sample();
    // Each case pairs one user action with a check of its field. Both are plain function pointers,
    // so their lambdas cannot capture the given values and state the expected result literally.
    const struct Case {
        const char* what;
        void (*edit)(TestDialog&);
        void (*check)(const Values&);
    } cases[] = {
        {"name typed",
         [](TestDialog& d) {
             // Typed as an input method enters it (QTest types ASCII only).
             d.Control<QLineEdit>(kName)->selectAll();
             // Inserting replaces the selected text, so the old name does not remain in front of
             // the new one.
             d.Control<QLineEdit>(kName)->insert(QString::fromUtf8("Ränder"));
         },
         [](const Values& v) { EXPECT_EQ(v.name, "Ränder"); }},
        {"check box clicked",
         [](TestDialog& d) { QTest::mouseClick(d.Control<QCheckBox>(kVisible), Qt::LeftButton); },
         [](const Values& v) { EXPECT_TRUE(v.visible); }},
        {"layer chosen", [](TestDialog& d) { d.Control<QComboBox>(kLayer)->setCurrentIndex(2); },
         [](const Values& v) { EXPECT_EQ(v.layer, 5); }},
        {"third radio button clicked",
         [](TestDialog& d) { QTest::mouseClick(d.Control<QRadioButton>(kModeC), Qt::LeftButton); },
         [](const Values& v) { EXPECT_EQ(v.mode, 2); }},
        {"radius typed",
         [](TestDialog& d) {
             d.Control<QLineEdit>(kRadius)->selectAll();
             // The edit accepts an expression, and the record receives its value: 2*3 comes back
             // as 6.0.
             QTest::keyClicks(d.Control<QLineEdit>(kRadius), QStringLiteral("2*3"));
         },
         [](const Values& v) { EXPECT_EQ(v.radius, 6.0); }},
        {"colour set to automatic", [](TestDialog& d) { d.Control<CColorButton>(kColour)->ChooseEntry(-1); },
         [](const Values& v) { EXPECT_FALSE(v.colour.has_value()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Values> edited = RunDialog(given, c.edit);
        ASSERT_TRUE(edited.has_value());
        c.check(*edited);
        // Every other field is as given: exactly the edited one differs.
        int differing = 0;
        // Each comparison adds 0 or 1. If typing a name also wrote back the rounded radius, the
        // sum would be 2 and the case would fail.
        differing += edited->name != given.name;
        differing += edited->visible != given.visible;
        differing += edited->layer != given.layer;
        differing += edited->style != given.style;
        differing += edited->mode != given.mode;
        differing += edited->radius != given.radius;
        differing += edited->colour != given.colour;
        EXPECT_EQ(differing, 1);
    }
}

TEST(DialogTable, CancelHandsBackNothing) {
    // The check box is clicked before Cancel, so there is a real change to be dropped.
    const std::optional<Values> edited = RunDialog(
        Sample(), [](TestDialog& d) { QTest::mouseClick(d.Control<QCheckBox>(kVisible), Qt::LeftButton); },
        true);
    EXPECT_FALSE(edited.has_value());
}

TEST(DialogTable, RadioButtonsOfOneRunFormOneExclusiveGroup) {
    TestDialog dialog(Sample());
    dialog.show();
    // Mode 1 has kModeB checked at the start, so this click must both check A and release B.
    QTest::mouseClick(dialog.Control<QRadioButton>(kModeA), Qt::LeftButton);
    EXPECT_TRUE(dialog.Control<QRadioButton>(kModeA)->isChecked());
    EXPECT_FALSE(dialog.Control<QRadioButton>(kModeB)->isChecked());
    // The check box is no member of the group.
    EXPECT_FALSE(dialog.Control<QCheckBox>(kVisible)->isChecked());
}

TEST(DialogTableDeathTest, RequireGivesTheControlOrStopsNamingTheDialogAndTheId) {
    // In this style the death statement runs in a freshly started process that repeats the test up
    // to that point, instead of in a bare fork of a process holding widgets.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected message quotes the window title, so the language has to be fixed to English.
    const UiLanguageScope language(1);
    TestDialog dialog(Sample());
    EXPECT_EQ(&dialog.Require<QLineEdit>(kName), dialog.Control<QLineEdit>(kName));
    EXPECT_EQ(&dialog.Require<QWidget>(kLayer), dialog.Control<QWidget>(kLayer));
    EXPECT_DEATH(dialog.Require<QLineEdit>(4711), "\"Area and Moments of Inertia\" has no control 4711");
    // The control exists but is a line edit; a wrong type is reported just like an unknown id.
    EXPECT_DEATH(dialog.Require<QCheckBox>(kName), "\"Area and Moments of Inertia\" has no control 1300");
}
