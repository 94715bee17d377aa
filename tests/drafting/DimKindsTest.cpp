// The dimension kinds: distances between points and curves, lengths of segments, diameters and
// radii; their measured points and values, drags, and their records through the keyword factory
// and the native document.
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDocument.h"
#include "model/GInteraction.h"
#include "model/GRoot.h"
#include "tests/drafting/DimTestSupport.h"
#include "tests/drafting/DocumentRoundTrip.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/ObjectSearch.h"

namespace {

constexpr double kPi = std::numbers::pi;

// One tolerance bounds the distance between the points, not each coordinate on its own. The
// default suits results that should be exact up to double rounding; a caller passes a looser value
// where more error is expected.
bool Near(const GeoVec3& a, const GeoVec3& b, double tolerance = 1e-9) {
    return GeoVec3Distance(a, b) <= tolerance;
}

// ---- Distances ---------------------------------------------------------------------------------

// Two parallel horizontal lines picked one above the other: the distance is measured at right
// angles through the text position, as the tool makes it (perpendicular to the first line).
TEST(GDimDist, ParallelLinesAreMeasuredAtRightAnglesThroughTheText) {
    ProgramOptionsScope options;
    // Accuracy -1 gives the bare "25" expected below, where the tests that set 2 expect fixed
    // decimals such as "20.00".
    gProgramOptions.accuracy = -1;
    const GeoSeg lower = GeoSegMakeLine({0, 0, 0}, {50, 0, 0});
    const GeoSeg upper = GeoSegMakeLine({0, 25, 0}, {50, 25, 0});
    // The second pick is a variable because FromTwoSegments writes to it: it goes in as (40, 25)
    // and must come back as the foot at (20, 25).
    GeoVec3 secondPick{40, 25, 0};
    auto dimension = GDimDist::FromTwoSegments(lower, {5, 0, 0}, upper, secondPick, {20, 12, 0}, GeoVec3{});
    // The alignment takes effect only with the update after it. At right angles to the horizontal
    // first line, the measuring line is vertical and passes through the text at x = 20, so both
    // feet get x = 20 whatever the picks at 5 and 40 were.
    dimension->SetAlign(kDimAlignNormalToFirst);
    dimension->UpdateGeometry();
    EXPECT_TRUE(Near(dimension->P1(), {20, 0, 0}));
    EXPECT_TRUE(Near(dimension->P2(), {20, 25, 0}));
    EXPECT_TRUE(Near(secondPick, {20, 25, 0}));
    EXPECT_EQ(dimension->Text().Value(), "25");
}

// Checks GDimDistFeet on its own, without building a dimension. A row gives two segments, the
// picks on them, the text position and the feet expected.
TEST(GDimDist, FeetOfLinesAndCircles) {
    struct Row {
        const char* name;
        GeoSeg first;
        GeoVec3 firstPick;
        GeoSeg second;
        GeoVec3 secondPick;
        GeoVec3 text;
        GeoVec3 foot1;
        GeoVec3 foot2;
    };
    // In the first row the centres lie on the X axis, so the feet are at 0 + 5 = 5 and 30 - 10 =
    // 20. In the second the line's normal is vertical: the circle's foot is below its centre at 20
    // - 4 = 16, on the pick's side, and the line's foot takes the text's x of 25. In the third the
    // text at x = 30 is beyond both lines, which end at x = 10, so those ends are the feet.
    const Row rows[] = {
        {"two circles: along the line of centres, each foot on its pick's side",
         GeoSegMakeCircle({0, 0, 0}, 5.0),
         {4, 1, 0},
         GeoSegMakeCircle({30, 0, 0}, 10.0),
         {21, 1, 0},
         {15, 5, 0},
         {5, 0, 0},
         {20, 0, 0}},
        {"a circle and a line: along the line's normal, through the centre and through the text",
         GeoSegMakeCircle({10, 20, 0}, 4.0),
         {10, 16.5, 0},
         GeoSegMakeLine({0, 0, 0}, {40, 0, 0}),
         {3, 0, 0},
         {25, 10, 0},
         {10, 16, 0},
         {25, 0, 0}},
        {"a line missed by the measuring line gives its nearer end",
         GeoSegMakeLine({0, 0, 0}, {10, 0, 0}),
         {5, 0, 0},
         GeoSegMakeLine({0, 20, 0}, {10, 20, 0}),
         {5, 20, 0},
         {30, 10, 0},
         {10, 0, 0},
         {10, 20, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The points go in as picks and come out as feet, so they are copies of the row's constant
        // values.
        GeoVec3 p1 = row.firstPick;
        GeoVec3 p2 = row.secondPick;
        GeoVec3 direction;
        GDimDistFeet(row.first, p1, row.second, p2, row.text, direction);
        EXPECT_TRUE(Near(p1, row.foot1, 1e-6)) << p1.x << " " << p1.y;
        EXPECT_TRUE(Near(p2, row.foot2, 1e-6)) << p2.x << " " << p2.y;
    }
}

// The same distance of 50 reads "50" with unit 1 and 50 / 10 = "5" with unit 10. The unit changes
// the text; the points stay as they are.
TEST(GDimDist, ValueIsDividedByTheOptionUnit) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = -1;
    for (const double unit : {1.0, 10.0}) {
        SCOPED_TRACE(unit);
        gProgramOptions.unit = unit;
        auto dimension = GDimDist::FromTwoPoints({0, 0, 0}, {50, 0, 0}, {25, 10, 0}, GeoVec3{});
        dimension->UpdateGeometry();
        EXPECT_EQ(dimension->Text().Value(), unit == 1.0 ? "50" : "5");
    }
}

// Far from the origin a float keeps about seven digits: 12395.6789 was 12395.679, and the
// fourth decimal of the distance went.
TEST(GDimDist, PointsFarFromTheOriginKeepTheFourthDecimal) {
    DraftingModel model;
    // The exact difference is 12395.6789 - 12345.678 = 50.0009. Floats near 12395 are about 0.001
    // apart, so a single float anywhere on the way from the points to the text would spoil the
    // last digit.
    auto dimension =
        GDimDist::FromTwoPoints({12345.678, 0, 0}, {12395.6789, 0, 0}, {12370, 10, 0}, {1, 0, 0});
    DimText text = dimension->GetDimText();
    // The text is a copy, changed and then handed back with SetDimText. The -1.0 does not show:
    // UpdateGeometry puts the measured distance in its place, with the 4 decimals asked for here.
    text.SetValue(-1.0, "", 4);
    dimension->SetDimText(text);
    dimension->UpdateGeometry();
    EXPECT_EQ(dimension->Text().Value(), "50.0009");
    const std::string record = RecordText(*dimension, model);
    // The record has to carry the coordinate with all its digits, or a dimension read from it
    // could not measure 50.0009 again.
    EXPECT_NE(record.find("x2 12395.6789"), std::string::npos) << record;
    auto read = ReadThroughFactory<GDimDist>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text().Value(), "50.0009");
}

// The points (0, 0) and (30, 40) are oblique to each other, so a horizontal or vertical alignment
// can come only from the direction argument.
TEST(GDimDist, DirectionAlongEitherAxisSetsTheAlignment) {
    struct Row {
        const char* name;
        GeoVec3 direction;
        uint32_t align;
    };
    // The sign along the axis makes no difference. The zero vector is the delicate row: its x is
    // 0, as for a vertical direction, so a check of x alone would call it vertical.
    const Row rows[] = {
        {"along +X", {1, 0, 0}, kDimAlignHorizontal},
        {"along -X", {-1, 0, 0}, kDimAlignHorizontal},
        {"along Y", {0, 1, 0}, kDimAlignVertical},
        {"oblique", {1, 1, 0}, kDimAlignFree},
        {"open: free, never taken for vertical", {0, 0, 0}, kDimAlignFree},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto dimension = GDimDist::FromTwoPoints({0, 0, 0}, {30, 40, 0}, {10, 30, 0}, row.direction);
        EXPECT_EQ(dimension->GetAlign(), row.align);
    }
}

// When the drag carries a segment, the point is tied to that segment and not to the place of the
// cursor: the input is (20, 10), but the foot ends up at (20, 20), level with the text at y = 20.
TEST(GDimDist, DraggingAPointOntoALineMeasuresAtRightAnglesToIt) {
    auto dimension = GDimDist::FromTwoPoints({0, 0, 0}, {10, 10, 0}, {5, 20, 0}, GeoVec3{});
    // The handle chosen here decides which point TrackHandle moves, so it has to be set before the
    // drag.
    dimension->SetHandle(kDimHandlePoint2);
    GHandleDrag drag;
    drag.inputPoint = {20, 10, 0};
    drag.segment = GeoSegMakeLine({20, -50, 0}, {20, 50, 0});
    dimension->TrackHandle(drag);
    // Only the low four bits are compared, so flags in higher bits cannot upset the check.
    EXPECT_EQ(dimension->GetAlign() & 0x0Fu, kDimAlignNormalToSecond);
    dimension->UpdateGeometry();
    // The absolute cosine accepts the angles 0 and pi alike, since the measuring line may point
    // either way along X.
    EXPECT_NEAR(std::fabs(std::cos(dimension->DimAngle())), 1.0, 1e-12) << "measured along X";
    // The foot on the line lies on the measuring line through the text position.
    EXPECT_TRUE(Near(dimension->P2(), {20, 20, 0}));
    // From the first point at x = 0 to the line at x = 20 the distance is 20. The oblique length
    // between the points, about 28.3, must not appear.
    EXPECT_EQ(dimension->Text().Value(), "20");
}

// ---- Lengths -------------------------------------------------------------------------------------

TEST(GDimLen, CircleGivesTheDiameterAndAMissedArcItsArcLength) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = 2;
    GeoVec3 p2;
    auto circle = GDimLen::FromSegment(GeoSegMakeCircle({0, 0, 0}, 10.0), {20, 5, 0}, GeoVec3{}, p2);
    circle->UpdateGeometry();
    EXPECT_EQ(circle->Text().Prefix(), kDimDiameterPrefix);
    // The literal is split because a hex escape takes every hex digit that follows: joined, the
    // digits 2 and 0 would become part of the escape.
    EXPECT_EQ(circle->Text().Value(), "\xF8"
                                      "20.00");
    EXPECT_TRUE(circle->GetAlign() & kDimAlignSegmentLength);

    // A quarter arc in the first quadrant; the measuring line at right angles to the text
    // direction (the text straight below the centre) runs along X and meets the arc once.
    const GeoSeg quarter = GeoSegMakeArc({0, 0, 0}, 10.0, 0.0, kPi / 2.0);
    // Along the diagonal -45 degrees, the measuring line misses the arc: chord and arc length.
    auto missed = GDimLen::FromSegment(quarter, {20, 20, 0}, GeoVec3{1, -1, 0}, p2);
    missed->UpdateGeometry();
    // The arc mark tells an arc length from a chord. The quarter of radius 10 is 10 x pi / 2 =
    // 15.708 long, written "15.71", while its chord would give 14.14.
    EXPECT_TRUE(missed->Text().ArcMark());
    EXPECT_EQ(missed->Text().Value(), "15.71");
}

// One dimension is switched between two alignments, so each update has to replace the value of the
// one before: first the X extent of 30, then the full length, the root of 900 + 1600, which is 50.
TEST(GDimLen, HorizontalLengthOfASlantedSegmentIsItsXExtent) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = -1;
    GeoVec3 p2;
    auto dimension = GDimLen::FromSegment(GeoSegMakeLine({0, 0, 0}, {30, 40, 0}), {15, 50, 0}, GeoVec3{}, p2);
    // The horizontal alignment is combined with the segment length flag. Dropping the horizontal
    // part below, with the flag kept, brings back the length along the segment.
    dimension->SetAlign(kDimAlignHorizontal | kDimAlignSegmentLength);
    dimension->UpdateGeometry();
    EXPECT_EQ(dimension->Text().Value(), "30");
    dimension->SetAlign(kDimAlignSegmentLength);
    dimension->UpdateGeometry();
    EXPECT_EQ(dimension->Text().Value(), "50");
}

// ---- Diameters and radii -------------------------------------------------------------------------

TEST(GDimArc, RadiusAndDiameterOfACircle) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = -1;
    gProgramOptions.unit = 1.0;
    const GeoSeg circle = GeoSegMakeCircle({5, 5, 0}, 10.0);
    // The text is read straight after FromCircle, here and for the diameter, so the factory has to
    // return a dimension whose value is already worked out.
    auto radius = GDimRad::FromCircle(circle, {30, 5, 0});
    EXPECT_EQ(radius->Text().Value(), "R10");
    auto diameter = GDimDia::FromCircle(circle, {30, 5, 0});
    EXPECT_EQ(diameter->Text().Value(), "\xF8"
                                        "20");
    // The text right of the centre: a horizontal line, p1 the right end, p2 the left end.
    EXPECT_TRUE(Near(diameter->P1(), {15, 5, 0}, 1e-9));
    // The centre is at x = 5 and the radius is 10, so the ends are at 15 and -5.
    EXPECT_TRUE(Near(diameter->P2(), {-5, 5, 0}, 1e-9));
}

// The half axes 12 and 8 have the mean (12 + 8) / 2 = 10. A geometric mean would be about 9.8, so
// the expected "R10" tells the two apart.
TEST(GDimArc, EllipseTakesItsMeanRadius) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = -1;
    auto radius = GDimRad::FromCircle(GeoSegMakeEllipseAt({0, 0, 0}, 0.0, 12.0, 8.0), {30, 0, 0});
    EXPECT_EQ(radius->Text().Value(), "R10");
}

// The text lies at 45 degrees from the centre, within the quarter arc, so the near mark is on the
// arc at 10 x cos 45 degrees, the root of 50, in both coordinates. The opposite end, at 225
// degrees, has no arc under it.
TEST(GDimArc, QuarterArcWhoseFarEndMissesTakesTheNearerArcEnd) {
    auto radius = GDimRad::FromCircle(GeoSegMakeArc({0, 0, 0}, 10.0, 0.0, kPi / 2.0), {20, 20, 0});
    EXPECT_TRUE(Near(radius->Mark1(), {std::sqrt(50.0), std::sqrt(50.0), 0}, 1e-9));
    auto diameter = GDimDia::FromCircle(GeoSegMakeArc({0, 0, 0}, 10.0, 0.0, kPi / 2.0), {20, 20, 0});
    // The far end of the diameter (-7.07, -7.07) is off the arc: p2 is the arc end nearer to it.
    EXPECT_TRUE(Near(diameter->P2(), {10, 0, 0}, 1e-9) || Near(diameter->P2(), {0, 10, 0}, 1e-9));
    // The arc end taken for p2 is not on the diameter's line, so a second extension has to be
    // there as well.
    EXPECT_TRUE(diameter->Extension2().IsValid());
}

// Dimensions hold their arc with the plane normal towards +Z, whichever way the segment given ran.
// Code that changes the arc has to keep this up.
TEST(GDimArc, ClockwiseArcIsKeptCounterClockwise) {
    GeoSeg clockwise = GeoSegMakeArc({0, 0, 0}, 10.0, 0.0, kPi / 2.0);
    clockwise.Reverse();
    // Guards the setup: if Reverse left the normal pointing up, the checks below would pass
    // without testing anything.
    ASSERT_LT(clockwise.CarrierPlane().normal.z, 0.0);
    auto diameter = GDimDia::FromCircle(clockwise, {20, 20, 0});
    EXPECT_GT(diameter->ArcSegment().CarrierPlane().normal.z, 0.0);
    // A reflection turns the sense of an arc round, so Mirror has to restore the upward normal
    // itself; having it right at creation is not enough.
    diameter->Mirror(GeoGrd({0, 0, 0}, {1, 0, 0}));
    EXPECT_GT(diameter->ArcSegment().CarrierPlane().normal.z, 0.0);
    DraftingModel model;
    EXPECT_NE(RecordText(*diameter, model).find("inv   1"), std::string::npos);
}

// ---- Records -------------------------------------------------------------------------------------

TEST(DimRecords, FreeDistanceWritesDirMinusOneAndReadsBack) {
    DraftingModel model;
    auto dimension = GDimDist::FromTwoPoints({0, 0, 0}, {30, 40, 0}, {0, 30, 0}, GeoVec3{});
    dimension->SetName("free");
    const std::string record = RecordText(*dimension, model);
    // The match spans three lines, so it also fixes their order: align, then dir, then the misc
    // block. The -1 stands for a direction left open and must not be read as an angle.
    EXPECT_NE(record.find("\n\t align  0\n\t   dir -1\n#\t  misc"), std::string::npos) << record;
    EXPECT_NE(record.find("\n\t  half 0"), std::string::npos);
    auto read = ReadThroughFactory<GDimDist>(record, model);
    ASSERT_NE(read, nullptr);
    // With the direction open, the angle after the read comes from the points again: atan2(40,
    // 30), about 0.927 radians.
    EXPECT_NEAR(read->DimAngle(), std::atan2(40.0, 30.0), 1e-12);
    EXPECT_EQ(RecordText(*read, model), record);
}

// A length has no half form. The writer leaves the entry out, and the reader has to step over one
// that it finds without losing the rest of the record.
TEST(DimRecords, LengthRecordHasNoHalfAndSkipsOne) {
    DraftingModel model;
    GeoVec3 p2;
    auto dimension = GDimLen::FromSegment(GeoSegMakeLine({0, 0, 0}, {10, 0, 0}), {5, 5, 0}, GeoVec3{}, p2);
    std::string record = RecordText(*dimension, model);
    EXPECT_EQ(record.find("half"), std::string::npos);
    // The entry goes in just before align, where a distance record could have it. If align were
    // not found, insert would throw, so the test cannot pass on an unchanged record.
    record.insert(record.find("\n\t align"), "\n\t  half 1");
    auto read = ReadThroughFactory<GDimLen>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsHalf());
}

// A length along an arc read from a file has no arc (the record keeps the chord's ends only): it
// keeps the arc length it was written with rather than turning into the chord.
TEST(DimRecords, ArcLengthSurvivesAReload) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = 2;
    DraftingModel model;
    GeoVec3 p2;
    auto dimension = GDimLen::FromSegment(GeoSegMakeArc({0, 0, 0}, 10.0, 0.0, kPi / 2.0), {20, 20, 0},
                                          GeoVec3{1, -1, 0}, p2);
    dimension->SetAlign(kDimAlignSegmentLength);
    dimension->SetName("arc");
    const std::string record = RecordText(*dimension, model);
    EXPECT_NE(record.find("value \"15.71\""), std::string::npos) << record;
    auto read = ReadThroughFactory<GDimLen>(record, model);
    ASSERT_NE(read, nullptr);
    // The ends in the record are 14.14 apart, so a value measured afresh from them would show here
    // as "14.14".
    EXPECT_EQ(read->Text().Value(), "15.71");
    EXPECT_EQ(RecordText(*read, model), record);
}

// The arc runs from 0.2 to 2.0 radians at radius 7.5. The record must hold enough to rebuild the
// centre, the radius and both arc ends.
TEST(DimRecords, ArcDimensionRecordRebuildsTheArc) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = -1;
    DraftingModel model;
    auto radius = GDimRad::FromCircle(GeoSegMakeArc({3, 4, 0}, 7.5, 0.2, 2.0), {12, 12, 0});
    radius->SetName("r");
    const std::string record = RecordText(*radius, model);
    EXPECT_NE(record.find("\t    cx     3.0000000000   cy     4.0000000000"), std::string::npos) << record;
    EXPECT_NE(record.find("\n\t    x1 "), std::string::npos);
    auto read = ReadThroughFactory<GDimRad>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text().Value(), "R7.5");
    // The sweep is 2.0 - 0.2 = 1.8 radians, so the length is 13.5. A reader that made a full
    // circle would still show "R7.5" but would fail here, with a length of about 47.1.
    EXPECT_NEAR(read->ArcSegment().Length(), 7.5 * 1.8, 1e-9);
    EXPECT_TRUE(Near(read->Centre(), {3, 4, 0}, 1e-9));
    EXPECT_EQ(RecordText(*read, model), record);
}

// A negative length cannot give an arc. The read still returns an object, so callers have to
// expect a dimension whose arc and dimension line are invalid.
TEST(DimRecords, ArcRecordWithoutLengthReadsWithoutGeometryAndReportsIt) {
    DraftingModel model;
    // The scope has to exist before the read, because its context is where the problem is found
    // afterwards.
    FileVersionScope scope;
    auto read = ReadThroughFactory<GDimDia>(
        "#DIMDIA\n# \tcx 0 cy 0 sx 5 sy 0 tx 9 ty 0 len -3\n#\t  misc 1\n", model);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->ArcSegment().IsValid());
    EXPECT_FALSE(read->DimLine().IsValid());
    EXPECT_FALSE(scope.Context().problem.empty());
}

// A unit text of the user's is kept through the native document, by every kind: the value reads
// back whole and refreshes with it ("25mm", not "25"; "30°0'", not "30°"), and the document read
// writes the same bytes again. A unit text the kind starts with (none, an angle's degree sign) is
// not written, so such records keep the bytes they had.
TEST(DimRecords, UnitTextSurvivesTheDocument) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = -2;
    gProgramOptions.unit = 1.0;
    const std::string degree = "\xC2\xB0";
    const auto lineAt = [](double angle) {
        // Each line runs 20 to either side of the origin, so two lines at different angles cross
        // there and the origin is the vertex.
        return GeoSegMakeLine(GeoVec3FromAngle(angle) * -20.0, GeoVec3FromAngle(angle) * 20.0);
    };
    // The legs at 0 and `second` radians: the record keeps leg angles to four decimals, so the
    // angles are ones that it keeps exactly.
    const auto angleOf = [&](double second) {
        // The inner lambda captures by value because it runs in the loop further down, long after
        // the parameter of this call is gone.
        return [=] {
            return std::make_unique<GDimAng>(lineAt(0.0), GeoVec3{10, 0, 0}, lineAt(second),
                                             GeoVec3FromAngle(second) * 10.0, GeoVec3{12, 3, 0}, false);
        };
    };
    const auto angle = angleOf(0.5236);
    struct Row {
        const char* what;
        std::function<std::unique_ptr<GDimen>()> make;
        std::string unit;
        std::string value; // after the read
        bool written;      // a "unit" line in the record
    };
    // The length's maker takes this by reference and runs only in the loop, so it has to outlive
    // the table's construction.
    GeoVec3 p2;
    // An empty unit means different things by kind: for a distance it is the starting text and is
    // not written, while for an angle it replaces the degree sign, asks for radians and has to be
    // written. For the seconds row, 0.5 radians is 28.6479 degrees, that is 28 degrees, 38 minutes
    // and 52.4 seconds.
    const std::vector<Row> rows = {
        {"distance",
         [] {
             return GDimDist::FromTwoPoints({0, 0, 0}, {25, 0, 0}, {12, 8, 0}, {1, 0, 0});
         },
         "mm", "25mm", true},
        {"length",
         [&] {
             return GDimLen::FromSegment(GeoSegMakeLine({0, 0, 0}, {25, 0, 0}), {12, 8, 0}, GeoVec3{}, p2);
         },
         " mm", "25 mm", true},
        {"diameter",
         [] {
             return GDimDia::FromCircle(GeoSegMakeCircle({0, 0, 0}, 10.0), {20, 5, 0});
         },
         "mm",
         "\xF8"
         "20mm",
         true},
        {"radius",
         [] {
             return GDimRad::FromCircle(GeoSegMakeCircle({0, 0, 0}, 10.0), {20, 5, 0});
         },
         "\"", "R10\"", true},
        {"distance without a unit",
         [] {
             return GDimDist::FromTwoPoints({0, 0, 0}, {25, 0, 0}, {12, 8, 0}, {1, 0, 0});
         },
         "", "25", false},
        {"angle in minutes", angle, "'", "30" + degree + "0'", true},
        {"angle in seconds", angleOf(0.5), "sec", "28" + degree + "38'52.4\"", true},
        {"angle in radians", angle, "", "0.52", true},
        {"angle in degrees", angle, degree, "30" + degree, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DraftingModel written;
        std::unique_ptr<GDimen> dimension = row.make();
        DimText text = dimension->GetDimText();
        text.SetUnitText(row.unit);
        dimension->SetDimText(text);
        dimension->UpdateGeometry();
        // A default name would be renumbered by the read and spoil the comparison of the two
        // documents.
        dimension->SetName("dimension");
        // The model takes the dimension over and the local pointer is null from here on, so the
        // later checks work on the objects read back.
        written.AddObject(std::move(dimension));
        TestTextStream file;
        EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
        const std::string first = file.Contents();
        EXPECT_EQ(first.find("\n\t  unit ") != std::string::npos, row.written) << first;

        DraftingModel read;
        std::string problem;
        const std::string again = ReadAndWriteAgain(first, read, problem);
        ASSERT_TRUE(problem.empty()) << problem;
        EXPECT_EQ(WithoutIds(again), WithoutIds(first));
        const std::vector<GDimen*> back = FindObjectsOf<GDimen>(read.LiveRoot());
        ASSERT_EQ(back.size(), 1u);
        // The update makes the value form again from the unit text just read. Without it, the
        // check could pass on the value string stored in the file alone.
        back[0]->UpdateGeometry();
        EXPECT_EQ(back[0]->Text().UnitText(), row.unit);
        EXPECT_EQ(back[0]->Text().Value(), row.value);
    }
}

// A block without "unit" (every file written before it) leaves the kind's own unit text.
TEST(DimRecords, BlockWithoutUnitKeepsTheKindsUnitText) {
    DraftingModel model;
    FileVersionScope scope;
    // The stored value ends in a minute mark on purpose. The result has to be formed with the
    // angle's own degree sign: 1.5708 radians is 90 degrees at this accuracy.
    auto angle = ReadThroughFactory<GDimAng>(
        "#DIMANG\n# \t     x1 10 y1 0 x2 0 y2 10 cx 0 cy 0 tx 6 ty 6 dih1 0 dih2 1.5708 align 3\n"
        "#\t  misc 1\n\t   acc -1\n\t value \"90'\"\n",
        model);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->Text().UnitText(), "\xC2\xB0");
    EXPECT_EQ(angle->Text().Value(), "90\xC2\xB0");
    // Here too the "mm" inside the stored value must not be taken for a unit text, which for a
    // distance stays empty.
    auto distance = ReadThroughFactory<GDimDist>(
        "#DIMDIST\n# \t     x1 0 y1 0 x2 25 y2 0 tx 12 ty 8\n#\t  misc 1\n\t   acc -1\n\t value \"25mm\"\n",
        model);
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->Text().UnitText(), "");
}

// Lengths, diameters, radii and angles of random slanted lines and circles: the values a
// dimension derives (the direction, the marks, the arc length, the angle value in seconds) are
// written the same after a read, although the record rounds what they derive from.
TEST(DimRecords, DerivedValuesAreWrittenTheSameAfterAReadOfRandomDimensions) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = -1;
    gProgramOptions.unit = 1.0;
    // The seed is fixed and shown with each failure, so a failing run can be repeated. The
    // distributions are left to the standard library, so another library may draw other numbers
    // from the same seed.
    const uint32_t seed = 20261216;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-150.0, 150.0);
    // The lower bound of 0.5 keeps circles, arcs and the lines of the length kind from shrinking
    // to a point.
    std::uniform_real_distribution<double> radius(0.5, 90.0);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * kPi);
    const auto point = [&] { return GeoVec3{coordinate(random), coordinate(random), 0.0}; };
    struct Kind {
        const char* keyword;
        std::function<std::unique_ptr<GDimen>()> make;
    };
    const std::vector<Kind> kinds = {
        {"#DIMLEN",
         [&]() -> std::unique_ptr<GDimen> {
             GeoVec3 p2;
             // The start is drawn once and kept, since the end is built from it; a second call of
             // point() would give an unrelated place.
             const GeoVec3 start = point();
             return GDimLen::FromSegment(
                 GeoSegMakeLine(start, start + GeoVec3FromAngle(angle(random)) * radius(random)), point(),
                 GeoVec3{}, p2);
         }},
        {"#DIMDIA",
         [&]() -> std::unique_ptr<GDimen> {
             return GDimDia::FromCircle(GeoSegMakeCircle(point(), radius(random)), point());
         }},
        {"#DIMRAD",
         [&]() -> std::unique_ptr<GDimen> {
             const double from = angle(random);
             return GDimRad::FromCircle(GeoSegMakeArc(point(), radius(random), from, from + angle(random)),
                                        point());
         }},
        {"#DIMANG",
         [&]() -> std::unique_ptr<GDimen> {
             const GeoVec3 vertex = point();
             const GeoVec3 first = GeoVec3FromAngle(angle(random));
             const GeoVec3 second = GeoVec3FromAngle(angle(random));
             // The text sits between the legs, along the sum of their directions. For nearly
             // opposite legs that sum almost vanishes, and the small shift in x then keeps the
             // text off the vertex.
             auto dimension = std::make_unique<GDimAng>(
                 GeoSegMakeLine(vertex, vertex + first * 40.0), vertex + first * 30.0,
                 GeoSegMakeLine(vertex, vertex + second * 40.0), vertex + second * 30.0,
                 vertex + (first + second) * 10.0 + GeoVec3{0.01, 0.0, 0.0}, false);
             DimText text = dimension->GetDimText();
             // Seconds make rounding visible: leg angles are kept to four decimals, and an error
             // of 0.00005 radians is already about 10 seconds.
             text.SetUnitText("sec");
             dimension->SetDimText(text);
             return dimension;
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.keyword);
        for (int index = 0; index < 40; ++index) {
            std::unique_ptr<GDimen> dimension = kind.make();
            dimension->UpdateGeometry();
            dimension->SetName("dimension");
            DraftingModel written;
            written.AddObject(std::move(dimension));
            TestTextStream file;
            EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
            const std::string first = file.Contents();
            // Without the keyword in the first document, two documents that both lack the
            // dimension would compare equal and prove nothing.
            ASSERT_NE(first.find(kind.keyword), std::string::npos) << first;
            DraftingModel read;
            std::string problem;
            const std::string again = ReadAndWriteAgain(first, read, problem);
            ASSERT_TRUE(problem.empty()) << problem;
            EXPECT_EQ(WithoutIds(again), WithoutIds(first)) << "dimension " << index;
        }
    }
}

// Every kind in a native document: what is read back writes the same bytes (ids aside), a typed
// value holding a quote and a keyword included.
TEST(DimRecords, NativeDocumentRoundTripsByteForByte) {
    ProgramOptionsScope options;
    gProgramOptions.accuracy = -2;
    DraftingModel written;
    auto distance = GDimDist::FromTwoPoints({0, 0, 0}, {40, 0, 0}, {20, 10, 0}, {1, 0, 0});
    DimText typed = distance->GetDimText();
    // The quote would end the value early if it were not escaped, and the keyword would start
    // another record if the reader looked for it inside strings.
    typed.SetText("4\" #DIMLEN 1");
    // With the automatic value off, the typed text stays in place of the measured 40.
    typed.SetAutoValue(false);
    typed.SetTolerance(3, "+0.1", "-0.1");
    typed.SetFrameKind(2);
    distance->SetDimText(typed);
    written.AddObject(std::move(distance));
    auto vertical = GDimDist::FromTwoPoints({0, 0, 0}, {10, 30, 0}, {-10, 15, 0}, {0, 1, 0});
    DimText thread = vertical->GetDimText();
    thread.SetTolerance(4, "6g", "");
    // 2.34 has no exact binary form, so the height also tests that a float is written the same way
    // after it has been read.
    thread.SetHeight(2.34f);
    vertical->SetDimText(thread);
    vertical->SetLocal(true);
    written.AddObject(std::move(vertical));
    GeoVec3 p2;
    written.AddObject(GDimLen::FromSegment(GeoSegMakeCircle({50, 50, 0}, 8.0), {70, 50, 0}, GeoVec3{}, p2));
    written.AddObject(
        GDimLen::FromSegment(GeoSegMakeLine({0, 60, 0}, {25, 80, 0}), {0, 90, 0}, GeoVec3{}, p2));
    written.AddObject(GDimDia::FromCircle(GeoSegMakeCircle({100, 0, 0}, 12.25), {120, 8, 0}));
    written.AddObject(GDimRad::FromCircle(GeoSegMakeArc({100, 50, 0}, 6.0, 0.5, 2.5), {100, 65, 0}));
    // Names of their own: a default name is renumbered when a document is read.
    int index = 0;
    // The names are given after the last AddObject, so each dimension in the document gets one.
    for (GDimen* dimension : FindObjectsOf<GDimen>(written.LiveRoot()))
        dimension->SetName("dimension " + std::to_string(++index));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(written, file.get()).IsComplete());
    const std::string text = file.Contents();
    for (const char* keyword : {"#DIMDIST", "#DIMLEN", "#DIMDIA", "#DIMRAD"})
        EXPECT_NE(text.find(keyword), std::string::npos) << keyword;
    EXPECT_NE(text.find("value \"4\\\" #DIMLEN 1\""), std::string::npos) << text;

    DraftingModel read;
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "read");
    // The list of problems may be empty even when the read is incomplete, so the message falls
    // back to the whole document instead of indexing into nothing.
    ASSERT_TRUE(result.IsComplete()) << (result.Problems().empty() ? text : result.Problems()[0]);
    TestTextStream again;
    EXPECT_TRUE(GWriteDocument(read, again.get()).IsComplete());
    // Objects get other ids in the second model, so the ids are blanked in both texts before they
    // are compared.
    const std::regex ids("ID +[0-9A-F]+");
    EXPECT_EQ(std::regex_replace(again.Contents(), ids, "ID #"), std::regex_replace(text, ids, "ID #"));
    const std::vector<GDimDist*> distances = FindObjectsOf<GDimDist>(read.LiveRoot());
    ASSERT_EQ(distances.size(), 2u);
    EXPECT_EQ(distances[0]->Text().Value(), "4\" #DIMLEN 1");
    // The two lengths are the circle's and the line's. A third would mean that the keyword inside
    // the typed value had been read as a record.
    EXPECT_EQ(FindObjectsOf<GDimLen>(read.LiveRoot()).size(), 2u);
    EXPECT_EQ(FindObjectsOf<GDimRad>(read.LiveRoot()).size(), 1u);
}

} // namespace
