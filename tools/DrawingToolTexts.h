// The tracking texts of the drawing tools: the values a tool works with, shown beside the cursor
// while it runs. Each member appends one or two lines "\n<label padded to 8 bytes>:<value>" in
// the user's language; angles in degrees, lengths in millimetres, no unit. The numbers take the
// options' display precision (snap_digits, see FormatDecimal: a negative precision drops
// trailing zeros, a value below 0.01 x gTolerance prints as zero).
#pragma once

#include <string>
#include <string_view>

#include "modeler/GKernova.h"

// The label followed by spaces up to 8 bytes (UTF-8 bytes, so "Länge" gets two spaces like
// "length"); a label of 8 bytes or more stays as it is.
std::string ToolTextPadLabel(std::string_view label);
// Appends one line of a tracking text: a line break, the padded label, ":" and the value with
// the precision.
void AppendToolTextLine(std::string& text, std::string_view label, double value, int precision);

// The members of the family, as the tools install them. Each shows remembered values (see
// tools/ToolMemory.h); the input point is not read.
void ToolTextCornerArcRadius(GKernova& modeler, const InputPoint& input,
                             std::string& text);                                     // gCornerArcRadius
void ToolTextChamfer(GKernova& modeler, const InputPoint& input, std::string& text); // both chamfer lengths
void ToolTextFilletRadius(GKernova& modeler, const InputPoint& input, std::string& text); // gFilletRadius
void ToolTextDistance(GKernova& modeler, const InputPoint& input, std::string& text);     // gToolLength
void ToolTextAcrossFlats(GKernova& modeler, const InputPoint& input, std::string& text);  // gToolAcrossFlats
void ToolTextLengthWidth(GKernova& modeler, const InputPoint& input, std::string& text);  // length, width
void ToolTextDiameter(GKernova& modeler, const InputPoint& input, std::string& text);     // gToolDiameter
void ToolTextTwoRadii(GKernova& modeler, const InputPoint& input, std::string& text);     // both radii
void ToolTextRadiusAngle(GKernova& modeler, const InputPoint& input, std::string& text);  // radius, angle
void ToolTextAngleLength(GKernova& modeler, const InputPoint& input, std::string& text);  // length, angle
void ToolTextRadius(GKernova& modeler, const InputPoint& input, std::string& text);       // gToolRadius
