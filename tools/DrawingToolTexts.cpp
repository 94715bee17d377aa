// The tracking texts of the drawing tools.
#include "tools/DrawingToolTexts.h"

#include <initializer_list>
#include <utility>

#include "model/GTextFormat.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "tools/ToolMemory.h"

namespace {

// Appends the current values of the drawing tools to a tracking text, one labelled line for each
// value. Each ToolText function pairs its labels with the shared tool values at the moment of the
// call, AppendLines applies the display precision of the options, and AppendToolTextLine writes
// the line behind what the text already holds. Angles are held in radians and turned into degrees
// by this factor just before they are written.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr size_t kLabelWidth = 8;

using LabelledValue = std::pair<const AppString*, double>;

// The lines of the values in the given order, with the options' display precision.
void AppendLines(std::string& text, std::initializer_list<LabelledValue> values) {
    for (const LabelledValue& value : values)
        AppendToolTextLine(text, value.first->Text(), value.second, gProgramOptions.snap_digits);
}

} // namespace

std::string ToolTextPadLabel(std::string_view label) {
    std::string padded(label);
    // Short labels are filled with blanks so that the colons line up: a label of 6 characters gets
    // 2. One of 8 or more is kept whole, and the subtraction cannot wrap below zero.
    if (padded.size() < kLabelWidth)
        padded.append(kLabelWidth - padded.size(), ' ');
    return padded;
}

void AppendToolTextLine(std::string& text, std::string_view label, double value, int precision) {
    // The line break comes first, so a line can follow existing text directly and the result has
    // no break at its end.
    text += '\n';
    text += ToolTextPadLabel(label);
    text += ':';
    text += FormatDecimal(precision, value);
}

void ToolTextCornerArcRadius(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericRadius, gCornerArcRadius}});
}

void ToolTextChamfer(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericCham1, gChamferLength}, {&gTextNumericCham2, gChamferSecondLength}});
}

void ToolTextFilletRadius(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericRadius, gFilletRadius}});
}

void ToolTextDistance(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericDistance, gToolLength}});
}

void ToolTextAcrossFlats(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericAF, gToolAcrossFlats}});
}

void ToolTextLengthWidth(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericLength, gToolLength}, {&gTextNumericWidth, gToolWidth}});
}

void ToolTextDiameter(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericDiameter, gToolDiameter}});
}

void ToolTextTwoRadii(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericRadius1, gToolRadius}, {&gTextNumericRadius2, gToolRadius2}});
}

// The radius is written as stored, the angle in degrees: 0.5 radians becomes about 28.65.
void ToolTextRadiusAngle(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text,
                {{&gTextNumericRadius, gToolRadius}, {&gTextNumericAngle, gToolAngle * kDegreesPerRadian}});
}

void ToolTextAngleLength(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text,
                {{&gTextNumericLength, gToolLength}, {&gTextNumericAngle, gToolAngle * kDegreesPerRadian}});
}

void ToolTextRadius(GKernova&, const InputPoint&, std::string& text) {
    AppendLines(text, {{&gTextNumericRadius, gToolRadius}});
}
