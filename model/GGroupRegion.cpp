// The region of a form group: the members' contours chained end to end into loops, oriented,
// merged where they overlap and nested into one region with holes.
//
// The chaining scans a list again after every pass that added a piece, so it is quadratic in
// the number of members at worst; the working arrays grow with the members, whatever their
// number. The merging compares every two loops, but by their boxes first: members that lie
// apart, the usual case, cost no boolean.
#include <memory>
#include <span>
#include <unordered_map>

#include "kernel/GeoAbortSetAside.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoSegCompound.h"
#include "model/GGroup.h"
#include "model/GLink.h"

namespace {

// One chain as it grows, with its two free ends.
struct MemberChain {
    std::vector<GeoSeg> pieces;
    GeoVec3 start;
    GeoVec3 end;

    // Adds the piece (running from s to e) at whichever end it fits (the end first, so a piece
    // fitting both ends is appended), reversed where needed; false when it fits neither. The
    // piece is copied only when it fits.
    bool AddPiece(const GeoSeg& piece, const GeoVec3& s, const GeoVec3& e) {
        if (pieces.empty()) {
            start = s;
            end = e;
            pieces.push_back(piece);
        } else if (GeoVec3Equal(e, end)) {
            pieces.push_back(piece);
            pieces.back().Reverse();
            end = s;
        } else if (GeoVec3Equal(s, end)) {
            pieces.push_back(piece);
            end = e;
        } else if (GeoVec3Equal(e, start)) {
            pieces.insert(pieces.begin(), piece);
            start = s;
        } else if (GeoVec3Equal(s, start)) {
            pieces.insert(pieces.begin(), piece);
            pieces.front().Reverse();
            start = e;
        } else {
            return false;
        }
        return true;
    }
};

// The chaining of a group's members. A chain scans the member tree again after every pass that
// added a piece, and every chain scans it anew, so a member is looked at many times: what does
// not change while the group is chained (its kind, its contour and the contour's end points) is
// gathered once per member, the first time it is met.
class MemberChainer {
public:
    // Adds the unmarked members of the object's tree that fit the chain; returns how many
    // pieces were added. Guides, hidden objects and objects without a valid contour are marked
    // and left out; a member that does not fit yet stays unmarked so that it is tried again.
    int Chain(GObject* object, MemberChain& chain) {
        if (!root_)
            root_ = std::make_unique<Member>(Describe(object));
        return Chain(*root_, chain);
    }

private:
    enum class Kind { Skipped, List, Contour };
    struct Member {
        GObject* object = nullptr;
        Kind kind = Kind::Skipped;
        GList* list = nullptr; // what the member resolves to, for Kind::List
        GeoSeg contour;        // for Kind::Contour, with its end points
        GeoVec3 start;
        GeoVec3 end;
    };

    static Member Describe(GObject* object) {
        Member member;
        member.object = object;
        if (object->HasRole(GObjectRole::Guide) || !object->IsDisplayed())
            return member;
        if (auto* list = dynamic_cast<GList*>(GLinkResolveChain(object))) {
            member.kind = Kind::List;
            member.list = list;
            return member;
        }
        const GeoSeg& contour = object->GetContour();
        if (!contour.IsValid())
            return member;
        member.kind = Kind::Contour;
        member.contour = contour;
        member.start = contour.StartPoint();
        member.end = contour.EndPoint();
        return member;
    }

    const std::vector<Member>& ChildrenOf(GList& list) {
        auto [found, inserted] = children_.try_emplace(&list);
        if (inserted)
            for (GObject* child = list.FirstChild(); child; child = child->Next())
                found->second.push_back(Describe(child));
        return found->second;
    }

    int Chain(const Member& member, MemberChain& chain) {
        if (member.kind == Kind::Skipped) {
            member.object->SetMarked(true);
            return 0;
        }
        if (member.kind == Kind::Contour) {
            const bool added = chain.AddPiece(member.contour, member.start, member.end);
            member.object->SetMarked(added);
            return added ? 1 : 0;
        }
        GList& list = *member.list;
        if (list.IsBeingWalked())
            return 0; // a link back into a list being chained
        GListWalkGuard guard(list);
        const std::vector<Member>& children = ChildrenOf(list);
        int total = 0;
        // Passes over the children until one adds nothing: a member passed over may fit once
        // the chain's ends have moved. Members stored in chain order take one pass and a check.
        for (bool added = true; added && !GeoAbortRequested();) {
            added = false;
            for (const Member& child : children) {
                if (GeoAbortRequested())
                    break;
                if (child.object->IsMarked())
                    continue;
                const int pieces = Chain(child, chain);
                total += pieces;
                added = added || pieces > 0;
            }
        }
        return total;
    }

    std::unique_ptr<Member> root_;
    // Node-based, so that the children of an outer list stay in place while an inner list's
    // are added.
    std::unordered_map<const GList*, std::vector<Member>> children_;
};

} // namespace

std::vector<std::vector<GeoSeg>> GGroup::ChainMembers() {
    const GeoAbortSetAside pastEscape;
    std::vector<std::vector<GeoSeg>> chains;
    const int leaves = GGroupCountLeaves(*this);
    if (leaves == 0)
        return chains;
    SetMarked(false);
    MemberChainer chainer;
    for (int i = 0; i < leaves; ++i) {
        MemberChain chain;
        const int added = chainer.Chain(this, chain);
        if (added == 0)
            break;
        // A chain cut short by the abort flag is not used.
        if (GeoAbortRequested())
            break;
        chains.push_back(std::move(chain.pieces));
    }
    return chains;
}

void GGroup::BuildFormRegion() {
    if (m_regionValid)
        return;
    // Built when first asked for, often outside any long operation (a paint, a pick).
    const GeoAbortSetAside pastEscape;
    m_region = GeoBer();
    const std::vector<std::vector<GeoSeg>> chains = ChainMembers();
    if (chains.empty())
        return; // stays stale: the next call tries again
    std::vector<GeoBer> regions;
    regions.reserve(chains.size());
    for (const std::vector<GeoSeg>& chain : chains) {
        GeoSeg loop = GeoSegMakeCompound(chain);
        loop.MakeCounterClockwise();
        regions.emplace_back(loop);
    }
    // Passes until one merges nothing; a later pass re-tests only the regions that grew. Each
    // region keeps its closedness and the box the union looks in, renewed when a merge changes
    // it: most pairs of members lie apart, and their boxes settle them without a boolean.
    std::vector<bool> grew(regions.size(), true);
    std::vector<bool> closed(regions.size());
    std::vector<GeoBox3> reach(regions.size());
    const auto remember = [&](size_t i) {
        closed[i] = GeoBerAllSegmentsClosed(regions[i]);
        reach[i] = GeoBerUniteReach(regions[i]);
    };
    for (size_t i = 0; i < regions.size(); ++i)
        remember(i);
    for (bool mergedAny = regions.size() > 1; mergedAny && !GeoAbortRequested();) {
        mergedAny = false;
        for (size_t j = 0; j + 1 < regions.size(); ++j) {
            bool merged = false;
            if (grew[j] && closed[j]) {
                for (size_t k = j + 1; k < regions.size(); ++k) {
                    if (!closed[k] || !GeoBox3Overlap(reach[j], reach[k]) ||
                        !GeoBerUniteIfOverlapping(regions[j], regions[k]))
                        continue;
                    merged = true;
                    remember(j);
                    remember(k);
                }
            }
            grew[j] = merged;
            mergedAny = mergedAny || merged;
        }
    }
    m_region.SetLoopsFromRegions(regions);
    // A region cut short by an Escape stays stale: it is built whole when next asked for.
    m_regionValid = !GeoAbortRequested();
}

GeoBer GGroup::RegionFromMembers() {
    const GeoAbortSetAside pastEscape;
    m_openChainCount = 0;
    const std::vector<std::vector<GeoSeg>> chains = ChainMembers();
    std::vector<GeoSeg> loops;
    loops.reserve(chains.size());
    for (const std::vector<GeoSeg>& chain : chains) {
        if (GeoAbortRequested())
            break;
        loops.push_back(GeoSegMakeCompound(chain));
        if (!loops.back().IsClosed())
            ++m_openChainCount;
    }
    return GeoBer(std::span<const GeoSeg>(loops), gUnitZ, false);
}
