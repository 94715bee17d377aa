// The shapes library's list of its text records.
#include "shapes/ShapeTexts.h"

#include "shapes/GCNCBlank.h"
#include "shapes/GCNCPark.h"
#include "shapes/GCNCPoint.h"
#include "shapes/GClone.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCut.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"

namespace {

// The span of ids set aside for this library's texts. A text with a new id needs its place inside
// a range listed here, or a further range.
constexpr AppStringRange kRanges[] = {
    AppStringRange{13650, 13699},
};

// Holds addresses, not copies, so each text keeps its single definition beside the code that shows
// it. Nothing enters itself: a new record has to be added here by hand to be part of the list.
constexpr const AppString* kRecords[] = {
    &kCNCBlankTypeName, &kCNCParkTypeName,   &kCNCPointTypeName,      &kCloneTypeName,
    &kOpAddTypeName,    &kOpCircuitTypeName, &kOpCircuitBoreTypeName, &kOpSubTypeName,
    &kOpIntTypeName,    &kOpExtractTypeName, &kOpFilletTypeName,      &kOpLinPattTypeName,
    &kOpMirrorTypeName, &kOpRotPattTypeName, &kOpScaleTypeName,       &kOpThickTypeName,
    &kOpWallTypeName,   &gTextParkSecond,    &gTextParkExists,        &gTextCloneRotation,
    &gTextCloneScale,
};

} // namespace

AppStringLibrary ShapeStrings() {
    // Both arrays have static storage duration, so they outlive this call.
    return {"shapes", kRanges, {}, kRecords};
}
