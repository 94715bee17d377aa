// The unit rule of the SVG import dialog.
#include "app/document/SvgImportChoice.h"

#include "app/document/DxfImportChoice.h"
#include "exchange/SvgReader.h"

int gSvgUnitIndex = 6;
double gSvgDpi = 72.0;
double gSvgUnitFactor = kSvgDefaultScale;
double gImportScale = kSvgDefaultScale;

SvgImportChoice InitialSvgImportChoice() {
    SvgImportChoice choice;
    choice.unitIndex = gSvgUnitIndex;
    choice.dpi = gSvgDpi;
    choice.tolerance = gGapTolerance;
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
    }
    settings.scale = gSvgUnitFactor;
    gImportScale = gSvgUnitFactor;
    return settings;
}
