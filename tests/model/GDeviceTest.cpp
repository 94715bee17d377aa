// The output device: polylines, pen changes, flattening, regions, marks, symbols, grid and
// labels, observed through a device that logs its primitive calls.
#include "model/GDevice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "tests/model/PointListDevice.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kTol = 1e-9;

// Set masks its arguments, so the pen holds them as given only up to line type 7 and width 15.
GPen PenOf(GColour colour, int lineType, int width, GColour fill) {
    GPen pen;
    pen.Set(colour, lineType, width, fill);
    return pen;
}

int WidthOf(const GPen& pen) {
    return pen.LineWidth();
}
int LineTypeOf(const GPen& pen) {
    return pen.LineType();
}

double Length(const DrawnLine& line) {
    return GeoVec3Distance(line.from, line.to);
}

// Keeps the drawing style as it was for the tests that change it.
class DrawStyleScope {
public:
    // CurrentDrawStyle gives access to one shared style, so the scope keeps a full copy and writes
    // it back in its destructor. That also happens when an ASSERT leaves the test early. Create
    // the scope before the first change to the style, or the change itself is what gets saved.
    DrawStyleScope() : saved(CurrentDrawStyle()) {}
    ~DrawStyleScope() { CurrentDrawStyle() = saved; }

private:
    DrawStyle saved;
};

} // namespace

// ---- Polylines -----------------------------------------------------------------------------

TEST(GDevicePolyline, CountsAndNullPointerGiveTheDocumentedCalls) {
    const GeoVec3 points[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    struct Row {
        const char* name;
        bool polygon;
        int count;
        const GeoVec3* points;
        std::vector<CallKind> expected;
    };
    // A polygon differs from a polyline by one closing LineTo, so even a single point gives a move
    // and a draw. The null rows carry a count of 3, so it is the pointer and not the count that
    // must stop the drawing.
    const Row rows[] = {
        {"null polyline draws nothing", false, 3, nullptr, {}},
        {"count 0 draws nothing", false, 0, points, {}},
        {"one point only moves", false, 1, points, {CallKind::MoveTo}},
        {"three points move and draw twice",
         false,
         3,
         points,
         {CallKind::MoveTo, CallKind::LineTo, CallKind::LineTo}},
        {"null polygon draws nothing", true, 3, nullptr, {}},
        {"polygon of one point draws back to it", true, 1, points, {CallKind::MoveTo, CallKind::LineTo}},
        {"polygon of three points closes",
         true,
         3,
         points,
         {CallKind::MoveTo, CallKind::LineTo, CallKind::LineTo, CallKind::LineTo}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDevice device;
        if (row.polygon)
            device.DrawPolygon(row.count, row.points);
        else
            device.DrawPolyline(row.count, row.points);
        // The sizes must agree before the loop indexes the recorded calls by the expected ones.
        ASSERT_EQ(device.calls.size(), row.expected.size());
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_EQ(device.calls[i].kind, row.expected[i]) << "call " << i;
        // The closing call has to return to the first point exactly, hence the tolerance of 0.
        // Rows that expect no calls are left out, as calls.back() needs at least one.
        if (row.polygon && !row.expected.empty()) {
            EXPECT_VEC_NEAR(device.calls.back().point, points[0], 0.0);
        }
    }
}

TEST(GDeviceInfiniteLine, ReachesTheFullSearchRangeBothWays) {
    RecordingDevice device;
    // The direction has length 2, yet the ends lie 14560 from the point and not 29120: the reach
    // does not scale with the direction's length.
    device.DrawInfiniteLine(GeoGrd(GeoVec3(1, 2, 0), GeoVec3(0, 2, 0)));
    const std::vector<DrawnLine> lines = device.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_VEC_NEAR(lines[0].from, GeoVec3(1, 2 - 14560.0, 0), kTol);
    EXPECT_VEC_NEAR(lines[0].to, GeoVec3(1, 2 + 14560.0, 0), kTol);
}

// ---- Pen -----------------------------------------------------------------------------------

TEST(GDevicePen, SettersKeepTheirBitsReturnThePreviousValueAndSwapOnce) {
    struct Row {
        const char* name;
        int widthArgument;
        int typeArgument;
        int storedWidth;
        int storedType;
    };
    const Row rows[] = {
        {"17 keeps the low four bits of the width", 17, 9, 1, 1},
        {"plain values", 7, 4, 7, 4},
        {"15 and 7 are the largest", 15, 7, 15, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDevice device;
        device.SwapPen(PenOf(GColour{1, 2, 3, 255}, 3, 6, GColour{}));
        // Installing the starting pen counts as a swap too, so the counter is set back before the
        // two setters are measured.
        device.swapCount = 0;
        // The setters return what the starting pen held, width 6 and type 3, not the masked new
        // value. In the first row the arguments 17 and 9 are stored as 17 & 15 = 1 and 9 & 7 = 1.
        EXPECT_EQ(device.SetLineWidth(row.widthArgument), 6);
        EXPECT_EQ(device.SetLineType(row.typeArgument), 3);
        EXPECT_EQ(WidthOf(device.GetPen()), row.storedWidth);
        EXPECT_EQ(LineTypeOf(device.GetPen()), row.storedType);
        EXPECT_EQ(device.swapCount, 2);
        EXPECT_EQ(device.GetPen().colour, (GColour{1, 2, 3, 255}));
    }
}

TEST(GDevicePen, ColourSettersReplaceOnlyTheirPart) {
    RecordingDevice device;
    device.SwapPen(PenOf(GColour{1, 2, 3, 4}, 2, 5, GColour{9, 9, 9, 1}));
    EXPECT_EQ(device.SetColour(GColour{10, 20, 30, 40}), (GColour{1, 2, 3, 4}));
    // The previous flag is 40, from the SetColour call just above, so the order of these calls
    // matters. The final comparison then expects 7 in its place and the three colour bytes
    // untouched.
    EXPECT_EQ(device.SetColourFlag(7), 40);
    EXPECT_EQ(device.SetFillColour(GColour{5, 6, 7, 0}), (GColour{9, 9, 9, 1}));
    EXPECT_TRUE(device.GetPen().Equals(PenOf(GColour{10, 20, 30, 7}, 2, 5, GColour{5, 6, 7, 0})));
}

TEST(GDeviceSwapKindPen, TakesThePickedColourButKeepsTheKindsStyleAndFill) {
    DrawStyleScope keep;
    DrawStyle& style = CurrentDrawStyle();
    style.pens[9] = PenOf(GColour{0, 0, 0, 255}, 1, 3, GColour{1, 1, 1, 1});
    RecordingDevice device;

    // The flag byte decides whether a colour counts as picked: with flag 0 the values 10, 20, 30
    // must be ignored, with 255 they replace the kind's colour.
    style.newObjectPen.colour = GColour{10, 20, 30, 0};
    GDeviceSwapKindPen(device, 9);
    EXPECT_TRUE(device.GetPen().Equals(style.pens[9])) << "no colour picked: the kind's pen";

    style.newObjectPen.colour = GColour{10, 20, 30, 255};
    GDeviceSwapKindPen(device, 9);
    EXPECT_TRUE(device.GetPen().Equals(PenOf(GColour{10, 20, 30, 255}, 1, 3, GColour{1, 1, 1, 1})));
}

TEST(GDevicePreviewPen, RaisesTheWidthByTwoWithinFiveToNine) {
    DrawStyleScope keep;
    DrawStyle& style = CurrentDrawStyle();
    // An all-zero colour counts as not picked, so the preview starts from the kind's own pen in
    // slot 9.
    style.newObjectPen.colour = GColour{};
    struct Row {
        int width;
        int expected;
    };
    // The sum is cut to four bits before it is held within 5 to 9: 9 gives 11 and ends at 9, while
    // 14 gives 16, wraps to 0 and ends at 5. Limiting first and cutting afterwards would give 9
    // for the last row.
    const Row rows[] = {{0, 5}, {3, 5}, {4, 6}, {7, 9}, {9, 9}, {14, 5} /* 16 wraps to 0 */};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        style.pens[9] = PenOf(GColour{0, 0, 0, 255}, 1, row.width, GColour{});
        RecordingDevice device;
        GDeviceSetPreviewPen(device, 9);
        EXPECT_EQ(WidthOf(device.GetPen()), row.expected);
    }
}

// ---- Fields --------------------------------------------------------------------------------

TEST(GDeviceFields, AccessorsMaskCopyAndKeepTheirValues) {
    RecordingDevice device;
    // Three bits are kept: 15 & 7 = 7, and 8 has none of them, so it reads back as 0.
    device.SetModifierKeys(15);
    EXPECT_EQ(device.GetModifierKeys(), 7);
    device.SetModifierKeys(8);
    EXPECT_EQ(device.GetModifierKeys(), 0);

    device.SetPickSize(2.5);
    EXPECT_EQ(device.GetPickRadius(), 2.5);
    // The setter also writes the global gPickSize, so the value is visible outside this device.
    EXPECT_EQ(gPickSize, 2.5);

    device.SetInfoText(1, 2, "Hallo");
    // The device gets its own text back as the argument. The text must survive that, while the two
    // coordinates are replaced.
    device.SetInfoText(3, 4, device.GetInfoText());
    EXPECT_EQ(device.GetInfoText(), "Hallo");
    EXPECT_EQ(device.GetInfoTextX(), 3);
    EXPECT_EQ(device.GetInfoTextY(), 4);
}

// ---- Modeler link -------------------------------------------------------------------------

namespace {

// The container side of the link: which device it shows and how often it was asked for its
// model box.
class FakeDeviceHost : public GDeviceHost {
public:
    // Answers with whatever device was linked last; the tests read the field directly to see what
    // attaching and destroying did to it.
    GDevice* CurrentDevice() const override { return device; }
    void SetCurrentDevice(GDevice* newDevice) override { device = newDevice; }
    bool IsToolRunning() const override { return toolRunning; }
    // Counts the requests instead of computing anything, which lets a test tell a view change that
    // asks for the box from one that does not.
    void ComputeModelBox() override { ++modelBoxRequests; }

    // Not owned. The device has to clear this pointer before it goes, as nothing here would notice
    // its end.
    GDevice* device = nullptr;
    bool toolRunning = false;
    int modelBoxRequests = 0;
};

} // namespace

TEST(GDeviceModeler, AttachLinksBothWaysAndTheDeviceUnlinksItselfWhenDestroyed) {
    FakeDeviceHost host;
    {
        // The inner block ends the device's life while the host still exists, so the host's
        // pointer can be looked at afterwards.
        RecordingDevice device;
        EXPECT_TRUE(device.IsToolActive()) << "no modeler: as if a tool ran";
        EXPECT_EQ(device.AttachModeler(&host), &host);
        EXPECT_EQ(host.device, &device);
        EXPECT_FALSE(device.IsToolActive());
        host.toolRunning = true;
        EXPECT_TRUE(device.IsToolActive());

        const GeoAxes turned = GeoAxesFromAngle(GeoVec3(1, 2, 0), 0.5);
        device.SetViewFrame(turned);
        // SetViewFrame asks for the model box once and moves the model frame along with the view;
        // SetViewFrameOnly below does neither, so the count stays at 1.
        EXPECT_EQ(host.modelBoxRequests, 1);
        EXPECT_FRAME_NEAR(device.GetModelFrame(), turned, 0.0);
        device.SetViewFrameOnly(GeoAxesInitIdentity());
        EXPECT_EQ(host.modelBoxRequests, 1);
        EXPECT_FRAME_NEAR(device.GetModelFrame(), turned, 0.0) << "the model frame stays";
    }
    EXPECT_EQ(host.device, nullptr);

    // A device moved to another modeler unlinks itself from the first one, which would
    // otherwise keep a pointer to a device that may go before it.
    {
        // Declared before the moving device, so it is destroyed after it: the device's destructor
        // still finds the modeler it is attached to.
        FakeDeviceHost other;
        RecordingDevice moving;
        moving.AttachModeler(&host);
        moving.AttachModeler(&other);
        EXPECT_EQ(host.device, nullptr);
        EXPECT_EQ(other.device, &moving);
    }

    // A device the host no longer shows leaves the host's device alone when it goes.
    RecordingDevice shown;
    {
        RecordingDevice old;
        old.AttachModeler(&host);
        // Attaching the second device replaces the first at the host. When old is destroyed at the
        // end of the block, it may clear the host's pointer only if that pointer still names it;
        // clearing it regardless would cut off the shown device.
        shown.AttachModeler(&host);
    }
    EXPECT_EQ(host.device, &shown);
}

// ---- Flattening ----------------------------------------------------------------------------

TEST(GDeviceFlattening, FineCurveGetsAsManyPointsAsItsToleranceNeeds) {
    // A circle of radius 20000 at a chord tolerance of 1e-4 needs about 44,000 chords: more
    // than a fixed 32768-point buffer holds. Every chord must still keep the tolerance.
    RecordingDevice device;
    device.SetChordTolerance(1e-4);
    const double radius = 20000.0;
    device.DrawSegment(GeoSegMakeCircle(gOrigin, radius));
    const std::vector<DrawnLine> lines = device.Lines();
    EXPECT_GT(lines.size(), 32768u);
    // The sagitta is the gap between a chord's middle and the arc. As the circle is centred on the
    // origin, it equals the radius minus the midpoint's distance from the origin. The worst one
    // over all chords is what must keep the tolerance, with one per cent of slack.
    double worstSagitta = 0.0;
    for (const DrawnLine& line : lines)
        worstSagitta = std::max(worstSagitta, radius - GeoVec3Length(GeoVec3Midpoint(line.from, line.to)));
    EXPECT_LE(worstSagitta, 1e-4 * 1.01);
    // The last chord must come back to the circle's start at angle 0, so no part of the circle is
    // left out at the end.
    EXPECT_VEC_NEAR(lines.back().to, GeoVec3(radius, 0, 0), 1e-6);
}

namespace {

// Counts the points a drawing ends in and shows the room of the flattening buffer.
class PointCountingDevice : public GDevice {
public:
    size_t points = 0;
    // Moves count like draws, so a polyline of n points adds n, although it has only n - 1 lines.
    void MoveTo(const GeoVec3&) override { ++points; }
    void LineTo(const GeoVec3&) override { ++points; }
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    // Reports the capacity, not the size: the memory held between drawings is what the tests below
    // watch, and the size alone would not show it.
    size_t Room() const { return pointBuffer.capacity(); }
    // The points of one drawing of the segment.
    size_t Draw(const GeoSeg& segment) {
        // Starting from 0 makes the result the count of this drawing alone, so it can be compared
        // from one drawing to the next.
        points = 0;
        DrawSegment(segment);
        return points;
    }
};

// 3000 half circles of radius 1 in a row, like the teeth of a large gear: a curve of many
// pieces, each flattened on its own.
GeoSeg ManyPieceCurve() {
    std::vector<GeoSeg> pieces;
    // Each half circle runs from angle pi to 0 about x = 2i + 1, so it goes from 2i to 2i + 2 and
    // ends where the next one starts. That keeps the compound connected: piece 0 ends at x = 2,
    // where piece 1 begins.
    for (int i = 0; i < 3000; ++i)
        pieces.push_back(GeoSegMakeArcXY(2.0 * i + 1.0, 0, 1.0, std::numbers::pi, 0.0));
    return GeoSegMakeCompound(pieces);
}

} // namespace

// Drawing the same curve again takes no more room: the buffer grew to the curve once, by
// doubling, and stays within twice its points.
TEST(GDeviceFlattening, TheBufferGrowsToTheLargestCurveOnceNotOnEveryDraw) {
    PointCountingDevice device;
    device.SetChordTolerance(0.001);
    const GeoSeg curve = ManyPieceCurve();
    const size_t points = device.Draw(curve);
    ASSERT_GT(points, 3000u);
    const size_t room = device.Room();
    // A buffer that doubles when full ends at no more than twice the points it needed; the 128
    // leaves slack for a starting size.
    EXPECT_LE(room, 2 * points + 128);
    // ASSERT ends the test at the first drawing that differs, so one growing buffer does not
    // report 39 failures.
    for (int draw = 1; draw < 40; ++draw) {
        SCOPED_TRACE(draw);
        ASSERT_EQ(device.Draw(curve), points);
        ASSERT_EQ(device.Room(), room);
    }
}

// An arc that winds 40,000 times round its circle would take four million points; it is drawn
// within the ceiling of points per curve, at a coarser tolerance, and still ends at its end.
TEST(GDeviceFlattening, ACurveBeyondTheCeilingIsDrawnWithinIt) {
    PointCountingDevice device;
    device.SetChordTolerance(0.05);
    // The interval is measured in length along the circle: 1e7 / (2 pi * 40) is about 39,800
    // turns. The segment takes ownership of the circle.
    const GeoSeg spun(0.0, 1e7, std::make_unique<GeoKrs>(gOrigin, gUnitZ, GeoVec3{40, 0, 0}));
    const size_t points = device.Draw(spun);
    EXPECT_LE(points, kFlattenPointCeiling + 8);
    // The lower bound keeps the tolerance from being coarsened far more than the ceiling calls
    // for: a handful of points would satisfy the upper bound too.
    EXPECT_GT(points, kFlattenPointCeiling / 4);
}

// After a large curve the device keeps its room while it has use for it, and gives it back
// once it has drawn many times that room in smaller curves.
TEST(GDeviceFlattening, TheRoomOfACurveThatIsGoneIsGivenBack) {
    PointCountingDevice device;
    device.SetChordTolerance(0.05);
    // 800 turns: some 70,000 points.
    const GeoSeg turns(0.0, 2e5, std::make_unique<GeoKrs>(gOrigin, gUnitZ, GeoVec3{40, 0, 0}));
    const size_t largePoints = device.Draw(turns);
    const size_t largeRoom = device.Room();
    ASSERT_GE(largeRoom, largePoints);
    const GeoSeg small = GeoSegMakeCircle(gOrigin, 40.0);
    device.SetChordTolerance(1e-4);
    const size_t smallPoints = device.Draw(small);
    // The small circle must need less than a quarter of the room, otherwise keeping the large
    // buffer would be justified and nothing would have to be given back.
    ASSERT_LT(smallPoints * 4, largeRoom);
    // A single small drawing is no reason to shrink: the next curve may be large again, and the
    // buffer would have to grow anew.
    EXPECT_EQ(device.Room(), largeRoom);
    // Sixteen rooms' worth and a little more.
    const size_t draws = 17 * largeRoom / smallPoints + 2;
    // Stops as soon as the room changes, so the checks below see the buffer right after it was
    // given back; the bound on i keeps a buffer that never shrinks from looping for ever.
    for (size_t i = 0; i < draws && device.Room() == largeRoom; ++i)
        device.Draw(small);
    EXPECT_LT(device.Room(), largeRoom);
    EXPECT_LE(device.Room(), std::max<size_t>(2 * smallPoints, 1024));
    // The smaller buffer must still hold the whole circle, so the drawing gives as many points as
    // before.
    EXPECT_EQ(device.Draw(small), smallPoints);
}

TEST(GDeviceFillClosedSegment, FillsFullCircleButNotHalfCircle) {
    RecordingDevice device;
    // The half circle's ends do not meet, so it encloses nothing that could be filled, and the
    // device must stay silent instead of closing it with a chord.
    device.FillClosedSegment(GeoSegMakeArc(gOrigin, 5.0, 0.0, std::numbers::pi));
    EXPECT_TRUE(device.calls.empty());
    device.FillClosedSegment(GeoSegMakeCircle(gOrigin, 5.0));
    ASSERT_EQ(device.Count(CallKind::Fill), 1);
    const std::vector<GeoVec3>& polygon = device.calls[0].fill;
    // Eight points rule out a crude polygon, and the loop below checks that the corners lie on the
    // circle itself, not merely near it.
    ASSERT_GE(polygon.size(), 8u);
    for (const GeoVec3& p : polygon)
        EXPECT_NEAR(GeoVec3Length(p), 5.0, 1e-9);
}

// ---- Regions -------------------------------------------------------------------------------

TEST(GDeviceRegion, HolesAreLightenedAndFillFlagFillsWithoutOutlines) {
    GeoBer region(GeoSegMakeCircleRadius(gOrigin, 10.0));
    // Reversing the inner circle makes it run against the outer one, and that direction is what
    // makes it a hole.
    region.segments.push_back(GeoSegReversed(GeoSegMakeCircleRadius(gOrigin, 4.0)));
    const GColour colour{0, 128, 255, 9};

    RecordingDevice outline;
    outline.SwapPen(PenOf(colour, 1, 3, GColour{}));
    outline.DrawRegion(region);
    const std::vector<DrawnLine> lines = outline.Lines();
    ASSERT_FALSE(lines.empty());
    for (const DrawnLine& line : lines) {
        // The radius 7 lies halfway between the loops at 4 and 10, so the start of a line tells
        // clearly which loop it belongs to.
        const bool onHole = GeoVec3Length(line.from) < 7.0;
        EXPECT_TRUE(line.pen.colour == (onHole ? GColour{170, 212, 255, 9} : colour));
    }
    EXPECT_EQ(outline.GetPen().colour, (GColour{170, 212, 255, 9})) << "the hole's pen stays";

    RecordingDevice filled;
    // The fill's flag byte of 1 is what switches DrawRegion from outlines to filling.
    filled.SwapPen(PenOf(colour, 1, 3, GColour{1, 1, 1, 1}));
    filled.DrawRegion(region);
    // GDevice::FillRegion draws each loop as a closed polygon in the pen as it is.
    for (const DrawnLine& line : filled.Lines())
        EXPECT_EQ(line.pen.colour, colour);
    // One move for each loop; outlines drawn on top of the fill would add further moves.
    EXPECT_EQ(filled.Count(CallKind::MoveTo), 2);
}

// ---- Flattened loops kept between drawings --------------------------------------------------

namespace {

// Three loops a reader can picture: a circle, a stadium of two half circles and two lines, and
// a square.
GeoBer ThreeLoops() {
    GeoBer region(GeoSegMakeCircle(gOrigin, 3.0));
    // The pieces follow one another head to tail: along the bottom to (9, -1), round the right end
    // to (9, 1), back along the top to (6, 1) and round the left end to the start at (6, -1).
    const std::vector<GeoSeg> stadium = {
        GeoSegMakeLineXY(6, -1, 9, -1),
        GeoSegMakeArcXY(9, 0, 1, -0.5 * std::numbers::pi, 0.5 * std::numbers::pi),
        GeoSegMakeLineXY(9, 1, 6, 1),
        GeoSegMakeArcXY(6, 0, 1, 0.5 * std::numbers::pi, 1.5 * std::numbers::pi)};
    region.segments.push_back(GeoSegMakeCompound(stadium));
    region.segments.push_back(GeoSegMakeRectangle(GeoVec3(12, -2, 0), GeoVec3(16, 2, 0)));
    return region;
}

} // namespace

// A device that fills a region through a memo draws, drawing after drawing, exactly what
// flattening the region afresh draws: the kept points are dropped when the tolerance changes
// (a zoom), when a loop's stamp changes (a loop turned in place keeps its curve, its interval
// and its start: only the stamp tells), when a loop's contour is replaced under its old stamp,
// and when the pen changes.
TEST(GFlattenMemo, KeptLoopsDrawExactlyWhatFlatteningDraws) {
    struct Step {
        const char* name;
        double tolerance;
        // A plain function pointer, so the lambdas in the table may not capture anything; what
        // they change has to come in through the region.
        void (*change)(GeoBer& region);
        // One stamp for each loop, in the order of region.segments. A step that reorders the loops
        // must reorder these as well, or a stamp would stand for another loop's curve.
        std::vector<uint64_t> stamps;
        GColour colour;
    };
    const GColour blue{0, 0, 255, 1};
    const auto none = [](GeoBer&) {};
    // The steps build on each other, because region, device and memo live through the whole table.
    // Repeating the first drawing means something only while its points are still kept, and the
    // later stamps assume the stadium has been turned.
    const std::vector<Step> steps = {
        {"first drawing flattens every loop", 0.05, none, {11, 12, 13}, blue},
        {"the same drawing again", 0.05, none, {11, 12, 13}, blue},
        {"zoom in: a finer tolerance", 0.002, none, {11, 12, 13}, blue},
        {"zoom out again", 0.05, none, {11, 12, 13}, blue},
        {"the stadium turned about its start under a new stamp",
         0.05,
         [](GeoBer& region) {
             GeoSeg& stadium = region.segments[1];
             stadium.Rotate(GeoGrd(stadium.StartPoint(), gUnitZ), 0.7);
         },
         {11, 22, 13},
         blue},
        {"the square replaced under its old stamp",
         0.05,
         [](GeoBer& region) {
             // The stamp stays 13 although the rectangle changes from 4 by 4 to 3 by 6 and starts
             // at y = -3 instead of -2, so a stamp that matches is not enough to reuse the points.
             region.segments[2] = GeoSegMakeRectangle(GeoVec3(12, -3, 0), GeoVec3(15, 3, 0));
         },
         {11, 22, 13},
         blue},
        {"loops in another order with their stamps",
         0.05,
         [](GeoBer& region) { std::swap(region.segments[0], region.segments[2]); },
         {13, 22, 11},
         blue},
        {"another pen", 0.05, none, {13, 22, 11}, GColour{255, 0, 0, 1}},
    };
    GeoBer region = ThreeLoops();
    PointListDevice device;
    GFlattenMemo memo;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The change comes before the drawing, so the memo still holds the previous step's loops
        // when it meets the new region.
        step.change(region);
        GPen pen;
        pen.Set(step.colour, 1, 1, step.colour);
        device.SetChordTolerance(step.tolerance);
        device.SwapPen(pen);
        // Drops the previous step's points, leaving just this drawing to be compared with the
        // fresh flattening; the memo keeps its own.
        device.points.clear();
        device.FillRegionKept(region, step.stamps, memo);
        // Bit for bit: the memo must give the very points flattening gives.
        EXPECT_TRUE(SamePoints(device.points, RegionFlattenedAfresh(region, step.tolerance), 0.0));
        EXPECT_EQ(memo.LoopCount(), region.Count());
    }
}

// Typing renews a few loops' stamps on every drawing: the memo keeps only the loops its last
// drawing had, never the points of loops that are gone; stamps that do not name every loop
// leave the memo as it is and draw as flattening does.
TEST(GFlattenMemo, KeepsOnlyTheLoopsOfItsLastDrawing) {
    const GeoBer region = ThreeLoops();
    PointListDevice device;
    device.SetChordTolerance(0.01);
    GFlattenMemo memo;
    for (uint64_t drawing = 1; drawing <= 30; ++drawing) {
        SCOPED_TRACE(drawing);
        // The middle stamp runs from 101 to 130 while 1 and 2 stay. A memo that kept every loop it
        // had met would hold 32 after the last drawing instead of 3.
        const std::vector<uint64_t> stamps = {1, 100 + drawing, 2};
        device.FillRegionKept(region, stamps, memo);
        ASSERT_EQ(memo.LoopCount(), 3u);
    }
    const size_t pointsOfThree = memo.PointCount();
    const GeoBer circleAlone(GeoSegMakeCircle(gOrigin, 3.0));
    // Stamp 1 names the same circle as before, now alone; the other two loops were not in this
    // drawing, so their points must go.
    device.FillRegionKept(circleAlone, std::vector<uint64_t>{1}, memo);
    EXPECT_EQ(memo.LoopCount(), 1u);
    EXPECT_LT(memo.PointCount(), pointsOfThree);

    device.points.clear();
    // Two stamps for three loops cannot be matched up, so the memo is passed by: the points are
    // right all the same, and it still holds its one loop from the drawing before.
    device.FillRegionKept(region, std::vector<uint64_t>{1, 2}, memo);
    EXPECT_TRUE(SamePoints(device.points, RegionFlattenedAfresh(region, 0.01), 0.0));
    EXPECT_EQ(memo.LoopCount(), 1u) << "a drawing without the memo leaves it";
}

// ---- Markers and end marks -----------------------------------------------------------------

TEST(GDeviceMarker, WidthAtMostFiveAndMarkerColourUnlessSelected) {
    DrawStyleScope keep;
    DrawStyle& style = CurrentDrawStyle();
    // Markers take their colour from pen slot 2. The selected colour is different, so the two
    // cases below cannot be confused.
    style.pens[2].colour = GColour{1, 2, 3, 255};
    style.selectedColour = GColour{255, 128, 64, 255};

    RecordingDevice plain;
    plain.SwapPen(PenOf(GColour{9, 9, 9, 255}, 1, 9, GColour{}));
    plain.DrawMarker(GeoVec3(1, 1, 0));
    ASSERT_EQ(plain.Count(CallKind::PointMark), 1);
    EXPECT_EQ(WidthOf(plain.calls[0].pen), 5);
    EXPECT_EQ(plain.calls[0].pen.colour, (GColour{1, 2, 3, 255}));
    // The narrowed pen stays installed after the marker is drawn: width 9 has become 5 for
    // whatever the caller draws next.
    EXPECT_EQ(WidthOf(plain.GetPen()), 5);

    RecordingDevice selected;
    // A pen already in the selected colour keeps it, so the marker of a selected object still
    // looks selected. Its width of 3 is below the limit and is not raised to 5.
    selected.SwapPen(PenOf(style.selectedColour, 1, 3, GColour{}));
    selected.DrawMarker(GeoVec3(1, 1, 0));
    EXPECT_EQ(selected.calls[0].pen.colour, style.selectedColour);
    EXPECT_EQ(WidthOf(selected.calls[0].pen), 3);
}

TEST(GDeviceEndMark, EachTypeDrawsItsShapeAndInstallsLineTypeOne) {
    const GeoAxes identity = GeoAxesInitIdentity();
    const GeoVec3 tip(10, 0, 0);
    const GeoVec3 back(-2, 0, 0); // the line runs back toward -x; size 2
    // Half the width of the arrowhead at its base, 0.2633 for a size of 2. The base lies at tip
    // minus back, 10 - (-2) = 12, so the filled points are at x = 12 and y = 0.2633 above and
    // below.
    const double spread = 2 * 0.13165;
    {
        SCOPED_TRACE("types 0 and 6 draw nothing but set the line type");
        for (const int type : {0, 6}) {
            RecordingDevice device;
            // Starts with line type 3, so the switch to type 1 shows even when nothing is drawn.
            device.SwapPen(PenOf(GColour{}, 3, 3, GColour{}));
            device.DrawEndMark(tip, back, type, identity);
            EXPECT_TRUE(device.calls.empty());
            EXPECT_EQ(LineTypeOf(device.GetPen()), 1);
        }
    }
    {
        SCOPED_TRACE("type 1 fills the arrowhead in the pen colour and restores the fill");
        RecordingDevice device;
        device.SwapPen(PenOf(GColour{7, 7, 7, 255}, 3, 3, GColour{1, 2, 3, 0}));
        device.DrawEndMark(tip, back, 1, identity);
        ASSERT_EQ(device.Count(CallKind::Fill), 1);
        const DeviceCall& fill = device.calls[0];
        ASSERT_EQ(fill.fill.size(), 3u);
        EXPECT_VEC_NEAR(fill.fill[0], GeoVec3(12, spread, 0), 1e-9);
        EXPECT_VEC_NEAR(fill.fill[1], tip, 1e-9);
        EXPECT_VEC_NEAR(fill.fill[2], GeoVec3(12, -spread, 0), 1e-9);
        EXPECT_EQ(fill.pen.fill, (GColour{7, 7, 7, 255}));
        EXPECT_EQ(device.GetPen().fill, (GColour{1, 2, 3, 0}));
    }
    {
        SCOPED_TRACE("type 3 is an oblique tick through the tip");
        RecordingDevice device;
        device.DrawEndMark(tip, back, 3, identity);
        const std::vector<DrawnLine> lines = device.Lines();
        ASSERT_EQ(lines.size(), 1u);
        // The tick goes from tip - (2, 2) to tip + (2, 2), so the tip is its middle and the size 2
        // counts along each axis.
        EXPECT_VEC_NEAR(lines[0].from, GeoVec3(8, -2, 0), 1e-9);
        EXPECT_VEC_NEAR(lines[0].to, GeoVec3(12, 2, 0), 1e-9);
    }
    {
        SCOPED_TRACE("type 4 fills a dot of a quarter of the size");
        RecordingDevice device;
        device.DrawEndMark(tip, back, 4, identity);
        ASSERT_EQ(device.Count(CallKind::Fill), 1);
        for (const GeoVec3& p : device.calls[0].fill)
            EXPECT_NEAR(GeoVec3Distance(p, tip), 0.5, 1e-9);
    }
    {
        SCOPED_TRACE("type 5 is a triangle of height |d| with its base through the tip");
        RecordingDevice device;
        device.DrawEndMark(tip, back, 5, identity);
        ASSERT_EQ(device.Count(CallKind::Fill), 1);
        const std::vector<GeoVec3>& t = device.calls[0].fill;
        ASSERT_EQ(t.size(), 3u);
        // Points 0 and 2 are the base and point 1 the apex at x = 12, a height of 2 from the tip.
        // The sides are then 2 * 2 / sqrt(3), about 2.309; the base is compared with a wider
        // tolerance than the two sides.
        EXPECT_NEAR(GeoVec3Distance(t[0], t[1]), GeoVec3Distance(t[1], t[2]), 1e-12);
        EXPECT_NEAR(GeoVec3Distance(t[0], t[2]), GeoVec3Distance(t[0], t[1]), 1e-5) << "equilateral";
        EXPECT_VEC_NEAR(t[1], GeoVec3(12, 0, 0), 1e-9);
    }
}

TEST(GDeviceEndMark, MappedThroughTheFrame) {
    // A frame turned by 90 degrees: the local tick from (8,-2) to (12,2) becomes (2,8)..(-2,12).
    RecordingDevice device;
    // A quarter turn takes (x, y) to (-y, x), so the tip and the direction are both given in the
    // frame's own coordinates and turned together.
    device.DrawEndMark(GeoVec3(10, 0, 0), GeoVec3(-2, 0, 0), 3,
                       GeoAxesFromAngle(gOrigin, std::numbers::pi / 2));
    const std::vector<DrawnLine> lines = device.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_VEC_NEAR(lines[0].from, GeoVec3(2, 8, 0), 1e-9);
    EXPECT_VEC_NEAR(lines[0].to, GeoVec3(-2, 12, 0), 1e-9);
}

// ---- Ruler ---------------------------------------------------------------------------------

TEST(GDeviceScaledMark, TicksEveryPointFourMarkUnitsLongerEveryFifth) {
    struct Row {
        const char* name;
        double length;    // in mark units
        int ticks;        // ordinary ticks
        double closingAt; // mark units from p
    };
    // Ticks stand 0.4 mark units apart: 10 / 0.4 = 25, the last ordinary one at 9.6 and the
    // closing one at 10. The long ruler is cut at 2000 ticks, and 2000 * 0.4 = 800.
    const Row rows[] = {
        {"10 mark units", 10.0, 25, 10.0},
        {"2000 mark units stop at 800", 2000.0, 2000, 800.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDevice device;
        device.SetMarkUnit(2.0);
        const double unit = 2.0;
        // Both points lie at z = 5 while the expected lines have z = 0: the mark is drawn flat.
        const GeoVec3 p(0, 0, 5);
        const GeoVec3 q(row.length * unit, 0, 5);
        device.DrawScaledMark(p, q);
        const std::vector<DrawnLine> lines = device.Lines();
        // Ticks, closing tick, base line.
        ASSERT_EQ(static_cast<int>(lines.size()), row.ticks + 2);
        // With a mark unit of 2 an ordinary tick is 1.6 long, each fifth one, starting with the
        // first, 2.56, and the closing one 3.2.
        const double u = 0.8 * unit;
        for (int i = 0; i < row.ticks; ++i) {
            SCOPED_TRACE(i);
            EXPECT_VEC_NEAR(lines[i].from, GeoVec3(i * 0.4 * unit, 0, 0), 1e-9);
            EXPECT_NEAR(Length(lines[i]), i % 5 == 0 ? 1.6 * u : u, 1e-9);
            EXPECT_GT(lines[i].to.y, 0.0) << "ticks never point down";
        }
        const DrawnLine& closing = lines[row.ticks];
        EXPECT_VEC_NEAR(closing.from, GeoVec3(row.closingAt * unit, 0, 0), 1e-9);
        EXPECT_NEAR(Length(closing), 2 * u, 1e-9);
        // The base line comes last and does not share the limit on ticks: in the second row it
        // runs to 2000 * 2 = 4000, while the closing tick stands at 1600.
        EXPECT_VEC_NEAR(lines.back().to, GeoVec3(row.length * unit, 0, 0), 1e-9) << "base line reaches q";
        EXPECT_EQ(device.Count(CallKind::PointMark), 2);
        EXPECT_EQ(device.Count(CallKind::Fill), 1);
    }
}

TEST(GDeviceScaledMark, InvalidPointDrawsNothing) {
    RecordingDevice device;
    device.DrawScaledMark(gUndefinedPoint, GeoVec3(1, 0, 0));
    EXPECT_TRUE(device.calls.empty());
}

// ---- Symbols -------------------------------------------------------------------------------

TEST(GDeviceHoleSymbol, CrossLengthCirclesAndRestoredPen) {
    struct Row {
        const char* name;
        double d1, d2, d3;
        double crossHalf;
        int circles; // full circles drawn
        bool arc;
    };
    // In each row the largest diameter sets the cross: 10 gives 0.5 * 10 + 2 = 7, while 6 and 8
    // take 0.6 times their value, 3.6 and 4.8. In the last row d2 and d3 are 0, which leaves one
    // circle and no arc.
    const Row rows[] = {
        {"8, 10, 6: 0.5 * 10 + 2", 8, 10, 6, 7.0, 2, true},
        {"4, 6, 2: 0.6 * 6", 4, 6, 2, 3.6, 2, true},
        {"no thread arc", 8, 0, 0, 4.8, 1, false},
    };
    const GeoVec3 centre(100, 50, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDevice device;
        // Every part of this pen differs from what the cross uses, its fill flag included, so a
        // part that was not restored would show in the comparison after the drawing.
        const GPen callerPen = PenOf(GColour{5, 5, 5, 255}, 2, 7, GColour{1, 1, 1, 1});
        device.SwapPen(callerPen);
        device.DrawHoleSymbol(centre, row.d1, row.d2, row.d3);
        EXPECT_TRUE(device.GetPen().Equals(callerPen));

        // The polylines are separated by MoveTo; the last two are the cross in line type 4.
        std::vector<std::vector<const DeviceCall*>> polylines;
        // A MoveTo opens a new group and the calls after it join that group, so the first call has
        // to be a MoveTo or back() would have nothing to return. The groups hold pointers into
        // device.calls, so nothing more may be drawn while they are in use.
        for (const DeviceCall& call : device.calls) {
            if (call.kind == CallKind::MoveTo)
                polylines.emplace_back();
            polylines.back().push_back(&call);
        }
        ASSERT_EQ(static_cast<int>(polylines.size()), row.circles + (row.arc ? 1 : 0) + 2);
        for (int k = 0; k < 2; ++k) {
            // Counting from the end finds the two strokes of the cross whether or not the row has
            // an arc in front of them.
            const std::vector<const DeviceCall*>& cross = polylines[polylines.size() - 2 + k];
            EXPECT_NEAR(GeoVec3Distance(cross.front()->point, centre), row.crossHalf, 1e-9);
            EXPECT_NEAR(GeoVec3Distance(cross.back()->point, centre), row.crossHalf, 1e-9);
            EXPECT_EQ(LineTypeOf(cross.back()->pen), 4);
            EXPECT_EQ(WidthOf(cross.back()->pen), 3);
            EXPECT_EQ(cross.back()->pen.fill.flag, 0);
        }
        for (int k = 0; k < row.circles; ++k)
            EXPECT_TRUE(polylines[k].back()->pen.Equals(callerPen)) << "circles in the caller's pen";
        if (row.arc) {
            // The full circles come first, so the arc, if there is one, has their number as its
            // index.
            const std::vector<const DeviceCall*>& arc = polylines[row.circles];
            EXPECT_EQ(LineTypeOf(arc.back()->pen), 1);
            EXPECT_NEAR(GeoVec3Distance(arc.front()->point, centre), row.d2 / 2, 1e-9);
            // The angle is taken about the hole's centre, not the origin, as the hole sits at
            // (100, 50).
            const double startAngle =
                std::atan2(arc.front()->point.y - centre.y, arc.front()->point.x - centre.x);
            EXPECT_NEAR(startAngle, 80.0 * std::numbers::pi / 180.0, 1e-9);
        }
    }
}

TEST(GDeviceOriginMark, FillsFirstAndThirdQuadrants) {
    RecordingDevice device;
    device.SetMarkUnit(2.0);
    const GeoVec3 p(10, 10, 0);
    device.DrawOriginMark(p);
    const std::vector<const DeviceCall*> fills = device.Of(CallKind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    // The filled quadrants have a radius of one mark unit: from (10, 10) the first reaches x = 12
    // and the third y = 8.
    EXPECT_VEC_NEAR(fills[0]->fill[1], GeoVec3(12, 10, 0), 1e-12);
    EXPECT_VEC_NEAR(fills[1]->fill[4], GeoVec3(10, 8, 0), 1e-12);
    const std::vector<DrawnLine> lines = device.Lines();
    ASSERT_EQ(lines.size(), 10u);
    // The open lines start and end 3 away from the point, 1.5 mark units, and so reach past the
    // filled quadrants.
    EXPECT_VEC_NEAR(lines[0].from, GeoVec3(10, 13, 0), 1e-12);
    EXPECT_VEC_NEAR(lines[9].to, GeoVec3(13, 10, 0), 1e-12);
}

TEST(GDeviceSymbolMark, AxisTipsAndMarkersScaleWithTheMarkUnit) {
    RecordingDevice device;
    device.SetMarkUnit(1.0);
    device.DrawSymbolMark(GeoAxesInitAt(GeoVec3(5, 0, 0)), 4);
    const std::vector<DrawnLine> lines = device.Lines();
    // At least four, since the arc's line count depends on flattening; the first four lines belong
    // to the axes and can be checked by index.
    ASSERT_GE(lines.size(), 4u);
    // The first polyline: barb, Y tip (0, 6), origin, X tip (6, 0), barb.
    EXPECT_VEC_NEAR(lines[0].to, GeoVec3(5, 6, 0), 1e-12);
    EXPECT_VEC_NEAR(lines[1].to, GeoVec3(5, 0, 0), 1e-12);
    EXPECT_VEC_NEAR(lines[2].to, GeoVec3(11, 0, 0), 1e-12);
    // Four markers at the tips plus two at the ends of the XY arc.
    EXPECT_EQ(device.Count(CallKind::PointMark), 6);
}

TEST(GDevicePointSymbol, CrossMarkerAndCircleInTheMarkerPen) {
    DrawStyleScope keep;
    CurrentDrawStyle().pens[2].colour = GColour{1, 2, 3, 255};
    RecordingDevice device;
    device.SetMarkUnit(2.0);
    device.DrawPointSymbol(GeoVec3(1, 1, 0));
    const std::vector<DrawnLine> lines = device.Lines();
    ASSERT_GE(lines.size(), 8u);
    // The cross is three mark units long in both directions, 3 * 2 = 6. The lines from index 2 on
    // belong to the circle of one mark unit, radius 2, so their ends lie 2 from the centre.
    EXPECT_NEAR(Length(lines[0]), 6.0, 1e-12);
    EXPECT_NEAR(Length(lines[1]), 6.0, 1e-12);
    for (size_t i = 2; i < lines.size(); ++i)
        EXPECT_NEAR(GeoVec3Distance(lines[i].to, GeoVec3(1, 1, 0)), 2.0, 1e-9);
    EXPECT_EQ(device.Count(CallKind::PointMark), 1);
    EXPECT_EQ(lines[0].pen.colour, (GColour{1, 2, 3, 255}));
}

TEST(GDeviceDirectionSymbol, DoubleArrowAlongTheDirection) {
    RecordingDevice device;
    device.SetMarkUnit(1.0);
    device.DrawDirectionSymbol(GeoVec3(3, 4, 0), GeoVec3(0, 1, 0), GeoAxesInitIdentity());
    const std::vector<DrawnLine> lines = device.Lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_VEC_NEAR(lines[1].to, GeoVec3(3, 6, 0), 1e-12); // the tip at 1 along +Y, scaled by 2
    // The second arrow mirrors the first: (3, 2) is as far below the point (3, 4) as the first tip
    // at (3, 6) is above it.
    EXPECT_VEC_NEAR(lines[6].to, GeoVec3(3, 2, 0), 1e-12);
    EXPECT_EQ(WidthOf(lines[0].pen), 3);
}

TEST(GDeviceGaugeSymbol, FilledBodyTwoPolylinesAndAMarkerAtTheOrigin) {
    RecordingDevice device;
    device.SetMarkUnit(2.0);
    device.DrawGaugeSymbol(GeoAxesInitAt(GeoVec3(5, 5, 0)));
    ASSERT_EQ(device.Count(CallKind::Fill), 1);
    EXPECT_EQ(device.Of(CallKind::Fill)[0]->fill.size(), 20u);
    EXPECT_EQ(device.Lines().size(), 6u);
    ASSERT_EQ(device.Count(CallKind::PointMark), 1);
    EXPECT_VEC_NEAR(device.Of(CallKind::PointMark)[0]->point, GeoVec3(5, 5, 0), 0.0);
    // Table point 0 (0.4, -0.1), scaled by 10 and turned by 54 degrees about the origin.
    const double angle = 0.3 * std::numbers::pi;
    // The scaled point (4, -1) turned by the angle is (4 cos + sin, 4 sin - cos), about (3.16,
    // 2.65); moved to the frame's origin at (5, 5) it lies near (8.16, 7.65).
    const GeoVec3 expected(5 + 4 * std::cos(angle) + 1 * std::sin(angle),
                           5 + 4 * std::sin(angle) - 1 * std::cos(angle), 0);
    EXPECT_VEC_NEAR(device.Of(CallKind::Fill)[0]->fill[0], expected, 1e-9);
}

TEST(GDeviceBox, ClosedRectangleFromTheLowerLeftCorner) {
    RecordingDevice device;
    GBox2 box;
    box.xmin = 1, box.xmax = 3, box.ymin = 2, box.ymax = 5;
    device.DrawBox(box);
    const std::vector<DrawnLine> lines = device.Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The corners go round counter-clockwise from (1, 2), and the fourth line ends where the first
    // began.
    EXPECT_VEC_NEAR(lines[0].from, GeoVec3(1, 2, 0), 0.0);
    EXPECT_VEC_NEAR(lines[1].from, GeoVec3(3, 2, 0), 0.0);
    EXPECT_VEC_NEAR(lines[2].from, GeoVec3(3, 5, 0), 0.0);
    EXPECT_VEC_NEAR(lines[3].to, GeoVec3(1, 2, 0), 0.0);
}

// ---- Grid ----------------------------------------------------------------------------------

namespace {

struct GridLines {
    // Runs in step with verticalColour: entry i of both describes the same line.
    std::vector<double> verticalX;
    std::vector<GColour> verticalColour;
};

GridLines VerticalLines(const RecordingDevice& device) {
    GridLines result;
    for (const DrawnLine& line : device.Lines()) {
        // An exact comparison will do, as both ends of a vertical grid line get the same x; a
        // horizontal line's ends differ in x and are passed over.
        if (line.from.x == line.to.x) {
            result.verticalX.push_back(line.from.x);
            result.verticalColour.push_back(line.pen.colour);
        }
    }
    return result;
}

} // namespace

TEST(GDeviceGrid, LineGridSpacingAndShades) {
    DrawStyleScope keep;
    DrawStyle& style = CurrentDrawStyle();
    // The flag 77 differs from the grid colour's 255, so the shades show which of the two colours
    // the flag came from.
    style.background = GColour{255, 255, 244, 77};
    style.gridColour = GColour{128, 0, 0, 255};
    // floor(bg (1 - w) + grid w) per channel with the background's flag byte.
    const GColour major{229, 204, 195, 77};
    // The shades follow from weights 0.2, 0.12 and 0.04. For the middle red, 255 * 0.88 + 128 *
    // 0.12 = 239.76 becomes 239; rounding to nearest would give 240.
    const GColour middle{239, 224, 214, 77};
    const GColour minor{249, 244, 234, 77};

    RecordingDevice device;
    // The second argument picks the kind of grid: 2 draws lines, 1 draws dots and 0 nothing, as
    // the tests below show.
    device.SetGrid(1.0, 2, 0);

    GBox2 big;
    big.xmin = 0, big.xmax = 1000, big.ymin = 0, big.ymax = 1000;
    device.DrawGrid(big, 1.0, 100);
    const GridLines coarse = VerticalLines(device);
    ASSERT_EQ(coarse.verticalX.size(), 100u);
    for (size_t i = 0; i < coarse.verticalX.size(); ++i) {
        // At spacing 1 the box would need 1000 lines against a budget of 100, so the lines stand
        // 10 apart, from 0 to 990; none is drawn at the far edge. Being multiples of ten, all of
        // them get the major shade.
        EXPECT_DOUBLE_EQ(coarse.verticalX[i], 10.0 * i);
        EXPECT_EQ(coarse.verticalColour[i], major) << "line " << i;
    }
    EXPECT_EQ(device.Lines().size(), 200u);
    EXPECT_EQ(LineTypeOf(device.GetPen()), 1);
    EXPECT_EQ(WidthOf(device.GetPen()), 1);

    // Forgets the first drawing's calls, so the second grid is counted alone.
    device.Clear();
    GBox2 small;
    small.xmin = 0, small.xmax = 80, small.ymin = 0, small.ymax = 60;
    device.DrawGrid(small, 1.0, 100);
    const GridLines fine = VerticalLines(device);
    // Eighty lines fit the budget of 100, so the spacing stays at 1 and the finer shades appear.
    ASSERT_EQ(fine.verticalX.size(), 80u);
    for (size_t i = 0; i < fine.verticalX.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(fine.verticalX[i], static_cast<double>(i));
        const GColour& expected = i % 10 == 0 ? major : (i % 5 == 0 ? middle : minor);
        EXPECT_EQ(fine.verticalColour[i], expected);
    }
}

TEST(GDeviceGrid, DotGridDoublesTheSpacingWithinABudgetOfAThird) {
    RecordingDevice device;
    device.SetGrid(1.0, 1, 0);
    GBox2 box;
    box.xmin = 0, box.xmax = 40, box.ymin = 0, box.ymax = 20;
    // E = 40, budget 30 / 3 = 10: spacing 1 -> 2 -> 4 (10 lines).
    device.DrawGrid(box, 1.0, 30);
    // Ten columns from 0 to 36 and 20 / 4 = 5 rows from 0 to 16, so the last dot is at (36, 16)
    // and the far edges get none.
    EXPECT_EQ(device.Count(CallKind::Pixel), 10 * 5);
    EXPECT_TRUE(device.Lines().empty());
    const std::vector<const DeviceCall*> dots = device.Of(CallKind::Pixel);
    EXPECT_VEC_NEAR(dots.back()->point, GeoVec3(36, 16, 0), 0.0);
}

TEST(GDeviceGrid, TooFineSpacingOrNoGridDrawsNothing) {
    GBox2 box;
    box.xmin = 0, box.xmax = 10, box.ymin = 0, box.ymax = 10;
    RecordingDevice device;
    device.SetGrid(1.0, 2, 0);
    // The line grid is switched on here, so it is the spacing of 0.005 that stops the drawing; the
    // second call has a good spacing and the grid switched off.
    device.DrawGrid(box, 0.005, 100);
    device.SetGrid(1.0, 0, 0);
    device.DrawGrid(box, 1.0, 100);
    EXPECT_TRUE(device.calls.empty());
}

// ---- Labels --------------------------------------------------------------------------------

TEST(GDeviceInputInfo, SplitsLinesAndBuildsTheTitle) {
    struct Row {
        const char* name;
        std::string info;
        std::vector<std::string> lines;
    };
    // The first of the twenty line feeds is dropped, leaving nineteen. Fifteen of them end the
    // fifteen empty lines, and the sixteenth line takes the remaining four unsplit.
    const Row rows[] = {
        {"leading line feed dropped", "\nA\nB", {"A", "B"}},
        {"twenty line feeds give sixteen lines",
         std::string(20, '\n'),
         {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "\n\n\n\n"}},
        {"one line", "x = 5", {"x = 5"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDevice device;
        device.SetInfoText(0, 0, row.info);
        const GeoVec3 at(3, 4, 0);
        device.DrawInputInfo(&at);
        ASSERT_EQ(device.Count(CallKind::Label), 1);
        EXPECT_EQ(device.calls[0].lines, row.lines);
        // This label only informs; the prompt list further down asks for an interactive one, since
        // it wants an answer.
        EXPECT_FALSE(device.calls[0].interactive);
        EXPECT_VEC_NEAR(device.calls[0].point, GeoVec3(3, 4, 0), 0.0);
    }
    RecordingDevice device;
    device.SetInfoText(0, 0, "A");
    device.DrawInputInfo(nullptr);
    EXPECT_TRUE(device.calls.empty()) << "no input point, no label";
}

TEST(GDeviceInputInfo, TitleFollowsThePromptForm) {
    const bool savedShow = gShowCommandPrompt;
    const int savedForm = gInfoTextForm;
    struct Row {
        bool show;
        int form;
        std::string title;
    };
    // Form 0 puts the prompt in angle brackets, form 1 writes it as a piece of quoted key and
    // value text, and form 2 leaves the title empty. The last row repeats form 0 with the prompt
    // switched off, which must win over the form.
    const Row rows[] = {
        {true, 0, "<Pick a point>"}, {true, 1, "command\":\"Pick a point\","}, {true, 2, ""}, {false, 0, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        gShowCommandPrompt = row.show;
        gInfoTextForm = row.form;
        RecordingDevice device;
        device.SetPromptText("Pick a point");
        const GeoVec3 at;
        device.DrawInputInfo(&at);
        // The label is drawn even when the title is empty; the form changes only the title.
        ASSERT_EQ(device.Count(CallKind::Label), 1);
        EXPECT_EQ(device.calls[0].title, row.title);
    }
    gShowCommandPrompt = savedShow;
    gInfoTextForm = savedForm;
}

TEST(GDevicePromptList, HoveredLineOutsideTheListCountsAsNone) {
    const std::vector<std::string> lines = {"a", "b", "c"};
    struct Row {
        int answer;
        int expected;
    };
    // Three lines allow the answers 0 to 2. The answer 3 is one past the end and becomes -1, as
    // does -5, so the caller has a single value to test for none.
    const Row rows[] = {{2, 2}, {-1, -1}, {3, -1}, {-5, -1}, {0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        RecordingDevice device;
        GeoAxes view = GeoAxesInitAt(GeoVec3(100, 0, 0));
        device.SetViewFrame(view);
        // Set before the drawing, as the recording device hands this value back as the label's
        // answer.
        device.labelAnswer = row.answer;
        EXPECT_EQ(device.DrawPromptList(lines, GeoVec3(1, 2, 0)), row.expected);
        ASSERT_EQ(device.Count(CallKind::Label), 1);
        EXPECT_TRUE(device.calls[0].interactive);
        // The point is given in the view frame, whose origin is at x = 100, so (1, 2) is drawn at
        // (101, 2).
        EXPECT_VEC_NEAR(device.calls[0].point, GeoVec3(101, 2, 0), 0.0);
    }
}
