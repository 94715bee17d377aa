// What the CNC drawing objects and the forms draw: outlines, centre lines, the thread symbol,
// handle markers only while the object is emphasised and no tool runs, and the marks that show
// how a dragged handle moves.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "model/GDevice.h"
#include "model/GGroup.h"
#include "modeler/GKernova.h"
#include "shapes/GAirfoil.h"
#include "shapes/GCirCap.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GStepBore.h"
#include "shapes/GThread.h"
#include "shapes/GTrapez.h"
#include "tests/shapes/TestForms.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// A device that keeps the markers, lines and segments it is asked to draw.
class SketchDevice : public GDevice {
public:
    // One DrawLine call with its end points in the order they were passed, so a test can tell the
    // from end of a centre line from its to end.
    struct Line {
        GeoVec3 from;
        GeoVec3 to;
    };
    // These lists only grow: a second Draw into the same device appends to them. A test that draws
    // twice clears the list it checks next, or relies on having just found it empty.
    std::vector<GeoVec3> markers;
    std::vector<Line> lines;
    // Lines and arcs of an outline arrive here as whole segments, apart from the plain strokes in
    // lines. That lets a test count outline pieces and centre lines separately.
    std::vector<GeoSeg> segments;

    // These four calls leave no trace, so a shape that drew its outline through MoveTo and LineTo
    // would look empty to the tests. They are overridden just to let the class be instantiated and
    // used as a device.
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void DrawMarker(const GeoVec3& point) override { markers.push_back(point); }
    void DrawLine(const GeoVec3& p, const GeoVec3& q) override { lines.push_back({p, q}); }
    void DrawSegment(const GeoSeg& segment) override { segments.push_back(segment); }

    // The drag-feedback marks, kept in model coordinates with unit directions.
    enum class MarkKind { Arrow, Symbol, Point };
    // A mark reduced to values that compare directly with a table row. Keeping the kind beside the
    // geometry matters because an arrow and a symbol may share one position and direction, as they
    // do for a polygon corner.
    struct Mark {
        MarkKind kind;
        GeoVec3 at;
        GeoVec3 direction; // zero for a point symbol
    };
    // Arrows, symbols and points share one list, which preserves the order in which they were
    // drawn across the kinds. The table test compares index by index and depends on that order.
    std::vector<Mark> marks;

    // Position and direction arrive in the coordinates of the frame. Storing them unchanged would
    // make the result depend on which frame the form chose to pass.
    void DrawDirectionArrow(const GeoVec3& position, const GeoVec3& direction,
                            const GeoAxes& frame) override {
        marks.push_back(ModelMark(MarkKind::Arrow, position, direction, frame));
    }
    void DrawDirectionSymbol(const GeoVec3& position, const GeoVec3& direction,
                             const GeoAxes& frame) override {
        marks.push_back(ModelMark(MarkKind::Symbol, position, direction, frame));
    }
    // This call has no frame, so the point is stored as it comes. The rectangle turned about (5,
    // 3) is expected to report (5, 3, 0) here, meaning the form itself must pass model
    // coordinates.
    void DrawPointSymbol(const GeoVec3& point) override { marks.push_back({MarkKind::Point, point, {}}); }

private:
    // The position is mapped as a point, with the frame's origin, but the direction is only
    // rotated. In a quarter turn at (5, 3) the position (10, 4) becomes (1, 13), while the
    // direction (-10, -4) becomes (4, -10). Normalizing afterwards makes the length a form passes
    // irrelevant to the comparison.
    static Mark ModelMark(MarkKind kind, const GeoVec3& position, const GeoVec3& direction,
                          const GeoAxes& frame) {
        return {kind, GeoVec3ToGlobal(position, frame),
                GeoVec3Normalized(GeoVec3DirToGlobal(direction, frame))};
    }
};

// A device shown by a model container for the life of the scope.
class AttachedDevice {
public:
    // The view gets the address of the member device, which is already constructed when this body
    // runs. The model is held by reference and must outlive this object, so the tests declare the
    // model first.
    explicit AttachedDevice(GKernova& model) : model_(model) { model_.View().AttachDevice(&device); }
    // The destructor body runs before the member device is destroyed, so detaching here keeps the
    // view from holding a pointer to a dead device.
    ~AttachedDevice() { model_.View().AttachDevice(nullptr); }
    // A copy would hold a second device that was never attached, and its destructor would detach
    // the first one while that was still in use.
    AttachedDevice(const AttachedDevice&) = delete;
    AttachedDevice& operator=(const AttachedDevice&) = delete;

    SketchDevice device;

private:
    GKernova& model_;
};

// The radii of the full circles among the segments, in drawing order.
std::vector<double> CircleRadii(const std::vector<GeoSeg>& segments) {
    // Straight segments and open arcs are passed over. An empty result therefore means that no
    // closed circle was drawn, not that nothing was drawn.
    std::vector<double> radii;
    for (const GeoSeg& segment : segments)
        if (segment.IsCircle() && segment.IsClosed())
            radii.push_back(segment.Radius());
    return radii;
}

// The slot runs between centres at x = 0 and x = 10 with radii 1 and 3. Each of its two outlines
// has two straight sides and two end arcs, which gives the 8 segments. The centre lines reach 3 +
// 2 = 5 from a centre, hence x from -5 to 15 and y from 5 to -5.
TEST(GStepBoreDrawing, OutlinesAndCentreLinesReachPastTheOuterRadius) {
    GKernova model;
    AttachedDevice attached(model);
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    bore.Draw(attached.device);
    EXPECT_EQ(attached.device.segments.size(), 8u) << "every line and arc of both outlines";
    // The check on the size is an assertion because the lines below index into the list, and a
    // short list would be read past its end.
    ASSERT_EQ(attached.device.lines.size(), 3u);
    // The centre line along the slot and one across each centre, 2 beyond the outer radius.
    EXPECT_VEC_NEAR(attached.device.lines[0].from, GeoVec3{-5, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(attached.device.lines[0].to, GeoVec3{15, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(attached.device.lines[1].from, GeoVec3{0, 5, 0}, 1e-12);
    EXPECT_VEC_NEAR(attached.device.lines[2].to, GeoVec3{10, -5, 0}, 1e-12);
    EXPECT_TRUE(attached.device.markers.empty()) << "no handles on a plain bore";
}

TEST(GStepBoreDrawing, HandlesShowOnlyWhileEmphasisedAndNoToolRuns) {
    GKernova model;
    AttachedDevice attached(model);
    GStepBore bore({0, 0, 0}, {10, 0, 0}, 1, 3, "bore");
    // Being emphasised is the one difference from the plain bore of the previous test, so the
    // markers that appear now come from it.
    bore.SetEmphasised(true);
    bore.Draw(attached.device);
    ASSERT_EQ(attached.device.markers.size(), 5u);
    // The handle at index 3 lies on the outer arc beyond the second centre: 10 + 3 = 13 on the x
    // axis.
    EXPECT_VEC_NEAR(attached.device.markers[3], GeoVec3{13, 0, 0}, 1e-12);

    attached.device.markers.clear();
    // The tool is started before its event callback is set, and the assertion below confirms that
    // the view really counts it as running. Without that check, an empty marker list could not be
    // put down to the tool.
    model.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    model.View().SetToolEventCallback([](GKernova&, const InputPoint&, int, ToolClick) { return 1; });
    ASSERT_TRUE(model.View().IsToolRunning());
    bore.Draw(attached.device);
    EXPECT_TRUE(attached.device.markers.empty()) << "a running tool hides the handles";

    // This device was never attached to a view. The bore is still emphasised, so the missing
    // markers come from the device having no model to ask.
    SketchDevice loose;
    bore.Draw(loose);
    EXPECT_TRUE(loose.markers.empty()) << "a device without a model shows no handles";
}

// The values are diameters, so 10 and 8.376 give the radii 5 and 4.188. Both rows use the same
// pair and swap only the external flag, which decides the circle that is drawn closed.
TEST(GThreadDrawing, SymbolShowsTheContourAsFullCircleAndTheOtherDiameterOpen) {
    struct Case {
        const char* why;
        bool external;
        double fullRadius;
        double openRadius;
    } const cases[] = {
        {"tapped hole: the nominal circle is full, the core open", false, 5.0, 4.188},
        {"bolt: the core circle is full, the nominal open", true, 4.188, 5.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GThread thread("T");
        thread.SetValues(10, 8.376, 1.5f, row.external);
        // The values are set before the circle is built about its centre (2, 3), which is also
        // where the centre marker is expected later.
        thread.RebuildCircle({2, 3, 0});
        SketchDevice device;
        thread.Draw(device);
        const std::vector<double> full = CircleRadii(device.segments);
        ASSERT_EQ(full.size(), 1u);
        EXPECT_NEAR(full[0], row.fullRadius, 1e-9);
        // The radius and length checks sit inside a loop that may skip every segment. This flag
        // makes the test fail if no open arc was drawn at all.
        bool openArcFound = false;
        for (const GeoSeg& segment : device.segments) {
            if (!segment.IsCircle() || segment.IsClosed())
                continue;
            openArcFound = true;
            EXPECT_NEAR(segment.Radius(), row.openRadius, 1e-9);
            // For the tapped hole this is 2 x pi x 4.188 x 0.75, about 19.74. The tolerance is
            // wider than for the radius because the value is a length along the arc.
            EXPECT_NEAR(segment.Length(), 2.0 * std::numbers::pi * row.openRadius * 0.75, 1e-6)
                << "three quarters";
        }
        EXPECT_TRUE(openArcFound);
        EXPECT_TRUE(device.markers.empty()) << "no centre marker unless emphasised or selected";
        // The device is not attached to a model, yet the selection mark alone brings up the centre
        // marker. The thread thus differs from the step bore, whose handles stay hidden on such a
        // device.
        thread.SetSelectionMark(1);
        thread.Draw(device);
        ASSERT_EQ(device.markers.size(), 1u);
        EXPECT_VEC_NEAR(device.markers[0], GeoVec3{2, 3, 0}, 1e-12);
        device.markers.clear();
        // The selection mark is still set here, so the empty list shows that Output leaves the
        // marker out even for a selected thread.
        thread.Output(device);
        EXPECT_TRUE(device.markers.empty()) << "output carries no marker";
    }
}

TEST(GPosFormDrawing, PointsShowForAnEmphasisedFormOfItsOwn) {
    GKernova model;
    AttachedDevice attached(model);
    // The handle size follows the device's mark unit: 6 x 2.5 = 15, the value expected below.
    attached.device.SetMarkUnit(2.5);
    TestSquare square(GeoAxesFromAngle({5, 3, 0}, std::numbers::pi / 2.0), 1);
    square.Draw(attached.device);
    EXPECT_TRUE(attached.device.markers.empty());
    EXPECT_DOUBLE_EQ(square.HandleSize(), 15.0) << "six mark units";
    square.SetEmphasised(true);
    square.Draw(attached.device);
    ASSERT_EQ(attached.device.markers.size(), 3u);
    // The local point (2, 0) under a quarter turn at (5, 3) lands at (5 - 0, 3 + 2) = (5, 5). A
    // form that skipped its placement would report (2, 0) instead.
    EXPECT_VEC_NEAR(attached.device.markers[2], GeoVec3{5, 5, 0}, 1e-12) << "mapped by the placement";
}

TEST(GPosFormDrawing, PointsOfAFormInsideAnotherRigidUnitStayHidden) {
    GKernova model;
    AttachedDevice attached(model);
    GGroup unit("unit");
    unit.SetFlags(GOF_RIGID, true);
    // The group takes ownership and the test keeps a plain pointer, which stays valid while the
    // unit lives. The square needs this parent, since the rule under test looks at the object that
    // contains it.
    auto* square = static_cast<TestSquare*>(
        unit.InsertOwnedAfter(std::make_unique<TestSquare>(GeoAxesInitAt({5, 3, 0}), 1)));
    ASSERT_NE(square, nullptr);
    square->SetEmphasised(true);
    square->Draw(attached.device);
    EXPECT_TRUE(attached.device.markers.empty()) << "the handles belong to the outer unit";
    // Only the flag of the parent changes; the square stays emphasised and in place. The three
    // markers now shown prove that rigidity, not nesting as such, had hidden them.
    unit.SetFlags(GOF_RIGID, false);
    square->Draw(attached.device);
    EXPECT_EQ(attached.device.markers.size(), 3u);
}

// A quarter turn about (5, 3): local (x, y) lies at (5 - y, 3 + x).
GeoAxes QuarterTurnAt53() {
    return GeoAxesFromAngle({5, 3, 0}, std::numbers::pi / 2.0);
}

// Local corners run from (0, 0) to (10, 4). After the turn the rectangle covers x from 1 to 5 and
// y from 3 to 13, so swapped axes or a lost sign show up in the expected marks.
std::unique_ptr<GFormObj> TurnedRect() {
    auto rect = std::make_unique<GRect>("rect");
    rect->SetPlacement(QuarterTurnAt53());
    rect->SetParams({.length = 10, .width = 4});
    return rect;
}

std::unique_ptr<GFormObj> Hexagon() {
    return std::make_unique<GPolygon>(GeoAxes{}, 6, 10, "hex");
}

// The origin is the middle of the longer side, so the top corners lie at x = 60 / 2 = 30 and -30,
// at height 40.
std::unique_ptr<GFormObj> Trapezoid() {
    auto trapezoid = std::make_unique<GTrapez>("trap");
    trapezoid->SetParams({.length1 = 100, .width = 40, .length2 = 60});
    return trapezoid;
}

// Six lobes are 60 degrees apart and the root handle lies halfway, at 30 degrees. On radius 30
// that is local (25.98, 15), which the turn takes to (-10, 28.98).
std::unique_ptr<GFormObj> TurnedLobes() {
    auto lobes = std::make_unique<GPolylob>("lobes");
    lobes->SetPlacement(QuarterTurnAt53());
    lobes->SetParams({.num = 6, .head = 50, .root = 30, .tip = 10});
    return lobes;
}

// An inner corner lies on radius 20 at half the inner width, 4 / 2 = 2, so its x is the root of
// 400 - 4 = 396. The axis middle is at (20 + 50) / 2 = 35.
std::unique_ptr<GFormObj> Spokes() {
    auto spokes = std::make_unique<GSpokes>("spokes");
    spokes->SetParams({.num = 4, .ri = 20, .ra = 50, .wi = 4, .wa = 6, .rad = 0});
    return spokes;
}

// Hole 0 has its centre at local (30, 0), which the turn takes to (5, 33). Its circle point is 4
// away at 45 degrees, measured in the form's own axes before the turn.
std::unique_ptr<GFormObj> TurnedHoleCircle() {
    return std::make_unique<GHoleCircle>(QuarterTurnAt53(), 30, 4, "holes");
}

std::unique_ptr<GFormObj> HoleLine() {
    auto line = std::make_unique<GHoleLine>("line");
    line->SetParams({.p1 = {0, 0, 0}, .p2 = {20, 0, 0}, .num = 3, .rad = 2, .cent = false});
    return line;
}

std::unique_ptr<GFormObj> Oblong() {
    return std::make_unique<GOblong>(GeoVec3{0, 0, 0}, GeoVec3{100, 0, 0}, false, "oblong", 10, 10);
}

std::unique_ptr<GFormObj> QuarterSector() {
    return std::make_unique<GSector>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{0, 10, 0}, gUnitZ,
                                     "sector");
}

std::unique_ptr<GFormObj> HalfDiscCap() {
    return std::make_unique<GCirCap>(GeoVec3{-10, 0, 0}, GeoVec3{0, 10, 0}, GeoVec3{10, 0, 0}, "cap");
}

// No parameters are set, so the expected pitch radius in the table depends on the defaults of the
// form and has to change with them.
std::unique_ptr<GFormObj> Pulley() {
    return std::make_unique<GPulley>(GeoAxes{}, "pulley");
}

std::unique_ptr<GFormObj> TurnedAirfoil() {
    auto airfoil = std::make_unique<GAirfoil>("Dummy", QuarterTurnAt53(), "wing");
    airfoil->SetParams("Dummy", 100, 1, 0.01);
    return airfoil;
}

TEST(FormDragFeedback, EachHandleShowsItsMarksWhereAndHowItMoves) {
    using Kind = SketchDevice::MarkKind;
    // Sine and cosine of 45 degrees, and below it the cosine of 30 degrees, for the handles and
    // directions that lie on a diagonal.
    const double s = std::sqrt(0.5);
    const double c30 = std::sqrt(3.0) / 2.0;
    const double rp = 60.0 / (2.0 * std::numbers::pi); // default pulley: 20 teeth of pitch 3
    struct Case {
        const char* why;
        // A row holds a function rather than a finished form, so each form is built fresh inside
        // the loop and no state passes from one row to the next.
        std::unique_ptr<GFormObj> (*make)();
        // The dragged handles in this table are numbered from 100 upwards. A smaller index does
        // not count as a handle drag, as the polygon test further down shows.
        int32_t handle;
        // The order is part of the expectation: a polygon corner gives its point symbol first,
        // while the airfoil's chord end gives it last. An empty list means that nothing may be
        // marked.
        std::vector<SketchDevice::Mark> expected;
    } const cases[] = {
        {"rectangle without a dragged handle: the origin only",
         TurnedRect,
         kFormHandleNone,
         {{Kind::Point, {5, 3, 0}, {}}}},
        {"rectangle corner P2 (10,4) slides towards P0",
         TurnedRect,
         102,
         {{Kind::Point, {5, 3, 0}, {}}, {Kind::Symbol, {1, 13, 0}, GeoVec3Normalized({4, -10, 0})}}},
        {"rectangle tick P6 (9.2,0) turns about corner P1; no origin symbol",
         TurnedRect,
         106,
         {{Kind::Arrow, {5, 12.2, 0}, {0, 1, 0}}, {Kind::Point, {5, 13, 0}, {}}}},
        {"rectangle side middle P13 (10,2) slides along X",
         TurnedRect,
         113,
         {{Kind::Point, {5, 3, 0}, {}}, {Kind::Symbol, {3, 13, 0}, {0, 1, 0}}}},
        {"rectangle direction handle P18 (0,0.8) turns about the origin",
         TurnedRect,
         118,
         {{Kind::Point, {5, 3, 0}, {}}, {Kind::Arrow, {4.2, 3, 0}, {1, 0, 0}}}},
        {"polygon corner turns about and slides to the centre",
         Hexagon,
         102,
         {{Kind::Point, {0, 0, 0}, {}},
          {Kind::Arrow, {10 * c30, 5, 0}, {-c30, -0.5, 0}},
          {Kind::Symbol, {10 * c30, 5, 0}, {-c30, -0.5, 0}}}},
        {"trapezoid direction handle h X (h = 0.2 x 40) turns back along -X",
         Trapezoid,
         101,
         {{Kind::Point, {0, 0, 0}, {}}, {Kind::Arrow, {8, 0, 0}, {-1, 0, 0}}}},
        {"trapezoid top corner at positive x slides out and up",
         Trapezoid,
         105,
         {{Kind::Point, {0, 0, 0}, {}}, {Kind::Symbol, {30, 40, 0}, {s, s, 0}}}},
        {"trapezoid top corner at negative x slides out and up",
         Trapezoid,
         106,
         {{Kind::Point, {0, 0, 0}, {}}, {Kind::Symbol, {-30, 40, 0}, {-s, s, 0}}}},
        {"polylobular root handle at 30 deg on radius 30, turned a quarter",
         TurnedLobes,
         101,
         {{Kind::Point, {5, 3, 0}, {}},
          {Kind::Arrow, {5 - 15, 3 + 30 * c30, 0}, {0.5, -c30, 0}},
          {Kind::Symbol, {5 - 15, 3 + 30 * c30, 0}, {0.5, -c30, 0}}}},
        {"spokes centre handle", Spokes, 100, {{Kind::Point, {0, 0, 0}, {}}}},
        {"spokes inner corner turns about and slides to the centre",
         Spokes,
         101,
         {{Kind::Arrow, {std::sqrt(396.0), 2, 0}, GeoVec3Normalized({-std::sqrt(396.0), -2, 0})},
          {Kind::Symbol, {std::sqrt(396.0), 2, 0}, GeoVec3Normalized({-std::sqrt(396.0), -2, 0})}}},
        {"spokes axis middle only turns", Spokes, 103, {{Kind::Arrow, {35, 0, 0}, {-1, 0, 0}}}},
        {"hole circle centre", TurnedHoleCircle, 100, {{Kind::Point, {5, 3, 0}, {}}}},
        {"hole circle: hole 0 turns about and slides away from the centre",
         TurnedHoleCircle,
         101,
         {{Kind::Arrow, {5, 33, 0}, {0, 1, 0}}, {Kind::Symbol, {5, 33, 0}, {0, 1, 0}}}},
        {"hole circle: the circle point slides away from hole 0's centre",
         TurnedHoleCircle,
         102,
         {{Kind::Symbol, {5 - 4 * s, 33 + 4 * s, 0}, {-s, s, 0}}}},
        {"hole line end p2 along the line from p1",
         HoleLine,
         101,
         {{Kind::Arrow, {20, 0, 0}, {1, 0, 0}}, {Kind::Symbol, {20, 0, 0}, {1, 0, 0}}}},
        {"hole line: the first hole's circle point away from p1",
         HoleLine,
         102,
         {{Kind::Symbol, {-2 * s, -2 * s, 0}, {-s, -s, 0}}}},
        {"oblong first centre turns about the second", Oblong, 100, {{Kind::Arrow, {0, 0, 0}, {1, 0, 0}}}},
        {"oblong second centre turns about and slides along the first",
         Oblong,
         101,
         {{Kind::Arrow, {100, 0, 0}, {-1, 0, 0}}, {Kind::Symbol, {100, 0, 0}, {-1, 0, 0}}}},
        {"oblong back point slides along the centre line",
         Oblong,
         102,
         {{Kind::Symbol, {-10, 0, 0}, {1, 0, 0}}}},
        {"sector start slides along its radius",
         QuarterSector,
         101,
         {{Kind::Point, {0, 0, 0}, {}}, {Kind::Symbol, {10, 0, 0}, {1, 0, 0}}}},
        {"sector middle turns about and slides to the centre",
         QuarterSector,
         103,
         {{Kind::Point, {0, 0, 0}, {}},
          {Kind::Arrow, {10 * s, 10 * s, 0}, {-s, -s, 0}},
          {Kind::Symbol, {10 * s, 10 * s, 0}, {-s, -s, 0}}}},
        {"sector ray middle turns about the centre",
         QuarterSector,
         105,
         {{Kind::Point, {0, 0, 0}, {}}, {Kind::Arrow, {0, 5, 0}, {0, -1, 0}}}},
        {"cap start along the chord to the end",
         HalfDiscCap,
         100,
         {{Kind::Arrow, {-10, 0, 0}, {1, 0, 0}}, {Kind::Symbol, {-10, 0, 0}, {1, 0, 0}}}},
        {"cap middle slides away from the chord", HalfDiscCap, 101, {{Kind::Symbol, {0, 10, 0}, {0, 1, 0}}}},
        {"pulley pitch handle slides away from the origin",
         Pulley,
         103,
         {{Kind::Point, {0, 0, 0}, {}}, {Kind::Symbol, {rp, 0, 0}, {1, 0, 0}}}},
        {"airfoil without a dragged handle shows no marks", TurnedAirfoil, kFormHandleNone, {}},
        {"airfoil origin moves the airfoil", TurnedAirfoil, 100, {{Kind::Point, {5, 3, 0}, {}}}},
        {"airfoil chord end turns about and slides towards the origin",
         TurnedAirfoil,
         101,
         {{Kind::Arrow, {5, 103, 0}, {0, -1, 0}},
          {Kind::Symbol, {5, 103, 0}, {0, -1, 0}},
          {Kind::Point, {5, 3, 0}, {}}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // The model is declared before the device and the form, so it is destroyed last and the
        // device can still detach from it.
        GKernova model;
        AttachedDevice attached(model);
        const std::unique_ptr<GFormObj> form = row.make();
        form->SetEmphasised(true);
        form->SetActiveHandle(row.handle);
        form->Draw(attached.device);
        const std::vector<SketchDevice::Mark>& marks = attached.device.marks;
        // A wrong count ends the whole test, later rows included, because the loop below indexes
        // both lists together.
        ASSERT_EQ(marks.size(), row.expected.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(marks[i].kind, row.expected[i].kind);
            EXPECT_VEC_NEAR(marks[i].at, row.expected[i].at, 1e-9);
            // For a point symbol both directions are the zero vector. For the other kinds the
            // recorded direction has unit length, so the table has to give unit directions too.
            EXPECT_VEC_NEAR(marks[i].direction, row.expected[i].direction, 1e-9);
        }
    }
}

TEST(FormDragFeedback, NoMarksWhileAToolRunsOrOnAMarkedForm) {
    GKernova model;
    AttachedDevice attached(model);
    GPolygon hexagon(GeoAxes{}, 6, 10, "hex");
    hexagon.SetEmphasised(true);
    hexagon.SetActiveHandle(2); // the bare index a pick leaves on a marked form: no handle drag
    hexagon.Draw(attached.device);
    ASSERT_EQ(attached.device.marks.size(), 1u) << "the centre symbol alone";
    EXPECT_EQ(attached.device.marks[0].kind, SketchDevice::MarkKind::Point);

    attached.device.marks.clear();
    // With this handle and no tool, the table above expects three marks from the same hexagon. The
    // empty list below is therefore the work of the tool.
    hexagon.SetActiveHandle(102);
    model.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    model.View().SetToolEventCallback([](GKernova&, const InputPoint&, int, ToolClick) { return 1; });
    ASSERT_TRUE(model.View().IsToolRunning());
    hexagon.Draw(attached.device);
    EXPECT_TRUE(attached.device.marks.empty()) << "a running tool hides the handles and their marks";
}

TEST(FormConstructionLines, PatternsDrawTheirPitchCirclesAndALinePerElement) {
    GHoleCircle holes("holes");
    // Pitch radius 30, 6 holes and hole radius 4, with the centre moved to x = 10 so that a
    // pattern drawn about the global origin would fail.
    holes.SetParams({30, 6, 4});
    holes.SetPlacementXYA(10, 0, 0, 0, false);
    SketchDevice circleDevice;
    holes.ConstructionLines(circleDevice);
    // The vectors are compared exactly, so the radius must reach the device unrounded and no other
    // closed circle may be drawn.
    EXPECT_EQ(CircleRadii(circleDevice.segments), std::vector<double>{30});
    ASSERT_EQ(circleDevice.lines.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        // The holes are 60 degrees apart, starting on the x axis: for k = 1 the centre is (10 +
        // 15, 25.98). Each line is centred on its hole and extends 2 beyond the hole radius on
        // both sides, 12 in all.
        const GeoVec3 centre = GeoVec3{10, 0, 0} + GeoVec3FromAngle(k * std::numbers::pi / 3) * 30;
        EXPECT_VEC_NEAR(GeoVec3Midpoint(circleDevice.lines[k].from, circleDevice.lines[k].to), centre, 1e-9);
        EXPECT_NEAR(GeoVec3Distance(circleDevice.lines[k].from, circleDevice.lines[k].to), 2 * (4 + 2), 1e-9);
    }

    GSpokes spokes("spokes");
    spokes.SetParams({5, 20, 50, 4, 6, 0});
    SketchDevice spokeDevice;
    spokes.ConstructionLines(spokeDevice);
    // The inner circle has to be drawn before the outer one, since the radii are listed in drawing
    // order.
    EXPECT_EQ(CircleRadii(spokeDevice.segments), (std::vector<double>{20, 50}));
    ASSERT_EQ(spokeDevice.lines.size(), 5u);
    // The first line follows the x axis and ends 2 beyond the outer radius, at 50 + 2 = 52.
    EXPECT_VEC_NEAR(spokeDevice.lines[0].to, GeoVec3{52, 0, 0}, 1e-9);

    GHoleLine line("line");
    line.SetParams({{0, 0, 0}, {20, 0, 0}, 3, 2, false});
    SketchDevice lineDevice;
    line.ConstructionLines(lineDevice);
    ASSERT_EQ(lineDevice.lines.size(), 4u) << "the centre line and a cross line per hole";
    // The centre line extends past the end holes by their radius and 2 more, from 0 - 4 to 20 + 4.
    // The cross lines follow it, so index 2 belongs to the second of three holes, at x = 10.
    EXPECT_VEC_NEAR(lineDevice.lines[0].from, GeoVec3{-4, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(lineDevice.lines[0].to, GeoVec3{24, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(GeoVec3Midpoint(lineDevice.lines[2].from, lineDevice.lines[2].to), GeoVec3{10, 0, 0},
                    1e-9);
}

} // namespace
