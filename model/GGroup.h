// The group: a list whose children together make up outlines. It caches the region of that
// outline (built by chaining the members of a form group, one with GOF_UNIT) and uses it for
// filling, picking, contour access and the filter tests.
#pragma once

#include <string_view>

#include "kernel/GeoBer.h"
#include "model/GList.h"

// The region is stale after every change of the children (insert, unlink, a child's change
// report, SetModifiedAll with true) and rebuilt on the next BuildRegion, which every region and
// contour query runs first. Transforms of a group, and of the paths, loops, areas and planes
// built on it, do nothing while the transform guard holds (GGroupTransformBlocked).
class GGroup : public GList {
public:
    explicit GGroup(std::string_view name = {}, bool expanded = false);
    // A collapsed group whose children are the simple pieces of the curve (lines, arcs, other
    // curves as they are, unnamed); its region is the curve, valid when the curve has pieces.
    GGroup(const GeoSeg& curve, std::string_view name);

    // ---- Region ----------------------------------------------------------------------------
    // Rebuilds the object's geometry from its own parameters; for a group: BuildRegion.
    virtual void BuildShape();
    // A form group chains its members into loops and unites overlapping ones (nothing to do
    // while the region is valid); any other group gets the empty region. Both leave it valid,
    // except that a form group without members or chains stays stale with an empty region.
    virtual void BuildRegion();
    // BuildRegion, then whether the region is a single closed curve.
    virtual bool HasClosedRegion();
    // The chaining alone: one loop per member chain, in chain order, neither oriented, nested
    // nor merged; counts the chains that did not close (OpenChainCount). The cached region is
    // not touched.
    GeoBer RegionFromMembers();
    int OpenChainCount() const { return m_openChainCount; }
    bool IsRegionValid() const { return m_regionValid; }
    // The cached region as it stands, not rebuilt.
    const GeoBer& CachedRegion() const { return m_region; }
    // Replaces the cached region (the builders of paths and areas compute it themselves).
    void StoreRegion(GeoBer region, bool valid) {
        m_region = std::move(region);
        m_regionValid = valid;
    }
    // Replaces the cached region by a copy of another object's region, assigned loop by loop
    // into the storage the cached region already has.
    void AssignRegion(const GeoBer& region, bool valid) {
        m_region = region;
        m_regionValid = valid;
    }

    // ---- Overrides -------------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    void SetModifiedAll(bool modified) override;
    // Passes the report to the nearest group above, then makes the region stale.
    void ChildChanged(GObject* child) override;
    void Regenerate(GModelContainer* container) override;
    void UpdateViewState(const GObject* activePlane, uint64_t filter) override;
    // Bit 31: the cached region (not rebuilt) is a single closed curve. Bit 30: its first
    // contour is a valid finite curve longer than gTolerance. Bit 23: the group is a gear or
    // holds one as a direct child. Otherwise any child matches.
    bool MatchesFilter(uint64_t filter) const override;
    // Fills a unit group's closed region when the pen fills; draws a bold unit group as its
    // dimmed children under its region's contours (holes in a lightened pen); otherwise the
    // children.
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override;
    void Move(const GeoVec3& vector) override;
    // Keeps the winding of every region contour: reflected and reversed.
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformByFrame(const GeoAxes& frame) override;
    // A unit group answers on its region (0.2 pick units nearer) unless a matching unit group
    // around it answers; a child hit with mask bit 29 becomes a hit of the group 0.1 units
    // nearer; otherwise the child's answer.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    uint64_t FilterBits() const override { return 0x20000000; }
    bool HasContour() const override;
    // The first contour of the region (the shared empty segment when there is none).
    const GeoSeg& GetContour() const override;
    // A unit group rebuilds its children from the curve (lines, arcs, other curves as they
    // are); other groups ignore it.
    void SetContour(const GeoSeg& contour) override;
    bool UpdateForOutput() override;
    // The kept region, built when it is not current; the buffer is not used.
    const GeoBer& GetRegion(GeoBer& buffer) const override;
    // The kept region in place: a group's region needs no copy.
    const GeoBer& GetRegion() const;
    std::unique_ptr<GObject> Unlink(GObject* child) override;
    // "GROUP": the rigid and form flags, then the child block.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::Group); }

protected:
    // The object part, the expanded state and the region with its flags; no children.
    GGroup(const GGroup& other);
    // A new or moved child changes the region.
    void PlaceAfter(GObject* object, GObject* reference) override;
    void PlaceBefore(GObject* object, GObject* reference) override;
    // The chaining of BuildFormRegion and RegionFromMembers: the members' contours joined end
    // to end, one vector of pieces per chain. Empty when the group has no leaves or the abort
    // flag stopped the first chain.
    std::vector<std::vector<GeoSeg>> ChainMembers();
    void BuildFormRegion();
    // Replaces the children by curve objects of the curve's simple pieces; true when there
    // were any.
    bool BuildChildrenFromCurve(const GeoSeg& curve);
    // The fill step of Draw and Output.
    void FillRegionOn(GDevice& device);

    GeoBer m_region;
    int32_t m_openChainCount = 0;
    bool m_regionValid = false;
};

// The transform guard of groups and the containers built on them: true when the object's
// parent is not a plane and is frozen, or the object itself has GOF_FIXED or GOF_FOREIGN_PLANE.
bool GGroupTransformBlocked(const GObject* object);

// Every contour of the region as a curve: outer contours in the pen, holes (clockwise about the
// region's normal) in the pen with its colour lightened.
void GDrawRegionContours(GDevice& device, const GeoBer& region, const GPen& pen);

// The pen fills a region: its fill colour's flag byte is set.
bool GObjectFillsRegion(const GPen& pen);

// SetModifiedAll with true, then Regenerate.
void GObjectMarkAllAndRegenerate(GObject& object, GModelContainer* container);

// ---- Collecting loose geometry -------------------------------------------------------------

// Moves the curve objects and points of the object's tree into the target: curves on the same
// curve are joined, points already there (within gTolerance) or beyond 9e7 are dropped, paths
// stay where they are. True when anything was joined or dropped.
bool GListCollectGeometry(GList* target, GObject* object);
// Joins the curve object into a child on the same curve of the same kind (guide or not), or
// moves it after the last child on the same curve (at the end without one). An object
// without a valid contour is deleted. True when it was joined or deleted. The object is a child
// of a list (this one or another) and is moved; where the list refuses the move (the list lies
// inside the object) it stays where it was.
bool GListAddSegmentMerged(GList& list, GObject* segment);
// Moves the point, a child of a list, to the end unless a point of the list lies within
// gTolerance of it in x, y and z (strictly) or it lies beyond 9e7: then it is deleted and the
// result is true.
bool GListAddPointUnique(GList& list, GObject* point);
// Whether a machining set lies anywhere in the list's tree.
bool GListContainsCNCSet(const GObject* list);
