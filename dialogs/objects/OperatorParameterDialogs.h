// The operator dialogs whose own values are a few fields over the operator: thickening, wall,
// scaling, the three circuit dialogs and the rotary pattern. Each is a table of controls and the
// plain reading, comparing and writing of its record (CDialogOperatorFields).
#pragma once

#include "app/document/ObjectDialogIds.h"

class ObjectDialogRegistry;

enum OperatorParameterControl : int {
    kOperatorThickness = 1718,  // thickening and wall
    kOperatorSharpEdges = 2081, // "Keep Sharp Edges"
    kWallToOuter = 1643,        // side -1
    kWallToInner = 1644,        // side 1
    kWallSymmetric = 2077,      // side 0
    kScaleFactor = 1588,
    kCircuitWidth = 1587,
    kCircuitLandDiameter = 2061,
    kCircuitBoreDiameter = 2060,
    kPatternCopies = 1872, // the patterns' "Number of Copies"
    kPatternAngle = 1329,  // the rotary pattern's angle between copies, degrees
};

// Registers the seven dialogs under their template ids:
// - "Thickening Properties": thickness (sign kept) and Keep Sharp Edges;
// - "Wall Properties": thickness (stored as its magnitude), side and Keep Sharp Edges;
// - "Scaling Properties": the scale factor as typed;
// - "Circuit Properties": conductor width, land and bore diameters; "Circuit Path Properties": width
//   and land (the bore written 0); "Circuit Bore Properties": the bore (width and land written 0);
// - "Rotatory Pattern Properties": the number of copies (magnitude, truncated) and the angle
//   between them in degrees (kept in radians).
// Each opens only on its operator's class and writes only when a value it shows changed.
void RegisterOperatorParameterDialogs(ObjectDialogRegistry& registry);
