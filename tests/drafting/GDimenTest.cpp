// The dimension base: extension lines, mark placement, the dimension line under the text, text
// turning, the angular and radial layouts, picking handles, dragging and transforms.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "drafting/dimensions/GDimNote.h"
#include "drafting/dimensions/GDimen.h"
#include "kernel/GeoGrd.h"
#include "model/GInteraction.h"
#include "tests/drafting/DimTestSupport.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A dimension with its own style (gap, overshoot, mark size, dir, type 1 arrowheads).
void SetLocalStyle(GDimen& dimension, float gap, float ext, float size, int32_t dir) {
    // Every field is set in one style with `local` on, so the distances the tests expect follow
    // from the arguments here. The style is replaced as a whole, marker included: a test that
    // wants another mark type has to set it after this call.
    DimStyle style;
    style.local = true;
    style.marker = 1;
    style.dir = dir;
    style.size = size;
    style.gap = gap;
    style.ext = ext;
    dimension.SetStyle(style);
}

// A horizontal dimension from (0, 0) to (length, 0) with the text `above` over the middle.
void SetHorizontal(PlainDimension& dimension, double length, double above) {
    // The third point is the text position, and the dimension line runs through its height at the
    // angle 0. `above` therefore also places the marks: 20 puts them at (0, 20) and (length, 20).
    dimension.SetPoints({0, 0, 0}, {length, 0, 0}, {length / 2.0, above, 0}, 0.0);
    dimension.MutableText().SetValue(length, "", -1);
}

TEST(GDimenGeometry, ExtensionLineRunsFromGapToOvershootPastTheMark) {
    PlainDimension dimension;
    SetLocalStyle(dimension, 1.0f, 2.0f, 3.5f, 2);
    SetHorizontal(dimension, 30.0, 20.0);
    dimension.UpdateGeometry();
    const GeoSeg& extension = dimension.Extension1();
    ASSERT_TRUE(extension.IsValid());
    // The gap counts from the measured point and the overshoot from the mark. With gap 1,
    // overshoot 2 and the mark at (0, 20), the line runs from y = 0 + 1 to y = 20 + 2.
    EXPECT_NEAR(GeoVec3Distance(extension.StartPoint(), {0, 1, 0}), 0.0, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(extension.EndPoint(), {0, 22, 0}), 0.0, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(dimension.Mark1(), {0, 20, 0}), 0.0, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(dimension.Extension2().EndPoint(), {30, 22, 0}), 0.0, 1e-9);
}

TEST(GDimenGeometry, MeasuredPointOnTheMarkHasNoExtensionLine) {
    PlainDimension dimension;
    // A text at height 0 puts the dimension line through the measured points, so there is no
    // distance left for an extension line to span. The segment is then invalid rather than of zero
    // length, and both marks are still drawn.
    SetHorizontal(dimension, 30.0, 0.0);
    dimension.UpdateGeometry();
    EXPECT_FALSE(dimension.Extension1().IsValid());
    RecordingDevice device;
    dimension.DrawDimension(device);
    ASSERT_EQ(device.endMarks.size(), 2u);
}

// Automatic placement: the marks stand outside when three mark lengths exceed the distance.
TEST(GDimenGeometry, AutomaticMarksStandOutsideOnShortDistances) {
    struct Row {
        const char* name;
        double length;
        int32_t dir;
        int32_t type;
        bool outside;
    };
    // The first two rows enclose the automatic limit (dir 2): three marks take 10.5 mm, more than
    // 10 and less than 11. The forced rows use lengths for which that rule would give the opposite
    // placement, so only dir can decide them.
    const Row rows[] = {
        {"10 mm with 3.5 mm marks: outside", 10.0, 2, 1, true},
        {"11 mm with 3.5 mm marks: inside", 11.0, 2, 1, false},
        {"forced outside", 40.0, 1, 1, true},
        {"forced inside", 5.0, 0, 1, false},
        {"an oblique stroke always takes the outside placement", 40.0, 0, 3, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlainDimension dimension;
        SetLocalStyle(dimension, 0.0f, 2.0f, 3.5f, row.dir);
        // This has to follow SetLocalStyle, whose style carries marker 1 and would overwrite the
        // row's type.
        dimension.SetDimArrowType(row.type);
        SetHorizontal(dimension, row.length, 10.0);
        dimension.MutableText().SetValue(1.0, "", -1); // a narrow text between the marks
        RecordingDevice device;
        // UpdateGeometry is not called first: drawing has to work out the geometry itself, and the
        // dimension line read further down is the one it leaves behind.
        dimension.DrawDimension(device);
        ASSERT_EQ(device.endMarks.size(), 2u);
        const RecordedEndMark& first = device.endMarks[0];
        EXPECT_NEAR(GeoVec3Distance(first.tip, {0, 10, 0}), 0.0, 1e-9);
        EXPECT_NEAR(GeoVec3Length(first.vector), 3.5, 1e-9);
        // Outside, the mark at the left end points right (inwards); inside it points left.
        EXPECT_EQ(first.vector.x > 0.0, row.outside);
        const GeoSeg& line = dimension.DimLine();
        // Smallest and largest x are compared because the segment may run in either direction.
        const double left = std::min(line.StartPoint().x, line.EndPoint().x);
        const double right = std::max(line.StartPoint().x, line.EndPoint().x);
        if (row.outside) {
            // Two marks of 3.5 mm make 7 mm on each side, so the 10 mm row gives a line from -7 to
            // 17.
            EXPECT_NEAR(left, -7.0, 1e-9) << "the line runs two mark lengths past the mark";
            EXPECT_NEAR(right, row.length + 7.0, 1e-9);
        } else {
            // With the marks inside, the line ends at the mark tips: 0 to 11 for the 11 mm row.
            EXPECT_NEAR(left, 0.0, 1e-9);
            EXPECT_NEAR(right, row.length, 1e-9);
        }
    }
}

TEST(GDimenGeometry, DimensionLineRunsUnderATextBeyondTheSecondPoint) {
    PlainDimension dimension;
    // Marks forced inside add no length of their own beyond the points, so whatever the line has
    // past x = 20 is there for the text.
    SetLocalStyle(dimension, 0.0f, 2.0f, 2.0f, 0);
    dimension.SetPoints({0, 0, 0}, {20, 0, 0}, {40, 10, 0}, 0.0);
    dimension.MutableText().SetValue(20.0, "", -1);
    dimension.UpdateGeometry();
    // XEnd counts from the text position, here x = 40, and is read after UpdateGeometry. The check
    // below makes sure that the text has a width; without one, a line that merely reached the text
    // position would pass.
    const double textEnd = 40.0 + dimension.Text().XEnd();
    EXPECT_GT(textEnd, 40.0);
    EXPECT_NEAR(std::max(dimension.DimLine().StartPoint().x, dimension.DimLine().EndPoint().x), textEnd,
                1e-5);
    EXPECT_NEAR(std::min(dimension.DimLine().StartPoint().x, dimension.DimLine().EndPoint().x), 0.0, 1e-9);
}

// The text never reads upside down: a line pointing straight down turns the text frame round,
// one pointing straight up keeps it; both read upwards.
TEST(GDimenGeometry, TextFrameTurnsRoundOnADownwardLine) {
    struct Row {
        const char* name;
        GeoVec3 p1;
        GeoVec3 p2;
        double angle;
    };
    // The last column is the direction handed to SetPoints as the dimension line's angle. It has
    // to agree with the way from p1 to p2, since the points alone do not set it here.
    const Row rows[] = {
        {"pointing down", {0, 10, 0}, {0, 0, 0}, -kPi / 2.0},
        {"pointing up", {0, 0, 0}, {0, 10, 0}, kPi / 2.0},
        {"pointing left", {10, 0, 0}, {0, 0, 0}, kPi},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlainDimension dimension;
        dimension.SetPoints(row.p1, row.p2, {5, 5, 0}, row.angle);
        dimension.UpdateGeometry();
        const GeoVec3 x = dimension.TextFrame().xAxis;
        const GeoVec3 y = dimension.TextFrame().yAxis;
        // Only the line pointing left, with |angle| = pi, exceeds 2; its frame turns by half a
        // turn to the ordinary axes. Both vertical lines, at about 1.57, must end with the same
        // frame: x axis up, y axis to the left.
        if (std::fabs(row.angle) > 2.0) {
            EXPECT_NEAR(x.x, 1.0, 1e-12);
            EXPECT_NEAR(y.y, 1.0, 1e-12);
        } else {
            EXPECT_NEAR(x.y, 1.0, 1e-12);
            EXPECT_NEAR(y.x, -1.0, 1e-12);
        }
    }
}

TEST(GDimenGeometry, ReflexAngularDimensionRunsTheLongWayRound) {
    for (const bool reflex : {false, true}) {
        SCOPED_TRACE(reflex ? "reflex" : "plain");
        PlainDimension dimension;
        SetLocalStyle(dimension, 0.0f, 2.0f, 1.0f, 0);
        // The text stands on the arc that the dimension is to take.
        const GeoVec3 text = reflex ? GeoVec3{-10, -10, 0} : GeoVec3{10, 10, 0};
        dimension.SetPoints({10, 0, 0}, {0, 10, 0}, text, 0.0);
        dimension.SetCentre({0, 0, 0});
        // Centre and legs are the same in both passes. Only the align bit and the text position
        // differ, so the same 90 degrees between the legs must yield either arc.
        dimension.SetLegAngles(0.0, kPi / 2.0);
        dimension.SetAlign(reflex ? kDimAlignReflex : 0u);
        dimension.MutableText().SetText("");
        dimension.UpdateGeometry();
        const GeoSeg& arc = dimension.DimLine();
        ASSERT_TRUE(arc.IsCircle());
        const double radius = std::sqrt(200.0);
        EXPECT_NEAR(arc.Radius(), radius, 1e-9);
        // The radius is the distance from the centre to the text, sqrt(10² + 10²) = 14.14. A
        // quarter of that circle is about 22.2 long, and the reflex arc takes the other three
        // quarters, about 66.6.
        const double quarter = kPi / 2.0 * radius;
        EXPECT_NEAR(arc.Length(), reflex ? 3.0 * quarter : quarter, 1e-6);
        // The arc passes through (0, -r) only the long way round.
        EXPECT_EQ(arc.DistanceTo({0, -radius, 0}) < 1e-6, reflex);
    }
}

// A radius dimension's one mark: its placement is the inverse of the other kinds'.
TEST(GDimenGeometry, RadialKindWithOneMarkInvertsThePlacement) {
    for (const int32_t dir : {0, 1}) {
        SCOPED_TRACE(dir);
        PlainDimension dimension;
        SetLocalStyle(dimension, 0.0f, 2.0f, 3.0f, dir);
        // A radius has no second measured point. NoPoint marks it as unset, both here and in
        // SetMarks, instead of a coordinate that could be taken for a real position.
        dimension.SetPoints({10, 0, 0}, GDimen::NoPoint(), {20, 0, 0}, 0.0);
        dimension.SetCentre({0, 0, 0});
        dimension.SetMarks({10, 0, 0}, GDimen::NoPoint());
        dimension.SetAlign(kDimAlignOneMark);
        dimension.SetDimAngle(0.0);
        dimension.MutableText().SetText("");
        RecordingDevice device;
        dimension.DrawDimension(device);
        ASSERT_EQ(device.endMarks.size(), 1u);
        // dir 0 on a radius acts as dir 1 elsewhere: the mark comes from inside the circle and
        // points outwards at the rim.
        EXPECT_EQ(device.endMarks[0].vector.x > 0.0, dir == 0);
        // Drawing must leave the second mark unset and not derive a position for it.
        EXPECT_FALSE(GDimen::IsSetPoint(dimension.Mark2()));
    }
}

// ---- Picking, dragging, transforms ---------------------------------------------------------------

GeoGrd PickLineAt(double x, double y) {
    // The line starts above the drawing and runs straight down through (x, y), as a click seen
    // from above does.
    return GeoGrd({x, y, 10}, {0, 0, -1});
}

// The box a dimension or note gives is the box it keeps: the model's pick skips an object whose
// kept box misses the click, so a kept box left empty made dimensions unpickable in a drawing.
TEST(GDimenEdit, TheBoxGivenIsTheBoxKeptForPicking) {
    PlainDimension dimension;
    SetHorizontal(dimension, 40.0, 10.0);
    const GeoVec3 leader[] = {{0, 20, 0}, {10, 30, 0}, {30, 30, 0}};
    GDimNote note(leader, "note");
    const struct {
        const char* what;
        GObject* object;
        double xmin, xmax, ymin, ymax; // what the box must cover
    } cases[] = {
        {"dimension", &dimension, 0.0, 40.0, 0.0, 10.0},
        {"note", &note, 0.0, 30.0, 20.0, 30.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // GetBoxIn does two things: it returns the box and stores it in the object. The geometry
        // has not been updated before, so the call must also cope with a dimension that was only
        // given its points.
        const GBox2 box = row.object->GetBoxIn(GeoAxesInitIdentity());
        // The box may be larger than the listed extent, because marks, text and overshoot add to
        // it, but never smaller. The kept box, in contrast, must equal the returned one exactly.
        EXPECT_LE(box.xmin, row.xmin + 1e-6);
        EXPECT_GE(box.xmax, row.xmax - 1e-6);
        EXPECT_LE(box.ymin, row.ymin + 1e-6);
        EXPECT_GE(box.ymax, row.ymax - 1e-6);
        const GBox2 kept = row.object->GetCachedBox();
        EXPECT_EQ(kept.xmin, box.xmin);
        EXPECT_EQ(kept.xmax, box.xmax);
        EXPECT_EQ(kept.ymin, box.ymin);
        EXPECT_EQ(kept.ymax, box.ymax);
    }
}

TEST(GDimenEdit, PickNearTheTextSelectsTheTextHandleAndADragMovesOnlyIt) {
    PlainDimension dimension;
    SetHorizontal(dimension, 40.0, 10.0);
    dimension.UpdateGeometry();
    PickHit record;
    record.filterMask = kDimCategory;
    // Pick returns the object and leaves the part that was hit in Handle(). TransformSelected
    // works on that part, so the pick has to come before the move.
    ASSERT_EQ(dimension.Pick(PickLineAt(20.5, 11.0), 0.5, record), &dimension);
    EXPECT_EQ(dimension.Handle(), kDimHandleText);
    TransformRequest move;
    move.kind = GDragMode::Move;
    move.moveVector = {5, 6, 0};
    dimension.TransformSelected(move);
    EXPECT_NEAR(GeoVec3Distance(dimension.TextPosition(), {25, 16, 0}), 0.0, 1e-12);
    EXPECT_NEAR(GeoVec3Distance(dimension.P1(), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(GeoVec3Distance(dimension.P2(), {40, 0, 0}), 0.0, 1e-12);
    // The drag changes only the stored text position, (20, 10) + (5, 6). The marks are derived
    // values and follow once the geometry is updated.
    dimension.UpdateGeometry();
    EXPECT_NEAR(dimension.Mark1().y, 16.0, 1e-12) << "the dimension line follows the text";
}

TEST(GDimenEdit, PickOnAnExtensionLineNearItsPointSelectsThePoint) {
    PlainDimension dimension;
    SetLocalStyle(dimension, 1.0f, 2.0f, 3.5f, 2);
    SetHorizontal(dimension, 40.0, 20.0);
    dimension.UpdateGeometry();
    PickHit record;
    // The second extension line runs from (40, 1) to (40, 22). The click is 0.3 beside it and
    // close to its lower end, so the measured point wins over the line.
    ASSERT_EQ(dimension.Pick(PickLineAt(40.3, 1.5), 1.0, record), &dimension);
    EXPECT_EQ(dimension.Handle(), kDimHandlePoint2);
    // Each pick gets a fresh record, so a hit left from the previous one cannot pass for a new
    // result. This click is halfway up the first extension line, away from the measured point, and
    // selects the line itself along with its segment.
    PickHit far;
    ASSERT_EQ(dimension.Pick(PickLineAt(0.3, 12.0), 1.0, far), &dimension);
    EXPECT_EQ(dimension.Handle(), 0x21u);
    EXPECT_TRUE(far.hitSegment.IsValid());
    PickHit none;
    EXPECT_EQ(dimension.Pick(PickLineAt(20.0, -30.0), 1.0, none), nullptr);
}

TEST(GDimenEdit, DraggingAMarkBetweenTheLinesPutsMarksInside) {
    PlainDimension dimension;
    // Starting from dir 1 makes the first drag prove a change. x = 5 lies between the extension
    // lines at 0 and 40 and gives dir 0; x = -5 lies outside them and must switch it back.
    SetLocalStyle(dimension, 0.0f, 2.0f, 3.5f, 1);
    SetHorizontal(dimension, 40.0, 10.0);
    dimension.SetHandle(kDimHandleMarks);
    GHandleDrag drag;
    drag.inputPoint = {5, 10, 0};
    dimension.TrackHandle(drag);
    EXPECT_EQ(dimension.GetDimStyle().dir, 0);
    drag.inputPoint = {-5, 10, 0};
    dimension.TrackHandle(drag);
    EXPECT_EQ(dimension.GetDimStyle().dir, 1);
}

TEST(GDimenEdit, ScalingDoublesDistancesAndKeepsTheTextHeight) {
    PlainDimension dimension;
    SetHorizontal(dimension, 40.0, 10.0);
    const float height = dimension.TextHeight();
    dimension.Scale({0, 0, 0}, 2.0);
    EXPECT_NEAR(GeoVec3Distance(dimension.P2(), {80, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(GeoVec3Distance(dimension.TextPosition(), {40, 20, 0}), 0.0, 1e-12);
    EXPECT_EQ(dimension.TextHeight(), height);
    // The transforms build on one another: scaling took P2 to (80, 0), the quarter turn takes it
    // to (0, 80), and mirroring at the x axis to (0, -80). The text frame must turn with the
    // points without an UpdateGeometry call in between.
    dimension.Rotate(GeoGrd({0, 0, 0}, {0, 0, 1}), kPi / 2.0);
    EXPECT_NEAR(GeoVec3Distance(dimension.P2(), {0, 80, 0}), 0.0, 1e-9);
    EXPECT_NEAR(dimension.TextFrame().xAxis.y, 1.0, 1e-12);
    dimension.Mirror(GeoGrd({0, 0, 0}, {1, 0, 0}));
    EXPECT_NEAR(GeoVec3Distance(dimension.P2(), {0, -80, 0}), 0.0, 1e-9);
}

TEST(GDimenEdit, FixedDimensionIgnoresTransforms) {
    PlainDimension dimension;
    SetHorizontal(dimension, 40.0, 10.0);
    dimension.SetFlags(GOF_FIXED, true);
    dimension.Move({5, 5, 0});
    EXPECT_NEAR(GeoVec3Distance(dimension.P1(), {0, 0, 0}), 0.0, 1e-12);
}

TEST(GDimenEdit, FilterMatchesCurvesAndPointsButNotFromTheHighWord) {
    PlainDimension dimension;
    EXPECT_TRUE(dimension.MatchesFilter(0x2000000));
    EXPECT_TRUE(dimension.MatchesFilter(0x1000));
    // The shift binds tighter than the or, so the value is 0x0200000100000000: its low 32 bits are
    // zero. The bit that matched above now stands in the high word and must not count there.
    EXPECT_FALSE(dimension.MatchesFilter(0x100000000ull | 0x2000000ull << 32));
    EXPECT_FALSE(dimension.MatchesFilter(0x4000000));
}

} // namespace
