// The values the beam and drag-knife editors and the beam lead dialog edit, as plain records:
// taken from the operation, with the editors' rules their fields do not hold (the power kept
// within 0 .. 100 %, the loop count as its field's number), compared, checked and written into
// the operation.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dialogs/cnc/CncDialogTexts.h"

class GCNCBeam;
class GCNCBeamLead;
class GCNCDrag;

// The loops field's number: the count, or the no-value marker for none. Its rule takes the
// magnitude of a whole number typed, the fraction dropped, within 0 .. kMaxLoopCount; an empty
// field, "- ? -" or a text that reads as no such count stands for none.
inline constexpr double kMaxLoopCount = 4294967295.0;
double LoopCountShown(std::optional<uint32_t> count);
// The count the field's number gives; none for the marker (a field that holds no count never
// turns into a count of its own).
std::optional<uint32_t> LoopCountOfField(double number);

// The power (percent) a field's magnitude gives: kept within 0 .. 100; a field without a value
// (the marker) gives 0.
double BeamPowerWithin(double magnitude);

// The beam cutting operation's values that its editor shows.
struct BeamValues {
    uint32_t type = 0;
    double diameter = 0.0;
    double power = 50.0;
    double feedxy = -9999.0;
    bool process1 = false;
    bool process2 = false;
    double bstep = 0.0; // the retraction height
    double depth = 0.0;
    double step_z = 0.0;
    // None while the loops field holds no count; the operation keeps its own then.
    std::optional<uint32_t> num = 1u;
    int32_t direction = 1;

    static BeamValues From(const GCNCBeam& beam);
    // The values into the operation; without a loop count its count stays.
    void StoreIn(GCNCBeam& beam) const;
    // Whether StoreIn would leave every value of the operation as it is (doubles within 1% of
    // gTolerance, the others exactly).
    bool SameAs(const GCNCBeam& beam) const;
};

// The problem lines of the beam editor's check, in order: diameter, feed, retraction height,
// depth, loops, Z step. The power is not checked.
std::vector<CncDialogStringId> BeamParameterProblems(const BeamValues& values, double tolerance);

// The drag-knife operation's values that its editor shows; `tol` in radians.
struct DragValues {
    double trail = 0.0;
    double align = 0.0;
    bool right = false;
    double bstep = 0.0; // the retreat height
    double swivel = 0.0;
    double cut = -9999.0;
    double tol = 0.0;
    std::optional<uint32_t> num = 1u;
    double feedxy = 1000.0;
    double feedz = 500.0;

    static DragValues From(const GCNCDrag& drag);
    void StoreIn(GCNCDrag& drag) const;
    bool SameAs(const GCNCDrag& drag) const;
};

// The problem lines of the drag-knife editor's check, in order: retreat height, trail, cutting
// depth (zero or not defined), contact depth below a defined cutting depth, loops, feed XY,
// feed Z.
std::vector<CncDialogStringId> DragParameterProblems(const DragValues& values, double tolerance);

// A beam lead's values; the angles in radians.
struct BeamLeadValues {
    double angIn = 0.0;
    double lenIn = 0.0;
    double radIn = 0.0;
    double overlap = 0.0;
    bool symmetry = false;
    double angOut = 0.0;
    double lenOut = 0.0;
    double radOut = 0.0;

    static BeamLeadValues From(const GCNCBeamLead& lead);
    void StoreIn(GCNCBeamLead& lead) const;
    // Exact comparison of all eight values.
    bool SameAs(const GCNCBeamLead& lead) const;
    // With `symmetry` the lead-out takes the lead-in's angle, length and radius.
    void ApplySymmetry();
};
