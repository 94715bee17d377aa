// The form object: the base of every parametric shape and operator. A form is an area whose
// loops are derived from its own parameter fields (or, for an operator, from its operands) and
// are rebuilt, never edited; it offers characteristic points as handles for interactive
// editing, widens its box by them and answers picks near them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "model/GArea.h"

// The count that new spokes, hole circles and hole lines get; the creation tools store in it
// the count the user last fixed in a tool value. Not saved.
extern int32_t gFormDefaultCount;
// gFormDefaultCount as the count of a new form; a negative value counts as 0.
inline uint32_t FormStartCount() {
    return static_cast<uint32_t>(std::max(gFormDefaultCount, 0));
}

// The number of characteristic points that the box, picking and the drawing of points ask for.
inline constexpr int kFormHandleQuery = 32;

// Handle codes. A pick that finds a characteristic point of an object without a selection mark
// stores kFormHandleDrag + the point's index, which starts a handle drag; on a marked object it
// stores the bare index, and the drag moves the whole object instead.
inline constexpr int32_t kFormHandleNone = 0;
inline constexpr int32_t kFormHandleDrag = 100;

// The characteristic point nearest to a pick line: its index (-1 when none lies strictly
// nearer than the tolerance) and its distance. On equal distances the earlier point wins.
struct GFormHandleHit {
    int index = -1;
    double distance = 0.0;
    GeoVec3 point = gUndefinedPoint;
};
GFormHandleHit GFormNearestHandle(std::span<const GeoVec3> points, const GeoGrd& pickLine, double tolerance);

// Ownership: the loops are children of the list (one GLoop per contour, holes flagged inner)
// and the cached region is the one they were made from; both are replaced as a whole by
// SetRegion. Every constructor that starts from a name makes the form one rigid unit
// (GOF_UNIT | GOF_RIGID): it is selected, edited and transformed as a whole and its loops are
// never picked one by one.
class GFormObj : public GArea {
public:
    explicit GFormObj(std::string_view name = {});

    // ---- Characteristic points and handles -----------------------------------------------
    // Writes at most out.size() characteristic points and returns how many it wrote; the index
    // of a point is its handle index. Points of a placed form are in its local coordinates,
    // those of the other forms in model coordinates. The base has none.
    virtual int GetCharacteristicPoints(std::span<GeoVec3> out) const;
    // The characteristic points (at most kFormHandleQuery) in model coordinates.
    std::vector<GeoVec3> ModelHandlePoints() const;
    int32_t ActiveHandle() const { return activeHandle; }
    void SetActiveHandle(int32_t handle) { activeHandle = handle; }

    // True when the last build refused a count above kMaxCreatedCount (FormLimits.h): the form
    // then has no loops, and its count stays as given so that the caller can show and mend it.
    bool CountRefused() const { return countRefused; }

    // Moves loops and region unless the form is frozen (its parent, unless a plane, frozen, or
    // GOF_FIXED or GOF_FOREIGN_PLANE on the form). The centre-handle drags use it.
    void MoveUnlessFrozen(const GeoVec3& vector);

    // ---- Overrides shared by every form --------------------------------------------------
    // The loops' box in the frame, widened by every valid characteristic point mapped into the
    // same frame; stored as the children box. The cached box keeps the loops' box alone.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // The final input point through TrackHandle, the form marked modified, the handle cleared.
    void ApplyHandle(const GHandleDrag& drag) override;
    // A marker at every characteristic point in the marker pen (the pen stays installed).
    void DrawPoints(GDevice& device) override;
    // The area pick, then the characteristic points: the nearest one within the tolerance sets
    // the active handle (see kFormHandleDrag) and enters a hit for the form 2 pick units nearer
    // than its distance, so that a handle sorts before the outlines around it; its text is the
    // name with the ".Punkt" / ".ctrl" suffix. Returns the area pick's result.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // The loops always follow the parameters: regeneration only clears the modified state.
    void Regenerate(GModelContainer* container) override;
    uint32_t Roles() const override { return GArea::Roles() | static_cast<uint32_t>(GObjectRole::Form); }
    bool UpdateForOutput() override { return false; }

protected:
    // The area part copied (no loops), the handle cleared.
    GFormObj(const GFormObj& other);

    // A characteristic point of the form in model coordinates (placed forms map it through
    // their placement).
    virtual GeoVec3 HandleToModel(const GeoVec3& point) const { return point; }
    // One closed outline as the form's only contour (no boolean: its sense is kept as built),
    // mapped by PlacedRegion; an invalid outline leaves the form without loops. The outline is
    // taken over: a built one moves in without a copy of its pieces.
    void SetRegionFromOutline(GeoSeg outline);
    // The region of the outline curves, given as the form builds them (local coordinates for a
    // placed form), made ready for the model (placed forms map it).
    virtual GeoBer PlacedRegion(GeoBer region) const { return region; }
    // The last steps of every BuildShape: the closed outlines become one region about +Z
    // (disjoint outlines collected, overlapping ones united), which PlacedRegion maps and
    // SetRegion turns into the loops. No outline leaves the form without loops.
    void SetRegionFromOutlines(std::span<const GeoSeg> outlines);
    // The suffix of the pick text of a handle that starts a drag (the form carries no selection
    // mark); the base gives ".Punkt" / ".ctrl" to all, which a marked form always shows.
    virtual std::string_view HandleSuffix(int index) const;
    // No transform applies: the parent, unless a plane, is frozen, or the form has GOF_FIXED
    // or GOF_FOREIGN_PLANE.
    bool IsLocked() const;
    // The handles are drawn: the form is displayed, its parent (unless a plane) shown, it is
    // pickable and emphasised, the device's model runs no tool, and the form is its own
    // outermost rigid unit and not locked.
    bool PointsShown(GDevice& device);
    // The drag feedback of the active handle (a code of kFormHandleDrag or more), drawn after
    // the markers while the points are shown and the form is not frozen. Forms without such
    // feedback keep this one, which draws nothing.
    virtual void DrawHandleFeedback(GDevice& device);
    // The frame the characteristic points are given in: the model for the base, the placement
    // for a placed form.
    virtual const GeoAxes& HandleFrame() const;
    // The handle being dragged or hovered: the index of its characteristic point and the point,
    // with all the points for marks that refer to other handles (in the HandleFrame). Index -1
    // when no handle drag is under way: no handle, the bare index of a marked form, or an index
    // the form does not have.
    struct DraggedHandle {
        int index = -1;
        GeoVec3 point = gUndefinedPoint;
        std::vector<GeoVec3> points;
    };
    DraggedHandle GetDraggedHandle() const;
    // The characteristic points as the form gives them (local for a placed form).
    std::vector<GeoVec3> HandlePoints() const;
    // Which marks the drag feedback puts at a handle: the bent double arrow, the straight double
    // arrow, or both.
    enum class HandleMarks { Arrow, Symbol, ArrowAndSymbol };
    // The marks at a point pointing along a direction, both given in the HandleFrame.
    void DrawHandleMarks(GDevice& device, const GeoVec3& point, const GeoVec3& direction,
                         HandleMarks marks) const;
    // The device's point symbol at a point given in the HandleFrame.
    void DrawHandlePointSymbol(GDevice& device, const GeoVec3& point) const;
    // The pen of the construction lines of the patterns (hole circle, hole line, spokes): the
    // centre-line kind at line width index 3.
    static void SetConstructionPen(GDevice& device);
    // Ends every BuildGuides: the value fields of the tool that ran before the drag do not
    // apply to it and are emptied.
    static void ClearGuideToolValues(GModelContainer& container);
    // The form without loops (an empty region about +Z).
    void SetEmptyRegion() { SetRegionFromOutlines({}); }
    // The count cap check of BuildShape: false, with the form left without loops and the
    // refusal noted, for a count above kMaxCreatedCount.
    bool AcceptCount(int64_t count);

    int32_t activeHandle = kFormHandleNone;
    bool countRefused = false;
};
