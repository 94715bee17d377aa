// The beam and drag-knife editors' values and checks.
#include "dialogs/cnc/BeamDragValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/DimensionField.h"
#include "cnc/GCNCBeam.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoVec3.h"

namespace {

// Doubles of the operations' parameters count as equal within 1% of the tolerance.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 0.01 * gTolerance;
}

} // namespace

std::optional<uint32_t> LoopCountFromText(std::string_view text) {
    const FieldTextReading reading = ReadFieldTextStrict(text);
    if (reading.status != FieldTextStatus::Value)
        return std::nullopt;
    const double count = std::trunc(std::fabs(reading.value));
    if (count > static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;
    return static_cast<uint32_t>(count);
}

double BeamPowerWithin(double magnitude) {
    return std::clamp(magnitude, 0.0, 100.0);
}

double DegreesToRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

double RadiansToDegrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

double BeamLeadAngle(double degrees) {
    return std::min(DegreesToRadians(std::fabs(degrees)), std::numbers::pi / 2.0);
}

// ---- Beam -----------------------------------------------------------------------------------

BeamValues BeamValues::From(const GCNCBeam& beam) {
    BeamValues values;
    values.type = beam.type;
    values.diameter = beam.diameter;
    values.power = beam.power;
    values.feedxy = beam.feedxy;
    values.process1 = beam.process1;
    values.process2 = beam.process2;
    values.bstep = beam.retractZ;
    values.depth = beam.depth;
    values.step_z = beam.step_z;
    values.num = beam.num;
    values.direction = beam.direction;
    return values;
}

void BeamValues::StoreIn(GCNCBeam& beam) const {
    beam.type = type;
    beam.diameter = diameter;
    beam.power = power;
    beam.feedxy = feedxy;
    beam.process1 = process1;
    beam.process2 = process2;
    beam.retractZ = bstep;
    beam.depth = depth;
    beam.step_z = step_z;
    if (num)
        beam.num = *num;
    beam.direction = direction;
}

bool BeamValues::SameAs(const GCNCBeam& beam) const {
    return type == beam.type && Near(diameter, beam.diameter) && Near(power, beam.power) &&
           Near(feedxy, beam.feedxy) && process1 == beam.process1 && process2 == beam.process2 &&
           Near(bstep, beam.retractZ) && Near(depth, beam.depth) && Near(step_z, beam.step_z) &&
           num.value_or(beam.num) == beam.num && direction == beam.direction;
}

std::vector<AppStringId> BeamParameterProblems(const BeamValues& values, double tolerance) {
    std::vector<AppStringId> problems;
    if (std::fabs(values.diameter) < tolerance)
        problems.push_back(AppStringId::CheckBeamDiameter);
    if (values.feedxy == CNCUndefined)
        problems.push_back(AppStringId::CheckRoughFeedXY);
    if (values.bstep == CNCUndefined)
        problems.push_back(AppStringId::CheckBackstep);
    if (values.depth == CNCUndefined)
        problems.push_back(AppStringId::CheckDepth);
    if (values.num.value_or(0) == 0)
        problems.push_back(AppStringId::CheckLoopCount);
    if (values.step_z == CNCUndefined)
        problems.push_back(AppStringId::CheckLoopStepZ);
    return problems;
}

// ---- Drag knife -------------------------------------------------------------------------------

DragValues DragValues::From(const GCNCDrag& drag) {
    DragValues values;
    values.trail = drag.trail;
    values.align = drag.align;
    values.right = drag.right;
    values.bstep = drag.retractZ;
    values.swivel = drag.swivel;
    values.cut = drag.cut;
    values.tol = drag.tol;
    values.num = drag.num;
    values.feedxy = drag.feedxy;
    values.feedz = drag.feedz;
    return values;
}

void DragValues::StoreIn(GCNCDrag& drag) const {
    drag.trail = trail;
    drag.align = align;
    drag.right = right;
    drag.retractZ = bstep;
    drag.swivel = swivel;
    drag.cut = cut;
    drag.tol = tol;
    if (num)
        drag.num = *num;
    drag.feedxy = feedxy;
    drag.feedz = feedz;
}

bool DragValues::SameAs(const GCNCDrag& drag) const {
    return Near(trail, drag.trail) && Near(align, drag.align) && right == drag.right &&
           Near(bstep, drag.retractZ) && Near(swivel, drag.swivel) && Near(cut, drag.cut) &&
           Near(tol, drag.tol) && num.value_or(drag.num) == drag.num && Near(feedxy, drag.feedxy) &&
           Near(feedz, drag.feedz);
}

std::vector<AppStringId> DragParameterProblems(const DragValues& values, double tolerance) {
    std::vector<AppStringId> problems;
    if (std::fabs(values.bstep) < tolerance)
        problems.push_back(AppStringId::CheckBackstep);
    if (std::fabs(values.trail) < tolerance)
        problems.push_back(AppStringId::CheckDragOffset);
    // An undefined depth is no depth to cut to; the contact depth has nothing to lie above then.
    const bool cutDefined = CNCIsDefined(values.cut);
    if (!cutDefined || std::fabs(values.cut) < tolerance)
        problems.push_back(AppStringId::CheckDepth);
    if (cutDefined && values.swivel > values.cut + tolerance)
        problems.push_back(AppStringId::CheckContactDepth);
    if (values.num.value_or(0) == 0)
        problems.push_back(AppStringId::CheckLoopCount);
    if (values.feedxy == CNCUndefined)
        problems.push_back(AppStringId::CheckRoughFeedXY);
    if (values.feedz == CNCUndefined)
        problems.push_back(AppStringId::CheckRoughFeedZ);
    return problems;
}

// ---- Beam lead --------------------------------------------------------------------------------

BeamLeadValues BeamLeadValues::From(const GCNCBeamLead& lead) {
    return {lead.angIn,    lead.lenIn,  lead.radIn,  lead.overlap,
            lead.symmetry, lead.angOut, lead.lenOut, lead.radOut};
}

void BeamLeadValues::StoreIn(GCNCBeamLead& lead) const {
    lead.angIn = angIn;
    lead.lenIn = lenIn;
    lead.radIn = radIn;
    lead.overlap = overlap;
    lead.symmetry = symmetry;
    lead.angOut = angOut;
    lead.lenOut = lenOut;
    lead.radOut = radOut;
}

bool BeamLeadValues::SameAs(const GCNCBeamLead& lead) const {
    const BeamLeadValues stored = From(lead);
    return angIn == stored.angIn && lenIn == stored.lenIn && radIn == stored.radIn &&
           overlap == stored.overlap && symmetry == stored.symmetry && angOut == stored.angOut &&
           lenOut == stored.lenOut && radOut == stored.radOut;
}

void BeamLeadValues::ApplySymmetry() {
    if (!symmetry)
        return;
    angOut = angIn;
    lenOut = lenIn;
    radOut = radIn;
}
