// The toothed-belt pulley: defaults, profile choice, the corrections of the build, the outer
// radius, the tooth-count handle and large tooth counts.
#include "shapes/GPulley.h"
#include "modeler/GSnap.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "model/GInteraction.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

#include "tests/shapes/FormTestSupport.h"

namespace {

TEST(GPulley, DefaultsGiveTwentyTeethOfPitchThree) {
    const GPulley pulley(GeoAxes{}, "pulley");
    EXPECT_EQ(pulley.ToothCount(), 20u);
    EXPECT_DOUBLE_EQ(pulley.Pitch(), 3.0);
    // The pitch circle is as long as the teeth times the pitch, 20 * 3 = 60, so its radius is 60 /
    // (2 pi).
    EXPECT_NEAR(pulley.PitchRadius(), 60 / (2 * std::numbers::pi), 1e-12);
    EXPECT_NEAR(pulley.PitchRadius(), 9.549, 1e-3);
    ASSERT_EQ(LoopCount(pulley), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(pulley));
    EXPECT_EQ(pulley.ElementCount(), 20);
}

TEST(GPulley, BuildSnapsPitchAndCount) {
    struct Case {
        uint32_t z;
        double p;
        uint32_t storedZ;
        double storedP;
    };
    // The pitch goes to the nearest of 3, 5 and 8, and a tie goes up: 4.0 becomes 5 and 6.5
    // becomes 8, while 3.99 falls to 3. Values above the largest, such as 10, end at 8. Fewer than
    // 12 teeth are raised to 12.
    const Case cases[] = {
        {20, 4.0, 20, 5.0}, {20, 6.5, 20, 8.0}, {20, 3.99, 20, 3.0}, {5, 3.0, 12, 3.0}, {20, 10.0, 20, 8.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << "z " << row.z << ", p " << row.p);
        GPulley pulley("pulley");
        pulley.SetParams(row.z, row.p);
        // The getters return the corrected values straight after SetParams, with no separate build
        // call.
        EXPECT_EQ(pulley.ToothCount(), row.storedZ);
        EXPECT_DOUBLE_EQ(pulley.Pitch(), row.storedP);
        EXPECT_TRUE(LoopsClosedAndOriented(pulley));
    }
}

TEST(GPulley, OuterRadiusMeetsTheCircumferenceEquation) {
    GPulley pulley("pulley");
    pulley.SetParams(20, 5);
    const BeltProfile& profile = BeltProfileForPitch(5);
    // The outer radius appears inside the arcsine term as well as outside it, so the test puts the
    // built radius back into the equation instead of computing an expected one.
    const double rp = pulley.PitchRadius();
    const double ro = pulley.OuterRadius();
    const double s = (0.5 * profile.tipFilletRadius + profile.grooveRadius) / ro;
    const double circumference = 2 * std::numbers::pi * ro - 2 * 20 * (std::asin(s) - s);
    EXPECT_NEAR(circumference, 2 * std::numbers::pi * (rp - profile.pitchLineOffset), 1e-6);
    // 15.915 is the pitch radius, 20 * 5 / (2 pi).
    EXPECT_NEAR(ro, 15.915 - 0.57, 0.05);
    EXPECT_LT(pulley.RootRadius(), ro - profile.grooveRadius);
}

TEST(GPulley, EveryProfileAndCountEndsWithAClosedOutline) {
    for (const double pitch : {3.0, 5.0, 8.0}) {
        // 12 is the smallest count the build accepts, 37 divides the full turn unevenly and 400
        // makes the teeth very narrow compared with the radius.
        for (const uint32_t teeth : {12u, 37u, 400u}) {
            SCOPED_TRACE(testing::Message() << "z " << teeth << ", p " << pitch);
            GPulley pulley("pulley");
            pulley.SetParams(teeth, pitch);
            EXPECT_TRUE(std::isfinite(pulley.OuterRadius()));
            ASSERT_EQ(LoopCount(pulley), 1u);
            EXPECT_TRUE(LoopsClosedAndOriented(pulley));
            // Each tooth contributes four pieces, so none may be lost or merged, whatever the
            // profile.
            EXPECT_EQ(OutlinePieces(pulley).size(), 4 * teeth);
        }
    }
}

TEST(GPulley, PitchHandleSetsTheToothCount) {
    GPulley pulley("pulley");
    pulley.SetParams(20, 5);
    // The cursor's distance from the centre counts, here 20. Half a pitch over that radius is 2.5
    // / 20 = 0.125, and pi / asin(0.125) is about 25.07, rounded to 25 teeth.
    DragHandle(pulley, 103, {0, 20, 0});
    EXPECT_EQ(pulley.ToothCount(), 25u) << "round(pi / asin(0.125))";
}

TEST(GPulley, ScalingSnapsThePitchToAProfile) {
    GPulley pulley("pulley");
    pulley.SetParams(20, 5);
    // The doubled pitch would be 10, which has no profile, so it ends at the largest one, 8.
    pulley.Scale(gOrigin, 2);
    EXPECT_DOUBLE_EQ(pulley.Pitch(), 8.0);
}

TEST(GPulley, InvertedPlacementStaysCounterClockwise) {
    GPulley pulley(GeoAxes{}, "pulley");
    pulley.SetPlacementXYA(5, 5, 0, 0.2, true);
    pulley.BuildShape();
    EXPECT_TRUE(LoopsClosedAndOriented(pulley));
}

// More teeth than a fixed scratch array of 32768 pieces held.
TEST(GPulley, NineThousandTeethAreBuilt) {
    GPulley pulley("pulley");
    // At four pieces per tooth, 9000 teeth need 36000 pieces.
    EXPECT_TRUE(pulley.SetParams(9000, 3));
    ASSERT_EQ(LoopCount(pulley), 1u);
    EXPECT_EQ(OutlinePieces(pulley).size(), 36000u);
}

TEST(GPulley, PickSnapsToHalfPitchPointsOnThePitchCircle) {
    UiLanguageScope english(1);
    GPulley pulley(GeoAxes{}, "pulley");
    // Three half pitches (4.5 along the pitch circle) from the axis of groove 0.
    const double angle = 4.5 / pulley.PitchRadius();
    const GeoVec3 snapPoint = GeoVec3FromAngle(angle) * pulley.PitchRadius();
    PickHit record;
    record.pickUnit = 0.3;
    record.wantedSnaps = 1;
    // The ray is shifted by 0.05 in x and y, so the hit can match the snap point to 1e-9 only if
    // it really snapped.
    pulley.Pick(GeoGrd(snapPoint + GeoVec3{0.05, 0.05, 1}, -gUnitZ), 0.1, record);
    EXPECT_EQ(record.infoText, "pulley.pitch");
    EXPECT_VEC_NEAR(record.hitPoint, snapPoint, 1e-9);

    PickHit handle;
    handle.pickUnit = 0.3;
    // This point is on the pitch circle at angle 0, zero half pitches from the axis of groove 0,
    // so handle and snap point coincide here.
    pulley.Pick(GeoGrd(GeoVec3{pulley.PitchRadius(), 0, 1}, -gUnitZ), 0.1, handle);
    EXPECT_EQ(handle.infoText, "pulley.teeth") << "the pitch handle keeps its own text";
}

TEST(GPulley, PickFromAReferenceOutsideFindsThePitchCirclesTangentPoint) {
    UiLanguageScope english(1);
    GPulley pulley(GeoAxes{}, "pulley");
    const double rp = pulley.PitchRadius();
    // From (20,0) the tangents touch the pitch circle where the radius makes acos(rp / 20) with X.
    const GeoVec3 reference{20, 0, 0};
    // A tangent stands square on the radius at the touching point, so centre, touching point and
    // reference form a right triangle with hypotenuse 20. The angle is about 61.5 degrees.
    const double touchAngle = std::acos(rp / 20.0);
    const GeoVec3 upper = GeoVec3FromAngle(touchAngle) * rp;
    // One ray close to the upper touching point serves all the rows, so differences in the result
    // come from the reference and the requested snaps alone.
    const GeoGrd nearUpper(upper + GeoVec3{0.05, 0.05, 1}, -gUnitZ);
    struct Case {
        const char* why;
        GeoVec3 reference;
        uint32_t snaps;
        bool tangent;
    } const cases[] = {
        {"tangent points asked for: the touching point, not the pick's foot", reference, SNAP_TANGENT | 1u,
         true},
        {"no tangent bit: a point on the circle", reference, 1u, false},
        {"reference inside the pitch circle: no tangent exists", GeoVec3{1, 0, 0}, SNAP_TANGENT | 1u, false},
        {"no reference point", gUndefinedPoint, SNAP_TANGENT | 1u, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        PickHit record;
        record.pickUnit = 0.3;
        record.wantedSnaps = row.snaps;
        record.referencePoint = row.reference;
        pulley.Pick(nearUpper, 0.1, record);
        // The pulley must be hit in all four rows. Otherwise the rows without a tangent would pass
        // on an empty record.
        ASSERT_EQ(record.hitObject, &pulley);
        if (row.tangent) {
            EXPECT_EQ(record.infoText, "pulley.tanpt");
            EXPECT_VEC_NEAR(record.hitPoint, upper, 1e-9);
            // The pulley is centred on the origin, so the hit point is also the radius vector, and
            // its product with the line to the reference must vanish.
            EXPECT_NEAR(GeoVec3Dot(record.hitPoint - reference, record.hitPoint), 0.0, 1e-9)
                << "the radius stands square on the line to the reference";
        } else {
            // The other rows rule out the tangent text and leave open which other snap or outline
            // point is reported.
            EXPECT_NE(record.infoText, "pulley.tanpt");
        }
    }
}

} // namespace
