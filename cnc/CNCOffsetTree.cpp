// Offset chains of contour-parallel clearing: building them from the offsets of a region,
// fixing their start points, splitting them at long links, nesting and ordering them.
#include "cnc/CNCOffsetTree.h"

#include <cmath>
#include <utility>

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
        rest->segment = segment;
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

void CNCAttachOffsetLoops(CNCOffsetSeqList& list, const GeoBer& region, int level) {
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
        GeoSeg reversed;
        GeoBer around;
        if (winding < 0) {
            loop.ReversedInto(reversed);
            around = GeoBer(reversed);
        }
        for (size_t k = list.size(); k-- > 0;) {
            GCNCOffsetSeq& sequence = *list[k];
            if (sequence.orientation != winding)
                continue;
            // The boxes spare most containment tests.
            const bool holds =
                winding > 0
                    ? BoxInside(box, sequence.referenceBox) && GeoBer(sequence.segment).ContainsSegment(loop)
                    : BoxInside(sequence.referenceBox, box) && around.ContainsSegment(sequence.segment);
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
    while (!stack.empty() && !GeoAbortRequested()) {
        Work work = std::move(stack.back());
        stack.pop_back();
        if (!first)
            CNCAttachOffsetLoops(list, work.region, work.attachLevel);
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

bool CNCSequenceStartsInside(const GCNCOffsetSeq& a, const GCNCOffsetSeq& b) {
    const GeoVec3& p = a.startPoint;
    const GeoBox3& box = b.referenceBox;
    if (p.x < box.xmin - gTolerance || p.x > box.xmax + gTolerance || p.y < box.ymin - gTolerance ||
        p.y > box.ymax + gTolerance)
        return false;
    GeoBer reference(b.segment);
    if (b.orientation < 1)
        reference.ReverseDirection();
    return reference.PointSide(a.startPoint) > 0;
}

void CNCNestOffsetSequences(CNCOffsetSeqList& list) {
    std::vector<CNCOffsetSeqList*> lists{&list};
    while (!lists.empty()) {
        CNCOffsetSeqList& current = *lists.back();
        lists.pop_back();
        for (size_t i = 0; i < current.size();) {
            GCNCOffsetSeq* q = current[i].get();
            bool moved = false;
            for (size_t j = i + 1; j < current.size();) {
                if (CNCSequenceStartsInside(*current[j], *q)) {
                    q->nested.push_back(std::move(current[j]));
                    current.erase(current.begin() + static_cast<std::ptrdiff_t>(j));
                } else if (!moved && CNCSequenceStartsInside(*q, *current[j])) {
                    // q goes into the later one and keeps gathering the sequences after it.
                    current[j]->nested.push_back(std::move(current[i]));
                    current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
                    moved = true;
                } else {
                    ++j;
                }
            }
            if (!moved)
                ++i;
        }
        for (auto& sequence : current)
            if (!sequence->nested.empty())
                lists.push_back(&sequence->nested);
    }
}

void CNCOrderByNearestStart(CNCOffsetSeqList& list, GeoVec3& position) {
    CNCOffsetSeqList ordered;
    ordered.reserve(list.size());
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
