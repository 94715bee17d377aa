// The guide keys of the view at the input point: bisectors of two crossing curves, tangents and
// normals of the snapped curves, diagonals, the axes and the centre of a snapped circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Presses guide keys at chosen cursor points through the headless driver and inspects the guides
// that appear in the model's guide list. The fixture first adds two crossing lines and a circle
// and starts the select tool, so each key finds curves to snap to. Straights then reduces the
// straight guides to name, direction and whether they run through a point. BeginChange drops
// existing guides, so it has to stand between two cases that count them.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

struct Guide {
    std::string name;
    GeoVec3 direction; // zero for a guide point
    bool passesThrough = false;
};

// Compares the sine of the angle between the directions, taken as the z part of the cross product
// of the unit vectors. The absolute value lets opposite directions such as (1, 1) and (-1, -1)
// count as parallel. Only z is looked at, so both must lie in the drawing plane.
bool Parallel(const GeoVec3& a, const GeoVec3& b) {
    return std::abs(GeoVec3Cross(GeoVec3Normalized(a), GeoVec3Normalized(b)).z) < 1e-9;
}

// Two lines crossing at (50, 50) at right angles, one rising and one falling, and a circle of
// radius 20 about (200, 0).
class KeyboardGuides : public ::testing::Test {
protected:
    KeyboardGuides() {
        model.BeginChange();
        model.AddObject(std::make_unique<GLine>(P(0, 0), P(100, 100), "rising"));
        model.BeginChange();
        model.AddObject(std::make_unique<GLine>(P(0, 100), P(100, 0), "falling"));
        model.BeginChange();
        model.AddObject(std::make_unique<GArc>(GeoSegMakeCircle(P(200, 0), 20.0), "circle"));
        model.ModelBox();
        model.StartSelectTool(ToolMode::ThenSelect);
    }
    // The straight guides of the guide list and whether each passes through the point.
    std::vector<Guide> Straights(const GeoVec3& through) {
        std::vector<Guide> guides;
        const GGuideList* list = model.GuideList();
        // A missing guide list is treated like an empty one, so callers get an empty vector in
        // both cases.
        for (GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next())
            if (const auto* straight = GObjectAs<GStraight>(child))
                guides.push_back({straight->Name(), straight->StartTangent(),
                                  straight->GetContour().DistanceTo(through) < 1e-6});
        return guides;
    }

    GKernova model;
    // Declared after the model because its destructor hands the previous device back to the
    // model's view; members are destroyed in reverse order, so the model is still there.
    HeadlessDriver driver{model};
};

TEST_F(KeyboardGuides, KeysPlaceGuidesAlongTheSnappedCurves) {
    // Neither diagonal has unit length; Parallel normalises both sides, so only the direction
    // counts.
    const GeoVec3 diagonal{1, 1, 0};
    const GeoVec3 antiDiagonal{1, -1, 0};
    struct Case {
        const char* what;
        int key;
        GeoVec3 cursor;
        std::vector<GeoVec3> directions;
        std::string_view label;
    };
    // The lines run at 45 degrees up and down, so their bisectors are the x and y axes. At (30,
    // 30) only the rising line is near, which gives one tangent or normal and no bisector. Upper
    // and lower case letters are mixed to show that both work.
    const Case cases[] = {
        {"bisectors of the crossing", 'B', P(50, 50), {gUnitX, gUnitY}, gTextSnapBisec.Text()},
        {"W for the bisectors too", 'w', P(50, 50), {gUnitX, gUnitY}, gTextSnapBisec.Text()},
        {"tangent of the rising line", 'T', P(30, 30), {diagonal}, gTextSnapTan.Text()},
        {"normal of the rising line", 'N', P(30, 30), {antiDiagonal}, gTextSnapPerp.Text()},
        {"tangents of both lines at the crossing",
         't',
         P(50, 50),
         {diagonal, antiDiagonal},
         gTextSnapTan.Text()},
        {"normals of both lines at the crossing",
         'S',
         P(50, 50),
         {antiDiagonal, diagonal},
         gTextSnapPerp.Text()},
        {"diagonals anywhere", 'D', P(300, 300), {diagonal, antiDiagonal}, gTextSnapDiag.Text()},
        {"no bisectors without a second curve", 'B', P(30, 30), {}, gTextSnapBisec.Text()},
        {"no tangent on empty space", 'T', P(300, 300), {}, gTextSnapTan.Text()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.BeginChange(); // drops the guides of the last case
        driver.Key(c.key, c.cursor.x, c.cursor.y);
        // The guides are measured against the snapped input point rather than the raw cursor,
        // since that is where the key places them.
        const GeoVec3 at = model.View().InputPointInPlane().position;
        const std::vector<Guide> guides = Straights(at);
        // Also covers the cases with no directions, where no straight guide at all may appear. A
        // mismatch ends the whole test, which keeps the loop below from reading past the expected
        // count.
        ASSERT_EQ(guides.size(), c.directions.size());
        for (size_t i = 0; i < guides.size(); ++i) {
            EXPECT_EQ(guides[i].name, c.label);
            EXPECT_TRUE(guides[i].passesThrough) << "guide " << i;
        }
        // Which curve is the first at a crossing is the pick's choice: the directions in any order.
        for (const GeoVec3& direction : c.directions) {
            const bool found = std::any_of(guides.begin(), guides.end(), [&](const Guide& guide) {
                return Parallel(guide.direction, direction);
            });
            EXPECT_TRUE(found) << direction.x << ", " << direction.y;
        }
    }
}

TEST_F(KeyboardGuides, CentreKeyMarksTheCentreOfASnappedCircle) {
    // The cursor is on the circle itself, at x 200 plus the radius 20, while the expected point is
    // the centre at (200, 0).
    driver.Key('C', 220, 0);
    const GGuideList* list = model.GuideList();
    ASSERT_NE(list, nullptr);
    const auto* centre = GObjectAs<GPoint>(list->FirstChild());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->Name(), gTextSnapCenter.Text());
    EXPECT_TRUE(GeoVec3Equal(centre->GetPoint(), P(200, 0)));

    model.BeginChange();
    driver.MoveTo(220, 0);
    // The same result is expected from the command called directly, after a move alone has set the
    // input point.
    model.AddCentreGuidePoint();
    list = model.GuideList();
    ASSERT_NE(list, nullptr);
    centre = GObjectAs<GPoint>(list->FirstChild());
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(GeoVec3Equal(centre->GetPoint(), P(200, 0)));

    // On a line there is no centre.
    model.BeginChange();
    driver.MoveTo(30, 30);
    model.AddCentreGuidePoint();
    // The command may leave no list or an empty one; both mean that no guide was made.
    EXPECT_TRUE(model.GuideList() == nullptr || model.GuideList()->FirstChild() == nullptr);
}

TEST_F(KeyboardGuides, AxisGuidesAtTheInputPoint) {
    // The point lies on the rising line, yet the guides must follow the axes and not the line.
    driver.MoveTo(30, 30);
    model.AddHorizontalGuideAtInput();
    model.AddVerticalGuideAtInput();
    const std::vector<Guide> guides = Straights(P(30, 30));
    // The guides are read by index below, in the order in which the two commands added them.
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(guides[0].name, "X");
    EXPECT_TRUE(Parallel(guides[0].direction, gUnitX));
    EXPECT_EQ(guides[1].name, "Y");
    EXPECT_TRUE(Parallel(guides[1].direction, gUnitY));
    EXPECT_TRUE(guides[0].passesThrough && guides[1].passesThrough);
}

} // namespace
