// The region of a form group: the members' contours chained end to end into loops, oriented,
// merged where they overlap and nested into one region with holes.
//
// The chaining scans a list again after every pass that added a piece, so it is quadratic in
// the number of members at worst; the working arrays grow with the members, whatever their
// number.
#include <span>

#include "kernel/GeoAbort.h"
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

    // Adds the piece at whichever end it fits (the end first, so a piece fitting both ends is
    // appended), reversed where needed; false when it fits neither.
    bool AddPiece(GeoSeg piece) {
        const GeoVec3 s = piece.StartPoint();
        const GeoVec3 e = piece.EndPoint();
        if (pieces.empty()) {
            start = s;
            end = e;
        } else if (GeoVec3Equal(e, end)) {
            piece.Reverse();
            end = s;
        } else if (GeoVec3Equal(s, end)) {
            end = e;
        } else if (GeoVec3Equal(e, start)) {
            pieces.insert(pieces.begin(), std::move(piece));
            start = s;
            return true;
        } else if (GeoVec3Equal(s, start)) {
            piece.Reverse();
            pieces.insert(pieces.begin(), std::move(piece));
            start = e;
            return true;
        } else {
            return false;
        }
        pieces.push_back(std::move(piece));
        return true;
    }
};

// Adds the unmarked members of the object's tree that fit the chain; returns how many pieces
// were added. Guides, hidden objects and objects without a valid contour are marked and left
// out; a member that does not fit yet stays unmarked so that it is tried again.
int ChainMembersOf(GObject* object, MemberChain& chain) {
    if (object->HasRole(GObjectRole::Guide) || !object->IsDisplayed()) {
        object->SetMarked(true);
        return 0;
    }
    GObject* resolved = GLinkResolveChain(object);
    if (auto* list = dynamic_cast<GList*>(resolved)) {
        if (list->IsBeingWalked())
            return 0; // a link back into a list being chained
        GListWalkGuard guard(*list);
        int total = 0;
        // Passes over the children until one adds nothing: a member passed over may fit once
        // the chain's ends have moved. Members stored in chain order take one pass and a check.
        for (bool added = true; added && !GeoAbortRequested();) {
            added = false;
            for (GObject* child = list->FirstChild(); child && !GeoAbortRequested(); child = child->Next()) {
                if (child->IsMarked())
                    continue;
                const int pieces = ChainMembersOf(child, chain);
                total += pieces;
                added = added || pieces > 0;
            }
        }
        return total;
    }
    const GeoSeg& contour = object->GetContour();
    if (!contour.IsValid()) {
        object->SetMarked(true);
        return 0;
    }
    const bool added = chain.AddPiece(contour);
    object->SetMarked(added);
    return added ? 1 : 0;
}

} // namespace

std::vector<std::vector<GeoSeg>> GGroup::ChainMembers() {
    std::vector<std::vector<GeoSeg>> chains;
    const int leaves = GGroupCountLeaves(*this);
    if (leaves == 0)
        return chains;
    SetMarked(false);
    for (int i = 0; i < leaves; ++i) {
        MemberChain chain;
        const int added = ChainMembersOf(this, chain);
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
    // Passes until one merges nothing; a later pass re-tests only the regions that grew.
    std::vector<bool> grew(regions.size(), true);
    for (bool mergedAny = regions.size() > 1; mergedAny && !GeoAbortRequested();) {
        mergedAny = false;
        for (size_t j = 0; j + 1 < regions.size(); ++j) {
            bool merged = false;
            if (grew[j] && GeoBerAllSegmentsClosed(regions[j])) {
                for (size_t k = j + 1; k < regions.size(); ++k)
                    if (GeoBerAllSegmentsClosed(regions[k]) &&
                        GeoBerUniteIfOverlapping(regions[j], regions[k]))
                        merged = true;
            }
            grew[j] = merged;
            mergedAny = mergedAny || merged;
        }
    }
    m_region.SetLoopsFromRegions(regions);
    m_regionValid = true;
}

GeoBer GGroup::RegionFromMembers() {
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
