// The undo store: the live model of a model container and the stored model states, oldest
// first, between which undo and redo move.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "model/GList.h"

class GRoot;
struct GSavedObject;

// The children are the stored states, each the model as the live root was at one moment,
// oldest first; the current state matches the live root when no change is pending, the states
// after it are the redo states. The live root (named "Modell", id 1) is owned beside them.
// Copies keep ids, so an object keeps its id across undo and redo.
//
// A state is a copy of the root without children (the child of the store) and the tree of its
// objects' stored copies. States share every object copy that did not change between them (an
// object's change stamp tells), and the child sequences of large lists in chunks, so that a
// small edit of a large model stores the changed objects, their ancestors and the chunks of
// sequences around them. Undo and redo build the live root from the tree as a full copy of the
// state would have been built, restoring the live tree in place: what did not change stays.
//
// Only states that can still be reached are kept: exactly `UndoCount` states precede the
// current one whenever no change is pending (a state older than the reach of undo is deleted at
// once), and exactly `RedoCount` follow it.
class GStore : public GList {
public:
    static constexpr uint32_t kDefaultCapacity = 50;
    static constexpr uint8_t kClean = 0x01;         // no change since reset, read or save
    static constexpr uint8_t kChangePending = 0x02; // the live root differs from the current state

    GStore();
    // Deletes the live root, then every stored state.
    ~GStore() override;

    // A copy of the whole history: the states, the live root and the counts.
    std::unique_ptr<GObject> Clone() const override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::Store); }

    // Starts a new history for a new or reloaded model: one state, an empty live root bound to
    // the container, a change pending, no undo or redo steps. gNextObjectId becomes 2 when it
    // is 0.
    void Reset(GModelContainer* container);
    // When a change is pending: drops the redo states and stores a copy of the live root as the
    // new current state (without selection marks), then drops states beyond the capacity and
    // beyond the reach of undo.
    void StoreState();
    // Before each edit: unless a change is already pending, marks one and adds an undo step (up
    // to the capacity); drops the redo states; clears the clean flag.
    void RecordChange();
    // One step back; a pending change is stored first, so that redo returns to it. Nothing
    // without undo steps. The live root is replaced; of the objects below it, those that equal
    // their stored copies in the state stay (pointers to them stay valid, and so do their boxes
    // and caches), every other one is deleted and built again from the state.
    void Undo();
    // One step forward to the next stored state, when there is one; the live root is then
    // replaced as by Undo. Without a next state nothing changes, so a pending change is never lost.
    void Redo();

    GRoot* LiveRoot() const { return liveRoot_.get(); }
    GRoot* CurrentState() const { return current_; }
    uint32_t Capacity() const { return capacity_; }
    void SetCapacity(uint32_t capacity) { capacity_ = capacity; }
    uint32_t UndoCount() const { return undoCount_; }
    uint32_t RedoCount() const { return redoCount_; }
    bool IsClean() const { return (storeFlags_ & kClean) != 0; }
    void SetClean(bool clean);
    bool IsChangePending() const { return (storeFlags_ & kChangePending) != 0; }
    int StateCount() const { return ChildCount(); }
    // The number of stored states before the current one.
    int StatesBeforeCurrent() const;

protected:
    GStore(const GStore& other);

private:
    class Copier;

    // The root copy of a new state, and the tree of its objects under the states.
    GRoot* StoreLiveRoot();
    // Replaces the live root by a copy of the current state (none without a current state).
    void RestoreLiveRoot();
    void DeleteState(GObject* state);
    void DropStatesAfterCurrent();
    // Deletes the oldest states while more than the capacity, or more than the undo count,
    // precede the current one.
    void DropUnreachableStates();

    uint32_t capacity_ = kDefaultCapacity;
    uint32_t undoCount_ = 0;
    uint32_t redoCount_ = 0;
    GRoot* current_ = nullptr; // one of the children
    std::unique_ptr<GRoot> liveRoot_;
    uint8_t storeFlags_ = kClean;
    // The saved children of every state, by the state (a child of the store).
    std::unordered_map<const GObject*, std::shared_ptr<const GSavedObject>> stateTrees_;
};
