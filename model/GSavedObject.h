// The undo store's copy of one object, shared by every stored state in which the object did not
// change, and the chunks in which a large list's stored children are shared.
#pragma once

#include <memory>
#include <vector>

#include "model/GObject.h"

struct GSavedObject;
using GSavedRef = std::shared_ptr<const GSavedObject>;
// A run of consecutive children of one list, shared by every stored list that has the run.
using GSavedChunk = std::vector<GSavedRef>;
using GSavedChunkRef = std::shared_ptr<const GSavedChunk>;

// A list whose class copies its children through GList is copied without them and keeps their
// stored copies in chunks; any other object's copy holds its whole subtree.
struct GSavedObject {
    std::unique_ptr<GObject> copy; // null for the model root: the state itself is its copy
    bool childrenApart = false;    // the children are in `chunks`, not in `copy`
    std::vector<GSavedChunkRef> chunks;
    // Working mark while a live list is restored in place (null otherwise): the list being
    // restored when this copy is among the children it gets, then the live child that equals
    // this copy and stays.
    mutable GObject* liveMatch = nullptr;
    // The live object that keeps this copy as its own, so that a restore finds the live child
    // of a stored child without walking the list; null when none does. An object clears it when
    // it goes or takes another copy; whoever reads it checks that the object still keeps this
    // copy in the expected list (two live models may be built from one stored state).
    mutable GObject* holder = nullptr;
};
