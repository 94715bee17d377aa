// Picking and snapping through the model container: the snap cascade at the cursor on a view
// device whose pick size is 10 and whose model frame is the identity (view = model), and in
// turned views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GSegment.h"
#include "modeler/GKernova.h"
#include "modeler/GSnap.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// The default filter: every snap kind (its low twelve bits are 4095) and every category.
constexpr uint32_t kAllSnapsAllKinds = 0x2FFFFFFF;

class Picking : public ::testing::Test {
protected:
    Picking() {
        model.View().AttachDevice(&device);
        device.SetPickSize(10.0);
        model.SetPickFilter(kAllSnapsAllKinds, 0);
    }

    GObject* Add(std::unique_ptr<GObject> object) {
        model.BeginChange();
        GObject* added = model.AddObject(std::move(object));
        model.ModelBox(); // the cached boxes the pick culls with
        return added;
    }

    UiLanguageScope english{1};
    SilentDevice device;
    GKernova model;
};

TEST_F(Picking, CursorOnCircleCentreSnapsToTheCentre) {
    GObject* circle = Add(std::make_unique<GArc>(GeoSegMakeCircleXY(100, 100, 30), "C"));
    const PickHit* head = model.View().PickAt(100, 100);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->hitObject, circle);
    EXPECT_EQ(head->snapKind, SNAP_CENTER) << "the circle line itself is 30 away, beyond the radius";
    EXPECT_TRUE(GeoVec3Equal(head->hitPoint, GeoVec3{100, 100, 0}));
    EXPECT_EQ(head->infoText, "C.center");
    EXPECT_EQ(device.GetInfoText(), "C.center\nX:100.00\nY:100.00");
}

TEST_F(Picking, CoordinateTextKeepsItsDecimalPointUnderAGermanLocale) {
    // 0.125 lies on a half of the second decimal: printed with two digits it is 0.12 in any
    // locale's rounding, and only the decimal point could change.
    Add(std::make_unique<GArc>(GeoSegMakeCircleXY(0.125, -2.5, 30), "C"));
    GermanNumericLocale german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed";
    ASSERT_NE(model.View().PickAt(0.125, -2.5), nullptr);
    EXPECT_EQ(device.GetInfoText(), "C.center\nX:0.12\nY:-2.50");
}

TEST_F(Picking, LineEndTwelveAwaySnapsAsEnd) {
    GObject* line = Add(std::make_unique<GLine>(gOrigin, GeoVec3{100, 0, 0}, "L"));
    // 9.6 from the line, 12 (1.2 radii) from its end.
    const PickHit* head = model.View().PickAt(100 - 7.2, 9.6);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->hitObject, line);
    EXPECT_EQ(head->snapKind, SNAP_END);
    EXPECT_TRUE(GeoVec3Equal(head->hitPoint, GeoVec3{100, 0, 0}));
    EXPECT_EQ(head->infoText, "L.end");
    const InputPoint input = model.View().InputPointInPlane();
    EXPECT_EQ(input.objectId, line->GetId());
    EXPECT_TRUE(GeoVec3Equal(input.position, GeoVec3{100, 0, 0}));
}

TEST_F(Picking, CrossingLinesSnapToTheirIntersection) {
    // y = x and y = 60 - x / 2 cross at (40, 40); neither middle point is within reach.
    GObject* first = Add(std::make_unique<GLine>(gOrigin, GeoVec3{100, 100, 0}, "A"));
    GObject* second = Add(std::make_unique<GLine>(GeoVec3{0, 60, 0}, GeoVec3{120, 0, 0}, "B"));
    const PickHit* head = model.View().PickAt(41, 40);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->snapKind, SNAP_SECT);
    EXPECT_TRUE(GeoVec3Equal(head->hitPoint, GeoVec3{40, 40, 0}));
    EXPECT_EQ(head->infoText, "intersect") << "one intersection carries the label alone";
    EXPECT_TRUE((head->hitObject == first && head->secondObject == second) ||
                (head->hitObject == second && head->secondObject == first));

    model.SetPickFilter(kAllSnapsAllKinds & ~0x200u, 0);
    head = model.View().PickAt(41, 40);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->snapKind, SNAP_ON) << "without the intersection bit a curve point is taken";
}

TEST_F(Picking, WithPickingOffAFreePointSnapsToTheGrid) {
    Add(std::make_unique<GLine>(GeoVec3{0, 13, 0}, GeoVec3{100, 13, 0}, "L"));
    device.SetGrid(5.0, 1, 1);
    model.View().SetPickObjects(false);
    const PickHit* head = model.View().PickAt(12.4, 13);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->hitObject, nullptr) << "the line under the cursor is not picked";
    EXPECT_EQ(head->hitPoint, (GeoVec3{10, 15, 0}));

    device.SetGrid(5.0, 1, 0);
    head = model.View().PickAt(12.4, 13);
    EXPECT_EQ(head->hitPoint, (GeoVec3{12.4, 13, 0}));
}

TEST_F(Picking, SelectedObjectWinsAnEqualDistance) {
    GObject* below = Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 0, 0}, "below"));
    GObject* above = Add(std::make_unique<GLine>(GeoVec3{0, 10, 0}, GeoVec3{100, 10, 0}, "above"));
    // A list is searched from its last child, so the later line is found first and keeps an
    // equal rating.
    EXPECT_EQ(model.View().PickAt(50, 5)->hitObject, above);
    model.Selection().SetSelected(below, 1, nullptr);
    EXPECT_EQ(model.View().PickAt(50, 5)->hitObject, below);
}

TEST_F(Picking, HoverListFreezesThePick) {
    Add(std::make_unique<GLine>(gOrigin, GeoVec3{100, 0, 0}, "L"));
    const PickHit* head = model.View().PickAt(50, 1);
    ASSERT_NE(head->hitObject, nullptr);
    model.View().Hover().Collect(model.View().HitList());
    ASSERT_TRUE(model.View().Hover().hasLines);
    head = model.View().PickAt(500, 500);
    EXPECT_NE(head->hitObject, nullptr);
    EXPECT_EQ(model.View().LastCursor(), (GeoVec3{50, 1, 0}));
}

// A deleted object never stays in the hit list: an input point taken afterwards has no object.
TEST_F(Picking, DeletingTheHitObjectDropsItsHits) {
    GObject* line = Add(std::make_unique<GLine>(gOrigin, GeoVec3{100, 0, 0}, "L"));
    ASSERT_EQ(model.View().PickAt(50, 1)->hitObject, line);
    model.DiscardObject(line);
    const InputPoint input = model.View().GetInputPoint();
    EXPECT_EQ(input.objectId, 0u);
}

// The spatial index answers as a scan of every child would, also for objects added after the
// index was built.
TEST_F(Picking, LargePlanePicksTheObjectNearTheCursor) {
    GObject* target = nullptr;
    for (int i = 0; i < 400; ++i) {
        auto line = std::make_unique<GLine>(GeoVec3{i * 10.0, 0, 0}, GeoVec3{i * 10.0 + 5, 0, 0}, "L");
        GObject* added = model.BasePlane()->InsertOwnedAfter(std::move(line));
        if (i == 200)
            target = added;
    }
    model.ModelBox();
    EXPECT_EQ(model.View().PickAt(2002.5, 1)->hitObject, target);
    GObject* late = Add(std::make_unique<GLine>(GeoVec3{2002, 50, 0}, GeoVec3{2003, 50, 0}, "late"));
    EXPECT_EQ(model.View().PickAt(2002.5, 51)->hitObject, late);
}

// An arc is hit wherever a point of it lies within the catch radius of the cursor: also where
// the cursor is about the catch radius plus the arc's radius away from its centre (the farthest
// place a circle's centre still lets an arc be in reach) and beside an end, off the side the arc
// passes. Seeded arcs of radius 0.5 to 40 and sweeps up to a full turn, either way round, each
// far from the others; the reach is read from dense samples.
TEST_F(Picking, ArcWithinReachIsHitAtEveryAngle) {
    constexpr double kRadius = 10.0; // the device's pick size
    std::mt19937 random{7301};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Placed {
        GObject* arc;
        GeoSeg contour;
    };
    std::vector<Placed> arcs;
    for (int i = 0; i < 60; ++i) {
        const double radius = 0.5 + 39.5 * unit(random);
        const double a0 = 2.0 * std::numbers::pi * unit(random);
        const double sweep = i % 10 == 0 ? 2.0 * std::numbers::pi : 0.2 + 5.8 * unit(random);
        GeoSeg contour = i % 10 == 0 ? GeoSegMakeCircleXY(i * 200.0, 0.0, radius)
                                     : GeoSegMakeArcXY(i * 200.0, 0.0, radius, a0, a0 + sweep);
        if (i % 3 == 1)
            contour.Reverse(); // clockwise
        arcs.push_back({model.BasePlane()->InsertOwnedAfter(std::make_unique<GArc>(contour, "A")), contour});
    }
    model.ModelBox();
    for (const Placed& placed : arcs) {
        const GeoVec3 centre = placed.contour.Center();
        const double radius = GeoVec3Distance(placed.contour.StartPoint(), centre);
        for (int k = 0; k < 40; ++k) {
            const double angle = 2.0 * std::numbers::pi * unit(random);
            // Mostly just inside the farthest reach, some anywhere within it, some just within
            // reach of an end (where the arc does not pass the cursor's side).
            const double from =
                k % 4 == 0 ? (radius + kRadius) * unit(random) : radius + kRadius - 0.5 * unit(random);
            GeoVec3 cursor{centre.x + from * std::cos(angle), centre.y + from * std::sin(angle), 0.0};
            if (k % 4 == 1) {
                const GeoVec3 end = k % 8 == 1 ? placed.contour.StartPoint() : placed.contour.EndPoint();
                const double near = kRadius - 0.3 * unit(random);
                cursor = GeoVec3{end.x + near * std::cos(angle), end.y + near * std::sin(angle), 0.0};
            }
            double nearest = 1e10;
            for (int j = 0; j <= 4000; ++j) {
                const double t = placed.contour.t0 + (placed.contour.t1 - placed.contour.t0) * j / 4000.0;
                nearest = std::min(nearest, GeoVec3Distance(placed.contour.PointAt(t), cursor));
            }
            if (!(nearest < kRadius - 1e-3))
                continue;
            model.View().PickAt(cursor.x, cursor.y);
            const PickHitList& hits = model.View().HitList();
            EXPECT_TRUE(std::any_of(hits.begin(), hits.end(),
                                    [&](const PickHit& hit) { return hit.hitObject == placed.arc; }))
                << "arc " << placed.arc << " of radius " << radius << " missed at " << cursor.x << ", "
                << cursor.y << ", " << nearest << " from it";
        }
    }
}

} // namespace

namespace {

// A closed circle starts at (130, 100): its start point is offered, neither an end nor a
// middle point.
TEST_F(Picking, ClosedContourOffersItsStartOnly) {
    model.SetPickFilter(0x2FFFF016, 0); // start/end, middle and the categories; no centre
    GObject* circle = Add(std::make_unique<GArc>(GeoSegMakeCircleXY(100, 100, 30), "C"));
    const PickHit* head = model.View().PickAt(131, 100);
    ASSERT_EQ(head->hitObject, circle);
    EXPECT_EQ(head->snapKind, SNAP_START);
    EXPECT_TRUE(GeoVec3Equal(head->hitPoint, GeoVec3{130, 100, 0}));
    head = model.View().PickAt(70, 101); // opposite the start: where an open arc would have its middle
    ASSERT_EQ(head->hitObject, circle);
    EXPECT_NE(head->snapKind, SNAP_MID);
    EXPECT_NE(head->snapKind, SNAP_END);
}

// At the same distance from the cursor an end point (0.7 radii off) beats a plain curve point
// of another line (0.1 radii off).
TEST_F(Picking, EndPointBeatsCurvePointAtEqualDistance) {
    // Away from the origin, which the base plane offers as a handle.
    GObject* ending = Add(std::make_unique<GLine>(GeoVec3{100, 204, 0}, GeoVec3{200, 204, 0}, "ending"));
    Add(std::make_unique<GLine>(GeoVec3{100, 196, 0}, GeoVec3{300, 196, 0}, "passing"));
    const PickHit* head = model.View().PickAt(200, 200);
    EXPECT_EQ(head->hitObject, ending);
    EXPECT_EQ(head->snapKind, SNAP_END);
    EXPECT_GE(model.View().HitList().size(), 2u);
}

// The hovered object is drawn in the hover mode until the next pick finds nothing.
TEST_F(Picking, HoverHighlightFollowsThePick) {
    GObject* line = Add(std::make_unique<GLine>(gOrigin, GeoVec3{100, 0, 0}, "L"));
    model.View().PickAt(50, 1);
    EXPECT_EQ(line->DrawMode(), GDrawMode::DRAW_BOLD);
    model.View().SetPickObjects(false);
    const PickHit* head = model.View().PickAt(50, 1);
    EXPECT_EQ(head->hitObject, nullptr);
    EXPECT_EQ(line->DrawMode(), GDrawMode::DRAW_NORMAL);
}

} // namespace

namespace {

// The constructions from the tool's reference point: the touching point of a tangent from it
// on a circle, and its perpendicular foot on a line.
TEST_F(Picking, ReferencePointGivesTangentAndFootSnaps) {
    struct Row {
        const char* name;
        uint32_t filter;
        GeoSeg curve;
        GeoVec3 cursor;
        GeoVec3 expected;
        uint64_t kind;
        const char* label;
    };
    const double h = 50.0 * std::sqrt(3.0) / 2.0;
    const Row rows[] = {
        {"tangent from above the circle",
         kAllSnapsAllKinds,
         GeoSegMakeCircleXY(200, 200, 50),
         {244, 226, 0},
         {200 + h, 225, 0},
         SNAP_TANGENT,
         "C.tanpt"},
        {"foot on a line",
         kAllSnapsAllKinds & ~0xC0u,
         GeoSegMakeLineXY(0, 300, 400, 300),
         {262, 303, 0},
         {260, 300, 0},
         SNAP_PLUMB,
         "C.plumb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SilentDevice rowDevice;
        rowDevice.SetPickSize(10.0);
        GKernova fresh;
        fresh.View().AttachDevice(&rowDevice);
        fresh.SetPickFilter(row.filter, 0);
        fresh.BeginChange();
        if (row.curve.IsLine())
            fresh.AddObject(std::make_unique<GLine>(row.curve, "C"));
        else
            fresh.AddObject(std::make_unique<GArc>(row.curve, "C"));
        fresh.ModelBox();
        fresh.View().SetReferencePoint(row.curve.IsLine() ? GeoVec3{260, 350, 0} : GeoVec3{200, 300, 0});
        const PickHit* head = fresh.View().PickAt(row.cursor.x, row.cursor.y);
        ASSERT_NE(head->hitObject, nullptr);
        EXPECT_EQ(head->snapKind, row.kind);
        EXPECT_NEAR(head->hitPoint.x, row.expected.x, 1e-6);
        EXPECT_NEAR(head->hitPoint.y, row.expected.y, 1e-6);
        EXPECT_EQ(head->infoText, row.label);
    }
}

} // namespace

// In a turned view the cursor picks what is drawn under it: the model frame maps model points
// into the view, and the pick line goes back through its inverse.
TEST_F(Picking, TurnedViewPicksWhatItShowsUnderTheCursor) {
    GObject* line = Add(std::make_unique<GLine>(gOrigin, GeoVec3{0, 100, 0}, "L"));
    GeoAxes tilted = GeoAxesFromAngle(GeoVec3{20, -5, 0}, 0.4);
    GeoAxesRotateAboutAxis(tilted, 0.5, GeoGrd(GeoVec3{20, -5, 0}, GeoVec3{1, 0, 0}));
    const GeoAxes frames[] = {GeoAxesFromAngle(gOrigin, std::numbers::pi / 2),
                              GeoAxesFromAngle(GeoVec3{20, -5, 0}, 0.7), tilted};
    const GeoVec3 onLine{0, 70, 0};
    for (const GeoAxes& frame : frames) {
        device.SetViewFrame(frame);
        const GeoVec3 shown = GeoVec3ToGlobal(onLine, frame);
        const PickHit* head = model.View().PickAt(shown.x, shown.y);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->hitObject, line) << "view point " << shown.x << ", " << shown.y;
        EXPECT_NEAR(GeoVec3Distance(head->hitPoint, onLine), 0.0, 1e-9);

        // The view pivot set at a model point is that point's place in the view.
        InputPoint pivot = model.View().InputPointInPlane();
        pivot.position = onLine;
        model.SetViewPivot(pivot);
        EXPECT_NEAR(GeoVec3Distance(device.GetCursorPosition(), shown), 0.0, 1e-9);
    }
}

// The end snaps follow the filter: either the start or the end bit lets the cursor catch a
// line's end point; without both the same cursor takes the point on the line.
TEST_F(Picking, EndSnapsNeedTheStartOrEndBitOfTheFilter) {
    struct Case {
        const char* why;
        uint32_t filter;
        uint32_t kind;
    };
    const uint32_t withoutEnds = kAllSnapsAllKinds & ~static_cast<uint32_t>(SNAP_START | SNAP_END);
    const Case cases[] = {{"every snap", kAllSnapsAllKinds, SNAP_END},
                          {"neither start nor end", withoutEnds, SNAP_ON},
                          {"the end bit alone", withoutEnds | SNAP_END, SNAP_END},
                          {"the start bit alone", withoutEnds | SNAP_START, SNAP_END}};
    Add(std::make_unique<GLine>(gOrigin, GeoVec3{100, 0, 0}, "L"));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        model.SetPickFilter(row.filter, 0);
        // 9.6 from the line and 12 from its end.
        const PickHit* head = model.View().PickAt(100 - 7.2, 9.6);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->snapKind, row.kind);
        const GeoVec3 expected = row.kind == SNAP_END ? GeoVec3{100, 0, 0} : GeoVec3{100 - 7.2, 0, 0};
        EXPECT_NEAR(head->hitPoint.x, expected.x, 1e-9);
        EXPECT_NEAR(head->hitPoint.y, expected.y, 1e-9);
    }
}

// A cursor near the top of a circle catches its apex: the quadrant point (cx, cy + r) itself,
// not the nearest point of the curve under the cursor; without the apex bit it takes that point.
TEST_F(Picking, CursorNearTheTopOfACircleSnapsToItsApex) {
    Add(std::make_unique<GArc>(GeoSegMakeCircleXY(100, 50, 30), "C"));
    const PickHit* head = model.View().PickAt(103, 84);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->snapKind, SNAP_APEX);
    EXPECT_NEAR(head->hitPoint.x, 100.0, 1e-9);
    EXPECT_NEAR(head->hitPoint.y, 80.0, 1e-9);

    model.SetPickFilter(kAllSnapsAllKinds & ~static_cast<uint32_t>(SNAP_APEX), 0);
    head = model.View().PickAt(103, 84);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->snapKind, SNAP_ON);
    EXPECT_NEAR(std::hypot(head->hitPoint.x - 100.0, head->hitPoint.y - 50.0), 30.0, 1e-9);
    EXPECT_GT(head->hitPoint.x, 100.0) << "the point of the curve nearest the cursor";
}

namespace {

// Of several quadrant points within reach the nearest is taken, and named once: a small circle
// with the cursor near its top has all four within the catch radius.
TEST_F(Picking, OfSeveralApexesInReachTheNearestIsTaken) {
    Add(std::make_unique<GArc>(GeoSegMakeCircleXY(100, 100, 5), "C"));
    // Without the centre and the start (the circle's start is its right apex) the apexes answer.
    model.SetPickFilter(kAllSnapsAllKinds & ~static_cast<uint32_t>(SNAP_CENTER | SNAP_START | SNAP_END), 0);
    const PickHit* head = model.View().PickAt(102, 104);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->snapKind, SNAP_APEX);
    EXPECT_NEAR(head->hitPoint.x, 100.0, 1e-9);
    EXPECT_NEAR(head->hitPoint.y, 105.0, 1e-9);
    EXPECT_NEAR(head->hitDistance, std::hypot(2.0, 1.0) - 0.7 * head->catchRadius, 1e-9);
    EXPECT_EQ(head->infoText, "C.apex");
}

// A crossing the intersection snap finds by the widened ends of its curves: a line or an arc that
// stops half a tolerance short of a line, a line that ends on another one or on an arc. Each pair is
// found as a crossing, though the boxes of the first only touch or miss the other's.
TEST_F(Picking, CrossingsAtTheEndsOfLinesAndArcsAreFound) {
    struct Row {
        const char* what;
        GeoSeg first;
        GeoSeg second;
        GeoVec3 crossing;
    };
    // The first line and the arc about (100, 50) stop shortBy below the line y = 50, within the
    // tolerance the crossing search allows beyond an end.
    const double shortBy = 0.5 * gTolerance;
    const std::vector<Row> rows = {
        {"line stopping short of a line", GeoSegMakeLine(GeoVec3{150, 0, 0}, GeoVec3{150, 50 - shortBy, 0}),
         GeoSegMakeLine(GeoVec3{0, 50, 0}, GeoVec3{300, 50, 0}), GeoVec3{150, 50 - shortBy, 0}},
        {"arc stopping short of a line",
         GeoSegMakeArcXY(100, 50, 50, 1.5 * std::numbers::pi, 2.0 * std::numbers::pi - shortBy / 50.0),
         GeoSegMakeLine(GeoVec3{140, 50, 0}, GeoVec3{300, 50, 0}), GeoVec3{150, 50 - shortBy, 0}},
        {"line ending on a line", GeoSegMakeLine(GeoVec3{40, 0, 0}, GeoVec3{40, 40, 0}),
         GeoSegMakeLine(GeoVec3{0, 40, 0}, GeoVec3{100, 40, 0}), GeoVec3{40, 40, 0}},
        {"line ending on an arc", GeoSegMakeLine(GeoVec3{100, 180, 0}, GeoVec3{100, 150, 0}),
         GeoSegMakeArcXY(100, 100, 50, 0.5, 2.5), GeoVec3{100, 150, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GLine first{gOrigin, GeoVec3{1, 0, 0}, "P"};
        GLine second{gOrigin, GeoVec3{1, 0, 0}, "Q"};
        PickHitList list(2);
        list[0] = PickHitForObject(&first, 1.0);
        list[0].filterMask = kAllSnapsAllKinds;
        list[0].hitSegment = row.first;
        list[1] = PickHitForObject(&second, 2.0);
        list[1].hitSegment = row.second;
        const GeoGrd pickLine(GeoVec3{row.crossing.x + 1, row.crossing.y, 10}, GeoVec3{0, 0, -1});
        IntersectionSnap(list, pickLine);
        const auto crossing = std::find_if(list.begin(), list.end(),
                                           [](const PickHit& hit) { return hit.snapKind == SNAP_SECT; });
        ASSERT_NE(crossing, list.end());
        EXPECT_LT(GeoVec3Distance(crossing->hitPoint, row.crossing), 2.0 * gTolerance)
            << crossing->hitPoint.x << ", " << crossing->hitPoint.y;
    }
}

// In a dense drawing most objects near the cursor are within reach and few of them make the hit
// list: the pick still keeps exactly the hits it would keep if every object's hit were made and
// offered, and marks on every object near the cursor the part the cursor snaps to. Seeded lines and arcs,
// some selected, under seeded cursors; the reference rates every object in the pick's order (last child
// first) and offers each hit to a list of its own.
TEST_F(Picking, ADenseDrawingKeepsTheHitsOfEveryObjectRatedInFull) {
    std::mt19937 random{4411};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<GSegment*> segments;
    for (int i = 0; i < 1000; ++i) {
        const double x = 200.0 * unit(random);
        const double y = 200.0 * unit(random);
        std::unique_ptr<GSegment> object;
        if (i % 2 == 0) {
            const GeoVec3 to{x + 40 * unit(random) - 20, y + 40 * unit(random) - 20, 0};
            object = std::make_unique<GLine>(GeoVec3{x, y, 0}, to, "L");
        } else {
            const double a0 = 2.0 * std::numbers::pi * unit(random);
            const double radius = 3 + 6 * unit(random);
            object =
                std::make_unique<GArc>(GeoSegMakeArcXY(x, y, radius, a0, a0 + 0.5 + 5 * unit(random)), "A");
        }
        segments.push_back(static_cast<GSegment*>(model.BasePlane()->InsertOwnedAfter(std::move(object))));
    }
    for (size_t i = 0; i < segments.size(); i += 37)
        segments[i]->SetSelectionMark(0xFFFFFFFFu);
    model.ModelBox();
    model.SetPickFilter(kAllSnapsAllKinds, 0);

    int crowded = 0;  // cursors with more objects in reach than the list keeps
    long crossed = 0; // crossings among the hits kept
    for (int k = 0; k < 60; ++k) {
        const double x = 20.0 + 160.0 * unit(random);
        const double y = 20.0 + 160.0 * unit(random);
        model.View().PickAt(x, y);
        const PickHitList hits = model.View().HitList();
        ASSERT_FALSE(hits.empty());
        const PickHit& head = hits.front();
        // The pick searched the crossings before it highlighted its head; an emphasised object
        // has none.
        model.View().ResetInput();

        // A list starts as the pick's context without a hit.
        PickHitList expected(1);
        PickHitCopyContext(expected.front(), head);
        int inReach = 0;
        for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
            const std::optional<ContourSnap> snap = GObjectRateContourSnap(
                (*it)->GetContour(), **it, head.pickLine, head.catchRadius, head, 0.0, &device);
            const uint32_t part = snap ? snap->part : 0;
            // Objects away from the cursor keep the marks of earlier picks.
            if (head.pickBox.Intersects((*it)->GetCachedBox())) {
                EXPECT_EQ(static_cast<uint32_t>((*it)->PickMark()), part) << "the part marked on an object";
            }
            if (snap) {
                ++inReach;
                HitListInsert(expected, ContourSnapHit(*snap, (*it)->GetContour()));
            }
        }
        crowded += inReach > 9 ? 1 : 0;
        IntersectionSnap(expected, head.pickLine);
        crossed += std::count_if(hits.begin(), hits.end(),
                                 [](const PickHit& hit) { return hit.snapKind == SNAP_SECT; });

        ASSERT_EQ(hits.size(), expected.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "cursor " << x << ", " << y << ", hit " << i);
            EXPECT_EQ(hits[i].hitObject, expected[i].hitObject);
            EXPECT_EQ(hits[i].secondObject, expected[i].secondObject);
            EXPECT_EQ(hits[i].snapKind, expected[i].snapKind);
            EXPECT_EQ(hits[i].hitDistance, expected[i].hitDistance);
            EXPECT_TRUE(GeoVec3Equal(hits[i].hitPoint, expected[i].hitPoint));
            EXPECT_EQ(hits[i].infoText, expected[i].infoText);
        }
    }
    EXPECT_GT(crowded, 40) << "the drawing is too sparse to show the pick keeping few of its hits";
    EXPECT_GT(crossed, 60) << "too few crossings among the hits kept to show them found alike";
}

} // namespace
