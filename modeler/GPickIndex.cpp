// The uniform grid over the children of one list.
#include "modeler/GPickIndex.h"

#include <algorithm>
#include <cmath>

#include "model/GList.h"

namespace {

struct Entry {
    GBox2 box;
    GObject* object = nullptr;
    uint32_t order = 0;   // position in the list, first child 0
    uint32_t visited = 0; // the query stamp that last reported it
};

// Overlap with shared edges counting as apart, as GBox2::Intersects has it.
bool BoxesMeet(const GBox2& a, const GBox2& b) {
    return a.Intersects(b);
}

} // namespace

// Children with an empty box never meet a pick box and are left out. Boxes spanning more
// than kMaxCellsPerEntry cells go to `large`, which every query tests.
struct GPickIndex::ListGrid {
    static constexpr size_t kMaxCellsPerEntry = 64;

    std::vector<Entry> entries;
    std::vector<uint32_t> large;
    std::vector<std::vector<uint32_t>> cells;
    double xmin = 0.0;
    double ymin = 0.0;
    double cellWidth = 1.0;
    double cellHeight = 1.0;
    size_t columns = 0;
    size_t rows = 0;
    uint32_t stamp = 0;
    bool indexed = false;

    void Build(const GList& list);
    size_t Column(double x) const {
        const double c = std::floor((x - xmin) / cellWidth);
        return static_cast<size_t>(std::clamp(c, 0.0, static_cast<double>(columns - 1)));
    }
    size_t Row(double y) const {
        const double r = std::floor((y - ymin) / cellHeight);
        return static_cast<size_t>(std::clamp(r, 0.0, static_cast<double>(rows - 1)));
    }
    void Query(const GBox2& box, std::vector<GObject*>& out);
};

void GPickIndex::ListGrid::Build(const GList& list) {
    size_t count = 0;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        ++count;
    if (count < kMinChildren)
        return;
    indexed = true;
    GBox2 all;
    uint32_t order = 0;
    entries.reserve(count);
    for (GObject* child = list.FirstChild(); child; child = child->Next(), ++order) {
        const GBox2 box = child->GetCachedBox();
        if (box.IsEmpty())
            continue;
        entries.push_back({box, child, order, 0});
        all.Union(box);
    }
    if (entries.empty())
        return;
    // About one cell per entry.
    const double width = std::max(static_cast<double>(all.xmax) - all.xmin, 1e-9);
    const double height = std::max(static_cast<double>(all.ymax) - all.ymin, 1e-9);
    const double cellArea = width * height / static_cast<double>(entries.size());
    const double side = std::sqrt(cellArea);
    columns = std::clamp<size_t>(static_cast<size_t>(width / side) + 1, 1, 4096);
    rows = std::clamp<size_t>(static_cast<size_t>(height / side) + 1, 1, 4096);
    xmin = all.xmin;
    ymin = all.ymin;
    cellWidth = width / static_cast<double>(columns);
    cellHeight = height / static_cast<double>(rows);
    cells.assign(columns * rows, {});
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const GBox2& box = entries[i].box;
        const size_t c0 = Column(box.xmin);
        const size_t c1 = Column(box.xmax);
        const size_t r0 = Row(box.ymin);
        const size_t r1 = Row(box.ymax);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerEntry) {
            large.push_back(i);
            continue;
        }
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c)
                cells[r * columns + c].push_back(i);
    }
}

void GPickIndex::ListGrid::Query(const GBox2& box, std::vector<GObject*>& out) {
    if (entries.empty() || box.IsEmpty())
        return;
    ++stamp;
    std::vector<uint32_t> found;
    auto take = [&](uint32_t i) {
        Entry& entry = entries[i];
        if (entry.visited == stamp || !BoxesMeet(box, entry.box))
            return;
        entry.visited = stamp;
        found.push_back(i);
    };
    for (uint32_t i : large)
        take(i);
    const size_t c0 = Column(box.xmin);
    const size_t c1 = Column(box.xmax);
    const size_t r0 = Row(box.ymin);
    const size_t r1 = Row(box.ymax);
    for (size_t r = r0; r <= r1; ++r)
        for (size_t c = c0; c <= c1; ++c)
            for (uint32_t i : cells[r * columns + c])
                take(i);
    std::sort(found.begin(), found.end(),
              [this](uint32_t a, uint32_t b) { return entries[a].order > entries[b].order; });
    for (uint32_t i : found)
        out.push_back(entries[i].object);
}

GPickIndex::GPickIndex() = default;
GPickIndex::~GPickIndex() = default;

void GPickIndex::Clear() {
    grids_.clear();
}

bool GPickIndex::Candidates(const GList& list, const GBox2& box, std::vector<GObject*>& candidates) {
    std::unique_ptr<ListGrid>& grid = grids_[&list];
    if (!grid) {
        grid = std::make_unique<ListGrid>();
        grid->Build(list);
    }
    if (!grid->indexed)
        return false;
    grid->Query(box, candidates);
    return true;
}
