// The linear pattern.
#include "shapes/GOpLinPatt.h"

#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/LocalizedText.h"
#include "shapes/GOpRepeat.h"

// Repeats the united outline operands along a step vector. A line operand governs the step: the
// constructor and Combine read it from the line's ends, which is why SetStep redraws the lines
// too. Without a line, the stored step stays in use.
GOpLinPatt::GOpLinPatt(GObject* object, GObject* line, int32_t count, std::string_view name)
    : GOperatorClass(name), num(count) {
    TakeOutlineOperand(object);
    if (line && TakeOperand(line))
        step = line->GetContour().EndPoint() - line->GetContour().StartPoint();
    SwitchOn(true);
}

void GOpLinPatt::SetCount(int32_t count) {
    num = count;
    SetModified(true);
}

void GOpLinPatt::SetStep(const GeoVec3& vector) {
    step = vector;
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        if (auto* line = dynamic_cast<GLine*>(operand)) {
            const GeoVec3 start = line->GetContour().StartPoint();
            line->SetContour(GeoSegMakeLine(start, start + vector));
        }
    SetModified(true);
}

void GOpLinPatt::Scale(const GeoVec3& centre, double factor) {
    if (GGroupTransformBlocked(this))
        return;
    GOperator::Scale(centre, factor);
    step = step * factor;
}

GOpResult GOpLinPatt::Combine(GModelContainer* container) {
    const GOpResult base = UniteOutlineOperands(container, [&](GObject& operand) {
        if (!dynamic_cast<const GLine*>(&operand))
            return false;
        step = operand.GetContour().EndPoint() - operand.GetContour().StartPoint();
        return true;
    });
    // The same copy is moved on each time: with step (10, 0, 0) and `num` 3, the copies lie at 10,
    // 20 and 30 beside the base at 0, four outlines in all.
    return GOpRepeat(base.Region(), num, [&](GeoBer& copy) { copy.Translate(step); });
}
