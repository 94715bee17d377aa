// The text records of the drafting library: the names of its object kinds and the labels of their
// guides. Each record is defined beside the code that shows it; this header declares them and the
// library's list of its records.
#pragma once

#include "model/AppString.h"

// The drafting library's ranges and its records, for the check that every id is held once.
AppStringLibrary DraftingStrings();

// Texts (drafting/text/).
extern constinit const AppString gTextDraftTTTextName;
extern constinit const AppString gTextDraftVTextName;

// Symbols (drafting/symbols/); the datum target's guide label is appended to its name.
extern constinit const AppString gTextDraftEdgeSymName;
extern constinit const AppString gTextDraftFormTolName;
extern constinit const AppString gTextDraftRoughnessName;
extern constinit const AppString gTextDraftTolTargetName;
extern constinit const AppString gTextDraftTolTargetGuideOn;

// Dimensions (drafting/dimensions/); the linear dimension's guide for its text is the
// perpendicular.
extern constinit const AppString gTextDraftDimAngName;
extern constinit const AppString gTextDraftDimDiaName;
extern constinit const AppString gTextDraftDimRadName;
extern constinit const AppString gTextDraftDimLenName;
extern constinit const AppString gTextDraftDimLinPerpendicular;
extern constinit const AppString gTextDraftDimDistName;
extern constinit const AppString gTextDraftDimNoteName;
