// The rectangle, polygon and trapezoid: corner order and sense, corner treatments and their
// limits, handle drags with the frame normalisation, pick texts and the accessors.
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "model/GPickHits.h"
#include "shapes/GPolygon.h"
#include "shapes/GRect.h"
#include "shapes/GTrapez.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Builds rectangles, polygons and trapezoids on their own, without a document, and checks the
// outline they produce through its vertices, arc radii, loop count, sense and area. Larger groups
// are tables of rows, each run under SCOPED_TRACE so that a failure names its row. Drags go
// through DragHandle, whose handle number is 100 plus the index of the handle point, so P13 is
// 113; ModelHandlePoints takes the bare index. After a drag the tests look at sizes and frame
// together, because a size that would turn negative is made positive by turning axes. kClose is
// the tolerance for most lengths and axis components.
constexpr double kClose = 1e-9;

// One flag drives both centring fields. The values go through SetParams and are therefore
// normalised; rows that need a raw corner code call SetFields instead, which takes the corner
// parameter before the code.
std::unique_ptr<GRect> MakeRect(double length, double width, bool centred, int corner = 0, double param = 0) {
    auto rect = std::make_unique<GRect>("rect");
    rect->SetParams({length, width, corner, param, centred ? 1 : 0, centred ? 1 : 0});
    return rect;
}

TEST(GRect, CornersRunCounterClockwiseFromTheOrigin) {
    const std::unique_ptr<GRect> rect = MakeRect(100, 50, false);
    const std::vector<GeoVec3> corners = OutlineVertices(*rect);
    // An ASSERT, because the loop below indexes four corners and a shorter list would be read past
    // its end.
    ASSERT_EQ(corners.size(), 4u);
    const GeoVec3 expected[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_VEC_NEAR(corners[k], expected[k], kClose) << "corner " << k;
    EXPECT_NEAR(RegionArea(*rect), 5000.0, 1e-6);
}

TEST(GRect, StaysCounterClockwiseForEveryPlacementSense) {
    struct Case {
        const char* why;
        bool inverted;
        int mirrored;
    };
    // The four combinations of normal direction and handedness. Turning the normal or mirroring
    // the frame reverses the sense of a fixed corner order, and doing both cancels out, so a
    // rectangle that handled just one of them would fail in some row.
    const Case cases[] = {
        {"normal +Z", false, 0},
        {"normal -Z", true, 0},
        {"mirrored frame, normal +Z", false, 1},
        {"mirrored frame, normal -Z", true, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GRect rect("rect");
        rect.SetPlacementXYA(5, 5, 0, 0.3, row.inverted);
        GeoAxes frame = rect.GetPlacement();
        if (row.mirrored) {
            // A left-handed frame: the y axis turned round while the normal stays.
            frame.yAxis = -frame.yAxis;
            // The flag has to agree with the axes: with y negated and x and z kept, x cross y
            // points against the normal.
            frame.mirrored = 1;
        }
        rect.SetPlacement(frame);
        rect.SetParams({100, 50, 0, 0, 0, 0});
        EXPECT_TRUE(LoopsClosedAndOriented(rect));
        EXPECT_NEAR(RegionArea(rect), 5000.0, 1e-6);
    }
}

TEST(GRect, CentredFlagsCentreTheOutlineOnTheOrigin) {
    const std::unique_ptr<GRect> rect = MakeRect(100, 50, true);
    // With both flags set the origin is the middle, so 100 x 50 spans -50 to 50 and -25 to 25
    // instead of starting at 0.
    const GeoBox3 box = rect->GetRegion().BoundingBox3();
    EXPECT_NEAR(box.xmin, -50, kClose);
    EXPECT_NEAR(box.ymin, -25, kClose);
    EXPECT_NEAR(box.xmax, 50, kClose);
    EXPECT_NEAR(box.ymax, 25, kClose);
}

// One row of the corner table. The form is made by a function, so each row gets a fresh one of its
// own type. A single arcRadius is enough because the arcs of one outline are expected to be equal,
// and a loops value of 0 ends the row after the loop count.
struct CornerCase {
    const char* why;
    std::function<std::unique_ptr<GFormObj>()> make;
    double arcRadius;    // every arc of the outline; < 0: the outline has no arcs
    GeoVec3 firstVertex; // the start of the outline; undefined: not checked
    unsigned loops;
};

TEST(StraightForms, CornerTreatmentsAreLimitedByTheSides) {
    const double sqrtHalf = 0.7071067811865476;
    // The requested sizes exceed what the sides allow, so the expected values are the limits.
    // Round: 0.495 * 50 = 24.75 instead of 40. Concave: 24.75 / sqrt 2 = 17.50. Chamfer: 0.495 *
    // 40 = 19.8 instead of 30, which puts the first vertex at -50 + 19.8 = -30.2 on the base. The
    // sharp hexagon starts at 10 * (cos 30, sin 30) = (8.66, 5).
    const CornerCase cases[] = {
        {"rectangle round, param 40: 0.495 of the width", [] { return MakeRect(100, 50, false, 1, 40); },
         0.495 * 50, gUndefinedPoint, 1},
        {"rectangle concave, param 40: times 1/sqrt 2", [] { return MakeRect(100, 50, false, 3, 40); },
         0.495 * 50 * sqrtHalf, gUndefinedPoint, 1},
        {"trapezoid chamfer 19.8 from the first corner",
         [] {
             auto trapez = std::make_unique<GTrapez>("trapez");
             trapez->SetParams({100, 40, 60, 2, 30});
             return trapez;
         },
         -1, GeoVec3{-50 + 19.8, 0, 0}, 1},
        {"polygon sharp: first corner at 30 degrees",
         [] { return std::make_unique<GPolygon>(GeoAxes{}, 6, 10, "polygon"); }, -1,
         GeoVec3{8.660254037844, 5, 0}, 1},
        {"polygon round, param 20: the inradius",
         [] {
             // The inradius of a hexagon of radius 10 is 10 * cos 30 degrees = 8.66. At that
             // corner radius the arcs meet at the side middles, so the requested 20 cannot be
             // reached.
             auto polygon = std::make_unique<GPolygon>(GeoAxes{}, 6, 10, "polygon");
             polygon->SetParams({6, 10, 1, 20});
             return polygon;
         },
         10 * std::cos(std::numbers::pi / 6), gUndefinedPoint, 1},
        {"corner code 5 from a record: no outline",
         [] {
             auto rect = std::make_unique<GRect>("rect");
             // SetFields is needed to get the code through: SetParams would keep the low two bits
             // of 5, which is 1, and build a round rectangle.
             rect->SetFields(100, 50, 10, 5, false, false);
             return rect;
         },
         -1, gUndefinedPoint, 0},
    };
    for (const CornerCase& row : cases) {
        SCOPED_TRACE(row.why);
        const std::unique_ptr<GFormObj> form = row.make();
        ASSERT_EQ(LoopCount(*form), row.loops);
        // Without a loop there is no first vertex, and front() on an empty list would be
        // undefined.
        if (row.loops == 0)
            continue;
        EXPECT_TRUE(LoopsClosedAndOriented(*form));
        const std::vector<double> radii = ArcRadii(*form);
        if (row.arcRadius < 0) {
            EXPECT_TRUE(radii.empty());
        } else {
            // Without this check an outline that lost its arcs would pass, as the loop below would
            // have nothing to compare.
            EXPECT_FALSE(radii.empty());
            for (const double radius : radii)
                EXPECT_NEAR(radius, row.arcRadius, 1e-6);
        }
        if (GeoVec3IsValid(row.firstVertex)) {
            EXPECT_VEC_NEAR(OutlineVertices(*form).front(), row.firstVertex, 1e-9);
        }
    }
}

TEST(GPolygon, TooFewCornersOrNoRadiusBuildNothing) {
    // A polygon of no corners and a real radius used to reach the corner sizes, which divide
    // by the corner count.
    struct Case {
        const char* why;
        int32_t num;
        double radius;
    };
    // Each row breaks one condition alone: the first three pair a bad count with a usable radius,
    // the last a usable count with radius 0.
    const Case cases[] = {
        {"no corners, radius 10", 0, 10},
        {"two corners", 2, 10},
        {"negative count", -5, 10},
        {"radius 0", 6, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GPolygon polygon(GeoAxes{}, row.num, row.radius, "polygon");
        EXPECT_EQ(LoopCount(polygon), 0u);
        // Building nothing is kept apart from a refused count: the flag stays false even for the
        // counts 0, 2 and -5.
        EXPECT_FALSE(polygon.CountRefused());
    }
}

TEST(StraightForms, HandleDragsChangeSizeAndPlacement) {
    {
        SCOPED_TRACE("centred rectangle, side middle P13 to local x 30");
        const std::unique_ptr<GRect> rect = MakeRect(100, 50, true);
        // The centre stays, so the side at local x 30 gives a half length of 30 and a length of
        // 60. The y of 7 has no effect on a side middle.
        DragHandle(*rect, 113, {30, 7, 0});
        EXPECT_NEAR(rect->GetParams().length, 60, kClose);
        EXPECT_NEAR(rect->GetParams().width, 50, kClose);
        EXPECT_VEC_NEAR(rect->GetPlacement().origin, GeoVec3{0, 0, 0}, kClose);
    }
    {
        SCOPED_TRACE("P0 beyond the opposite side in x: x axis and normal turn round");
        const std::unique_ptr<GRect> rect = MakeRect(100, 50, false);
        // The opposite corner (100, 50) holds still, so the sizes become 130 - 100 = 30 and 50 -
        // 10 = 40. Only x crossed over. Turning the x axis alone would leave a left-handed frame,
        // so the normal turns with it and mirrored stays 0.
        DragHandle(*rect, 100, {130, 10, 0});
        EXPECT_NEAR(rect->GetParams().length, 30, kClose);
        EXPECT_NEAR(rect->GetParams().width, 40, kClose);
        EXPECT_VEC_NEAR(rect->GetPlacement().xAxis, GeoVec3{-1, 0, 0}, kClose);
        EXPECT_VEC_NEAR(rect->GetPlacement().zAxis, GeoVec3{0, 0, -1}, kClose);
        EXPECT_EQ(rect->GetPlacement().mirrored, 0);
        EXPECT_TRUE(LoopsClosedAndOriented(*rect));
        // The axes and sizes could be right with the rectangle on the wrong side, so the box is
        // checked too: it must lie between the fixed corner (100, 50) and the drag point (130,
        // 10).
        const GeoBox3 box = rect->GetRegion().BoundingBox3();
        EXPECT_NEAR(box.xmin, 100, 1e-9);
        EXPECT_NEAR(box.xmax, 130, 1e-9);
        EXPECT_NEAR(box.ymin, 10, 1e-9);
        EXPECT_NEAR(box.ymax, 50, 1e-9);
    }
    {
        SCOPED_TRACE("P0 beyond the opposite corner: x and y turn, the normal stays");
        const std::unique_ptr<GRect> rect = MakeRect(100, 50, false);
        // Here both directions cross over, giving 30 x 20. Turning x and y together is a half turn
        // about the normal, which keeps the frame right-handed without touching z.
        DragHandle(*rect, 100, {130, 70, 0});
        EXPECT_VEC_NEAR(rect->GetPlacement().xAxis, GeoVec3{-1, 0, 0}, kClose);
        EXPECT_VEC_NEAR(rect->GetPlacement().yAxis, GeoVec3{0, -1, 0}, kClose);
        EXPECT_VEC_NEAR(rect->GetPlacement().zAxis, GeoVec3{0, 0, 1}, kClose);
        EXPECT_NEAR(RegionArea(*rect), 30 * 20, 1e-6);
    }
    {
        SCOPED_TRACE("tick P6 turns the rectangle about P1, which keeps its place");
        const std::unique_ptr<GRect> rect = MakeRect(100, 50, false);
        // The new x axis runs from the drag point towards P1: from (100, -100) to (100, 0) is the
        // direction (0, 1), a quarter turn.
        DragHandle(*rect, 106, {100, -100, 0});
        EXPECT_VEC_NEAR(rect->ModelHandlePoints()[1], GeoVec3{100, 0, 0}, 1e-9);
        EXPECT_VEC_NEAR(rect->GetPlacement().xAxis, GeoVec3{0, 1, 0}, 1e-9);
    }
    {
        SCOPED_TRACE("polygon corner to distance 12");
        GPolygon polygon(GeoAxes{}, 6, 10, "polygon");
        DragHandle(polygon, 102, {0, 12, 0});
        EXPECT_NEAR(polygon.GetParams().radius, 12, kClose);
        EXPECT_VEC_NEAR(polygon.ModelHandlePoints()[2], GeoVec3{0, 12, 0}, 1e-9) << "the corner follows";
    }
    {
        SCOPED_TRACE("polygon side middle to distance 12");
        GPolygon polygon(GeoAxes{}, 6, 10, "polygon");
        // A side middle lies at the inradius, not at the radius, so the distance 12 has to be
        // divided by cos 30 degrees, giving 13.856. A corner handle, as in the block above, takes
        // the distance unchanged.
        DragHandle(polygon, 101, {12, 0, 0});
        EXPECT_NEAR(polygon.GetParams().radius, 12 / std::cos(std::numbers::pi / 6), 1e-9);
        EXPECT_NEAR(polygon.GetParams().radius, 13.856, 1e-3);
    }
    {
        SCOPED_TRACE("trapezoid top corner below the base: half a turn, positive width");
        GTrapez trapez({-50, 0, 0}, {50, 0, 0}, {30, 40, 0}, "trapez");
        // The base lies on y = 0 and the top corner goes to y = -20, so the signed width would be
        // -20. The half turn makes it 20 and keeps the normal.
        DragHandle(trapez, 105, {30, -20, 0});
        EXPECT_NEAR(trapez.GetParams().width, 20, kClose);
        EXPECT_VEC_NEAR(trapez.GetPlacement().xAxis, GeoVec3{-1, 0, 0}, kClose);
        EXPECT_VEC_NEAR(trapez.GetPlacement().yAxis, GeoVec3{0, -1, 0}, kClose);
        EXPECT_TRUE(LoopsClosedAndOriented(trapez));
        EXPECT_LT(trapez.GetRegion().BoundingBox3().ymin, -19.99) << "on the side of the drag point";
    }
}

TEST(StraightForms, PickedHandleShowsItsText) {
    UiLanguageScope english(1);
    struct Case {
        const char* why;
        std::function<std::unique_ptr<GFormObj>()> make;
        GeoVec3 at;
        int32_t handle;
        const char* text;
    };
    // The forms have the default frame, so the pick positions are both local and model
    // coordinates. The trapezoid's top corner is (30, 40) and its top middle (0, 40).
    const Case cases[] = {
        {"rectangle tick P9", [] { return MakeRect(100, 50, false); }, {100, 40, 0}, 109, "rect.angle"},
        {"rectangle corner", [] { return MakeRect(100, 50, false); }, {100, 50, 0}, 102, "rect.dimensions"},
        {"rectangle side P12", [] { return MakeRect(100, 50, false); }, {50, 0, 0}, 112, "rect.width"},
        {"polygon centre keeps the generic text",
         [] { return std::make_unique<GPolygon>(GeoAxes{}, 6, 10, "polygon"); },
         {0, 0, 0},
         100,
         "polygon.ctrl"},
        {"trapezoid top middle",
         [] {
             return std::make_unique<GTrapez>(GeoVec3{-50, 0, 0}, GeoVec3{50, 0, 0}, GeoVec3{30, 40, 0},
                                              "trapez");
         },
         {0, 40, 0},
         107,
         "trapez.width"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        std::unique_ptr<GFormObj> form = row.make();
        PickHit record;
        record.pickUnit = 0.1;
        // The pick ray starts one unit above the position and looks down -Z, so it meets the plane
        // of the form exactly there. Pick leaves the handle in the form and the text in the hit
        // record.
        form->Pick(GeoGrd(row.at + gUnitZ, -gUnitZ), 0.5, record);
        EXPECT_EQ(form->ActiveHandle(), row.handle);
        EXPECT_EQ(record.infoText, row.text);
    }
}

TEST(StraightForms, SettersNormaliseAsTheDialogsExpect) {
    GRect rect("rect");
    // Signs are dropped from the length and the corner parameter, the corner code is cut to two
    // bits (6 is binary 110, leaving 10 = 2), and a non-zero centring flag such as 2 becomes 1.
    rect.SetParams({-100, 50, 6, -4, 2, 0});
    EXPECT_EQ(rect.GetParams().corner, 2) << "the low two bits of 6";
    EXPECT_DOUBLE_EQ(rect.GetParams().length, 100);
    EXPECT_DOUBLE_EQ(rect.GetParams().param, 4);
    EXPECT_EQ(rect.GetParams().centerh, 1);
    EXPECT_EQ(rect.GetParams().centerv, 0);

    GPolygon polygon("polygon");
    polygon.SetParams({6, -10, 0, 0});
    EXPECT_DOUBLE_EQ(polygon.GetParams().radius, -10) << "kept as passed";
    // The area depends on the radius squared, 1.5 * sqrt 3 * 100 = 259.8, so the negative radius
    // must still give a full hexagon, and a counter-clockwise one.
    EXPECT_NEAR(RegionArea(polygon), 1.5 * std::sqrt(3.0) * 100, 1e-6);
    EXPECT_TRUE(LoopsClosedAndOriented(polygon));

    GRect fromRecord("rect");
    // SetFields does not mask to two bits: the code 6 is kept in three bits, 110, whose signed
    // value is 6 - 8 = -2.
    fromRecord.SetFields(100, 50, 0, 6, false, false);
    EXPECT_EQ(fromRecord.GetParams().corner, -2) << "a record's three bits read back signed";
}

} // namespace
