// The machining sets' list of their text records.
#include "cnc/CncTexts.h"

namespace {

// Gathers pointers to the machining sets' text records together with the id range set aside for
// them, and hands both out through CncStrings as the library named "cnc"; adding a record means
// extending kRecords here.
constexpr AppStringRange kRanges[] = {
    AppStringRange{13600, 13649},
};

constexpr const AppString* kRecords[] = {
    &gTextCncPitchMissing,        &gTextCncPitchTooFine,    &gTextCncThreadInfeedMissing,
    &gTextCncThreadInfeedTooFine, &gTextCncStrategyMissing, &gTextCncStepOverMissing,
    &gTextCncInfeedMissing,       &gTextCncLeadIntoPart,    &gTextCncFeedMissing,
    &gTextCncStaleResult,         &gTextCncVToolNoAngle,    &gTextCncVToolWiderThanChamfer,
    &gTextCncChamferLevelsLeave,  &gTextCncChamferInnerCorners,
};

} // namespace

AppStringLibrary CncStrings() {
    return {"cnc", kRanges, {}, kRecords};
}
