// The area: a region made of closed contours, one loop child per contour, holes marked inner.
// It keeps the region itself with each contour in the orientation it was given, draws and
// fills it as a whole and is picked on its region. Also the base of the form objects,
// operators, hatches and TrueType texts, which fill it with the region they compute.
#pragma once

#include <string_view>

#include "kernel/GeoBer.h"
#include "model/GPath.h"

// After BuildLoops child i is the loop of contour i of the region; its inner flag is set
// exactly when that contour runs clockwise about +Z, while the loop's own contour runs
// counter-clockwise. The region is rebuilt from the loops by BuildRegion, which orients each
// contour by its loop's inner flag, so holes stay holes whichever way their loops run.
class GArea : public GLoop {
public:
    explicit GArea(std::string_view name = {});
    GArea(const GeoBer& region, std::string_view name);

    // Deletes every child and builds the loops of the region.
    virtual void SetRegion(const GeoBer& region);
    // SetRegion on a region the caller gives up: the area keeps it as it is, without a copy.
    void TakeRegion(GeoBer&& region);
    // Appends one loop per contour (fresh id and its default name, inner for a clockwise contour)
    // and takes a copy of the region.
    void BuildLoops(const GeoBer& region);
    // Replaces the contour nearest to the point by the new one, turned to the sense of the old
    // one (a hole stays a hole), and rebuilds the loops.
    void ReplaceContourAt(const GeoVec3& point, const GeoSeg& contour);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    GBox2 GetBoxIn(const GeoAxes& frame) override { return GList::GetBoxIn(frame); }
    bool MatchesFilter(uint64_t filter) const override;
    // Filled region when the pen fills; otherwise every contour, holes in a lightened pen.
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override { Draw(device); }
    // Drawn directly: a hole is outlined in a pen of its own, which a cached drawing replayed
    // in one pen cannot keep.
    void DrawCached(GDevice& device) override { Draw(device); }
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    uint64_t FilterBits() const override { return 0x400000; }
    // The loops are broken up into one new rigid group, the area's only child.
    bool BreakUp() override;
    const GeoBer& GetRegion(GeoBer&) const override { return m_region; }
    using GGroup::GetRegion;
    // The loops' contours in child order, each turned to its loop's orientation (inner
    // clockwise, else counter-clockwise); the valid mark is not changed.
    void BuildRegion() override;
    // Children and region contours reversed; the inner flags stay.
    void ReverseDirection() override;
    // The id of the loop whose contour lies nearest to the point; 0 without loops.
    uint64_t NearestLoopId(const GeoVec3& point) override;
    // "AREA": the header and the child block.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The header, the child block, then BuildRegion.
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    uint32_t Roles() const override { return GPath::Roles() | static_cast<uint32_t>(GObjectRole::Area); }

protected:
    GArea(const GArea& other);

private:
    // BuildLoops on a region the area may keep as it is (no further copy).
    void AppendLoops(GeoBer&& region);
};
