// The standard tools: the select and move tools, the plane tool and plane creation, the view
// pivot, the view along a plane's normal (by a double click), the 3D mode, a click on a plane,
// and the property dialog's operator choice.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kernel/GeoVec3.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRoot.h"
#include "model/ToolTexts.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// A container that answers the refreshes as the document does: kind 1 starts the select tool,
// kind 2 the plane tool.
class DocumentLikeModel : public GKernova {
public:
    void Refresh(RefreshKind kind, int64_t) override {
        if (kind == RefreshKind::Select)
            StartSelectTool(ToolMode::ThenSelect);
        else if (kind == RefreshKind::Plane)
            StartPlaneTool();
    }
};

std::vector<GPlane*> PlanesBelow(GObject* list) {
    std::vector<GPlane*> planes;
    for (GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next()) {
        if (GPlane* plane = GObjectAsPlane(child))
            planes.push_back(plane);
        for (GPlane* inner : PlanesBelow(child))
            planes.push_back(inner);
    }
    return planes;
}

TEST(StandardTools, SelectAndMoveToolsOfferTheMoveAndTheirFilters) {
    struct Row {
        const char* what;
        void (*start)(GKernova&);
        uint64_t baseFilter;
        uint64_t filter;
    };
    const Row rows[] = {
        {"select tool", [](GKernova& m) { m.StartSelectTool(ToolMode::ThenSelect); }, 0x1FFFFE3E, 0x1FFFFE3E},
        {"move tool", [](GKernova& m) { m.StartMoveTool(); }, kPickMovable, kPickAnyGeometry},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GKernova model;
        model.View().SetDragSubMode(GDragMode::Scale);
        model.View().SetDragBasePoint(P(1, 2));
        row.start(model);
        EXPECT_EQ(model.View().CurrentToolMode(), ToolMode::ThenSelect);
        EXPECT_EQ(model.View().BasePickFilter(), row.baseFilter);
        EXPECT_EQ(model.View().PickFilter(), row.filter);
        EXPECT_EQ(model.View().DragPickFilter(), kPickAnyGeometry);
        EXPECT_EQ(model.View().DragSubMode(), GDragMode::Move);
        EXPECT_FALSE(GeoVec3IsValid(model.View().DragBasePoint()));
        EXPECT_FALSE(model.View().IsDragPending());
        const ToolValues& values = model.View().CurrentToolValues();
        EXPECT_EQ(values.label[0], gTextNumericMovex.Text());
        EXPECT_EQ(values.label[1], gTextNumericMovey.Text());
        for (int field = 0; field < 2; ++field) {
            EXPECT_EQ(values.lock[static_cast<size_t>(field)], 2);
            EXPECT_EQ(values.value[static_cast<size_t>(field)], 0.0);
        }
        EXPECT_TRUE(values.label[2].empty());
        EXPECT_TRUE(values.label[3].empty());
        EXPECT_FALSE(model.View().IsToolRunning());
    }
}

TEST(StandardTools, PlaneCreationInsertsAPlaneAtTheClickAndThePlaneToolFollows) {
    DocumentLikeModel model;
    HeadlessDriver driver(model);
    model.StartSelectTool(ToolMode::ThenSelect);
    const size_t before = PlanesBelow(model.LiveRoot()).size();
    model.StartPlaneCreateTool();
    EXPECT_TRUE(model.View().IsToolRunning());
    driver.Click(120, 80);
    const std::vector<GPlane*> planes = PlanesBelow(model.LiveRoot());
    ASSERT_EQ(planes.size(), before + 1);
    GPlane* created = nullptr;
    for (GPlane* plane : planes)
        if (plane != model.BasePlane())
            created = plane;
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(GeoVec3Equal(created->Frame().origin, P(120, 80)));
    EXPECT_NE(created->GetId(), 0u);
    EXPECT_FALSE(created->Name().empty());
    // The plane tool: no active plane, planes and their handles are picked.
    EXPECT_EQ(model.View().CurrentToolMode(), ToolMode::ThenPlane);
    EXPECT_EQ(model.ActivePlane(), nullptr);
    EXPECT_EQ(model.View().PickFilter(), uint64_t{1} << 32);
    EXPECT_FALSE(model.View().IsToolRunning());
    model.Undo();
    EXPECT_EQ(PlanesBelow(model.LiveRoot()).size(), before);
}

TEST(StandardTools, EscapeCancelsTheRunningToolForTheSelectTool) {
    GKernova model;
    HeadlessDriver driver(model);
    const size_t before = PlanesBelow(model.LiveRoot()).size();
    model.StartPlaneCreateTool();
    ASSERT_TRUE(model.View().IsToolRunning());
    driver.Key(kKeyEscape, 50, 50);
    EXPECT_FALSE(model.View().IsToolRunning());
    EXPECT_EQ(model.View().CurrentToolValues().label[0], gTextNumericMovex.Text());
    // The click that follows is the select tool's: no plane is made.
    driver.Click(50, 50);
    EXPECT_EQ(PlanesBelow(model.LiveRoot()).size(), before);
}

TEST(StandardTools, PivotToolSetsTheViewsPivotAtTheClickAndEnds) {
    DocumentLikeModel model;
    HeadlessDriver driver(model);
    model.StartPivotTool();
    EXPECT_TRUE(model.View().IsToolRunning());
    driver.Click(30, 40);
    EXPECT_TRUE(GeoVec3Equal(driver.View().GetCursorPosition(), P(30, 40)));
    EXPECT_FALSE(model.View().IsToolRunning());
    EXPECT_EQ(model.View().CurrentToolValues().label[0], gTextNumericMovex.Text())
        << "the select tool follows";
}

// A plane in the base plane (as plane creation makes one), turned a quarter about Z at
// (300, 300), holding a line through its origin from (-30, -30) to (60, 60) in its own
// coordinates, that is from (330, 270) to (240, 360). The line makes the plane's box reach its
// origin, where the plane offers the handle of its axes.
class PlaneScene : public ::testing::Test {
protected:
    PlaneScene() {
        model.BeginChange();
        a = model.AddObject(std::make_unique<GLine>(P(0, 0), P(50, 0), "A"));
        GeoAxes frame = GeoAxesFromXY(P(300, 300), gUnitY, GeoVec3{-1, 0, 0});
        model.BeginChange();
        plane = static_cast<GPlane*>(
            model.AddObjectToList(model.BasePlane(), std::make_unique<GPlane>(frame, "P")));
        model.BeginChange();
        inPlane = model.AddObjectToList(plane, std::make_unique<GLine>(P(-30, -30), P(60, 60), "in plane"));
        model.ModelBox();
        model.StartSelectTool(ToolMode::ThenSelect);
    }
    std::vector<GObject*> Selected() {
        std::vector<GObject*> objects;
        for (GObject* object = model.FirstSelected(); object; object = model.NextSelected())
            objects.push_back(object);
        return objects;
    }

    DocumentLikeModel model;
    HeadlessDriver driver{model};
    GObject* a = nullptr;
    GPlane* plane = nullptr;
    GObject* inPlane = nullptr;
};

TEST_F(PlaneScene, AClickOnAPlaneChangesNothing) {
    model.SetActivePlane(plane);
    model.StartSelectTool(ToolMode::ThenSelect);
    driver.Click(255, 345);
    ASSERT_EQ(Selected(), std::vector<GObject*>{inPlane});
    const GeoAxes frameBefore = plane->Frame();
    for (int modifiers : {0, HeadlessDriver::kShift, HeadlessDriver::kCtrl}) {
        SCOPED_TRACE(modifiers);
        driver.MoveTo(300, 300);
        ASSERT_FALSE(model.View().HitList().empty());
        ASSERT_EQ(model.View().HitList().front().hitObject, plane)
            << "the plane's origin is under the cursor";
        driver.Click(300, 300, modifiers);
        EXPECT_EQ(Selected(), std::vector<GObject*>{inPlane});
        // A drag on the active plane moves nothing either.
        driver.Drag(300, 300, 320, 280, modifiers);
        EXPECT_EQ(Selected(), std::vector<GObject*>{inPlane});
        EXPECT_TRUE(GeoVec3Equal(plane->Frame().origin, frameBefore.origin));
    }
}

TEST_F(PlaneScene, ThePlaneToolDragsAPlaneByItsOrigin) {
    model.StartPlaneTool();
    ASSERT_EQ(model.ActivePlane(), nullptr);
    const uint32_t undos = model.UndoCount();
    driver.Drag(300, 300, 350, 320);
    EXPECT_TRUE(GeoVec3Equal(plane->Frame().origin, P(350, 320)));
    EXPECT_TRUE(GeoVec3Equal(plane->Frame().xAxis, gUnitY)) << "the origin handle only moves the plane";
    EXPECT_EQ(model.UndoCount(), undos + 1);
}

TEST_F(PlaneScene, ADoubleClickWorksInThePlaneSeenAlongItsNormal) {
    driver.DoubleClick(255, 345);
    ASSERT_EQ(model.ActivePlane(), plane);
    EXPECT_EQ(model.CurrentObject(), inPlane);
    EXPECT_TRUE(GeoVec3Equal(model.WorkingFrame().origin, P(300, 300)));
    // The view shows the plane in its own coordinates: the line's box in the view is its box in
    // the plane.
    model.ModelBox();
    const GBox2 box = inPlane->GetCachedBox();
    EXPECT_NEAR(box.xmin, -30.0, 0.1);
    EXPECT_NEAR(box.ymin, -30.0, 0.1);
    EXPECT_NEAR(box.xmax, 60.0, 0.1);
    EXPECT_NEAR(box.ymax, 60.0, 0.1);

    model.Enter3DMode();
    EXPECT_EQ(model.ActivePlane(), nullptr);
    EXPECT_TRUE(model.HasNoActivePlane());
}

// An operator as far as the container is concerned: a point with the operator role.
class FakeOperator : public GPoint {
public:
    using GPoint::GPoint;
    std::unique_ptr<GObject> Clone() const override {
        return std::unique_ptr<GObject>(new FakeOperator(*this));
    }
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::Operator); }
};

class EditingModel : public GKernova {
public:
    explicit EditingModel(std::shared_ptr<const GKernovaServices> services = nullptr)
        : GKernova(std::move(services)) {}
    int answer = 0;
    int EditObject(std::unique_ptr<GObject>& object) override {
        if ((answer & 1) != 0)
            object->SetName("edited");
        return answer;
    }
};

TEST(EditObjectById, TheDialogsOperatorChoiceReachesTheObjectThatStays) {
    struct Case {
        const char* what;
        int answer;
        bool replaced;   // the edited clone took the object's place
        bool switchedOn; // the operator was switched on
        int choiceBits;  // what the operators' choice hook received (0: not called)
    };
    const Case cases[] = {
        {"changed, with a choice", 1 | 8, true, false, 8},
        {"changed, no choice", 1, true, false, 0},
        {"confirmed unchanged, with a choice", 2 | 16, false, true, 16},
        {"cancelled", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GObject* chosenFor = nullptr;
        int chosenBits = 0;
        auto services = std::make_shared<GKernovaServices>();
        services->SetOperatorDisplayChoice([&](GObject& target, int bits) {
            chosenFor = &target;
            chosenBits = bits;
        });
        EditingModel model(services);
        model.BeginChange();
        GObject* object = model.AddObject(std::make_unique<FakeOperator>(P(1, 2), "op"));
        object->SetOn(false);
        const uint64_t id = object->GetId();
        const uint32_t undos = model.UndoCount();
        model.answer = c.answer;
        EXPECT_EQ(model.EditObjectById(id), c.answer);
        GObject* now = model.FindObjectById(id);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->Name() == "edited", c.replaced);
        EXPECT_EQ(model.UndoCount(), undos + (c.replaced ? 1u : 0u));
        EXPECT_EQ(now->IsOn(), c.switchedOn);
        EXPECT_EQ(chosenBits, c.choiceBits);
        EXPECT_EQ(chosenFor, c.choiceBits != 0 ? now : nullptr);
    }
}

// A container made without the operators' hook still applies what it can of the dialog: the
// operator is switched on, and nothing else happens.
TEST(EditObjectById, WithoutTheOperatorsHookTheChoiceIsLeftOut) {
    EditingModel model;
    model.BeginChange();
    GObject* object = model.AddObject(std::make_unique<FakeOperator>(P(1, 2), "op"));
    object->SetOn(false);
    model.answer = 2 | 16;
    EXPECT_EQ(model.EditObjectById(object->GetId()), 2 | 16);
    EXPECT_TRUE(object->IsOn());
}

} // namespace
