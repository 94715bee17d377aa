// The model container's construction guides: where the guide list goes, the guides along
// snapped curves and at the input point with the angle bisectors, and their deletion before
// every change.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Every test builds its own GKernova, feeds it guide calls or hand-made GGuideHit values, and
// reads the resulting guide list back from the container. Straights turns that list into plain
// values in list order, so names, points and directions can be compared by index. The guide list
// and the guide history last from one call to the next, so the bisector test depends on the order
// of its calls. BeginChange empties both.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// Holds copies of a straight guide's values, so a result stays usable after the list it came from
// has changed or been deleted.
struct GuideLine {
    std::string name;
    GeoVec3 point;
    GeoVec3 direction;
};

// Looks at the direct children only and skips whatever is no GStraight, such as a circle guide. A
// null list gives an empty vector, so a missing list shows up as a wrong size in the caller's
// check.
std::vector<GuideLine> Straights(const GGuideList* list) {
    std::vector<GuideLine> lines;
    for (GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next())
        if (const auto* straight = GObjectAs<GStraight>(child))
            lines.push_back({straight->Name(), straight->GetContour().MidPoint(), straight->StartTangent()});
    return lines;
}

// A hit on a straight line snapped at the given kind.
GGuideHit LineHit(const GeoVec3& p, const GeoVec3& q, const GeoVec3& point, uint64_t snapKind,
                  const char* info) {
    // The point is taken as given and not tested against the line from p to q. The piece code
    // keeps its default.
    GGuideHit hit;
    hit.segment = GeoSegMakeLine(p, q);
    hit.point = point;
    hit.snapKind = snapKind;
    hit.infoText = info;
    return hit;
}

// The cross product of two unit vectors is as long as the sine of the angle between them, so
// opposite directions count as parallel too: (1, 0) and (-1, 0) give 0, (1, 0) and (0, 1) give 1.
// Only z is read, so both vectors must lie in the xy plane.
bool Parallel(const GeoVec3& a, const GeoVec3& b) {
    return std::abs(GeoVec3Cross(GeoVec3Normalized(a), GeoVec3Normalized(b)).z) < 1e-9;
}

TEST(GKernovaGuides, GuideListIsCreatedFirstInThePlaneOfTheCurrentObject) {
    GKernova kernova;
    SilentDevice device;
    kernova.View().AttachDevice(&device);
    GObject* line = kernova.AddObject(std::make_unique<GLine>(P(0, 0), P(1, 0), "line"));
    ASSERT_NE(line, nullptr);
    // Taken while the line from (0, 0) to (1, 0) is the only drawing. If guides counted, the
    // circle of radius 500 would push xmax from 1 to 500.
    const GBox2 before = kernova.ModelBox();
    kernova.AddGuideCross(P(3, 4));
    kernova.AddGuideCircle(500.0, P(0, 0), "far");
    GGuideList* list = kernova.GuideList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Parent(), kernova.BasePlane());
    // The line was in the plane before any guide, so the list has to be put in front of it and not
    // appended.
    EXPECT_EQ(kernova.BasePlane()->FirstChild(), list);
    const std::vector<GuideLine> lines = Straights(list);
    // Three guides would be wrong here: the cross gives two straights, and the circle is passed
    // over by Straights.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "X");
    EXPECT_TRUE(Parallel(lines[0].direction, gUnitX));
    EXPECT_EQ(lines[1].name, "Y");
    EXPECT_TRUE(Parallel(lines[1].direction, gUnitY));
    // The guides never widen the model's extent.
    const GBox2 after = kernova.ModelBox();
    EXPECT_FLOAT_EQ(after.xmin, before.xmin);
    EXPECT_FLOAT_EQ(after.xmax, before.xmax);
    EXPECT_FLOAT_EQ(after.ymax, before.ymax);
    // The device is declared after the container and so is destroyed first; detaching it leaves
    // the view without a pointer to it by then.
    kernova.View().AttachDevice(nullptr);
}

TEST(GKernovaGuides, BeginChangeDeletesTheGuidesSoNoStateKeepsThem) {
    GKernova kernova;
    kernova.AddGuideCircle(2.0, P(0, 0), "c");
    ASSERT_NE(kernova.GuideList(), nullptr);
    kernova.BeginChange();
    EXPECT_EQ(kernova.GuideList(), nullptr);
    kernova.AddObject(std::make_unique<GLine>(P(0, 0), P(1, 0), "line"));
    // Undo goes back to a stored state. Had the guides still been in the model when that state was
    // taken, they would come back here.
    kernova.Undo();
    EXPECT_EQ(kernova.GuideList(), nullptr);
    // GuideList() could be null while a list still hangs in the plane, so the children themselves
    // are searched as well.
    for (GObject* child = kernova.BasePlane()->FirstChild(); child; child = child->Next())
        EXPECT_EQ(GObjectAs<GGuideList>(child), nullptr);
}

TEST(GKernovaGuides, SnappedLineGivesItsGuideAndThePerpendicularAtEndSnaps) {
    struct Case {
        const char* what;
        uint64_t snapKind;
        size_t expectedLines;
    };
    // The hit point is the line's end (10, 0) in all three cases, so the snap kind alone decides
    // whether the perpendicular is added.
    const Case cases[] = {{"end snap", 2, 2}, {"middle snap", 16, 2}, {"on the curve", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GKernova kernova;
        kernova.AddGuidesForSnappedCurve(LineHit(P(0, 0), P(10, 0), P(10, 0), c.snapKind, "Linie1"));
        const std::vector<GuideLine> lines = Straights(kernova.GuideList());
        ASSERT_EQ(lines.size(), c.expectedLines);
        EXPECT_EQ(lines[0].name, "Linie1");
        EXPECT_TRUE(Parallel(lines[0].direction, gUnitX));
        if (c.expectedLines == 2) {
            EXPECT_EQ(lines[1].name, gTextSnapPerp.Text());
            EXPECT_TRUE(Parallel(lines[1].direction, gUnitY));
        }
        // One entry even when two guides were made: the perpendicular does not enter the history,
        // which would otherwise pair it with its own line for the bisectors.
        EXPECT_EQ(kernova.GuideHistory().Count(), 1);
    }
}

TEST(GKernovaGuides, SnappedCircleGivesACircleGuide) {
    GKernova kernova;
    GGuideHit hit;
    hit.segment = GeoSegMakeCircle(P(5, 5), 2.0);
    hit.point = P(7, 5);
    hit.snapKind = 1;
    hit.infoText = "Kreis";
    kernova.AddGuidesForSnappedCurve(hit);
    const GGuideList* list = kernova.GuideList();
    ASSERT_NE(list, nullptr);
    const auto* circle = GObjectAs<GCircle>(list->FirstChild());
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(GeoVec3Equal(circle->Centre(), P(5, 5)));
    EXPECT_NEAR(circle->Radius(), 2.0, 1e-9);
    // A circle has no direction to bisect, so it leaves the history empty.
    EXPECT_EQ(kernova.GuideHistory().Count(), 0);
}

// Two guides along crossing lines, then the input point at their crossing: the two bisectors
// and nothing else. After the guides are deleted the rule needs two new lines.
TEST(GKernovaGuides, BisectorsAtTheCrossingOfTheLastTwoGuideLines) {
    GKernova kernova;
    kernova.AddGuidesForSnappedCurve(LineHit(P(0, 0), P(10, 0), P(3, 0), 1, "a"));
    kernova.AddGuidesForSnappedCurve(LineHit(P(0, 0), P(0, 10), P(0, 3), 1, "b"));
    const size_t before = Straights(kernova.GuideList()).size();
    // This hit has no segment. Away from a crossing such a point gets the X and Y guides, as the
    // free input further down shows.
    GGuideHit atCrossing;
    atCrossing.point = P(0, 0);
    kernova.AddGuidesAtInput(atCrossing);
    const std::vector<GuideLine> lines = Straights(kernova.GuideList());
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].name, gTextSnapBisec.Text());
    // The guides run along (1, 0) and (0, 1); their sum (1, 1) and difference (1, -1) are the
    // directions of the two bisectors.
    EXPECT_TRUE(Parallel(lines[before].direction, P(1, 1)));
    EXPECT_TRUE(Parallel(lines[before + 1].direction, P(1, -1)));

    kernova.BeginChange(); // deletes the guides and the history
    EXPECT_EQ(kernova.GuideHistory().Count(), 0);
    kernova.AddGuidesForSnappedCurve(LineHit(P(0, 0), P(10, 0), P(3, 0), 1, "a"));
    // The same point as before, but only one line has been entered since the deletion, so there is
    // no pair to bisect. Other guides may appear, hence the check by name alone.
    kernova.AddGuidesAtInput(atCrossing);
    for (const GuideLine& line : Straights(kernova.GuideList()))
        EXPECT_NE(line.name, gTextSnapBisec.Text());
}

TEST(GKernovaGuides, InputOnACurveGivesTangentAndPerpendicularElseTheAxes) {
    {
        GKernova kernova;
        GGuideHit hit;
        hit.segment = GeoSegMakeCircle(P(0, 0), 5.0);
        hit.point = P(0, 5);
        hit.snapKind = 1;
        kernova.AddGuidesAtInput(hit);
        const std::vector<GuideLine> lines = Straights(kernova.GuideList());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].name, gTextSnapTan.Text());
        // At (0, 5) on a circle around the origin the tangent runs along x and the perpendicular,
        // through the centre, along y.
        EXPECT_TRUE(Parallel(lines[0].direction, gUnitX));
        EXPECT_EQ(lines[1].name, gTextSnapPerp.Text());
        EXPECT_TRUE(Parallel(lines[1].direction, gUnitY));
        // The circle's own guide follows the two straights in the list; Straights left it out of
        // the count above.
        EXPECT_NE(GObjectAs<GCircle>(kernova.GuideList()->LastChild()), nullptr);
    }
    {
        GKernova kernova;
        GGuideHit free;
        free.point = P(2, 3);
        kernova.AddGuidesAtInput(free);
        const std::vector<GuideLine> lines = Straights(kernova.GuideList());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].name, "X");
        EXPECT_EQ(lines[1].name, "Y");
        EXPECT_TRUE(GeoVec3Equal(lines[0].point, P(2, 3)));
    }
}

TEST(GKernovaGuides, QuadrantPointsOfACircleGiveAxisGuidesThroughThePointsOnThePiece) {
    GKernova kernova;
    GGuideHit hit;
    hit.segment = GeoSegMakeArc(P(0, 0), 4.0, 0.0, std::numbers::pi / 2.0); // quarter arc: (4, 0) and (0, 4)
    hit.point = P(4, 0);
    hit.snapKind = 0x20;
    hit.pieceCode = 1;
    kernova.AddGuidesAtInput(hit);
    const std::vector<GuideLine> lines = Straights(kernova.GuideList());
    // A full circle of radius 4 would also have (-4, 0) and (0, -4), but these lie off the quarter
    // arc and get no guide.
    ASSERT_EQ(lines.size(), 2u);
    // Each guide runs along the axis that touches the circle at its point: Y at (4, 0), X at (0,
    // 4).
    EXPECT_EQ(lines[0].name, "Y");
    EXPECT_TRUE(GeoVec3Equal(lines[0].point, P(4, 0)));
    EXPECT_EQ(lines[1].name, "X");
    EXPECT_TRUE(GeoVec3Equal(lines[1].point, P(0, 4)));
}

} // namespace
