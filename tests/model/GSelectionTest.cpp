// Selection entries, selecting by click and by window.
#include "model/GSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/model/ModelTestObjects.h"

namespace {

struct SelectionFixture {
    TestList plane{"plane", RoleBits(GObjectRole::Plane)};
    GSelectListBase selection;
    GList* group = nullptr;
    GObject* a = nullptr;
    GObject* b = nullptr;

    SelectionFixture() {
        group = static_cast<GList*>(plane.InsertOwnedAfter(std::make_unique<TestList>("group")));
        a = group->InsertOwnedAfter(std::make_unique<TestLeaf>("a"));
        b = plane.InsertOwnedAfter(std::make_unique<TestLeaf>("b"));
        a->SetCachedBox(GBox2FromCorners({0, 0, 0}, {1, 1, 0}));
        b->SetCachedBox(GBox2FromCorners({5, 5, 0}, {6, 6, 0}));
        group->GetBoxIn(GeoAxesInitIdentity());
    }
};

TEST(GSelection, DeletingTheEntryClearsTheObjectAndDeletingTheObjectTheEntry) {
    SelectionFixture f;
    f.b->Select(1, &f.selection, nullptr);
    ASSERT_NE(f.b->SelectionEntry(), nullptr);
    EXPECT_NE(f.b->SelectionMark(), 0u);
    delete f.b->SelectionEntry();
    EXPECT_EQ(f.b->SelectionMark(), 0u);
    EXPECT_EQ(f.b->SelectionEntry(), nullptr);
    EXPECT_TRUE(f.selection.IsEmpty());

    f.b->Select(1, &f.selection, nullptr);
    delete f.b;
    EXPECT_TRUE(f.selection.IsEmpty());
}

TEST(GSelection, ClickModesAndPlanes) {
    SelectionFixture f;
    f.b->Select(-1, &f.selection, nullptr);
    EXPECT_NE(f.selection.FindEntry(f.b), nullptr);
    f.b->Select(-1, &f.selection, nullptr);
    EXPECT_EQ(f.selection.FindEntry(f.b), nullptr);
    TestList otherPlane("other", RoleBits(GObjectRole::Plane));
    f.b->Select(1, &f.selection, &otherPlane);
    EXPECT_EQ(f.selection.FindEntry(f.b), nullptr);
    f.plane.Select(1, &f.selection, nullptr); // planes are never selected
    EXPECT_TRUE(f.selection.IsEmpty());
    f.b->SetFlags(GOF_FOREIGN_PLANE, true);
    f.b->Select(1, &f.selection, nullptr);
    EXPECT_TRUE(f.selection.IsEmpty());
}

TEST(GSelection, SelectingAListTakesOverItsChildrensEntries) {
    SelectionFixture f;
    f.a->Select(1, &f.selection, nullptr);
    ASSERT_NE(f.selection.FindEntry(f.a), nullptr);
    f.group->Select(1, &f.selection, nullptr);
    EXPECT_EQ(f.selection.FindEntry(f.a), nullptr);
    EXPECT_NE(f.selection.FindEntry(f.group), nullptr);
    EXPECT_NE(f.a->SelectionMark(), 0u); // marked through the list
    EXPECT_EQ(f.selection.ChildCount(), 1);
}

TEST(GSelection, WindowSelectsWhatLiesInside) {
    SelectionFixture f;
    SelectionBox box{&f.selection, GBox2FromCorners({-1, -1, 0}, {2, 2, 0}), 1};
    f.plane.SelectInRect(box);
    EXPECT_NE(f.selection.FindEntry(f.group), nullptr);
    EXPECT_EQ(f.selection.FindEntry(f.b), nullptr);
    box.mode = 0;
    f.plane.SelectInRect(box);
    EXPECT_TRUE(f.selection.IsEmpty());
    EXPECT_EQ(f.group->SelectionMark(), 0u);
}

TEST(SelectionBox, Tests) {
    SelectionBox box{nullptr, GBox2FromCorners({0, 0, 0}, {10, 10, 0}), 1};
    EXPECT_TRUE(box.Contains(GBox2FromCorners({0, 0, 0}, {10, 10, 0})));
    EXPECT_FALSE(box.Contains(GBox2FromCorners({5, 5, 0}, {11, 6, 0})));
    EXPECT_FALSE(box.Contains(GBox2{}));
    EXPECT_TRUE(box.Overlaps(GBox2FromCorners({10, 10, 0}, {11, 11, 0})));
    EXPECT_FALSE(box.Overlaps(GBox2{}));
    EXPECT_TRUE(box.ContainsPoint({10, 0, 0}));
    EXPECT_FALSE(box.ContainsPoint({10.001, 0, 0}));
}

} // namespace

namespace {

// Only objects directly in the record's plane are affected: b lies in the plane, a in a group
// inside it (still that plane), c in a nested plane.
TEST(SelectionBox, ApplyKeepsToTheRecordsPlane) {
    SelectionFixture f;
    GObject* nested =
        f.plane.InsertOwnedAfter(std::make_unique<TestList>("inner", RoleBits(GObjectRole::Plane)));
    GObject* c = static_cast<GList*>(nested)->InsertOwnedAfter(std::make_unique<TestLeaf>("c"));
    SelectionBox box;
    box.list = &f.selection;
    box.plane = &f.plane;
    for (GObject* object : {f.a, f.b, c})
        box.ApplyOwnMode(object, 0xFFFFFFFFu);
    EXPECT_NE(f.a->SelectionEntry(), nullptr);
    EXPECT_NE(f.b->SelectionEntry(), nullptr);
    EXPECT_EQ(c->SelectionEntry(), nullptr);
    EXPECT_EQ(c->SelectionMark(), 0u);
}

TEST(SelectionBox, InsidePolygonNeedsAllFourCorners) {
    const std::vector<GeoVec3> triangle{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    struct Row {
        const char* name;
        GBox2 window;
        bool inside;
    };
    const Row rows[] = {
        {"well inside", GBox2FromCorners({1, 1, 0}, {3, 3, 0}), true},
        {"one corner beyond the slanted edge", GBox2FromCorners({1, 1, 0}, {6, 6, 0}), false},
        {"corners on the edges count as inside", GBox2FromCorners({0, 0, 0}, {5, 5, 0}), true},
        {"empty window", GBox2{}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SelectionBox box;
        box.window = row.window;
        EXPECT_EQ(box.InsidePolygon(triangle), row.inside);
    }
}

} // namespace

namespace {

// Every object's mark, its entry field and the list agree: a marked object has exactly one
// entry in the list, that entry points back at it, and the list holds no other entries.
void ExpectEntriesInStep(const std::vector<GObject*>& objects, const GSelectListBase& selection) {
    int marked = 0;
    for (GObject* object : objects) {
        GSelection* entry = selection.FindEntry(object);
        ASSERT_EQ(entry != nullptr, object->SelectionMark() != 0u) << object->Name();
        ASSERT_EQ(entry, object->SelectionEntry()) << object->Name();
        if (entry) {
            ASSERT_EQ(entry->Target(), object);
            ++marked;
        }
    }
    for (GObject* child = selection.FirstChild(); child; child = child->Next()) {
        const auto* entry = dynamic_cast<const GSelection*>(child);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->Target(), nullptr);
        ASSERT_EQ(entry->Target()->SelectionEntry(), entry);
    }
    EXPECT_EQ(selection.ChildCount(), marked);
}

// A row of a thousand unit squares, one unit apart, taken through every way in and out of the
// selection: window, click toggle, click deselect, another list's entry, deletion while
// selected.
TEST(GSelection, ManyObjectsKeepEntriesAndObjectsInStep) {
    constexpr int kCount = 1000;
    TestList plane{"plane", RoleBits(GObjectRole::Plane)};
    GSelectListBase selection;
    std::vector<GObject*> objects;
    for (int i = 0; i < kCount; ++i) {
        GObject* object = plane.InsertOwnedAfter(std::make_unique<TestLeaf>("o" + std::to_string(i)));
        object->SetId(static_cast<uint64_t>(i + 1));
        object->SetCachedBox(GBox2FromCorners({2.0 * i, 0, 0}, {2.0 * i + 1, 1, 0}));
        objects.push_back(object);
    }

    // The first half by window.
    SelectionBox window{&selection, GBox2FromCorners({-0.5, -0.5, 0}, {kCount - 0.5, 1.5, 0}), 1};
    plane.SelectInRect(window);
    ExpectEntriesInStep(objects, selection);
    EXPECT_EQ(selection.ChildCount(), kCount / 2);

    // Every third object toggled: selected ones of the first half go, the others come in.
    for (int i = 0; i < kCount; i += 3)
        objects[static_cast<size_t>(i)]->Select(-1, &selection, nullptr);
    ExpectEntriesInStep(objects, selection);
    // Every fifth deselected, also those that were not selected.
    for (int i = 0; i < kCount; i += 5)
        objects[static_cast<size_t>(i)]->Select(0, &selection, nullptr);
    ExpectEntriesInStep(objects, selection);
    // Selecting again what is selected adds no second entry.
    const int before = selection.ChildCount();
    for (GObject* object : objects)
        if (object->SelectionEntry())
            object->Select(1, &selection, nullptr);
    EXPECT_EQ(selection.ChildCount(), before);
    ExpectEntriesInStep(objects, selection);

    // An entry in another list is not this list's entry for the object.
    GSelectListBase other;
    const auto unselectedAt = std::find_if(objects.begin(), objects.end(),
                                           [](GObject* object) { return !object->SelectionEntry(); });
    ASSERT_NE(unselectedAt, objects.end());
    GObject* unselected = *unselectedAt;
    other.AddEntry(unselected);
    EXPECT_EQ(selection.FindEntry(unselected), nullptr);
    EXPECT_NE(other.FindEntry(unselected), nullptr);
    other.DeleteAll();
    EXPECT_EQ(unselected->SelectionEntry(), nullptr);

    // Selected objects deleted: their entries go with them, the rest stay in step.
    std::vector<GObject*> kept;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i % 7 == 0 && objects[i]->SelectionEntry())
            delete objects[i];
        else
            kept.push_back(objects[i]);
    }
    ASSERT_LT(kept.size(), objects.size());
    ExpectEntriesInStep(kept, selection);

    // The window in clear mode empties the selection.
    window.window = GBox2FromCorners({-0.5, -0.5, 0}, {2.0 * kCount, 1.5, 0});
    window.mode = 0;
    plane.SelectInRect(window);
    EXPECT_TRUE(selection.IsEmpty());
    ExpectEntriesInStep(kept, selection);
}

} // namespace
