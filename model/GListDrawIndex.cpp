// The list's index of where its children draw: a grid over the drawn boxes the list last
// gathered, so that a redraw of a small part of the view visits the children near that part
// instead of every child.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "model/GDevice.h"
#include "model/GList.h"

namespace {

// Lists with fewer children are walked: the index would cost more than it saves.
constexpr size_t kIndexedChildren = 64;
// About this many children share a cell of the grid.
constexpr double kChildrenPerCell = 2.0;
// A box over more cells than this on a side is looked at on every draw instead.
constexpr int kWideBoxCells = 8;

bool SameBox(const GBox2& a, const GBox2& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax;
}

} // namespace

struct GList::DrawIndex {
    // The children in list order; positions below are indexes into it.
    std::vector<GObject*> children;
    std::unordered_map<const GObject*, uint32_t> position;
    // The drawn box each child in the grid had when the index was built.
    std::vector<GBox2> boxes;
    std::vector<bool> gridded;
    // Children looked at on every draw: without a drawn box, with a box that follows the view,
    // stale, or spread over many cells.
    std::vector<uint32_t> always;
    // Children whose drawn box changed since the index was built.
    std::vector<uint32_t> moved;
    double left = 0.0;
    double bottom = 0.0;
    double cellWidth = 1.0;
    double cellHeight = 1.0;
    int columns = 0;
    int rows = 0;
    // The children of cell c are cellItems[cellStart[c] .. cellStart[c + 1]).
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cellItems;

    // The cell range of a box, held to the grid; false when the box misses it.
    bool CellsOf(const GBox2& box, int& c0, int& r0, int& c1, int& r1) const {
        const double x0 = std::floor((box.xmin - left) / cellWidth);
        const double x1 = std::floor((box.xmax - left) / cellWidth);
        const double y0 = std::floor((box.ymin - bottom) / cellHeight);
        const double y1 = std::floor((box.ymax - bottom) / cellHeight);
        if (!(x1 >= 0.0 && y1 >= 0.0 && x0 < columns && y0 < rows))
            return false;
        c0 = static_cast<int>(std::max(x0, 0.0));
        r0 = static_cast<int>(std::max(y0, 0.0));
        c1 = static_cast<int>(std::min(x1, columns - 1.0));
        r1 = static_cast<int>(std::min(y1, rows - 1.0));
        return true;
    }
};

GList::DrawIndexOwner::DrawIndexOwner() = default;
GList::DrawIndexOwner::~DrawIndexOwner() = default;

void GList::DropDrawIndex() {
    drawIndex_.index.reset();
}

void GList::BuildDrawIndex() {
    auto index = std::make_unique<DrawIndex>();
    GBox2 bounds;
    for (GObject* child = first_; child; child = child->next_) {
        const auto at = static_cast<uint32_t>(index->children.size());
        index->children.push_back(child);
        index->position.emplace(child, at);
        const std::optional<GBox2> drawn =
            child->BoxFollowsView() || child->boxStale_ ? std::nullopt : child->DrawnBox();
        const bool gridded = drawn && !drawn->IsEmpty() && std::isfinite(drawn->xmin) &&
                             std::isfinite(drawn->xmax) && std::isfinite(drawn->ymin) &&
                             std::isfinite(drawn->ymax);
        index->boxes.push_back(gridded ? *drawn : GBox2{});
        index->gridded.push_back(gridded);
        if (gridded)
            bounds.Union(*drawn);
    }
    const size_t count = index->children.size();
    if (!bounds.IsEmpty()) {
        const double width = std::max(static_cast<double>(bounds.xmax) - bounds.xmin, 1e-6);
        const double height = std::max(static_cast<double>(bounds.ymax) - bounds.ymin, 1e-6);
        const double cells = std::max(1.0, static_cast<double>(count) / kChildrenPerCell);
        const double side = std::sqrt(width * height / cells);
        index->columns = std::clamp(static_cast<int>(std::ceil(width / side)), 1, 4096);
        index->rows = std::clamp(static_cast<int>(std::ceil(height / side)), 1, 4096);
        index->left = bounds.xmin;
        index->bottom = bounds.ymin;
        index->cellWidth = width / index->columns;
        index->cellHeight = height / index->rows;
    }
    const size_t cellCount = static_cast<size_t>(index->columns) * static_cast<size_t>(index->rows);
    index->cellStart.assign(cellCount + 1, 0);
    // Two passes: the children each cell holds are counted, then placed.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> filled;
        if (pass == 1) {
            for (size_t c = 0; c < cellCount; ++c)
                index->cellStart[c + 1] += index->cellStart[c];
            index->cellItems.resize(index->cellStart[cellCount]);
            filled.assign(index->cellStart.begin(), index->cellStart.end() - 1);
        }
        for (uint32_t at = 0; at < count; ++at) {
            int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
            const bool placed = index->gridded[at] && index->CellsOf(index->boxes[at], c0, r0, c1, r1) &&
                                c1 - c0 < kWideBoxCells && r1 - r0 < kWideBoxCells;
            if (!placed) {
                if (pass == 0)
                    index->always.push_back(at);
                continue;
            }
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const size_t cell =
                        static_cast<size_t>(r) * static_cast<size_t>(index->columns) + static_cast<size_t>(c);
                    if (pass == 0)
                        ++index->cellStart[cell + 1];
                    else
                        index->cellItems[filled[cell]++] = at;
                }
        }
    }
    drawIndex_.index = std::move(index);
}

void GList::NoteChildDrawnBox(const GObject& child) {
    DrawIndex* index = drawIndex_.index.get();
    if (!index)
        return;
    const auto found = index->position.find(&child);
    if (found == index->position.end()) {
        DropDrawIndex();
        return;
    }
    const uint32_t at = found->second;
    if (!index->gridded[at])
        return;
    const std::optional<GBox2> drawn = child.DrawnBox();
    if (drawn && SameBox(*drawn, index->boxes[at]))
        return;
    // Beyond a share of the children, building the index again costs less than looking at them.
    if (index->moved.size() >= std::max(kIndexedChildren, index->children.size() / 16)) {
        DropDrawIndex();
        return;
    }
    index->moved.push_back(at);
}

bool GList::DrawThroughIndex(GDevice& device, const GBox2& area) {
    size_t count = 0;
    for (const GObject* child = first_; child && count < kIndexedChildren; child = child->next_)
        ++count;
    if (count < kIndexedChildren || area.IsEmpty())
        return false;
    if (!drawIndex_.index)
        BuildDrawIndex();
    const DrawIndex& index = *drawIndex_.index;
    std::vector<uint32_t> candidates(index.always.begin(), index.always.end());
    candidates.insert(candidates.end(), index.moved.begin(), index.moved.end());
    for (const GObject* child : staleChildren_) {
        const auto found = index.position.find(child);
        if (found == index.position.end())
            return false;
        candidates.push_back(found->second);
    }
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    if (index.columns > 0 && index.CellsOf(area, c0, r0, c1, r1))
        for (int r = r0; r <= r1; ++r) {
            const size_t row = static_cast<size_t>(r) * static_cast<size_t>(index.columns);
            candidates.insert(candidates.end(),
                              index.cellItems.begin() + index.cellStart[row + static_cast<size_t>(c0)],
                              index.cellItems.begin() + index.cellStart[row + static_cast<size_t>(c1) + 1]);
        }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    // The children are taken before any is drawn: a drawing may change the list (and drop the
    // index).
    std::vector<GObject*> drawn;
    drawn.reserve(candidates.size());
    for (const uint32_t at : candidates)
        drawn.push_back(index.children[at]);
    GObject* lastShown = last_;
    while (lastShown && !lastShown->IsDisplayed())
        lastShown = lastShown->previous_;
    // As in a whole drawing, the last shown child is drawn whatever its box, so that the drawing
    // ends with the pen and point a whole drawing ends with.
    bool lastDrawn = false;
    for (GObject* child : drawn) {
        if (!child->IsDisplayed() || IsDrawnApart(*child, device))
            continue;
        DrawChild(device, *child);
        lastDrawn = lastDrawn || child == lastShown;
    }
    if (lastShown && !lastDrawn)
        DrawChild(device, *lastShown);
    return true;
}
