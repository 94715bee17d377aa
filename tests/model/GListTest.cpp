// Child lists: insertion, moving, replacement, unlinking and deletion keep the tree consistent;
// the subtree operations, picking, check states and the nearest outline.
#include "model/GList.h"

#include <gtest/gtest.h>

#include "kernel/GeoKrs.h"
#include "model/GStore.h"
#include "model/LocalizedText.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Checks every link of the list's chain: neighbours point at each other, every child's parent
// is the list, first and last are the ends, and the chain holds exactly `names` in order.
void ExpectChain(const GList& list, std::vector<std::string> names) {
    // The names arrive by value and are compared as one vector at the end, so a failure prints
    // both orders in full instead of stopping at the first difference.
    std::vector<std::string> seen;
    // Starting from null makes the loop demand that the first child has no predecessor. After the
    // loop the same variable holds the last child visited, or still null for an empty list, which
    // is what LastChild() must then return.
    const GObject* previous = nullptr;
    for (const GObject* child = list.FirstChild(); child; child = child->Next()) {
        EXPECT_EQ(child->Parent(), &list) << child->GetName();
        EXPECT_EQ(child->Previous(), previous) << child->GetName();
        seen.push_back(child->GetName());
        previous = child;
    }
    EXPECT_EQ(list.LastChild(), previous);
    EXPECT_EQ(seen, names);
}

// The returned pointer is only borrowed: the list owns the leaf, so the pointer is good until the
// leaf is deleted, with its list or on its own.
GObject* Add(GList& list, std::string_view name) {
    return list.InsertOwnedAfter(std::make_unique<TestLeaf>(name));
}

// The cast down to GList holds because the object handed in is a TestList and the insertion
// returns that same object. With `roles` left at 0 the list has no role bits at all.
GList* AddList(GList& list, std::string_view name, uint32_t roles = 0) {
    return static_cast<GList*>(list.InsertOwnedAfter(std::make_unique<TestList>(name, roles)));
}

// Without a reference, "after" appends at the end and "before" puts the object at the front. The
// chain grows as b, then a b, a b c, a b c d, and finally front a b c d.
TEST(GListInsert, AfterAndBeforeWithReferences) {
    TestList list;
    GObject* b = Add(list, "b");
    list.InsertOwnedBefore(std::make_unique<TestLeaf>("a"), b);
    list.InsertOwnedAfter(std::make_unique<TestLeaf>("c"), b);
    list.InsertOwnedAfter(std::make_unique<TestLeaf>("d"));
    list.InsertOwnedBefore(std::make_unique<TestLeaf>("front"));
    ExpectChain(list, {"front", "a", "b", "c", "d"});
    EXPECT_EQ(list.ChildCount(), 5);
}

// A reference that is not a child here does not refuse the insertion. It is treated like a missing
// one: "after" goes to the back, "before" to the front, and the foreign object's own list plays no
// part.
TEST(GListInsert, ReferenceFromAnotherListMeansTheEnd) {
    TestList list;
    TestList other;
    GObject* foreign = Add(other, "x");
    Add(list, "a");
    list.InsertOwnedAfter(std::make_unique<TestLeaf>("after"), foreign);
    list.InsertOwnedBefore(std::make_unique<TestLeaf>("before"), foreign);
    ExpectChain(list, {"before", "a", "after"});
}

TEST(GListInsert, IntoOwnDescendantIsRefusedAndChangesNothing) {
    TestList top("top");
    GList* outer = AddList(top, "outer");
    GList* inner = AddList(*outer, "inner");
    Add(*inner, "leaf");
    // Building the tree has set the modified marks, so they are cleared here. Otherwise the check
    // at the end could not tell a refused move from one that touched the tree.
    top.ClearModified();
    // Each of these moves would close a loop in the parent links: outer holds inner, so inner
    // cannot hold outer, and outer cannot hold itself. A refusal is reported by a null return.
    EXPECT_EQ(inner->MoveChildAfter(outer), nullptr);
    EXPECT_EQ(inner->MoveChildBefore(outer), nullptr);
    EXPECT_EQ(outer->MoveChildAfter(outer), nullptr);
    EXPECT_EQ(inner->MoveChildAfter(&top), nullptr); // the top of the tree is an ancestor too
    EXPECT_EQ(inner->MoveChildAfter(nullptr), nullptr);
    EXPECT_EQ(inner->InsertOwnedAfter(std::unique_ptr<GObject>()), nullptr);
    ExpectChain(top, {"outer"});
    ExpectChain(*outer, {"inner"});
    ExpectChain(*inner, {"leaf"});
    EXPECT_FALSE(top.HasState(GSF_MODIFIED));

    // A refused free object stays with the caller.
    auto free = std::make_unique<TestLeaf>("free");
    EXPECT_NE(inner->InsertOwnedAfter(std::move(free)), nullptr);
    EXPECT_EQ(free, nullptr);
}

// A free object that a list refuses comes back to the caller alive (the sanitizers see a leak
// or a second delete): the caller can still use it and put it elsewhere.
TEST(GListInsert, RefusedFreeObjectIsHandedBackAliveAndTheListIsUnchanged) {
    auto ownedTop = std::make_unique<TestList>("top");
    TestList* top = ownedTop.get();
    GList* inner = AddList(*top, "inner");
    Add(*inner, "leaf");
    TestList owner("owner");
    auto embedded = std::make_unique<TestLeaf>("embedded");
    // An object with an owner has a parent without being in that parent's chain. A list must
    // therefore look at the parent, not at the neighbour links, to see that the object is not free
    // to be taken.
    embedded->SetOwner(&owner); // held by a non-list owner: not free
    struct Case {
        const char* name;
        std::unique_ptr<GObject>* object;
    };
    // The cases keep pointers to these two holders rather than the objects, so the loop can look
    // into the holder after each refused call and see that it still owns its object.
    std::unique_ptr<GObject> topHeld = std::move(ownedTop);
    std::unique_ptr<GObject> embeddedHeld = std::move(embedded);
    const Case cases[] = {
        {"the free top of the tree into its own descendant", &topHeld},
        {"an object its owner holds", &embeddedHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The address is noted before the calls because afterwards it is the only way to tell that
        // the holder still has the same object. std::move by itself empties nothing; the holder
        // becomes null only when a list really takes the object.
        GObject* const held = c.object->get();
        top->ClearModified();
        // The three ways of handing in an owned object are tried in turn on the same holder. The
        // second and third attempts mean something only because the one before gave the object
        // back.
        EXPECT_EQ(inner->InsertOwnedAfter(std::move(*c.object)), nullptr);
        EXPECT_EQ(inner->InsertOwnedBefore(std::move(*c.object), inner->FirstChild()), nullptr);
        EXPECT_EQ(inner->ReplaceChildOwned(inner->FirstChild(), std::move(*c.object)), nullptr);
        ASSERT_EQ(c.object->get(), held);
        ExpectChain(*inner, {"leaf"});
        ExpectChain(*top, {"inner"});
        EXPECT_FALSE(top->HasState(GSF_MODIFIED));
    }
    // The refusals must not cut the owner link either: the object still names the owner it had
    // before the loop.
    EXPECT_EQ(embeddedHeld->Parent(), &owner);
    // The handed-back top is whole and the caller may give it to another list.
    TestList other("other");
    // The top is refused by its own descendant but is welcome in an unrelated list. This time the
    // holder ends up empty, and the subtree below the top comes along unchanged.
    EXPECT_EQ(other.InsertOwnedAfter(std::move(topHeld)), top);
    EXPECT_EQ(topHeld, nullptr);
    ExpectChain(other, {"top"});
    ExpectChain(*inner, {"leaf"});
}

TEST(GListMove, ChildrenMovedBetweenListsKeepTheirOrderAndTakeTheNewParent) {
    TestList from("from");
    TestList to("to");
    GObject* a = Add(from, "a");
    GObject* b = Add(from, "b");
    GObject* c = Add(from, "c");
    Add(from, "d");
    GObject* x = Add(to, "x");
    Add(to, "y");
    // Each moved child goes after the one moved before it, as a selection is moved.
    GObject* placed = x;
    // The reference advances with each move: a goes after x, b after a, c after b. With x kept as
    // the reference throughout, the result would be x c b a y, the reverse of the selection.
    for (GObject* child : {a, b, c})
        placed = to.MoveChildAfter(child, placed);
    ASSERT_EQ(placed, c);
    ExpectChain(from, {"d"});
    ExpectChain(to, {"x", "a", "b", "c", "y"});
    // A free object is not a child of any list: it is refused and stays with its holder.
    auto free = std::make_unique<TestLeaf>("free");
    // MoveChildAfter takes a plain pointer and so cannot take over ownership. An object that has
    // no list yet has to come in through InsertOwnedAfter or InsertOwnedBefore.
    EXPECT_EQ(to.MoveChildAfter(free.get()), nullptr);
    EXPECT_EQ(free->Parent(), nullptr);
    ExpectChain(to, {"x", "a", "b", "c", "y"});
}

TEST(GListInsert, ChildOfAnotherListIsMovedAndBothAreMarked) {
    TestList from("from");
    TestList to("to");
    GObject* a = Add(from, "a");
    Add(from, "b");
    Add(to, "x");
    // Both lists were marked by the additions above. Clearing them here means that the marks found
    // after the move come from the move itself, which changes the source as well as the target.
    from.ClearModified();
    to.ClearModified();
    EXPECT_EQ(to.MoveChildBefore(a), a);
    ExpectChain(from, {"b"});
    ExpectChain(to, {"a", "x"});
    EXPECT_TRUE(from.HasState(GSF_MODIFIED));
    EXPECT_TRUE(to.HasState(GSF_MODIFIED));
}

TEST(GListInsert, MovingWithinTheSameList) {
    TestList list;
    GObject* a = Add(list, "a");
    GObject* b = Add(list, "b");
    Add(list, "c");
    // Moving a after b turns a b c into b a c: the child is first taken out and then linked in
    // again, so it never appears twice.
    list.MoveChildAfter(a, b);
    ExpectChain(list, {"b", "a", "c"});
    list.MoveChildAfter(a, a); // its own place as reference: it leaves first, then goes last
    ExpectChain(list, {"b", "c", "a"});
}

TEST(GListReplace, TakesThePlaceAndHandsBackTheOld) {
    TestList list;
    Add(list, "a");
    GObject* b = Add(list, "b");
    Add(list, "c");
    TestList other;
    // Unlink turns a child that the other list owned into a free object held by the caller, which
    // is the form in which a replacement has to be handed in.
    std::unique_ptr<GObject> x = other.Unlink(Add(other, "x"));
    std::unique_ptr<GObject> old = list.ReplaceChildOwned(b, std::move(x));
    ASSERT_EQ(old.get(), b);
    EXPECT_EQ(x, nullptr);
    // The old object comes back fully detached. Links left to a and c would let it reach into a
    // chain it no longer belongs to, or disturb that chain when it is deleted.
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(b->Next(), nullptr);
    EXPECT_EQ(b->Previous(), nullptr);
    ExpectChain(list, {"a", "x", "c"});
    ExpectChain(other, {});
}

TEST(GListReplace, RefusalsChangeNothing) {
    TestList top("top");
    GList* list = AddList(top, "list");
    GObject* a = Add(*list, "a");
    GObject* b = Add(*list, "b");
    TestList other;
    GObject* foreign = Add(other, "f");
    auto free = std::make_unique<TestLeaf>("free");
    // The same free object is offered here and again with a null old child, so it must survive the
    // first refusal for the second one to be a real attempt.
    EXPECT_EQ(list->ReplaceChildOwned(foreign, std::move(free)), nullptr); // not a child here
    EXPECT_EQ(list->ReplaceChildOwned(a, std::unique_ptr<GObject>()), nullptr);
    EXPECT_EQ(list->ReplaceChildOwned(nullptr, std::move(free)), nullptr);
    ExpectChain(*list, {"a", "b"});
    ExpectChain(other, {"f"});
    EXPECT_NE(free, nullptr) << "every refusal hands the free object back";
    EXPECT_EQ(b->Parent(), list);
}

// A free replacement: taken over when the old object is a child here, else still the caller's.
TEST(GListReplace, FreeReplacementIsTakenOverOrStaysWithTheCaller) {
    TestList list;
    GObject* a = Add(list, "a");
    TestList other;
    GObject* foreign = Add(other, "f");
    auto replacement = std::make_unique<TestLeaf>("x");
    GObject* x = replacement.get();

    // The same holder serves a refused and then an accepted replacement. x keeps the address, so
    // the test can see that the refusal left the object in place and that the second call took it.
    std::unique_ptr<GObject> held = std::move(replacement);
    EXPECT_EQ(list.ReplaceChildOwned(foreign, std::move(held)), nullptr);
    ASSERT_EQ(held.get(), x); // handed back, not deleted
    EXPECT_EQ(x->Parent(), nullptr);
    ExpectChain(list, {"a"});

    std::unique_ptr<GObject> old = list.ReplaceChildOwned(a, std::move(held));
    ASSERT_EQ(old.get(), a);
    EXPECT_EQ(held, nullptr);
    ExpectChain(list, {"x"});
    ExpectChain(other, {"f"});
}

TEST(GListReplace, NeighbourTakenOutAsReplacement) {
    TestList list;
    Add(list, "a");
    GObject* b = Add(list, "b");
    GObject* c = Add(list, "c");
    // The argument is evaluated before the call runs, so c has already left and the list is a b
    // when the replacement starts. b must be linked by its neighbours at that moment: c then takes
    // its place as the last child.
    std::unique_ptr<GObject> old = list.ReplaceChildOwned(b, list.Unlink(c));
    ExpectChain(list, {"a", "c"});
    EXPECT_EQ(old.get(), b);
}

TEST(GListReplace, StoreIsNotMarked) {
    GStore store;
    store.ClearModified();
    auto* state = store.InsertOwnedAfter(std::make_unique<TestList>("s1"));
    // Cleared again after the insertion, so that a mark found below could come only from the
    // replacement.
    store.ClearModified();
    std::unique_ptr<GObject> old = store.ReplaceChildOwned(state, std::make_unique<TestList>("s2"));
    EXPECT_FALSE(store.HasState(GSF_MODIFIED));
    ExpectChain(store, {"s2"});
}

TEST(GListUnlink, OnlyOwnChildrenAndTheChainStaysWhole) {
    TestList list;
    GObject* a = Add(list, "a");
    GObject* b = Add(list, "b");
    GObject* c = Add(list, "c");
    TestList other;
    // A list refuses to unlink a child of another list and returns null, leaving that child where
    // it is. b is still in its place for the steps that follow.
    EXPECT_EQ(other.Unlink(b), nullptr);
    EXPECT_EQ(list.Unlink(nullptr), nullptr);
    // The three removals cover the different link repairs: b has neighbours on both sides, a is
    // then the first with c after it, and c is finally the only child, so first and last must both
    // become null.
    std::unique_ptr<GObject> middle = list.Unlink(b);
    ExpectChain(list, {"a", "c"});
    std::unique_ptr<GObject> first = list.Unlink(a);
    std::unique_ptr<GObject> last = list.Unlink(c);
    ExpectChain(list, {});
    EXPECT_TRUE(list.IsEmpty());
}

TEST(GListDelete, DeletingAChildUnlinksItAndDetachHandsItOver) {
    TestList list;
    Add(list, "a");
    GObject* b = Add(list, "b");
    Add(list, "c");
    // Deleting a child directly is allowed: the child takes itself out of the chain, and its
    // neighbours a and c are joined.
    delete b;
    ExpectChain(list, {"a", "c"});
    std::unique_ptr<GObject> detached = list.FirstChild()->Detach();
    ExpectChain(list, {"c"});
    EXPECT_EQ(detached->Detach(), nullptr); // no list above it any more
    list.DeleteAll();
    ExpectChain(list, {});
}

TEST(GListSwap, ChildrenChangeListsConsistently) {
    TestList left("left");
    TestList right("right");
    Add(left, "a");
    Add(left, "b");
    Add(right, "x");
    // Swapping the chains is not enough, since each child also points to its parent. ExpectChain
    // checks that pointer and would fail for children that still name their former list.
    left.SwapChildren(right);
    ExpectChain(left, {"x"});
    ExpectChain(right, {"a", "b"});
    TestList empty;
    right.SwapContents(empty);
    ExpectChain(right, {});
    ExpectChain(empty, {"a", "b"});
}

TEST(GListSwap, ReverseChildOrderKeepsTheChainWhole) {
    TestList list;
    for (const char* name : {"a", "b", "c"})
        Add(list, name);
    // Reversal has to exchange the two neighbour links of every child as well as the list's ends.
    // The single child below is the boundary case, where first and last are the same object.
    list.ReverseChildOrder();
    ExpectChain(list, {"c", "b", "a"});
    TestList single;
    Add(single, "only");
    single.ReverseChildOrder();
    ExpectChain(single, {"only"});
}

// The reserved id is kept on a leaf but not on a list. A kept id uses up no number: the list takes
// 9000, the plane is passed over, the other leaf takes 9001, and the counter is left at 9002, the
// next free one.
TEST(GListIds, RenumberGivesListsNewIdsButKeepsLeafReservedIds) {
    TestList list;
    list.SetId(kBasePlaneId);
    GObject* plane = Add(list, "p");
    plane->SetId(kBasePlaneId);
    GObject* other = Add(list, "o");
    uint64_t counter = 9000;
    list.Renumber(counter);
    EXPECT_EQ(list.GetId(), 9000u);
    EXPECT_EQ(plane->GetId(), kBasePlaneId);
    EXPECT_EQ(other->GetId(), 9001u);
    EXPECT_EQ(counter, 9002u);
}

TEST(GListIds, NewIdRenewsTheSubtreeDepthFirst) {
    TestList list;
    GList* inner = AddList(list, "inner");
    GObject* leaf = Add(*inner, "leaf");
    GObject* last = Add(list, "last");
    // Ids are handed out in one unbroken run, parent before children and children before the next
    // sibling: inner gets first + 1, its leaf first + 2, and last gets first + 3.
    const uint64_t first = list.NewId(false);
    EXPECT_EQ(inner->GetId(), first + 1);
    EXPECT_EQ(leaf->GetId(), first + 2);
    EXPECT_EQ(last->GetId(), first + 3);
    EXPECT_EQ(list.FindById(first + 2), leaf);
    EXPECT_EQ(list.FindByName("last"), last);
    EXPECT_EQ(list.FindObject(leaf), leaf);
    EXPECT_EQ(list.FindListByName("inner"), inner);
    // The notice goes to the top list and travels down to the leaf carrying the old id, so the
    // sender need not know where that object sits.
    list.Notify(GNotification::ReplaceId(first + 2, 42));
    EXPECT_EQ(leaf->GetId(), 42u);
}

TEST(GListClone, CopiesChildrenWithIdsNamesAndOrder) {
    TestList list("l");
    GList* inner = AddList(list, "inner");
    Add(*inner, "leaf")->SetId(5);
    Add(list, "last")->SetId(6);
    std::unique_ptr<GObject> copy = list.Clone();
    auto* copyList = dynamic_cast<GList*>(copy.get());
    ASSERT_NE(copyList, nullptr);
    ExpectChain(*copyList, {"inner", "last"});
    GObject* leafCopy = copyList->FindById(5);
    ASSERT_NE(leafCopy, nullptr);
    // The copy keeps the id of its original, so equal ids do not mean the same object. A plain
    // clone and its source must be searched separately, each through its own list.
    EXPECT_NE(leafCopy, list.FindById(5));
    EXPECT_EQ(leafCopy->Parent()->GetName(), "inner");
}

// A list without children counts as checked. Children that differ between checked and 0 give the
// mixed state 2, a child that is itself mixed next to a 0 gives 2 as well, and only children that
// are all 0 give 0.
TEST(GListCheckState, FromTheChildren) {
    struct Row {
        const char* name;
        std::vector<int> children;
        int expected;
    };
    const Row rows[] = {
        {"no children", {}, 1}, {"all checked", {1, 1}, 1}, {"1 and 0", {1, 0}, 2},
        {"2 and 0", {2, 0}, 2}, {"all 0", {0, 0}, 0},       {"3 counts as checked", {3, 1}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestList list;
        for (int state : row.children)
            static_cast<TestLeaf*>(Add(list, "c"))->checkState = state;
        EXPECT_EQ(list.GetCheckState(0), row.expected);
    }
}

// Three pickable leaves with boxes; the list's children box gathered as a draw would.
struct PickFixture {
    TestList list;
    std::vector<TestLeaf*> leaves;

    PickFixture() {
        for (const char* name : {"bottom", "middle", "top"}) {
            auto* leaf = static_cast<TestLeaf*>(Add(list, name));
            leaf->SetCachedBox(GBox2FromCorners({0, 0, 0}, {10, 10, 0}));
            leaves.push_back(leaf);
        }
        list.GetBoxIn(GeoAxesInitIdentity());
        // The order is recorded in a static member shared by all leaves, so entries left by an
        // earlier test would otherwise show up in this one.
        TestLeaf::pickOrder.clear();
    }
};

TEST(GListPick, EmptyPickBoxHitsNothing) {
    PickFixture f;
    // The leaf is willing to answer, so a null result shows that the empty pick box stopped the
    // search before any leaf was asked.
    f.leaves[0]->answersPick = true;
    PickHit record;
    EXPECT_EQ(f.list.Pick(GeoGrd(gOrigin, gUnitZ), 1.0, record), nullptr);
    EXPECT_TRUE(TestLeaf::pickOrder.empty());
}

TEST(GListPick, ChildrenAreTestedFromTheTopMost) {
    PickFixture f;
    // The last child counts as the top-most and is asked first. Here it cannot be picked and is
    // passed over without being asked. The middle leaf answers, yet the bottom one is still tested
    // after it, and the middle one remains the result.
    f.leaves[1]->answersPick = true;
    f.leaves[2]->SetFlags(GOF_PICKABLE, false);
    PickHit record;
    record.pickBox = GBox2FromCorners({4, 4, 0}, {6, 6, 0});
    EXPECT_EQ(f.list.Pick(GeoGrd(gOrigin, gUnitZ), 1.0, record), f.leaves[1]);
    EXPECT_EQ(TestLeaf::pickOrder, (std::vector<GObject*>{f.leaves[1], f.leaves[0]}));
}

TEST(GListPick, ChildrenOfAListThatCannotBePickedAreSkippedUnlessItIsAPlane) {
    for (bool isPlane : {false, true}) {
        SCOPED_TRACE(isPlane ? "plane" : "plain list");
        TestList list("l", isPlane ? RoleBits(GObjectRole::Plane) : 0);
        auto* leaf = static_cast<TestLeaf*>(Add(list, "leaf"));
        leaf->SetCachedBox(GBox2FromCorners({0, 0, 0}, {10, 10, 0}));
        // The leaf would answer in both rounds and its box lies under the pick box. The only
        // difference is the plane role, which lets the search go down into a list that is not
        // pickable itself.
        leaf->answersPick = true;
        list.GetBoxIn(GeoAxesInitIdentity());
        list.SetFlags(GOF_PICKABLE, false);
        PickHit record;
        record.pickBox = GBox2FromCorners({4, 4, 0}, {6, 6, 0});
        EXPECT_EQ(list.Pick(GeoGrd(gOrigin, gUnitZ), 1.0, record), isPlane ? leaf : nullptr);
    }
}

TEST(GListPick, BoxesThatOnlyTouchAreNotTested) {
    PickFixture f;
    PickHit record;
    // The leaves reach from 0 to 10 in x and this box starts at exactly 10, so they share an edge
    // but no area. That does not count as an overlap, and no leaf is asked.
    record.pickBox = GBox2FromCorners({10, 0, 0}, {12, 5, 0});
    f.list.Pick(GeoGrd(gOrigin, gUnitZ), 1.0, record);
    EXPECT_TRUE(TestLeaf::pickOrder.empty());
}

TEST(GListTransform, SelectedListMovesAsAWholeElseChildrenDecide) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    GList* list = AddList(plane, "list");
    // This global supplies the position for the reference points added next, so it has to be set
    // before the AddRefPosId calls. Both points start at (1, 1, 0).
    gRefPosQueryPoint = {1, 1, 0};
    list->AddRefPosId(3);
    GObject* leaf = Add(*list, "leaf");
    leaf->AddRefPosId(4);
    TransformRequest move;
    move.moveVector = {2, 0, 0};
    list->TransformSelected(move); // not selected: passed to the leaf, which ignores it
    EXPECT_EQ(list->ControlPoint(3), (GeoVec3{1, 1, 0}));
    list->SetSelectionMark(1);
    // Once selected, the list moves with everything in it: 1 + 2 = 3 in x for its own point and
    // for the leaf's, although the leaf is not selected. The leaf must be moved once only, or it
    // would end at 5.
    list->TransformSelected(move);
    EXPECT_EQ(list->ControlPoint(3), (GeoVec3{3, 1, 0}));
    EXPECT_EQ(leaf->ControlPoint(4), (GeoVec3{3, 1, 0}));
    // A fixed list ignores the move even while selected, so x stays at 3 instead of going on to 5.
    list->SetFlags(GOF_FIXED, true);
    list->TransformSelected(move);
    EXPECT_EQ(list->ControlPoint(3), (GeoVec3{3, 1, 0}));
}

TEST(GListNearest, NoClosedOutlineGivesNull) {
    TestList list;
    Add(list, "plain");
    list.InsertOwnedAfter(std::make_unique<TestCurve>("open", GeoSeg(0.0, 5.0, GeoGrd(gOrigin, gUnitX))));
    EXPECT_EQ(list.FindNearest({1, 1, 0}, nullptr), nullptr);
}

TEST(GListNearest, ClosedContoursAndSkippedObjects) {
    TestList list;
    // The start vector has length 1, which makes the radius 1, so a parameter range from 0 to 2 *
    // pi runs once round the circle and closes it.
    auto circle = [](double x) {
        return GeoSeg(0.0, 2 * 3.14159265358979323846, GeoKrs({x, 0, 0}, gUnitZ, gUnitX));
    };
    GObject* nearCircle = list.InsertOwnedAfter(std::make_unique<TestCurve>("near", circle(0)));
    GObject* farCircle = list.InsertOwnedAfter(std::make_unique<TestCurve>("far", circle(10)));
    // From (2, 0, 0) the circle about x = 0 is 1 away and the one about x = 10 is 7 away. The
    // second argument names an object to leave out, which is how the farther circle is reached
    // next.
    EXPECT_EQ(list.FindNearest({2, 0, 0}, nullptr), nearCircle);
    EXPECT_EQ(list.FindNearest({2, 0, 0}, nearCircle), farCircle);
    // A switched-off object is no candidate. With the near circle left out as well nothing
    // remains, and the answer is null rather than one of the skipped circles.
    farCircle->SetOn(false);
    EXPECT_EQ(list.FindNearest({2, 0, 0}, nearCircle), nullptr);
}

TEST(GListSettings, PushedDownOrToDirectChildren) {
    TestList list;
    GList* inner = AddList(list, "inner");
    GObject* leaf = Add(*inner, "leaf");
    // The leaf sits two levels down, so these setters have to pass through the inner list to reach
    // it.
    list.SetLineWidthAll(4);
    list.SetLayer(3);
    list.SetDrawMode(GDrawMode::DRAW_FADED);
    EXPECT_EQ(leaf->Pen().LineWidth(), 4);
    EXPECT_EQ(leaf->Layer(), 3);
    EXPECT_EQ(leaf->DrawMode(), GDrawMode::DRAW_FADED);
    list.SetSelectionMark(6);
    EXPECT_EQ(leaf->SelectionMark(), 6u);
    list.SetModifiedAll(true);
    EXPECT_TRUE(leaf->HasState(GSF_MODIFIED));
    // Regenerating clears the modified marks across the subtree, on the leaf as well as on the
    // list that was called.
    list.Regenerate(nullptr);
    EXPECT_FALSE(leaf->HasState(GSF_MODIFIED));
    EXPECT_FALSE(list.HasState(GSF_MODIFIED));
}

TEST(GListNames, ListDefaultNameUsesTheListTypeName) {
    UiLanguageScope english(1);
    GList list;
    // rfind with position 0 is a prefix test: the default name must begin with the type name, and
    // whatever follows it is left open. The language is fixed above because that word depends on
    // it.
    EXPECT_EQ(list.MakeDefaultName().rfind("list", 0), 0u);
}

TEST(GListBoxes, HiddenListEmptiesItsChildrenBox) {
    TestList list;
    static_cast<TestLeaf*>(Add(list, "a"))->SetCachedBox(GBox2FromCorners({0, 0, 0}, {1, 1, 0}));
    EXPECT_FALSE(list.GetBoxIn(GeoAxesInitIdentity()).IsEmpty());
    EXPECT_FALSE(list.GetCachedBox().IsEmpty());
    // Switching the list off does not touch its child, whose box is still there. Asking for the
    // box again yields an empty one and also overwrites the extent cached by the call before.
    list.SetOn(false);
    EXPECT_TRUE(list.GetBoxIn(GeoAxesInitIdentity()).IsEmpty());
    EXPECT_TRUE(list.GetCachedBox().IsEmpty());
    list.InvalidateBox();
    EXPECT_EQ(list.GetCachedBox().xmax, 14560.0f);
}

TEST(GListSearch, FindAreaByIdStopsAtPathsAndSkipsOperators) {
    TestList root("root");
    root.SetId(1);
    GList* path = AddList(root, "path", RoleBits(GObjectRole::Path));
    path->SetId(10);
    GObject* insidePath = Add(*path, "inside");
    insidePath->SetId(11);
    // This list has both roles, and the operator role wins: a plain path ends the search, while an
    // operator is looked into for areas but is never itself the result.
    GList* op = AddList(root, "op", RoleBits(GObjectRole::Path) | RoleBits(GObjectRole::Operator));
    op->SetId(20);
    GList* area = AddList(*op, "area", RoleBits(GObjectRole::Area));
    area->SetId(21);
    EXPECT_EQ(root.FindAreaById(10), path);
    EXPECT_EQ(root.FindAreaById(11), nullptr); // paths are not searched inside
    EXPECT_EQ(root.FindAreaById(20), nullptr); // an operator is searched, not taken
    EXPECT_EQ(root.FindAreaById(21), area);
    EXPECT_EQ(root.FindAreaById(1), nullptr); // the list itself only when it is an area
    EXPECT_EQ(root.FindAreaById(0), nullptr);
}

TEST(GListLeaves, CountFollowsLinksAndNestedLists) {
    TestList list;
    GList* inner = AddList(list, "inner");
    Add(*inner, "a");
    Add(*inner, "b");
    Add(list, "c");
    AddList(list, "empty");
    // Only a, b and c count. The lists holding them do not, and a list with no children adds
    // nothing, so it is not mistaken for a leaf.
    EXPECT_EQ(GGroupCountLeaves(list), 3);
}

TEST(GListOwner, SetOwnerTakesTheObjectOutOfItsListWithoutEnteringIt) {
    TestList list;
    TestList owner("owner");
    // Add returns an object that the list still owns, so the unique_ptr is premature until
    // SetOwner on the next line takes the object out of the list. From then on this pointer alone
    // is responsible for deleting it.
    std::unique_ptr<GObject> operands(Add(list, "operands"));
    operands->SetOwner(&owner);
    ExpectChain(list, {});
    ExpectChain(owner, {});
    EXPECT_EQ(operands->Parent(), &owner);
    // The owner is a list with children of its own: deleting the embedded object must leave
    // the owner's chain alone.
    Add(owner, "x");
    Add(owner, "y");
    // Being a child means being in the chain, not merely naming the list as parent. That
    // distinction keeps Unlink, and the deletion below, from relinking x and y around an object
    // that was never between them.
    EXPECT_FALSE(owner.IsChild(operands.get()));
    EXPECT_EQ(owner.Unlink(operands.get()), nullptr);
    EXPECT_EQ(list.MoveChildAfter(operands.get()), nullptr); // it has an owner already
    operands.reset();
    ExpectChain(owner, {"x", "y"});
}

TEST(GListClone, CloneWithNewIdRenamesWhenForced) {
    UiLanguageScope english(1);
    TestList list("kept");
    list.SetId(3);
    Add(list, "child")->SetId(4);
    // The ids are renewed throughout the copy in either case. The flag concerns only the name:
    // false keeps "kept", while true makes it distinct by adding a number, giving "kept1".
    std::unique_ptr<GObject> copy = list.CloneWithNewId(false);
    EXPECT_NE(copy->GetId(), 3u);
    EXPECT_EQ(copy->GetName(), "kept");
    EXPECT_NE(copy->FirstChild()->GetId(), 4u);
    EXPECT_EQ(list.CloneWithNewId(true)->GetName(), "kept1");
}

TEST(GListPick, CandidatesExcludeFilteredEmphasisedAndExcludedObjects) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    auto* leaf = static_cast<TestLeaf*>(Add(plane, "leaf"));
    PickHit context;
    context.filterMask = 1;
    EXPECT_TRUE(leaf->IsPickCandidate(context));
    // Each reason for exclusion is set alone and undone before the next, so that every failing
    // check has a single cause.
    context.excludedSecond = leaf;
    EXPECT_FALSE(leaf->IsPickCandidate(context));
    context.excludedSecond = nullptr;
    // The bits of the object are matched against the mask of the query: 2 has no bit in common
    // with 1, so the leaf drops out until it is given bit 1 again.
    leaf->filterBits = 2;
    EXPECT_FALSE(leaf->IsPickCandidate(context));
    leaf->filterBits = 1;
    leaf->SetEmphasised(true);
    EXPECT_FALSE(leaf->IsPickCandidate(context));
    leaf->SetEmphasised(false);
    leaf->SetFlags(GOF_PICKABLE, false);
    EXPECT_FALSE(leaf->IsPickCandidate(context));
}

TEST(SortedListMerge, MergesByKeyFirstListFirstOnTies) {
    auto make = [](std::vector<std::pair<double, int>> items) {
        std::unique_ptr<SortedListNode> head;
        // Nodes are pushed onto the front, so the items are taken from last to first and the list
        // comes out in the order written in the braces.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            auto node = std::make_unique<SortedListNode>(it->first, it->second);
            node->next = std::move(head);
            head = std::move(node);
        }
        return head;
    };
    // Both lists must already be sorted by key. Key 3 occurs in each, and the first list's value 3
    // comes before the second's 30; the leftover 5 and 9 follow in key order.
    auto merged = SortedListMerge(make({{1, 1}, {3, 3}, {5, 5}}), make({{2, 20}, {3, 30}, {9, 90}}));
    std::vector<int> values;
    for (const SortedListNode* n = merged.get(); n; n = n->next.get())
        values.push_back(n->value);
    EXPECT_EQ(values, (std::vector<int>{1, 20, 3, 30, 5, 90}));
}

TEST(SortedListMerge, LongListsNeitherRecurseNorLeak) {
    std::unique_ptr<SortedListNode> head;
    // Counting down while pushing to the front gives rising keys 2, 4, 6 and so on up to 400000.
    // The key 3.0 then belongs between the first two nodes, which is why the second node must hold
    // -1.
    for (int i = 200000; i > 0; --i) {
        auto node = std::make_unique<SortedListNode>(2.0 * i, i);
        node->next = std::move(head);
        head = std::move(node);
    }
    // One call level per node would mean some 200000 nested calls, enough to exhaust the stack.
    // This applies to the merge and equally to releasing the result at the end of the test, as
    // each node owns the next.
    auto merged = SortedListMerge(std::move(head), std::make_unique<SortedListNode>(3.0, -1));
    EXPECT_EQ(merged->next->value, -1);
}

} // namespace
