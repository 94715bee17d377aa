// Links by id: names, resolution in the live model, id replacement, searches through links and
// chains of links that run in a circle.
#include "model/GLink.h"

#include <gtest/gtest.h>

#include "kernel/GeoKrs.h"
#include "model/GRoot.h"
#include "tests/model/ModelTestObjects.h"

namespace {

// A live model with a target "A" and a link to it.
struct LinkFixture {
    // Must stay the first member: members are initialised in the order of their declaration, and
    // root's initialiser reads the container.
    FakeModelContainer container;
    GRoot* root = container.store.LiveRoot();
    // Target and link belong to the model under root; these pointers are borrowed, and a test that
    // deletes the target must not use the pointer afterwards.
    GObject* target = nullptr;
    GLink* link = nullptr;

    LinkFixture() {
        target = root->InsertOwnedAfter(std::make_unique<TestLeaf>("A"));
        // The target needs its id before GLinkMakeTo runs, since the link keeps that id and looks
        // the object up by it.
        target->NewId(false);
        link = static_cast<GLink*>(root->InsertOwnedAfter(GLinkMakeTo(*target)));
    }
};

TEST(GLink, NameFollowsTheTarget) {
    LinkFixture f;
    EXPECT_EQ(f.link->GetName(), "->A");
    EXPECT_EQ(f.link->MakeDefaultName(), "->A");
    EXPECT_EQ(f.link->Target(), f.target);
    // Once the target is gone its id resolves to nothing: GetName then shows a question mark,
    // while MakeDefaultName gives the bare arrow.
    delete f.target;
    EXPECT_EQ(f.link->Target(), nullptr);
    EXPECT_EQ(f.link->GetName(), "->?");
    EXPECT_EQ(f.link->MakeDefaultName(), "->");
}

TEST(GLink, MadeLinkIsNamedArrowUntilInserted) {
    TestLeaf target("T");
    target.NewId(false);
    // The link has an id of its own and knows its target's id at once, but it can resolve that id
    // only from inside a model.
    std::unique_ptr<GLink> link = GLinkMakeTo(target);
    EXPECT_EQ(link->Name(), "->");
    EXPECT_NE(link->GetId(), 0u);
    EXPECT_EQ(link->TargetId(), target.GetId());
    EXPECT_EQ(link->Target(), nullptr); // no model above it
}

TEST(GLink, ReplaceIdRenewsTargetAndOwnIds) {
    // The constructor takes the target's id, so 5000 is a target here and an own id in the second
    // link. One notification has to renew both roles and leave the unrelated target id 7 alone.
    GLink byTarget(5000);
    GLink byOwnId(7);
    byOwnId.SetId(5000);
    const GNotification replace = GNotification::ReplaceId(5000, 6000);
    byTarget.Notify(replace);
    byOwnId.Notify(replace);
    EXPECT_EQ(byTarget.TargetId(), 6000u);
    EXPECT_EQ(byOwnId.GetId(), 6000u);
    EXPECT_EQ(byOwnId.TargetId(), 7u);
}

TEST(GLink, ReplaceIdThroughTheTreeKeepsLinksResolving) {
    LinkFixture f;
    const uint64_t oldId = f.target->GetId();
    // The new id lies above 32 bits; cut down to 32 it would be 3. Target and link must both take
    // it, or the link would no longer resolve.
    f.root->Notify(GNotification::ReplaceId(oldId, (1ull << 40) + 3));
    EXPECT_EQ(f.target->GetId(), (1ull << 40) + 3);
    EXPECT_EQ(f.link->Target(), f.target);
}

TEST(GLink, FindByIdViaLinksReturnsTheLinkForItsTargetId) {
    LinkFixture f;
    auto* group = static_cast<GList*>(f.root->InsertOwnedAfter(std::make_unique<TestList>("G")));
    group->NewId(false);
    GObject* inside = group->InsertOwnedAfter(std::make_unique<TestLeaf>("in"));
    inside->NewId(false);
    TestList holder("holder");
    GLink* toGroup = static_cast<GLink*>(f.root->InsertOwnedAfter(GLinkMakeTo(*group)));
    EXPECT_EQ(f.root->FindByIdViaLinks(f.target->GetId()), f.target); // the target comes first
    // Asked for its own target's id, the link returns itself and not the target. For an id deeper
    // inside the target, as in the next check, it returns the object found there.
    EXPECT_EQ(f.link->FindByIdViaLinks(f.target->GetId()), f.link);
    EXPECT_EQ(toGroup->FindByIdViaLinks(inside->GetId()), inside);
    EXPECT_EQ(f.link->FindByIdViaLinks(0), nullptr);
}

TEST(GLink, OnStateAndContourOfTheTarget) {
    LinkFixture f;
    EXPECT_TRUE(f.link->IsOn());
    // The link keeps its own flag but counts as on only while its target is on too, which is why
    // IsOn and GOF_ON differ below.
    f.target->SetOn(false);
    EXPECT_FALSE(f.link->IsOn());
    f.link->SwitchOn(false); // the target is off: nothing happens
    EXPECT_TRUE(f.link->HasFlag(GOF_ON));
    EXPECT_FALSE(f.link->HasContour());
    EXPECT_FALSE(f.link->GetContour().IsValid());

    // The segment runs over a full turn of 2 pi, so the contour the link passes on is closed.
    GObject* circle = f.root->InsertOwnedAfter(
        std::make_unique<TestCurve>("c", GeoSeg(0.0, 6.283185307179586, GeoKrs(gOrigin, gUnitZ, gUnitX))));
    circle->NewId(false);
    GLink* toCircle = static_cast<GLink*>(f.root->InsertOwnedAfter(GLinkMakeTo(*circle)));
    EXPECT_TRUE(toCircle->HasContour());
    EXPECT_TRUE(toCircle->GetContour().IsClosed());
    // The link shows the same contour, yet the search returns the circle itself.
    EXPECT_EQ(f.root->FindNearest({2, 0, 0}, nullptr), circle);

    delete f.target;
    // With the target deleted there is no other object to switch, and the link must still end up
    // off.
    f.link->SetOn(false);
    EXPECT_FALSE(f.link->IsOn());
}

TEST(GLink, PropagatesTheTargetsModificationToItsParent) {
    LinkFixture f;
    auto* set = static_cast<GList*>(f.root->InsertOwnedAfter(std::make_unique<TestList>("set")));
    // The link moves under the set while the target stays under the root, so the target's state
    // can reach the set only through the link.
    set->MoveChildAfter(f.link);
    f.root->ClearModified();
    f.target->SetState(GSF_MODIFIED, true);
    f.link->PropagateModified();
    EXPECT_TRUE(set->HasState(GSF_MODIFIED));
}

TEST(GLink, LinkInsideItsOwnTargetDoesNotLoop) {
    LinkFixture f;
    auto* group = static_cast<GList*>(f.root->InsertOwnedAfter(std::make_unique<TestList>("G")));
    group->NewId(false);
    GLink* back = static_cast<GLink*>(group->InsertOwnedAfter(GLinkMakeTo(*group)));
    // No object has this id, so the search cannot stop early at a hit: it meets the link back to
    // the group and still has to end.
    EXPECT_EQ(f.root->FindByIdViaLinks(123456789), nullptr);
    group->SetMarked(true);
    EXPECT_TRUE(group->IsMarked());
    // The link counts as one leaf and is not followed back into the group.
    EXPECT_EQ(GGroupCountLeaves(*group), 1);
    EXPECT_EQ(back->GetName(), "->G");
}

TEST(GLink, CircularChainsEnd) {
    FakeModelContainer container;
    GRoot* root = container.store.LiveRoot();
    // Both start with target id 0, because neither has an id to point to until NewId has run; the
    // circle is closed afterwards.
    auto* first = static_cast<GLink*>(root->InsertOwnedAfter(std::make_unique<GLink>(0)));
    auto* second = static_cast<GLink*>(root->InsertOwnedAfter(std::make_unique<GLink>(0)));
    first->NewId(false);
    second->NewId(false);
    first->SetTargetId(second->GetId());
    second->SetTargetId(first->GetId());
    EXPECT_EQ(GLinkResolveChain(first), nullptr);
    EXPECT_TRUE(first->IsOn());
    EXPECT_FALSE(first->HasContour());
    // Each link puts an arrow before its target's name, so two steps give two arrows. Only these
    // four characters are compared, which leaves open where the name breaks off.
    EXPECT_EQ(first->GetName().substr(0, 4), "->->");

    auto* self = static_cast<GLink*>(root->InsertOwnedAfter(std::make_unique<GLink>(0)));
    self->NewId(false);
    self->SetTargetId(self->GetId());
    // A link to itself already fails in Target, without a chain to follow.
    EXPECT_EQ(self->Target(), nullptr);
}

TEST(GLink, ResolveChainFollowsToTheFirstNonLink) {
    LinkFixture f;
    GLink* second = static_cast<GLink*>(f.root->InsertOwnedAfter(GLinkMakeTo(*f.link)));
    // Two steps, from second to the fixture's link and on to A.
    EXPECT_EQ(GLinkResolveChain(second), f.target);
    TestList group;
    // An object that is no link comes back unchanged, and needs no model above it.
    EXPECT_EQ(GLinkResolveChain(&group), &group);
}

} // namespace
