// The spur gear, ring gear and rack dialogs and their reference profile dialog, driven by control
// id through the document's property dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QRadioButton>

#include "app/GGDIDevice.h"
#include "app/NumberFormat.h"
#include "dialogs/objects/CDialogGearEdit.h"
#include "dialogs/objects/CDialogGearProfile.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapePreview.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"
#include "tests/dialogs/objects/ShapeDialogSession.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Drives the gear dialogs the way a user would and then reads the stored object back from the
// document. A test adds an object, and EditObject opens its dialog and runs the given callback on
// it. Its result is 1 when an accepted edit changed the object, 2 when OK left it as it was and 0
// after a cancel. The reference profile is a dialog within that dialog, so its steps go into the
// inner callback, which has to be set before EditObject runs.
constexpr double kPi = std::numbers::pi;

// The module is in millimetres even when dp is true. The flag only says how the number is
// presented, so Spur(2.54, 20, true) is a gear of diametral pitch 10.
std::unique_ptr<GSpur> Spur(double module, int32_t teeth, bool dp = false) {
    GearProfile profile;
    GearProfileSetDefaults(profile, module);
    profile.dp = dp;
    return std::make_unique<GSpur>(profile, teeth, GeoAxesInitIdentity(), "g");
}

class GearDialogs : public ShapeDialogSession {};

TEST_F(GearDialogs, ModuleAsDiametralPitchIsStoredAsMillimetresAndShownAsTyped) {
    const struct {
        const char* what;
        double module;
        const char* typed; // null: the field is left as shown
        bool clickDp;
        // Expected module in millimetres. For diametral pitch it is 25.4 divided by the number in
        // the field: 25.4 / 10 = 2.54 and 25.4 / 2 = 12.7.
        double stored;
    } rows[] = {
        {"10 typed as dp", 1.0, "10", true, 2.54},
        {"dp chosen after opening: the shown 2 is not converted", 2.0, nullptr, true, 12.7},
        {"a module typed in mm", 1.0, "1.5", false, 1.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const uint64_t id = Add(Spur(row.module, 20));
        EXPECT_EQ(EditObject(id,
                             [&](CDialogObjectEdit& dialog) {
                                 if (row.typed != nullptr)
                                     TypeAndTab(dialog, kGearModule, row.typed);
                                 // The click comes after the typing, so the number already in the
                                 // field gets a new meaning and is not converted. Converting it
                                 // would keep the old module and fail the second row.
                                 if (row.clickDp)
                                     ClickOn(dialog, kGearModuleDp);
                             }),
                  1);
        const GSpur& gear = Find<GSpur>(id);
        EXPECT_NEAR(gear.Profile().m, row.stored, 1e-12);
        EXPECT_EQ(gear.Profile().dp, row.clickDp);
        EXPECT_EQ(gear.ToothCount(), 20);
    }
}

TEST_F(GearDialogs, ReopenedDiametralPitchShowsTheNumberAndTheDpChoice) {
    const uint64_t id = Add(Spur(2.54, 20, true));
    std::string module;
    // The two flags start with the opposite of what is expected, so the checks fail if the
    // callback never runs.
    bool dp = false;
    bool mm = true;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             module = FieldOf(dialog, kGearModule);
                             dp = IsChecked(dialog, kGearModuleDp);
                             mm = IsChecked(dialog, kGearModuleMm);
                         }),
              2)
        << "an untouched OK changes nothing";
    EXPECT_EQ(module, "10.0000");
    EXPECT_TRUE(dp);
    EXPECT_FALSE(mm);
    // Compared without a tolerance: an untouched OK must not compute the module again from the
    // rounded text in the field.
    EXPECT_EQ(Find<GSpur>(id).Profile().m, 2.54) << "the module stays exact";
}

TEST_F(GearDialogs, ToothCountIsTheTruncatedAbsoluteValue) {
    const uint64_t id = Add(Spur(1.0, 20));
    // The sign is dropped and the fraction cut off, so -24.9 becomes 24. Rounding would give 25.
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { TypeAndTab(dialog, kGearTeeth, "-24.9"); }), 1);
    EXPECT_EQ(Find<GSpur>(id).ToothCount(), 24);
}

TEST_F(GearDialogs, EntriesThatGiveNoValueAreRefusedAndWriteNothing) {
    const UiLanguageScope english(1);
    const struct {
        const char* what;
        int field;
        const char* typed;
        bool dp;
        int32_t message;
        // Text expected in the field after the refusal, which is the value the dialog opened with
        // and not the one typed.
        const char* kept;
    } rows[] = {
        {"a diametral pitch of 0", kGearModule, "0", true,
         static_cast<int32_t>(ObjectDialogStringId::GearModuleRefused), "2.0000"},
        {"a module of 0", kGearModule, "0", false,
         static_cast<int32_t>(ObjectDialogStringId::GearModuleRefused), "2.0000"},
        {"a negative module", kGearModule, "-3", false,
         static_cast<int32_t>(ObjectDialogStringId::GearModuleRefused), "2.0000"},
        {"garbage in the module", kGearModule, "2x", false, kMessageFieldNotANumber, "2.0000"},
        {"the marker in the teeth", kGearTeeth, "- ? -", false, kMessageFieldNotANumber, "20"},
        {"an emptied tooth count", kGearTeeth, "", false, kMessageFieldNeedsValue, "20"},
        {"garbage in the precision", kGearPrecision, "fine", false, kMessageFieldNotANumber, "0.0100"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The recorder belongs to the fixture and keeps its messages from row to row. Without
        // clearing it, the comparison with a single message would fail from the second row on.
        edit.messages.shown.clear();
        const uint64_t id = Add(Spur(2.0, 20));
        std::string after;
        bool open = false;
        const int result = EditObject(id, [&](CDialogObjectEdit& dialog) {
            // The text is typed without leaving the field, so the entry is still pending when OK
            // is clicked.
            TypeKeeping(dialog, row.field, row.typed);
            if (row.dp)
                ClickOn(dialog, kGearModuleDp);
            QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
            // Visibility and text are read between the two clicks, because only there do they show
            // the effect of the refused OK. The Cancel that follows would close the dialog in any
            // case.
            open = dialog.isVisible();
            after = FieldOf(dialog, row.field);
            QTest::mouseClick(dialog.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
        });
        EXPECT_EQ(result, 0) << "cancelled after the refusal";
        EXPECT_TRUE(open) << "the refusal keeps the dialog open";
        EXPECT_EQ(after, row.kept);
        // Comparing the whole list also requires that a refusal is reported once, and not a second
        // time when the field loses its focus.
        EXPECT_EQ(MessageIds(), std::vector<int32_t>{row.message});
        EXPECT_EQ(Find<GSpur>(id).Profile().m, 2.0);
        EXPECT_EQ(Find<GSpur>(id).ToothCount(), 20);
    }
}

TEST_F(GearDialogs, RingAndRackTakeTheirOwnValuesAsPositiveNumbers) {
    GearProfile profile;
    GearProfileSetDefaults(profile, 1.0);
    // The last argument is the rim radius, while the field shows a diameter: 30 appears as
    // 60.0000, and -70 typed is stored as 70 / 2 = 35.
    const uint64_t ring = Add(std::make_unique<GRing>(profile, 40, GeoAxesInitIdentity(), "r", 30.0));
    const uint64_t rack = Add(std::make_unique<GRack>(profile, 6, GeoAxesInitIdentity(), "k", 5.0));
    std::string diameter;
    EXPECT_EQ(EditObject(ring,
                         [&](CDialogObjectEdit& dialog) {
                             // Read before typing, since the next line replaces the opening value.
                             diameter = FieldOf(dialog, kGearOuterDiameter);
                             TypeAndTab(dialog, kGearOuterDiameter, "-70");
                             TypeAndTab(dialog, kGearShift, "0.25");
                         }),
              1);
    EXPECT_EQ(diameter, "60.0000");
    EXPECT_NEAR(Find<GRing>(ring).RimRadius(), 35.0, 1e-12);
    EXPECT_NEAR(Find<GRing>(ring).Profile().x, 0.25, 1e-12);
    // Starts as true so that the later check proves the callback looked for the field. The lookup
    // gives null for a control the dialog does not have.
    bool hasShift = true;
    EXPECT_EQ(EditObject(rack,
                         [&](CDialogObjectEdit& dialog) {
                             hasShift = dialog.Control<QLineEdit>(kGearShift) != nullptr;
                             TypeAndTab(dialog, kGearHeight, "-8");
                         }),
              1);
    EXPECT_FALSE(hasShift) << "a rack has no profile shift field";
    EXPECT_NEAR(Find<GRack>(rack).Height(), 8.0, 1e-12);
}

// The reference profile: leaving a field limits it at once, Enter applies and keeps the dialog
// open, OK (1900) ends it, and the gear's OK stores the limited profile.
TEST_F(GearDialogs, ReferenceProfileLimitsOnLeavingAndAppliesOnEnter) {
    const uint64_t id = Add(Spur(3.0, 20));
    GearProfile bound;
    GearProfileSetDefaults(bound, 3.0);
    // Works out the expected limit with the same clamp function instead of a fixed number. The
    // assertion below makes sure that 50 really exceeds the limit, as otherwise the test would
    // show nothing.
    bound.r = 50.0;
    GearProfileClamp(bound);
    ASSERT_LT(bound.r, 50.0);
    std::string rootShown;
    bool openAfterEnter = false;
    double heightBefore = 0;
    double heightAfter = 0;
    // Runs on the profile dialog once the button of the gear dialog opens it. The locals are
    // captured by reference and carry the observations out to the checks after EditObject.
    inner = [&](QDialog& shown) {
        auto& profile = dynamic_cast<CDialogGearProfile&>(shown);
        TypeAndTab(profile, kProfileRootRadius, "50");
        rootShown = FieldOf(profile, kProfileRootRadius);
        // Taken before the clearance changes, so that the second reading shows what Enter alone
        // applied.
        heightBefore = profile.PreviewRackHeight();
        TypeKeeping(profile, kProfileClearance, "0.5");
        // The key goes straight to the line edit, which still holds the uncommitted 0.5. Enter
        // must apply it without acting as the OK button.
        QTest::keyClick(profile.findChild<QLineEdit*>(ControlDialog::ControlName(kProfileClearance)),
                        Qt::Key_Return);
        openAfterEnter = profile.isVisible();
        heightAfter = profile.PreviewRackHeight();
        ClickOn(profile, kProfileOk);
    };
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { ClickOn(dialog, kGearReferenceProfile); }), 1);
    EXPECT_EQ(rootShown, FormatNumber(3, bound.r));
    EXPECT_TRUE(openAfterEnter);
    // For module 3 the rack height is 7.5 before and 7.8 after. With c 0.167 the sum c + 2.1 would
    // be only 2.267, so the first height does not follow the formula of the second.
    EXPECT_NEAR(heightBefore, 2.5 * 3.0, 1e-9) << "c 0.167: 2.5 m";
    EXPECT_NEAR(heightAfter, 2.6 * 3.0, 1e-9) << "c 0.5: (c + 2.1) m";
    const GearProfile& stored = Find<GSpur>(id).Profile();
    EXPECT_NEAR(stored.c, 0.5, 1e-12);
    // Clamping a copy of the stored profile must change nothing. This covers the combination of
    // the values, since the clearance was changed after the root radius had been limited.
    GearProfile expected = stored;
    GearProfileClamp(expected);
    EXPECT_FALSE(GearProfileDiffers(expected, stored)) << "the stored profile is within its bounds";
    EXPECT_LE(stored.r, bound.r + 1e-9);
}

TEST_F(GearDialogs, CancelledReferenceProfileChangesNothing) {
    const uint64_t id = Add(Spur(1.0, 20));
    inner = [](QDialog& shown) {
        // Tab commits the clearance within the profile dialog, so the test shows that even an
        // applied value is dropped on Cancel.
        TypeAndTab(shown, kProfileClearance, "0.3");
        ClickOn(shown, kDialogCancel);
    };
    // Only the inner dialog is cancelled. The gear dialog still ends with OK, but has nothing to
    // store, hence 2 and not 0.
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { ClickOn(dialog, kGearReferenceProfile); }), 2);
    EXPECT_EQ(Find<GSpur>(id).Profile().c, 0.167);
}

// The sketch spans two pitches of the working module, whatever the module field shows.
TEST_F(GearDialogs, ProfileSketchSpansTwoPitchesOfTheWorkingModule) {
    for (const double module : {1.0, 4.0}) {
        SCOPED_TRACE(module);
        const uint64_t id = Add(Spur(module, 20));
        GBox2 fitted;
        inner = [&](QDialog& shown) {
            auto& profile = dynamic_cast<CDialogGearProfile&>(shown);
            // Grabbing renders the widget, so the fit box is read only after the sketch has been
            // drawn.
            profile.Preview().grab();
            fitted = profile.Preview().Device().FitBoxValue();
        };
        EditObject(id, [](CDialogObjectEdit& dialog) {
            // The 7 is typed before the profile dialog opens and must not reach the sketch, which
            // keeps to the module the gear was created with.
            TypeAndTab(dialog, kGearModule, "7");
            ClickOn(dialog, kGearReferenceProfile);
        });
        // The box is 1.2 times the size of the sketch, so the margin is divided out first. One
        // pitch is pi times the module: for module 4 the sketch is 25.13 wide and 16 high, and the
        // box 30.16 by 19.2.
        EXPECT_NEAR((fitted.xmax - fitted.xmin) / 1.2, 2 * kPi * module, 1e-4 * module);
        EXPECT_NEAR((fitted.ymax - fitted.ymin) / 1.2, 4 * module, 1e-4 * module);
    }
}

TEST_F(GearDialogs, FlankAngleWithoutSlopeIsRefused) {
    const UiLanguageScope english(1);
    const uint64_t id = Add(Spur(1.0, 20));
    std::string shown;
    inner = [&](QDialog& dialog) {
        // Leaving the field triggers the refusal and brings back the previous angle. The OK
        // clicked afterwards therefore accepts an unchanged profile, and the edit as a whole
        // returns 2.
        TypeAndTab(dialog, kProfileAngle, "90");
        shown = FieldOf(dialog, kProfileAngle);
        ClickOn(dialog, kProfileOk);
    };
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { ClickOn(dialog, kGearReferenceProfile); }), 2);
    EXPECT_EQ(shown, "20.0");
    ASSERT_FALSE(MessageIds().empty());
    EXPECT_EQ(MessageIds().front(), static_cast<int32_t>(ObjectDialogStringId::ProfileAngleRefused));
}

// A reference profile dialog destroyed while it is shown, with a refusable text in the focused
// field: the field loses its focus as the dialog goes, and no handler of the dialog may run on a
// dialog that is half destroyed (the sanitizers stop the old code there). The same text left
// with Tab is refused, so the focus-out would be heard.
TEST(GearProfileDialog, DestroyedWhileShownRunsNoHandlerOfItsFields) {
    GearProfile profile;
    GearProfileSetDefaults(profile, 2.0);
    // The first pass is the control: it proves that leaving the field with this text is reported.
    // Without it, the empty list of the second pass could just mean that the text is acceptable.
    for (const bool leaveFirst : {true, false}) {
        SCOPED_TRACE(leaveFirst ? "the field left with Tab first" : "destroyed with the focus in the field");
        // Declared before the dialog, whose callback holds a reference to it. Locals are destroyed
        // in reverse order, so the list outlives the dialog in both passes.
        std::vector<int32_t> refusals;
        auto dialog = std::make_unique<CDialogGearProfile>(
            profile, [&refusals](int32_t id, const std::string&) { refusals.push_back(id); });
        dialog->show();
        // A widget has the keyboard focus only while its window is active, and the second pass
        // depends on that focus.
        QApplication::setActiveWindow(dialog.get());
        if (leaveFirst) {
            TypeAndTab(*dialog, kProfileAngle, "0");
            EXPECT_EQ(refusals,
                      std::vector<int32_t>{static_cast<int32_t>(ObjectDialogStringId::ProfileAngleRefused)});
            continue;
        }
        TypeKeeping(*dialog, kProfileAngle, "0");
        // Fatal on purpose: without the focus in the field, destroying the dialog would cause no
        // focus-out and the last check would pass without testing anything.
        ASSERT_TRUE(dialog->Control<QLineEdit>(kProfileAngle)->hasFocus());
        // Destroys the dialog while it is visible and the refusable text is still pending. The
        // list is checked afterwards, when a handler set off by the destruction would already have
        // run.
        dialog.reset();
        EXPECT_TRUE(refusals.empty());
    }
}

} // namespace
