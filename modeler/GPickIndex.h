// A spatial index of the children of large lists by their cached boxes, so that a pick tests
// the few children near the cursor instead of every child of a plane with many thousand.
//
// The index mirrors the cached boxes and the list membership at the time a list is first
// queried; the modeler drops it whenever either may change (every change step, undo and redo,
// a box computation, an object leaving the model). It never dereferences an object it holds
// unless asked for candidates, so dropping it is all that keeps it safe.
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
    static constexpr size_t kMinChildren = 256;

    GPickIndex();
    ~GPickIndex();
    GPickIndex(const GPickIndex&) = delete;
    GPickIndex& operator=(const GPickIndex&) = delete;

    void Clear();
    // The children of the list whose cached boxes meet the box, last child first (the order a
    // list's pick visits them). False when the list is too small to be indexed.
    bool Candidates(const GList& list, const GBox2& box, std::vector<GObject*>& candidates);

private:
    struct ListGrid;
    std::unordered_map<const GList*, std::unique_ptr<ListGrid>> grids_;
    std::vector<std::unique_ptr<ListGrid>> spare_; // emptied grids whose storage is reused
};
