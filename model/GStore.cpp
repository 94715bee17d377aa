// The undo store: storing states, undo, redo and the bookkeeping of the reachable states.
#include "model/GStore.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "model/GRoot.h"

struct GSavedObject;
using GSavedRef = std::shared_ptr<const GSavedObject>;
// A run of consecutive children of one list, shared by every stored list that has the run.
using GSavedChunk = std::vector<GSavedRef>;
using GSavedChunkRef = std::shared_ptr<const GSavedChunk>;

// One object as stored, shared by every state in which it did not change. A list whose class
// copies its children through GList is copied without them and keeps their stored copies in
// chunks; any other object's copy holds its whole subtree.
struct GSavedObject {
    std::unique_ptr<GObject> copy; // null for the model root: the state itself is its copy
    bool childrenApart = false;    // the children are in `chunks`, not in `copy`
    std::vector<GSavedChunkRef> chunks;
};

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
                saved->chunks = SaveChildren(live, live.storedCopy_.get());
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
            saved->chunks = SaveChildren(live, live.storedCopy_.get());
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
        if (state.currentObjectId_ != 0) {
            root->currentObject_ = root->FindById(state.currentObjectId_);
            root->currentObjectId_ = root->currentObject_ ? state.currentObjectId_ : 0;
        }
        // The stamps are final only now: linking the children marked their lists.
        Remember(*root, tree);
        for (auto& [object, saved] : built_)
            Remember(*object, std::move(saved));
        built_.clear();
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
        for (const GSavedChunkRef& chunk : node->chunks)
            for (const GSavedRef& child : *chunk)
                append(Build(child));
        return true;
    }

private:
    // The object's stored copy while it has not changed since it was taken, else a new one made
    // by `make`, which the object keeps.
    template <class Make> static const GSavedRef& Remembered(GObject& live, Make make) {
        static const GSavedRef none;
        if (live.storedCopy_ && live.storedStamp_ == live.changeStamp_)
            return live.storedCopy_;
        GSavedRef saved = make();
        if (!saved)
            return none;
        Remember(live, std::move(saved));
        return live.storedCopy_;
    }

    static void Remember(GObject& live, GSavedRef saved) {
        live.storedCopy_ = std::move(saved);
        live.storedStamp_ = live.changeStamp_;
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

    std::vector<GSavedChunkRef> SaveChildren(const GObject& list, const GSavedObject* before) {
        // The chunks of the list's copy stored before, by their first child, to share.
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
                for (const GSavedRef* saved : pending)
                    chunk->push_back(*saved);
                chunks.push_back(std::move(chunk));
            }
            pending.clear();
        };
        for (GObject* child = list.FirstChild(); child; child = child->Next()) {
            const GSavedRef& saved = Save(*child);
            if (!saved)
                continue;
            pending.push_back(&saved);
            if (EndsChunk(saved.get()) || pending.size() >= kLargestChunk)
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
    liveRoot_.reset();
    if (!current_)
        return;
    const auto tree = stateTrees_.find(current_);
    if (tree == stateTrees_.end()) {
        liveRoot_ = CloneRoot(*current_);
        return;
    }
    Copier copier;
    liveRoot_ = copier.BuildRoot(*current_, tree->second);
}
