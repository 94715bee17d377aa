// The raster device: fitting, zooming, panning and the wheel, the clipped infinite line, the
// trackball sphere, the routing of mouse input to pan, rotate and the model container's
// handlers, the drag threshold, the arrow keys with their undo snapshot, and that two views keep
// their own interaction state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kernel/GeoGrd.h"
#include "model/GRasterDevice.h"
#include "model/ProgramOptions.h"

namespace {

// A raster device that logs its lines.
class TestRaster : public GRasterDevice {
public:
    // A line reaches this log as a MoveTo followed by a LineTo, so moves[i] and lines[i] are the
    // two ends of line i. That pairing holds only while both lists are cleared together.
    std::vector<GeoVec3> moves;
    std::vector<GeoVec3> lines;
    int redraws = 0;
    void MoveTo(const GeoVec3& point) override { moves.push_back(point); }
    void LineTo(const GeoVec3& point) override { lines.push_back(point); }
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void Redraw(bool) override { ++redraws; }
};

// A model container's side of the view that records what reaches it.
class RecordingHost : public GDeviceHost {
public:
    GDevice* device = nullptr;
    bool toolRunning = false;
    // True by default so that arrow keys have something to move without further setup.
    bool selection = true;
    std::vector<std::string> calls;
    // Kept apart from calls, so Count never sees a selection move; tests read the vectors here in
    // the order they came.
    std::vector<GeoVec3> moves;

    GDevice* CurrentDevice() const override { return device; }
    void SetCurrentDevice(GDevice* newDevice) override { device = newDevice; }
    bool IsToolRunning() const override { return toolRunning; }
    void ComputeModelBox() override { calls.push_back("box"); }
    // Only the dragging flag survives, as "drag" or "move"; the point and the modifiers are
    // dropped.
    void OnViewMouseMove(const GeoVec3&, int, bool dragging) override {
        calls.push_back(dragging ? "drag" : "move");
    }
    void OnViewLeftDown(const GeoVec3&, int) override { calls.push_back("left down"); }
    void OnViewLeftUp(const GeoVec3&, int) override { calls.push_back("left up"); }
    bool HasSelection() const override { return selection; }
    void BeginSelectionMove() override { calls.push_back("snapshot"); }
    void MoveSelectionBy(const GeoVec3& vector) override { moves.push_back(vector); }
    void FinishSelectionMove() override { calls.push_back("refresh"); }
    bool DispatchToolKey(int) override {
        calls.push_back("tool key");
        return true;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
};

// The order is both x bounds, then both y bounds, not two corners: Box(0, 200, 0, 100) is 200 wide
// and 100 high.
GBox2 Box(float xmin, float xmax, float ymin, float ymax) {
    GBox2 box;
    box.xmin = xmin;
    box.xmax = xmax;
    box.ymin = ymin;
    box.ymax = ymax;
    return box;
}

// A view attached to its own host, showing 2 pixels per unit with the model point (0, 100) at
// pixel (0, 0). The host is declared first so that it is destroyed last, and copying is deleted
// because the view is attached by the address of this very host.
struct AttachedView {
    RecordingHost host;
    TestRaster view;
    AttachedView() {
        // The viewport has to be known before FitBox, since the scale comes from the pixel size
        // divided by the box size.
        view.SetViewport(0, 0, 400, 400);
        view.FitBox(Box(0, 200, 0, 100));
        view.AttachModeler(&host);
    }
    // Detaches while both members are still alive; the members are destroyed only after this body
    // has run.
    ~AttachedView() { view.AttachModeler(nullptr); }
    AttachedView(const AttachedView&) = delete;
    AttachedView& operator=(const AttachedView&) = delete;
};

TEST(GRasterDevice, FitBoxPutsTheBoxAtTheTopLeft) {
    TestRaster view;
    // The corners are given in reverse on purpose: the viewport must still start at 0 and have a
    // positive width.
    view.SetViewport(400, 400, 0, 0);
    EXPECT_EQ(view.Viewport().x0, 0);
    EXPECT_EQ(view.Viewport().width, 400);
    EXPECT_EQ(view.GridBudget(), 133);
    view.FitBox(Box(0, 200, 0, 100));
    // The smaller of 400 / 200 = 2 and 400 / 100 = 4 wins, so that the whole box fits.
    EXPECT_DOUBLE_EQ(view.GetScale(), 2.0);
    EXPECT_DOUBLE_EQ(view.OriginX(), 0.0);
    // The origin is the model point at the top left pixel, hence ymax: pixel y grows downwards
    // while model y grows upwards.
    EXPECT_DOUBLE_EQ(view.OriginY(), 100.0);
    EXPECT_DOUBLE_EQ(view.TrackballRadius(), 40.0);
    EXPECT_DOUBLE_EQ(view.GetMarkUnit(), 5.0);
    EXPECT_DOUBLE_EQ(view.GetChordTolerance(), 0.25); // half a pixel
    double x = 0.0, y = 0.0;
    view.PixelToModel(400, 200, x, y);
    // x = 0 + 400 / 2 = 200 and y = 100 - 200 / 2 = 0.
    EXPECT_DOUBLE_EQ(x, 200.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    int px = 0, py = 0;
    view.ModelToPixel(100.0, 50.0, px, py);
    EXPECT_EQ(px, 200);
    EXPECT_EQ(py, 100);
    // A one-point box still gives a finite scale.
    view.FitBox(Box(5, 5, 5, 5));
    // A box without extent counts as one unit wide, which gives 400 / 1 instead of a division by
    // zero.
    EXPECT_DOUBLE_EQ(view.GetScale(), 400.0);
}

TEST(GRasterDevice, ZoomKeepsThePointUnderThePixelAndTheScaleInRange) {
    TestRaster view;
    view.SetViewport(0, 0, 400, 400);
    view.FitBox(Box(0, 200, 0, 100));
    double before[2];
    // Pixel (100, 50) shows the model point (50, 75) before the zoom and must show it afterwards
    // as well.
    view.PixelToModel(100, 50, before[0], before[1]);
    view.ZoomAt(100, 50, 2.0);
    double after[2];
    view.PixelToModel(100, 50, after[0], after[1]);
    EXPECT_NEAR(after[0], before[0], 1e-12);
    EXPECT_NEAR(after[1], before[1], 1e-12);
    EXPECT_DOUBLE_EQ(view.UnitsPerPixel(), 0.25);
    // The pick radius is held in pixels, 10 unless set, so in model units it shrinks as the view
    // zooms in: 10 * 0.25 = 2.5.
    EXPECT_DOUBLE_EQ(view.GetPickRadius(), 10.0 * 0.25);

    struct Case {
        const char* what;
        double start;
        double factor;
        double expected;
    };
    const Case cases[] = {
        {"8000 x 2 stops at 1e4", 8000.0, 2.0, 1e4},
        {"2e-4 / 4 stops at 1e-4", 2e-4, 0.25, 1e-4},
        {"tiny factor ignored", 3.0, 1e-11, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.FitBox(Box(0, 200, 0, 100));
        // FitBox has put the scale back to 2, so this factor leads to the start value whatever the
        // previous case left: 8000 / 2 = 4000.
        view.ZoomAt(0, 0, c.start / view.GetScale());
        ASSERT_NEAR(view.GetScale(), c.start, c.start * 1e-9);
        // 8000 * 2 = 16000 is held at 1e4 and 2e-4 * 0.25 = 5e-5 at 1e-4. The factor 1e-11 is
        // refused outright: clamping its result would give 1e-4, not the unchanged 3.
        view.ZoomAt(10, 10, c.factor);
        EXPECT_NEAR(view.GetScale(), c.expected, c.expected * 1e-9);
    }
}

TEST(GRasterDevice, PanMovesTheOriginByPixels) {
    TestRaster view;
    view.SetViewport(0, 0, 400, 400);
    view.FitBox(Box(0, 200, 0, 100));
    view.Pan(10, 5);
    // The content follows the cursor, so the origin goes the other way in x: 10 pixels / 2 = 5
    // units. In y, 5 pixels down raise the top edge by 2.5.
    EXPECT_DOUBLE_EQ(view.OriginX(), -5.0);
    EXPECT_DOUBLE_EQ(view.OriginY(), 102.5);
    // The stored fit box moves along with the origin.
    EXPECT_FLOAT_EQ(view.FitBoxValue().xmin, -5.0f);
}

// A point lies on the pixel whose square holds it, also left of and above the view (a point
// just outside lies on the pixel before the first, not on the first); a pan by whole pixels moves
// every point's pixel by as many.
TEST(GRasterDevice, APointLiesOnThePixelThatHoldsItAndMovesWithAPanByAsManyPixels) {
    TestRaster view;
    view.SetViewport(0, 0, 400, 400);
    view.FitBox(Box(0, 200, 0, 100));
    struct Case {
        double x;
        double y;
        int px;
        int py;
    };
    // Pixels are rounded down, not towards zero: x = -0.2 gives -0.4 and so pixel -1, where
    // cutting off the fraction would give 0. Likewise -0.7 gives -1.4 and pixel -2.
    const Case cases[] = {
        {0.2, 99.8, 0, 0},       {-0.2, 100.2, -1, -1}, {-0.7, 100.7, -2, -2},
        {100.3, 49.7, 200, 100}, {-0.2, 99.8, -1, 0},   {0.2, 100.2, 0, -1},
    };
    // Pans add up on the one view. The expectation uses only the current pair, which works because
    // the first pair is zero; a further pair would need the running sum.
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{10, 5}}) {
        view.Pan(dx, dy);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "(" << c.x << ", " << c.y << ") panned by " << dx << ", " << dy);
            int px = 0, py = 0;
            view.ModelToPixel(c.x, c.y, px, py);
            EXPECT_EQ(px, c.px + dx);
            EXPECT_EQ(py, c.py + dy);
        }
    }
}

TEST(GRasterDevice, WheelZoomsByTheNotchFactorInTheChosenDirection) {
    // The option is global to the test program, so it is put back at the end. The checks in
    // between are non-fatal and cannot skip that.
    const bool saved = gProgramOptions.invert_zoom;
    for (bool invert : {true, false}) {
        SCOPED_TRACE(invert);
        gProgramOptions.invert_zoom = invert;
        TestRaster view;
        view.SetViewport(0, 0, 400, 400);
        view.FitBox(Box(0, 200, 0, 100));
        // Two notches of 1.1 each give 1.1 * 1.1 = 1.21. With the option set a positive turn
        // multiplies the scale, otherwise it divides it.
        view.OnMouseWheel(200, 200, 2 * kWheelNotch);
        EXPECT_NEAR(view.GetScale(), invert ? 2.0 * 1.21 : 2.0 / 1.21, 1e-12);
    }
    gProgramOptions.invert_zoom = saved;
}

TEST(GRasterDevice, InfiniteLineIsDrawnInsideTheViewOnly) {
    TestRaster view;
    view.SetViewport(0, 0, 400, 400);
    view.FitBox(Box(0, 200, 0, 100)); // shows 0..200 x -100..100
    struct Case {
        const char* what;
        GeoGrd line;
        bool drawn;
        GeoVec3 from;
        GeoVec3 to;
    };
    // The ends are expected in the line's own direction: the vertical line points down, so it
    // starts at y = 100. The diagonal leaves through the top at (100, 100), before it reaches the
    // right edge at x = 200.
    const Case cases[] = {
        {"horizontal through the view", GeoGrd({50, 20, 0}, {1, 0, 0}), true, {0, 20, 0}, {200, 20, 0}},
        {"vertical through the view", GeoGrd({50, 20, 0}, {0, -1, 0}), true, {50, 100, 0}, {50, -100, 0}},
        {"diagonal", GeoGrd({0, 0, 0}, {1, 1, 0}), true, {0, 0, 0}, {100, 100, 0}},
        {"horizontal above the view", GeoGrd({50, 300, 0}, {1, 0, 0}), false, {}, {}},
        {"diagonal missing the view", GeoGrd({0, 500, 0}, {1, 1, 0}), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The checks below read index 0, which must belong to the current case.
        view.moves.clear();
        view.lines.clear();
        view.DrawInfiniteLine(c.line);
        // Fatal on a wrong count, because lines[0] below would otherwise be read from an empty
        // list.
        ASSERT_EQ(view.lines.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        EXPECT_NEAR(view.moves[0].x, c.from.x, 1e-3);
        EXPECT_NEAR(view.moves[0].y, c.from.y, 1e-3);
        EXPECT_NEAR(view.lines[0].x, c.to.x, 1e-3);
        EXPECT_NEAR(view.lines[0].y, c.to.y, 1e-3);
    }
}

TEST(GRasterDevice, TrackballSphere) {
    TestRaster view;
    view.SetViewport(0, 0, 400, 400);
    view.FitBox(Box(0, 200, 0, 100)); // radius 40
    // The cursor point is the centre of the sphere, and the mapped points are measured from it.
    view.SetCursorPoint({10, 10, 0});
    const GeoVec3 inside = view.MapToSphere({10 + 30, 10, 0});
    // 30 from the centre on a radius of 40 gives a height of sqrt(1600 - 900) = sqrt(700).
    EXPECT_NEAR(inside.z, std::sqrt(700.0), 1e-12);
    const GeoVec3 rim = view.MapToSphere({10, 10 + 50, 0});
    // A point 50 away lies outside the sphere and is drawn in to its rim: y is 40 and no height is
    // left.
    EXPECT_NEAR(rim.y, 40.0, 1e-12);
    EXPECT_NEAR(rim.z, 0.0, 1e-12);
}

TEST(GRasterDevice, MouseInputIsRoutedByButtonsAndModifiers) {
    struct Case {
        const char* what;
        int buttons;
        int modifiers;
        GViewMode mode;
    };
    const Case cases[] = {
        {"Shift + middle rotates", kButtonMiddle, kModifierShift, GViewMode::Rotate},
        {"Ctrl + middle rotates", kButtonMiddle, kModifierCtrl, GViewMode::Rotate},
        {"middle pans", kButtonMiddle, 0, GViewMode::Pan},
        {"Ctrl + Alt + left rotates", kButtonLeft, kModifierCtrl | kModifierAlt, GViewMode::Rotate},
        {"Ctrl + Alt alone pans", 0, kModifierCtrl | kModifierAlt, GViewMode::Pan},
        {"Ctrl + Alt + Shift rotates", 0, kModifierCtrl | kModifierAlt | kModifierShift, GViewMode::Rotate},
        {"left + middle rotate", kButtonLeft | kButtonMiddle, 0, GViewMode::Rotate},
        {"left alone is the tool's", kButtonLeft, 0, GViewMode::None},
        {"Alt + middle is nothing", kButtonMiddle, kModifierAlt, GViewMode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view for each case, so that no mode or previous pixel carries over.
        AttachedView v;
        v.view.OnMouseMove(100, 100, c.buttons, c.modifiers);
        EXPECT_EQ(v.view.Mode(), c.mode);
        EXPECT_EQ(v.view.GetModifierKeys(), c.modifiers & 7);
    }
}

TEST(GRasterDevice, MiddleDragPansTheView) {
    AttachedView v;
    // The first move only sets the reference pixel. The second pans by the difference (10, 4),
    // which is 5 and 2 units.
    v.view.OnMouseMove(100, 100, kButtonMiddle, 0);
    v.view.OnMouseMove(110, 104, kButtonMiddle, 0);
    EXPECT_DOUBLE_EQ(v.view.OriginX(), -5.0);
    EXPECT_DOUBLE_EQ(v.view.OriginY(), 102.0);
}

TEST(GRasterDevice, DragStartsOnlyAfterTwoPixels) {
    AttachedView v;
    v.view.OnLeftButtonDown(100, 100, 0);
    EXPECT_EQ(v.host.Count("left down"), 1);
    v.view.OnMouseMove(101, 100, kButtonLeft, 0);
    EXPECT_EQ(v.host.Count("drag"), 0);
    v.view.OnMouseMove(102, 101, kButtonLeft, 0);
    EXPECT_EQ(v.host.Count("drag"), 1);
    // One pixel from the last position but two from the press in each direction, and still a drag:
    // the threshold is not applied between consecutive moves.
    v.view.OnMouseMove(102, 102, kButtonLeft, 0);
    EXPECT_EQ(v.host.Count("drag"), 2);
}

TEST(GRasterDevice, ArrowKeysMoveTheSelectionByTheGridUnderOneSnapshot) {
    struct Case {
        double spacing;
        double step;
    };
    // A spacing as small as 0.0005 is not usable as a step and gives way to 1; a spacing of 2.5 is
    // the step itself.
    for (const Case c : {Case{0.0005, 1.0}, Case{2.5, 2.5}}) {
        SCOPED_TRACE(c.spacing);
        AttachedView v;
        v.view.SetGrid(c.spacing, 0, 0);
        v.view.OnKeyDown(kKeyLeft, 0, 0, 0);
        v.view.OnKeyDown(kKeyUp, 0, 0, 0);
        v.view.OnKeyDown(kKeyRight, 0, 0, 0);
        v.view.OnKeyDown(kKeyDown, 0, 0, 0);
        EXPECT_TRUE(v.view.IsKeyMovePending());
        // Releasing a single key ends the whole series, and only then is the host told to refresh,
        // once for four moves.
        v.view.OnKeyUp(kKeyDown, 0);
        EXPECT_FALSE(v.view.IsKeyMovePending());
        EXPECT_EQ(v.host.Count("snapshot"), 1);
        EXPECT_EQ(v.host.Count("refresh"), 1);
        ASSERT_EQ(v.host.moves.size(), 4u);
        EXPECT_DOUBLE_EQ(v.host.moves[0].x, -c.step);
        EXPECT_DOUBLE_EQ(v.host.moves[1].y, c.step);
        EXPECT_DOUBLE_EQ(v.host.moves[2].x, c.step);
        EXPECT_DOUBLE_EQ(v.host.moves[3].y, -c.step);
        // The next series takes its own snapshot.
        v.view.OnKeyDown(kKeyLeft, 0, 0, 0);
        EXPECT_EQ(v.host.Count("snapshot"), 2);
    }
}

TEST(GRasterDevice, KeysGoToARunningToolInsteadOfMovingTheSelection) {
    AttachedView v;
    // The host still reports a selection, so the running tool alone is what keeps the arrow key
    // from moving it.
    v.host.toolRunning = true;
    v.view.OnKeyDown(kKeyLeft, 0, 0, 0);
    EXPECT_EQ(v.host.Count("tool key"), 1);
    EXPECT_TRUE(v.host.moves.empty());
}

TEST(GRasterDevice, PickPixelsBelowOneAreIgnored) {
    TestRaster view;
    view.SetViewport(0, 0, 400, 400);
    view.FitBox(Box(0, 200, 0, 100));
    view.SetPickPixels(0.5f);
    // The default of 10 pixels stays in force: 10 / 2 = 5 units. The accepted 6 pixels then give
    // 3.
    EXPECT_DOUBLE_EQ(view.GetPickRadius(), 5.0);
    view.SetPickPixels(6.0f);
    EXPECT_DOUBLE_EQ(view.GetPickRadius(), 3.0);
}

// Each view keeps its own previous mouse pixel: a move in one view does not make the other pan
// by the distance between the two cursors.
TEST(GRasterDevice, TwoViewsKeepTheirOwnMouseState) {
    AttachedView a;
    AttachedView b;
    a.view.OnMouseMove(10, 10, kButtonMiddle, 0);
    b.view.OnMouseMove(300, 300, kButtonMiddle, 0);
    a.view.OnMouseMove(12, 10, kButtonMiddle, 0);
    // Two pixels are one unit. Measured from the other view's cursor, the step would be 12 - 300 =
    // -288 pixels and the origin 144.
    EXPECT_DOUBLE_EQ(a.view.OriginX(), -1.0);
    EXPECT_DOUBLE_EQ(b.view.OriginX(), 0.0);
}

TEST(GRasterDevice, SavedViewStateComesBack) {
    TestRaster view;
    view.SetViewport(0, 0, 400, 400);
    view.FitBox(Box(0, 200, 0, 100));
    view.SetLineWidthPixels(3, 1);
    const GViewState state = view.SaveViewState();
    // This moves the origin as well as the scale, so both checks after the restore would fail if
    // nothing came back.
    view.ZoomAt(50, 50, 3.0);
    view.SetLineWidthPixels(3, 7);
    view.RestoreViewState(state);
    EXPECT_NEAR(view.GetScale(), 2.0, 1e-9);
    EXPECT_NEAR(view.OriginX(), 0.0, 1e-9);
    EXPECT_EQ(view.LineWidthPixels(3), 1);
}

} // namespace
