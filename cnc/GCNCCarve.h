// The engraving set: contours carved with a V-shaped cutter whose depth follows the width of the
// stroke, after an optional pocket cleared level by level with a flat pocket tool whose walls
// slope at the V's angle; the flat bottom left by the V is cleared with the V's tip at the end.
#pragma once

#include <memory>
#include <string_view>

#include "cnc/GCNCMill.h"

// The milling set's record is read with other meanings:
//   roughTool / roughToolOn  the pocket tool ("#CNC_TOOL_POCKET")
//   finishTool               the V cutter ("#CNC_TOOL_CARVE"): dia the V's top width, tip the
//                            width of its flat tip, angle the V's full angle in degrees; used
//                            whether finishToolOn is set or not
//   roughOn / rough          the pocket pass and its values ("#CNC_POCKET"); angle the direction
//                            of axis-parallel passes
//   finishOn / finish        the carve pass and its values ("#CNC_CARVE")
//   tol                      the chord tolerance of the carving paths
// Depths, starts and steps are used as negative heights below the material top (z = 0) whatever
// sign they are stored with. Path type 5 clears areas by contour-parallel passes, 6 by
// axis-parallel passes, any other type carves without clearing; 9 machines the members of a
// unit group one by one.
class GCNCCarve : public GCNCMill {
public:
    explicit GCNCCarve(std::string_view name = {});
    GCNCCarve(const GeoVec3& markerPosition, std::string_view name);
    // A set made from a milling set: its set part and all its machining values.
    explicit GCNCCarve(const GCNCMill& mill);
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    std::array<GeoVec3, 4> Outline() const override {
        return {{{2, 6, 0}, {-3, 6, 0}, {-3, 0, 0}, {2, 0, 0}}};
    }

    // The pocket tool as the milling set gives it; the V cutter's offset is the carve step over
    // (negated with `negate`), which `largest` receives too.
    double ToolOffset(CNCPassKind kind, bool negate, double& largest) const override;

    // ---- Code generation -------------------------------------------------------------------
    void GenerateForObject(GCNCCode& list, GObject& object) override;
    // The pocket, level by level down to the pocket depth, shrinking at the V's angle.
    void CutPocketLevels(GCNCCode& list, const GeoBer& region);
    // The V-carving levels of every separate area of the region, then the clearing of the
    // bottom they leave.
    void CarveLevels(GCNCCode& list, const GeoBer& region);
    // The carving path of loop `loopIndex` of the level region, entered near `last`, which
    // receives the start point of the path. The entry comes down from above the material top;
    // a helix entry is made a vertical one (a helix beside the stroke would cut its walls).
    // Elements that do not meet are joined by a feed when the gap is within the tolerance, else
    // by a lift above the material.
    void EmitCarveLoop(GCNCCode& list, const GeoBer& level, unsigned loopIndex, const CNCVCutter& cutter,
                       double step, double tolerance, GeoVec3& last);
    // The V cutter's geometry from the carve tool.
    CNCVCutter Cutter() const;
    // The carving levels' step: the set's step, no deeper than the V; a step that is zero,
    // undefined or below the fine tolerance takes the V's depth.
    double CarveStep() const;

    // ---- Records ----------------------------------------------------------------------------
    // "CNCCARVE", always in the keyword form.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    void WriteParamBlock(std::FILE* file) override;
    void ReadParamBlock(std::FILE* file, GModelContainer* container) override;

    // ---- Drawing ----------------------------------------------------------------------------
    // The engraving marker (on screen only) and the children; no tool-contour preview.
    void Draw(GDevice& device) override;
    // The children only: the marker never goes to print or export.
    void Output(GDevice& device) override;

protected:
    GCNCCarve(const GCNCCarve& other) = default;
};

// The engraving marker, a stylised V bit seen from the side, in the current pen: the marker's
// points scaled by `size` and placed by the frame.
void GCNCDrawCarveMarker(GDevice& device, const GeoAxes& frame, double size);
