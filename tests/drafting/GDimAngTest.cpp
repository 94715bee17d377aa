// The angular dimension: which angle two lines or an arc give, and its "DIMANG" record through
// the native document.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/dimensions/GDimAng.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDocument.h"
#include "model/GRoot.h"
#include "tests/drafting/DocumentRoundTrip.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/TestTextStream.h"

namespace {

constexpr double kPi = std::numbers::pi;
const std::string kDegree = "\xC2\xB0";

// The same direction: equal up to whole turns.
bool SameDirection(double a, double b) {
    return std::fabs(std::remainder(a - b, 2.0 * kPi)) < 1e-9;
}

GeoSeg LineAt(double angle) {
    return GeoSegMakeLine(GeoVec3FromAngle(angle) * -20.0, GeoVec3FromAngle(angle) * 20.0);
}

TEST(GDimAng, AnglesOfTwoLinesFollowTheSidesPicked) {
    struct Case {
        const char* what;
        double secondLine;
        GeoVec3 pick1;
        GeoVec3 pick2;
        bool reflex;
        double leg1;
        double leg2;
        const char* value;
    } const cases[] = {
        {"right and upper halves", kPi / 2, {10, 0, 0}, {0, 10, 0}, false, 0.0, kPi / 2, "90"},
        {"left and upper halves", kPi / 2, {-10, 0, 0}, {0, 10, 0}, false, kPi, kPi / 2, "90"},
        {"a reflex right angle", kPi / 2, {10, 0, 0}, {0, 10, 0}, true, 0.0, kPi / 2, "270"},
        {"lines at 30 degrees, reflex",
         kPi / 6,
         {10, 0, 0},
         GeoVec3FromAngle(kPi / 6) * 10.0,
         true,
         0.0,
         kPi / 6,
         "330"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const GeoVec3 text = (row.pick1 + row.pick2) * 0.4;
        GDimAng angle(LineAt(0.0), row.pick1, LineAt(row.secondLine), row.pick2, text, row.reflex);
        angle.UpdateGeometry();
        EXPECT_TRUE(SameDirection(angle.LegAngle1(), row.leg1)) << angle.LegAngle1();
        EXPECT_TRUE(SameDirection(angle.LegAngle2(), row.leg2)) << angle.LegAngle2();
        EXPECT_NEAR(angle.Centre().x, 0.0, 1e-9);
        EXPECT_NEAR(angle.Centre().y, 0.0, 1e-9);
        EXPECT_EQ(angle.Text().Value(), row.value + kDegree);
        // The dimension meets the legs on the circle through the text position.
        EXPECT_NEAR(GeoVec3Length(angle.P1()), GeoVec3Length(text), 1e-9);
    }
}

// The legs of an arc run from its centre to its ends: an arc of 270 degrees gives the 90 between
// those directions, its own 270 only as the reflex angle.
TEST(GDimAng, AnArcGivesTheAngleBetweenTheDirectionsOfItsEnds) {
    const GeoSeg arc = GeoSegMakeArc(GeoVec3{5, 5, 0}, 10.0, 0.0, 1.5 * kPi);
    for (const bool reflex : {false, true}) {
        SCOPED_TRACE(reflex);
        GDimAng angle(arc, GeoVec3{12, 12, 0}, reflex);
        angle.UpdateGeometry();
        EXPECT_EQ(angle.GetAlign(), reflex ? 144u : 16u);
        EXPECT_TRUE(SameDirection(angle.LegAngle1(), 0.0)) << angle.LegAngle1();
        EXPECT_TRUE(SameDirection(angle.LegAngle2(), 1.5 * kPi)) << angle.LegAngle2();
        EXPECT_EQ(angle.Text().Value(), (reflex ? "270" : "90") + kDegree);
    }
}

// Two parallel lines meet nowhere: no vertex, legs without direction, the value 0.
TEST(GDimAng, ParallelLinesHaveNoVertex) {
    GDimAng angle(GeoSegMakeLine(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}), GeoVec3{5, 0, 0},
                  GeoSegMakeLine(GeoVec3{0, 5, 0}, GeoVec3{10, 5, 0}), GeoVec3{5, 5, 0}, GeoVec3{5, 2, 0},
                  false);
    angle.UpdateGeometry();
    EXPECT_FALSE(GeoVec3IsValid(angle.Centre()) && std::fabs(angle.Centre().x) < 1e6);
    EXPECT_EQ(angle.LegAngle1(), 0.0);
    EXPECT_EQ(angle.LegAngle2(), 0.0);
}

// Written, read through the native document and written again, the record is the same bytes
// (ids aside), also with a typed value whose quote is followed by a keyword: the quote is
// escaped, so the value reads back as text and not as a record of its own.
TEST(GDimAng, NativeDocumentRoundTripsByteForByte) {
    DraftingModel written;
    auto lines = std::make_unique<GDimAng>(LineAt(0.0), GeoVec3{10, 0, 0}, LineAt(kPi / 2), GeoVec3{0, 10, 0},
                                           GeoVec3{6, 6, 0}, false);
    auto arc = std::make_unique<GDimAng>(GeoSegMakeArc(GeoVec3{30, 0, 0}, 10.0, 0.0, kPi / 3),
                                         GeoVec3{42, 5, 0}, true);
    DimText typed = arc->GetDimText();
    typed.SetText("a\" #DIMNOTE \"b");
    typed.SetAutoValue(false);
    arc->SetDimText(typed);
    lines->SetName("lines");
    arc->SetName("arc");
    written.AddObject(std::move(lines));
    written.AddObject(std::move(arc));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    EXPECT_NE(text.find("# \t     x1     8.4853   y1     0.0000\n\t     x2     0.0000   y2     8.4853"
                        "\n\t     cx     0.0000   cy     0.0000\n\t     tx     6.0000   ty     6.0000"
                        "\n\t   dih1     0.0000 dih2     1.5708\n\t  align  3"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("align 90"), std::string::npos) << text;

    DraftingModel read;
    std::string problem;
    const std::string again = ReadAndWriteAgain(text, read, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(WithoutIds(again), WithoutIds(text));
    const std::vector<GDimAng*> angles = FindObjectsOf<GDimAng>(read.LiveRoot());
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_EQ(angles[0]->Text().Value(), "90" + kDegree);
    EXPECT_EQ(angles[1]->Text().Value(), "a\" #DIMNOTE \"b" + kDegree);
}

} // namespace
