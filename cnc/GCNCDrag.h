// The drag-knife set: contours cut with a free-swivelling blade whose tip trails the holder's
// axis. The axis runs ahead of the contour by the trail, turns about every corner on a swivel arc
// (lifted to the contact depth at sharp turns), aligns the blade before its first cut and lifts
// it over holding tabs.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "cnc/GCNCRecordFields.h"
#include "cnc/GCNCSet.h"

class GCNCDrag : public GCNCSet {
public:
    explicit GCNCDrag(std::string_view name = {});
    GCNCDrag(const GeoVec3& markerPosition, std::string_view name);
    ~GCNCDrag() override;
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    std::array<GeoVec3, 4> Outline() const override {
        return {{{1, 6, 0}, {-1, 6, 0}, {-1, 0, 0}, {1, 0, 0}}};
    }
    void Draw(GDevice& device) override;

    // "CNCDRAG": the head's marker position and flags (GCNCSetHeadFields), then the fields of
    // RecordFields, then the children.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The knife's fields of the record, in the order written: feeds, trail, align, right, bstep
    // (the retract height), swivel, cut, tol, num.
    static std::span<const GCNCRecordField<GCNCDrag>> RecordFields();

    // ---- The operation's answers ---------------------------------------------------------
    bool IsReversed(CNCPassKind) const override { return false; }
    bool IsCenterPath() const override { return true; }
    bool IsRightSide() const override { return right; }
    double ToolDiameter(CNCPassKind) const override { return 0.0; }
    double CutDirection(CNCPassKind) const override { return 1.0; }
    bool CutsOpenPathBack() const override { return false; }
    // The knife has no side offset; `largest` stays as it is.
    double ToolOffset(CNCPassKind, bool, double&) const override { return 0.0; }

    // ---- Code generation -----------------------------------------------------------------
    // The program, the opening lines and the set's feeds. A set with a parameter fault (see
    // ParameterRefusals) reports it and writes no motion at all.
    bool BeginCode(GCNCCode*& list) override;
    // Processes off, start relays, every child (or the whole set as one region), end relays,
    // retract.
    void GenerateCode() override;
    // Every loop of the object's region, last to first, in `num` passes down to the cutting
    // depth, then straight up to the retract height.
    void GenerateForObject(GCNCCode& list, GObject& object) override;
    void EmitPathWithTabs(GCNCCode& list, const GeoSeg& path, const GeoSeg& contour, CNCPassKind kind,
                          GList& tabs) override;
    // The parameter faults for which the set writes no motion: an undefined cutting depth, a
    // feed missing or not above 0, a retract or safety height at or below the material top;
    // empty when the set can be cut.
    std::vector<std::string> ParameterRefusals() const;
    // No parameter fault refuses the set.
    bool CanCut() const;

    // A closed loop starts at the set's lead on it, else a little past the alignment length on
    // its first piece long enough (or near the end of its longest piece). Open contours keep
    // their start.
    void ChooseLoopStart(GeoSeg& loop);
    // One pass over the loop at `depth`, the blade lifted to `swivelZ` for sharp turns.
    void CutPass(GCNCCode& list, const GeoSeg& loop, double depth, double swivelZ);
    // The way to the axis point `start` of the first piece: a rapid above it and the move down,
    // before it an alignment arc that ends along `tangent`, when the set aligns the blade.
    void AlignApproach(GCNCCode& list, const GeoSeg& loop, GeoVec3 start, const GeoVec3& tangent);
    // The milling tabs of the set along the axis path piece, by ascending path parameter (the
    // axis parameter at which the blade reaches the tab), thinned so that none overlaps another.
    void CollectPieceTabs(const GeoSeg& piece);
    // The axis path piece, the blade lifted over each milling tab of the list.
    void CutWithTabs(GCNCCode& list, const GeoSeg& piece, const GList& tabs);

    double trail = 0.25;
    double align = 0.0;
    // Start cutting from the right (outside) instead of the left (inside).
    bool right = false;
    double cut = -9999.0;
    double swivel = 0.0;
    // Turning angle (radians) above which the blade rises to the contact depth.
    double tol = 5.0 * std::numbers::pi / 180.0;
    uint32_t num = 1;
    // Feeds in mm/s: a new knife cuts at 1000 mm/min and plunges at 500 mm/min.
    double feedxy = 1000.0 / 60.0;
    double feedz = 500.0 / 60.0;
    // The program the set writes into (not owned); without one, that of its CNC model container.
    GCNCCode* program = nullptr;

protected:
    GCNCDrag(const GCNCDrag& other);

private:
    // The lowest point the knife may reach: -|cut|.
    double CutDepth() const;
};
