// The machining set base: a group of the contours one machining operation works on, with its
// holding tabs and leads, shown in the drawing by a marker. It keeps the heights used between
// paths, the working lists of tabs and the relay settings, and declares the steps each kind of
// operation fills in.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "cnc/GIcon.h"
#include "cncconfig/CNCMachiningParams.h"
#include "kernel/GeoSeg.h"
#include "model/GGroup.h"

// Pass kinds of the per-kind operations, also the kinds of move lines: any other value is a
// rapid move.
enum class CNCPassKind : int32_t {
    Rough = 0,
    Finish = 1,
    Edge = 2,
};

// Heights are z values of the set's frame; the material top is z = 0. A set never contains
// another set (AcceptsChild). The current tool position, the tool and the spindle state are no
// members: they live with the model container and the emitter and carry over between sets.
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
    // The contour is cut against its direction for this kind.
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
    // The children and the marker, as a list and a marker.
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
    // Re-snaps every tab of the set (sub-lists included) to the set's contours.
    void RebuildLeadsAndTabs();
    // The unit tangent of the segment at the point nearest `point`, turned when the set cuts
    // on the right-hand side: the direction tabs take.
    GeoVec3 CutDirectionAt(const GeoSeg& segment, const GeoVec3& point) const;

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
    GList pendingCode;
    // Relays, voltages and interval switched at the start and the end of the set.
    CNCParamBlock control;
    // The travel height between paths of the set.
    double retractZ = 0.0;

protected:
    // Copies the group part, the marker, the heights; a fresh reference, name, tab lists,
    // pending lines and control block.
    GCNCSet(const GCNCSet& other);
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
