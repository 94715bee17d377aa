// Leads: the small objects of a machining set that say where and how the tool enters and leaves
// one contour. The milling lead arrives and leaves on arcs, the beam lead (laser, plasma,
// waterjet) on a straight line running into a tangent arc, and the start point only fixes where
// the cut begins.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cnc/GCNCRecordFields.h"
#include "cnc/GCNCSet.h"
#include "kernel/GeoSeg.h"
#include "model/GObject.h"

// A lead holds a `position` on a contour piece of its set. From it, the set's tool side and
// cutting direction and the tool radius it builds its path: the lead-in, which ends tangentially
// at `startPoint` (the start of the tool path), the overlap along the tool path past the start,
// and the lead-out, which leaves tangentially from `exitPoint`. Points are model coordinates in
// millimetres; pieces are owned by the lead, an empty piece is the empty segment. The points
// and pieces are derived data: every edit ends with Rebuild, and they are never stored.
// The error code a drag reports when the lead lands on a contour piece that has a lead already.
inline constexpr int kErrorLeadOnPiece = 6;

class GCNCLead : public GObject {
public:
    ~GCNCLead() override;

    // ---- Geometry --------------------------------------------------------------------------
    // Snaps `position` onto the owning set's nearest contour piece (a short line along +X
    // through the position without a set or a valid piece) and rebuilds every point and piece.
    virtual void Rebuild();
    // Takes the tool radius from the set for the tool kind (0 without a set) and stores the
    // whole lead path in `path`. `set` may be null.
    virtual void UpdateForSet(GCNCSet* set, const GeoSeg& contourPiece, CNCPassKind toolKind);
    // The whole lead path for the contour piece at the position; sets the four points and the
    // three pieces.
    virtual GeoSeg BuildLeadIn(GCNCSet* set, const GeoSeg& contourPiece, const GeoVec3& at);
    // The points and pieces along a tool path that starts at `startPoint` and runs in the
    // cutting direction; `normal` (+Z or -Z) sets the lead's side: the lead-in comes from
    // normal x tangent. Returns the lead-in, overlap and lead-out joined.
    virtual GeoSeg BuildAlong(const GeoSeg& toolPath, const GeoVec3& normal) = 0;
    // The milling lead's ramp switch; the other leads have none (false, setting does nothing).
    virtual bool IsRamp() const { return false; }
    virtual void SetRamp(bool) {}

    // The tool path of the lead and its plane normal: the contour piece offset by `toolRadius`
    // to the set's tool side (the piece itself for a centre path, or without a set), started
    // at the parameter nearest `position` when closed, run in the cutting direction.
    // A closed piece of a milling set that cuts beside its contours takes the loop the set cuts
    // for it, in the set's cutting direction, with the normal that puts the lead on the tool's
    // side.
    GeoSeg ToolPathPiece(const GCNCSet* set, const GeoSeg& contourPiece, GeoVec3& normal) const;
    // Another lead among the list's children (sub-lists included) lies on the piece.
    bool OtherLeadOnPiece(const GList& list, const GeoSeg& piece) const;
    // The parameters of another lead (position, tool radius, lengths, offsets, exit switch,
    // overlap and the kind's own fields of the same class).
    virtual void AssignParameters(const GCNCLead& other);

    // ---- Object overrides ------------------------------------------------------------------
    const GPen& GetDefaultPen() const override;
    // The 2D box of startPoint, exitPoint, outPoint and position with the square of half-size
    // |toolRadius| about inPoint; also stored as the cached box.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    void Regenerate(GModelContainer*) override {}
    // Regeneration and code generation rebuild the lead on the current contours.
    void Notify(const GNotification& notification) override;
    bool IsCNCObject() const override { return true; }
    bool MatchesFilter(uint64_t filter) const override;
    uint64_t FilterBits() const override { return kLeadFilterBits; }
    // Transforms move `position` only, then rebuild (which snaps it back onto the contour).
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Mirror(const GeoGrd& line) override;
    void Scale(const GeoVec3& centre, double factor) override;

    // ---- Handles and symbols (GCNCLeadHandles.cpp) ----------------------------------------
    // Hits the lead near its position or its path and chooses the handle.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // While the position or the exit point is dragged only closed contours can be picked.
    void BuildGuides(GEditGuideContext& context) override;
    void TrackHandle(const GHandleDrag& drag) override;
    // Ends a drag of the position: snaps it, and reports a second lead on the same piece
    // (the lead stays where it was before the drag in that case).
    void ApplyHandle(const GHandleDrag& drag) override;
    void Draw(GDevice& device) override;
    // Printed and exported only with the CAM symbols option.
    void Output(GDevice& device) override;

    static constexpr uint64_t kLeadFilterBits = 0x10000000;

    // ---- Derived points and pieces ---------------------------------------------------------
    GeoVec3 inPoint{0, 0, 0};    // start of the lead-in; handle 2
    GeoVec3 startPoint{0, 0, 0}; // start of the tool path, where the lead-in ends
    GeoVec3 exitPoint{0, 0, 0};  // start of the lead-out; handle 3
    GeoVec3 outPoint{0, 0, 0};   // end of the lead-out; handle 4
    GeoSeg leadInPiece;
    GeoSeg overlapPiece;
    GeoSeg leadOutPiece;
    GeoSeg path;
    // 0 none, 1 position, 2 inPoint, 3 exitPoint, 4 outPoint.
    int activeHandle = 0;

    // ---- Parameters ------------------------------------------------------------------------
    GeoVec3 position{0, 0, 0};
    GeoVec3 direction{0, 0, 0}; // unit tangent of the tool path at startPoint
    double lenIn = 5.0;
    double offIn = 1.0; // milling only
    bool exitOn = true; // milling only
    double overlap = 5.0;
    double lenOut = 5.0;
    double offOut = 1.0; // milling only
    double toolRadius = 1.0;

protected:
    explicit GCNCLead(std::string_view name);
    // The parameters of the other lead; empty points and pieces, no handle; the copy and its
    // parent (unless an undo store) are marked modified.
    GCNCLead(const GCNCLead& other);

    // Each drag step of the handles of one kind (GCNCLeadHandles.cpp).
    virtual void TrackKindHandle(const GeoVec3& q, const GeoSeg& toolPath, const GeoVec3& normal) = 0;
    // The start symbol: a circle about the point, with the milling marks inside for milling.
    static void DrawStartSymbol(GDevice& device, const GeoVec3& centre, double radius, bool millingMarks);

private:
    // The loop of a milling set for a closed contour piece (see ToolPathPiece); none for other
    // sets and pieces.
    std::optional<GeoSeg> MillLoopPiece(const GCNCSet* set, const GeoSeg& contourPiece,
                                        GeoVec3& normal) const;
    // The position when the drag began, to which a refused drag returns.
    GeoVec3 dragOrigin_{0, 0, 0};
    bool dragging_ = false;
    // Applies a change of `position` unless the lead is frozen, then rebuilds.
    template <class Change> void ChangePosition(Change change);
};

// The milling lead: lead-in and lead-out are arcs fixed by a length along the tool-path tangent
// and a distance to the side (a straight line when the distance is 0).
class GCNCMillLead : public GCNCLead {
public:
    explicit GCNCMillLead(std::string_view name = {});
    // At the point, with an empty name giving the default name; rebuilds at once.
    GCNCMillLead(const GeoVec3& at, std::string_view name);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    GeoSeg BuildAlong(const GeoSeg& toolPath, const GeoVec3& normal) override;
    bool IsRamp() const override { return ramp; }
    void SetRamp(bool on) override { ramp = on; }
    void UpdateForSet(GCNCSet* set, const GeoSeg& contourPiece, CNCPassKind toolKind) override;
    void AssignParameters(const GCNCLead& other) override;
    // "CNCMILLLEAD": the lengths under both the older and the newer keys, the lead-out lines
    // only while the exit is on. Below file version 2 the fixed fields of old files.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record (GCNCRecordFields.h).
    static std::span<const GCNCRecordField<GCNCMillLead>> RecordFields();

    bool ramp = false;

protected:
    GCNCMillLead(const GCNCMillLead& other) = default;
    void TrackKindHandle(const GeoVec3& q, const GeoSeg& toolPath, const GeoVec3& normal) override;
};

// The beam lead: a straight line running into a tangent arc, fixed by an angle between 0 and
// 90 degrees (radians), a length and a radius; with `symmetry` the lead-out repeats the
// lead-in. A negative overlap cuts backwards from the start point. It always has a lead-out.
class GCNCBeamLead : public GCNCLead {
public:
    explicit GCNCBeamLead(std::string_view name = {});
    explicit GCNCBeamLead(const GeoVec3& at);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    GeoSeg BuildLeadIn(GCNCSet* set, const GeoSeg& contourPiece, const GeoVec3& at) override;
    GeoSeg BuildAlong(const GeoSeg& toolPath, const GeoVec3& normal) override;
    void AssignParameters(const GCNCLead& other) override;
    // "CNCBEAMLEAD": no lead-out lines while `symmetry` is on.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record (GCNCRecordFields.h).
    static std::span<const GCNCRecordField<GCNCBeamLead>> RecordFields();

    double angIn = 1.5707963267948966;
    double radIn = 1.0;
    bool symmetry = true;
    double angOut = 1.5707963267948966;
    double radOut = 1.0;

protected:
    GCNCBeamLead(const GCNCBeamLead& other) = default;
    void TrackKindHandle(const GeoVec3& q, const GeoSeg& toolPath, const GeoVec3& normal) override;
};

// The start point: only where the cut begins; no lengths, no overlap, no lead-out.
class GCNCBegin : public GCNCLead {
public:
    explicit GCNCBegin(std::string_view name = {});
    GCNCBegin(const GeoVec3& at, std::string_view name);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    GeoSeg BuildAlong(const GeoSeg& toolPath, const GeoVec3& normal) override;
    // Only the position is taken: the lengths stay 0 and the exit off.
    void AssignParameters(const GCNCLead& other) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void Draw(GDevice& device) override;
    // "CNCBEGIN": the position only; the reader gives the point a fresh default name.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record (GCNCRecordFields.h).
    static std::span<const GCNCRecordField<GCNCBegin>> RecordFields();

protected:
    GCNCBegin(const GCNCBegin& other);
    void TrackKindHandle(const GeoVec3& q, const GeoSeg& toolPath, const GeoVec3& normal) override;
};

// The plane normal of a lead on the tool path, whose lead-in then comes from normal x tangent:
// the side of the tool path away from the point on the contour (the tool's side, away from the
// part); on the contour itself -Z for a reversed cut, else +Z.
GeoVec3 GCNCLeadSideNormal(const GeoSeg& toolPath, const GeoVec3& onContour, bool reversed);

// ---- Searches of the sets --------------------------------------------------------------------

// A lead among the list's children (sub-lists included) lies on the segment within gTolerance.
bool GCNCSetFindLeadOnSegment(const GList& list, const GeoSeg& segment);
// The first displayed lead of the list (sub-lists included) whose position lies within `reach`
// of the closed path in XY; null for an open path or when none does.
GCNCLead* GCNCSetLeadNearPath(const GList& list, const GeoSeg& path, double reach);
// The lead of a loop of the tool-offset region: the first displayed lead of the list (sub-lists
// included) whose position lies on the contour (within `onContour`, in XY) and whose nearest
// loop of `loops` is the loop `index`, no farther than `reach` from it. Matching by position
// keeps each lead with its loop when offsets vanish or split and the loops shift. Null when none.
GCNCLead* GCNCSetLeadForLoop(const GList& list, const GeoBer& contour, double onContour, const GeoBer& loops,
                             size_t index, double reach);
// The tests of the two searches above for one lead.
bool GCNCLeadMatchesLoop(const GCNCLead& lead, const GeoBer& contour, double onContour, const GeoBer& loops,
                         size_t index, double reach);
bool GCNCLeadLiesNearPath(const GCNCLead& lead, const GeoSeg& path, double reach);
