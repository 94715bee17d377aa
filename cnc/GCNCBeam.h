// The beam set: contours cut by a laser, a plasma torch or a water jet. The beam is switched on
// with a power level, runs on the contour or beside it by half its diameter, cuts closed loops in
// one or several passes with their leads and overlaps, and detours around holding tabs switched
// off.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cnc/GCNCRecordFields.h"
#include "cnc/GCNCSet.h"

// ---- Power commands -------------------------------------------------------------------------

// Half away from zero; magnitudes below 0.01 gTolerance give 0.
int CNCRoundToInteger(double value);
// Where the number of a power command starts: after the letter of its last word that carries a
// number ("M3 S1000": the S word), else at its first digit; npos when the text has no digit.
size_t CNCPowerNumberStart(std::string_view command);
// The number of the power word of a command (see CNCPowerNumberStart); 0 without a digit.
double CNCCommandNumber(std::string_view command);
// The power command for the fraction (0..1) between the commands of no and of full power: the
// full-power command up to its number, followed by the interpolated number rounded to an
// integer. "S0", "S255" and 0.5 give "S128"; "M3 S0", "M3 S1000" and 0.5 give "M3 S500".
std::string CNCPowerCommandText(std::string_view power0, std::string_view power100, double fraction);

// ---- The set --------------------------------------------------------------------------------

// The side of the beam relative to the contour.
enum BeamPathType : uint32_t {
    BEAM_CENTRE = 0,
    BEAM_LEFT = 1,
    BEAM_RIGHT = 2,
    BEAM_INNER = 3, // as left, open contours are not cut
    BEAM_OUTER = 4, // as right, open contours are not cut
};

// How one closed loop is entered and left: the loop starts at `position`; the lead-in ends
// there and the lead-out starts there (both in the set's frame, at height 0). A positive
// overlap cuts the loop's first stretch of that length again at the end; a negative one leaves
// the loop's last stretch of that length uncut as a bridge.
struct CNCBeamLoopLead {
    GeoVec3 position;
    GeoSeg leadIn;
    GeoSeg leadOut;
    double overlap = 0.0;
};

class GCNCBeam : public GCNCSet {
public:
    explicit GCNCBeam(std::string_view name = {});
    // A set made by the creation tool: the diameter of the configuration.
    GCNCBeam(const GeoVec3& markerPosition, std::string_view name);
    ~GCNCBeam() override;
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    std::array<GeoVec3, 4> Outline() const override {
        return {{{1, 0, 0}, {1, 6, 0}, {-1, 6, 0}, {-1, 0, 0}}};
    }
    void Draw(GDevice& device) override;

    // "CNCBEAM": the head's marker position and flags (GCNCSetHeadFields), then the fields of
    // RecordFields, then the children.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The beam's fields of the record, in the order written: diameter, power, feed, direction,
    // processes, type, bstep (the retract height), depth, step_z, num.
    static std::span<const GCNCRecordField<GCNCBeam>> RecordFields();

    // ---- The operation's answers ---------------------------------------------------------
    bool IsReversed(CNCPassKind kind) const override;
    bool IsCenterPath() const override { return type == BEAM_CENTRE; }
    bool IsRightSide() const override { return type == BEAM_RIGHT || type == BEAM_OUTER; }
    double ToolDiameter(CNCPassKind) const override { return diameter; }
    double CutDirection(CNCPassKind) const override { return direction; }
    bool CutsOpenPathBack() const override { return false; }
    // Half the diameter, negated for the right side; also written to `largest`.
    double ToolOffset(CNCPassKind kind, bool rightSide, double& largest) const override;

    // ---- Code generation -----------------------------------------------------------------
    // The program and the opening lines; the power in effect becomes 0, so that the first cut
    // switches the beam on. A set with a parameter fault (see ParameterRefusals) reports it and
    // writes no motion at all.
    bool BeginCode(GCNCCode*& list) override;
    void GenerateCode() override;
    void GenerateForObject(GCNCCode& list, GObject& object) override;
    // A region of closed loops, offset by the beam radius to the set's side, last loop first.
    void MachineContour(GCNCCode& list, const GeoBer& region) override;
    void EmitPathWithTabs(GCNCCode& list, const GeoSeg& path, const GeoSeg& contour, CNCPassKind kind,
                          GList& tabs) override;
    // The parameter faults for which the set writes no motion: an undefined depth or pass step,
    // a feed missing or not above 0, a kerf missing or below 0, a retract or safety height at or
    // below the material top; empty when the set can be cut.
    std::vector<std::string> ParameterRefusals() const;
    // No parameter fault refuses the set.
    bool CanCut() const;

    // Beam on at the set's power (when the power in effect differs) and the set's feeds (when
    // those in effect differ).
    void EmitBeamOn(GCNCCode& list);
    // Beam off, when the power in effect is not 0.
    void EmitBeamOff(GCNCCode& list);
    // The lead of loop `index` of `work` (the region being cut, offset from `region`, the
    // contours): the set's lead that lies on the contour nearest that loop, built along the loop.
    virtual std::optional<CNCBeamLoopLead> LoopLead(const GeoBer& region, const GeoBer& work, size_t index);
    // One closed loop in `num` passes from z0 down by dz, with its lead and overlap; `offset` is
    // the distance of the loop from the contour the tabs lie on.
    void CutLoop(GCNCCode& list, GeoSeg loop, const CNCBeamLoopLead* lead, double z0, double dz,
                 double offset);
    // Every piece of an open region offset to the side, last first, in the set's direction.
    void CutOpenPieces(GCNCCode& list, const GeoBer& region, bool rightSide);
    // Every piece of an open region on its centre line, first to last, in its own direction.
    void CutOpenPiecesCentre(GCNCCode& list, const GeoBer& region);
    // Beam off and the way to `to`: from below the material top first up to the retract height,
    // across at that height, and down, the part below the top as a feed move.
    void ApproachPoint(GCNCCode& list, const GeoVec3& from, const GeoVec3& to);
    // The path, detouring around the beam tabs of the list with the beam off across each.
    void CutWithTabs(GCNCCode& list, const GeoSeg& path, const GList& tabs, bool rightSide);

    uint32_t type = BEAM_CENTRE;
    double depth = 0.0;
    double step_z = 0.0;
    uint32_t num = 1;
    double diameter = 0.0;
    int32_t direction = 1;
    double power = 50.0;
    double feedxy = -9999.0;
    bool process1 = false;
    bool process2 = false;
    // The program the set writes into (not owned); without one, that of its CNC model container.
    GCNCCode* program = nullptr;

protected:
    GCNCBeam(const GCNCBeam& other);

private:
    // Rapid (or, below the material top, feed) moves between two points with the beam off.
    void TravelTo(GCNCCode& list, const GeoVec3& from, const GeoVec3& to);
    void AppendMove(GCNCCode& list, const GeoVec3& from, const GeoVec3& to, CNCMotionKind kind);
};
