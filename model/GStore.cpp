// The undo store: storing states, undo, redo and the bookkeeping of the reachable states.
#include "model/GStore.h"

#include "model/GRoot.h"

namespace {

constexpr const char* kLiveRootName = "Modell";

std::unique_ptr<GRoot> CloneRoot(const GRoot& root) {
    return std::unique_ptr<GRoot>(static_cast<GRoot*>(root.Clone().release()));
}

} // namespace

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
    // The copy's current state stands where this store's does.
    GObject* copied = copy->FirstChild();
    for (const GObject* state = FirstChild(); state && copied; state = state->Next(), copied = copied->Next())
        if (state == current_)
            copy->current_ = static_cast<GRoot*>(copied);
    if (liveRoot_)
        copy->liveRoot_ = CloneRoot(*liveRoot_);
    return copy;
}

void GStore::Reset(GModelContainer* container) {
    DeleteAll();
    current_ = nullptr;
    liveRoot_.reset();
    liveRoot_ = std::make_unique<GRoot>(container, kLiveRootName);
    if (gNextObjectId == 0)
        gNextObjectId = 2;
    liveRoot_->SetId(kRootId);
    current_ = static_cast<GRoot*>(InsertOwnedAfter(CloneRoot(*liveRoot_)));
    storeFlags_ |= kChangePending;
    undoCount_ = 0;
    redoCount_ = 0;
    current_->SetSelectionMark(0);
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
        delete state;
        state = next;
    }
    redoCount_ = 0;
}

void GStore::DropUnreachableStates() {
    int before = StatesBeforeCurrent();
    while (before > 0 &&
           (static_cast<uint32_t>(before) > capacity_ || static_cast<uint32_t>(before) > undoCount_)) {
        delete FirstChild();
        --before;
    }
    if (undoCount_ > static_cast<uint32_t>(before))
        undoCount_ = static_cast<uint32_t>(before);
}

void GStore::StoreState() {
    if (!IsChangePending())
        return;
    DropStatesAfterCurrent();
    if (liveRoot_) {
        current_ = static_cast<GRoot*>(InsertOwnedAfter(CloneRoot(*liveRoot_)));
        // Stored states never show a selection.
        current_->SetSelectionMark(0);
    }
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
    if (current_)
        liveRoot_ = CloneRoot(*current_);
}
