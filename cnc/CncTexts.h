// The text records of the machining sets: the messages of their checks and the pass names of
// their programs. Each record is defined beside the code that shows it; this header declares
// them and the library's list of its records.
#pragma once

#include "model/AppString.h"

// The machining sets' ranges and their records, for the check that every id is held once.
AppStringLibrary CncStrings();

// Thread milling (cnc/CNCBoreParams.cpp).
extern constinit const AppString gTextCncPitchMissing;
extern constinit const AppString gTextCncPitchTooFine;
extern constinit const AppString gTextCncThreadInfeedMissing;
extern constinit const AppString gTextCncThreadInfeedTooFine;

// Milling (cnc/GCNCMill.cpp, cnc/GCNCMillChecks.cpp, cnc/GCNCMillLeads.cpp).
extern constinit const AppString gTextCncStrategyMissing;
extern constinit const AppString gTextCncStepOverMissing;
extern constinit const AppString gTextCncInfeedMissing;
extern constinit const AppString gTextCncLeadIntoPart;
extern constinit const AppString gTextCncVToolNoAngle;
extern constinit const AppString gTextCncVToolWiderThanChamfer;
// Edge processing (cnc/GCNCMillPasses.cpp).
extern constinit const AppString gTextCncChamferLevelsLeave;
extern constinit const AppString gTextCncChamferInnerCorners;

// Every set (cnc/GCNCSetCommon.cpp): a cutting feed not given or 0, a target changed since its
// result was made.
extern constinit const AppString gTextCncFeedMissing;
extern constinit const AppString gTextCncStaleResult;
