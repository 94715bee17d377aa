// The unit rule of the DXF import dialog.
#include "app/document/DxfImportChoice.h"

#include <cmath>

#include "kernel/GeoVec3.h"

// Keeps the last confirmed gap tolerance for the whole program and finds the unit button that fits
// a scale.
double gGapTolerance = 0.1;

void RememberDxfImportChoice(const DxfImportChoice& confirmed) {
    if (confirmed.closeGaps)
        gGapTolerance = confirmed.tolerance;
}

int DxfUnitButtonForScale(double scale) {
    for (size_t index = 0; index < kDxfUnitButtons.size(); ++index) {
        // Compares with checkedScale, not scale: for 1.0 the "none" entry differs by 1 and is
        // passed over, and "mm" at index 4 matches.
        if (std::abs(scale - kDxfUnitButtons[index].checkedScale) <= 0.01 * gTolerance)
            return static_cast<int>(index);
    }
    return -1;
}
