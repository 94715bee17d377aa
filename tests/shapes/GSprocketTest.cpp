// The roller-chain sprocket against the pitch geometry of roller chains: pitch circle, root
// and tip circles, flank radii, bounds of the parameters, pointed teeth, degenerate chains,
// the tooth-count handle and the record.
#include "shapes/GSprocket.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GDocument.h"
#include "model/GInteraction.h"
#include "model/GRoot.h"
#include "shapes/GPulley.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/UiLanguageScope.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// The chain of the checks: 12.7 mm pitch (08B / ANSI 40), roller diameter 7.77 mm.
SprocketParams Chain(int32_t z) {
    return {z, 12.7, 3.885, 0.0, 3.885, 0.0};
}

std::unique_ptr<GSprocket> Built(const SprocketParams& params) {
    auto sprocket = std::make_unique<GSprocket>("sprocket");
    sprocket->SetParams(params);
    return sprocket;
}

struct RadiusRange {
    double least = 1e300;
    double most = 0.0;
};

// The least and greatest distance from the origin over the outline, sampled densely (the tip
// and root circles are reached at arc ends or interior points, so both are sampled).
RadiusRange RadiiOf(const GFormObj& form) {
    RadiusRange range;
    for (const GeoSeg& piece : OutlinePieces(form))
        for (int k = 0; k <= 64; ++k) {
            const double r = GeoVec3Length(piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * k / 64.0));
            range.least = std::min(range.least, r);
            range.most = std::max(range.most, r);
        }
    return range;
}

GSprocket* OnlySprocket(ShapesModel& model) {
    const std::vector<GSprocket*> found = FindObjectsOf<GSprocket>(model.LiveRoot());
    return found.size() == 1 ? found[0] : nullptr;
}

// Pitch circle d = p / sin(180°/z), root circle d - 2 (rr + sc), tip circle at ha above the
// pitch circle; the first tooth space is centred on +X, so its bottom (d/2 - rr, 0) is on the
// outline.
TEST(GSprocket, TwentyTeethOfHalfInchChainHaveTheChainPitchGeometry) {
    const auto sprocketBuilt = Built(Chain(20));
    const GSprocket& sprocket = *sprocketBuilt;
    const double pitchRadius = 12.7 / (2.0 * std::sin(9.0 * kDeg));
    EXPECT_NEAR(sprocket.PitchRadius(), pitchRadius, 1e-12);
    EXPECT_NEAR(sprocket.PitchRadius(), 40.5921, 1e-4);
    ASSERT_EQ(LoopCount(sprocket), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(sprocket));
    const RadiusRange radii = RadiiOf(sprocket);
    EXPECT_NEAR(radii.most, 44.4771, 1e-4);
    EXPECT_NEAR(radii.least, 36.7071, 1e-4);
    EXPECT_NEAR(2.0 * radii.least, 73.4142, 1e-4);
    EXPECT_NEAR(2.0 * radii.least, 2.0 * pitchRadius - 2.0 * (3.885 + 0.0), 1e-9);
    EXPECT_LT(GeoBerDistanceTo(sprocket.GetRegion(), {36.7071, 0, 0}), 1e-4);
    // Every arc is a seating arc (rr + sc), a flank (p - rr - sc) or the tip circle.
    for (double radius : ArcRadii(sprocket)) {
        const bool known = std::fabs(radius - 3.885) < 1e-9 || std::fabs(radius - (12.7 - 3.885)) < 1e-9 ||
                           std::fabs(radius - (pitchRadius + 3.885)) < 1e-9;
        EXPECT_TRUE(known) << radius;
    }
    // The rollers are the seating arcs' centres: neighbouring ones exactly one pitch apart.
    EXPECT_NEAR(2.0 * pitchRadius * std::sin(9.0 * kDeg), 12.7, 1e-12);
    EXPECT_EQ(OutlinePieces(sprocket).size(), 20u * 4u) << "seating arc, flank, tip land, flank";
}

TEST(GSprocket, OutlineRepeatsEveryToothPitch) {
    const auto sprocketBuilt = Built(Chain(20));
    const GSprocket& sprocket = *sprocketBuilt;
    GeoBer turned = sprocket.GetRegion();
    GeoAxes quarterTooth;
    quarterTooth.xAxis = GeoVec3FromAngle(18.0 * kDeg);
    quarterTooth.yAxis = GeoVec3FromAngle(108.0 * kDeg);
    EXPECT_TRUE(SameOutline(turned.TransformedCopy(quarterTooth), sprocket.GetRegion(), 1e-7));
    quarterTooth.xAxis = GeoVec3FromAngle(9.0 * kDeg);
    quarterTooth.yAxis = GeoVec3FromAngle(99.0 * kDeg);
    EXPECT_FALSE(SameOutline(turned.TransformedCopy(quarterTooth), sprocket.GetRegion(), 1e-3))
        << "half a tooth pitch puts a tooth where a space was";
}

TEST(GSprocket, BuildKeepsTheParametersWithinTheirBounds) {
    struct Case {
        const char* what;
        SprocketParams given;
        SprocketParams stored;
    };
    const double p = 12.7;
    const Case cases[] = {
        {"negative play", {20, p, 3.885, -1, 3.885, 0}, {20, p, 3.885, 0, 3.885, 0}},
        {"play up to half a pitch", {20, p, 3.885, 5, 1, 0}, {20, p, 3.885, 6.35 - 3.885, 1, 0}},
        {"tooth height up to p - rr - sc", {20, p, 3.885, 0, 20, 0}, {20, p, 3.885, 0, 8.815, 0}},
        {"negative tooth height", {20, p, 3.885, 0, -2, 0}, {20, p, 3.885, 0, 0, 0}},
        {"head radius up to p/2 - rr - sc", {20, p, 3.885, 0, 3.885, 5}, {20, p, 3.885, 0, 3.885, 2.465}},
        {"negative head radius", {20, p, 3.885, 0, 3.885, -1}, {20, p, 3.885, 0, 3.885, 0}},
        {"sizes that are no number",
         {20, p, 3.885, std::nan(""), std::nan(""), std::nan("")},
         {20, p, 3.885, 0, 0, 0}},
        {"five teeth", {5, p, 3.885, 0, 3.885, 0}, {6, p, 3.885, 0, 3.885, 0}},
        {"negative tooth count", {-3, p, 3.885, 0, 3.885, 0}, {6, p, 3.885, 0, 3.885, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const auto sprocketBuilt = Built(row.given);
        const GSprocket& sprocket = *sprocketBuilt;
        const SprocketParams stored = sprocket.GetParams();
        EXPECT_EQ(stored.z, row.stored.z);
        EXPECT_NEAR(stored.sc, row.stored.sc, 1e-12);
        EXPECT_NEAR(stored.ha, row.stored.ha, 1e-12);
        EXPECT_NEAR(stored.rk, row.stored.rk, 1e-12);
        ASSERT_EQ(LoopCount(sprocket), 1u);
        EXPECT_TRUE(LoopsClosedAndOriented(sprocket));
        EXPECT_EQ(sprocket.ElementCount(), row.stored.z);
    }
}

// Flanks of radius p - rho about the neighbouring rollers meet on the tooth's axis at
// rp cos(pi/z) + sqrt((p - rho)^2 - (p/2)^2) from the centre; a tip circle beyond that leaves
// pointed teeth of three pieces, and a head radius rounds the point.
TEST(GSprocket, TallTeethEndInAPointThatAHeadRadiusRounds) {
    const double p = 12.7, rho = 3.885;
    const double pitchRadius = p / (2.0 * std::sin(9.0 * kDeg));
    const double apex = pitchRadius * std::cos(9.0 * kDeg) + std::sqrt((p - rho) * (p - rho) - p * p / 4.0);
    const auto pointedBuilt = Built({20, p, rho, 0, 8.0, 0});
    const GSprocket& pointed = *pointedBuilt;
    ASSERT_EQ(LoopCount(pointed), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(pointed));
    EXPECT_EQ(OutlinePieces(pointed).size(), 20u * 3u);
    EXPECT_NEAR(RadiiOf(pointed).most, apex, 1e-6);
    EXPECT_LT(apex, pitchRadius + 8.0);

    const auto roundedBuilt = Built({20, p, rho, 0, 8.0, 1.0});
    const GSprocket& rounded = *roundedBuilt;
    ASSERT_EQ(LoopCount(rounded), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(rounded));
    EXPECT_EQ(OutlinePieces(rounded).size(), 20u * 4u);
    EXPECT_LT(RadiiOf(rounded).most, apex - 0.01);
    const std::vector<double> radii = ArcRadii(rounded);
    EXPECT_EQ(std::count_if(radii.begin(), radii.end(), [](double r) { return std::fabs(r - 1.0) < 1e-9; }),
              20);
}

TEST(GSprocket, TipLandCornersAreRoundedByTheHeadRadius) {
    const auto sprocketBuilt = Built({20, 12.7, 3.885, 0, 3.885, 1.0});
    const GSprocket& sprocket = *sprocketBuilt;
    ASSERT_EQ(LoopCount(sprocket), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(sprocket));
    EXPECT_EQ(OutlinePieces(sprocket).size(), 20u * 6u);
    const std::vector<double> radii = ArcRadii(sprocket);
    EXPECT_EQ(std::count_if(radii.begin(), radii.end(), [](double r) { return std::fabs(r - 1.0) < 1e-9; }),
              40);
    EXPECT_LT(RadiiOf(sprocket).most, 44.4771 + 1e-6);
}

// A chain whose pitch vanishes or whose rollers leave no tooth between them has no sprocket:
// no outline, and nothing divided by the pitch.
TEST(GSprocket, DegenerateChainBuildsNoOutline) {
    struct Case {
        const char* what;
        SprocketParams params;
    };
    const Case cases[] = {
        {"no pitch (a record without p)", {20, 0, 3.885, 0, 3.885, 0}},
        {"pitch within the tolerance", {20, 0.5 * gTolerance, 0.1 * gTolerance, 0, 0, 0}},
        {"negative pitch", {20, -12.7, 3.885, 0, 3.885, 0}},
        {"rollers touching", {20, 12.7, 6.35, 0, 3.885, 0}},
        {"rollers overlapping", {20, 12.7, 7.0, 0, 3.885, 0}},
        {"no roller", {20, 12.7, 0, 0, 3.885, 0}},
        {"pitch that is no number", {20, std::nan(""), 3.885, 0, 3.885, 0}},
        {"infinite pitch", {20, HUGE_VAL, 3.885, 0, 3.885, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const auto sprocketBuilt = Built(row.params);
        const GSprocket& sprocket = *sprocketBuilt;
        EXPECT_EQ(LoopCount(sprocket), 0u);
        EXPECT_TRUE(std::isfinite(sprocket.PitchRadius()));
        const SprocketParams stored = sprocket.GetParams();
        EXPECT_GE(stored.sc, 0.0);
        EXPECT_GE(stored.ha, 0.0);
        EXPECT_GE(stored.rk, 0.0);
    }
}

// More teeth than a working array of 32768 pieces holds at four pieces a tooth: every tooth is
// built.
TEST(GSprocket, ManyTeethAreAllBuilt) {
    const auto sprocketBuilt = Built(Chain(9000));
    const GSprocket& sprocket = *sprocketBuilt;
    ASSERT_EQ(LoopCount(sprocket), 1u);
    EXPECT_EQ(OutlinePieces(sprocket).size(), 9000u * 4u);
}

TEST(GSprocket, TeethForPitchCountsTheChordsOnACircle) {
    struct Case {
        double pitch;
        double radius;
        uint32_t teeth;
    };
    const Case cases[] = {
        {12.7, 40.59, 20},                 // p / (2 sin 9°) = 40.5921
        {12.7, 12.7, 6},                   // asin(1/2) = 30°
        {12.7, 0, 0},      {12.7, 6.0, 0}, // below p/2: no chord of the pitch fits
        {12.7, 6.35, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.pitch << " on " << row.radius);
        EXPECT_EQ(SprocketTeethForPitch(row.pitch, row.radius), row.teeth);
    }
}

TEST(GSprocket, ToothCountHandleFollowsThePitchCircle) {
    struct Case {
        double distance;
        int32_t teeth;
    };
    const Case cases[] = {{40.6, 20}, {10.0, 6}, {6.5, 6}, {3.0, 6}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.distance);
        auto sprocketBuilt = Built(Chain(12));
        GSprocket& sprocket = *sprocketBuilt;
        DragHandle(sprocket, kFormHandleDrag + 3, {0, row.distance, 0});
        EXPECT_EQ(sprocket.GetParams().z, row.teeth);
        EXPECT_EQ(LoopCount(sprocket), 1u);
    }
}

TEST(GSprocket, MirroredPlacementKeepsTheOutlineCounterClockwise) {
    auto sprocketBuilt = Built(Chain(20));
    GSprocket& sprocket = *sprocketBuilt;
    sprocket.SetPlacementXYA(10, 5, 0, 0.3, true);
    sprocket.BuildShape();
    ASSERT_EQ(LoopCount(sprocket), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(sprocket));
    EXPECT_LT(
        GeoBerDistanceTo(sprocket.GetRegion(), GeoVec3{10, 5, 0} + GeoVec3FromAngle(0.3) * (40.5921 - 3.885)),
        1e-4);
}

TEST(GSprocket, ScalingScalesTheLengthsAndKeepsTheCount) {
    auto sprocketBuilt = Built({20, 12.7, 3.885, 0.5, 3.0, 1.0});
    GSprocket& sprocket = *sprocketBuilt;
    sprocket.Scale(gOrigin, 2.0);
    const SprocketParams stored = sprocket.GetParams();
    EXPECT_EQ(stored.z, 20);
    EXPECT_DOUBLE_EQ(stored.p, 25.4);
    EXPECT_DOUBLE_EQ(stored.rr, 7.77);
    EXPECT_DOUBLE_EQ(stored.sc, 1.0);
    EXPECT_DOUBLE_EQ(stored.ha, 6.0);
    EXPECT_DOUBLE_EQ(stored.rk, 2.0);
    EXPECT_NEAR(sprocket.PitchRadius(), 2 * 40.59209, 1e-4);
}

// Snap points every half tooth pitch on the pitch circle: roller centres and tooth centres,
// 9 degrees apart on a 20-tooth sprocket, an arc of pi rp / z = 6.376 for p = 12.7.
TEST(GSprocket, PickSnapsToRollerAndToothCentres) {
    UiLanguageScope english(1);
    const auto sprocketBuilt = Built(Chain(20));
    GSprocket& sprocket = *sprocketBuilt;
    const double rp = sprocket.PitchRadius();
    EXPECT_NEAR(std::numbers::pi * rp / 20.0, 6.376, 1e-3);
    for (int k : {1, 2, 7}) {
        SCOPED_TRACE(k);
        const GeoVec3 snapPoint = GeoVec3FromAngle(9.0 * kDeg * k) * rp;
        const GeoVec3 along = GeoVec3FromAngle(9.0 * kDeg * k + 0.5 * std::numbers::pi);
        PickHit record;
        record.pickUnit = 0.3;
        record.wantedSnaps = 1;
        sprocket.Pick(GeoGrd(snapPoint + along * 0.08 + GeoVec3{0, 0, 1}, -gUnitZ), 0.1, record);
        EXPECT_EQ(record.infoText, "sprocket.pitch");
        EXPECT_NEAR(GeoVec3Length(record.hitPoint - snapPoint), 0.0, 1e-9);
    }
}

// The body as it stands in the file, and a second write of what was read is the same bytes.
TEST(GSprocket, RecordRoundTripsByteForByte) {
    ForOwnAndGermanNumericLocale([](const char* locale) {
        SCOPED_TRACE(locale);
        ShapesModel written;
        auto sprocket = std::make_unique<GSprocket>("chain wheel");
        sprocket->SetParams({20, 12.7, 3.885, 0.25, 3.5, 0.5});
        sprocket->SetPlacementXYA(3, 4, 0, 0.25, false);
        sprocket->BuildShape();
        const GeoBer outline = sprocket->GetRegion();
        written.AddObject(std::move(sprocket));
        const std::string text = ShapesDocumentText(written);
        EXPECT_NE(text.find("\n\t      z 20 p   12.700"
                            "\n\t      rr    3.885 sc    0.250 ha    3.500 rk    0.500\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("#LOOP"), std::string::npos) << "the outline is derived, never written";
        ShapesModel read;
        ASSERT_TRUE(ReadShapesDocument(read, text).IsComplete()) << text;
        GSprocket* back = OnlySprocket(read);
        ASSERT_NE(back, nullptr) << text;
        EXPECT_TRUE(SameOutline(back->GetRegion(), outline, 1e-6));
        EXPECT_EQ(WithoutObjectIds(ShapesDocumentText(read)), WithoutObjectIds(text));
    });
}

// Records with too few teeth (or none) are rebuilt with six.
TEST(GSprocket, RecordWithTooFewTeethReadsWithSix) {
    for (const char* count : {"0", "5", "-4"}) {
        SCOPED_TRACE(count);
        ShapesModel written;
        written.AddObject(std::make_unique<GSprocket>(GeoAxes{}, 3.885, "s"));
        const std::string text = std::regex_replace(ShapesDocumentText(written), std::regex(" z 20 p"),
                                                    std::string(" z ") + count + " p");
        ASSERT_NE(text.find(std::string("z ") + count + " p"), std::string::npos) << text;
        ShapesModel read;
        ASSERT_TRUE(ReadShapesDocument(read, text).IsComplete()) << text;
        GSprocket* back = OnlySprocket(read);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetParams().z, 6);
        ASSERT_EQ(LoopCount(*back), 1u);
        EXPECT_TRUE(LoopsClosedAndOriented(*back));
    }
}

// A count above the cap sizes nothing: the sprocket keeps it, has no outline, and the read
// names the problem.
TEST(GSprocket, RecordWithAnAbsurdToothCountBuildsNothing) {
    ShapesModel written;
    written.AddObject(std::make_unique<GSprocket>(GeoAxes{}, 3.885, "s"));
    const std::string text =
        std::regex_replace(ShapesDocumentText(written), std::regex(" z 20 p"), " z 2000000000 p");
    ShapesModel read;
    const GDocumentRead result = ReadShapesDocument(read, text);
    EXPECT_FALSE(result.problem.empty()) << text;
    GSprocket* back = OnlySprocket(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetParams().z, 2000000000);
    EXPECT_TRUE(back->CountRefused());
    EXPECT_EQ(LoopCount(*back), 0u);
}

} // namespace
