// A spatial index of the children of large lists by their cached boxes, so that a pick tests
// the few children near the cursor instead of every child of a plane with many thousand.
//
// The index of a list is built when the list is first queried and then follows the changes the
// model container is told of: a child linked in or giving another box (ChildChanged), a child
// leaving (Forget), the children exchanged or reordered as a whole (Drop). A change touches the
// entries of the objects concerned only; the grid itself is built again when so many entries
// have changed that testing them one by one would cost more. A list restored in place by an
// undo step hands its index on (MoveIndex); a new document drops every index (Clear). The index never
// dereferences an object it holds unless asked for candidates or told of a change by a live list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kernel/GBox2.h"

class GList;
class GObject;

class GPickIndex {
public:
    // Lists with fewer children are scanned as they are.
    static constexpr size_t kMinChildren = 64;

    GPickIndex();
    ~GPickIndex();
    GPickIndex(const GPickIndex&) = delete;
    GPickIndex& operator=(const GPickIndex&) = delete;

    void Clear();
    // The children of the list whose cached boxes meet the box, last child first (the order a
    // list's pick visits them). False when the list is too small to be indexed.
    bool Candidates(const GList& list, const GBox2& box, std::vector<GObject*>& candidates);
    // The child was linked into the list (inserted, moved in, put in another's place), or the
    // box it gives (GetCachedBox) changed.
    void ChildChanged(const GList& list, GObject& child);
    // The object is about to leave its list: its entry goes, and so do the indexes of the
    // lists inside it.
    void Forget(const GObject& object);
    // The list's children were exchanged or reordered as a whole: its index is built again.
    void Drop(const GList& list);
    // Another list took over every child of `before` in the same order: the index of `before`
    // becomes that of `after`, entries and all.
    void MoveIndex(const GList& before, const GList& after);
    // True when the list has an index that follows its changes (for tests).
    bool IsIndexed(const GList& list) const;

private:
    struct ListGrid;
    void Release(std::unique_ptr<ListGrid> grid);

    std::unordered_map<const GList*, std::unique_ptr<ListGrid>> grids_;
    std::vector<std::unique_ptr<ListGrid>> spare_; // emptied grids whose storage is reused
};
