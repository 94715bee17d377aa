// The machining set base: a group of the contours one machining operation works on, with its
// holding tabs and leads, shown in the drawing by a marker. It keeps the heights used between
// paths, the working lists of tabs and the relay settings, and declares the steps each kind of
// operation fills in.
#pragma once

#include <string_view>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cnc/GIcon.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/GCNCCode.h"
#include "kernel/GeoSeg.h"
#include "model/GGroup.h"

class GCNCLead;
struct GCNCSetLookups;
class GCNCTabTable;

// Pass kinds of the per-kind operations, also the kinds of move lines: any other value is a
// rapid move.
enum class CNCPassKind : int32_t {
    Rough = 0,
    Finish = 1,
    Edge = 2,
};

// The name of a pass kind in the user's language ("rough", "finish", "edge").
std::string_view CNCPassLabel(CNCPassKind kind);

// The kind of the move lines a pass of that kind cuts.
inline CNCMotionKind CNCMotionOf(CNCPassKind kind) {
    return static_cast<CNCMotionKind>(kind);
}

// The tool position of the run (GCNCRun) back to the undefined point.
void GCNCResetToolPosition();

// Heights are z values of the set's frame; the material top is z = 0. A set never contains
// another set (AcceptsChild). The current tool position, the tool and the spindle state are no
// members: they live in the generation run (GCNCRun) and carry over between sets.
class GCNCSet : public GGroup, public GIcon {
public:
    explicit GCNCSet(std::string_view name = {});
    GCNCSet(const GeoVec3& markerPosition, std::string_view name);
    ~GCNCSet() override;

    // ---- Copies --------------------------------------------------------------------------
    // Appends a clone of every child of the source in order, then points `referenceId` at the
    // clone of the object it named (unchanged when no child has that id).
    void CopyChildrenFrom(const GCNCSet& source);
    // The heights and the reference of another set.
    void AssignParameters(const GCNCSet& source);

    // ---- The operation's answers ---------------------------------------------------------
    // The paths of this kind run against the sense the contour cutters build them in, which
    // leaves the contour on the right of the travel (along the contour for a tool on its left,
    // against it for a tool on its right).
    virtual bool IsReversed(CNCPassKind kind) const = 0;
    // The tool runs on the contour itself.
    virtual bool IsCenterPath() const = 0;
    // The tool runs on the right-hand side of the contour.
    virtual bool IsRightSide() const = 0;
    virtual double ToolDiameter(CNCPassKind kind) const = 0;
    // +1 or -1: the direction setting of the tool of that kind.
    virtual double CutDirection(CNCPassKind kind) const = 0;
    // An open contour is cut again on the way back.
    virtual bool CutsOpenPathBack() const = 0;
    // The signed side offset of the tool of that kind (positive: left of the path's travel);
    // `largest` receives the largest offset of the set's tools.
    virtual double ToolOffset(CNCPassKind kind, bool leftSide, double& largest) const = 0;

    // ---- Code generation -----------------------------------------------------------------
    // Finds the program and stores it in `list` (null when there is none) and emits the set's
    // opening lines; false when the set emits nothing.
    virtual bool BeginCode(GCNCCode*& list) = 0;
    // Empties the tab lists and retracts to the safety height; the retract line or null.
    virtual GCNCCodeLine* EndCode(GCNCCode& list);
    // The toolpaths of one child, or of the whole set when it is a unit.
    virtual void GenerateForObject(GCNCCode& list, GObject& object) = 0;
    // The whole set: opening lines, relays on, the initial line when the tool position is not
    // known, every child (stopping at an abort), relays off, closing lines.
    virtual void GenerateCode();
    // What GenerateCode emits between the relays' on and off lines after the initial line:
    // every child in turn (stopping at an abort), or the whole set when it is a unit.
    virtual void GenerateBody(GCNCCode& list);
    virtual bool IsGeneratable() const { return true; }
    // The path, interrupted at the tabs of the list.
    virtual void EmitPathWithTabs(GCNCCode& list, const GeoSeg& path, const GeoSeg& contour, CNCPassKind kind,
                                  GList& tabs) = 0;
    // The move lines of the path: pieces in order, helices cut into parts of at most half a
    // turn (or flattened with helix_lin), arcs of more than half a circle split in the middle,
    // circles flattened when the controller takes no arcs; the path's end becomes the tool
    // position. Nothing for an invalid path. Returns the last line.
    virtual GCNCCodeLine* EmitPath(GCNCCode& list, const GeoSeg& path, CNCMotionKind kind);
    bool EmitPathIfValid(GCNCCode& list, const GeoSeg& path, CNCMotionKind kind);
    virtual GCNCCodeLine* EmitSpindleSpeed(GCNCCode& list, double speed);
    virtual GCNCCodeLine* EmitSpindleStop(GCNCCode& list);
    // The strategies of the derived sets; the base does nothing.
    virtual void MachineArea(GCNCCode&, const GeoBer&) {}
    virtual void MachineContour(GCNCCode&, const GeoBer&) {}
    virtual void MachineOffset(GCNCCode&, const GeoBer&) {}
    virtual void EmitPassApproach(GCNCCode&, const GeoVec3&, CNCPassKind) {}
    // The passes that clear one level of an area; the base has none.
    // Contour-parallel loops from the middle toward the walls (offsetFlag: the finishing tool
    // keeps the walls' allowance too).
    virtual void EmitOffsetPasses(GCNCCode&, const GeoBer&, CNCPassKind, bool) {}
    // Parallel cuts at the angle (degrees) inside the region, with a contour pass after them
    // when contourFlag is set.
    virtual void EmitAxisPasses(GCNCCode&, const GeoBer&, double, CNCPassKind, bool) {}
    // Parallel cuts between the region and the stock boundary.
    virtual void EmitLinePasses(GCNCCode&, const GeoBer&, const GeoBer&, double, CNCPassKind) {}
    // Face milling of the region.
    virtual void EmitLoopPasses(GCNCCode&, const GeoBer&, double, CNCPassKind) {}
    virtual void BuildPassLeads(const GeoSeg&, double, CNCPassKind, double&) {}
    // The entry move into a path; the base has none (the empty segment).
    virtual GeoSeg BuildEntrySegment(const GeoSeg&, CNCPassKind, double) { return GeoSeg(); }
    // Moves the start of a closed path to where its entry fits; the base keeps it.
    virtual void PlaceEntryStart(GeoSeg&, CNCPassKind) const {}

    // ---- Tool position and retracts --------------------------------------------------------
    // The run's tool position; undefined when the set is in no model.
    GeoVec3 CurrentToolPosition() const;
    // Stores the position (in a model) and ends the first move of the run.
    void SetCurrentToolPosition(const GeoVec3& point);
    // The initial line at (origin x, origin y, safety_z) when the tool position is undefined.
    // A known position is never set back at the start of a set: the next set starts where the
    // one before it left the tool, and a rapid planned from anywhere else (the origin) would
    // start with a move the controller makes from the tool's true position.
    GCNCCodeLine* EmitInitialLine(GCNCCode& list);
    // Straight up (or down) to safety_z, or to retractZ; nothing while the position is undefined.
    GCNCCodeLine* EmitRetract(GCNCCode& list);
    GCNCCodeLine* RetractToRetractHeight(GCNCCode& list);
    // True for an object that is no contour to machine: not displayed, a frame, a lead or a tab,
    // or an origin (whose lines are appended).
    bool HandleNonContourChild(GCNCCode& list, GObject& object);
    // Moves the pending lines to the end of the program.
    void FlushPendingCode(GCNCCode& list);
    // The program, the run and the pending lines before one object's lines, which are taken back
    // whole when the object turns out to cut nothing: no tool change, spindle or relay line stays
    // in the program, and the next object finds the tool and the spindle as they were.
    struct ObjectMark {
        CNCCodeMark code;
        std::vector<std::unique_ptr<GObject>> pending; // copies of the pending lines
    };
    ObjectMark MarkObjectStart(const GCNCCode& list) const;
    void TakeBackObject(GCNCCode& list, ObjectMark& mark);
    // The on-commands of the start relays, or the off-commands of the end relays.
    GCNCCodeLine* EmitRelayCommands(GCNCCode& list, bool on);

    // ---- Rapid moves and contour cutting ----------------------------------------------------
    // The region of the object to machine: a path's as it is (its lines and arcs hold its curves
    // within kPathCurveTolerance), any other's built and approximated by lines and arcs within
    // GCNCCurveFitTolerance, from the object's own curves.
    GeoBer MachiningRegion(GObject& object) const;
    // The height of rapid travel: safety_z (1000000 with safety_max) before the first move of a
    // run, else the higher of retractZ and the tool's height.
    double TravelHeight() const;
    // Rapid moves from `from` to above `target`: up to the travel height, across, and down to
    // max(target z, feedStartZ), the pending lines put before the descent. Returns the last
    // rapid or null.
    GCNCCodeLine* RapidTo(GCNCCode& list, const GeoVec3& from, const GeoVec3& target);
    // A move between two points of one pass: up first when the target is higher, else across at
    // the old height and then down. Across below the material top is a feed move, never a rapid.
    GCNCCodeLine* MoveToPoint(GCNCCode& list, const GeoVec3& from, const GeoVec3& target);
    // Refills tabScratch with copies of the set's displayed tabs.
    void RefreshTabScratch();
    // Empties tabScratch. It changes only through these two, which drop the table of its tabs.
    void ClearTabScratch();
    // The table of the tabs in tabScratch, made at the first call after a refill.
    const GCNCTabTable& TabScratchTable();
    // Refills pathTabs for the path (distance: 0 on the contour, the tool offset off it).
    void CollectPathTabs(const GeoSeg& path, double distance);
    void SetTabTops(double depth, const GeoBer& region);
    // Every loop: entry or rapid approach, the cut with its tabs, and for an open loop the way
    // back when the set cuts open paths back.
    void CutRegionLoops(GCNCCode& list, const GeoBer& region, CNCPassKind kind);
    // The loops of the tool-offset region, last to first: approach, entry and cut with tabs.
    void CutRegionContour(GCNCCode& list, const GeoBer& region, CNCPassKind kind, bool leftSide);
    void CutRegionContourLeft(GCNCCode& list, const GeoBer& region, CNCPassKind kind) {
        CutRegionContour(list, region, kind, true);
    }
    void CutRegionContourRight(GCNCCode& list, const GeoBer& region, CNCPassKind kind) {
        CutRegionContour(list, region, kind, false);
    }
    void Notify(const GNotification& notification) override;

    // ---- Group and marker overrides ------------------------------------------------------
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // The pens stay with the set alone; its children keep theirs.
    void SetPenAll(const GPen& pen) override { SetPen(pen); }
    void SetLineTypeAll(int lineType) override { SetLineType(lineType); }
    void SetLineWidthAll(int widthIndex) override { SetLineWidth(widthIndex); }
    void SetOwnColourFlagAll(uint8_t flag) override { SetOwnColourFlag(flag); }
    void SetColourAll(const GColour& colour) override { SetColour(colour); }
    void SetFillColourAll(const GColour& fill) override { SetFillColour(fill); }
    // The children's box united with the marker's, which is kept in `markerBox`.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // Empties the stale derived data, regenerates the children, rebuilds the region, then
    // re-snaps the tabs.
    void Regenerate(GModelContainer* container) override;
    // A rigid set passes the emphasis to every child.
    void SetEmphasised(bool emphasised) override;
    bool MatchesFilter(uint64_t filter) const override;
    bool IsFlatIn(const GeoPlane& plane) const override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // The children and the marker, as a list and a marker; a unit set also by its region.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // As a list; the set itself too when the rectangle holds its marker.
    void SelectInRect(SelectionBox& box) override;
    uint64_t FilterBits() const override { return kPickCNCSymbolsBit; }
    // No set, and no list that holds one.
    bool AcceptsChild(const GObject* object) const override;
    uint32_t Roles() const override {
        return static_cast<uint32_t>(GObjectRole::Group) | static_cast<uint32_t>(GObjectRole::MachiningSet);
    }

    // ---- Tabs ----------------------------------------------------------------------------
    // Re-snaps every tab and rebuilds every lead of the set (sub-lists included) on the set's
    // contours.
    void RebuildLeadsAndTabs();
    // The unit tangent of the segment at the point nearest `point`, turned when the set cuts
    // on the right-hand side: the direction tabs take.
    GeoVec3 CutDirectionAt(const GeoSeg& segment, const GeoVec3& point) const;

    // ---- Lookups per contour ---------------------------------------------------------------
    // The lead of a loop (GCNCSetLeadForLoop), a lead near a closed path (GCNCSetLeadNearPath)
    // and the nearest contour piece (GCNCSetNearestContourSegment) of this set, answered as
    // those walks over the children answer: from a table built once while a lead scope
    // (GCNCSetLeadScope) or a contour scope (GCNCSetContourScope) is open, else by the walk.
    GCNCLead* LeadForLoop(const GeoBer& contour, double onContour, const GeoBer& loops, size_t index,
                          double reach);
    GCNCLead* LeadNearPath(const GeoSeg& path, double reach);
    GeoSeg NearestContourSegment(const GeoVec3& point, double& distance);
    // The tables and the count of open scopes (made at the first call).
    GCNCSetLookups& Lookups();

    // ---- Region reuse ----------------------------------------------------------------------
    // A unit set regenerates its children and rebuilds its region for a code generation only
    // when that could give another result than the last build: the set was marked modified or
    // told of a child's change since (every edit below it climbs to it), its flags or the
    // answers its leads and tabs are built from (tool diameters and offsets, side, direction,
    // centre path) or the objects below it and whether they are shown differ, or, for a set
    // that holds links, any object at all was marked
    // modified (a link's target is not below the set). Otherwise the region, still valid, is
    // reused, and only the leads and tabs snap again.
    void SetModified(bool modified) override;
    void ChildChanged(GObject* child) override;
    // How often the set rebuilt its region for code generation.
    uint64_t RegionBuildCount() const { return regionBuilds_; }

    // ---- State ---------------------------------------------------------------------------
    uint64_t referenceId = 0;
    // Approach moves go rapidly down to this height; below it the tool feeds.
    double feedStartZ = 0.0;
    // The level being cut (0 or below).
    double currentLevel = 0.0;
    std::string objectName;
    // Copies of the set's displayed tabs while code is generated.
    GList tabScratch;
    // The tabs on the path being cut, by ascending path parameter.
    GList pathTabs;
    GBox2 markerBox;
    // Lines of a tool selection waiting for the next descent of an approach move.
    GCNCCode pendingCode;
    // Relays, voltages and interval switched at the start and the end of the set.
    CNCParamBlock control;
    // The travel height between paths of the set.
    double retractZ = 0.0;

protected:
    // Copies the group part, the marker, the heights; a fresh reference, name, tab lists,
    // pending lines and control block.
    GCNCSet(const GCNCSet& other);

private:
    // A unit parent that matches the pick answers for its region itself.
    bool ParentTakesRegionHit(const PickHit& record) const;

    // What the region of the last build was made from.
    struct RegionSource {
        uint8_t flags = 0;
        std::array<double, 3> toolDiameters{};
        std::array<double, 6> toolOffsets{};
        std::array<bool, 3> reversed{};
        bool rightSide = false;
        bool centrePath = false;
        // Curves are fitted within the machining tolerance, which follows the machine accuracy.
        double curveFitTolerance = 0.0;
        // Of the objects below the set: which they are, their flags and whether they are shown
        // (a hidden member leaves the region; a layer or a switch hides it without an edit).
        uint64_t members = 0;
        bool operator==(const RegionSource&) const = default;
    };
    RegionSource CurrentRegionSource() const;
    // True when the region of the last build still holds (see Region reuse).
    bool RegionIsCurrent() const;
    // Regenerates the children, rebuilds the region and snaps the leads and tabs, and notes
    // what the build was made from.
    void RebuildRegionForCode();

    std::unique_ptr<GCNCSetLookups> lookups_;
    uint64_t changeStamp_ = 0;
    uint64_t regionBuilds_ = 0;
    struct RegionBuild {
        uint64_t changeStamp = 0;
        uint64_t modelChangeCount = 0;
        bool holdsLinks = false;
        RegionSource source;
    };
    std::optional<RegionBuild> regionBuild_;
};

// ---- Functions of tabs, leads and tools ---------------------------------------------------

// The nearest set among the object and its ancestors; null when none.
GCNCSet* GCNCSetOwning(const GObject* object);
// IsRightSide of the owning set; false without one.
bool GCNCSetIsInsideOf(const GObject* object);
// A loop's stored direction; for an object in a group unit: the nearest loop of the group's
// region to the object's contour start winds clockwise.
bool GCNCContourOrientation(GObject& object);
// The contour piece of the list's children (sub-lists included) that passes through the point
// within gTolerance, from regions that are one closed curve; the empty segment when none.
GeoSeg GCNCSetContourSegmentAt(const GList& list, const GeoVec3& point);
// The contour piece of the list's children nearest the point and nearer than `distance`, which
// receives the distance found (it is left unchanged when nothing nearer is found).
GeoSeg GCNCSetNearestContourSegment(const GList& list, const GeoVec3& point, double& distance);
// The nearest contour piece of the list; without a list a straight segment through the point
// along +X, 100 each way.
GeoSeg GCNCSetNearestSegmentOrLine(const GList* list, const GeoVec3& point);
// The object of a displayed set of the model whose contour passes through the point: the set
// holding the current object first, then every displayed set in model order; null when the
// point is undefined or nothing passes through it.
GObject* GCNCFindContourAt(GList& root, GObject* currentObject, const GeoVec3& point);

// ---- Tool-offset regions -------------------------------------------------------------------

// The region offset by o (positive: left of every loop's travel). When o is below the largest
// offset m the region is first offset by m and the result by o - m, so that every tool's path
// keeps the shape the largest tool can cut. A region of closed loops is offset as a whole;
// otherwise each segment is offset by itself, without chaining. With `reverse` (the tool right
// of the loops) every path is turned round: the material then lies right of its travel, as it
// does of a path left of the loops that runs along them.
GeoBer GCNCOffsetRegionForTool(const GeoBer& region, bool reverse, double offset, double largest);
// Every segment offset by itself in the same way, never reversed.
GeoBer GCNCOffsetSegmentsForTool(const GeoBer& region, double offset, double largest);
// The region is one closed circle.
bool GeoBerIsFullCircle(const GeoBer& region);

// The machine's accuracy for arcs and helices written as lines (its magnitude, as the dialog
// stores it); a configuration's default accuracy while the configuration holds none (the marker
// of a field left empty, or a length of about 0). The marker itself would flatten a helix into a
// few chords, and the drawing's chord tolerance (half a millimetre by default) is no machine's
// accuracy: it would cut the corners off a fine part.
double GCNCMachineAccuracy();
// The tolerance of the line-and-arc fit of the curves a set machines (ellipses, splines,
// Béziers): half the machine accuracy, the other half left to the offsets and the program's
// rounding; the program's arc tolerance when that is finer.
double GCNCCurveFitTolerance();
// The length below which a feed move is left out of a program.
double GCNCShortestWrittenMove();
