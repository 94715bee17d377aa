// The parameter texts that the drawing tools show beside the cursor: the length and angle of
// the input point seen from the tool's reference point, and the radius about it.
#pragma once

#include <string>

#include "modeler/GKernova.h"

// Appends a line with the distance from the reference point and one with the direction angle
// in degrees (the options' snap digits); nothing without a reference point or input position.
void ToolTextLengthAngle(GKernova& modeler, const InputPoint& input, std::string& text);
// Appends a line with the distance from the reference point as a radius; nothing without a
// reference point or input position.
void ToolTextRadius(GKernova& modeler, const InputPoint& input, std::string& text);
