// What the "SVG Import" dialog asks before an SVG file is read, and what the program keeps of it
// from one import to the next: the unit (an index of the unit buttons and, for the resolution
// unit, the dots per inch) and the clean-up of the imported contours. Plain numbers, so the
// rules are tested without a window.
#pragma once

#include <optional>

// The unit choice last confirmed in the dialog, kept while the program runs: the index of the
// unit buttons (0 mm, 1 cm, 2 m, 3 inch, 4 pt, 5 pica, 6 dots per inch; initially 6) and the dots
// per inch (initially 72).
extern int gSvgUnitIndex;
extern double gSvgDpi;
// Millimetres per SVG user unit of that choice (initially 25.4 / 72).
extern double gSvgUnitFactor;
// The scale the SVG reader uses, imports and pastes alike: the factor of the last import.
extern double gImportScale;

struct SvgImportChoice {
    int unitIndex = 6;
    double dpi = 72.0;
    bool removeOverlaps = false;
    bool closeGaps = false;
    double tolerance = 0.1; // of "Close Small Gaps", mm
};

// The choice the dialog starts with: the unit that gives the file the size it declares (millimetres
// per user unit, SvgDeclaredScale: "mm", "cm", "m" or "inch" when it is one of them, else the
// resolution in dots per inch that gives it), or for a file that declares no size the kept unit
// and resolution; gGapTolerance, no clean-up.
SvgImportChoice InitialSvgImportChoice(std::optional<double> declaredScale = std::nullopt);

// What an import reads with: millimetres per user unit and the clean-ups.
struct SvgImportSettings {
    double scale = 25.4 / 72.0;
    bool removeOverlaps = false;
    bool closeGaps = false;
    double tolerance = 0.1;
};

// The opener's commit step after the dialog: a confirmed choice (OK) is kept as the unit of the
// next import (and a tolerance confirmed with "Close Small Gaps" as gGapTolerance) and gives its
// factor and clean-ups; without one (Cancel) nothing is kept and the file is still read, at the
// factor of the last confirmed choice and without clean-up. Either way gImportScale becomes the
// factor read with.
SvgImportSettings TakeSvgImportChoice(const SvgImportChoice* confirmed);
