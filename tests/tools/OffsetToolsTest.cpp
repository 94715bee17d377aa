// The groove and offset-curve tools driven through the container's mouse entry points.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSegBand.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPen.h"
#include "tests/support/GeoAbortingCurves.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/OffsetTools.h"
#include "tools/ToolCommands.h"
#include "tools/ToolMemory.h"
#include "tools/ToolsLibraryTexts.h"

namespace {

// Tolerance for coordinates and radii. Offsets of straight and circular pieces can be worked out
// exactly, so no wider margin is needed.
constexpr double kClose = 1e-6;

// The test framework builds a new fixture for each test, so each starts with an empty drawing. The
// session has to be declared before the two references that bind to it.
struct OffsetSession : ::testing::Test {
    ToolSession session;
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;

    // Ownership moves on with the unique_ptr; the pointer handed back only refers to the object.
    GObject* Add(std::unique_ptr<GObject> object) { return AddToModel(model, std::move(object)); }
    // Moves the cursor and then draws the overlay. A test that wants a repaint without a move
    // calls the overlay directly instead.
    void Paint(double x, double y) {
        driver.MoveTo(x, y);
        model.View().DrawToolOverlay();
    }
};

TEST_F(OffsetSession, AFixedDistanceOffsetsALineToTheCursorsSide) {
    // With a fixed distance the cursor decides only the side: at y = 1 the line still goes to y =
    // 5, and at y = -3 to y = -5. With the distance free its size comes from the cursor too, 2.5
    // in the last row.
    struct Case {
        const char* why;
        std::vector<Fixed> fixed;
        GeoVec3 cursor;
        double y;
    } const cases[] = {
        {"distance 5, cursor right of the line", {{kOffsetDistanceField, 5.0}}, {5, -3, 0}, -5.0},
        {"distance 5, cursor left of the line", {{kOffsetDistanceField, 5.0}}, {5, 1, 0}, 5.0},
        {"distance free: through the cursor", {}, {4, 2.5, 0}, 2.5}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession local;
        AddToModel(local.model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
        ASSERT_TRUE(StartToolCommand(local.model, 1093));
        // The distance is entered at (50, 50), well away from the line, so the pick on the line
        // follows as a separate click.
        if (!row.fixed.empty())
            EnterValues(local.model, local.driver, row.fixed, 50, 50);
        local.driver.Click(5, 0);
        // Counted between the pick and the second click, so the one step expected below belongs to
        // the making of the offset.
        const uint32_t undos = local.model.UndoCount();
        local.driver.Click(row.cursor.x, row.cursor.y);
        const std::vector<GLine*> lines = FindAll<GLine>(local.model);
        ASSERT_EQ(lines.size(), 2u);
        // The source is listed first and the new line second. Its ends keep x = 0 and x = 10, so
        // length and direction are those of the source.
        EXPECT_VEC_NEAR(lines[1]->GetContour().StartPoint(), (GeoVec3{0, row.y, 0}), kClose);
        EXPECT_VEC_NEAR(lines[1]->GetContour().EndPoint(), (GeoVec3{10, row.y, 0}), kClose);
        EXPECT_EQ(local.model.UndoCount(), undos + 1);
    }
}

TEST_F(OffsetSession, TheResultTakesTheKindOfItsSource) {
    Add(std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), "A"));
    Add(std::make_unique<GStraight>(GeoVec3{0, 50, 0}, gUnitX, "S"));
    Add(std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{100, 0, 0}, GeoVec3{120, 10, 0}), "R"));
    // The tool is started once for three offsets, so it has to be ready for a new pick after each
    // result. The sources lie far apart, which leaves no doubt about what a click picks.
    StartToolCommand(model, 1093);
    driver.Click(10, 0);
    driver.Click(13, 0);
    driver.Click(30, 50);
    driver.Click(30, 54);
    driver.Click(110, 0);
    driver.Click(110, -2);
    std::vector<GArc*> arcs;
    for (GArc* arc : FindAll<GArc>(model))
        if (!dynamic_cast<GPath*>(arc->Parent()))
            arcs.push_back(arc); // not a piece of a contour
    ASSERT_EQ(arcs.size(), 2u);
    // The cursor at x = 13 is 3 outside the circle of radius 10, so the new radius is 13.
    EXPECT_NEAR(arcs[1]->GetContour().Radius(), 13.0, kClose);
    const std::vector<GStraight*> straights = FindAll<GStraight>(model);
    ASSERT_EQ(straights.size(), 2u);
    EXPECT_NEAR(straights[1]->GetContour().StartPoint().y, 54.0, kClose);
    const std::vector<GLoop*> loops = FindAll<GLoop>(model);
    ASSERT_EQ(loops.size(), 2u);
    // With a free distance the new outline has to pass through the cursor's point.
    EXPECT_NEAR(loops[1]->GetContour().DistanceTo(GeoVec3{110, -2, 0}), 0.0, kClose);
}

// The preview pen of the kind in the drawing's style.
GPen PreviewPen(GKernova& model, DrawStyleKind kind) {
    // The call that sets the pen is given no drawing, so the right one has to be active while it
    // runs.
    const GKernovaActivation active(model);
    PreviewRecorder device;
    GDeviceSetPreviewPen(device, static_cast<int>(kind));
    return device.GetPen();
}

TEST_F(OffsetSession, AStraightGuidesOffsetPreviewIsTheWholeLineInTheGuidePen) {
    struct Case {
        const char* why;
        // A row keeps a function that makes its object, not the object itself: a unique_ptr cannot
        // be moved out of a const table, and the object is needed only once the row's drawing
        // exists.
        std::function<std::unique_ptr<GObject>()> source;
        GeoVec3 pick, cursor;
        bool infinite;
        DrawStyleKind pen;
    } const cases[] = {
        {"straight guide: the line through the offset point along the guide",
         [] {
             return std::make_unique<GStraight>(GeoVec3{0, 50, 0}, gUnitX, "S");
         },
         {30, 50, 0},
         {30, 54, 0},
         true,
         DrawStyleKind::Guide},
        {"circle guide: the offset circle, in the guide pen",
         [] {
             return std::make_unique<GCircle>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), "C");
         },
         {10, 0, 0},
         {13, 0, 0},
         false,
         DrawStyleKind::Guide},
        {"plain line: the offset piece in the curve preview pen",
         [] {
             return std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L");
         },
         {5, 0, 0},
         {5, 4, 0},
         false,
         DrawStyleKind::Segment},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession local;
        AddToModel(local.model, row.source());
        ASSERT_TRUE(StartToolCommand(local.model, 1093));
        local.driver.Click(row.pick.x, row.pick.y);
        local.driver.MoveTo(row.cursor.x, row.cursor.y);
        PreviewRecorder device;
        local.model.View().DispatchOverlay(&device);
        // Exactly one piece is expected, which also guards the access to the first element.
        ASSERT_EQ(device.drawn.size(), 1u);
        const PreviewRecorder::Drawn& drawn = device.drawn[0];
        EXPECT_EQ(drawn.infinite, row.infinite);
        if (row.infinite) {
            // The line may start anywhere along its length, so only the height of its origin is
            // compared: 50 plus the cursor's distance of 4.
            EXPECT_NEAR(drawn.origin.y, 54.0, kClose);
            EXPECT_VEC_NEAR(drawn.direction, (GeoVec3{1, 0, 0}), kClose);
        }
        // The expected pen is worked out from the same drawing, so the test fixes no colour and
        // follows the drawing's style.
        const GPen expected = PreviewPen(local.model, row.pen);
        EXPECT_EQ(drawn.pen.colour, expected.colour);
        EXPECT_EQ(drawn.pen.style, expected.style);
    }
}

TEST_F(OffsetSession, ARepaintWithoutAMoveReusesThePreviewsRegion) {
    Add(std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}), "R"));
    StartToolCommand(model, 1093);
    driver.Click(10, 0);
    // The run is fetched after the pick and held, so its counter can be read across the paints
    // that follow.
    const std::shared_ptr<OffsetRun> run = model.View().ToolState<OffsetRun>();
    ASSERT_TRUE(run);
    Paint(10, -2);
    const int built = run->rebuilds;
    // The exact number is left open, since the pick may have built a region as well; the checks
    // below use only the difference.
    EXPECT_GE(built, 1);
    model.View().DrawToolOverlay();
    model.View().DrawToolOverlay();
    EXPECT_EQ(run->rebuilds, built) << "no move, no new offset";
    Paint(10, -3);
    EXPECT_EQ(run->rebuilds, built + 1);
}

TEST_F(OffsetSession, AGroovesRepaintWithoutAMoveReusesItsBand) {
    Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
    StartToolCommand(model, 1089);
    driver.Click(5, 0);
    // The groove keeps a state type of its own, with a counter that follows the same rule as the
    // offset's: a changed cursor costs one rebuild, a mere repaint none.
    const std::shared_ptr<GrooveRun> run = model.View().ToolState<GrooveRun>();
    ASSERT_TRUE(run);
    Paint(5, 2);
    const int built = run->rebuilds;
    EXPECT_GE(built, 1);
    model.View().DrawToolOverlay();
    EXPECT_EQ(run->rebuilds, built);
    Paint(5, 3);
    EXPECT_EQ(run->rebuilds, built + 1);
}

TEST_F(OffsetSession, AnIncompleteOffsetMakesNothingAndSaysSo) {
    Add(std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}), "R"));
    StartToolCommand(model, 1093);
    driver.Click(10, 0);
    // Counted after the pick, so it is the interrupted click that must not add a step.
    const uint32_t undos = model.UndoCount();
    {
        // The block limits the interruption to this one click; it has ended before the results are
        // examined.
        const EscapeWhileRunning escape; // the kernel stops part way: its result is partial
        driver.Click(10, -2);
    }
    // The source is the one loop left, so no part of the interrupted offset has entered the
    // drawing.
    EXPECT_EQ(FindAll<GLoop>(model).size(), 1u);
    EXPECT_EQ(model.UndoCount(), undos);
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0], "0:" + std::string(gTextStoppedOffset.Text()));
}

TEST_F(OffsetSession, AGrooveAroundAnOpenLineIsTwoLinesAndTwoArcsInOneGroup) {
    Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
    StartToolCommand(model, 1089);
    // The radius is entered away from the line, so this step makes no groove and the undo count
    // taken next is still that of the untouched drawing.
    EnterValues(model, driver, {{kGrooveRadiusField, 3.0}}, 50, 50);
    const uint32_t undos = model.UndoCount();
    driver.Click(5, 0); // a fixed radius: the pick makes the groove
    EXPECT_EQ(model.UndoCount(), undos + 1);
    const std::vector<GLine*> lines = FindAll<GLine>(model);
    const std::vector<GArc*> arcs = FindAll<GArc>(model);
    // The source counts as a line as well: one source, two parallels and two half circles around
    // its ends.
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(lines[1]->Parent(), arcs[0]->Parent());
    EXPECT_NE(dynamic_cast<GGroup*>(arcs[0]->Parent()), nullptr);
    for (const GArc* arc : arcs)
        EXPECT_NEAR(arc->GetContour().Radius(), 3.0, kClose);
    // The loop starts at 1 to pass over the source, which lies at y = 0. The parallels lie at 3
    // and -3, hence the absolute value.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_NEAR(std::fabs(lines[i]->GetContour().StartPoint().y), 3.0, kClose);
}

TEST_F(OffsetSession, AGrooveAroundAClosedContourHasARigidGroupPerLoop) {
    Add(std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}), "R"));
    StartToolCommand(model, 1089);
    driver.Click(10, 0);
    // The cursor is 1 above the bottom side, which is the nearest one.
    driver.Click(10, 1); // radius 1 from the cursor
    std::vector<GGroup*> grooves;
    // The cast shows that a loop counts as a group too, so the source rectangle has to be left out
    // before the grooves are counted.
    for (GGroup* group : FindAll<GGroup>(model))
        if (!dynamic_cast<GLoop*>(group))
            grooves.push_back(group);
    ASSERT_EQ(grooves.size(), 1u);
    int loops = 0;
    // The groove's children are themselves groups, one for each outline, and each must carry the
    // rigid flag.
    for (GObject* child = grooves[0]->FirstChild(); child; child = child->Next()) {
        ASSERT_NE(dynamic_cast<GGroup*>(child), nullptr) << "only the loops' groups";
        EXPECT_NE(child->Flags() & GOF_RIGID, 0);
        ++loops;
    }
    EXPECT_EQ(loops, 2) << "the outer and the inner outline";
}

TEST_F(OffsetSession, AnIncompleteGrooveMakesNothingAndSaysSo) {
    Add(std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}), "R"));
    StartToolCommand(model, 1089);
    driver.Click(10, 0);
    // The pick is already done at this point, so the unchanged count below speaks for the
    // interrupted click.
    const uint32_t undos = model.UndoCount();
    {
        const EscapeWhileRunning escape; // the band's boolean stops part way
        driver.Click(10, 1);
    }
    EXPECT_EQ(model.UndoCount(), undos);
    // The rectangle's four sides are found as lines of their own, so a piece of an unfinished band
    // would raise this number.
    EXPECT_EQ(FindAll<GLine>(model).size(), 4u) << "only the rectangle's own lines";
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0], "0:" + std::string(gTextStoppedOffset.Text()));
}

// An Escape pressed while the groove waited for its click (in a drop-down list of the palette)
// left the abort flag set: the band built for the click starts clean and is made whole, for an
// open line (two lines and two half circles) and a closed rectangle (its outer and inner
// outline, each a rigid group).
TEST_F(OffsetSession, AnEscapeLeftFromBeforeDoesNotStopTheGroove) {
    // The closed row expects eight lines and four arcs: the outer outline has four sides joined by
    // four round corners, the inner one has four sides with sharp corners. The open row has two
    // parallels and two end caps.
    struct Case {
        const char* why;
        bool closed;
        size_t lines; // besides the source's own
        size_t arcs;
    };
    const Case cases[] = {
        {"an open line, radius 3", false, 2, 2},
        {"a closed rectangle, radius 1", true, 8, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession local;
        if (row.closed)
            AddToModel(local.model,
                       std::make_unique<GLoop>(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}), "R"));
        else
            AddToModel(local.model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
        // The source brings one line or four, and these are taken off by counting them first. No
        // source has an arc, so arcs are compared as they stand.
        const size_t ownLines = FindAll<GLine>(local.model).size();
        StartToolCommand(local.model, 1089);
        local.driver.Click(row.closed ? 10 : 5, 0);
        // The flag is raised between the pick and the click that makes the groove, and lowered
        // right after it so that it does not reach the next row or another test.
        gAbortRequested.store(1);
        local.driver.Click(row.closed ? 10 : 5, row.closed ? 1 : 3);
        gAbortRequested.store(0);
        // The message is read only if the check fails, and then the list is not empty, so taking
        // its first element is valid.
        EXPECT_TRUE(local.model.messages.empty()) << local.model.messages.front();
        EXPECT_EQ(FindAll<GLine>(local.model).size(), ownLines + row.lines);
        EXPECT_EQ(FindAll<GArc>(local.model).size(), row.arcs);
    }
}

// The groove's band of a closed contour, built from its two offsets, covers what the kernel's
// band region covers: the same loops, the same lengths.
TEST(GrooveBand, AClosedContoursBandIsTheKernelsBand) {
    std::vector<GeoSeg> lShape;
    const std::vector<GeoVec3> corners{{0, 0, 0}, {20, 0, 0}, {20, 5, 0}, {5, 5, 0}, {5, 15, 0}, {0, 15, 0}};
    // The remainder leads from the last corner back to the first, which closes the outline. Its
    // corner at (5, 5) points inwards and so tests an offset that behaves differently there from
    // the others.
    for (size_t i = 0; i < corners.size(); ++i)
        lShape.push_back(GeoSegMakeLine(corners[i], corners[(i + 1) % corners.size()]));
    // In the first row the outer loop measures 60 + 2 * pi = 66.283 and the inner one, 18 by 8,
    // measures 52. In the last row a height of 2 is less than twice the radius 3, so no inner loop
    // remains.
    struct Case {
        const char* why;
        GeoSeg element;
        double radius;
    } const cases[] = {
        {"rectangle", GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}), 1.0},
        {"rectangle run clockwise", GeoSegReversed(GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0})),
         1.5},
        {"L shape", GeoSegMakeCompound(lShape), 1.0},
        {"circle", GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), 2.0},
        {"rectangle narrower than the band: no inner loop",
         GeoSegMakeRectangle(GeoVec3{0, 0, 0}, GeoVec3{20, 2, 0}), 3.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // The kernel's function takes only the element and reads the half width from this global,
        // so it has to be set before the call. The groove's own function gets the radius as an
        // argument.
        gBandHalfWidth = row.radius;
        const GeoBoolResult kernel = GeoSegBandRegionSymmetric(row.element);
        const GrooveBand band = GrooveBandOf(row.element, row.radius);
        EXPECT_TRUE(band.complete);
        std::vector<double> expected, got;
        // The kernel's region can hold invalid segments, which are no loops and would upset the
        // count.
        for (const GeoSeg& loop : kernel.region.segments)
            if (loop.IsValid())
                expected.push_back(loop.Length());
        for (const GeoSeg& loop : band.loops)
            got.push_back(loop.Length());
        // The two ways need not deliver their loops in the same order, so the lengths are sorted
        // before they are compared in pairs.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        // Equal sizes are required first, since the loop below uses one index for both lists.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-6);
    }
}

TEST_F(OffsetSession, AGrooveOfRadiusZeroMakesNothing) {
    Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
    StartToolCommand(model, 1089);
    const uint32_t undos = model.UndoCount();
    // Both clicks fall on the line itself, so the radius taken from the cursor is 0. The undo
    // count was read before the pick and covers both of them.
    driver.Click(5, 0);
    driver.Click(5, 0);
    EXPECT_EQ(FindAll<GLine>(model).size(), 1u);
    EXPECT_EQ(model.UndoCount(), undos);
}

} // namespace
