// The undo store: reset, storing states, undo and redo, the capacity and the states kept.
#include "model/GStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "kernel/GeoAxes.h"
#include "model/GImage.h"
#include "model/GLink.h"
#include "model/GObjectRecord.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GPointlist.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "model/GSpline.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/TestTextStream.h"

namespace {

// The names of the live model's children, in order: what the user sees of the model here.
std::vector<std::string> LiveNames(const GStore& store) {
    std::vector<std::string> names;
    for (const GObject* child = store.LiveRoot()->FirstChild(); child; child = child->Next())
        names.push_back(child->GetName());
    return names;
}

void AddNamed(FakeModelContainer& container, std::string name) {
    container.Edit(
        [&](GRoot& root) { root.InsertOwnedAfter(std::make_unique<TestLeaf>(name))->NewId(false); });
}

TEST(GStore, ResetGivesOneStateAndAPendingChange) {
    FakeModelContainer container;
    GStore& store = container.store;
    EXPECT_EQ(store.StateCount(), 1);
    EXPECT_EQ(store.LiveRoot()->GetName(), "Modell");
    EXPECT_EQ(store.LiveRoot()->GetId(), 1u);
    EXPECT_TRUE(store.LiveRoot()->HasFlag(GOF_FIXED));
    EXPECT_EQ(store.LiveRoot()->Container(), &container);
    EXPECT_EQ(store.UndoCount(), 0u);
    EXPECT_EQ(store.RedoCount(), 0u);
    EXPECT_TRUE(store.IsChangePending());
    store.StoreState();
    EXPECT_FALSE(store.IsChangePending());
    // The first state and the second are the same empty model; only the reachable one stays.
    EXPECT_EQ(store.StateCount(), 1);
}

TEST(GStore, ResetStartsTheCounterAboveZero) {
    const uint64_t saved = gNextObjectId;
    gNextObjectId = 0;
    FakeModelContainer container;
    EXPECT_EQ(gNextObjectId, 2u);
    gNextObjectId = saved;
}

TEST(GStore, UndoAndRedoWalkTheHistory) {
    FakeModelContainer container;
    AddNamed(container, "a");
    AddNamed(container, "b");
    AddNamed(container, "c");
    GStore& store = container.store;
    EXPECT_EQ(store.UndoCount(), 3u);

    store.Undo(); // stores the pending "c" first
    EXPECT_EQ(LiveNames(store), (std::vector<std::string>{"a", "b"}));
    store.Undo();
    store.Undo();
    EXPECT_EQ(LiveNames(store), (std::vector<std::string>{}));
    EXPECT_EQ(store.UndoCount(), 0u);
    store.Undo(); // nothing left to undo
    EXPECT_EQ(store.RedoCount(), 3u);

    store.Redo();
    store.Redo();
    store.Redo();
    EXPECT_EQ(LiveNames(store), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(store.RedoCount(), 0u);
    store.Redo(); // nothing to redo: the model stays
    EXPECT_EQ(LiveNames(store), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(GStore, NewChangeAfterUndoDropsTheRedoStates) {
    FakeModelContainer container;
    AddNamed(container, "a");
    AddNamed(container, "b");
    container.store.Undo();
    EXPECT_EQ(container.store.RedoCount(), 1u);
    AddNamed(container, "x");
    EXPECT_EQ(container.store.RedoCount(), 0u);
    // Nothing to redo: the pending change "x" stays in the live model.
    container.store.Redo();
    EXPECT_EQ(LiveNames(container.store), (std::vector<std::string>{"a", "x"}));
    container.store.Undo();
    EXPECT_EQ(LiveNames(container.store), (std::vector<std::string>{"a"}));
}

TEST(GStore, CapacityFiftyAfterSixtyEditsAllowsExactlyFiftyUndos) {
    FakeModelContainer container;
    GStore& store = container.store;
    ASSERT_EQ(store.Capacity(), 50u);
    for (int i = 0; i < 60; ++i)
        AddNamed(container, "e" + std::to_string(i));
    store.StoreState();
    EXPECT_EQ(store.StatesBeforeCurrent(), 50);
    EXPECT_EQ(store.StateCount(), 51);
    int undos = 0;
    while (store.UndoCount() > 0) {
        store.Undo();
        ++undos;
    }
    EXPECT_EQ(undos, 50);
    EXPECT_EQ(store.LiveRoot()->ChildCount(), 10); // edits 0..9 are beyond reach
    EXPECT_EQ(store.RedoCount(), 50u);
}

TEST(GStore, OnlyReachableStatesAreKept) {
    FakeModelContainer container;
    GStore& store = container.store;
    store.SetCapacity(3);
    for (int i = 0; i < 10; ++i) {
        AddNamed(container, "e" + std::to_string(i));
        // Never more states than undo can reach, the current one and the redo states.
        EXPECT_LE(store.StatesBeforeCurrent(), static_cast<int>(store.UndoCount()));
        EXPECT_EQ(store.StateCount(), store.StatesBeforeCurrent() + 1 + static_cast<int>(store.RedoCount()));
    }
    store.Undo();
    store.Undo();
    EXPECT_EQ(store.StatesBeforeCurrent(), static_cast<int>(store.UndoCount()));
    EXPECT_EQ(store.StateCount(), store.StatesBeforeCurrent() + 1 + static_cast<int>(store.RedoCount()));
}

TEST(GStore, IdsAndLinksResolveAfterUndoAndRedo) {
    FakeModelContainer container;
    uint64_t targetId = 0;
    container.Edit([&](GRoot& root) {
        GObject* target = root.InsertOwnedAfter(std::make_unique<TestLeaf>("A"));
        targetId = target->NewId(false);
        root.InsertOwnedAfter(GLinkMakeTo(*target));
    });
    uint64_t linkId = container.store.LiveRoot()->LastChild()->GetId();
    AddNamed(container, "later");
    container.store.Undo();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "after undo" : "after redo");
        GRoot* live = container.store.LiveRoot();
        GObject* target = live->FindById(targetId);
        auto* link = dynamic_cast<GLink*>(live->FindById(linkId));
        ASSERT_NE(target, nullptr);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Target(), target);
        EXPECT_EQ(link->GetName(), "->A");
        container.store.Redo();
    }
}

TEST(GStore, StatesCarryNoSelection) {
    FakeModelContainer container;
    AddNamed(container, "a");
    container.Edit([](GRoot& root) { root.FirstChild()->SetSelectionMark(1); });
    AddNamed(container, "b");
    container.store.Undo();
    EXPECT_EQ(container.store.LiveRoot()->FirstChild()->SelectionMark(), 0u);
}

// The same in a large model, where undo restores only the part of the root's children that the
// step changed: a selected object elsewhere loses its mark all the same.
TEST(GStore, StatesCarryNoSelectionAlsoFarFromTheChange) {
    FakeModelContainer container;
    container.Edit([&](GRoot& root) {
        for (int i = 0; i < 1000; ++i)
            root.InsertOwnedAfter(std::make_unique<TestLeaf>("n" + std::to_string(i)));
    });
    container.Edit([&](GRoot& root) { root.LastChild()->SetName("renamed"); });
    container.store.StoreState();
    container.store.LiveRoot()->FirstChild()->SetSelectionMark(1);
    container.store.Undo();
    const GObject* first = container.store.LiveRoot()->FirstChild();
    EXPECT_EQ(first->GetName(), "n0");
    EXPECT_EQ(first->SelectionMark(), 0u);
    EXPECT_EQ(container.store.LiveRoot()->LastChild()->GetName(), "n999");
}

TEST(GStore, RecordingClearsCleanAndModelMarksStopBelowTheStore) {
    FakeModelContainer container;
    GStore& store = container.store;
    store.SetClean(true);
    AddNamed(container, "a");
    store.ClearModified();
    EXPECT_FALSE(store.IsClean());
    EXPECT_TRUE(store.LiveRoot()->HasState(GSF_MODIFIED));
    store.LiveRoot()->PropagateModified();
    store.CurrentState()->PropagateModified();
    EXPECT_FALSE(store.HasState(GSF_MODIFIED));
}

TEST(GStore, CloneCopiesTheWholeHistory) {
    FakeModelContainer container;
    AddNamed(container, "a");
    AddNamed(container, "b");
    container.store.StoreState();
    std::unique_ptr<GObject> copy = container.store.Clone();
    auto* store = static_cast<GStore*>(copy.get());
    EXPECT_EQ(store->StateCount(), container.store.StateCount());
    EXPECT_EQ(store->UndoCount(), container.store.UndoCount());
    ASSERT_NE(store->CurrentState(), nullptr);
    EXPECT_EQ(store->CurrentState()->Parent(), store);
    store->Undo();
    EXPECT_EQ(LiveNames(*store), (std::vector<std::string>{"a"}));
    EXPECT_EQ(LiveNames(container.store), (std::vector<std::string>{"a", "b"}));
}

// A leaf that counts how often it was copied.
class CountedLeaf : public TestLeaf {
public:
    using TestLeaf::TestLeaf;
    std::unique_ptr<GObject> Clone() const override {
        ++copies;
        return std::unique_ptr<GObject>(new CountedLeaf(*this));
    }
    static inline int copies = 0;

private:
    CountedLeaf(const CountedLeaf& other) = default;
};

std::vector<std::string> ListNames(const GObject& list) {
    std::vector<std::string> names;
    for (const GObject* child = list.FirstChild(); child; child = child->Next())
        names.push_back(child->GetName());
    return names;
}

// States share the copies of the objects an edit did not touch: storing the state after an edit
// of one leaf among a thousand copies that leaf alone, and after an insertion nothing but the new
// leaf, while undo and redo still give back each whole model.
TEST(GStore, AStateStoresOnlyWhatTheEditTouched) {
    FakeModelContainer container;
    GStore& store = container.store;
    GList* list = nullptr;
    container.Edit([&](GRoot& root) {
        list = static_cast<GList*>(root.InsertOwnedAfter(std::make_unique<TestList>("many")));
        for (int i = 0; i < 1000; ++i)
            list->InsertOwnedAfter(std::make_unique<CountedLeaf>("n" + std::to_string(i)));
    });
    store.StoreState();
    const std::vector<std::string> before = ListNames(*list);

    CountedLeaf::copies = 0;
    container.Edit([&](GRoot&) {
        GObject* leaf = list->FirstChild();
        for (int i = 0; i < 500; ++i)
            leaf = leaf->Next();
        leaf->SetName("renamed");
    });
    store.StoreState();
    EXPECT_EQ(CountedLeaf::copies, 1);

    CountedLeaf::copies = 0;
    container.Edit(
        [&](GRoot&) { list->InsertOwnedAfter(std::make_unique<CountedLeaf>("new"), list->FirstChild()); });
    store.StoreState();
    EXPECT_EQ(CountedLeaf::copies, 1);
    std::vector<std::string> newest = ListNames(*list);

    store.Undo();
    store.Undo();
    EXPECT_EQ(ListNames(*store.LiveRoot()->FirstChild()), before);
    store.Redo();
    store.Redo();
    EXPECT_EQ(ListNames(*store.LiveRoot()->FirstChild()), newest);
}

// The state keeps the current object of the model as it was stored, found again by id.
TEST(GStore, UndoAndRedoBringBackTheCurrentObject) {
    FakeModelContainer container;
    AddNamed(container, "a");
    AddNamed(container, "b");
    const uint64_t a = container.store.LiveRoot()->FirstChild()->GetId();
    const uint64_t b = container.store.LiveRoot()->LastChild()->GetId();
    container.Edit([&](GRoot& root) { root.SetCurrentObject(root.FirstChild()); });
    container.Edit([&](GRoot& root) { root.SetCurrentObject(root.LastChild()); });
    container.store.Undo();
    ASSERT_NE(container.store.LiveRoot()->CurrentObject(), nullptr);
    EXPECT_EQ(container.store.LiveRoot()->CurrentObject()->GetId(), a);
    container.store.Redo();
    ASSERT_NE(container.store.LiveRoot()->CurrentObject(), nullptr);
    EXPECT_EQ(container.store.LiveRoot()->CurrentObject()->GetId(), b);
    EXPECT_EQ(container.store.LiveRoot()->CurrentObject(), container.store.LiveRoot()->LastChild());
}

std::string RecordOf(GObject& object, GModelContainer& container) {
    TestTextStream stream;
    object.WriteRecord(stream.get(), &container, kCurrentFileVersion);
    return stream.Contents();
}

// Each class's own setters mark the object changed, so that the state stored after a change in
// place holds the change: undo gives back the record written before it, redo the record written
// after it. A setter that changed its fields unmarked would bring back the old object on redo.
TEST(GStore, ChangesInPlaceOfEachClassComeBackWithRedo) {
    const std::vector<GeoVec3> points{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {8, 5, 0}};
    struct Case {
        const char* what;
        std::function<std::unique_ptr<GObject>()> make;
        std::function<void(GObject&)> change;
    };
    const Case cases[] = {
        {"point position",
         [] {
             return std::make_unique<GPoint>(GeoVec3{1, 2, 0}, "p");
         },
         [](GObject& o) {
             static_cast<GPoint&>(o).SetPoint({5, 6, 0});
         }},
        {"polyline vertex", [&] { return std::make_unique<GPolyline>(points, "pl"); },
         [](GObject& o) {
             static_cast<GPolyline&>(o).SetPoint(1, {4, 2, 0});
         }},
        {"spline control point", [&] { return std::make_unique<GSpline>(points, 0, "sp"); },
         [](GObject& o) {
             static_cast<GSpline&>(o).SetPoint(2, {5, 4, 0});
         }},
        {"point list", [&] { return std::make_unique<GPointlist>(points, "ps"); },
         [&](GObject& o) { static_cast<GPointlist&>(o).SetPoints(std::span(points).first(2)); }},
        {"picture opacity",
         [] { return std::make_unique<GImage>(GeoAxesInitIdentity(), 10.0, "a.png", "im"); },
         [](GObject& o) { static_cast<GImage&>(o).SetOpacity(0.25); }},
        {"picture placed",
         [] { return std::make_unique<GImage>(GeoAxesInitIdentity(), 10.0, "a.png", "im"); },
         [](GObject& o) {
             static_cast<GImage&>(o).SetFrame(GeoAxesInitAt({3, 1, 0}));
         }},
        {"plane frame", [] { return std::make_unique<GPlane>(GeoAxesInitIdentity(), "pn"); },
         [](GObject& o) {
             static_cast<GPlane&>(o).SetFrame(GeoAxesInitAt({7, 7, 0}));
         }},
        {"link target", [] { return std::make_unique<GLink>(uint64_t{12345}); },
         [](GObject& o) { static_cast<GLink&>(o).SetTargetId(987654); }},
        {"pen and layer",
         [] {
             return std::make_unique<GPoint>(GeoVec3{1, 2, 0}, "p");
         },
         [](GObject& o) {
             o.SetColour(GColour(10, 20, 30, 1));
             o.SetLayer(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeModelContainer container;
        uint64_t id = 0;
        container.Edit([&](GRoot& root) { id = root.InsertOwnedAfter(c.make())->NewId(false); });
        const std::string before = RecordOf(*container.store.LiveRoot()->FindById(id), container);
        container.Edit([&](GRoot& root) { c.change(*root.FindById(id)); });
        const std::string after = RecordOf(*container.store.LiveRoot()->FindById(id), container);
        ASSERT_NE(before, after);
        container.store.Undo();
        EXPECT_EQ(RecordOf(*container.store.LiveRoot()->FindById(id), container), before);
        container.store.Redo();
        EXPECT_EQ(RecordOf(*container.store.LiveRoot()->FindById(id), container), after);
    }
}

} // namespace

std::vector<GObject*> Children(const GObject& list) {
    std::vector<GObject*> children;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        children.push_back(child);
    return children;
}

// Undo and redo restore the live model in place: every object that equals its copy in the
// state reached stays the same object (its boxes, caches and index entries with it), and only
// the objects the step touched are deleted or built anew. Lists above a change are restored in
// place too, so that the objects beside the change in a sublist stay as well.
TEST(GStore, UndoAndRedoKeepTheObjectsTheStepDidNotTouch) {
    struct Step {
        const char* what;
        size_t touched; // the child the step changes or removes; none for an insertion
        std::function<void(GList& list, const std::vector<GObject*>& children)> change;
    };
    constexpr size_t kNone = SIZE_MAX;
    const Step steps[] = {
        {"rename one leaf", 120,
         [](GList&, const std::vector<GObject*>& children) { children[120]->SetName("x"); }},
        {"rename a leaf in the sublist", kNone,
         [](GList& list, const std::vector<GObject*>&) { list.LastChild()->LastChild()->SetName("x"); }},
        {"insert a leaf in the middle", kNone,
         [](GList& list, const std::vector<GObject*>& children) {
             list.InsertOwnedAfter(std::make_unique<TestLeaf>("new"), children[200]);
         }},
        {"delete a leaf", 7,
         [](GList& list, const std::vector<GObject*>& children) {
             static_cast<void>(list.Unlink(children[7]));
         }},
        {"move a leaf to the front", 250,
         [](GList& list, const std::vector<GObject*>& children) {
             list.MoveChildBefore(children[250], list.FirstChild());
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        FakeModelContainer container;
        GStore& store = container.store;
        const auto live = [&] { return static_cast<GList*>(store.LiveRoot()->FirstChild()); };
        container.Edit([&](GRoot& root) {
            auto* list = static_cast<GList*>(root.InsertOwnedAfter(std::make_unique<TestList>("many")));
            list->NewId(false);
            for (int i = 0; i < 300; ++i)
                list->InsertOwnedAfter(std::make_unique<TestLeaf>("n" + std::to_string(i)))->NewId(false);
            auto* inner = static_cast<GList*>(list->InsertOwnedAfter(std::make_unique<TestList>("inner")));
            inner->NewId(false);
            for (int i = 0; i < 3; ++i)
                inner->InsertOwnedAfter(std::make_unique<TestLeaf>("i" + std::to_string(i)))->NewId(false);
        });
        store.StoreState();
        const std::vector<GObject*> before = Children(*live());
        const std::vector<std::string> namesBefore = ListNames(*live());
        GObject* innerFirst = live()->LastChild()->FirstChild();

        container.Edit([&](GRoot&) { step.change(*live(), before); });
        store.StoreState();
        const std::vector<GObject*> after = Children(*live());
        const std::vector<std::string> namesAfter = ListNames(*live());
        container.forgotten.clear();

        store.Undo();
        ASSERT_EQ(ListNames(*live()), namesBefore);
        EXPECT_EQ(ListNames(*live()->LastChild()), (std::vector<std::string>{"i0", "i1", "i2"}));
        const std::vector<GObject*> undone = Children(*live());
        // The sublist is the last child: restored in place, a new object holding the old leaves.
        for (size_t i = 0; i + 1 < before.size(); ++i) {
            if (i != step.touched) {
                EXPECT_EQ(undone[i], before[i]) << "child " << i << " was built again by undo";
            }
        }
        EXPECT_EQ(live()->LastChild()->FirstChild(), innerFirst)
            << "the sublist's first leaf was built again";
        for (const GObject* gone : container.forgotten) {
            for (size_t i = 0; i + 1 < before.size(); ++i) {
                EXPECT_TRUE(i == step.touched || gone != before[i])
                    << "untouched child " << i << " was forgotten";
            }
        }

        store.Redo();
        ASSERT_EQ(ListNames(*live()), namesAfter);
        const std::vector<GObject*> redone = Children(*live());
        for (size_t i = 0; i + 1 < after.size(); ++i) {
            if (std::find(undone.begin(), undone.end(), after[i]) != undone.end()) {
                EXPECT_EQ(redone[i], after[i]) << "child " << i << " was built again by redo";
            }
        }
    }
}

namespace {

// The model as text: name and id of every object, the children of a list in brackets. Marks
// are left out: stored states never show a selection.
void DumpInto(const GObject& object, std::string& text) {
    text += object.GetName() + "#" + std::to_string(object.GetId());
    if (!object.FirstChild())
        return;
    text += "[";
    for (const GObject* child = object.FirstChild(); child; child = child->Next()) {
        DumpInto(*child, text);
        text += ",";
    }
    text += "]";
}

std::string Dump(const GObject& object) {
    std::string text;
    DumpInto(object, text);
    return text;
}

bool AnyMarked(const GObject& object) {
    if (object.SelectionMark() != 0)
        return true;
    for (const GObject* child = object.FirstChild(); child; child = child->Next())
        if (AnyMarked(*child))
            return true;
    return false;
}

// The objects of a live model, lists included, in tree order.
void Collect(GObject& object, std::vector<GObject*>& objects) {
    for (GObject* child = object.FirstChild(); child; child = child->Next()) {
        objects.push_back(child);
        Collect(*child, objects);
    }
}

} // namespace

// Undo and redo restore only what differs from the state reached, finding it from the changes
// noted since the live objects matched their stored copies. Seeded random edits of a large list
// with sublists (renames, insertions, deletions, moves, edits inside sublists), changes in place
// that no step records (as the modeler's view state makes them) and selection marks, between
// random undo and redo steps: after every step the live model equals the model as it was stored
// for the state reached, and shows no selection.
TEST(GStore, UndoAndRedoAfterSeededEditsAndUnrecordedChangesGiveTheStoredModel) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
        FakeModelContainer container;
        GStore& store = container.store;
        store.SetCapacity(1000);
        store.StoreState();
        // The model stored as each state, oldest first; `current` is the state the live model is.
        std::vector<std::string> stored{Dump(*store.LiveRoot())};
        int names = 0;
        const auto leaf = [&] {
            auto made = std::make_unique<TestLeaf>("n" + std::to_string(names++));
            made->NewId(false);
            return made;
        };
        container.Edit([&](GRoot& root) {
            auto* list = static_cast<GList*>(root.InsertOwnedAfter(std::make_unique<TestList>("many")));
            list->NewId(false);
            for (int i = 0; i < 1500; ++i) {
                if (i % 300 == 150) {
                    auto* inner =
                        static_cast<GList*>(list->InsertOwnedAfter(std::make_unique<TestList>("inner")));
                    inner->NewId(false);
                    for (int j = 0; j < 40; ++j)
                        inner->InsertOwnedAfter(leaf());
                } else {
                    list->InsertOwnedAfter(leaf());
                }
            }
            root.InsertOwnedAfter(leaf());
        });
        store.StoreState();
        stored.push_back(Dump(*store.LiveRoot()));
        size_t current = 1;

        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            std::vector<GObject*> objects;
            Collect(*store.LiveRoot(), objects);
            // Undone down to the empty model, only redo is left.
            const size_t kind = objects.empty() ? 7 : below(8);
            GObject* some = objects.empty() ? nullptr : objects[below(objects.size())];
            switch (kind) {
            case 0:
            case 1: { // an edit, stored at once
                container.Edit([&](GRoot&) {
                    auto* list = dynamic_cast<GList*>(some->Parent());
                    switch (below(4)) {
                    case 0:
                        some->SetName("r" + std::to_string(names++));
                        break;
                    case 1:
                        list->InsertOwnedAfter(leaf(), some);
                        break;
                    case 2:
                        if (!dynamic_cast<GList*>(some))
                            static_cast<void>(list->Unlink(some));
                        break;
                    default:
                        list->MoveChildBefore(some, list->FirstChild());
                        break;
                    }
                });
                store.StoreState();
                stored.resize(current + 1);
                stored.push_back(Dump(*store.LiveRoot()));
                current = stored.size() - 1;
                break;
            }
            case 2: // a change in place that no step records; the next step gives it up
                some->SetName("v" + std::to_string(names++));
                break;
            case 3: // a selection
                some->SetSelectionMark(1);
                break;
            case 4:
            case 5:
                if (store.UndoCount() > 0) {
                    --current;
                    store.Undo();
                    EXPECT_EQ(Dump(*store.LiveRoot()), stored[current]) << "after undo";
                    EXPECT_FALSE(AnyMarked(*store.LiveRoot())) << "after undo";
                }
                break;
            default:
                if (store.RedoCount() > 0) {
                    ++current;
                    store.Redo();
                    EXPECT_EQ(Dump(*store.LiveRoot()), stored[current]) << "after redo";
                    EXPECT_FALSE(AnyMarked(*store.LiveRoot())) << "after redo";
                }
                break;
            }
            if (HasFailure())
                return;
        }
    }
}
