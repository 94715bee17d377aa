// The drafting library's list of its text records.
#include "drafting/DraftingTexts.h"

namespace {

// Bundles the library's id range and pointers to its text records into one description; a new text
// has to be added to the pointer list, or the description does not contain it.
constexpr AppStringRange kRanges[] = {
    AppStringRange{13700, 13749},
};

constexpr const AppString* kRecords[] = {
    &gTextDraftTTTextName,       &gTextDraftVTextName,     &gTextDraftEdgeSymName,
    &gTextDraftFormTolName,      &gTextDraftRoughnessName, &gTextDraftTolTargetName,
    &gTextDraftTolTargetGuideOn, &gTextDraftDimAngName,    &gTextDraftDimDiaName,
    &gTextDraftDimRadName,       &gTextDraftDimLenName,    &gTextDraftDimLinPerpendicular,
    &gTextDraftDimDistName,      &gTextDraftDimNoteName,
};

} // namespace

AppStringLibrary DraftingStrings() {
    return {"drafting", kRanges, {}, kRecords};
}
