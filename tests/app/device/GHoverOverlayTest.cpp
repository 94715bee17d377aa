// A hovered object drawn over the drawing of the model: where the test of its hover mode lets it
// go over, drawing it alone over its normal drawing gives the pixels of drawing it in its place.
#include "model/GHoverOverlay.h"

#include <memory>
#include <numbers>

#include "kernel/GeoAxes.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "tests/app/device/ScreenDeviceFixture.h"

namespace {

enum class Shape { Line, Arc, Circle };

struct HoverCase {
    const char* name;
    Shape shape;
    int lineType;
    int widthIndex;
    GDrawMode mode;
    bool inBoldGroup;
    // Whether the test lets the hover go over the normal drawing.
    bool drawsOver;
    // For a refused case: whether drawing over would show the normal drawing through the hover.
    bool showsThrough;
};

// Lines and arcs at many angles and sizes: the rasterised wide stroke must cover every pixel of
// the thinner normal stroke along any direction.
constexpr HoverCase kCases[] = {
    {"bold over a one-pixel line", Shape::Line, 1, 0, GDrawMode::DRAW_BOLD, false, true, false},
    {"bold over a two-pixel line", Shape::Line, 0, 4, GDrawMode::DRAW_BOLD, false, true, false},
    {"bold over the widest line of the table", Shape::Line, 1, 9, GDrawMode::DRAW_BOLD, false, true, false},
    {"bold over a width above the table", Shape::Line, 1, 12, GDrawMode::DRAW_BOLD, false, true, false},
    {"second bold over an arc", Shape::Arc, 1, 3, GDrawMode::DRAW_BOLD2, false, true, false},
    {"second bold of a closed curve takes the path pen", Shape::Circle, 1, 5, GDrawMode::DRAW_BOLD2, false,
     true, false},
    {"faded over an arc", Shape::Arc, 1, 6, GDrawMode::DRAW_FADED, false, true, false},
    {"faded over a one-pixel line", Shape::Line, 1, 0, GDrawMode::DRAW_FADED, false, true, false},
    {"normal over itself", Shape::Arc, 1, 7, GDrawMode::DRAW_NORMAL, false, true, false},
    // A wider dash pattern leaves the thin dashes visible in its gaps.
    {"bold over a dashed line", Shape::Line, 2, 3, GDrawMode::DRAW_BOLD, false, false, true},
    {"bold over a dotted arc", Shape::Arc, 3, 4, GDrawMode::DRAW_BOLD, false, false, true},
    // Index 15 grows to 17, which wraps to 1 and is raised to 5: two pixels over six.
    {"bold over a width index that wraps", Shape::Line, 1, 15, GDrawMode::DRAW_BOLD, false, false, true},
    {"hidden cannot take back the normal drawing", Shape::Arc, 1, 3, GDrawMode::DRAW_HIDDEN, false, false,
     true},
    {"dimmed is drawn in place", Shape::Line, 1, 3, GDrawMode::DRAW_DIMMED, false, false, false},
    {"below a bold group the children are dimmed", Shape::Line, 1, 3, GDrawMode::DRAW_BOLD, true, false,
     false},
};

std::unique_ptr<GObject> MakeShape(Shape shape, double angle) {
    const GeoVec3 centre{100, 60, 0};
    switch (shape) {
    case Shape::Line: {
        const GeoVec3 reach{45 * std::cos(angle), 45 * std::sin(angle), 0};
        return std::make_unique<GLine>(centre - reach, centre + reach, "L");
    }
    case Shape::Arc:
        return std::make_unique<GArc>(
            GeoSegMakeArcXY(100, 60, 12 + 30 * angle / std::numbers::pi, angle, angle + 2.5), "A");
    case Shape::Circle:
        break;
    }
    return std::make_unique<GArc>(
        GeoSegMakeArcXY(100, 60, 10 + 30 * angle / std::numbers::pi, 0.0, 2 * std::numbers::pi), "C");
}

class HoverOverlayTest : public ScreenDeviceTest {
protected:
    // A plane turned by 0.4 and its content scaled by 1.5 about (20, 10), holding a group that
    // holds the object: the object alone must be drawn in the frame the plane gives it.
    struct Tree {
        std::unique_ptr<GPlane> plane;
        GObject* group = nullptr;
        GObject* object = nullptr;
    };
    static Tree MakeTree(const HoverCase& row, double angle) {
        Tree tree;
        tree.plane = std::make_unique<GPlane>(GeoAxesFromAngle(GeoVec3{20, 10, 0}, 0.4), "P");
        tree.plane->SetContentScale(1.5);
        auto group = std::make_unique<GGroup>("G");
        group->SetColour(GColour(30, 90, 200, 1));
        tree.group = tree.plane->InsertOwnedAfter(std::move(group));
        std::unique_ptr<GObject> object = MakeShape(row.shape, angle);
        object->SetLineType(row.lineType);
        object->SetLineWidth(row.widthIndex);
        tree.object = static_cast<GGroup*>(tree.group)->InsertOwnedAfter(std::move(object));
        return tree;
    }
    void SetModes(const Tree& tree, const HoverCase& row, GDrawMode objectMode) {
        tree.group->SetDrawMode(row.inBoldGroup ? GDrawMode::DRAW_BOLD : GDrawMode::DRAW_NORMAL);
        tree.object->SetDrawMode(objectMode);
    }
};

// For each case and many angles: the plane drawn with the object in its hover mode (the object
// in its place), against the plane drawn with the object normal and then the object alone in its
// hover mode over it. Where the test lets the hover go over, the two are the same pixels; where
// it refuses because the normal drawing would show, they differ.
TEST_F(HoverOverlayTest, AHoverLetGoOverTheNormalDrawingShowsAsInItsPlace) {
    for (const HoverCase& row : kCases) {
        SCOPED_TRACE(row.name);
        bool anyDiffers = false;
        for (int step = 0; step < 24; ++step) {
            const double angle = step * std::numbers::pi / 24.0 + 0.01 * step;
            SCOPED_TRACE(testing::Message() << "angle " << angle);
            const Tree tree = MakeTree(row, angle);
            SetModes(tree, row, row.mode);
            ASSERT_EQ(GObjectHoverDrawsOver(*tree.object, row.mode), row.drawsOver);

            Restart();
            tree.plane->Draw(device_);
            const QImage inPlace = Drawn().copy();

            Restart();
            SetModes(tree, row, GDrawMode::DRAW_NORMAL);
            tree.plane->Draw(device_);
            SetModes(tree, row, row.mode);
            GObjectDrawAlone(*tree.object, device_);
            const QImage over = Drawn().copy();

            ASSERT_NE(inPlace, QImage(inPlace.size(), inPlace.format())) << "something is drawn";
            if (row.drawsOver) {
                ASSERT_EQ(inPlace, over) << "the hover drawn over differs from the hover in its place";
            }
            anyDiffers = anyDiffers || inPlace != over;
        }
        if (row.showsThrough) {
            EXPECT_TRUE(anyDiffers) << "drawn over, the normal drawing would show through the hover";
        }
    }
}

// An object not shown, or below a list not shown, is drawn by neither the model nor alone.
TEST_F(HoverOverlayTest, AnObjectNotShownIsNotDrawnAlone) {
    const Tree tree = MakeTree(kCases[0], 0.3);
    tree.group->SetFlags(GOF_ON, false);
    Restart();
    GObjectDrawAlone(*tree.object, device_);
    const QImage& drawn = Drawn();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ASSERT_TRUE(IsWhite(drawn, x, y)) << "pixel (" << x << ", " << y << ") drawn";
}

} // namespace
