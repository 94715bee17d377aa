// The undo store: storing states, undo, redo and the bookkeeping of the reachable states.
#include "model/GStore.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/GModelContainer.h"
#include "model/GRoot.h"
#include "model/GSavedObject.h"

namespace {

constexpr const char* kLiveRootName = "Modell";

// Chunks end after a child chosen by its stored copy alone, so that inserting or removing a
// child changes only the chunk around it; they hold 32 children on average and never more
// than 256.
constexpr size_t kLargestChunk = 256;

bool EndsChunk(const GSavedObject* saved) {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(saved) >> 4) * 0x9E3779B97F4A7C15ull;
    return (bits >> 59) == 0;
}

// The run refers to the copies where the children hold them, so that gathering it costs no
// reference counting.
bool SameRun(const GSavedChunk& chunk, const std::vector<const GSavedRef*>& run) {
    if (chunk.size() != run.size())
        return false;
    for (size_t i = 0; i < run.size(); ++i)
        if (chunk[i] != *run[i])
            return false;
    return true;
}

std::unique_ptr<GRoot> CloneRoot(const GRoot& root) {
    return std::unique_ptr<GRoot>(static_cast<GRoot*>(root.Clone().release()));
}

} // namespace

// Copies objects into stored states and back while it is installed as the child copy source of
// the lists: a list being saved is copied without its children, and a list being built gets
// the copies of its stored children.
class GStore::Copier : public GChildCopySource {
public:
    Copier() : previous_(GList::SetChildCopySource(this)) {}
    ~Copier() override { GList::SetChildCopySource(previous_); }
    Copier(const Copier&) = delete;
    Copier& operator=(const Copier&) = delete;

    // The stored copy of a live object: the one taken before when the object has not changed
    // since, else a new one (null when the object's class gives no copy, as a full copy of the
    // model would leave it out). The object keeps it for the next state.
    const GSavedRef& Save(GObject& live) {
        return Remembered(live, [&]() -> GSavedRef {
            auto saved = std::make_shared<GSavedObject>();
            saved->copy = CopyWithoutChildren(live, saved->childrenApart);
            if (!saved->copy)
                return nullptr;
            // Stored states never show a selection.
            saved->copy->SetSelectionMark(0);
            if (saved->childrenApart)
                saved->chunks = SaveChildren(live, *saved);
            return saved;
        });
    }

    // The model root: a copy without children, which becomes the state, and the tree of the
    // children, which the live root keeps for the next state.
    std::unique_ptr<GRoot> SaveRoot(GRoot& live, GSavedRef& tree) {
        bool apart = false;
        std::unique_ptr<GObject> copy = CopyWithoutChildren(live, apart);
        auto state = std::unique_ptr<GRoot>(static_cast<GRoot*>(copy.release()));
        state->SetSelectionMark(0);
        // The state records the current object when the live root has found it; building the
        // live root again finds it by id.
        state->currentObject_ = nullptr;
        state->currentObjectId_ = live.currentObject_ ? live.currentObjectId_ : 0;
        tree = Remembered(live, [&]() -> GSavedRef {
            auto saved = std::make_shared<GSavedObject>();
            saved->childrenApart = true;
            saved->chunks = SaveChildren(live, *saved);
            return saved;
        });
        return state;
    }

    // The live root built from a state and its tree, as a full copy of the state's model; every
    // object built from a stored copy keeps that copy for the next state.
    std::unique_ptr<GRoot> BuildRoot(const GRoot& state, const GSavedRef& tree) {
        built_.clear();
        std::unique_ptr<GObject> copy = BuildFrom(state, tree.get());
        auto root = std::unique_ptr<GRoot>(static_cast<GRoot*>(copy.release()));
        FinishRoot(*root, state, tree);
        return root;
    }

    // The live root turned into the state's model in place: a new root copied from the state
    // takes over the children of the live one, every object that still equals its stored copy
    // in the state stays as it is (with its boxes, caches and index entries), lists that
    // changed below them are restored in place the same way, and only the objects that differ
    // are built from their stored copies or deleted. The result is the model a full copy of the
    // state would give; the old root goes out empty.
    std::unique_ptr<GRoot> RestoreRoot(std::unique_ptr<GRoot> live, const GRoot& state,
                                       const GSavedRef& tree) {
        built_.clear();
        bool apart = false;
        auto root = std::unique_ptr<GRoot>(static_cast<GRoot*>(CopyWithoutChildren(state, apart).release()));
        root->currentObject_ = nullptr;
        root->currentObjectId_ = 0;
        // The tree the live children were stored or built as.
        const GSavedRef was = live->storedCopy_;
        TakeOverChildren(*live, *root);
        if (GModelContainer* container = root->Container())
            container->ListReplaced(*live, *root);
        live.reset();
        RestoreChildren(*root, *tree, was.get());
        FinishRoot(*root, state, tree);
        return root;
    }

    bool AppendChildCopies(const GList& original, const Append& append) override {
        if (copyingWithoutChildren_) {
            if (&original != copyingWithoutChildren_)
                return false;
            childrenLeftOut_ = true;
            return true;
        }
        if (!building_ || &original != buildingOriginal_ || !building_->childrenApart)
            return false;
        const GSavedObject* node = building_;
        for (const GSavedChunkRef& chunk : node->chunks) {
            for (const GSavedRef& child : *chunk) {
                std::unique_ptr<GObject> built = Build(child);
                if (!built)
                    incomplete_.insert(node);
                append(std::move(built));
            }
        }
        return true;
    }

private:
    // The current object found again by id, and every object built from a stored copy keeps
    // that copy for the next state.
    void FinishRoot(GRoot& root, const GRoot& state, const GSavedRef& tree) {
        if (state.currentObjectId_ != 0) {
            root.currentObject_ = root.FindById(state.currentObjectId_);
            root.currentObjectId_ = root.currentObject_ ? state.currentObjectId_ : 0;
        }
        // The stamps are final only now: linking the children marked their lists.
        Remember(root, tree);
        for (auto& [object, saved] : built_)
            Remember(*object, std::move(saved));
        built_.clear();
    }

    static bool IsUnchanged(const GObject& live) {
        return live.storedCopy_ && live.storedStamp_ == live.changeStamp_;
    }

    // Moves every child of `from` to `to` (which has none) in order, with what they gave to the
    // boxes of `from` and what `from` noted of them for the undo store.
    static void TakeOverChildren(GList& from, GList& to) {
        to.first_ = std::exchange(from.first_, nullptr);
        to.last_ = std::exchange(from.last_, nullptr);
        for (GObject* child = to.first_; child; child = child->next_)
            child->parent_ = &to;
        to.childrenBox_ = from.childrenBox_;
        to.boxPass_ = std::exchange(from.boxPass_, GList::BoxPass::All);
        to.boxFrame_ = from.boxFrame_;
        to.givenUnion_ = from.givenUnion_;
        to.cachedUnion_ = from.cachedUnion_;
        to.staleChildren_ = std::move(from.staleChildren_);
        from.staleChildren_.clear();
        to.childrenAsStored_ = std::exchange(from.childrenAsStored_, false);
        to.changedSinceStored_ = std::move(from.changedSinceStored_);
        from.changedSinceStored_.clear();
        to.mayShowSelection_ = from.mayShowSelection_;
        to.DropDrawIndex();
        from.DropDrawIndex();
    }

    // How far ahead of its place a child that stays is looked for before it is moved there.
    static constexpr int kLookAhead = 8;

    // The changed live lists of a list that a stored list of the same id and class may restore
    // in place, by id; `stored` is the stored list chosen for each.
    struct ChangedList {
        uint64_t id = 0;
        GList* live = nullptr;
        const GSavedRef* stored = nullptr;
    };

    // The entries of the id: one per id, several for lists without one (id 0), which pair with
    // the stored lists without one in order.
    static std::span<ChangedList> ChangedListsOf(std::vector<ChangedList>& lists, uint64_t id) {
        const auto [first, last] =
            std::equal_range(lists.begin(), lists.end(), ChangedList{id, nullptr, nullptr},
                             [](const ChangedList& a, const ChangedList& b) { return a.id < b.id; });
        return {first, last};
    }

    // Makes the children of the live list those of the stored one. Preconditions: the list is
    // in the live tree (its own fields already those of the stored list) and `stored` keeps its
    // children apart; `was`, when given, is the stored copy the list had before.
    void RestoreChildren(GList& list, const GSavedObject& stored, const GSavedObject* was) {
        if (was && was->childrenApart && list.childrenAsStored_ && !list.mayShowSelection_ &&
            RestoreChangedRuns(list, stored, *was))
            return;
        std::vector<const GSavedRef*> entries;
        for (const GSavedChunkRef& chunk : stored.chunks)
            for (const GSavedRef& child : *chunk)
                entries.push_back(&child);
        RestoreRun(list, list.first_, nullptr, entries, stored);
        // Every child kept was cleared of its marks, every other one is a copy of a stored one.
        list.mayShowSelection_ = false;
    }

    // The restore of a list whose children are still those of its stored copy `was`, except
    // the ones noted as changed since: the chunks that `was` and `stored` share hold the same
    // children in both, so only the runs of chunks between them and the changed children are
    // restored, and a small edit of a large list costs no walk over its children. False, with
    // nothing changed, when a live child of a run is not found where `was` says.
    bool RestoreChangedRuns(GList& list, const GSavedObject& stored, const GSavedObject& was) {
        const std::vector<GSavedChunkRef>& before = was.chunks;
        const std::vector<GSavedChunkRef>& after = stored.chunks;
        std::unordered_map<const GSavedChunk*, size_t> placeBefore;
        placeBefore.reserve(before.size());
        for (size_t i = 0; i < before.size(); ++i)
            placeBefore.emplace(before[i].get(), i);

        // The runs between the shared chunks, in order: before[beforeBegin, beforeEnd) gives way
        // to after[afterBegin, afterEnd).
        struct Run {
            size_t beforeBegin, beforeEnd, afterBegin, afterEnd;
            GObject* first = nullptr;
            GObject* end = nullptr;
        };
        std::vector<Run> runs;
        size_t nextBefore = 0;
        size_t nextAfter = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            const auto found = placeBefore.find(after[i].get());
            if (found == placeBefore.end() || found->second < nextBefore)
                continue;
            if (found->second > nextBefore || i > nextAfter)
                runs.push_back({nextBefore, found->second, nextAfter, i});
            nextBefore = found->second + 1;
            nextAfter = i + 1;
        }
        if (nextBefore < before.size() || nextAfter < after.size())
            runs.push_back({nextBefore, before.size(), nextAfter, after.size()});

        // Each run's live children: from the child that keeps the first copy of its first chunk
        // before to the one of the shared chunk after it.
        const auto liveChild = [&](const GSavedChunkRef& chunk) -> GObject* {
            GObject* live = chunk->front()->holder;
            return live && live->parent_ == &list && live->storedCopy_ == chunk->front() ? live : nullptr;
        };
        std::unordered_set<const GSavedObject*> inRuns;
        for (Run& run : runs) {
            if (run.beforeEnd < before.size() && !(run.end = liveChild(before[run.beforeEnd])))
                return false;
            run.first = run.end;
            if (run.beforeBegin < run.beforeEnd && !(run.first = liveChild(before[run.beforeBegin])))
                return false;
            for (size_t i = run.beforeBegin; i < run.beforeEnd; ++i)
                for (const GSavedRef& child : *before[i])
                    inRuns.insert(child.get());
        }
        std::vector<GObject*> changed = std::move(list.changedSinceStored_);
        list.changedSinceStored_.clear();
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        for (const GObject* child : changed)
            if (child->parent_ != &list || !child->storedCopy_)
                return false;
        // The changed children of the runs go with their runs, which may delete them.
        std::erase_if(changed,
                      [&](const GObject* child) { return inRuns.contains(child->storedCopy_.get()); });

        std::vector<const GSavedRef*> entries;
        for (const Run& run : runs) {
            entries.clear();
            for (size_t i = run.afterBegin; i < run.afterEnd; ++i)
                for (const GSavedRef& child : *after[i])
                    entries.push_back(&child);
            RestoreRun(list, run.first, run.end, entries, stored);
        }
        // A changed child in a shared chunk stands where its stored copy stands in both.
        for (GObject* child : changed) {
            const GSavedRef copy = child->storedCopy_;
            const GSavedRef* entry = &copy;
            RestoreRun(list, child, child->next_, std::span(&entry, 1), stored);
        }
        return true;
    }

    // Makes the live children from `first` up to `end` (null: the last child) the objects of
    // the stored children `entries`, which replace them in `stored`: a live child that did not
    // change since its stored copy was taken, and whose copy is among the entries, stays;
    // changed lists whose stored list is among the entries are restored in place; every other
    // entry is built from its copy, and every other live child is deleted.
    void RestoreRun(GList& list, GObject* first, GObject* end, std::span<const GSavedRef* const> entries,
                    const GSavedObject& stored) {
        // The stored children note the list; a live child that did not change since its stored
        // copy was taken, and whose copy the list gets, stays.
        for (const GSavedRef* child : entries)
            (*child)->liveMatch = &list;
        // A live list that does not equal a stored child (it changed, or the state holds an
        // older copy of it) may be restored in place from the stored list of its id.
        std::vector<ChangedList> changedLists;
        for (GObject* child = first; child != end; child = child->next_) {
            if (IsUnchanged(*child) && child->storedCopy_->liveMatch == &list)
                child->storedCopy_->liveMatch = child;
            else if (auto* changed = dynamic_cast<GList*>(child))
                changedLists.push_back({changed->GetId(), changed, nullptr});
        }
        std::stable_sort(changedLists.begin(), changedLists.end(),
                         [](const ChangedList& a, const ChangedList& b) { return a.id < b.id; });
        for (const GSavedRef* entry : entries) {
            const GSavedRef& child = *entry;
            if (child->liveMatch != &list || !child->childrenApart || !child->copy)
                continue;
            const GObject& copy = *child->copy;
            for (ChangedList& changed : ChangedListsOf(changedLists, copy.GetId())) {
                const GObject& live = *changed.live;
                if (!changed.stored && typeid(live) == typeid(copy)) {
                    changed.stored = &child;
                    break;
                }
            }
        }
        const auto stays = [&](GObject* live) {
            if (IsUnchanged(*live) && live->storedCopy_->liveMatch == live)
                return true;
            for (const ChangedList& changed : ChangedListsOf(changedLists, live->GetId()))
                if (changed.live == live)
                    return changed.stored != nullptr;
            return false;
        };

        // The stored children in order; every live child before the cursor has its place.
        GObject* cursor = first;
        std::vector<GObject*> leaving;
        for (const GSavedRef* entry : entries) {
            const GSavedRef& child = *entry;
            while (cursor != end && !stays(cursor)) {
                leaving.push_back(cursor);
                cursor = cursor->next_;
            }
            GObject* placed = nullptr;
            if (child->liveMatch != &list) {
                placed = std::exchange(child->liveMatch, nullptr);
            } else {
                child->liveMatch = nullptr;
                ChangedList* changed = nullptr;
                if (child->childrenApart && child->copy)
                    for (ChangedList& candidate : ChangedListsOf(changedLists, child->copy->GetId()))
                        if (candidate.stored == &child)
                            changed = &candidate;
                if (changed) {
                    if (changed->live == cursor)
                        cursor = cursor->next_;
                    placed = RestoreListInPlace(list, *changed->live, child);
                    changed->live = nullptr;
                } else {
                    std::unique_ptr<GObject> built = Build(child);
                    if (!built) {
                        incomplete_.insert(&stored);
                        continue;
                    }
                    list.LinkAfter(built.release(), cursor ? cursor->previous_ : list.last_);
                    continue;
                }
            }
            placed->SetSelectionMark(0); // stored states never show a selection
            if (placed == cursor) {
                cursor = cursor->next_;
                continue;
            }
            // Out of order: when the child comes a few places after the cursor, the children
            // before it are the ones out of place (as after a child was moved back); they leave
            // and come in again at their own turn. Else the child moves here.
            const auto reusedAsItIs = [&](GObject* live) {
                return IsUnchanged(*live) && live->storedCopy_->liveMatch == live;
            };
            GObject* ahead = cursor;
            for (int i = 0;
                 ahead != end && ahead != placed && i < kLookAhead && (reusedAsItIs(ahead) || !stays(ahead));
                 ++i)
                ahead = ahead->next_;
            if (ahead == placed && placed->parent_ == &list) {
                while (cursor != placed) {
                    GObject* displaced = cursor;
                    cursor = cursor->next_;
                    if (stays(displaced))
                        static_cast<void>(list.Unlink(displaced).release());
                    else
                        leaving.push_back(displaced);
                }
                cursor = cursor->next_;
            } else if (placed->next_ != cursor || placed->parent_ != &list) {
                if (placed->parent_ == &list)
                    static_cast<void>(list.Unlink(placed).release());
                list.LinkAfter(placed, cursor ? cursor->previous_ : list.last_);
            }
        }
        for (; cursor != end; cursor = cursor->next_)
            leaving.push_back(cursor);
        for (GObject* child : leaving) {
            if (child->storedCopy_ && child->storedCopy_->liveMatch == child)
                child->storedCopy_->liveMatch = nullptr;
            delete child;
        }
    }

    // A changed live list of the same id and class as the stored one: a copy of the stored list
    // without children takes the live list's place and its children, which are then restored.
    GObject* RestoreListInPlace(GList& parent, GList& live, const GSavedRef& stored) {
        std::unique_ptr<GObject> copy = stored->copy->Clone();
        auto* restored = static_cast<GList*>(copy.get());
        const GSavedRef was = live.storedCopy_;
        TakeOverChildren(live, *restored);
        if (GModelContainer* container = GObjectKernova(&live))
            container->ListReplaced(live, *restored);
        const std::unique_ptr<GObject> old = parent.AdoptInstead(&live, copy.release());
        RestoreChildren(*restored, *stored, was.get());
        built_.emplace_back(restored, stored);
        return restored;
    }

    // The object's stored copy while it has not changed since it was taken, else a new one made
    // by `make`, which the object keeps.
    template <class Make> const GSavedRef& Remembered(GObject& live, Make make) {
        static const GSavedRef none;
        if (live.storedCopy_ && live.storedStamp_ == live.changeStamp_)
            return live.storedCopy_;
        GSavedRef saved = make();
        if (!saved)
            return none;
        Remember(live, std::move(saved));
        return live.storedCopy_;
    }

    // The object keeps the copy as its own; a list whose children are kept apart and are all
    // in the copy matches it from now on.
    void Remember(GObject& live, GSavedRef saved) {
        if (live.storedCopy_ && live.storedCopy_->holder == &live)
            live.storedCopy_->holder = nullptr;
        saved->holder = &live;
        live.storedCopy_ = std::move(saved);
        live.storedStamp_ = live.changeStamp_;
        if (live.storedCopy_->childrenApart) {
            // Only a list's copy keeps its children apart.
            auto& list = static_cast<GList&>(live);
            list.childrenAsStored_ = !incomplete_.contains(live.storedCopy_.get());
            list.changedSinceStored_.clear();
        }
    }

    // Clone, except that a list whose class copies its children through GList comes without
    // them (`apart` tells); other classes copy their whole subtree.
    std::unique_ptr<GObject> CopyWithoutChildren(const GObject& live, bool& apart) {
        copyingWithoutChildren_ = &live;
        childrenLeftOut_ = false;
        std::unique_ptr<GObject> copy = live.Clone();
        copyingWithoutChildren_ = nullptr;
        apart = childrenLeftOut_;
        return copy;
    }

    // The chunks of the list's children for its new stored copy `saved`.
    std::vector<GSavedChunkRef> SaveChildren(const GObject& list, const GSavedObject& saved) {
        // The chunks of the list's copy stored before, by their first child, to share.
        const GSavedObject* before = list.storedCopy_.get();
        std::unordered_map<const GSavedObject*, const GSavedChunkRef*> earlier;
        if (before)
            for (const GSavedChunkRef& chunk : before->chunks)
                earlier.emplace(chunk->front().get(), &chunk);
        std::vector<GSavedChunkRef> chunks;
        // The run being gathered, as the children hold their copies; a run equal to one stored
        // before is shared, else copied into a chunk of its own.
        std::vector<const GSavedRef*> pending;
        const auto close = [&] {
            if (pending.empty())
                return;
            const auto found = earlier.find(pending.front()->get());
            if (found != earlier.end() && SameRun(**found->second, pending)) {
                chunks.push_back(*found->second);
            } else {
                auto chunk = std::make_shared<GSavedChunk>();
                chunk->reserve(pending.size());
                for (const GSavedRef* child : pending)
                    chunk->push_back(*child);
                chunks.push_back(std::move(chunk));
            }
            pending.clear();
        };
        for (GObject* child = list.FirstChild(); child; child = child->Next()) {
            const GSavedRef& childCopy = Save(*child);
            if (!childCopy) {
                // A child without a copy stays in the live list only.
                incomplete_.insert(&saved);
                continue;
            }
            pending.push_back(&childCopy);
            if (EndsChunk(childCopy.get()) || pending.size() >= kLargestChunk)
                close();
        }
        close();
        chunks.shrink_to_fit();
        return chunks;
    }

    std::unique_ptr<GObject> Build(const GSavedRef& saved) {
        std::unique_ptr<GObject> copy = BuildFrom(*saved->copy, saved.get());
        if (copy)
            built_.emplace_back(copy.get(), saved);
        return copy;
    }

    // A clone of `original`, whose children (when kept apart) come from `saved`.
    std::unique_ptr<GObject> BuildFrom(const GObject& original, const GSavedObject* saved) {
        const GObject* outerOriginal = buildingOriginal_;
        const GSavedObject* outer = building_;
        buildingOriginal_ = &original;
        building_ = saved;
        std::unique_ptr<GObject> copy = original.Clone();
        buildingOriginal_ = outerOriginal;
        building_ = outer;
        return copy;
    }

    GChildCopySource* previous_;
    const GObject* copyingWithoutChildren_ = nullptr;
    bool childrenLeftOut_ = false;
    const GObject* buildingOriginal_ = nullptr;
    const GSavedObject* building_ = nullptr;
    std::vector<std::pair<GObject*, GSavedRef>> built_;
    // The stored lists whose live list holds another set of children than their chunks (a
    // child without a copy, a copy that could not be built).
    std::unordered_set<const GSavedObject*> incomplete_;
};

GStore::GStore() : GList({}, true) {}

GStore::GStore(const GStore& other)
    : GList(other), capacity_(other.capacity_), undoCount_(other.undoCount_), redoCount_(other.redoCount_),
      storeFlags_(other.storeFlags_) {}

GStore::~GStore() {
    liveRoot_.reset();
}

std::unique_ptr<GObject> GStore::Clone() const {
    auto copy = std::unique_ptr<GStore>(new GStore(*this));
    copy->CloneChildrenFrom(*this);
    // The copy's states share the trees of this store's states (they never change), and its
    // current state stands where this store's does.
    GObject* copied = copy->FirstChild();
    for (const GObject* state = FirstChild(); state && copied;
         state = state->Next(), copied = copied->Next()) {
        static_cast<GRoot*>(copied)->currentObjectId_ = static_cast<const GRoot*>(state)->currentObjectId_;
        if (const auto tree = stateTrees_.find(state); tree != stateTrees_.end())
            copy->stateTrees_.emplace(copied, tree->second);
        if (state == current_)
            copy->current_ = static_cast<GRoot*>(copied);
    }
    if (liveRoot_)
        copy->liveRoot_ = CloneRoot(*liveRoot_);
    return copy;
}

void GStore::Reset(GModelContainer* container) {
    DeleteAll();
    stateTrees_.clear();
    current_ = nullptr;
    liveRoot_.reset();
    liveRoot_ = std::make_unique<GRoot>(container, kLiveRootName);
    if (gNextObjectId == 0)
        gNextObjectId = 2;
    liveRoot_->SetId(kRootId);
    current_ = StoreLiveRoot();
    storeFlags_ |= kChangePending;
    undoCount_ = 0;
    redoCount_ = 0;
}

GRoot* GStore::StoreLiveRoot() {
    Copier copier;
    GSavedRef tree;
    std::unique_ptr<GRoot> state = copier.SaveRoot(*liveRoot_, tree);
    auto* stored = static_cast<GRoot*>(InsertOwnedAfter(std::move(state)));
    stateTrees_[stored] = std::move(tree);
    return stored;
}

void GStore::DeleteState(GObject* state) {
    stateTrees_.erase(state);
    delete state;
}

void GStore::SetClean(bool clean) {
    storeFlags_ =
        clean ? static_cast<uint8_t>(storeFlags_ | kClean) : static_cast<uint8_t>(storeFlags_ & ~kClean);
}

int GStore::StatesBeforeCurrent() const {
    int count = 0;
    for (const GObject* state = current_ ? current_->Previous() : nullptr; state; state = state->Previous())
        ++count;
    return count;
}

void GStore::DropStatesAfterCurrent() {
    GObject* state = current_ ? current_->Next() : FirstChild();
    while (state) {
        GObject* next = state->Next();
        DeleteState(state);
        state = next;
    }
    redoCount_ = 0;
}

void GStore::DropUnreachableStates() {
    int before = StatesBeforeCurrent();
    while (before > 0 &&
           (static_cast<uint32_t>(before) > capacity_ || static_cast<uint32_t>(before) > undoCount_)) {
        DeleteState(FirstChild());
        --before;
    }
    if (undoCount_ > static_cast<uint32_t>(before))
        undoCount_ = static_cast<uint32_t>(before);
}

void GStore::StoreState() {
    if (!IsChangePending())
        return;
    DropStatesAfterCurrent();
    if (liveRoot_)
        current_ = StoreLiveRoot(); // stored states never show a selection
    storeFlags_ &= static_cast<uint8_t>(~kChangePending);
    DropUnreachableStates();
}

void GStore::RecordChange() {
    if (!IsChangePending()) {
        storeFlags_ |= kChangePending;
        if (undoCount_ < capacity_)
            ++undoCount_;
    }
    DropStatesAfterCurrent();
    SetClean(false);
}

void GStore::Undo() {
    if (undoCount_ == 0)
        return;
    StoreState();
    GObject* previous = current_ ? current_->Previous() : nullptr;
    if (previous) {
        current_ = static_cast<GRoot*>(previous);
        --undoCount_;
        ++redoCount_;
    } else {
        undoCount_ = 0;
    }
    RestoreLiveRoot();
    storeFlags_ &= static_cast<uint8_t>(~kChangePending);
}

void GStore::Redo() {
    GObject* next = current_ ? current_->Next() : nullptr;
    if (!next) {
        // Nothing to redo. Replacing the live root here would throw away a change that is
        // still pending.
        redoCount_ = 0;
        return;
    }
    current_ = static_cast<GRoot*>(next);
    ++undoCount_;
    if (redoCount_ > 0)
        --redoCount_;
    RestoreLiveRoot();
    storeFlags_ &= static_cast<uint8_t>(~kChangePending);
}

void GStore::RestoreLiveRoot() {
    const auto tree = current_ ? stateTrees_.find(current_) : stateTrees_.end();
    if (!current_ || tree == stateTrees_.end() || !liveRoot_) {
        // The whole tree goes at once, its objects untold: the container forgets it as a whole.
        if (liveRoot_)
            if (GModelContainer* container = liveRoot_->Container())
                container->ForgetObject(liveRoot_.get());
        liveRoot_.reset();
        if (current_)
            liveRoot_ = tree == stateTrees_.end() ? CloneRoot(*current_)
                                                  : Copier().BuildRoot(*current_, tree->second);
        return;
    }
    Copier copier;
    liveRoot_ = copier.RestoreRoot(std::move(liveRoot_), *current_, tree->second);
}
