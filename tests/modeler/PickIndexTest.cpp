// The pick index of large lists follows the edits of the model instead of being built again:
// after every edit the candidates it names for a box are exactly the children a walk over the
// list finds, last child first.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

constexpr uint32_t kAllSnapsAllKinds = 0x2FFFFFFF;
constexpr double kSide = 1000.0;

// What a pick of the list has to test: every child whose cached box meets the box, in the order
// the list's pick visits them.
std::vector<GObject*> WalkCandidates(const GList& list, const GBox2& box) {
    std::vector<GObject*> found;
    for (GObject* child = list.LastChild(); child; child = child->Previous())
        if (box.Intersects(child->GetCachedBox()))
            found.push_back(child);
    return found;
}

std::vector<GObject*> Children(const GList& list) {
    std::vector<GObject*> children;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        children.push_back(child);
    return children;
}

class PickIndexEdits : public ::testing::Test {
protected:
    PickIndexEdits() {
        model.View().AttachDevice(&device);
        device.SetPickSize(10.0);
        model.SetPickFilter(kAllSnapsAllKinds, 0);
    }

    double Coordinate() { return std::uniform_real_distribution<double>(0.0, kSide)(random); }

    std::unique_ptr<GObject> RandomCurve() {
        const double x = Coordinate();
        const double y = Coordinate();
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
            return std::make_unique<GArc>(GeoSegMakeArcXY(x, y, 3.0 + Coordinate() / 50.0, 0.0, 2.0), "A");
        return std::make_unique<GLine>(GeoVec3{x, y, 0}, GeoVec3{x + Coordinate() / 20.0, y + 4.0, 0}, "L");
    }

    GObject* AnyOf(const std::vector<GObject*>& objects) {
        return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)];
    }

    GBox2 RandomBox() {
        const double x = Coordinate();
        const double y = Coordinate();
        const double size = std::uniform_real_distribution<double>(1.0, 250.0)(random);
        return GBox2FromCorners({x, y, 0}, {x + size, y + size * 0.7, 0});
    }

    // Compares the index of the list with the walk for a few boxes.
    void ExpectIndexMatchesWalk(const GList& list, const char* name) {
        SCOPED_TRACE(name);
        for (int i = 0; i < 6; ++i) {
            const GBox2 box =
                i == 0 ? GBox2FromCorners({-50, -50, 0}, {kSide + 50, kSide + 50, 0}) : RandomBox();
            std::vector<GObject*> candidates;
            ASSERT_TRUE(model.PickCandidates(list, box, candidates))
                << "a list of 256 children or more is indexed";
            ASSERT_EQ(candidates, WalkCandidates(list, box));
        }
    }

    std::mt19937 random{20240611};
    SilentDevice device;
    GKernova model;
};

TEST_F(PickIndexEdits, CandidatesMatchAWalkAfterSeededEdits) {
    GPlane* plane = model.BasePlane();
    for (int i = 0; i < 500; ++i)
        plane->InsertOwnedAfter(RandomCurve());
    auto* group = static_cast<GGroup*>(plane->InsertOwnedAfter(std::make_unique<GGroup>("G")));
    group->NewId(false);
    const uint64_t groupId = group->GetId();
    for (int i = 0; i < 400; ++i)
        group->InsertOwnedAfter(RandomCurve());
    model.SetModified(true);
    model.ModelBox();
    ExpectIndexMatchesWalk(*plane, "built");

    enum Edit { Move, Delete, Insert, Replace, Reorder, CrossLists, Reverse, Turn, Undo, Redo, kEdits };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        plane = model.BasePlane();
        group = static_cast<GGroup*>(model.FindObjectById(groupId));
        ASSERT_NE(group, nullptr);
        const std::vector<GObject*> inPlane = Children(*plane);
        const std::vector<GObject*> inGroup = Children(*group);
        GList& target = std::bernoulli_distribution(0.5)(random) ? static_cast<GList&>(*plane) : *group;
        const std::vector<GObject*> candidates = &target == plane ? inPlane : inGroup;
        GObject* object = AnyOf(candidates);
        if (object == group)
            continue; // the group stays, so that both lists keep their hundreds of children
        switch (std::uniform_int_distribution<int>(0, kEdits - 1)(random)) {
        case Move:
            model.BeginChange();
            object->Move({Coordinate() / 10.0 - 50.0, Coordinate() / 10.0 - 50.0, 0});
            model.SetModified(true);
            break;
        case Delete:
            model.BeginChange();
            model.RemoveObject(object);
            break;
        case Insert:
            model.BeginChange();
            if (std::bernoulli_distribution(0.5)(random))
                model.InsertObjectAfter(RandomCurve(), object);
            else
                model.InsertObjectBefore(RandomCurve(), object);
            break;
        case Replace:
            model.BeginChange();
            model.ReplaceObject(object, RandomCurve());
            break;
        case Reorder:
            model.BeginChange();
            model.MoveObjectBefore(object, AnyOf(candidates));
            break;
        case CrossLists:
            model.BeginChange();
            model.MoveObjectAfter(object, AnyOf(&target == plane ? inGroup : inPlane));
            break;
        case Reverse:
            model.BeginChange();
            target.ReverseChildOrder();
            model.SetModified(true);
            break;
        case Turn:
            // Every cached box changes at once.
            device.SetViewFrame(std::bernoulli_distribution(0.5)(random) ? GeoAxesFromAngle(gOrigin, 0.3)
                                                                         : GeoAxesInitIdentity());
            break;
        case Undo:
            model.Undo();
            break;
        case Redo:
            model.Redo();
            break;
        default:
            break;
        }
        // Most edits are followed by the box pass of a redraw; some are picked with the boxes as
        // the edit left them.
        if (std::bernoulli_distribution(0.75)(random))
            model.ModelBox();
        plane = model.BasePlane();
        group = static_cast<GGroup*>(model.FindObjectById(groupId));
        ASSERT_NE(group, nullptr);
        ExpectIndexMatchesWalk(*plane, "plane");
        ExpectIndexMatchesWalk(*group, "group");
    }
}

// The program's own path: a line moved in a large plane is picked at its new place and no
// longer at its old one.
TEST_F(PickIndexEdits, MovedLineIsPickedAtItsNewPlace) {
    GPlane* plane = model.BasePlane();
    GObject* moved = nullptr;
    for (int i = 0; i < 400; ++i) {
        GObject* line = plane->InsertOwnedAfter(
            std::make_unique<GLine>(GeoVec3{i * 10.0, 0, 0}, GeoVec3{i * 10.0 + 5, 0, 0}, "L"));
        if (i == 100)
            moved = line;
    }
    model.SetModified(true);
    model.ModelBox();
    ASSERT_EQ(model.View().PickAt(1002.5, 1)->hitObject, moved);
    model.BeginChange();
    moved->Move({0, 500, 0});
    model.SetModified(true);
    model.ModelBox();
    EXPECT_EQ(model.View().PickAt(1002.5, 501)->hitObject, moved);
    EXPECT_NE(model.View().PickAt(1002.5, 1)->hitObject, moved);
}

// Undo and redo of that move: the step restores the plane in place, and the index follows the
// one line it replaced, which is picked where the step put it and nowhere else; the lines the
// step did not touch are still the objects the index holds.
TEST_F(PickIndexEdits, UndoneMoveIsPickedAtItsOldPlaceAndRedoneAtItsNew) {
    GPlane* plane = model.BasePlane();
    for (int i = 0; i < 400; ++i)
        plane
            ->InsertOwnedAfter(
                std::make_unique<GLine>(GeoVec3{i * 10.0, 0, 0}, GeoVec3{i * 10.0 + 5, 0, 0}, "L"))
            ->NewId(false);
    model.SetModified(true);
    model.ModelBox();
    GObject* neighbour = model.View().PickAt(992.5, 1)->hitObject;
    const uint64_t movedId = model.View().PickAt(1002.5, 1)->hitObject->GetId();
    model.BeginChange();
    model.FindObjectById(movedId)->Move({0, 500, 0});
    model.SetModified(true);
    model.ModelBox();
    ASSERT_EQ(model.View().PickAt(1002.5, 501)->hitObject->GetId(), movedId);

    struct Step {
        const char* what;
        void (GKernova::*step)();
        double at, away;
    };
    const Step steps[] = {{"undo", &GKernova::Undo, 1, 501}, {"redo", &GKernova::Redo, 501, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        (model.*step.step)();
        model.ModelBox();
        const PickHit* hit = model.View().PickAt(1002.5, step.at);
        ASSERT_TRUE(hit && hit->hitObject);
        EXPECT_EQ(hit->hitObject->GetId(), movedId);
        const PickHit* away = model.View().PickAt(1002.5, step.away);
        EXPECT_TRUE(!away || !away->hitObject || away->hitObject->GetId() != movedId);
        EXPECT_EQ(model.View().PickAt(992.5, 1)->hitObject, neighbour) << "an untouched line was built again";
        ExpectIndexMatchesWalk(*model.BasePlane(), "plane");
    }
}

} // namespace
