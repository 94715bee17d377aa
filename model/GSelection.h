// The selection: the entry that points at one selected object, the list of entries that the
// modeler's selection builds on, and the rubber-band window context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kernel/GBox2.h"
#include "model/GList.h"

// The entry of a model's selection list: points at the selected object and keeps its id; the
// object points back at its entry.
//
// Who owns an entry, stated here once: the selection list whose child it is (a GList owns its
// children; an entry enters it as a std::unique_ptr). The entry's target and the object's entry
// field (GObject::SelectionEntry) are views that own nothing. An entry therefore ends through
// its list: Drop unlinks it, and the ownership the list hands back ends it. Ending the entry
// clears the object's mark and entry field; deleting the object drops its entry.
class GSelection : public GObject {
public:
    // Stores the object and its id and makes this the object's selection entry.
    explicit GSelection(GObject* object);
    ~GSelection() override;

    // Ends the entry through the list that owns it (nothing for null). An entry that no list
    // holds belongs to whoever holds it and is only detached from its object.
    static void Drop(GSelection* entry);

    // A copy keeps the id but points at no object: only one entry can be an object's entry.
    std::unique_ptr<GObject> Clone() const override;

    GObject* Target() const { return target_; }
    uint64_t TargetId() const { return targetId_; }

    // Entries come from a pool of their own: a window over many thousand objects makes an entry
    // for each, and the memory that emptying the selection gives back would otherwise go back to
    // the system and be faulted in again by the next window.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

protected:
    GSelection(const GSelection& other);

private:
    GObject* target_ = nullptr; // not owned
    uint64_t targetId_ = 0;
};

// The list of selection entries. The modeler's selection list derives from it.
class GSelectListBase : public GList {
public:
    GSelectListBase() : GList({}, false) {}

    // Selects (mode 1), deselects (0) or toggles (-1) the object. Planes are never selected;
    // with a plane given only objects of that plane are taken. A new entry sets all the
    // object's selection bits; deselecting clears them. Returns the object when it is
    // selected afterwards, else null.
    virtual GObject* SetSelected(GObject* object, int mode, GObject* plane);

    // The object's entry when this list holds it and its stored id is the object's id; null
    // when the object is not selected here. Found through the object, without a search.
    GSelection* FindEntry(const GObject* object) const;
    // Appends a new entry for the object (its mark is left as it is); the entry becomes the
    // object's entry.
    GSelection* AddEntry(GObject* object);

    std::unique_ptr<GObject> Clone() const override;

protected:
    GSelectListBase(const GSelectListBase& other) : GList(other) {}
};

// Fills in, for every id among the keys (each given with null), the object FindById on the top
// would find: the first with that id, the top first, then every list's children in order,
// depth first. Ids not in the tree stay null. One walk of the tree for all the ids.
void GObjectsWithIds(GObject& top, std::unordered_map<uint64_t, GObject*>& objects);

// The rubber-band selection: the window (empty = nothing is inside) and the mode (-1 toggle,
// 0 clear, 1 set).
struct SelectionBox {
    GSelectListBase* list = nullptr;
    GBox2 window;
    int mode = 1;
    // When set, only objects whose containing plane is exactly this plane are affected (not
    // those of planes nested in it).
    GObject* plane = nullptr;

    // Apply with the record's own mode.
    void ApplyOwnMode(GObject* object, uint32_t bits) { Apply(object, bits, mode); }
    // Lasso selection: true when none of the window's four corners lies outside the closed
    // polygon through the points (x and y; edges count as inside).
    bool InsidePolygon(const std::vector<GeoVec3>& points) const;

    // True when the box lies wholly inside the window (edges included).
    bool Contains(const GBox2& box) const;
    // True when the box and the window overlap; false for an empty box.
    bool Overlaps(const GBox2& box) const;
    // True when the point's x and y lie inside the window, bounds included.
    bool ContainsPoint(const GeoVec3& point) const;
    // Sets (1), clears (0) or toggles (-1) the bits of the object's selection mark and adds or
    // removes its entry so that exactly the marked objects have one.
    void Apply(GObject* object, uint32_t bits, int applyMode);
    // The object's frame (GetFrame: its parent's child frame). The children of one list share
    // it, so it is composed once per list: a window over many thousand objects of a plane would
    // otherwise compose the plane's frame for every one of them. No frame changes while a window
    // selects.
    const GeoAxes& FrameOf(const GObject& object) const;

    // FrameOf's last parent and its child frame (public only so that the window stays an
    // aggregate).
    mutable const GObject* frameParent_ = nullptr;
    mutable GeoAxes frame_{};
};
