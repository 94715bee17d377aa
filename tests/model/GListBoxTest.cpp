// The boxes lists keep between calls: after any sequence of edits, transforms, record reads,
// undo and redo, every box of the model equals the box a fresh copy computes anew, and a list's
// box is the union of its children's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GObjectRecord.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRecordReader.h"
#include "model/GRoot.h"
#include "model/GStore.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/TestTextStream.h"

namespace {

::testing::AssertionResult SameBox(const char* what, const GBox2& kept, const GBox2& fresh) {
    if (kept.xmin == fresh.xmin && kept.xmax == fresh.xmax && kept.ymin == fresh.ymin &&
        kept.ymax == fresh.ymax)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << ": kept [" << kept.xmin << ", " << kept.xmax << "] x [" << kept.ymin << ", "
           << kept.ymax << "], computed anew [" << fresh.xmin << ", " << fresh.xmax << "] x [" << fresh.ymin
           << ", " << fresh.ymax << "]";
}

// Walks the live tree and its fresh copy side by side: the copy has computed every box anew.
// The boxes of objects that are not shown are those of their last showing, in both trees alike
// but for what a copy leaves out (an arc's centre box): they are not compared.
void ExpectSameBoxes(const GObject& kept, const GObject& fresh, const std::string& path, bool shown = true) {
    shown = shown && kept.IsDisplayed();
    if (shown) {
        EXPECT_TRUE(SameBox((path + " box").c_str(), kept.CachedBox(), fresh.CachedBox()));
        EXPECT_TRUE(SameBox((path + " cached box").c_str(), kept.GetCachedBox(), fresh.GetCachedBox()));
    }
    const GObject* freshChild = fresh.FirstChild();
    for (const GObject* child = kept.FirstChild(); child; child = child->Next()) {
        ASSERT_NE(freshChild, nullptr) << path << ": the copy has fewer children";
        ExpectSameBoxes(*child, *freshChild, path + "/" + child->GetName(), shown);
        freshChild = freshChild->Next();
    }
}

// A copy starts in the normal drawing mode and without an arc's centre box; the fresh copy
// takes the live tree's modes (a hidden object gives the empty box) and the boxes that hidden
// objects keep from their last showing (the children box of their list takes them in).
void CopyDrawModes(const GObject& kept, GObject& fresh) {
    fresh.SetDrawMode(kept.DrawMode());
    if (!kept.IsDisplayed())
        fresh.StoreBox(kept.GetCachedBox());
    GObject* freshChild = fresh.FirstChild();
    for (const GObject* child = kept.FirstChild(); child && freshChild; child = child->Next()) {
        CopyDrawModes(*child, *freshChild);
        freshChild = freshChild->Next();
    }
}

// A list's box is the union of the boxes its displayed children give.
void ExpectListIsUnion(GObject& list, const GeoAxes& frame) {
    GBox2 together;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        together.Union(child->GetBoxIn(frame));
    EXPECT_TRUE(SameBox(("union of " + list.GetName()).c_str(), list.CachedBox(), together));
}

void Collect(GObject& object, std::vector<GObject*>& objects, std::vector<GList*>& lists) {
    objects.push_back(&object);
    if (auto* list = dynamic_cast<GList*>(&object); list && !dynamic_cast<GPlane*>(list))
        lists.push_back(list);
    for (GObject* child = object.FirstChild(); child; child = child->Next())
        Collect(*child, objects, lists);
}

// Writes one object's record and reads it into another of the same class.
void CopyByRecord(GObject& from, GObject& into, const char* keyword) {
    TestTextStream stream;
    from.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    stream.Contents();
    ASSERT_TRUE(ExpectKeyword(stream.get(), keyword));
    into.ReadRecord(stream.get(), nullptr);
}

class RandomModel {
public:
    explicit RandomModel(uint32_t seed) : random_(seed) {}

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    size_t Index(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }

    std::unique_ptr<GObject> Leaf() {
        const double x = Uniform(-200, 200);
        const double y = Uniform(-200, 200);
        switch (Index(3)) {
        case 0:
            return std::make_unique<GLine>(GeoVec3{x, y, 0},
                                           GeoVec3{x + Uniform(-30, 30), y + Uniform(-30, 30), 0}, "line");
        case 1: {
            const double from = Uniform(-7, 7);
            return std::make_unique<GArc>(
                GeoSegMakeArcXY(x, y, Uniform(0.5, 40), from, from + Uniform(-6.3, 6.3)), "arc");
        }
        default:
            return std::make_unique<GPoint>(GeoVec3{x, y, 0}, "point");
        }
    }

    // Lists at the top and in a turned plane, each with leaves, and a few leaves at the top.
    void Build(GRoot& root) {
        for (int g = 0; g < 4; ++g) {
            auto* list = static_cast<GList*>(
                root.InsertOwnedAfter(std::make_unique<TestList>("g" + std::to_string(g))));
            for (int i = 0; i < 25; ++i)
                list->InsertOwnedAfter(Leaf());
        }
        GeoAxes frame = GeoAxesInitAt(GeoVec3{50, -20, 0});
        GeoAxesRotateAboutAxis(frame, 0.6, GeoGrd(GeoVec3{50, -20, 0}, gUnitZ));
        auto* plane = static_cast<GList*>(root.InsertOwnedAfter(std::make_unique<GPlane>(frame, "plane")));
        auto* inPlane = static_cast<GList*>(plane->InsertOwnedAfter(std::make_unique<TestList>("p")));
        for (int i = 0; i < 20; ++i)
            inPlane->InsertOwnedAfter(Leaf());
        for (int i = 0; i < 5; ++i)
            root.InsertOwnedAfter(Leaf());
    }

    // Lists at the top only, each with many leaves, so that a drawing of part of the view looks
    // their children up by where they are drawn.
    void BuildLongLists(GRoot& root, int lists, int leaves) {
        for (int g = 0; g < lists; ++g) {
            auto* list = static_cast<GList*>(
                root.InsertOwnedAfter(std::make_unique<TestList>("g" + std::to_string(g))));
            for (int i = 0; i < leaves; ++i)
                list->InsertOwnedAfter(Leaf());
        }
    }

    // One change of the kinds a user makes, to a random object.
    void Change(GRoot& root) {
        std::vector<GObject*> objects;
        std::vector<GList*> lists{&root};
        for (GObject* child = root.FirstChild(); child; child = child->Next())
            Collect(*child, objects, lists);
        if (objects.empty()) {
            root.InsertOwnedAfter(Leaf());
            return;
        }
        GObject& object = *objects[Index(objects.size())];
        GList& list = *lists[Index(lists.size())];
        const GeoVec3 at{Uniform(-100, 100), Uniform(-100, 100), 0};
        const size_t kind = Index(10);
        changes += std::to_string(kind) + " " + object.GetName() + " in " + list.GetName() + "; ";
        switch (kind) {
        case 0:
            object.Move({Uniform(-50, 50), Uniform(-50, 50), 0});
            break;
        case 1:
            object.Rotate(GeoGrd(at, gUnitZ), Uniform(-3, 3));
            break;
        case 2:
            object.Scale(at, Uniform(0.3, 2.5));
            break;
        case 3:
            object.Mirror(GeoGrd(at, GeoVec3{std::cos(at.x), std::sin(at.x), 0}));
            break;
        case 4:
            list.InsertOwnedAfter(Leaf(), list.FirstChild());
            break;
        case 5:
            if (auto* parent = dynamic_cast<GList*>(object.Parent()))
                static_cast<void>(parent->Unlink(&object));
            break;
        case 6:
            if (!dynamic_cast<GList*>(&object))
                list.MoveChildAfter(&object, list.LastChild());
            break;
        case 7:
            object.SetFlags(GOF_ON, !object.HasFlag(GOF_ON));
            break;
        case 8:
            object.SetDrawMode(object.DrawMode() == GDrawMode::DRAW_HIDDEN ? GDrawMode::DRAW_NORMAL
                                                                           : GDrawMode::DRAW_HIDDEN);
            break;
        default: {
            // A record read into an object of the same class: a line or an arc takes another's
            // geometry.
            GObject& other = *objects[Index(objects.size())];
            if (dynamic_cast<GLine*>(&object) && dynamic_cast<GLine*>(&other))
                CopyByRecord(other, object, "LINE");
            else if (dynamic_cast<GArc*>(&object) && dynamic_cast<GArc*>(&other))
                CopyByRecord(other, object, "ARC");
            break;
        }
        }
    }

    bool Chance(double p) { return Uniform(0, 1) < p; }

    // The changes since the boxes were last compared, for the message of a failure.
    std::string changes;

private:
    std::mt19937 random_;
};

} // namespace

// A list gathers again only the children changed since it last gathered its boxes; a child that
// defined a side of the union before its change makes it form the union anew. Several changes
// come between two boxes at times, and the frame changes at times.
TEST(GListBox, KeptBoxesEqualBoxesComputedAnewAfterRandomEditsUndoAndRedo) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FakeModelContainer container;
        GStore& store = container.store;
        RandomModel model(seed);
        container.Edit([&](GRoot& root) { model.Build(root); });
        GeoAxes frame = GeoAxesInitIdentity();
        for (int step = 0; step < 150; ++step) {
            if (model.Chance(0.12) && store.UndoCount() > 0) {
                store.Undo();
                model.changes += "undo; ";
            } else if (model.Chance(0.1) && store.RedoCount() > 0) {
                store.Redo();
                model.changes += "redo; ";
            } else {
                container.Edit([&](GRoot& root) { model.Change(root); });
            }
            if (model.Chance(0.6))
                continue;
            if (model.Chance(0.1))
                frame = GeoAxesInitAt(GeoVec3{model.Uniform(-10, 10), model.Uniform(-10, 10), 0});
            SCOPED_TRACE("changes since the last comparison: " + model.changes);
            model.changes.clear();
            GRoot& live = *store.LiveRoot();
            const GBox2 box = live.GetBoxIn(frame);
            const std::unique_ptr<GObject> fresh = live.Clone();
            CopyDrawModes(live, *fresh);
            const GBox2 freshBox = fresh->GetBoxIn(frame);
            ASSERT_TRUE(SameBox(("model box at step " + std::to_string(step)).c_str(), box, freshBox));
            ExpectSameBoxes(live, *fresh, "step " + std::to_string(step));
            ExpectListIsUnion(live, frame);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

namespace {

// Whether the call draws anything inside the area (bounds included): a line piece whose box
// meets it (with the MoveTo that starts it), a mark at a point in it.
std::vector<bool> CallsMeeting(const std::vector<DeviceCall>& calls, const GBox2& area) {
    const auto meets = [&](double x0, double y0, double x1, double y1) {
        return std::max(x0, x1) >= area.xmin && std::min(x0, x1) <= area.xmax &&
               std::max(y0, y1) >= area.ymin && std::min(y0, y1) <= area.ymax;
    };
    std::vector<bool> meeting(calls.size(), false);
    GeoVec3 current;
    size_t start = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        const DeviceCall& call = calls[i];
        switch (call.kind) {
        case CallKind::MoveTo:
            start = i;
            break;
        case CallKind::LineTo:
            if (meets(current.x, current.y, call.point.x, call.point.y))
                meeting[i] = meeting[start] = true;
            break;
        default:
            meeting[i] = meets(call.point.x, call.point.y, call.point.x, call.point.y);
            break;
        }
        current = call.point;
    }
    return meeting;
}

bool SameCall(const DeviceCall& a, const DeviceCall& b) {
    return a.kind == b.kind && a.point == b.point && a.pen.colour.Compare(b.pen.colour);
}

// Whether `part` is `whole` with some calls left out, none of those `keep` marks; otherwise what
// went wrong.
std::string SubsequenceFault(const std::vector<DeviceCall>& part, const std::vector<DeviceCall>& whole,
                             const std::vector<bool>& keep) {
    size_t at = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (at < part.size() && SameCall(part[at], whole[i]))
            ++at;
        else if (keep[i])
            return "call " + std::to_string(i) + " of the whole drawing, in the area, is left out";
    }
    if (at < part.size())
        return "call " + std::to_string(at) + " of the part's drawing is not the whole drawing's";
    return {};
}

} // namespace

// A drawing of part of the view leaves out only what lies apart from that part: after any
// sequence of edits, undo and redo (objects moved, inserted, unlinked, reordered, hidden), every
// line piece and mark that the whole drawing puts into the part is drawn, in the whole drawing's
// order, and nothing else but what the whole drawing draws; also where the lines, arcs and
// ellipses are culled by the part itself and everything else by the part grown by the reach of
// symbols.
TEST(GListBox, ADrawingOfPartOfTheViewDrawsAllTheWholeDrawingPutsThereAfterRandomEdits) {
    for (uint32_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FakeModelContainer container;
        GStore& store = container.store;
        RandomModel model(seed);
        container.Edit([&](GRoot& root) { model.BuildLongLists(root, 3, 150); });
        for (int step = 0; step < 120; ++step) {
            if (model.Chance(0.12) && store.UndoCount() > 0)
                store.Undo();
            else if (model.Chance(0.1) && store.RedoCount() > 0)
                store.Redo();
            else
                container.Edit([&](GRoot& root) { model.Change(root); });
            if (model.Chance(0.5))
                continue;
            GRoot& live = *store.LiveRoot();
            RecordingDevice device;
            live.GetBoxIn(device.GetViewFrame());
            live.Draw(device);
            const std::vector<DeviceCall> whole = device.calls;
            // Several parts one after the other, as hover changes draw them between two edits.
            for (int part = 0; part < 3; ++part) {
                const double x = model.Uniform(-240, 200);
                const double y = model.Uniform(-240, 200);
                GBox2 area;
                area.xmin = static_cast<float>(x);
                area.ymin = static_cast<float>(y);
                area.xmax = static_cast<float>(x + model.Uniform(5, 120));
                area.ymax = static_cast<float>(y + model.Uniform(5, 120));
                SCOPED_TRACE(testing::Message()
                             << "step " << step << ", area [" << area.xmin << ", " << area.xmax << "] x ["
                             << area.ymin << ", " << area.ymax << "]");
                device.Clear();
                device.SetDrawArea(area);
                live.Draw(device);
                device.SetDrawArea(std::nullopt);
                const std::vector<bool> meeting = CallsMeeting(whole, area);
                ASSERT_EQ(SubsequenceFault(device.calls, whole, meeting), "");
                ASSERT_LT(device.calls.size(), whole.size()) << "the part's drawing left nothing out";
                // The part grown by three mark units as the area of everything, the part itself
                // as the area of the objects that draw their pen and markers alone (or their pen
                // alone): still all the whole drawing puts into the part.
                GBox2 grown = area;
                grown.Grow(static_cast<float>(3.0 * device.GetMarkUnit()));
                device.Clear();
                device.SetDrawArea(grown, area);
                live.Draw(device);
                device.SetDrawArea(std::nullopt);
                ASSERT_EQ(SubsequenceFault(device.calls, whole, meeting), "") << "with the marker area";
                device.Clear();
                device.SetDrawArea(grown, grown, area);
                live.Draw(device);
                device.SetDrawArea(std::nullopt);
                ASSERT_EQ(SubsequenceFault(device.calls, whole, meeting), "") << "with the pen area";
            }
        }
    }
}
