// The model root: current object by id, the image index and whole-model regeneration.
#include "model/GRoot.h"

#include <gtest/gtest.h>

#include "tests/model/ModelTestObjects.h"

namespace {

// A root whose model holds two images, one of them inside a group.
struct ImageFixture {
    FakeModelContainer container;
    // The store owns the root. The container must stay declared above this member, because members
    // are initialised in that order.
    GRoot* root = container.store.LiveRoot();
    GObject* loose = nullptr;
    GList* group = nullptr;
    GObject* nested = nullptr;

    ImageFixture() {
        loose = root->InsertOwnedAfter(std::make_unique<TestLeaf>("img1", RoleBits(GObjectRole::Image)));
        group = static_cast<GList*>(root->InsertOwnedAfter(std::make_unique<TestList>("g")));
        nested = group->InsertOwnedAfter(std::make_unique<TestLeaf>("img2", RoleBits(GObjectRole::Image)));
        root->InsertOwnedAfter(std::make_unique<TestLeaf>("not an image"));
        // Comes after the last insert, so the index covers the whole tree, including the image
        // inside the group.
        root->ResetImageIndex();
    }
};

TEST(GRootImages, IndexHoldsImagesInTreeOrder) {
    ImageFixture f;
    EXPECT_EQ(f.root->ImageIndex(), (std::vector<GObject*>{f.loose, f.nested}));
    // The first call returns the slot the image had, 0. The second finds nothing and returns the
    // size of the index, which is still 2 because a forgotten image leaves its slot behind.
    EXPECT_EQ(f.root->ForgetImage(f.loose), 0u);
    EXPECT_EQ(f.root->ForgetImage(f.loose), 2u); // absent now: the count
}

TEST(GRootImages, ObjectsLeavingTheTreeLeaveTheIndex) {
    ImageFixture f;
    // Deleting an owned child directly is allowed: it takes itself out of its parent. The slot of
    // the nested image turns null instead of closing up, so the loose image keeps position 0.
    delete f.group; // the nested image goes with it
    EXPECT_EQ(f.root->ImageIndex()[1], nullptr);
    // The object lives on in the returned pointer, yet its slot is cleared: leaving the tree
    // counts, not destruction.
    std::unique_ptr<GObject> detached = f.loose->Detach();
    EXPECT_EQ(f.root->ImageIndex()[0], nullptr);
}

TEST(GRootImages, ReplacedAndSwappedImagesLeaveTheIndex) {
    ImageFixture f;
    std::unique_ptr<GObject> old = f.root->ReplaceChildOwned(f.loose, std::make_unique<TestLeaf>("plain"));
    EXPECT_EQ(f.root->ImageIndex()[0], nullptr);
    TestList outside;
    // The nested image now belongs to a list outside the model and is still alive, so only the
    // swap itself can have removed it from the index.
    f.group->SwapChildren(outside);
    for (GObject* image : f.root->ImageIndex())
        EXPECT_NE(image, f.nested);
}

TEST(GRootCurrentObject, KeptByIdAndDroppedWhenItLeaves) {
    FakeModelContainer container;
    GRoot* root = container.store.LiveRoot();
    GObject* object = root->InsertOwnedAfter(std::make_unique<TestLeaf>("x"));
    // The root remembers the current object by id, so the object gets one before it is made
    // current.
    object->NewId(false);
    root->SetCurrentObject(object);
    EXPECT_EQ(root->CurrentObject(), object);
    std::unique_ptr<GObject> taken = root->Unlink(object);
    EXPECT_EQ(root->CurrentObject(), nullptr);
    // Unlinking drops the pointer but keeps the id. That is why UpdateCurrentObject can find the
    // object again once it is back in the tree.
    EXPECT_EQ(root->CurrentObjectId(), taken->GetId());
    root->InsertOwnedAfter(std::move(taken));
    EXPECT_EQ(root->UpdateCurrentObject(), object);
}

TEST(GRootCurrentObject, CloneFindsItsOwnCopy) {
    FakeModelContainer container;
    GRoot* root = container.store.LiveRoot();
    GObject* object = root->InsertOwnedAfter(std::make_unique<TestLeaf>("x"));
    object->NewId(false);
    root->SetCurrentObject(object);
    std::unique_ptr<GObject> copy = root->Clone();
    auto* copyRoot = static_cast<GRoot*>(copy.get());
    ASSERT_NE(copyRoot->CurrentObject(), nullptr);
    // The clone looks the id up in its own tree: same id, different object.
    EXPECT_NE(copyRoot->CurrentObject(), object);
    EXPECT_EQ(copyRoot->CurrentObject()->GetId(), object->GetId());
    EXPECT_EQ(copyRoot->Container(), &container);
    EXPECT_TRUE(copyRoot->HasFlag(GOF_FIXED));
}

TEST(GRootContainer, DeletingAnObjectOfTheLiveModelTellsTheContainer) {
    FakeModelContainer container;
    GRoot* root = container.store.LiveRoot();
    GObject* object = root->InsertOwnedAfter(std::make_unique<TestLeaf>("x"));
    container.current = object;
    delete object;
    EXPECT_EQ(container.current, nullptr);
    // A new object reaches the container through the root it was inserted under.
    EXPECT_EQ(GObjectKernova(root->InsertOwnedAfter(std::make_unique<TestLeaf>("y"))), &container);
}

TEST(GRootContainer, DeletingAGroupOfTheLiveModelTellsTheContainerAboutEveryDescendant) {
    FakeModelContainer container;
    GRoot* root = container.store.LiveRoot();
    auto* group = static_cast<GList*>(root->InsertOwnedAfter(std::make_unique<TestList>("g")));
    auto* inner = static_cast<GList*>(group->InsertOwnedAfter(std::make_unique<TestList>("inner")));
    GObject* leaf = inner->InsertOwnedAfter(std::make_unique<TestLeaf>("leaf"));
    container.current = leaf;
    // Cleared after the tree is built, so the count below covers the delete alone: group, inner
    // and leaf make 3.
    container.forgotten.clear();
    delete group;
    EXPECT_EQ(container.current, nullptr);
    EXPECT_EQ(container.forgotten.size(), 3u);
    EXPECT_TRUE(root->IsEmpty());
}

TEST(GRootContainer, DroppingAStoredStateTellsNobody) {
    FakeModelContainer container;
    container.Edit([](GRoot& root) { root.InsertOwnedAfter(std::make_unique<TestLeaf>("a")); });
    container.store.StoreState();
    // Emptied just before DeleteAll, so an entry found afterwards could only come from that call.
    container.forgotten.clear();
    container.store.DeleteAll();
    EXPECT_TRUE(container.forgotten.empty());
}

TEST(GRootRegenerate, ClearsMarksAndRebuildsTheIndex) {
    ImageFixture f;
    f.root->InvalidateAll();
    EXPECT_TRUE(f.nested->HasState(GSF_MODIFIED));
    EXPECT_TRUE(f.root->HasState(GSF_MODIFIED));
    f.root->RegenerateAll();
    EXPECT_FALSE(f.nested->HasState(GSF_MODIFIED));
    EXPECT_FALSE(f.root->HasState(GSF_MODIFIED));
    // Still the two images: the rebuild neither loses nor doubles an entry.
    EXPECT_EQ(f.root->ImageIndex().size(), 2u);
}

} // namespace
