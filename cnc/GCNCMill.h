// The milling set: contours milled with a roughing, a finishing and an edge tool, level by level
// down to the depth, with the tool beside the contour or on it, an entry move into every pass
// (straight down, helix, ramp or swinging) and lifted over the holding tabs of the set.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cnc/CNCToolOffsetCache.h"
#include "cnc/GCNCSet.h"
#include "cncconfig/CNCMachiningParams.h"

// The levels a pass sequence cuts: start + step, start + 2 step, ... down to the depth, the last
// one clamped to the depth. Heights are negative below the material top whatever the sign of
// the stored values. A step that is undefined, zero or not longer than the tolerance cannot
// advance: it gives one level at the depth. A start at or below the depth gives no level.
std::vector<double> GCNCMillLevels(double start, double step, double depth);
// The same between two signed heights: top + step, top + 2 step, ... down to the bottom.
std::vector<double> GCNCMillLevelsBetween(double top, double step, double bottom);

// A ramp of length `rampLength` that descends from `top` to `bottom` and ends at the path's
// start: on a closed path the last part of the loop (or several laps when the ramp is longer than
// the loop), on an open path the first part run backwards (strokes back and forth when the ramp
// is longer than the path). Empty for a path without length.
GeoSeg GCNCRampAlongPath(const GeoSeg& path, double rampLength, double top, double bottom);
// Strokes back and forth along the piece, each `drop` (negative) lower, from `top` down to
// `bottom`, the lowest ending at the piece's end; the topmost is shortened so that it starts at
// `top`. The piece at `bottom` when there is no height to descend.
GeoSeg GCNCSwingAlongPath(const GeoSeg& piece, double drop, double top, double bottom);
// The horizontal half circle at the height of `from` that leaves `from` turning the way of the
// horizontal `direction` and ends above or below `to`: over the radius between an axis and a point
// of a helix about it, it meets the helix tangentially. Empty when the points meet in XY.
GeoSeg GCNCHalfCircleTo(const GeoVec3& from, const GeoVec3& to, const GeoVec3& direction);
// The path descending linearly along its length from `top` to `bottom`, piece by simple piece.
GeoSeg GCNCRampByLength(const GeoSeg& path, double top, double bottom);
// The part of the segment between the arc lengths a and b from its start (0 <= a <= b <= length).
GeoSeg GCNCSubByLength(const GeoSeg& segment, double a, double b);
// The milling marker, a stylised end mill standing on its tip, in the current pen: the marker's
// points scaled by `size` and placed by the frame.
void GCNCDrawMillMarker(GDevice& device, const GeoAxes& frame, double size);

class GCNCLead;

// The sense in which a tool block turns the spindle: -1 counter-clockwise (M04) when the tool's
// rotation asks for it or its speed is negative, else +1 clockwise (M03).
int GCNCSpindleSense(const CNCToolParams& tool);
// The speed the block's spindle command carries: negative for a counter-clockwise spindle, which
// the command then starts with M04; an undefined speed stays undefined.
double GCNCSpindleSpeed(const CNCToolParams& tool);

class GCNCMill : public GCNCSet {
public:
    explicit GCNCMill(std::string_view name = {});
    GCNCMill(const GeoVec3& markerPosition, std::string_view name);
    ~GCNCMill() override;
    std::unique_ptr<GObject> Clone() const override;
    // The end-mill marker's rectangle, in marker units.
    std::array<GeoVec3, 4> Outline() const override {
        return {{{1, 0, 0}, {1, 6, 0}, {-1, 6, 0}, {-1, 0, 0}}};
    }

    // ---- Tool data by kind -----------------------------------------------------------------
    // The tool block the passes of the kind run with, the one its tool selection puts into the
    // spindle: the finishing passes run with the roughing tool unless a finishing tool is on.
    const CNCToolParams& ToolBlock(CNCPassKind kind) const;
    // The passes of the kind leave the material on the left of their travel: climb milling with
    // a counter-clockwise spindle or up-cut milling with a clockwise one (the spindle of the
    // kind's tool block, as its command starts it). The contour cutters build each path with the
    // material on its right and turn it round when this is true.
    bool IsReversed(CNCPassKind kind) const override;
    bool IsCenterPath() const override { return params.pathType == CNCPathCenter; }
    bool IsRightSide() const override;
    double ToolDiameter(CNCPassKind kind) const override;
    double CutDirection(CNCPassKind kind) const override;
    bool CutsOpenPathBack() const override { return params.back; }
    // The tool radius of the kind, grown by the lateral allowance when roughing with one;
    // negated with `negate`. `largest` gets the largest tool's radius treated alike.
    double ToolOffset(CNCPassKind kind, bool negate, double& largest) const override;
    // The largest diameter among the tools switched on; for the edge tool its tip diameter,
    // else its diameter, and 0 for a V-shaped edge tool without one (a pointed tip).
    double LargestToolDiameter() const;
    // The same of the roughing and finishing tools alone: the tool that milled the contour before
    // its edge is processed (undefined when neither is known).
    double LargestToolDiameterBeforeEdge() const;
    // The depths the roughing (and the edge processing) need are defined.
    bool ParamsComplete() const;
    // The passes descend level by level to the stages' depths in their step downs, so those must
    // be defined before anything is cut.
    virtual bool CutsStageLevels() const { return true; }

    // ---- Entry values ------------------------------------------------------------------------
    // The entry angle in degrees, kept within 1..89.
    double EntryAngle() const;
    // The horizontal length that descends the height at the entry angle.
    double RampLength(double height) const;
    // The stroke length of a swinging entry (at least 5% of the tool diameter) and the (negative)
    // height one stroke descends.
    void RampDepth(CNCPassKind kind, double& length, double& depth) const;
    // The same for a stroke of the given length instead of the operation's (undefined: the least).
    void StrokeDepth(CNCPassKind kind, double stroke, double& length, double& depth) const;
    double HelixDepthPerTurn(double radius) const;
    // Half the helix diameter within 5%..95% of the tool diameter; an undefined diameter gives
    // 2.5% of it.
    double HelixRadius(CNCPassKind kind) const;

    // ---- Code generation -------------------------------------------------------------------
    bool BeginCode(GCNCCode*& list) override;
    void GenerateForObject(GCNCCode& list, GObject& object) override;
    void MachineContour(GCNCCode& list, const GeoBer& region) override;
    // The loops the contour passes of the kind cut for the region: beside it by the tool offset
    // (which `offset` receives, signed) or on it, each running with the material on its right,
    // or on its left when the kind cuts reversed. Empty for path types that do not follow a
    // contour.
    GeoBer ContourPaths(const GeoBer& region, CNCPassKind kind, double& offset) const;
    void EmitPathWithTabs(GCNCCode& list, const GeoSeg& path, const GeoSeg& contour, CNCPassKind kind,
                          GList& tabs) override;
    GeoSeg BuildEntrySegment(const GeoSeg& path, CNCPassKind kind, double leadLength) override;
    // With a helix entry a closed loop starts where the helix has room beside it.
    void PlaceEntryStart(GeoSeg& loop, CNCPassKind kind) const override;
    void SelectRoughTool(GCNCCode& list);

    // ---- Area strategy ----------------------------------------------------------------------
    // The level loop of roughing and finishing over one area (path types 5 to 9, and open
    // contours of types 0 to 2).
    void MachineArea(GCNCCode& list, const GeoBer& region) override;
    // A plunge at the point from the feed start height and the retract to mstart.
    void EmitPassApproach(GCNCCode& list, const GeoVec3& point, CNCPassKind kind) override;
    void EmitOffsetPasses(GCNCCode& list, const GeoBer& region, CNCPassKind kind, bool offsetFlag) override;
    void EmitAxisPasses(GCNCCode& list, const GeoBer& region, double angle, CNCPassKind kind,
                        bool contourFlag) override;
    void EmitLinePasses(GCNCCode& list, const GeoBer& region, const GeoBer& boundary, double angle,
                        CNCPassKind kind) override;
    void EmitLoopPasses(GCNCCode& list, const GeoBer& region, double angle, CNCPassKind kind) override;
    // The edge processing (chamfer or fillet of the top edge) of the region.
    void MachineOffset(GCNCCode& list, const GeoBer& region) override;
    // One edge pass along the loop, offset sideways by `offset`, at the depth.
    void EdgePass(GCNCCode& list, const GeoSeg& loop, double offset, double depth);
    // Path types 5 to 8 fill an area and need a step over.
    bool IsAreaPathType() const;
    // The roughing step over, and the finishing one where a floor allowance is finished, are
    // defined, positive and longer than the tolerance.
    bool StepOverUsable() const;
    // The circles coordinate drilling machines at the object: at a point one of the roughing
    // tool's radius, at every full circle of its contour one about the circle's centre (of the
    // circle's own radius for an end mill, of the tool's radius otherwise).
    std::vector<GeoBer> DrillCircles(GObject& object) const;
    // Steps from the object's region to its code: the strategy, the edge processing, the
    // processes off and the retract.
    void MachineObjectRegion(GCNCCode& list, GObject& object, const GeoBer& region);
    void SelectFinishTool(GCNCCode& list);
    void SelectEdgeTool(GCNCCode& list);

    // ---- Checks (GCNCMillChecks.cpp) ---------------------------------------------------------
    // A tool block the set selects, with the kind of the passes it cuts.
    struct ToolInUse {
        CNCPassKind kind;
        const CNCToolParams* tool;
        bool sideways; // its passes move across (they need the XY feed), not only up and down
    };
    // The roughing tool only plunges and retracts, never moving across while it cuts (the drilling
    // set's peck drilling); false for the milling set.
    virtual bool RoughToolOnlyPlunges() const { return false; }
    // The blocks the stages that are on select: roughing (also for finishing without a tool of
    // its own, and for drilling), finishing with its own tool, the edge tool with an edge type.
    std::vector<ToolInUse> ToolsInUse() const;
    // The parameter faults for which the set writes no motion at all (no tool chosen, a named
    // tool without a number, a tool diameter or a feed its passes use missing or not above 0, a
    // V-shaped edge tool that cannot cut the chamfer, a retract, safety or feed start height at
    // or below the material top, an area step over wider than its tool); empty when the set can
    // be cut.
    std::vector<std::string> ParameterRefusals() const;
    // Why the edge tool cannot cut the set's chamfer, when it is a V-shaped tool that does not fit
    // it (EdgeVToolFit): no angle, or a flank shallower than the chamfer's face.
    std::optional<std::string> EdgeToolRefusal() const;
    // What is only warned about, the program being written: a tool the tool table lacks, a step
    // down at or below the tolerance (one pass at full depth), face milling with a start of 0.
    std::vector<std::string> ParameterWarnings() const;
    // Why the object's region cannot be cut with the set's path type: an open contour where a
    // closed one is needed, a loop that crosses itself (offsets and pockets), depth 0; nothing
    // when it can be cut.
    std::optional<std::string> GeometryRefusal(const GeoBer& region, bool closed) const;
    // The error 'invalid geometry to machine "object": reason' of the set.
    void ReportGeometry(GCNCCode& list, const GObject& object, std::string_view reason);

    // The loops of the tool-offset region `paths` of the contour `region`, last to first; a loop
    // with a lead is cut along it.
    void CutContourLoops(GCNCCode& list, const GeoBer& region, const GeoBer& paths, CNCPassKind kind,
                         double start, double step, double depth, double offset);
    void CutContourLevels(GCNCCode& list, const GeoSeg& loop, CNCPassKind kind, double start, double step,
                          double depth, double offset);
    // ---- Leads (GCNCMillLeads.cpp) -------------------------------------------------------------
    // The set's lead of loop `index` of the paths, as a copy built along the loop, which is
    // restarted at the lead's start point; null when no lead matches.
    std::unique_ptr<GCNCLead> BuildLoopLead(const GeoBer& region, const GeoBer& paths, size_t index,
                                            CNCPassKind kind, double offset, GeoSeg& loop);
    // The levels of a loop along its lead: at each the entry at the lead's in point, the lead-in,
    // the loop, the overlap and the lead-out. Lead pieces that would bring the tool nearer the
    // part than |offset| are left out, with a warning in the program.
    void CutContourLevelsAlongLead(GCNCCode& list, const GeoBer& region, const GeoSeg& loop, GCNCLead& lead,
                                   CNCPassKind kind, double start, double step, double depth, double offset);
    // The length of the lead-in of the set's lead on the path (the offset away), -1 without one.
    void BuildPassLeads(const GeoSeg& path, double offset, CNCPassKind kind, double& leadLength) override;
    // The way down to the start of a lead-in: with `ramp` along the lead-in itself at the entry
    // angle; otherwise a helix with the helix entry mode, else straight down. Empty when the
    // lead-in starts at or above the entry height.
    GeoSeg BuildLeadEntry(const GeoSeg& leadIn, bool ramp, CNCPassKind kind);
    // The loop cut level by level without a plunge: the tool ramps down along the loop to each
    // level and then runs the whole loop at that level, in the loop's own direction.
    void CutContourRamped(GCNCCode& list, const GeoSeg& loop, CNCPassKind kind, double start, double step,
                          double depth, double offset);

    // ---- Records --------------------------------------------------------------------------
    // "CNCSET": the compact form below file version 2, else the keyword form.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The keyword form under the given record keyword (the derived sets write their own).
    void WriteKeyRecord(std::FILE* file, GModelContainer* container, int32_t version,
                        std::string_view keyword = "CNCSET");
    void ReadKeyRecord(std::FILE* file, GModelContainer* container);
    virtual void WriteParamBlock(std::FILE* file);
    virtual void ReadParamBlock(std::FILE* file, GModelContainer* container);

    // ---- Preview ----------------------------------------------------------------------------
    // With the preview option on: the cache brought up to date and drawn at the set's heights.
    void ToolContourPreview(GDevice& device);
    // The marker at its position, 0.7 mark units per marker unit, in the set's pen.
    void DrawMarker(GDevice& device);
    // The preview contours, the end-mill marker (left out of print and export unless CAM
    // symbols are printed) and the children.
    void Draw(GDevice& device) override;
    // Print and export: preview and marker only when CAM symbols are printed, then the filled
    // region of a unit set and the children's output.
    void Output(GDevice& device) override;
    // The preview command recomputes the preview contours of a displayed set. Resetting the
    // cutting parameters reloads the tools' cutting data for the model's material.
    void Notify(const GNotification& notification) override;
    // Stale preview contours are dropped before the set regenerates.
    void Regenerate(GModelContainer* container) override;

    CNCMachiningParams params;
    CNCToolOffsetCache toolOffsetCache;
    // The program the set writes into (not owned); the CNC model container hands it over before a
    // generation run. Without one the set generates nothing.
    GCNCCode* program = nullptr;

protected:
    GCNCMill(const GCNCMill& other);
    // The error line of a strategy this set cannot cut yet.
    void ReportPathTypeMissing(GCNCCode& list);
    // The tool change, the tool's power line, processes and spindle speed for its passes.
    void SelectTool(GCNCCode& list, const CNCToolParams& tool, CNCPassKind kind);

private:
    // The step of a pass sequence as a negative number; 0 when it is undefined or too small to
    // advance (see GCNCMillLevels).
    static double UsableStep(double step);
    // The side the helix of an entry turns about: the waste side of the path, the one away from
    // the material.
    bool HelixOnRight(CNCPassKind kind) const;
};
