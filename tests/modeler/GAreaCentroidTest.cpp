// The centroid group of an object's region: the point at the centre of gravity, the principal
// axes through it, their names and placement, and the objects it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/GeoSegFactory.h"
#include "model/GArea.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "modeler/GAreaCentroid.h"
#include "modeler/GKernova.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// Builds a region with the normal gUnitZ from one closed rectangle segment, given by two opposite
// corners.
GeoBer Rectangle(double x0, double y0, double x1, double y1) {
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeRectangle(P(x0, y0), P(x1, y1)));
    return region;
}

// The expected name is the object's name with the suffix directly behind it. Taking the suffix
// from the text table keeps the tests free of any fixed wording.
std::string Named(const std::string& name, const AppString& suffix) {
    return name + std::string(suffix.Text());
}

} // namespace

TEST(GAreaCentroid, RectangleGivesItsCentreAndAxesOfAFifthOfTheDiagonal) {
    GKernova model;
    model.BeginChange();
    GObject* area = model.AddObject(std::make_unique<GArea>(Rectangle(10, 20, 110, 70), "Platte"));
    ASSERT_NE(area, nullptr);
    // This point gives the area a following sibling. Without it, a group appended at the end of
    // the list would also pass the check on area->Next().
    model.AddObject(std::make_unique<GPoint>(P(0, 0), "danach"));
    // Taken after the setup, so that any growth of the count belongs to the centroid call.
    const uint32_t undoBefore = model.UndoCount();
    // The area is made current because the group is expected to take over that place; the next
    // test covers the case where another object is current.
    model.SetCurrentObject(area);

    GGroup* group = GAreaMakeCentroidGroup(model, area->GetId(), true, true);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), Named("Platte", gTextSnapInertia));
    EXPECT_EQ(area->Next(), group);
    EXPECT_EQ(model.CurrentObject(), group);
    EXPECT_GT(model.UndoCount(), undoBefore);
    EXPECT_NE(group->GetId(), 0u);
    ASSERT_EQ(group->ChildCount(), 3);

    // The middle of the corners (10, 20) and (110, 70): (10 + 110) / 2 = 60 and (20 + 70) / 2 =
    // 45.
    const GeoVec3 centre = P(60, 45);
    auto* point = dynamic_cast<GPoint*>(group->FirstChild());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Name(), Named("Platte", gTextSnapCog));
    EXPECT_NEAR(GeoVec3Distance(point->GetPoint(), centre), 0.0, 1e-6);

    // The sides are 100 and 50, so the diagonal is about 111.8. The reach is measured from the
    // centre to one end, which makes each axis line twice as long, about 44.72.
    const double reach = 0.2 * std::sqrt(100.0 * 100.0 + 50.0 * 50.0); // about 22.36
    const AppString* axisNames[] = {&gTextSnapAx1, &gTextSnapAx2};
    GeoVec3 directions[2];
    GObject* child = point->Next();
    // The group's order is fixed: the point first, then the two axes in the order of axisNames.
    for (int i = 0; i < 2; ++i, child = child->Next()) {
        SCOPED_TRACE(i);
        auto* line = dynamic_cast<GLine*>(child);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Name(), Named("Platte", *axisNames[i]));
        EXPECT_EQ(line->Pen().LineType(), 4);
        EXPECT_NE(line->GetId(), 0u);
        const GeoVec3 mid = (line->StartPoint() + line->EndPoint()) * 0.5;
        EXPECT_NEAR(GeoVec3Distance(mid, centre), 0.0, 1e-6);
        EXPECT_NEAR(GeoVec3Distance(line->StartPoint(), centre), reach, 1e-6);
        // The line is 2 * reach long, so this scaling yields a unit vector, which the checks after
        // the loop depend on.
        directions[i] = (line->EndPoint() - line->StartPoint()) * (1.0 / (2.0 * reach));
    }
    // The principal axes of a rectangle are its sides' directions, at right angles.
    EXPECT_NEAR(GeoVec3Dot(directions[0], directions[1]), 0.0, 1e-9);
    // The check leaves open which axis comes first and which way it points. Unit vectors along x
    // and y give 1 + 0 in either order, while a pair turned by 45 degrees would give about 1.414.
    EXPECT_NEAR(std::fabs(directions[0].x) + std::fabs(directions[1].x), 1.0, 1e-9);
}

TEST(GAreaCentroid, OnlyWhatIsAskedForIsMadeAndTheCurrentObjectStaysOtherwise) {
    GKernova model;
    model.BeginChange();
    GObject* area = model.AddObject(std::make_unique<GArea>(Rectangle(0, 0, 4, 2), "A"));
    GObject* other = model.AddObject(std::make_unique<GPoint>(P(9, 9), "anders"));
    // Another object than the area is current here, so the new group must not become the current
    // one.
    model.SetCurrentObject(other);

    GGroup* pointOnly = GAreaMakeCentroidGroup(model, area->GetId(), true, false);
    ASSERT_NE(pointOnly, nullptr);
    ASSERT_EQ(pointOnly->ChildCount(), 1);
    EXPECT_NE(dynamic_cast<GPoint*>(pointOnly->FirstChild()), nullptr);
    EXPECT_EQ(model.CurrentObject(), other);

    GGroup* axesOnly = GAreaMakeCentroidGroup(model, area->GetId(), false, true);
    ASSERT_NE(axesOnly, nullptr);
    EXPECT_EQ(axesOnly->ChildCount(), 2);
    // With no point asked for, the axes move up and a line is the first child.
    EXPECT_NE(dynamic_cast<GLine*>(axesOnly->FirstChild()), nullptr);
}

TEST(GAreaCentroid, NothingIsMadeForObjectsWithoutOneClosedCurve) {
    GKernova model;
    model.BeginChange();
    GObject* line = model.AddObject(std::make_unique<GLine>(P(0, 0), P(5, 0), "Linie"));
    // The two lines meet at (5, 0), but the end (5, 5) does not lead back to (0, 0), so the path
    // stays open.
    const std::vector<GeoSeg> open{GeoSegMakeLine(P(0, 0), P(5, 0)), GeoSegMakeLine(P(5, 0), P(5, 5))};
    GObject* openPath = model.AddObject(std::make_unique<GPath>(open, "offen"));
    GObject* area = model.AddObject(std::make_unique<GArea>(Rectangle(0, 0, 4, 2), "A"));
    // The last row names an area that does have a closed region, so there only the two false flags
    // can be the reason for the refusal.
    struct Case {
        const char* name;
        uint64_t id;
        bool point;
        bool axes;
    } cases[] = {
        {"line without a region", line->GetId(), true, true},
        {"open path", openPath->GetId(), true, true},
        {"unknown id", 0xFFFFFFFull, true, true},
        {"neither point nor axes", area->GetId(), false, false},
    };
    // Counted once before the loop: the base plane must hold the same number of children after
    // every row, so a refusal may not leave an empty group behind.
    const int before = model.BasePlane()->ChildCount();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GAreaMakeCentroidGroup(model, row.id, row.point, row.axes), nullptr);
        EXPECT_EQ(model.BasePlane()->ChildCount(), before);
    }
}
