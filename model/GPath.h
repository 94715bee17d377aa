// Paths and loops: contours made of curve objects that follow one another end to end. A path
// holds its whole contour as one compound curve in its region; a loop is a closed path and, as
// a child of an area, one contour of that area (a hole when its inner flag is set).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "model/GGroup.h"
#include "model/GRenderTemplate.h"

// A path is one unit (GOF_UNIT and GOF_RIGID): picked, selected, transformed and drawn as a
// whole. Its children are generated line and arc objects; every rebuild deletes and recreates
// them (new ids, plain type names). The region holds exactly one contour, the compound of the
// children's contours in child order, with normal +Z; it is rebuilt only by the constructors,
// SetContour, BuildRegion and the record reader, never by the contour queries.
class GPath : public GGroup {
public:
    explicit GPath(std::string_view name = {});
    // The chain is built when the curve is valid (GPathBuildSegments, named children).
    GPath(const GeoSeg& curve, std::string_view name);
    // The chain of curves; nothing is built for an empty chain.
    GPath(std::span<const GeoSeg> curves, std::string_view name);

    // ---- Operations of paths ---------------------------------------------------------------
    // The number of children made by the last build from curves (0 otherwise).
    virtual int ElementCount() const { return m_pieceCount; }
    // The child on whose contour the point lies (within gTolerance); child paths are searched
    // first. Null when none.
    virtual GObject* FindSegmentAt(const GeoVec3& point);
    // The layer of the path itself; its children keep theirs.
    virtual void SetOwnLayer(int layer) { GObject::SetLayer(layer); }
    // Reverse, under the transform guard.
    virtual void ReverseDirection();
    // Whether the contour, mapped from the child frame, lies in the plane.
    virtual bool LiesInPlane(const GeoPlane& plane) const;
    // The id of the loop nearest to the point: a path or loop answers its own id.
    virtual uint64_t NearestLoopId(const GeoVec3& point);

    int32_t PickMark() const { return m_pickMark; }
    bool HasRenderCache() const { return m_renderTemplate != nullptr; }

    // ---- Overrides -------------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // NOTIFY_REPLACE_ID: when the path's own id is replaced, every child takes a fresh id.
    void Notify(const GNotification& notification) override;
    void PropagateModified() override;
    // The path and all its children.
    void SetOn(bool on) override;
    void SwitchOn(bool on) override;
    // Pens act on the path alone; the drafting settings have no effect.
    void SetPenAll(const GPen& pen) override { SetPen(pen); }
    void SetLineTypeAll(int lineType) override { SetLineType(lineType); }
    void SetLineWidthAll(int widthIndex) override { SetLineWidth(widthIndex); }
    void SetOwnColourFlagAll(uint8_t flag) override { SetOwnColourFlag(flag); }
    void SetColourAll(const GColour& colour) override { SetColour(colour); }
    void SetFillColourAll(const GColour& fill) override { SetFillColour(fill); }
    void SetDimStyleAll(int) override {}
    void SetDimTextHeightAll(double) override {}
    void SetDimToleranceScaleAll(double) override {}
    void SetDimArrowTypeAll(int) override {}
    void SetDimArrowLengthAll(double) override {}
    void SetDimGapAll(double) override {}
    void SetDimExtensionAll(double) override {}
    // The union of the children's boxes in the frame (stored); empty when not displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // Clears the modified mark only: the children are the path's geometry.
    void Regenerate(GModelContainer* container) override;
    bool IsGenerated() const override { return true; }
    void UpdateViewState(const GObject* activePlane, uint64_t filter) override;
    bool MatchesFilter(uint64_t filter) const override;
    // The children's contours in the effective pen; a bold open path marks its two ends.
    void Draw(GDevice& device) override;
    // Replays the drawing cached at the first call (made by Draw), then the points of an
    // emphasised or bold path.
    void DrawCached(GDevice& device) override;
    // Drops the cached drawing (the children's too).
    void ReleaseRenderCache() override;
    // A change of the path or of any child (which reports it here) drops the cached drawing.
    void SetModified(bool modified) override;
    // The pen decides whether a loop is filled: a new one drops the cached drawing.
    void SetPen(const GPen& pen) override;
    void SetFillColour(const GColour& fill) override;
    void TransformSelected(const TransformRequest& request) override;
    // Children in reversed order, each contour reversed, the region reversed.
    void Reverse() override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void SelectInRect(SelectionBox& box) override;
    uint32_t SelectableMask() const override { return 1; }
    uint64_t FilterBits() const override { return 0x100000; }
    GObject* SearchFirstChild() const override { return nullptr; }
    bool HasContour() const override { return true; }
    // The first contour of the region as it stands (the shared empty segment without one).
    const GeoSeg& GetContour() const override;
    // Rebuilds the children from the curve's pieces and marks the path modified.
    void SetContour(const GeoSeg& contour) override;
    // Moves the children into a new rigid group that becomes the path's only child.
    bool BreakUp() override;
    // The compound of the children's contours in child order; always rebuilds.
    void BuildRegion() override;
    const GeoBer& GetRegion(GeoBer&) const override { return m_region; }
    using GGroup::GetRegion;
    // "PATH": the header and the child block, no body of its own.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The header, the child block, then the path rebuilt from every child's contour.
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    uint32_t Roles() const override {
        return static_cast<uint32_t>(GObjectRole::Group) | static_cast<uint32_t>(GObjectRole::Path);
    }

protected:
    // The group part (no children); pick mark and piece count 0.
    GPath(const GPath& other);
    // The pick-hit text of a snap kind appended to (or replacing) the name.
    static std::string HitText(const std::string& name, uint64_t snapKind);
    // The snap search on the contour for a pick; on a find the hit is offered to the record
    // 0.2 pick units nearer, the pick mark set and the hit's text and parts filled. Null when
    // nothing was found or the hit was not taken; else this.
    GObject* PickOnContour(const GeoGrd& pickLine, double tolerance, PickHit& record);
    // The rigid group with the path's name and a fresh id that BreakUp fills.
    std::unique_ptr<GObject> NewBreakUpGroup() const;
    // The text of the record's child block read and the path rebuilt from the children.
    void ReadChildrenAndRebuild(std::FILE* file, GModelContainer* container);
    // The pen in which the cached drawing is replayed: the effective pen.
    virtual GPen CachedDrawingPen() const { return GetEffectivePen(); }

    int32_t m_pickMark = 0;
    int32_t m_pieceCount = 0;
    // Made by the first DrawCached; never copied.
    std::unique_ptr<GRenderTemplate> m_renderTemplate;
};

// The closed path. Built from curves it runs counter-clockwise about +Z; read from a record it
// runs clockwise when inner and counter-clockwise otherwise.
class GLoop : public GPath {
public:
    explicit GLoop(std::string_view name = {});
    GLoop(const GeoSeg& curve, std::string_view name);
    GLoop(std::span<const GeoSeg> curves, std::string_view name);

    bool IsInner() const { return m_inner; }
    void SetInner(bool inner) {
        m_inner = inner;
        MarkChanged();
    }

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // Clears the inner flag; the container forgets the loop and the parent unlinks it.
    std::unique_ptr<GObject> Detach() override;
    bool MatchesFilter(uint64_t filter) const override;
    uint64_t FilterBits() const override { return 0x200000; }
    // The flattened contour in the effective pen (lightened for a hole), filled when the pen
    // fills and the parent is not an area.
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override { Draw(device); }
    // Keeps the winding: children mirrored, their order and contours reversed.
    void Mirror(const GeoGrd& line) override;
    uint64_t NearestLoopId(const GeoVec3&) override { return GetId(); }
    // "LOOP": the header, "inner %2d" (compact "%2d"), the child block.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The inner flag, the children, the rebuild, and the orientation rule (inner clockwise).
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

protected:
    GLoop(const GLoop& other);
    // The effective pen, lightened for a hole: the pen of Draw.
    GPen CachedDrawingPen() const override;
    // After a build from curves: turn counter-clockwise (unless guarded), clear the inner flag.
    void MakeCounterClockwise(int winding);
    // True when the loop does not run as its record reads back: an inner loop counter-clockwise,
    // an outer one clockwise. A loop that encloses no area (a line out and back) has no sense
    // and never runs against it, so that reading keeps the direction written.
    bool RunsAgainstItsSense() const;

    bool m_inner = false;
};

// ---- Building paths from kernel curves ------------------------------------------------------

// The contours of the list's children in child order, every child kept (no count is cut).
std::vector<GeoSeg> GListChildContours(const GList& list);

// Rebuilds the group's children and region from a chain of kernel curves: deletes every
// child, joins the chain, splits it one level, flips pieces so that the chain runs one way,
// makes one curve object per usable piece (named by type, or unnamed) and gathers the
// children's contours into the region. Returns the number of children gathered. No piece
// count is cut: any length of chain is built whole.
int GPathBuildSegments(GGroup& group, std::span<const GeoSeg> chain, bool unnamed);
// Flips pieces so that each starts where the one before ends (the first piece too when its
// start touches the second piece and its end does not); a closed piece, which touches the end
// before it with both ends, keeps its sense. Touching: all coordinates within gTolerance.
void GPathJoinPieceEnds(std::span<GeoSeg> pieces);
// The tolerance within which a path's lines and arcs follow the free-form curves (Bézier,
// ellipse and cubic pieces) it is built from: the finest machine accuracy a configuration takes,
// so that a path, whose children stand for those curves from then on (on screen, in the file and
// for machining), is cut within any machine's accuracy of the curve that was drawn.
inline constexpr double kPathCurveTolerance = 0.001;
// Appends one child per valid piece: lines and arcs as they are, Bézier, ellipse and cubic
// pieces as lines and arcs within the finer of the program's arc-fit tolerance and
// kPathCurveTolerance, compounds split; helices, involutes and other curves give nothing.
// Returns the number made, also added to `counter`.
int GPathCreateSegmentObjects(GGroup& group, std::span<const GeoSeg> pieces, int& counter, bool unnamed);
