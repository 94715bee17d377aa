// The sprocket, pulley, hole line, hole circle, spokes and clone dialogs driven by control id
// through the document's property dispatcher.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "dialogs/objects/CDialogCloneEdit.h"
#include "dialogs/objects/CDialogGearEdit.h"
#include "dialogs/objects/CDialogHoleCircleEdit.h"
#include "dialogs/objects/CDialogHoleLineEdit.h"
#include "dialogs/objects/CDialogPulleyEdit.h"
#include "dialogs/objects/CDialogSpokesEdit.h"
#include "dialogs/objects/CDialogSprocketEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GLine.h"
#include "shapes/GAirfoil.h"
#include "shapes/GClone.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPulley.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSpokes.h"
#include "shapes/GSprocket.h"
#include "shapes/GSpur.h"
#include "tests/dialogs/objects/ShapeDialogSession.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Fixture for the tests below. Add puts an object into the document and returns its id; EditObject
// opens the dialog for that id, runs the given steps and then presses OK. The expected results
// follow one pattern: 1 when the OK stored a change, 2 when there was nothing to store and 0 when
// the steps cancelled the dialog.
class PatternDialogs : public ShapeDialogSession {};

// Makes a pulley of 20 teeth whose pitch is the one thing that varies, since the dialog picks the
// profile to show from it.
std::unique_ptr<GPulley> Pulley(double pitch) {
    auto pulley = std::make_unique<GPulley>(GeoAxesInitIdentity(), "p");
    pulley->SetParams(20, pitch);
    return pulley;
}

// Three holes from (0, 0) to (20, 0).
std::unique_ptr<GHoleLine> ThreeHoles() {
    auto holes = std::make_unique<GHoleLine>(GeoVec3{0, 0, 0}, GeoVec3{20, 0, 0}, 2.0, "h");
    // The parameters are read back first so that the end points and the diameter given to the
    // constructor survive; only the count is replaced. Three holes over a length of 20 have two
    // gaps, so the spacing is 10.
    GHoleLine::Params params = holes->GetParams();
    params.num = 3;
    holes->SetParams(params);
    return holes;
}

// The count of 6 and the angle of 0.5 rad are relied on below: a refused count must return to 6,
// and moving the centre must leave the angle alone.
std::unique_ptr<GHoleCircle> SixHoleCircle() {
    auto holes = std::make_unique<GHoleCircle>(GeoAxesFromAngle({1, 2, 0}, 0.5), 20.0, 2.0, "c");
    holes->SetParams({20.0, 6, 2.0});
    return holes;
}

// Values that four decimals cannot show: a field left alone must not write its rounded text back.
TEST_F(PatternDialogs, UntouchedOkWritesNothing) {
    // With four decimals this shows as 1.2346, about 0.00003 away from the real value. Storing the
    // shown text would therefore count as a change and EditObject would return 1.
    const double odd = 1.23456789;
    GearProfile profile;
    // 25.4 / 7 is 3.628571..., which has no finite decimal form, so the gear size cannot survive a
    // trip through its text either. The spur gear, the ring gear and the rack share this profile.
    GearProfileSetDefaults(profile, 25.4 / 7.0);
    profile.dp = true;
    profile.x = 0.0123456;
    const GeoAxes frame = GeoAxesFromAngle({odd, -odd, 0}, 0.123456789);
    const struct {
        const char* what;
        // Each row holds a factory, so its object is built inside the loop under the trace of that
        // row. The lambdas capture by reference, which works because odd, profile and frame live
        // until the end of the test.
        std::function<std::unique_ptr<GObject>()> make;
    } rows[] = {
        {"spur gear in dp", [&] { return std::make_unique<GSpur>(profile, 21, frame, "g"); }},
        {"ring gear", [&] { return std::make_unique<GRing>(profile, 41, frame, "r", 40 + odd); }},
        {"rack", [&] { return std::make_unique<GRack>(profile, 5, frame, "k", 8 + odd); }},
        {"oblong",
         [&] {
             return std::make_unique<GOblong>(GeoVec3{odd, 0, 0}, GeoVec3{30 + odd, odd, 0}, false, "o", odd,
                                              2 * odd);
         }},
        {"hole line",
         [&] {
             auto holes =
                 std::make_unique<GHoleLine>(GeoVec3{odd, odd, 0}, GeoVec3{20 + odd, 3 * odd, 0}, odd, "h");
             holes->SetParams({{odd, odd, 0}, {20 + odd, 3 * odd, 0}, 7, odd, false});
             return holes;
         }},
        {"hole circle", [&] { return std::make_unique<GHoleCircle>(frame, 20 + odd, odd, "c"); }},
        {"spokes",
         [&] { return std::make_unique<GSpokes>(frame, 10 + odd, 30 + odd, odd, 2 * odd, odd / 3, "s"); }},
        {"sprocket",
         [&] {
             auto sprocket = std::make_unique<GSprocket>(frame, 3 + odd / 10, "s");
             sprocket->SetParams({17, 12.7 + odd / 100, 3 + odd / 10, odd / 10, 2 + odd / 10, odd / 10});
             return sprocket;
         }},
        {"clone",
         [&] {
             auto clone = std::make_unique<GClone>(GeoVec3{odd, odd, 0}, 1, "k");
             clone->SetCloneAngle(odd);
             clone->SetCloneScale(odd / 3);
             return clone;
         }},
        {"airfoil",
         [&] {
             auto airfoil = std::make_unique<GAirfoil>("", frame, "a");
             airfoil->SetParams("", 50 + odd, odd / 3, odd / 100);
             return airfoil;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const uint64_t id = Add(row.make());
        // The steps are empty: the dialog opens, fills its fields and gets its OK. Any field that
        // wrote its rounded text back would turn the 2 into a 1.
        EXPECT_EQ(EditObject(id, [](CDialogObjectEdit&) {}), 2);
        EXPECT_FALSE(stayedOpen);
    }
}

// First the way in: the pitch selects the entry that is shown, and an untouched OK stores nothing.
// Then the way out: choosing another entry stores the pitch that belongs to it.
TEST_F(PatternDialogs, PulleyShowsTheProfileOfItsPitchAndStoresTheChosenOne) {
    const struct {
        double pitch;
        const char* shown;
    } rows[] = {{5.0, "HTD5"}, {3.0, "HTD3"}, {8.0, "HTD8"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        const uint64_t id = Add(Pulley(row.pitch));
        std::string shown;
        EXPECT_EQ(EditObject(id,
                             [&](CDialogObjectEdit& dialog) {
                                 // The text is copied into a string outside the lambda while the
                                 // dialog is still open, and checked after it has closed.
                                 shown =
                                     dialog.Control<QComboBox>(kPulleyProfile)->currentText().toStdString();
                             }),
                  2);
        EXPECT_EQ(shown, row.shown);
    }
    const uint64_t id = Add(Pulley(5.0));
    EXPECT_EQ(EditObject(id,
                         [](CDialogObjectEdit& dialog) {
                             // Index 2 is the HTD8 entry, as the stored pitch of 8 shows. The
                             // position matters here, so reordering the list would make this test
                             // choose another profile.
                             dialog.Control<QComboBox>(kPulleyProfile)->setCurrentIndex(2);
                             // A tooth count loses its sign and its fraction: -30.7 is stored as
                             // 30.
                             TypeAndTab(dialog, kPulleyTeeth, "-30.7");
                         }),
              1);
    EXPECT_EQ(Find<GPulley>(id).Pitch(), 8.0);
    EXPECT_EQ(Find<GPulley>(id).ToothCount(), 30u);
}

// The dialog works in diameters and the object stores the radius: 7.92 typed gives rr = 3.96, and
// opening the dialog again shows 7.9200. The second OK returns 2, so doubling the radius for
// display does not count as an edit.
TEST_F(PatternDialogs, SprocketRollerDiameterIsTwiceTheRadius) {
    auto sprocket = std::make_unique<GSprocket>(GeoAxesInitIdentity(), 3.0, "s");
    SprocketParams params = sprocket->GetParams();
    params.z = 20;
    params.p = 12.7;
    params.sc = 0.0;
    params.ha = 2.0;
    params.rk = 0.0;
    sprocket->SetParams(params);
    const uint64_t id = Add(std::move(sprocket));
    EXPECT_EQ(EditObject(
                  id, [](CDialogObjectEdit& dialog) { TypeAndTab(dialog, kSprocketRollerDiameter, "7.92"); }),
              1);
    EXPECT_NEAR(Find<GSprocket>(id).GetParams().rr, 3.96, 1e-12);
    std::string shown;
    EXPECT_EQ(
        EditObject(id, [&](CDialogObjectEdit& dialog) { shown = FieldOf(dialog, kSprocketRollerDiameter); }),
        2);
    EXPECT_EQ(shown, "7.9200");
}

// The three values are tied by length = spacing x (count - 1). Changing the count keeps the
// spacing and moves the length, while changing the length keeps the count and moves the spacing.
TEST_F(PatternDialogs, HoleLineSpacingLengthAndCountFollowEachOther) {
    const uint64_t id = Add(ThreeHoles());
    std::string spacing, length, angle, spacingAt50, lengthAt3;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             spacing = FieldOf(dialog, kHoleLineSpacing);
                             length = FieldOf(dialog, kHoleLineLength);
                             angle = FieldOf(dialog, kHoleLineAngle);
                             TypeKeeping(dialog, kHoleLineCount, "6");
                             // Six holes have five gaps, so a length of 50 gives a spacing of 10.
                             // Going back to three holes then keeps that 10 and shortens the
                             // length to 10 x 2 = 20.
                             TypeKeeping(dialog, kHoleLineLength, "50");
                             spacingAt50 = FieldOf(dialog, kHoleLineSpacing);
                             TypeKeeping(dialog, kHoleLineCount, "3");
                             lengthAt3 = FieldOf(dialog, kHoleLineLength);
                             // Cancelling within the steps closes the dialog before EditObject
                             // gets to its own OK, hence the result 0.
                             QTest::mouseClick(dialog.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
                         }),
              0);
    EXPECT_EQ(spacing, "10.0000");
    EXPECT_EQ(length, "20.0000");
    EXPECT_EQ(angle, "0.0000");
    EXPECT_EQ(spacingAt50, "10.0000");
    EXPECT_EQ(lengthAt3, "20.0000");
}

// Five holes at the old spacing of 10 are 40 long. Without the centred option the first hole stays
// at 0 and the last moves to 40. With it the middle of the old line, x = 10, stays put and the
// ends lie 20 to either side, at -10 and 30.
TEST_F(PatternDialogs, HoleLineOkKeepsTheFirstHoleOrTheMiddle) {
    const struct {
        const char* what;
        bool centred;
        double x1, x2;
    } rows[] = {
        {"from the first hole", false, 0, 40},
        {"about the middle", true, -10, 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a new line of holes, because the edit in the previous row has
        // already changed its own object.
        const uint64_t id = Add(ThreeHoles());
        EXPECT_EQ(EditObject(id,
                             [&](CDialogObjectEdit& dialog) {
                                 TypeKeeping(dialog, kHoleLineCount, "5");
                                 // The click toggles the option, which is off in a new hole line;
                                 // the first row, which does not click, expects it to stay off.
                                 if (row.centred)
                                     ClickOn(dialog, kHoleLineCentred);
                             }),
                  1);
        const GHoleLine::Params params = Find<GHoleLine>(id).GetParams();
        EXPECT_NEAR(params.p1.x, row.x1, 1e-9);
        EXPECT_NEAR(params.p2.x, row.x2, 1e-9);
        EXPECT_NEAR(params.p2.y, 0, 1e-9);
        EXPECT_EQ(params.num, 5u);
        EXPECT_EQ(params.cent, row.centred);
    }
}

// A hole count is refused here and not repaired: -4 does not become 4, unlike the tooth count of a
// pulley or the number of spokes. Zero and negative counts share one message, while an empty field
// and a text that is no number have their own. In each case the field returns to its last good
// count.
TEST_F(PatternDialogs, HoleCountsBelowOneAreRefused) {
    const UiLanguageScope english(1);
    const struct {
        const char* what;
        bool line;
        const char* typed;
        int32_t message;
        const char* kept;
    } rows[] = {
        {"a hole line of no holes", true, "0", static_cast<int32_t>(ObjectDialogStringId::CountRefused), "3"},
        {"a negative hole line count", true, "-4", static_cast<int32_t>(ObjectDialogStringId::CountRefused),
         "3"},
        {"an emptied hole line count", true, "", kMessageFieldNeedsValue, "3"},
        {"the marker in the hole line count", true, "- ? -", kMessageFieldNotANumber, "3"},
        {"a hole circle of no holes", false, "0", static_cast<int32_t>(ObjectDialogStringId::CountRefused),
         "6"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The recorded messages are shared by all rows. Without clearing them, the check for
        // exactly one message would fail from the second row on.
        edit.messages.shown.clear();
        const uint64_t id = row.line ? Add(ThreeHoles()) : Add(SixHoleCircle());
        const int field = row.line ? static_cast<int>(kHoleLineCount) : static_cast<int>(kHoleCircleCount);
        std::string after;
        bool open = false;
        EXPECT_EQ(EditObject(id,
                             [&](CDialogObjectEdit& dialog) {
                                 TypeKeeping(dialog, field, row.typed);
                                 // OK is pressed within the steps, so that the refusal can be
                                 // observed while the dialog is still open. EditObject then
                                 // presses OK once more, and as the field is back at its old
                                 // count, that one stores nothing and returns 2.
                                 QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
                                 open = dialog.isVisible();
                                 after = FieldOf(dialog, field);
                             }),
                  2)
            << "the OK after the refusal finds the dialog untouched";
        EXPECT_TRUE(open);
        EXPECT_EQ(after, row.kept);
        EXPECT_EQ(MessageIds(), std::vector<int32_t>{row.message});
    }
}

// Only x is typed, so y and the direction must come through unchanged. Rebuilding the angle from a
// four-decimal degree text, 28.6479 for 0.5 rad, would be off by about 2e-7 rad and fail the
// tolerance of 1e-12.
TEST_F(PatternDialogs, HoleCircleMovesWithItsCentre) {
    const uint64_t id = Add(SixHoleCircle());
    EXPECT_EQ(EditObject(id, [](CDialogObjectEdit& dialog) { TypeKeeping(dialog, kFormX, "7"); }), 1);
    const GeoAxes& placement = Find<GHoleCircle>(id).GetPlacement();
    EXPECT_NEAR(placement.origin.x, 7, 1e-12);
    EXPECT_NEAR(placement.origin.y, 2, 1e-12);
    EXPECT_NEAR(GeoVec3AngleXY(placement.xAxis), 0.5, 1e-12) << "the angle stays exact";
}

// The hub is typed larger than the rim, 40 against 20. This is accepted without refusal, and the
// smaller value is stored as ri and the larger as ra. The count drops its sign, so -5 becomes 5.
TEST_F(PatternDialogs, SpokesRadiiAreSorted) {
    const uint64_t id = Add(std::make_unique<GSpokes>(GeoAxesInitIdentity(), 10.0, 30.0, 3.0, 4.0, 1.0, "s"));
    EXPECT_EQ(EditObject(id,
                         [](CDialogObjectEdit& dialog) {
                             TypeKeeping(dialog, kSpokesHub, "40");
                             TypeKeeping(dialog, kSpokesRim, "20");
                             TypeKeeping(dialog, kSpokesCount, "-5");
                         }),
              1);
    const GSpokes::Params params = Find<GSpokes>(id).GetParams();
    EXPECT_EQ(params.ri, 20.0);
    EXPECT_EQ(params.ra, 40.0);
    EXPECT_EQ(params.num, 5u);
}

// The field holds a percentage and the object a factor. The sign is dropped, the value divided by
// 100 and the result held between 0.001 and 1000: -50 gives 0.5, while 250000 would give 2500 and
// stops at 1000. Zero ends at the lower limit.
TEST_F(PatternDialogs, CloneScaleIsPositiveAndLimited) {
    // The clones need a real object to refer to, because the reference field is expected to show
    // its name.
    const uint64_t source = Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "source"));
    const struct {
        const char* typed;
        double scale;
        const char* reopened;
    } rows[] = {{"0", 0.001, "0.1000"}, {"-50", 0.5, "50.0000"}, {"250000", 1000, "100000.0000"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        const uint64_t id = Add(std::make_unique<GClone>(GeoVec3{5, 5, 0}, source, "k"));
        EXPECT_EQ(
            EditObject(id, [&](CDialogObjectEdit& dialog) { TypeKeeping(dialog, kCloneScaling, row.typed); }),
            1);
        EXPECT_EQ(Find<GClone>(id).CloneScale(), row.scale);
        std::string shown, reference;
        // Opening the dialog again shows the limited value and not the one typed: 0 comes back as
        // 0.1000 percent. The result 2 proves that a value at a limit is not adjusted or stored a
        // second time.
        EXPECT_EQ(EditObject(id,
                             [&](CDialogObjectEdit& dialog) {
                                 shown = FieldOf(dialog, kCloneScaling);
                                 reference = FieldOf(dialog, kCloneReference);
                             }),
                  2)
            << "an untouched OK";
        EXPECT_EQ(shown, row.reopened);
        EXPECT_EQ(reference, "source");
    }
}

TEST_F(PatternDialogs, CloneOfAMissingSourceShowsTheMarker) {
    // No object in this test has this id, so the clone's source cannot be found and the reference
    // field falls back to its marker.
    const uint64_t id = Add(std::make_unique<GClone>(GeoVec3{5, 5, 0}, 987654321, "k"));
    // Fixes the language for the rest of the test, since the expected unit below is written out as
    // the English word.
    const UiLanguageScope english(1);
    std::string reference;
    std::string unit;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             reference = FieldOf(dialog, kCloneReference);
                             // The label is found by its text and not by a control id. If none
                             // matches, unit stays empty and the check for "deg" fails.
                             for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                                 if (label->text() ==
                                     QString::fromUtf8(AppText(ObjectDialogStringId::CloneDegrees)))
                                     unit = label->text().toStdString();
                             }
                             // A clone without its source can still be edited: this one click
                             // makes the OK store a change, and it flips x without touching y.
                             ClickOn(dialog, kCloneFlipX);
                         }),
              1);
    EXPECT_EQ(reference, "--?--");
    EXPECT_EQ(unit, "deg") << "the clone's angle is labelled in words";
    EXPECT_TRUE(Find<GClone>(id).FlipX());
    EXPECT_FALSE(Find<GClone>(id).FlipY());
}

} // namespace
