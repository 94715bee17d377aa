// The tools library's list of its text records.
#include "tools/ToolsLibraryTexts.h"

namespace {

// Bundles the tools' text records into one library entry: a name, the id range and pointers to the
// records, which are defined beside the tools that show them.
constexpr AppStringRange kRanges[] = {
    AppStringRange{13750, 13799},
};

// A new tool text belongs in this list too, with an id inside the range above, for example 13774
// for the axis name.
constexpr const AppString* kRecords[] = {
    &gTextAreaLoop1,
    &gTextAreaLoop2,
    &gTextOperatorToResolve,
    &gTextTooFewOutlines,
    &gTextBooleanIncomplete,
    &gTextNoSingleOutline,
    &gTextTraceCut,
    &gTextConversionIncomplete,
    &gTextIncompleteOffset,
    &gTextStoppedOffset,
    &gTextCornerImpossible,
    &gTextCornerTooLarge,
    &gTextBeltPitchLabel,
    &gTextOutlineFirst,
    &gTextScaleOnFixedPoint,
    &gTextOperandRefused,
    &gTextPatternRefused,
    &gTextNewTextString,
    &gTextAxisName,
    &gTextRotateDrag,
    &gTextScaleDrag,
    &gTextObjectToMirror,
    &gTextObjectToCopyMirrored,
    &gTextMirrorRefused,
    &gTextHealUnfinished,
    &gTextHealStopped,
};

} // namespace

AppStringLibrary ToolsStrings() {
    return {"tools", kRanges, {}, kRecords};
}
