// The loop combiner of region building: a region built one loop at a time, equal to one
// GeoBerBoolean per loop, and the grid over its loops that lets each new loop meet only the
// loops near it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "kernel/engine/GeoBerBooleanEngine.h"

// The result of combining loops one by one is defined by a boolean per loop: each boolean cuts
// the loops combined so far where the new loop crosses them, classifies every piece of both
// against the other region, and chains the kept pieces. Run as such, every step handles every
// loop combined so far, and a plate with n holes costs n^2 piece classifications. The combiner
// below gives the same region step by step, but touches only what the new loop can change:
//  - loops that come near the new one (small boxes around their curves meet those around the
//    new loop's) go through the boolean, as the part of the region they are, classified
//    against the whole region;
//  - every other loop is neither cut nor chained; it stays or goes by the side of the new loop
//    its first sample lies on. For a simple closed loop every point outside its box lies on its
//    outer side, so only the loops with a sample inside the new loop's box need a point test;
//  - the new loop, when nothing is near, stays or goes by the side of the region its first
//    sample lies on, found in a grid of the combined loops.
// A spatial grid over the combined loops answers both the "near" and the point-side queries.

// The boxes of a loop and their union.
struct LoopCover {
    std::vector<GeoBox3> boxes;
    GeoBox3 box;
};

// Whether the point lies in the box seen along Z (its z is not looked at).
bool BoxHoldsXY(const GeoBox3& box, const GeoVec3& p);

// A uniform grid in XY over the loops of a combination. Every loop is entered in the cells its
// cover boxes meet, every loop's first sample in the cell that holds it. A box or point that
// does not lie within the grid's extent is kept aside and visited by every query.
class LoopGrid {
public:
    struct Ref {
        int loop;
        int cover; // index of the cover box
    };

    LoopGrid(const GeoBox3& extent, size_t loopCount) {
        constexpr double kMaxCellsPerAxis = 2048.0;
        const bool valid = extent.xmin <= extent.xmax && extent.ymin <= extent.ymax &&
                           std::isfinite(extent.xmin) && std::isfinite(extent.xmax) &&
                           std::isfinite(extent.ymin) && std::isfinite(extent.ymax);
        extent_ = valid ? extent : GeoBox3{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        const double width = extent_.xmax - extent_.xmin;
        const double height = extent_.ymax - extent_.ymin;
        const double loops = std::max<double>(1.0, static_cast<double>(loopCount));
        // About one loop per cell; never so fine that an axis needs more than the maximum.
        double cell = std::sqrt(width * height / loops);
        cell = std::max({cell, width / kMaxCellsPerAxis, height / kMaxCellsPerAxis});
        if (!(cell > 0.0))
            cell = std::max({width, height, 1.0});
        cell_ = cell;
        columns_ = static_cast<int>(std::clamp(std::ceil(width / cell_), 1.0, kMaxCellsPerAxis));
        rows_ = static_cast<int>(std::clamp(std::ceil(height / cell_), 1.0, kMaxCellsPerAxis));
        loopCells_.resize(static_cast<size_t>(columns_) * rows_);
        sampleCells_.resize(loopCells_.size());
    }

    double CellSize() const { return cell_; }

    void AddLoop(int loop, const std::vector<GeoBox3>& cover) {
        for (size_t k = 0; k < cover.size(); ++k) {
            const Ref ref{loop, static_cast<int>(k)};
            if (!Holds(cover[k])) {
                outsideLoops_.push_back(ref);
                continue;
            }
            const int x0 = Column(cover[k].xmin), x1 = Column(cover[k].xmax);
            const int y0 = Row(cover[k].ymin), y1 = Row(cover[k].ymax);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    loopCells_[Index(x, y)].push_back(ref);
        }
    }

    void AddSample(int loop, const GeoVec3& point) {
        if (!HoldsXY(point)) {
            outsideSamples_.push_back(loop);
            return;
        }
        sampleCells_[Index(Column(point.x), Row(point.y))].push_back(loop);
    }

    // Every entry whose cover box may meet the box (a loop may come more than once).
    template <typename Visit> void ForLoopsMeeting(const GeoBox3& box, Visit visit) const {
        for (const Ref& ref : outsideLoops_)
            visit(ref);
        const int x0 = Column(box.xmin), x1 = Column(box.xmax);
        const int y0 = Row(box.ymin), y1 = Row(box.ymax);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (const Ref& ref : loopCells_[Index(x, y)])
                    visit(ref);
    }

    // Every loop whose sample may lie in the box in XY.
    template <typename Visit> void ForSamplesIn(const GeoBox3& box, Visit visit) const {
        for (int loop : outsideSamples_)
            visit(loop);
        const int x0 = Column(box.xmin), x1 = Column(box.xmax);
        const int y0 = Row(box.ymin), y1 = Row(box.ymax);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int loop : sampleCells_[Index(x, y)])
                    visit(loop);
    }

    // Visits the entries ring by ring around the point, nearest cells first, until every entry
    // left lies farther than reach() or done() holds. A cell r rings away is at least (r - 1)
    // cells away from the point clamped into the grid, and no farther from the clamped point
    // than from the point itself, since the cell lies in the grid.
    template <typename Reach, typename Done, typename Visit>
    void ForLoopsNearest(const GeoVec3& point, Reach reach, Done done, Visit visit) const {
        for (const Ref& ref : outsideLoops_)
            visit(ref);
        const int cx = Column(point.x);
        const int cy = Row(point.y);
        const int rings = std::max({cx, columns_ - 1 - cx, cy, rows_ - 1 - cy});
        for (int r = 0; r <= rings && !done(); ++r) {
            if (r > 1 && (r - 1) * cell_ > reach())
                return;
            for (int y = cy - r; y <= cy + r; ++y) {
                if (y < 0 || y >= rows_)
                    continue;
                const bool edgeRow = y == cy - r || y == cy + r;
                for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
                    if (x >= 0 && x < columns_)
                        for (const Ref& ref : loopCells_[Index(x, y)])
                            visit(ref);
                    if (r == 0)
                        break;
                }
            }
        }
    }

private:
    bool Holds(const GeoBox3& box) const {
        return extent_.xmin <= box.xmin && box.xmax <= extent_.xmax && extent_.ymin <= box.ymin &&
               box.ymax <= extent_.ymax;
    }
    bool HoldsXY(const GeoVec3& p) const { return BoxHoldsXY(extent_, p); }
    int Column(double x) const {
        return static_cast<int>(std::clamp(std::floor((x - extent_.xmin) / cell_), 0.0, columns_ - 1.0));
    }
    int Row(double y) const {
        return static_cast<int>(std::clamp(std::floor((y - extent_.ymin) / cell_), 0.0, rows_ - 1.0));
    }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * columns_ + x; }

    GeoBox3 extent_;
    double cell_ = 1.0;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::vector<Ref>> loopCells_;
    std::vector<std::vector<int>> sampleCells_;
    std::vector<Ref> outsideLoops_;
    std::vector<int> outsideSamples_;
};

// The extent of a combination's grid for loops within the box: room for the clearance of the
// grid's boxes around them.
GeoBox3 GridExtent(const GeoBox3& box);

// One loop of the combination. Loops are addressed by their index in the combiner's list, which
// never moves; a loop that goes is marked dead.
struct CombinedLoop {
    GeoSeg loop;
    LoopCover cover;
    GeoVec3 sample;      // where the boolean takes its first sample of the uncut loop
    bool closed = false; // takes part in the booleans; an open loop vanishes at the next one
    bool whole = false;  // survives a boolean uncut (valid and longer than gTolerance)
    bool alive = true;
    int position = 0;        // place in the combination's order
    int orientation = 2;     // sense about +Z for the winding rule, 2 until needed
    unsigned nearStamp = 0;  // marks the loops near the new loop of a step
    unsigned judgeStamp = 0; // marks the loops judged point by point in a step
    unsigned visitStamp = 0; // marks the loops measured by one point-side query
};

// The region built loop by loop, equal to GeoBerBooleanAsOriented applied once per loop.
class LoopCombiner {
public:
    LoopCombiner(GeoBer start, const GeoBox3& extent, size_t loopCount) : grid_(extent, loopCount) {
        Reset(std::move(start));
    }

    // this := GeoBerBooleanAsOriented(this, GeoBer(loop, loopNormal), mode).
    GeoBoolReport Add(const GeoSeg& loop, const GeoVec3& loopNormal, BoolMode mode);
    // this := GeoBerBooleanAsOriented(this, part, mode); a part of several loops goes through the boolean
    // over the whole region.
    GeoBoolReport AddRegion(const GeoBer& part, BoolMode mode) {
        if (part.segments.size() == 1)
            return Add(part.segments.front(), part.normal, mode);
        GeoBoolResult result = GeoBerBooleanAsOriented(Take(), part, mode);
        Reset(std::move(result.region));
        return result.report;
    }
    // GeoBer::PointSide and GeoBer::ContainsSegment of the region combined so far.
    int PointSide(const GeoVec3& point);
    bool ContainsSegment(const GeoSeg& segment) {
        const GeoKrv& curve = segment.Curve();
        return PointSide(curve.EvaluateAt(segment.t0)) != -1 &&
               PointSide(curve.EvaluateAt((segment.t0 + segment.t1) * 0.5)) != -1 &&
               PointSide(curve.EvaluateAt(segment.t1)) != -1;
    }
    // The region combined so far; the combiner is left empty.
    GeoBer Take();

private:
    void Reset(GeoBer region);
    int Append(GeoSeg loop, LoopCover cover);
    void Kill(int index);
    GeoBoolReport Fallback(const GeoSeg& loop, const GeoVec3& loopNormal, BoolMode mode);
    int SideOfCombined(const GeoVec3& point, const GeoVec3& normal);
    int WindingSideOfCombined(const GeoVec3& point, const GeoVec3& normal);

    LoopGrid grid_;
    std::vector<CombinedLoop> loops_;
    std::vector<int> order_;     // indices of the loops in region order; dead ones are skipped
    std::vector<int> vanishing_; // loops that do not come out of the next boolean
    size_t aliveCount_ = 0;
    size_t closedCount_ = 0;
    GeoVec3 normal_ = gUnitZ;
    unsigned nearStamp_ = 0;
    unsigned judgeStamp_ = 0;
    unsigned visitStamp_ = 0;
};
