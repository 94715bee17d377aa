// The uniform grid over the children of one list, kept up to date entry by entry.
#include "modeler/GPickIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "model/GList.h"

namespace {

// Where an entry is found by a query.
enum class Place : uint8_t {
    Cells, // in the cells its box covered when the grid was built
    Large, // in the list of boxes too large for the cells, tested by every query
    Empty, // an empty box at the build: met by no query, in no cell
    Loose, // linked in or given another box since the build, tested by every query
    Gone,  // left the list
};

struct Entry {
    GBox2 box;
    GObject* object = nullptr;
    uint64_t key = 0;     // rises with the position in the list
    uint32_t visited = 0; // the query stamp that last reported it
    Place place = Place::Cells;
};

// The keys of a build leave room for this many minus one insertions between two neighbours
// before the grid has to be built again.
constexpr uint64_t kKeyStep = uint64_t{1} << 20;
constexpr uint32_t kNoEntry = UINT32_MAX;

} // namespace

// Children with an empty box never meet a pick box and sit in no cell. Boxes spanning more than
// kMaxCellsPerEntry cells go to `large`, which every query tests.
struct GPickIndex::ListGrid {
    static constexpr size_t kMaxCellsPerEntry = 64;

    std::vector<Entry> entries; // every child at the build and every one linked in since
    std::vector<uint32_t> large;
    std::vector<uint32_t> loose;
    size_t gone = 0;
    // The entries of cell k are cellEntries[cellStart[k] .. cellStart[k + 1]), each with its box
    // as built: a query tests the boxes of a cell from one run of memory and reads an entry only
    // where its box meets (in a model of many thousand objects, the entries are not in cache).
    struct CellEntry {
        GBox2 box;
        uint32_t entry = 0;
    };
    std::vector<uint32_t> cellStart;
    std::vector<CellEntry> cellEntries;
    // The entry of each object: open addressing with linear probing over a power-of-two table.
    struct Slot {
        const GObject* object = nullptr;
        uint32_t entry = kNoEntry;
    };
    std::vector<Slot> slots;
    size_t usedSlots = 0;
    std::vector<uint8_t> scratchLarge; // working arrays of Build, kept for their storage
    std::vector<uint32_t> scratchFill;
    std::vector<uint32_t> found; // the entries a query met, kept for its storage
    double xmin = 0.0;
    double ymin = 0.0;
    double cellWidth = 1.0;
    double cellHeight = 1.0;
    size_t columns = 0;
    size_t rows = 0;
    uint32_t stamp = 0;

    void Build(const GList& list);
    // Empties the grid and keeps its storage for the next build: fresh memory for a model of
    // many thousand objects would have to be faulted in each time.
    void Reset() {
        entries.clear();
        large.clear();
        loose.clear();
        gone = 0;
        cellStart.clear();
        cellEntries.clear();
        slots.clear();
        usedSlots = 0;
        columns = rows = 0;
        stamp = 0;
    }
    size_t Column(double x) const {
        const double c = std::floor((x - xmin) / cellWidth);
        return static_cast<size_t>(std::clamp(c, 0.0, static_cast<double>(columns - 1)));
    }
    size_t Row(double y) const {
        const double r = std::floor((y - ymin) / cellHeight);
        return static_cast<size_t>(std::clamp(r, 0.0, static_cast<double>(rows - 1)));
    }
    // Calls visit(k) for every cell k the box covers.
    template <class Visit> void ForEachCell(const GBox2& box, Visit visit) const {
        const size_t c0 = Column(box.xmin);
        const size_t c1 = Column(box.xmax);
        const size_t r0 = Row(box.ymin);
        const size_t r1 = Row(box.ymax);
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c)
                visit(r * columns + c);
    }
    void Query(const GBox2& box, std::vector<GObject*>& out);
    // False when the grid can no longer follow and has to be built again.
    bool Update(const GList& list, GObject& child);
    bool Remove(const GObject& child);

    size_t SlotOf(const GObject* object) const {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object) >> 4);
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots.size() - 1);
    }
    // The entry of an object still in the list, else kNoEntry.
    uint32_t Find(const GObject* object) const {
        for (size_t s = SlotOf(object);; s = (s + 1) & (slots.size() - 1)) {
            const Slot& slot = slots[s];
            if (!slot.object)
                return kNoEntry;
            if (slot.object == object)
                return entries[slot.entry].place == Place::Gone ? kNoEntry : slot.entry;
        }
    }
    // False when the table is too full to take another object.
    bool Put(const GObject* object, uint32_t entry) {
        size_t s = SlotOf(object);
        while (slots[s].object && slots[s].object != object)
            s = (s + 1) & (slots.size() - 1);
        if (!slots[s].object) {
            if (4 * (usedSlots + 1) > 3 * slots.size())
                return false;
            ++usedSlots;
        }
        slots[s] = {object, entry};
        return true;
    }
    // Entries tested one by one on every query; past this many the grid is built again.
    size_t LooseLimit() const { return 64 + entries.size() / 16; }
};

void GPickIndex::ListGrid::Build(const GList& list) {
    // One walk over the children: a large list is read once, from memory the pick would not
    // otherwise touch.
    GBox2 all;
    size_t placed = 0;
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        const GBox2 box = child->GetCachedBox();
        const uint64_t key = (entries.size() + 1) * kKeyStep;
        entries.push_back({box, child, key, 0, box.IsEmpty() ? Place::Empty : Place::Cells});
        if (!box.IsEmpty()) {
            all.Union(box);
            ++placed;
        }
    }
    slots.assign(std::bit_ceil(2 * entries.size() + 64), Slot{});
    for (uint32_t i = 0; i < entries.size(); ++i)
        Put(entries[i].object, i);
    if (placed == 0)
        return;
    // About one cell per entry.
    const double width = std::max(static_cast<double>(all.xmax) - all.xmin, 1e-9);
    const double height = std::max(static_cast<double>(all.ymax) - all.ymin, 1e-9);
    const double cellArea = width * height / static_cast<double>(placed);
    const double side = std::sqrt(cellArea);
    columns = std::clamp<size_t>(static_cast<size_t>(width / side) + 1, 1, 4096);
    rows = std::clamp<size_t>(static_cast<size_t>(height / side) + 1, 1, 4096);
    xmin = all.xmin;
    ymin = all.ymin;
    cellWidth = width / static_cast<double>(columns);
    cellHeight = height / static_cast<double>(rows);
    // Two passes, counting then filling, so the cells share one array.
    cellStart.assign(columns * rows + 1, 0);
    for (uint32_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        if (entry.place != Place::Cells)
            continue;
        const GBox2& box = entry.box;
        const size_t spanned =
            (Column(box.xmax) - Column(box.xmin) + 1) * (Row(box.ymax) - Row(box.ymin) + 1);
        if (spanned > kMaxCellsPerEntry) {
            entry.place = Place::Large;
            large.push_back(i);
            continue;
        }
        ForEachCell(box, [this](size_t cell) { ++cellStart[cell + 1]; });
    }
    for (size_t k = 1; k < cellStart.size(); ++k)
        cellStart[k] += cellStart[k - 1];
    cellEntries.resize(cellStart.back());
    std::vector<uint32_t>& fill = scratchFill;
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].place == Place::Cells)
            ForEachCell(entries[i].box, [&](size_t cell) { cellEntries[fill[cell]++] = {entries[i].box, i}; });
}

void GPickIndex::ListGrid::Query(const GBox2& box, std::vector<GObject*>& out) {
    if (box.IsEmpty())
        return;
    ++stamp;
    found.clear();
    // Overlap with shared edges counting as apart, as GBox2::Intersects has it.
    auto take = [&](uint32_t i) {
        Entry& entry = entries[i];
        if (entry.place == Place::Gone || entry.visited == stamp || !box.Intersects(entry.box))
            return;
        entry.visited = stamp;
        found.push_back(i);
    };
    for (uint32_t i : large)
        take(i);
    for (uint32_t i : loose)
        take(i);
    // A cell's copy of a box is the box at the build: an entry given another box since is loose
    // and was tested above with its new one.
    if (columns > 0)
        ForEachCell(box, [&](size_t cell) {
            for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                const CellEntry& in = cellEntries[k];
                if (box.Intersects(in.box) && entries[in.entry].place == Place::Cells)
                    take(in.entry);
            }
        });
    std::sort(found.begin(), found.end(),
              [this](uint32_t a, uint32_t b) { return entries[a].key > entries[b].key; });
    for (uint32_t i : found)
        out.push_back(entries[i].object);
}

bool GPickIndex::ListGrid::Update(const GList& list, GObject& child) {
    if (const uint32_t i = Find(&child); i != kNoEntry) {
        Entry& entry = entries[i];
        entry.box = child.GetCachedBox();
        if (entry.place == Place::Cells || entry.place == Place::Empty) {
            entry.place = Place::Loose;
            loose.push_back(i);
        }
        return loose.size() <= LooseLimit();
    }
    // An object that the list holds without having linked it (an owner's operand) is no child.
    if (!list.IsChild(&child))
        return true;
    // Linked in: its key lies between its neighbours' keys.
    uint64_t low = 0;
    if (GObject* previous = child.Previous()) {
        const uint32_t p = Find(previous);
        if (p == kNoEntry)
            return false;
        low = entries[p].key;
    }
    uint64_t high = low + 2 * kKeyStep;
    if (GObject* next = child.Next()) {
        const uint32_t n = Find(next);
        if (n == kNoEntry)
            return false;
        high = entries[n].key;
    }
    if (high <= low + 1 || entries.size() >= kNoEntry - 1)
        return false;
    const auto index = static_cast<uint32_t>(entries.size());
    entries.push_back({child.GetCachedBox(), &child, low + (high - low) / 2, 0, Place::Loose});
    loose.push_back(index);
    return Put(&child, index) && loose.size() <= LooseLimit();
}

bool GPickIndex::ListGrid::Remove(const GObject& child) {
    if (const uint32_t i = Find(&child); i != kNoEntry) {
        entries[i].place = Place::Gone;
        entries[i].object = nullptr;
        ++gone;
    }
    return 2 * gone <= entries.size();
}

GPickIndex::GPickIndex() = default;
GPickIndex::~GPickIndex() = default;

void GPickIndex::Release(std::unique_ptr<ListGrid> grid) {
    grid->Reset();
    spare_.push_back(std::move(grid));
}

void GPickIndex::Clear() {
    for (auto& [list, grid] : grids_)
        Release(std::move(grid));
    grids_.clear();
}

void GPickIndex::Drop(const GList& list) {
    const auto found = grids_.find(&list);
    if (found == grids_.end())
        return;
    Release(std::move(found->second));
    grids_.erase(found);
}

void GPickIndex::MoveIndex(const GList& before, const GList& after) {
    const auto found = grids_.find(&before);
    if (found == grids_.end() || &before == &after)
        return;
    std::unique_ptr<ListGrid> grid = std::move(found->second);
    grids_.erase(found);
    Drop(after);
    grids_.emplace(&after, std::move(grid));
}

bool GPickIndex::IsIndexed(const GList& list) const {
    return grids_.contains(&list);
}

void GPickIndex::ChildChanged(const GList& list, GObject& child) {
    const auto found = grids_.find(&list);
    if (found != grids_.end() && !found->second->Update(list, child))
        Drop(list);
}

void GPickIndex::Forget(const GObject& object) {
    if (grids_.empty())
        return;
    if (const auto* list = dynamic_cast<const GList*>(object.Parent())) {
        const auto found = grids_.find(list);
        if (found != grids_.end() && !found->second->Remove(object))
            Drop(*list);
    }
    // The lists inside the leaving object may be deleted with it.
    for (auto it = grids_.begin(); it != grids_.end();) {
        if (GObjectIsInSubtree(it->first, &object)) {
            Release(std::move(it->second));
            it = grids_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

bool HasManyChildren(const GList& list) {
    size_t count = 0;
    for (GObject* child = list.FirstChild(); child && count < GPickIndex::kMinChildren; child = child->Next())
        ++count;
    return count >= GPickIndex::kMinChildren;
}

} // namespace

bool GPickIndex::Candidates(const GList& list, const GBox2& box, std::vector<GObject*>& candidates) {
    auto found = grids_.find(&list);
    if (found == grids_.end()) {
        if (!HasManyChildren(list))
            return false;
        std::unique_ptr<ListGrid> grid;
        if (spare_.empty()) {
            grid = std::make_unique<ListGrid>();
        } else {
            grid = std::move(spare_.back());
            spare_.pop_back();
        }
        grid->Build(list);
        found = grids_.emplace(&list, std::move(grid)).first;
    }
    found->second->Query(box, candidates);
    return true;
}
