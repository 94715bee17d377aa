// Contour pieces of objects and the pass chains of the milling strategies.
#include "cnc/CNCPassSequence.h"

#include <vector>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/ProgramOptions.h"

// Supplies the contour piece of one object and the upkeep of two singly linked chains: passes
// joined by links, and offset loops. Each sequence owns its chain through the head and keeps a raw
// pointer to the last node, so appending needs no walk. Copying builds new nodes in the same
// order, and freeing walks the chain in a loop. Once a pass chain is complete, its links can be
// turned into arcs pair by pair, which rewrites the passes in place.
GeoSeg GeoSegOfObjectContour(const GObject& object) {
    if (GObjectAs<GLine>(&object) || GObjectAs<GArc>(&object))
        return object.GetContour();
    // A group without the unit flag falls through to its plain contour.
    if (object.HasRole(GObjectRole::Group) && object.HasFlag(GOF_UNIT)) {
        const GeoBer region = object.GetRegion();
        if (region.Count() != 1)
            return GeoSeg();
        return GeoSegApproximateArcs(region.segments.front(), gProgramOptions.tol_polyarc);
    }
    return GeoSegApproximateArcs(object.GetContour(), gProgramOptions.tol_polyarc);
}

// ---- Chains --------------------------------------------------------------------------------

namespace {

// Unlinks the chain node by node; each node is destroyed with an empty `next`.
template <class Node> void FreeChain(std::unique_ptr<Node> node) {
    // The move assignment releases `next` before it deletes the old node, so the node's destructor
    // finds nothing left to free and the call depth stays constant however long the chain is.
    while (node)
        node = std::move(node->next);
}

} // namespace

CNCPassNode::~CNCPassNode() {
    FreeChain(std::move(next));
}

CNCOffsetLoopNode::~CNCOffsetLoopNode() {
    FreeChain(std::move(next));
}

void CNCPassNodeChainFree(std::unique_ptr<CNCPassNode> node) {
    FreeChain(std::move(node));
}

void CNCOffsetLoopNodeChainFree(std::unique_ptr<CNCOffsetLoopNode> node) {
    FreeChain(std::move(node));
}

std::unique_ptr<GObject> GCNCLine::Clone() const {
    // The copy constructor is protected, which std::make_unique could not reach.
    std::unique_ptr<GCNCLine> copy(new GCNCLine(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

// ---- Axis-parallel sequences ---------------------------------------------------------------

GCNCAxisSeq::GCNCAxisSeq(const GCNCAxisSeq& other) : GList(other) {
    for (const CNCPassNode* node = other.head_.get(); node; node = node->next.get()) {
        auto copy = std::make_unique<CNCPassNode>();
        copy->link = node->link;
        copy->pass = node->pass;
        Append(std::move(copy));
    }
    // Set after the loop because Append derives both points from the nodes, while the source's
    // public points may have been changed since.
    startPoint = other.startPoint;
    endPoint = other.endPoint;
}

std::unique_ptr<GObject> GCNCAxisSeq::Clone() const {
    std::unique_ptr<GCNCAxisSeq> copy(new GCNCAxisSeq(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

// Expects a single node: the tail becomes that node itself, so successors it already carried would
// be freed by the next Append.
void GCNCAxisSeq::Append(std::unique_ptr<CNCPassNode> node) {
    if (!node)
        return;
    // Taken before the move, which leaves `node` empty.
    CNCPassNode* added = node.get();
    if (!tail_) {
        startPoint = added->link.IsValid() ? added->link.StartPoint() : added->pass.StartPoint();
        head_ = std::move(node);
    } else {
        tail_->next = std::move(node);
    }
    tail_ = added;
    endPoint = added->pass.EndPoint();
}

GeoSeg GCNCAxisSeq::PathUpToLength(double length) const {
    std::vector<GeoSeg> pieces;
    double walked = 0.0;
    for (const CNCPassNode* node = head_.get(); node; node = node->next.get()) {
        for (const GeoSeg* piece : {&node->link, &node->pass}) {
            if (!piece->IsValid())
                continue;
            pieces.push_back(*piece);
            // The test is strict: with pieces of 4, 10 and 3 and a length of 12, the sum 14 ends
            // the walk after two pieces; a length of exactly 14 would take the third as well.
            walked += piece->Length();
            if (walked > length)
                return GeoSegMakeCompound(pieces);
        }
    }
    return pieces.empty() ? GeoSeg() : GeoSegMakeCompound(pieces);
}

void GCNCAxisSeq::JoinPassesWithArcs(const GeoBer& area) {
    // Front to back matters: a pass changed as the successor of one pair is the first cut of the
    // next, which reads its new start.
    for (CNCPassNode* first = head_.get(); first && first->next; first = first->next.get())
        TurnAtStockEdge(first->next->link, first->pass, first->next->pass, area);
}

bool TurnAtStockEdge(GeoSeg& link, GeoSeg& cut, GeoSeg& nextCut, const GeoBer& outside) {
    if (!cut.IsValid() || !link.IsValid() || !nextCut.IsValid())
        return false;
    const GeoVec3 end = cut.EndPoint();
    const GeoVec3 start = nextCut.StartPoint();
    // Written as a negated "less than" so that an undefined (NaN) distance also counts as off the
    // outline.
    if (!(GeoBerDistanceXY(outside, end) < GeoFineTolerance()) ||
        !(GeoBerDistanceXY(outside, start) < GeoFineTolerance()))
        return false;
    // The station of each turn point along the first cut's direction: both cuts are carried to
    // the later of the two, so the turn is a half circle between them.
    const GeoVec3 origin = cut.StartPoint();
    const GeoGrd line(origin, cut.TangentAt(cut.t0));
    // Ends at 10 and 12 along a unit direction give station 12.
    const double station =
        std::max(GeoVec3Dot(end - origin, line.direction), GeoVec3Dot(start - origin, line.direction));
    const GeoVec3 turn = origin + line.direction * station;
    // Work is done on copies, as the later tests may still reject the turn.
    GeoSeg first = cut;
    GeoSeg second = nextCut;
    first.SetEndPoints(origin, turn);
    second.SetEndPoints(turn, nextCut.EndPoint());
    GeoSeg arc = GeoSegMakeTangentArcFrom(first, second.StartPoint());
    // The extensions and the arc must stay on the far side of the outline; where it turns back
    // (a notch in it) the turn would cut into what lies inside, and the link stays.
    const auto clear = [&](const GeoVec3& point) { return outside.PointSide(point) <= 0; };
    // If the cut already ends at the farther station, its midpoint is its own end on the outline,
    // which side 0 lets pass.
    if (!clear(GeoVec3Midpoint(end, first.EndPoint())) || !clear(GeoVec3Midpoint(start, second.StartPoint())))
        return false;
    for (double fraction : {0.25, 0.5, 0.75})
        if (!clear(arc.PointAt(arc.t0 + fraction * (arc.t1 - arc.t0))))
            return false;
    // Reached only when every test has passed, so a false result leaves all three pieces
    // untouched.
    cut = std::move(first);
    nextCut = std::move(second);
    link = std::move(arc);
    return true;
}

// ---- Offset sequences ----------------------------------------------------------------------

GCNCOffsetSeq::GCNCOffsetSeq(const GCNCOffsetSeq& other) : GList(other), segment(other.segment) {
    // Appending rebuilds the order and points the last-loop pointer at the copy's own node.
    for (const CNCOffsetLoopNode* node = other.loops_.get(); node; node = node->next.get())
        AppendLoop(node->loop);
}

std::unique_ptr<GObject> GCNCOffsetSeq::Clone() const {
    std::unique_ptr<GCNCOffsetSeq> copy(new GCNCOffsetSeq(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

void GCNCOffsetSeq::AppendLoop(const GeoSeg& loop) {
    auto node = std::make_unique<CNCOffsetLoopNode>();
    node->loop = loop;
    CNCOffsetLoopNode* added = node.get();
    if (lastLoop_)
        lastLoop_->next = std::move(node);
    else
        loops_ = std::move(node);
    lastLoop_ = added;
}
