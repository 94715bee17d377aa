// The stepped bore: radii, the outlines it generates, its handles, transforms, picking, the
// conversion into a group and the "STEPBORE" record through the CNC container's factory.
#include "shapes/GStepBore.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GGroupConversion.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "shapes/GFormObj.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Builds stepped bores from two centres and two radii and checks the child curves generated from
// them, after construction and again after each way of changing the bore: reading a record,
// dragging a handle, transforming, cloning, converting. Most tests go through Children and rely on
// a fixed order: a slot has its inner outline at 0 to 3 and its outer one at 4 to 7, while a round
// bore has one circle per radius. ChainArea and Middle then tell whether an outline has the right
// size, direction and bulge, which end points alone do not show.
constexpr double kClose = 1e-9;

// The pointers are borrowed from the list, so they hold only as long as the list keeps these
// children; collect them again after a change to the bore.
std::vector<const GObject*> Children(const GObject& list) {
    std::vector<const GObject*> children;
    for (const GObject* child = list.FirstChild(); child; child = child->Next())
        children.push_back(child);
    return children;
}

// The signed area of the closed chain of the children from `first` on (count of them), by the
// shoelace formula on the flattened contours: positive when it runs counter-clockwise.
double ChainArea(const std::vector<const GObject*>& children, size_t first, size_t count) {
    // The sum equals twice the area only for a chain that closes. A gap between two curves adds no
    // chord of its own, and the result would then depend on where the origin lies.
    double twiceArea = 0.0;
    for (size_t i = first; i < first + count; ++i) {
        const GeoSeg& contour = children[i]->GetContour();
        // Chords cut a little off each arc: a half circle of radius 1 in 64 steps gives 32
        // sin(pi/64) = 1.57017 instead of 1.57080. The loss grows with the square of the radius,
        // and the tolerances of the callers have to leave room for it.
        constexpr int kSteps = 64;
        for (int step = 0; step < kSteps; ++step) {
            const double u0 = contour.t0 + (contour.t1 - contour.t0) * step / kSteps;
            // The end of one step uses the same formula as the start of the next, so the chords
            // join without gaps; step 63 ends at t1 itself.
            const double u1 = contour.t0 + (contour.t1 - contour.t0) * (step + 1) / kSteps;
            const GeoVec3 a = contour.PointAt(u0);
            const GeoVec3 b = contour.PointAt(u1);
            // Each chord adds the cross product of its end points, which is positive when it turns
            // counter-clockwise about the origin.
            twiceArea += a.x * b.y - b.x * a.y;
        }
    }
    return twiceArea / 2.0;
}

// Halves the parameter range. On a half circle from (0, 1) to (0, -1) this point is (-1, 0) or (1,
// 0) depending on the side of the bulge, while the end points are the same for both.
GeoVec3 Middle(const GeoSeg& contour) {
    return contour.PointAt((contour.t0 + contour.t1) / 2.0);
}

// Both radii lose their sign first and are ordered afterwards: -3 and 2 become 3 and 2, then inner
// 2 and outer 3. Ordering before dropping the sign would leave -3 as the inner radius.
TEST(GStepBore, RadiiAreSortedSizes) {
    struct Case {
        const char* why;
        double a, b, inner, outer;
    } const cases[] = {
        {"a negative first radius is a size", -3, 2, 2, 3},
        {"the larger given first", 5, -1, 1, 5},
        {"equal radii", 4, 4, 4, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const GStepBore bore({0, 0, 0}, {10, 0, 0}, row.a, row.b, "b");
        EXPECT_DOUBLE_EQ(bore.InnerRadius(), row.inner);
        EXPECT_DOUBLE_EQ(bore.OuterRadius(), row.outer);
        // Roundness depends on the centres, not on the radii: two equal radii of 4 with centres 10
        // apart still make a slot.
        EXPECT_FALSE(bore.IsRound());
    }
}

// Walks the inner outline: back along the left side from the second centre to the first, around
// the first centre, forward along the right side, then around the second centre to the start.
// Other tests rely on this order when they take child 1 as the arc about the first centre.
TEST(GStepBore, SlotOutlineRunsCounterClockwiseAroundTheCentreLine) {
    const GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 2, "slot");
    const std::vector<const GObject*> children = Children(bore);
    // A fatal check, because the lines below index the vector directly.
    ASSERT_EQ(children.size(), 8u) << "two outlines of two lines and two half circles";
    ASSERT_NE(dynamic_cast<const GLine*>(children[0]), nullptr);
    ASSERT_NE(dynamic_cast<const GArc*>(children[1]), nullptr);
    ASSERT_NE(dynamic_cast<const GLine*>(children[2]), nullptr);
    ASSERT_NE(dynamic_cast<const GArc*>(children[3]), nullptr);
    // The inner outline, radius 1, curve by curve.
    EXPECT_VEC_NEAR(children[0]->GetContour().StartPoint(), GeoVec3{10, 1, 0}, kClose);
    EXPECT_VEC_NEAR(children[0]->GetContour().EndPoint(), GeoVec3{0, 1, 0}, kClose);
    EXPECT_VEC_NEAR(children[1]->GetContour().StartPoint(), GeoVec3{0, 1, 0}, kClose);
    // An arc bulging into the slot would have the same two end points, so only its middle shows
    // the side.
    EXPECT_VEC_NEAR(Middle(children[1]->GetContour()), GeoVec3{-1, 0, 0}, kClose)
        << "the arc bulges outwards";
    EXPECT_VEC_NEAR(children[1]->GetContour().EndPoint(), GeoVec3{0, -1, 0}, kClose);
    EXPECT_VEC_NEAR(children[2]->GetContour().StartPoint(), GeoVec3{0, -1, 0}, kClose);
    EXPECT_VEC_NEAR(children[2]->GetContour().EndPoint(), GeoVec3{10, -1, 0}, kClose);
    EXPECT_VEC_NEAR(children[3]->GetContour().StartPoint(), GeoVec3{10, -1, 0}, kClose);
    EXPECT_VEC_NEAR(Middle(children[3]->GetContour()), GeoVec3{11, 0, 0}, kClose);
    EXPECT_VEC_NEAR(children[3]->GetContour().EndPoint(), GeoVec3{10, 1, 0}, kClose);
    // Both outlines enclose the slot's area, 2 r x 10 + pi r^2, counter-clockwise.
    EXPECT_NEAR(ChainArea(children, 0, 4), 20.0 + std::numbers::pi, 0.01);
    // The outer radius is 2, so 2 x 2 x 10 + pi x 4. The tolerance is four times that of the inner
    // outline because the chord error grows with the square of the radius.
    EXPECT_NEAR(ChainArea(children, 4, 4), 40.0 + 4.0 * std::numbers::pi, 0.04);
    EXPECT_EQ(children[0]->Name(), "slot");
}

TEST(GStepBore, SlotInAnyDirectionKeepsItsOutlineClosedAndCounterClockwise) {
    // Seeded directions and lengths: every outline closes on itself and runs counter-clockwise.
    unsigned seed = 29u;
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same bores on every
    // run. The low 8 bits are dropped and the rest reduced to 0 to 9999, which yields values from
    // 0 to 0.9999.
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 10000u) / 10000.0;
    };
    for (int trial = 0; trial < 20; ++trial) {
        const double angle = next() * 2.0 * std::numbers::pi;
        // At least 0.5, so the centres never coincide and every trial is a slot with eight
        // children rather than a round bore with two.
        const double length = 0.5 + 20.0 * next();
        // Braces evaluate their elements from left to right, so the x coordinate takes the earlier
        // number. Inserting or reordering a call of next() changes all the bores that follow.
        const GeoVec3 p1{next() * 50.0, next() * 50.0, 0};
        const GeoVec3 p2 = p1 + GeoVec3{std::cos(angle), std::sin(angle), 0} * length;
        const double radius = 0.2 + 3.0 * next();
        SCOPED_TRACE(testing::Message() << "seed 29, trial " << trial);
        const GStepBore bore(p1, p2, radius, radius * 1.5, "s");
        const std::vector<const GObject*> children = Children(bore);
        ASSERT_EQ(children.size(), 8u);
        // Each outline is a ring of four: curves 3 and 7 must end where curves 0 and 4 start,
        // every other curve where its successor starts.
        for (size_t i = 0; i < 8; ++i)
            EXPECT_VEC_NEAR(children[i]->GetContour().EndPoint(),
                            children[i % 4 == 3 ? i - 3 : i + 1]->GetContour().StartPoint(), 1e-7);
        // A rectangle of length by 2 r plus two half circles. The tolerance is relative because
        // the sizes differ widely between trials; a clockwise outline fails too, as its area comes
        // out negative.
        const double expected = 2.0 * radius * length + std::numbers::pi * radius * radius;
        EXPECT_NEAR(ChainArea(children, 0, 4), expected, 0.01 * expected);
    }
}

// Equal centres make the bore round. Its record leaves out the second centre and says hole 1, so
// reading has to put the second centre back onto the first.
TEST(GStepBore, RoundBoreHasTwoCirclesAndRoundTripsWithoutSecondCentre) {
    ShapesModel model;
    GStepBore bore({10, 5, 0}, {10, 5, 0}, 2, 3, "bore");
    ASSERT_TRUE(bore.IsRound());
    std::string text;
    const std::unique_ptr<GObject> object = ReadBackThroughFactory(bore, model, &text);
    EXPECT_EQ(text.find("x2"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\t   hole 1\n"), std::string::npos) << text;
    const auto* read = dynamic_cast<const GStepBore*>(object.get());
    ASSERT_NE(read, nullptr) << text;
    // The same checks run on the original and on the bore read back, so a difference between
    // constructing and reading shows up here.
    for (const GStepBore* candidate : {static_cast<const GStepBore*>(&bore), read}) {
        const std::vector<const GObject*> children = Children(*candidate);
        ASSERT_EQ(children.size(), 2u);
        const double radii[] = {2, 3};
        for (size_t i = 0; i < 2; ++i) {
            const auto* arc = dynamic_cast<const GArc*>(children[i]);
            ASSERT_NE(arc, nullptr);
            ArcParams circle;
            ASSERT_EQ(arc->GetCircleParams(circle), 8);
            EXPECT_NEAR(circle.semiAxisA, radii[i], kClose);
            EXPECT_NEAR(circle.centreX, 10, kClose);
            EXPECT_NEAR(circle.centreY, 5, kClose);
            // One closed arc per radius, not two half circles as at the ends of a slot.
            EXPECT_TRUE(arc->IsClosed());
        }
    }
    // The record holds no x2, so this value can only have come from the first centre.
    EXPECT_VEC_NEAR(read->SecondCentre(), GeoVec3{10, 5, 0}, kClose);
}

// The centres and radii are binary fractions with few decimals, so the ten decimals of the record
// hold them exactly and the radii can be compared without a tolerance.
TEST(GStepBore, SlotRecordRoundTripsBothCentres) {
    ShapesModel model;
    GStepBore bore({1.25, -2, 0}, {7, 3.5, 0}, 1.5, 2.5, "slot");
    std::string text;
    const std::unique_ptr<GObject> object = ReadBackThroughFactory(bore, model, &text);
    // Fixes the text to the character, tabs and padding included. A slot writes both centres and
    // hole 0.
    EXPECT_NE(text.find("  \t     x1     1.2500000000  y1    -2.0000000000"
                        "\n\t     x2     7.0000000000  y2     3.5000000000"
                        "\n\t\t   ri     1.5000000000\n\t\t   ra     2.5000000000\n\t   hole 0\n"),
              std::string::npos)
        << text;
    const auto* read = dynamic_cast<const GStepBore*>(object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_VEC_NEAR(read->FirstCentre(), bore.FirstCentre(), kClose);
    EXPECT_VEC_NEAR(read->SecondCentre(), bore.SecondCentre(), kClose);
    EXPECT_DOUBLE_EQ(read->InnerRadius(), 1.5);
    EXPECT_DOUBLE_EQ(read->OuterRadius(), 2.5);
    EXPECT_EQ(Children(*read).size(), 8u) << "the outlines are rebuilt, not read";
}

TEST(GStepBore, DamagedRecordWithCrossedNegativeRadiiGivesSortedSizes) {
    ShapesModel model;
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 2, "slot");
    std::string text;
    ReadBackThroughFactory(bore, model, &text);
    // Keeps the genuine record up to the radii, so keyword and centres stay well formed, and then
    // adds a negative ri larger in size than ra and the end mark. The hole line is missing as
    // well.
    const std::string damaged = text.substr(0, text.find("\t\t   ri")) + "\t\t   ri -4\n\t\t   ra 3\n#END\n";
    TestTextStream record(damaged);
    char keyword[64] = {};
    // The factory gets the keyword as an argument and the stream positioned behind it, so the
    // keyword has to be read first. The width 63 leaves room for the terminating zero in the 64
    // characters.
    ASSERT_EQ(std::fscanf(record.get(), "%63s", keyword), 1);
    const std::unique_ptr<GObject> object = model.CreateObjectForKeyword(keyword, record.get());
    const auto* read = dynamic_cast<const GStepBore*>(object.get());
    ASSERT_NE(read, nullptr) << damaged;
    // Reading follows the same rule as the constructor: -4 and 3 become the sizes 4 and 3, then
    // inner 3 and outer 4.
    EXPECT_DOUBLE_EQ(read->InnerRadius(), 3.0);
    EXPECT_DOUBLE_EQ(read->OuterRadius(), 4.0);
    const std::vector<const GObject*> children = Children(*read);
    ASSERT_EQ(children.size(), 8u);
    EXPECT_GT(ChainArea(children, 0, 4), 0.0) << "a negative radius must not turn the outline";
}

TEST(GStepBore, VanishingRadiiBuildNoOutline) {
    // A radius of 1e-7 counts as vanishing just like 0, so neither outline is built and the bore
    // has no children.
    const GStepBore none({0, 0, 0}, {5, 0, 0}, 0, 1e-7, "none");
    EXPECT_TRUE(none.IsEmpty());
    // Made with its outer diameter only: the inner radius 0 has no outline of its own.
    const GStepBore outerOnly({0, 0, 0}, {0, 0, 0}, 0, 3, "outer");
    // With the inner outline left out, the outer circle moves up to index 0. The usual positions
    // of the children therefore hold only when both radii are large enough.
    const std::vector<const GObject*> children = Children(outerOnly);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(children[0]->GetContour().IsValid());
}

TEST(GStepBore, CharacteristicPointsFollowTheCentreLine) {
    // The radius points lie on the centre line extended beyond p2, each at its radius: for the
    // slot pointing down, (0, -10) goes on to (0, -11) and (0, -12). A round bore has no direction
    // and uses +x, so (3, 3) gives (4, 3) and (5, 3).
    struct Case {
        const char* why;
        GeoVec3 p1, p2;
        GeoVec3 inner, outer, middle;
    } const cases[] = {
        {"vertical slot: the radius points lie above p2",
         {0, 0, 0},
         {0, 10, 0},
         {0, 11, 0},
         {0, 12, 0},
         {0, 5, 0}},
        {"slot pointing down", {0, 0, 0}, {0, -10, 0}, {0, -11, 0}, {0, -12, 0}, {0, -5, 0}},
        {"horizontal slot", {2, 1, 0}, {8, 1, 0}, {9, 1, 0}, {10, 1, 0}, {5, 1, 0}},
        {"round bore: on +x", {3, 3, 0}, {3, 3, 0}, {4, 3, 0}, {5, 3, 0}, {3, 3, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const GStepBore bore(row.p1, row.p2, 1, 2, "b");
        std::array<GeoVec3, 6> points;
        // The marker value shows which entries the call has written; the sixth must still hold it
        // afterwards.
        points.fill(gUndefinedPoint);
        ASSERT_EQ(bore.GetCharacteristicPoints(points), 5);
        EXPECT_VEC_NEAR(points[0], row.p1, kClose);
        EXPECT_VEC_NEAR(points[1], row.p2, kClose);
        EXPECT_VEC_NEAR(points[2], row.inner, kClose);
        EXPECT_VEC_NEAR(points[3], row.outer, kClose);
        EXPECT_VEC_NEAR(points[4], row.middle, kClose);
        EXPECT_EQ(points[5], gUndefinedPoint);
    }
    const GStepBore bore({0, 0, 0}, {1, 0, 0}, 1, 2, "b");
    std::array<GeoVec3, 4> tooFew;
    tooFew.fill(gUndefinedPoint);
    // The result is 4 although the first entry stays untouched, so a return value above zero does
    // not mean that points were filled in. Five entries are needed.
    EXPECT_EQ(bore.GetCharacteristicPoints(tooFew), 4);
    EXPECT_EQ(tooFew[0], gUndefinedPoint) << "nothing is written into too small a room";
}

// The flag round selects the starting bore, with coincident centres or centres 10 apart, always
// with radii 1 and 3. The target is the point dragged to; the remaining fields are the state
// expected after the release.
struct DragCase {
    const char* why;
    bool round;
    StepBoreHandle handle;
    GeoVec3 target;
    GeoVec3 p1, p2;
    double inner, outer;
};

// A radius is the distance from the target to the segment between the centres, not to its endless
// line: (13, 4) is 5 from the end (10, 0), where the line would give 4. The middle handle shifts
// both centres by its own travel, here (0, 2), and either centre of a round bore has to carry the
// other along.
TEST(GStepBore, HandleDragsChangeTheirParameterAndReleaseSortsTheRadii) {
    const DragCase cases[] = {
        {"slot first centre", false, StepBoreHandle::FirstCentre, {-2, 1, 0}, {-2, 1, 0}, {10, 0, 0}, 1, 3},
        {"slot second centre", false, StepBoreHandle::SecondCentre, {12, 0, 0}, {0, 0, 0}, {12, 0, 0}, 1, 3},
        {"inner radius dragged beyond the outer",
         false,
         StepBoreHandle::InnerRadius,
         {5, 4, 0},
         {0, 0, 0},
         {10, 0, 0},
         3,
         4},
        {"outer radius measured to the segment's end",
         false,
         StepBoreHandle::OuterRadius,
         {13, 4, 0},
         {0, 0, 0},
         {10, 0, 0},
         1,
         5},
        {"middle moves both centres", false, StepBoreHandle::Middle, {5, 2, 0}, {0, 2, 0}, {10, 2, 0}, 1, 3},
        {"round bore inner radius", true, StepBoreHandle::InnerRadius, {0, 2, 0}, {0, 0, 0}, {0, 0, 0}, 2, 3},
        {"round bore moved by its centre",
         true,
         StepBoreHandle::SecondCentre,
         {4, 4, 0},
         {4, 4, 0},
         {4, 4, 0},
         1,
         3},
    };
    for (const DragCase& row : cases) {
        SCOPED_TRACE(row.why);
        GStepBore bore({0, 0, 0}, row.round ? GeoVec3{0, 0, 0} : GeoVec3{10, 0, 0}, 1, 3, "b");
        bore.SetActiveHandle(kFormHandleDrag + static_cast<int32_t>(row.handle));
        GHandleDrag drag;
        drag.inputPoint = row.target;
        // Tracking follows the point and applying ends the drag. The values are read after both:
        // an inner radius dragged to 4 past the outer 3 has by then become the outer one, giving 3
        // and 4.
        bore.TrackHandle(drag);
        bore.ApplyHandle(drag);
        EXPECT_VEC_NEAR(bore.FirstCentre(), row.p1, kClose);
        EXPECT_VEC_NEAR(bore.SecondCentre(), row.p2, kClose);
        EXPECT_NEAR(bore.InnerRadius(), row.inner, kClose);
        EXPECT_NEAR(bore.OuterRadius(), row.outer, kClose);
        const std::vector<const GObject*> children = Children(bore);
        ASSERT_FALSE(children.empty());
        // The children follow: the first outline passes the inner radius point.
        std::array<GeoVec3, 5> points;
        bore.GetCharacteristicPoints(points);
        // The inner radius point is placed from the second centre, so this distance must equal the
        // inner radius after any drag, for slots and round bores alike.
        EXPECT_NEAR(GeoVec3Distance(points[2], bore.SecondCentre()), bore.InnerRadius(), kClose);
    }
}

// A bare handle number marks a handle without dragging it. Tracking must then leave the bore
// alone, although the input point lies well away from the centre.
TEST(GStepBore, HandleCodesBelowTheDragRangeChangeNothing) {
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "b");
    bore.SetActiveHandle(static_cast<int32_t>(StepBoreHandle::FirstCentre));
    GHandleDrag drag;
    drag.inputPoint = {-5, -5, 0};
    bore.TrackHandle(drag);
    EXPECT_VEC_NEAR(bore.FirstCentre(), GeoVec3{0, 0, 0}, kClose);
}

// A pick straight down onto the point with the bore's boxes gathered first, as a view does.
GObject* PickAt(GStepBore& bore, const GeoVec3& point, PickHit& record) {
    // Called for the boxes it gathers on the way; the returned value is not needed.
    bore.GetBoxIn(GeoAxes{});
    record.pickBox.AroundPoint(0.5, point);
    record.pickUnit = 0.1;
    // The ray starts one unit above the point and runs along -z, so it meets the drawing plane
    // exactly at the point.
    return bore.Pick(GeoGrd(point + gUnitZ, -gUnitZ), 0.25, record);
}

// With radii 1 and 3 the handles sit at (0, 0), (10, 0), (11, 0), (13, 0) and (5, 0), and each
// pick lands within 0.1 of one. Codes from 100 on start a drag. On a selected bore the outer
// radius gives 3 instead of 103, while the middle handle keeps 104.
TEST(GStepBore, PickNearAHandleStartsItsDragUnlessTheBoreIsSelected) {
    UiLanguageScope english(1);
    struct Case {
        const char* why;
        bool selected;
        GeoVec3 point;
        int32_t handle;
        const char* text;
    } const cases[] = {
        {"first centre", false, {0.1, 0, 0}, 100, "bore.length"},
        {"outer radius point", false, {13, 0.1, 0}, 103, "bore.radius2"},
        {"inner radius point", false, {11, 0, 0}, 102, "bore.radius1"},
        {"middle", false, {5, 0.05, 0}, 104, "bore.mid"},
        {"selected: the bare index, no drag", true, {13, 0, 0}, 3, nullptr},
        {"selected: the middle still drags", true, {5, 0, 0}, 104, "bore.mid"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
        if (row.selected)
            bore.SetSelectionMark(0xFFFFFFFFu);
        PickHit record;
        GObject* const hit = PickAt(bore, row.point, record);
        EXPECT_EQ(bore.ActiveHandle(), row.handle);
        // A row without text checks the handle code alone and leaves open what the pick returns.
        if (row.text) {
            EXPECT_EQ(hit, &bore);
            EXPECT_EQ(record.hitObject, &bore);
            EXPECT_EQ(record.infoText, row.text);
        }
    }
}

TEST(GStepBore, PickAwayFromOutlinesAndHandlesFindsNothing) {
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    PickHit record;
    // The point lies 0.8 from the inner line at y = 1, 1.2 from the outer one at y = 3 and 1.8
    // from the middle handle, so nothing is in reach.
    EXPECT_EQ(PickAt(bore, {5, 1.8, 0}, record), nullptr);
    EXPECT_EQ(bore.ActiveHandle(), 0);
}

TEST(GStepBore, MoveRequestsWaitWhileAHandleIsDragged) {
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    TransformRequest move;
    move.kind = GDragMode::Move;
    move.moveVector = {5, 5, 0};
    // A code in the drag range holds back the move request; the first centre must stay where it
    // is.
    bore.SetActiveHandle(kFormHandleDrag + 1);
    bore.TransformSelected(move);
    EXPECT_VEC_NEAR(bore.FirstCentre(), GeoVec3{0, 0, 0}, kClose);
    TransformRequest scale;
    scale.kind = GDragMode::Scale;
    scale.scaleCentre = gOrigin;
    scale.scaleFactor = 2.0;
    // Only moves wait for the drag. Scaling by 2 about the origin goes through with the same
    // handle still active and takes the second centre from 10 to 20.
    bore.TransformSelected(scale);
    EXPECT_VEC_NEAR(bore.SecondCentre(), GeoVec3{20, 0, 0}, kClose) << "a scaling still applies";
    // The same kind of handle as a bare number is only selected, so the move request that was held
    // back before now shifts the bore by (5, 5).
    bore.SetActiveHandle(static_cast<int32_t>(StepBoreHandle::SecondCentre));
    bore.TransformSelected(move);
    EXPECT_VEC_NEAR(bore.FirstCentre(), GeoVec3{5, 5, 0}, kClose) << "a selected handle moves the bore";
}

// Each row changes the centres and radii, and the outlines must follow. The scale by -1 about (5,
// 0) maps x to 10 - x, which swaps the two centres, and multiplies the radii by the size of the
// factor, so they stay 1 and 3. The mirror at y = x swaps the coordinates and takes (10, 0) to (0,
// 10).
TEST(GStepBore, TransformsMoveTheCentresAndRebuild) {
    struct Case {
        const char* why;
        void (*apply)(GStepBore&);
        GeoVec3 p1, p2;
        double inner, outer;
    } const cases[] = {
        {"move",
         [](GStepBore& b) {
             b.Move({1, 2, 0});
         },
         {1, 2, 0},
         {11, 2, 0},
         1,
         3},
        {"scale about the origin", [](GStepBore& b) { b.Scale(gOrigin, 2.0); }, {0, 0, 0}, {20, 0, 0}, 2, 6},
        {"a negative scale turns the bore, its radii stay sizes",
         [](GStepBore& b) {
             b.Scale({5, 0, 0}, -1.0);
         },
         {10, 0, 0},
         {0, 0, 0},
         1,
         3},
        {"mirror at the line y = x",
         [](GStepBore& b) {
             b.Mirror(GeoGrd({0, 0, 0}, {1, 1, 0}));
         },
         {0, 0, 0},
         {0, 10, 0},
         1,
         3},
        {"quarter turn about the origin",
         [](GStepBore& b) { b.Rotate(GeoGrd(gOrigin, gUnitZ), std::numbers::pi / 2.0); },
         {0, 0, 0},
         {0, 10, 0},
         1,
         3},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
        row.apply(bore);
        EXPECT_VEC_NEAR(bore.FirstCentre(), row.p1, 1e-9);
        EXPECT_VEC_NEAR(bore.SecondCentre(), row.p2, 1e-9);
        EXPECT_NEAR(bore.InnerRadius(), row.inner, 1e-12);
        EXPECT_NEAR(bore.OuterRadius(), row.outer, 1e-12);
        const std::vector<const GObject*> children = Children(bore);
        ASSERT_EQ(children.size(), 8u);
        // Mirroring the curves themselves would reverse their direction. Generating them again
        // from the mirrored centres keeps the outline counter-clockwise.
        EXPECT_GT(ChainArea(children, 0, 4), 0.0) << "still counter-clockwise";
        // Child 1 must still be the arc about the first centre, at the new inner radius: 2 after
        // the scale by 2. Curves left at their old place or size would fail here.
        EXPECT_NEAR(GeoVec3Distance(Middle(children[1]->GetContour()), bore.FirstCentre()), row.inner, 1e-9);
    }
}

TEST(GStepBore, FrozenBoreIgnoresTransforms) {
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    // With this flag set, all four transforms must do nothing. The first centre shows a move, the
    // outer radius a scaling, and the second centre any of the four, since even the mirror at the
    // y axis would take it to (-10, 0).
    bore.SetFlags(GOF_FIXED, true);
    bore.Move({1, 1, 0});
    bore.Scale(gOrigin, 3.0);
    bore.Rotate(GeoGrd(gOrigin, gUnitZ), 1.0);
    bore.Mirror(GeoGrd(gOrigin, gUnitY));
    EXPECT_VEC_NEAR(bore.FirstCentre(), GeoVec3{0, 0, 0}, kClose);
    EXPECT_VEC_NEAR(bore.SecondCentre(), GeoVec3{10, 0, 0}, kClose);
    EXPECT_DOUBLE_EQ(bore.OuterRadius(), 3.0);
}

TEST(GStepBore, FilterMatchesCurveKindsOnly) {
    const GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    EXPECT_TRUE(bore.MatchesFilter(0x1));
    EXPECT_TRUE(bore.MatchesFilter(0x10000));
    EXPECT_FALSE(bore.MatchesFilter(0x20000));
    // All upper bits are set and all lower ones clear, so a match could only come from the upper
    // half.
    EXPECT_FALSE(bore.MatchesFilter(0xFFFFFFFF00000000ull)) << "only the low word counts";
}

TEST(GStepBore, CloneRegeneratesTheOutlinesAndDropsTheHandle) {
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    bore.SetActiveHandle(kFormHandleDrag + 2);
    const std::unique_ptr<GObject> copy = bore.Clone();
    const auto* cloned = dynamic_cast<const GStepBore*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    // An active drag belongs to the original; the copy starts with no handle.
    EXPECT_EQ(cloned->ActiveHandle(), 0);
    const std::vector<const GObject*> original = Children(bore);
    const std::vector<const GObject*> children = Children(*cloned);
    ASSERT_EQ(children.size(), original.size());
    for (size_t i = 0; i < children.size(); ++i) {
        // The copy needs curves of its own at the same places. Shared children would tie the two
        // bores together.
        EXPECT_NE(children[i], original[i]);
        EXPECT_VEC_NEAR(children[i]->GetContour().StartPoint(), original[i]->GetContour().StartPoint(),
                        kClose);
    }
}

TEST(GStepBore, ConvertsIntoAPlainGroupOnlyInsideAModel) {
    GStepBore loose({0, 0, 0}, {10, 0, 0}, 1, 3, "loose");
    // A bore outside a model has no list in which a group could take its place, so the conversion
    // declines and leaves the outlines as they were.
    EXPECT_EQ(loose.ConvertToGroup(), nullptr);
    EXPECT_EQ(Children(loose).size(), 8u) << "nothing changed outside a model";

    ShapesModel model;
    GObject* placed =
        model.AddObject(std::make_unique<GStepBore>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, 1, 3, "bore"));
    ASSERT_NE(placed, nullptr);
    // The group takes the place of the bore, so the test goes on with the returned group and no
    // longer uses the pointer to the bore.
    GObject* group = GReplaceByGroup(*placed);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(dynamic_cast<GGroup*>(group), nullptr);
    EXPECT_FALSE(group->HasFlag(GOF_RIGID));
    EXPECT_EQ(group->Name(), "bore");
    const std::vector<const GObject*> members = Children(*group);
    ASSERT_EQ(members.size(), 8u);
    // The members keep the order of the outlines: the first is still the inner line starting at
    // (10, 1).
    EXPECT_VEC_NEAR(members[0]->GetContour().StartPoint(), GeoVec3{10, 1, 0}, kClose);
    bool boreLeft = false;
    // Goes through the whole list that holds the group, because a bore left beside it would draw
    // the same curves twice.
    for (const GObject* child = group->Parent()->FirstChild(); child; child = child->Next())
        boreLeft = boreLeft || dynamic_cast<const GStepBore*>(child) != nullptr;
    EXPECT_FALSE(boreLeft) << "the bore is gone from its list";
}

} // namespace
