// Selection entries, the entry list and the rubber-band window.
#include "model/GSelection.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUILLMAR_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define QUILLMAR_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define QUILLMAR_POISON(memory, size) ((void)(memory), (void)(size))
#define QUILLMAR_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

namespace {

// Blocks of the size of an entry, carved from chunks that live as long as the program. A freed
// block is poisoned under the address sanitizer, so a use after free is still reported.
class EntryPool {
public:
    void* Take() {
        if (free_.empty())
            Grow();
        void* block = free_.back();
        free_.pop_back();
        QUILLMAR_UNPOISON(block, kBlockSize);
        return block;
    }
    void Give(void* block) {
        QUILLMAR_POISON(block, kBlockSize);
        free_.push_back(block);
    }

private:
    static constexpr std::size_t kBlockSize =
        (sizeof(GSelection) + alignof(GSelection) - 1) / alignof(GSelection) * alignof(GSelection);
    static constexpr std::size_t kBlocksPerChunk = 1024;

    void Grow() {
        auto chunk = std::make_unique<std::byte[]>(kBlockSize * kBlocksPerChunk);
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
            void* block = chunk.get() + i * kBlockSize;
            QUILLMAR_POISON(block, kBlockSize);
            free_.push_back(block);
        }
        chunks_.push_back(std::move(chunk));
    }

    std::vector<void*> free_;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

// Never destroyed: entries of objects that live until the program ends (a static container)
// give their blocks back after every static destructor has run.
EntryPool& Pool() {
    static EntryPool& pool = *new EntryPool;
    return pool;
}

} // namespace

void* GSelection::operator new(std::size_t size) {
    // A class derived from the entry is larger than a block and takes the general heap.
    return size == sizeof(GSelection) ? Pool().Take() : ::operator new(size);
}

void GSelection::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory)
        return;
    if (size == sizeof(GSelection))
        Pool().Give(memory);
    else
        ::operator delete(memory);
}

GSelection::GSelection(GObject* object)
    : GObject({}), target_(object), targetId_(object ? object->GetId() : 0) {
    if (target_)
        target_->SetSelectionEntry(this);
}

GSelection::GSelection(const GSelection& other) : GObject(other), targetId_(other.targetId_) {}

GSelection::~GSelection() {
    if (target_ && target_->SelectionEntry() == this)
        target_->ClearSelectionState();
}

void GSelection::Drop(GSelection* entry) {
    if (!entry)
        return;
    if (auto* list = dynamic_cast<GList*>(entry->Parent()); list && list->IsChild(entry)) {
        std::unique_ptr<GObject> owned = list->Unlink(entry);
        return; // the list's ownership, handed back, ends the entry here
    }
    if (entry->target_ && entry->target_->SelectionEntry() == entry)
        entry->target_->ClearSelectionState();
    entry->target_ = nullptr;
}

std::unique_ptr<GObject> GSelection::Clone() const {
    return std::unique_ptr<GObject>(new GSelection(*this));
}

GObject* GSelectListBase::SetSelected(GObject* object, int mode, GObject* plane) {
    if (!object || object->HasRole(GObjectRole::Plane))
        return nullptr;
    if (plane && GObjectContainingPlane(object) != plane)
        return nullptr;
    GSelection* entry = FindEntry(object);
    const bool select = mode == 1 || (mode == -1 && !entry);
    if (select) {
        if (!entry)
            AddEntry(object);
        object->SetSelectionMark(0xFFFFFFFFu);
        return object;
    }
    if (entry) {
        object->SetSelectionMark(0);
        GSelection::Drop(entry);
    }
    return nullptr;
}

GSelection* GSelectListBase::FindEntry(const GObject* object) const {
    // The object knows its entry, so finding it costs the same in a list of any length. An
    // entry of another list, or one kept from before the object took a new id, is not this
    // list's entry for it.
    GSelection* entry = object ? object->SelectionEntry() : nullptr;
    if (entry && entry->Parent() == this && entry->Target() == object && entry->TargetId() == object->GetId())
        return entry;
    return nullptr;
}

GSelection* GSelectListBase::AddEntry(GObject* object) {
    return static_cast<GSelection*>(InsertOwnedAfter(std::make_unique<GSelection>(object)));
}

std::unique_ptr<GObject> GSelectListBase::Clone() const {
    auto copy = std::unique_ptr<GSelectListBase>(new GSelectListBase(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

void GObjectsWithIds(GObject& top, std::unordered_map<uint64_t, GObject*>& objects) {
    size_t missing = objects.size();
    // Depth first without recursion: a deep nesting of groups costs no stack.
    GObject* object = &top;
    while (object && missing > 0) {
        if (const uint64_t id = object->GetId(); id != 0) {
            const auto found = objects.find(id);
            if (found != objects.end() && !found->second) {
                found->second = object;
                --missing;
            }
        }
        if (GObject* child = object->FirstChild()) {
            object = child;
            continue;
        }
        while (object != &top && !object->Next())
            object = object->Parent();
        object = object != &top ? object->Next() : nullptr;
    }
}

bool SelectionBox::Contains(const GBox2& box) const {
    return !box.IsEmpty() && GBox2ContainsBox(window, box);
}

bool SelectionBox::Overlaps(const GBox2& box) const {
    if (box.IsEmpty() || window.IsEmpty())
        return false;
    return box.xmin <= window.xmax && box.xmax >= window.xmin && box.ymin <= window.ymax &&
           box.ymax >= window.ymin;
}

bool SelectionBox::ContainsPoint(const GeoVec3& point) const {
    return !window.IsEmpty() && point.x >= window.xmin && point.x <= window.xmax && point.y >= window.ymin &&
           point.y <= window.ymax;
}

const GeoAxes& SelectionBox::FrameOf(const GObject& object) const {
    const GObject* parent = object.Parent();
    if (!parent) {
        static const GeoAxes identity = GeoAxesInitIdentity();
        return identity;
    }
    if (parent != frameParent_) {
        frame_ = parent->GetChildFrame();
        frameParent_ = parent;
    }
    return frame_;
}

namespace {

// Even-odd crossing test; a point on an edge counts as inside.
bool PointInPolygon(double x, double y, const std::vector<GeoVec3>& points) {
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const GeoVec3& a = points[i];
        const GeoVec3& b = points[j];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const bool withinX = x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x);
        const bool withinY = y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
        if (cross == 0.0 && withinX && withinY)
            return true;
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

bool SelectionBox::InsidePolygon(const std::vector<GeoVec3>& points) const {
    if (points.size() < 3 || window.IsEmpty())
        return false;
    for (double x : {static_cast<double>(window.xmin), static_cast<double>(window.xmax)})
        for (double y : {static_cast<double>(window.ymin), static_cast<double>(window.ymax)})
            if (!PointInPolygon(x, y, points))
                return false;
    return true;
}

void SelectionBox::Apply(GObject* object, uint32_t bits, int applyMode) {
    if (!object)
        return;
    if (plane && GObjectContainingPlane(object) != plane)
        return;
    const uint32_t mark = object->SelectionMark();
    const uint32_t next = applyMode < 0 ? mark ^ bits : (applyMode == 0 ? mark & ~bits : mark | bits);
    object->SetSelectionMark(next);
    GSelection* entry = list ? list->FindEntry(object) : object->SelectionEntry();
    if (object->SelectionMark() != 0) {
        if (!entry && list)
            list->AddEntry(object);
    } else if (entry) {
        GSelection::Drop(entry);
    }
}
