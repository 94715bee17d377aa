// The unit rule of the SVG import dialog.
#include "app/document/SvgImportChoice.h"

#include <cmath>

#include "app/document/DxfImportChoice.h"
#include "exchange/SvgReader.h"

int gSvgUnitIndex = 6;
double gSvgDpi = 72.0;
double gSvgUnitFactor = kSvgDefaultScale;
double gImportScale = kSvgDefaultScale;

namespace {
constexpr int kSvgDpiUnit = 6;
}

SvgImportChoice InitialSvgImportChoice(std::optional<double> declaredScale) {
    SvgImportChoice choice;
    choice.unitIndex = gSvgUnitIndex;
    choice.dpi = gSvgDpi;
    choice.tolerance = gGapTolerance;
    if (!declaredScale || !(*declaredScale > 0.0) || !std::isfinite(*declaredScale))
        return choice;
    // The units whose factor is exact; pt and pica are rounded in their factors, so a file in
    // points reads exactly as its resolution (72 dots per inch).
    for (const int unit : {0, 1, 2, 3}) {
        const double scale = SvgUnitScale(unit, 0.0);
        if (std::abs(*declaredScale - scale) <= 1e-9 * scale) {
            choice.unitIndex = unit;
            return choice;
        }
    }
    choice.unitIndex = kSvgDpiUnit;
    choice.dpi = 25.4 / *declaredScale;
    return choice;
}

SvgImportSettings TakeSvgImportChoice(const SvgImportChoice* confirmed) {
    SvgImportSettings settings;
    if (confirmed != nullptr) {
        gSvgUnitIndex = confirmed->unitIndex;
        gSvgDpi = confirmed->dpi;
        gSvgUnitFactor = SvgUnitScale(confirmed->unitIndex, confirmed->dpi);
        settings.removeOverlaps = confirmed->removeOverlaps;
        settings.closeGaps = confirmed->closeGaps;
        settings.tolerance = confirmed->tolerance;
        if (confirmed->closeGaps)
            gGapTolerance = confirmed->tolerance;
    }
    settings.scale = gSvgUnitFactor;
    gImportScale = gSvgUnitFactor;
    return settings;
}
