// What the "DXF Import" dialog asks before a DXF file is read: the drawing unit (millimetres per
// unit), the 3D coordinates, and the clean-up of the imported contours. Plain numbers, so the
// dialog's unit rules are tested without a window.
#pragma once

#include <array>
#include <string_view>

// The tolerance of "Close Small Gaps" last confirmed, kept while the program runs.
extern double gGapTolerance;

struct DxfUnitButton {
    int controlId;
    std::string_view text;
    double scale;        // millimetres per drawing unit when the button is clicked
    double checkedScale; // the scale for which the button starts checked
    std::string_view german = {}; // the German text where it is not the same as `text`
};

// In the order the clicks are tested. "none" reads the numbers as they stand (1.0) but starts
// checked only for a scale of 0, so a scale of 1 checks "mm".
inline constexpr std::array kDxfUnitButtons = {
    DxfUnitButton{2388, "none", 1.0, 0.0, "ohne"},       DxfUnitButton{2342, "inch", 25.4, 25.4},
    DxfUnitButton{2384, "feet", 304.8, 304.8},   DxfUnitButton{2385, "miles", 1609344.0, 1609344.0},
    DxfUnitButton{2339, "mm", 1.0, 1.0},         DxfUnitButton{2340, "cm", 10.0, 10.0},
    DxfUnitButton{2341, "m", 1000.0, 1000.0},    DxfUnitButton{2345, "km", 1000000.0, 1000000.0},
    DxfUnitButton{2347, "mils", 0.0254, 0.0254},
};

// The index of the button that starts checked for the scale (equal within 0.01 x gTolerance),
// -1 when no unit has that scale.
int DxfUnitButtonForScale(double scale);

struct DxfImportChoice {
    double unitScale = 1.0; // millimetres per drawing unit
    bool read3d = false;
    bool removeOverlaps = false;
    bool closeGaps = false;
    double tolerance = 0.1; // of "Close Small Gaps", mm
};

// The opener's commit step after the dialog's OK: a tolerance confirmed with "Close Small Gaps"
// becomes gGapTolerance, the next DXF or SVG dialog's.
void RememberDxfImportChoice(const DxfImportChoice& confirmed);
