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
    // The entries of cell k are cellEntries[cellStart[k] .. cellStart[k + 1]).
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cellEntries;
    std::vector<uint8_t> scratchLarge; // working arrays of Build, kept for their storage
    std::vector<uint32_t> scratchFill;
    double xmin = 0.0;
    double ymin = 0.0;
    double cellWidth = 1.0;
    double cellHeight = 1.0;
    size_t columns = 0;
    size_t rows = 0;
    uint32_t stamp = 0;
    bool indexed = false;

    void Build(const GList& list);
    // Empties the grid and keeps its storage for the next build: a model of many thousand
    // objects is indexed again after every change, and fresh memory would have to be faulted
    // in each time.
    void Reset() {
        entries.clear();
        large.clear();
        cellStart.clear();
        cellEntries.clear();
        columns = rows = 0;
        stamp = 0;
        indexed = false;
    }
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
    // One walk over the children: a large list is read once, from memory the pick would not
    // otherwise touch.
    GBox2 all;
    uint32_t order = 0;
    for (GObject* child = list.FirstChild(); child; child = child->Next(), ++order) {
        const GBox2 box = child->GetCachedBox();
        if (box.IsEmpty())
            continue;
        entries.push_back({box, child, order, 0});
        all.Union(box);
    }
    if (order < kMinChildren) {
        entries.clear();
        return;
    }
    indexed = true;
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
    // Two passes, counting then filling, so the cells share one array.
    std::vector<uint8_t>& isLarge = scratchLarge;
    isLarge.assign(entries.size(), 0);
    cellStart.assign(columns * rows + 1, 0);
    const auto forEachCell = [this](const GBox2& box, auto visit) {
        const size_t c0 = Column(box.xmin);
        const size_t c1 = Column(box.xmax);
        const size_t r0 = Row(box.ymin);
        const size_t r1 = Row(box.ymax);
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c)
                visit(r * columns + c);
    };
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const GBox2& box = entries[i].box;
        const size_t spanned =
            (Column(box.xmax) - Column(box.xmin) + 1) * (Row(box.ymax) - Row(box.ymin) + 1);
        if (spanned > kMaxCellsPerEntry) {
            isLarge[i] = 1;
            large.push_back(i);
            continue;
        }
        forEachCell(box, [this](size_t cell) { ++cellStart[cell + 1]; });
    }
    for (size_t k = 1; k < cellStart.size(); ++k)
        cellStart[k] += cellStart[k - 1];
    cellEntries.resize(cellStart.back());
    std::vector<uint32_t>& fill = scratchFill;
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (!isLarge[i])
            forEachCell(entries[i].box, [&](size_t cell) { cellEntries[fill[cell]++] = i; });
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
            for (uint32_t k = cellStart[r * columns + c]; k < cellStart[r * columns + c + 1]; ++k)
                take(cellEntries[k]);
    std::sort(found.begin(), found.end(),
              [this](uint32_t a, uint32_t b) { return entries[a].order > entries[b].order; });
    for (uint32_t i : found)
        out.push_back(entries[i].object);
}

GPickIndex::GPickIndex() = default;
GPickIndex::~GPickIndex() = default;

void GPickIndex::Clear() {
    for (auto& [list, grid] : grids_) {
        if (grid->indexed) {
            grid->Reset();
            spare_.push_back(std::move(grid));
        }
    }
    grids_.clear();
}

bool GPickIndex::Candidates(const GList& list, const GBox2& box, std::vector<GObject*>& candidates) {
    std::unique_ptr<ListGrid>& grid = grids_[&list];
    if (!grid) {
        if (spare_.empty()) {
            grid = std::make_unique<ListGrid>();
        } else {
            grid = std::move(spare_.back());
            spare_.pop_back();
        }
        grid->Build(list);
    }
    if (!grid->indexed)
        return false;
    grid->Query(box, candidates);
    return true;
}
