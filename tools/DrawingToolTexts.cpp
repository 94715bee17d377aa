// The length-and-angle and radius texts of the drawing tools.
#include "tools/DrawingToolTexts.h"

#include <algorithm>
#include <numbers>

#include "model/GTextFormat.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"

namespace {

// The tool's reference point and the input position, or false when either is missing.
bool ReferenceAndInput(const GKernova& modeler, const InputPoint& input, GeoVec3& reference, GeoVec3& point) {
    reference = modeler.TemplateHit().referencePoint;
    point = input.position;
    return GeoVec3IsValid(reference) && GeoVec3IsValid(point);
}

void AppendValue(std::string& text, const LocalizedText& label, double value, const char* unit) {
    const int digits = std::max(0, gProgramOptions.snap_digits);
    text += '\n';
    text += label.Text();
    text += FormatText(": %.*f%s", digits, value, unit);
}

} // namespace

void ToolTextLengthAngle(GKernova& modeler, const InputPoint& input, std::string& text) {
    GeoVec3 reference;
    GeoVec3 point;
    if (!ReferenceAndInput(modeler, input, reference, point))
        return;
    const GeoVec3 d = point - reference;
    AppendValue(text, gTextNumericDistance, GeoVec3Length(d), "");
    AppendValue(text, gTextNumericAngle, GeoAngleOf(d.y, d.x) * 180.0 / std::numbers::pi, "\xC2\xB0");
}

void ToolTextRadius(GKernova& modeler, const InputPoint& input, std::string& text) {
    GeoVec3 reference;
    GeoVec3 point;
    if (!ReferenceAndInput(modeler, input, reference, point))
        return;
    AppendValue(text, gTextNumericRadius, GeoVec3Distance(reference, point), "");
}
