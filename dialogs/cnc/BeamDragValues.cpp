// The beam and drag-knife editors' values and checks.
#include "dialogs/cnc/BeamDragValues.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "kernel/GeoVec3.h"

namespace {

// Doubles of the operations' parameters count as equal within 1% of the tolerance.
bool Near(double a, double b) {
    // The bound scales with the tolerance: were gTolerance 0.001, the values 5 and 5.000005 would
    // count as equal, while 5 and 5.00002 would not. A NaN on either side counts as different,
    // because a comparison with NaN is false.
    return std::fabs(a - b) <= 0.01 * gTolerance;
}

// A record's loop count: none while its field holds no count.
template <class> constexpr bool kIsLoopCount = false;
// The choice is made by the value's type, not by its name, so a further record field of type
// std::optional<uint32_t> gets the loop count's treatment in StoreField and SameField as well.
template <> constexpr bool kIsLoopCount<std::optional<uint32_t>> = true;

// What is done with each value of a record and the operation's field it mirrors: taken from the
// operation, stored into it (a loop count without a value leaves the operation's count alone), or
// compared (doubles within 1% of the tolerance, everything else exactly).
struct TakeField {
    // Assigning the operation's plain count to the record's optional gives it a value, so a record
    // just taken holds a count even when that count is 0.
    template <class V, class F> void operator()(V& value, const F& field) const { value = field; }
};

struct StoreField {
    template <class V, class F> void operator()(const V& value, F& field) const {
        if constexpr (kIsLoopCount<V>) {
            // The test has to come before the dereference, since reading an empty optional is
            // undefined.
            if (value)
                field = *value;
        } else {
            field = value;
        }
    }
};

struct SameField {
    // The verdict gathers here over a whole walk, so each comparison needs a fresh object that
    // starts at true. Once a pair differs, the && keeps it false for the rest of the walk.
    bool same = true;
    template <class V, class F> void operator()(const V& value, const F& field) {
        // An empty count is replaced by the field's own value and so matches it, in step with
        // StoreField, which would leave that field alone. None against 3 compares 3 with 3, while
        // 2 against 3 is a difference.
        if constexpr (kIsLoopCount<V>)
            same = same && value.value_or(field) == field;
        else if constexpr (std::is_floating_point_v<V>)
            same = same && Near(value, field);
        else
            same = same && value == field;
    }
};

// The beam cutting operation's fields beside the record's values.
template <class Values, class Beam, class Visit>
void VisitFields(Values& values, Beam& beam,
                 Visit& visit) requires std::is_same_v<std::remove_const_t<Beam>, GCNCBeam> {
    // Taking, storing and comparing all walk this one list, so a value missing here would be
    // neither loaded, saved nor noticed as changed. The requires clause selects this overload by
    // the operation's type; const is stripped first because the beam comes in const for taking and
    // comparing and mutable for storing.
    visit(values.type, beam.type);
    visit(values.diameter, beam.diameter);
    visit(values.power, beam.power);
    visit(values.feedxy, beam.feedxy);
    visit(values.process1, beam.process1);
    visit(values.process2, beam.process2);
    // The names differ on the two sides: the record's bstep is the operation's retractZ.
    visit(values.bstep, beam.retractZ);
    visit(values.depth, beam.depth);
    visit(values.step_z, beam.step_z);
    visit(values.num, beam.num);
    visit(values.direction, beam.direction);
}

// The drag-knife operation's fields beside the record's values.
template <class Values, class Drag, class Visit>
void VisitFields(Values& values, Drag& drag,
                 Visit& visit) requires std::is_same_v<std::remove_const_t<Drag>, GCNCDrag> {
    // The same single list for the drag knife, chosen by the other requires clause. A new value of
    // DragValues needs its line here to take part in all three walks.
    visit(values.trail, drag.trail);
    visit(values.align, drag.align);
    visit(values.right, drag.right);
    visit(values.bstep, drag.retractZ);
    visit(values.swivel, drag.swivel);
    visit(values.cut, drag.cut);
    visit(values.tol, drag.tol);
    visit(values.num, drag.num);
    visit(values.feedxy, drag.feedxy);
    visit(values.feedz, drag.feedz);
}

// Values has to be named by the caller, as no argument carries it. The operation is const here, so
// a visitor that tried to write into it would not compile.
template <class Values, class Operation> Values TakeValues(const Operation& operation) {
    Values values;
    TakeField take;
    VisitFields(values, operation, take);
    return values;
}

template <class Values, class Operation> void StoreValues(const Values& values, Operation& operation) {
    StoreField store;
    VisitFields(values, operation, store);
}

// VisitFields takes the visitor by reference, so the result is left in this very object. With a
// visitor passed by value the walk would change a copy and the answer would be true every time.
template <class Values, class Operation> bool SameValues(const Values& values, const Operation& operation) {
    SameField compare;
    VisitFields(values, operation, compare);
    return compare.same;
}

} // namespace

// A double holds each 32-bit count exactly, so a count shown and read back through
// LoopCountOfField comes out unchanged.
double LoopCountShown(std::optional<uint32_t> count) {
    return count ? static_cast<double>(*count) : CNCUndefined;
}

// The range test is written as a negated "inside" test so that a NaN, for which both comparisons
// are false, also ends up as none.
std::optional<uint32_t> LoopCountOfField(double number) {
    if (!CNCIsDefined(number) || !(number >= 0.0 && number <= kMaxLoopCount))
        return std::nullopt;
    // The cast is defined because the range was checked first. It drops the fraction: 3.9 gives 3
    // and 0.5 gives 0, while -1 and 4294967296 have already been turned away.
    return static_cast<uint32_t>(number);
}

// For example 130 gives 100, -5 gives 0 and 42.5 stays as it is.
double BeamPowerWithin(double magnitude) {
    return std::clamp(magnitude, 0.0, 100.0);
}

// ---- Beam -----------------------------------------------------------------------------------

BeamValues BeamValues::From(const GCNCBeam& beam) {
    return TakeValues<BeamValues>(beam);
}

void BeamValues::StoreIn(GCNCBeam& beam) const {
    StoreValues(*this, beam);
}

bool BeamValues::SameAs(const GCNCBeam& beam) const {
    return SameValues(*this, beam);
}

// Each rule is tested on its own, so several problems can be reported at once, and an empty list
// means none was found. The tolerance matters for the diameter alone; feed, depth and the other
// lengths are compared with the marker, so a depth of 0 passes here, unlike in
// DragParameterProblems.
std::vector<CncDialogStringId> BeamParameterProblems(const BeamValues& values, double tolerance) {
    std::vector<CncDialogStringId> problems;
    // No diameter is no beam to correct the path by, as a diameter of 0 is.
    if (!CNCIsDefined(values.diameter) || std::fabs(values.diameter) < tolerance)
        problems.push_back(CncDialogStringId::CheckBeamDiameter);
    if (values.feedxy == CNCUndefined)
        problems.push_back(CncDialogStringId::CheckRoughFeedXY);
    if (values.bstep == CNCUndefined)
        problems.push_back(CncDialogStringId::CheckBackstep);
    if (values.depth == CNCUndefined)
        problems.push_back(CncDialogStringId::CheckDepth);
    // A missing count and a count of 0 fall into the same case, as value_or turns none into 0.
    if (values.num.value_or(0) == 0)
        problems.push_back(CncDialogStringId::CheckLoopCount);
    if (values.step_z == CNCUndefined)
        problems.push_back(CncDialogStringId::CheckLoopStepZ);
    return problems;
}

// ---- Drag knife -------------------------------------------------------------------------------

DragValues DragValues::From(const GCNCDrag& drag) {
    return TakeValues<DragValues>(drag);
}

void DragValues::StoreIn(GCNCDrag& drag) const {
    StoreValues(*this, drag);
}

bool DragValues::SameAs(const GCNCDrag& drag) const {
    return SameValues(*this, drag);
}

std::vector<CncDialogStringId> DragParameterProblems(const DragValues& values, double tolerance) {
    std::vector<CncDialogStringId> problems;
    if (std::fabs(values.bstep) < tolerance)
        problems.push_back(CncDialogStringId::CheckBackstep);
    if (std::fabs(values.trail) < tolerance)
        problems.push_back(CncDialogStringId::CheckDragOffset);
    // An undefined depth is no depth to cut to; the contact depth has nothing to lie above then.
    const bool cutDefined = CNCIsDefined(values.cut);
    if (!cutDefined || std::fabs(values.cut) < tolerance)
        problems.push_back(CncDialogStringId::CheckDepth);
    // The contact depth may exceed the cutting depth by up to the tolerance: with a cut of 2 and a
    // tolerance of 0.01, a swivel of 2.005 passes and 2.02 is reported.
    if (cutDefined && values.swivel > values.cut + tolerance)
        problems.push_back(CncDialogStringId::CheckContactDepth);
    if (values.num.value_or(0) == 0)
        problems.push_back(CncDialogStringId::CheckLoopCount);
    if (values.feedxy == CNCUndefined)
        problems.push_back(CncDialogStringId::CheckRoughFeedXY);
    if (values.feedz == CNCUndefined)
        problems.push_back(CncDialogStringId::CheckRoughFeedZ);
    return problems;
}

// ---- Beam lead --------------------------------------------------------------------------------

BeamLeadValues BeamLeadValues::From(const GCNCBeamLead& lead) {
    // The values are matched by position, so this order must follow the declaration order in
    // BeamLeadValues. Two swapped doubles would still compile.
    return {lead.angIn,    lead.lenIn,  lead.radIn,  lead.overlap,
            lead.symmetry, lead.angOut, lead.lenOut, lead.radOut};
}

// All eight values are written as they stand. The symmetry flag does not copy anything here, so a
// caller who wants the lead-out to follow the lead-in calls ApplySymmetry first.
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

// The copy goes one way, from lead-in to lead-out, and leaves the overlap alone, which has no
// counterpart on the other side. Without the flag the lead-out keeps its own values.
void BeamLeadValues::ApplySymmetry() {
    if (!symmetry)
        return;
    angOut = angIn;
    lenOut = lenIn;
    radOut = radIn;
}
