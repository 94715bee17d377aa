// The oblong dialog by control id: the description that is not given follows the two that are,
// the path length inverts to a centre distance, and OK writes the centres and radii.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QLineEdit>

#include "dialogs/objects/CDialogOblongEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "shapes/GOblong.h"
#include "tests/dialogs/objects/ShapeDialogSession.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Drives the oblong dialog through a session fixture that adds an oblong, opens its dialog by
// object id and runs a script on it. Texts and check states are copied out inside the script,
// while the dialog is open; the stored parameters are looked up by id afterwards. The answer of an
// edit is 0 for cancelled, 1 for changed and 2 for unchanged. Expected lengths come from the
// outline, which is two tangents and two arcs.
constexpr double kPi = std::numbers::pi;

std::unique_ptr<GOblong> Slot(double x2, double r1, double r2) {
    // Both centres lie on the x axis with the first at the origin, so the oblong opens at angle 0
    // and its distance equals x2.
    return std::make_unique<GOblong>(GeoVec3{0, 0, 0}, GeoVec3{x2, 0, 0}, false, "o", r1, r2);
}

class OblongDialog : public ShapeDialogSession {};

TEST_F(OblongDialog, OpensWithAngleDistanceAndPathLengthOfTheCentres) {
    // The tilt of the tangents: the sine is (r2 - r1) / distance = (5 - 10) / 30, which gives w of
    // about -0.1674 radians.
    const double w = std::asin(-5.0 / 30.0);
    const struct {
        const char* what;
        double r1, r2;
        double length;
    } rows[] = {
        {"a slot", 5, 5, 60 + 10 * kPi},
        {"a tapered slot", 10, 5, 60 * std::cos(w) + (kPi - 2 * w) * 10 + (kPi + 2 * w) * 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const uint64_t id = Add(Slot(30, row.r1, row.r2));
        std::string angle, distance, length;
        EXPECT_EQ(EditObject(id,
                             [&](CDialogObjectEdit& dialog) {
                                 angle = FieldOf(dialog, kOblongAngle);
                                 distance = FieldOf(dialog, kOblongDistance);
                                 length = FieldOf(dialog, kOblongPathLength);
                             }),
                  2);
        EXPECT_EQ(angle, "0.0000");
        EXPECT_EQ(distance, "30.0000");
        EXPECT_NEAR(std::stod(length), row.length, 1e-3);
    }
}

TEST_F(OblongDialog, PolarPathLengthGivesTheDistanceAndTheSecondCentre) {
    const uint64_t id = Add(Slot(20, 5, 5));
    std::string distance;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             // Polar entry comes first: it keeps P1 and makes the second centre
                             // the derived one. The length mode then makes the path length the
                             // input and the distance the result.
                             ClickOn(dialog, kOblongPolar);
                             ClickOn(dialog, kOblongLengthMode);
                             // Inverted for radii of 5: (91.4159 - 10 * pi) / 2 = 29.99999. The
                             // typed text is itself rounded, which is why the centre is checked to
                             // 1e-4 and not more tightly.
                             TypeKeeping(dialog, kOblongPathLength, "91.4159");
                             distance = FieldOf(dialog, kOblongDistance);
                         }),
              1);
    EXPECT_EQ(distance, "30.0000");
    const GOblong::Params params = Find<GOblong>(id).GetParams();
    EXPECT_NEAR(params.first.x, 0, 1e-9) << "the first centre is kept";
    EXPECT_NEAR(params.second.x, 30, 1e-4);
    EXPECT_NEAR(params.second.y, 0, 1e-9);
}

TEST_F(OblongDialog, DescriptionsFollowTheLastTwoClicked) {
    const uint64_t id = Add(Slot(30, 5, 5));
    bool p1 = false, p2 = true, polar = false;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             ClickOn(dialog, kOblongPolar);  // P1 and polar
                             ClickOn(dialog, kOblongPoint2); // polar and P2
                             p1 = IsChecked(dialog, kOblongPoint1);
                             p2 = IsChecked(dialog, kOblongPoint2);
                             polar = IsChecked(dialog, kOblongPolar);
                             // With P2 and polar given, the first centre is P2 minus 30 along 90
                             // degrees: (30, 0) - (0, 30) = (30, -30).
                             TypeKeeping(dialog, kOblongAngle, "90");
                         }),
              1);
    EXPECT_FALSE(p1);
    EXPECT_TRUE(p2);
    EXPECT_TRUE(polar);
    const GOblong::Params params = Find<GOblong>(id).GetParams();
    EXPECT_NEAR(params.second.x, 30, 1e-9) << "the second centre is given";
    EXPECT_NEAR(params.first.x, 30, 1e-9) << "the first follows 30 below it";
    EXPECT_NEAR(params.first.y, -30, 1e-9);
}

TEST_F(OblongDialog, PathLengthBelowWhatTheRadiiAllowIsRefused) {
    const UiLanguageScope english(1);
    const uint64_t id = Add(Slot(30, 5, 5));
    bool open = false;
    const int result = EditObject(id, [&](CDialogObjectEdit& dialog) {
        ClickOn(dialog, kOblongPolar);
        ClickOn(dialog, kOblongLengthMode);
        // The two half circles of radius 5 alone take 10 * pi = 31.416, so a length of 10 would
        // need a distance of about -10.7.
        TypeKeeping(dialog, kOblongPathLength, "10");
        const std::string distance = FieldOf(dialog, kOblongDistance);
        EXPECT_FALSE(distance.find("nan") != std::string::npos) << distance;
        EXPECT_EQ(distance, "30.0000") << "the distance stays";
        // The script clicks OK itself so that it can record that the dialog stayed open before
        // Cancel closes it; the cancel is what makes the result 0.
        QTest::mouseClick(dialog.Control<QPushButton>(kDialogOk), Qt::LeftButton);
        open = dialog.isVisible();
        QTest::mouseClick(dialog.Control<QPushButton>(kDialogCancel), Qt::LeftButton);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(open);
    EXPECT_EQ(MessageIds(),
              std::vector<int32_t>{static_cast<int32_t>(ObjectDialogStringId::OblongLengthRefused)});
    EXPECT_NEAR(Find<GOblong>(id).GetParams().second.x, 30, 1e-12);
}

TEST_F(OblongDialog, EqualRadiiHideTheSecondAndOkStillStoresIt) {
    const uint64_t id = Add(Slot(30, 5, 7));
    bool hidden = false;
    EXPECT_EQ(EditObject(id,
                         [&](CDialogObjectEdit& dialog) {
                             ClickOn(dialog, kOblongEqualRadii);
                             // isHidden tells that the field itself was hidden, whether or not the
                             // window around it is shown.
                             hidden = dialog.Control<QLineEdit>(kOblongRadius2)->isHidden();
                         }),
              1);
    EXPECT_TRUE(hidden);
    const GOblong::Params params = Find<GOblong>(id).GetParams();
    EXPECT_TRUE(params.sym);
    // The second radius keeps its own 7 and is not overwritten with the first one's 5, so it is
    // still there if the radii are separated again.
    EXPECT_EQ(params.rad2, 7.0);
}

TEST_F(OblongDialog, RadiiBelowTheLeastAreStoredAsTheLeast) {
    const uint64_t id = Add(Slot(30, 5, 5));
    EXPECT_EQ(EditObject(id,
                         [](CDialogObjectEdit& dialog) {
                             // A negative radius is raised to the least value and not turned into
                             // its magnitude: -2 is stored as 0.001, not as 2. The dialog accepts
                             // both entries and closes.
                             TypeKeeping(dialog, kOblongRadius1, "-2");
                             TypeKeeping(dialog, kOblongRadius2, "0");
                         }),
              1);
    EXPECT_EQ(Find<GOblong>(id).GetParams().rad1, 0.001);
    EXPECT_EQ(Find<GOblong>(id).GetParams().rad2, 0.001);
}

} // namespace
