// Offset chains of contour-parallel clearing: building them from the offsets of a region,
// fixing their start points, splitting them at long links, nesting and ordering them.
#include "cnc/CNCOffsetTree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "cnc/CNCOffsetTreeLoopSide.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegFactory.h"

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

bool EndsMeet(const GeoSeg& loop) {
    const GeoVec3 a = loop.StartPoint();
    const GeoVec3 b = loop.EndPoint();
    return std::fabs(a.x - b.x) < gTolerance && std::fabs(a.y - b.y) < gTolerance &&
           std::fabs(a.z - b.z) < gTolerance;
}

bool BoxInside(const GeoBox3& inner, const GeoBox3& outer) {
    const double slack = gTolerance;
    return inner.xmin >= outer.xmin - slack && inner.xmax <= outer.xmax + slack &&
           inner.ymin >= outer.ymin - slack && inner.ymax <= outer.ymax + slack;
}

bool PointInBox(const GeoVec3& p, const GeoBox3& box) {
    return p.x >= box.xmin - gTolerance && p.x <= box.xmax + gTolerance && p.y >= box.ymin - gTolerance &&
           p.y <= box.ymax + gTolerance;
}

// The side probes of the sequences' reference loops, made when a loop is first tested and kept
// while the loops stay as they are (during the tree, and during the nesting): the loop of the
// outer wall is tested against hundreds of loops.
class ReferenceProbes {
public:
    // The reference loop as it is.
    const CNCLoopSideProbe& Of(const GCNCOffsetSeq& sequence) { return Find(sequence, false).probe; }
    // The reference loop taken counter-clockwise (reversed when its orientation is below 1).
    const CNCLoopSideProbe& CounterClockwise(const GCNCOffsetSeq& sequence) {
        return Find(sequence, sequence.orientation < 1).probe;
    }

private:
    struct Entry {
        Entry(const GeoSeg& loop, bool reverse)
            : reversed(reverse ? ReversedCopy(loop) : GeoSeg()), probe(reverse ? reversed : loop) {}
        static GeoSeg ReversedCopy(const GeoSeg& loop) {
            GeoSeg copy;
            loop.ReversedInto(copy);
            return copy;
        }
        GeoSeg reversed;
        CNCLoopSideProbe probe;
    };

    Entry& Find(const GCNCOffsetSeq& sequence, bool reverse) {
        auto& slot = entries_[{&sequence, reverse}];
        if (!slot)
            slot = std::make_unique<Entry>(sequence.segment, reverse);
        return *slot;
    }

    std::map<std::pair<const GCNCOffsetSeq*, bool>, std::unique_ptr<Entry>> entries_;
};

} // namespace

// ---- One sequence ------------------------------------------------------------------------------

void GCNCOffsetSeq::AddLoop(const GeoSeg& loop, int loopTag) {
    auto node = std::make_unique<CNCOffsetLoopNode>();
    node->loop = loop;
    node->tag = loopTag;
    if (!loops_) {
        tag = loopTag;
        segment = loop;
        referenceBox = loop.BoundingBox();
        orientation = loop.Orientation(gUnitZ);
        lastLoop_ = node.get();
        loops_ = std::move(node);
        return;
    }
    if (!loop.IsValid())
        return;
    node->next = std::move(loops_);
    loops_ = std::move(node);
}

void GCNCOffsetSeq::SetStartPoints() {
    if (!loops_)
        return;
    startPoint = loops_->loop.StartPoint();
    endPoint = startPoint;
    startTangent = loops_->loop.StartTangent();
    for (CNCOffsetLoopNode* node = loops_->next.get(); node; node = node->next.get()) {
        GeoSeg& loop = node->loop;
        if (loop.ParameterSpan() > Fine() && EndsMeet(loop))
            loop.SetClosedStart(loop.NearestPoint(endPoint));
        endPoint = loop.EndPoint();
    }
}

std::unique_ptr<CNCOffsetLoopNode> GCNCOffsetSeq::CutBehind(CNCOffsetLoopNode& node) {
    lastLoop_ = &node;
    return std::move(node.next);
}

std::unique_ptr<GCNCOffsetSeq> GCNCOffsetSeq::SplitAtGap(double maxGap) {
    GeoVec3 p = startPoint;
    for (CNCOffsetLoopNode* node = loops_.get(); node && node->next; node = node->next.get()) {
        const GeoVec3 q = node->next->loop.StartPoint();
        if (GeoVec3Distance(p, q) <= maxGap + Fine()) {
            p = q;
            continue;
        }
        auto rest = std::make_unique<GCNCOffsetSeq>();
        rest->startPoint = q;
        rest->startTangent = node->next->loop.StartTangent();
        rest->endPoint = endPoint;
        rest->tag = tag;
        // This sequence takes the loop before the gap as its reference: its old one moves on.
        rest->segment = std::move(segment);
        rest->referenceBox = referenceBox;
        rest->orientation = orientation;
        std::unique_ptr<CNCOffsetLoopNode> tail = CutBehind(*node);
        rest->loops_ = std::move(tail);
        rest->lastLoop_ = rest->loops_.get();
        while (rest->lastLoop_->next)
            rest->lastLoop_ = rest->lastLoop_->next.get();
        endPoint = p;
        tag = node->tag;
        segment = node->loop;
        referenceBox = segment.BoundingBox();
        return rest;
    }
    return nullptr;
}

void GCNCOffsetSeq::Reverse() {
    startTangent = startTangent * -1.0;
    for (CNCOffsetLoopNode* node = loops_.get(); node; node = node->next.get()) {
        GeoSeg& loop = node->loop;
        if (EndsMeet(loop))
            loop.SetClosedStart(loop.EndPoint());
        loop.Reverse();
    }
}

GeoSeg GCNCOffsetSeq::FirstSegment() const {
    if (loops_)
        return loops_->loop;
    return GeoSegMakeLineByVector(startPoint, startTangent);
}

// ---- The tree ----------------------------------------------------------------------------------

GCNCOffsetSeq& CNCNewOffsetSequence(CNCOffsetSeqList& list, const GeoSeg& loop, int tag) {
    list.push_back(std::make_unique<GCNCOffsetSeq>());
    list.back()->AddLoop(loop, tag);
    return *list.back();
}

namespace {

void AttachOffsetLoops(CNCOffsetSeqList& list, const GeoBer& region, int level, ReferenceProbes& probes) {
    if (region.segments.empty() || !region.segments.front().IsValid() || !region.segments.front().IsClosed())
        return;
    const size_t count = region.segments.size();
    std::vector<GCNCOffsetSeq*> match(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        const GeoSeg& loop = region.segments[i];
        if (!loop.IsValid())
            continue;
        const int winding = loop.Orientation(gUnitZ);
        if (winding == 0)
            continue;
        const GeoBox3 box = loop.BoundingBox();
        // A clockwise loop holds the references it matches: it is reversed and probed once,
        // when a box first lets a test through.
        GeoSeg reversed;
        std::optional<CNCLoopSideProbe> around;
        const auto aroundProbe = [&]() -> const CNCLoopSideProbe& {
            if (!around) {
                loop.ReversedInto(reversed);
                around.emplace(reversed);
            }
            return *around;
        };
        for (size_t k = list.size(); k-- > 0;) {
            GCNCOffsetSeq& sequence = *list[k];
            if (sequence.orientation != winding)
                continue;
            // The boxes spare most containment tests.
            const bool holds = winding > 0 ? BoxInside(box, sequence.referenceBox) &&
                                                 probes.Of(sequence).ContainsSegment(loop)
                                           : BoxInside(sequence.referenceBox, box) &&
                                                 aroundProbe().ContainsSegment(sequence.segment);
            if (holds) {
                match[i] = &sequence;
                break;
            }
        }
    }
    std::vector<bool> done(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (done[i] || !region.segments[i].IsValid())
            continue;
        if (!match[i]) {
            CNCNewOffsetSequence(list, region.segments[i], level);
            continue;
        }
        for (size_t j = i + 1; j < count; ++j) {
            if (match[j] == match[i] && !done[j]) {
                CNCNewOffsetSequence(list, region.segments[j], level);
                done[j] = true;
            }
        }
        match[i]->AddLoop(region.segments[i], level);
    }
}

} // namespace

void CNCAttachOffsetLoops(CNCOffsetSeqList& list, const GeoBer& region, int level) {
    ReferenceProbes probes;
    AttachOffsetLoops(list, region, level, probes);
}

void CNCBuildOffsetTree(const GeoBer& region, CNCOffsetSeqList& list, double step, int level) {
    if (!CNCIsDefined(step) || !(step > gTolerance) || region.segments.empty())
        return;
    // Every offset shrinks the material-free part by the step, so none is left after half the
    // box's diagonal: this bounds the depth whatever the kernel returns.
    const GeoBox3 box = region.BoundingBox3();
    const double diagonal = std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
    const int maxDepth = static_cast<int>(std::ceil(diagonal / step)) + 2;
    struct Work {
        GeoBer region;
        int attachLevel; // the level its loops are attached with
        int level;       // the level its offsets count on from
        int depth;
    };
    std::vector<Work> stack;
    stack.push_back({region, level, level, 0});
    bool first = true;
    ReferenceProbes probes;
    while (!stack.empty() && !GeoAbortRequested()) {
        Work work = std::move(stack.back());
        stack.pop_back();
        if (!first)
            AttachOffsetLoops(list, work.region, work.attachLevel, probes);
        first = false;
        if (work.depth >= maxDepth)
            continue;
        const GeoOffsetEngineResult offset =
            GeoBerOffsetLoops(work.region, gUnitZ, GeoCornerMode::Round, step - gTolerance);
        if (offset.region.segments.empty())
            continue;
        std::vector<GeoBer> parts = GeoBerSplitIntoRegions(offset.region).regions;
        // Children are taken in region order, each with its whole subtree before the next;
        // siblings count their level on from the parent's.
        int counter = work.level;
        std::vector<Work> children;
        children.reserve(parts.size());
        for (GeoBer& part : parts) {
            children.push_back({std::move(part), counter, counter + 1, work.depth + 1});
            ++counter;
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(std::move(*it));
    }
}

void CNCFinishOffsetSequences(CNCOffsetSeqList& from, CNCOffsetSeqList& to) {
    for (auto& sequence : from) {
        if (!sequence || !sequence->FirstLoop())
            continue;
        sequence->SetStartPoints();
        to.push_back(std::move(sequence));
    }
    from.clear();
}

void CNCSplitOffsetSequences(CNCOffsetSeqList& list, double maxGap) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (std::unique_ptr<GCNCOffsetSeq> rest = list[i]->SplitAtGap(maxGap))
            list.push_back(std::move(rest));
    }
}

namespace {

// Whether a sequence starts inside another's reference loop (taken counter-clockwise), for
// one nesting: each reference loop is reversed (when clockwise) and probed once, not for
// every test.
class NestingTests {
public:
    bool StartsInside(const GCNCOffsetSeq& a, const GCNCOffsetSeq& b) {
        if (!PointInBox(a.startPoint, b.referenceBox))
            return false;
        return probes_.CounterClockwise(b).Side(a.startPoint) > 0;
    }

private:
    ReferenceProbes probes_;
};

} // namespace

bool CNCSequenceStartsInside(const GCNCOffsetSeq& a, const GCNCOffsetSeq& b) {
    return NestingTests().StartsInside(a, b);
}

namespace {

struct NestProbe {
    GeoVec3 start;
    GeoBox3 box;
};

// A grid over the start points of a list of sequences, about as many cells as starts. Unusable
// when a coordinate is not finite.
class StartGrid {
public:
    explicit StartGrid(const std::vector<GeoVec3>& starts) {
        for (const GeoVec3& p : starts) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return;
            x0_ = std::min(x0_, p.x);
            y0_ = std::min(y0_, p.y);
            x1_ = std::max(x1_, p.x);
            y1_ = std::max(y1_, p.y);
        }
        side_ =
            std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(starts.size())))), 1, 256);
        width_ = x1_ > x0_ ? (x1_ - x0_) / side_ : 1.0;
        height_ = y1_ > y0_ ? (y1_ - y0_) / side_ : 1.0;
        cells_.resize(static_cast<size_t>(side_) * static_cast<size_t>(side_));
        for (size_t j = 0; j < starts.size(); ++j)
            cells_[Cell(Column(starts[j].x), Row(starts[j].y))].push_back(j);
        usable_ = true;
    }

    bool Usable() const { return usable_; }
    int Side() const { return side_; }
    // The smaller cell edge: a cell k columns or rows away from the cell a point is clamped to
    // lies at least (k - 1) times it away from the point.
    double CellEdge() const { return std::min(width_, height_); }
    int Column(double x) const { return Index(x, x0_, width_); }
    int Row(double y) const { return Index(y, y0_, height_); }
    size_t Cell(int column, int row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(side_) + static_cast<size_t>(column);
    }
    // The indices of the starts in a cell, ascending.
    std::vector<size_t>& StartsIn(size_t cell) { return cells_[cell]; }
    const std::vector<size_t>& StartsIn(size_t cell) const { return cells_[cell]; }
    // Every cell the box grown by gTolerance touches (the cells of the grid's edges reach out).
    template <class Visit> void ForCells(const GeoBox3& box, Visit&& visit) const {
        const int c0 = Column(box.xmin - gTolerance);
        const int c1 = Column(box.xmax + gTolerance);
        const int r0 = Row(box.ymin - gTolerance);
        const int r1 = Row(box.ymax + gTolerance);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                visit(Cell(c, r));
    }

private:
    int Index(double value, double origin, double size) const {
        return static_cast<int>(std::clamp(std::floor((value - origin) / size), 0.0, side_ - 1.0));
    }

    bool usable_ = false;
    double x0_ = gInfinite;
    double y0_ = gInfinite;
    double x1_ = -gInfinite;
    double y1_ = -gInfinite;
    double width_ = 1.0;
    double height_ = 1.0;
    int side_ = 1;
    std::vector<std::vector<size_t>> cells_;
};

// The start grid of one nesting pass, with the boxes of the sequences entered in every cell they
// touch: the sequences whose start may lie in a box and those whose box may hold a point are
// read off the cells, so that each sequence meets only those near it instead of all that
// follow it.
class NestingGrid {
public:
    explicit NestingGrid(const std::vector<NestProbe>& probes) : starts_(StartsOf(probes)) {
        for (const NestProbe& p : probes)
            if (!std::isfinite(p.box.xmin) || !std::isfinite(p.box.xmax) || !std::isfinite(p.box.ymin) ||
                !std::isfinite(p.box.ymax))
                return;
        if (!starts_.Usable())
            return;
        boxes_.resize(static_cast<size_t>(starts_.Side()) * static_cast<size_t>(starts_.Side()));
        for (size_t j = 0; j < probes.size(); ++j)
            starts_.ForCells(probes[j].box, [&](size_t cell) { boxes_[cell].push_back(j); });
        usable_ = true;
    }

    bool Usable() const { return usable_; }

    // In ascending order without repeats, the indices above `after` whose start may lie in the
    // box (grown by gTolerance) or whose box may hold the point.
    void Candidates(const GeoBox3& box, const GeoVec3& point, size_t after, std::vector<size_t>& out) const {
        out.clear();
        starts_.ForCells(box, [&](size_t cell) {
            for (size_t j : starts_.StartsIn(cell))
                if (j > after)
                    out.push_back(j);
        });
        for (size_t j : boxes_[starts_.Cell(starts_.Column(point.x), starts_.Row(point.y))])
            if (j > after)
                out.push_back(j);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    static std::vector<GeoVec3> StartsOf(const std::vector<NestProbe>& probes) {
        std::vector<GeoVec3> starts;
        starts.reserve(probes.size());
        for (const NestProbe& p : probes)
            starts.push_back(p.start);
        return starts;
    }

    bool usable_ = false;
    StartGrid starts_;
    std::vector<std::vector<size_t>> boxes_; // per cell, the sequences whose box touches it
};

// One list's pass of CNCNestOffsetSequences. A sequence moved into another leaves an empty
// slot behind, skipped from then on and dropped at the end, so that the list is not shifted for
// every move. Only the sequences whose boxes allow a test are visited, in list order; in short
// lists that is every later one.
void NestOneList(CNCOffsetSeqList& current, NestingTests& tests) {
    const size_t count = current.size();
    std::vector<NestProbe> probes;
    probes.reserve(count);
    for (const auto& sequence : current)
        probes.push_back({sequence->startPoint, sequence->referenceBox});
    std::optional<NestingGrid> grid;
    if (count > 32)
        grid.emplace(probes);
    std::vector<size_t> candidates;
    for (size_t i = 0; i < count; ++i) {
        if (!current[i])
            continue;
        GCNCOffsetSeq* q = current[i].get();
        const NestProbe& qProbe = probes[i];
        if (grid && grid->Usable()) {
            grid->Candidates(qProbe.box, qProbe.start, i, candidates);
        } else {
            candidates.clear();
            for (size_t j = i + 1; j < count; ++j)
                candidates.push_back(j);
        }
        bool moved = false;
        for (size_t j : candidates) {
            if (!current[j])
                continue;
            const NestProbe& s = probes[j];
            if (PointInBox(s.start, qProbe.box) && tests.StartsInside(*current[j], *q)) {
                q->nested.push_back(std::move(current[j]));
            } else if (!moved && PointInBox(qProbe.start, s.box) && tests.StartsInside(*q, *current[j])) {
                // q goes into the later one and keeps gathering the sequences after it.
                current[j]->nested.push_back(std::move(current[i]));
                moved = true;
            }
        }
    }
    std::erase(current, nullptr);
}

} // namespace

void CNCNestOffsetSequences(CNCOffsetSeqList& list) {
    NestingTests tests;
    std::vector<CNCOffsetSeqList*> lists{&list};
    while (!lists.empty()) {
        CNCOffsetSeqList& current = *lists.back();
        lists.pop_back();
        NestOneList(current, tests);
        for (auto& sequence : current)
            if (!sequence->nested.empty())
                lists.push_back(&sequence->nested);
    }
}

namespace {

// The index of the sequence starting nearest the position (GeoVec3Distance, nearer than 1e8, the
// first of equals), among those not taken, or none. The grid's cells are searched in rings
// about the position's cell until a ring cannot come as near as the best found.
std::optional<size_t> NearestStart(StartGrid& grid, const std::vector<GeoVec3>& starts,
                                   const GeoVec3& position) {
    double best = 1e8;
    std::optional<size_t> pick;
    const int column = grid.Column(position.x);
    const int row = grid.Row(position.y);
    const auto visit = [&](int c, int r) {
        for (size_t j : grid.StartsIn(grid.Cell(c, r))) {
            const double distance = GeoVec3Distance(starts[j], position);
            if (distance < best || (pick && distance == best && j < *pick)) {
                best = distance;
                pick = j;
            }
        }
    };
    for (int ring = 0; ring <= grid.Side(); ++ring) {
        // One ring of slack against rounding in the bound.
        if (pick && (ring - 2) * grid.CellEdge() > best)
            break;
        const int c0 = column - ring;
        const int c1 = column + ring;
        const int r0 = row - ring;
        const int r1 = row + ring;
        for (int c = std::max(c0, 0); c <= std::min(c1, grid.Side() - 1); ++c) {
            if (r0 >= 0)
                visit(c, r0);
            if (r1 < grid.Side() && ring > 0)
                visit(c, r1);
        }
        for (int r = std::max(r0 + 1, 0); r <= std::min(r1 - 1, grid.Side() - 1); ++r) {
            if (c0 >= 0)
                visit(c0, r);
            if (c1 < grid.Side())
                visit(c1, r);
        }
    }
    return pick;
}

} // namespace

void CNCOrderByNearestStart(CNCOffsetSeqList& list, GeoVec3& position) {
    CNCOffsetSeqList ordered;
    ordered.reserve(list.size());
    std::vector<GeoVec3> starts;
    starts.reserve(list.size());
    for (const auto& sequence : list)
        starts.push_back(sequence->startPoint);
    StartGrid grid(starts);
    if (list.size() > 32 && grid.Usable()) {
        // Long lists: the nearest start is looked up in the grid, and a taken sequence leaves it.
        while (const std::optional<size_t> pick = NearestStart(grid, starts, position)) {
            std::vector<size_t>& cell =
                grid.StartsIn(grid.Cell(grid.Column(starts[*pick].x), grid.Row(starts[*pick].y)));
            cell.erase(std::find(cell.begin(), cell.end(), *pick));
            position = list[*pick]->endPoint;
            ordered.push_back(std::move(list[*pick]));
        }
        list = std::move(ordered);
        return;
    }
    while (!list.empty()) {
        double best = 1e8;
        size_t pick = list.size();
        for (size_t i = 0; i < list.size(); ++i) {
            const double distance = GeoVec3Distance(list[i]->startPoint, position);
            if (distance < best) {
                best = distance;
                pick = i;
            }
        }
        if (pick == list.size())
            break;
        position = list[pick]->endPoint;
        ordered.push_back(std::move(list[pick]));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    list = std::move(ordered);
}

void CNCFlattenOffsetSequences(std::unique_ptr<GCNCOffsetSeq> sequence, CNCOffsetSeqList& out,
                               GeoVec3& position) {
    // An explicit stack keeps deep nestings off the call stack: each entry is a sequence whose
    // nested ones are still to be taken apart, or one ready to be appended.
    struct Entry {
        std::unique_ptr<GCNCOffsetSeq> sequence;
        bool expanded;
    };
    std::vector<Entry> stack;
    stack.push_back({std::move(sequence), false});
    while (!stack.empty()) {
        Entry entry = std::move(stack.back());
        stack.pop_back();
        if (entry.expanded) {
            out.push_back(std::move(entry.sequence));
            continue;
        }
        CNCOffsetSeqList nested = std::move(entry.sequence->nested);
        entry.sequence->nested.clear();
        CNCOrderByNearestStart(nested, position);
        // Pushed in reverse of the cutting order: islands last, then the sequence, then the
        // counter-clockwise ones it holds.
        for (auto it = nested.rbegin(); it != nested.rend(); ++it)
            if ((*it)->orientation < 0)
                stack.push_back({std::move(*it), false});
        stack.push_back({std::move(entry.sequence), true});
        for (auto it = nested.rbegin(); it != nested.rend(); ++it)
            if (*it && (*it)->orientation > 0)
                stack.push_back({std::move(*it), false});
    }
}

CNCOffsetSeqList CNCOffsetSequencesInCuttingOrder(const GeoBer& region, double step, GeoVec3 position) {
    CNCOffsetSeqList working;
    for (const GeoSeg& loop : region.segments)
        CNCNewOffsetSequence(working, loop, 0);
    CNCBuildOffsetTree(region, working, step, 0);
    CNCOffsetSeqList finished;
    CNCFinishOffsetSequences(working, finished);
    CNCSplitOffsetSequences(finished, step);
    CNCNestOffsetSequences(finished);
    CNCOffsetSeqList ordered;
    for (auto& sequence : finished)
        CNCFlattenOffsetSequences(std::move(sequence), ordered, position);
    return ordered;
}
