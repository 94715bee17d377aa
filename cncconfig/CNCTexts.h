// The bilingual CNC texts: default names of CNC objects and stages, labels of the program
// header, prefixes of error and warning lines, the messages of the code generation's checks and
// labels of tool values. Constant-initialised like the rest of the text table, so configurations
// built by static initialisers may use them.
#pragma once

#include "model/LocalizedText.h"

// The configuration's ranges and its records, for the check that every id is held once.
AppStringLibrary CncConfigStrings();

// Default names of CNC objects (followed by a running number of the class). The machining
// origin's name record lives with the origin object in model/LocalizedText.h.
extern constinit const AppString gTextNameMachine;
extern constinit const AppString gTextNameMill;
extern constinit const AppString gTextNameDrag;
extern constinit const AppString gTextNameBeam;
extern constinit const AppString gTextNameCarve;
extern constinit const AppString gTextNameDrill;
extern constinit const AppString gTextNameTab;
extern constinit const AppString gTextNameMtab;
extern constinit const AppString gTextNameLead;
extern constinit const AppString gTextNameBegin;
extern constinit const AppString gTextNameBeamlead;
extern constinit const AppString gTextNameCncpoint;
extern constinit const AppString gTextNameCncpark;
extern constinit const AppString gTextNameCncblank;
// Default names of the relays (followed by the relay number) and process outputs of a
// configuration.
extern constinit const AppString gTextNameRelay;
extern constinit const AppString gTextNameProcess1;
extern constinit const AppString gTextNameProcess2;

// Stage names that end the comment heading each machined object.
extern constinit const AppString gTextNameRoughing;
extern constinit const AppString gTextNameFinishing;
extern constinit const AppString gTextNameEdgeing;

// Program header labels, the generated code list's name, and the prefixes of error and warning
// lines (the error prefix has one leading blank in German and two in English).
extern constinit const AppString gTextNameCncTime;
extern constinit const AppString gTextNameCncTools;
// In the header's tool list, for a tool the program uses that the tool table does not hold.
extern constinit const AppString gTextNameCncToolMissing;
extern constinit const AppString gTextNameCncPath;
extern constinit const AppString gTextNameCncError;
extern constinit const AppString gTextNameCncWarning;

// Tool value labels of the tab tools.
extern constinit const AppString gTextNumTabForm;
extern constinit const AppString gTextNumOverhang;

// Messages of the code generation's checks and of the CNC set tools.
extern constinit const AppString gTextErrorCncGeometry;
extern constinit const AppString gTextErrorCncStopped;
extern constinit const AppString gTextErrorCncSpace;
extern constinit const AppString gTextErrorCncDepth;
extern constinit const AppString gTextErrorCncStart;
extern constinit const AppString gTextErrorCncExtension;
extern constinit const AppString gTextErrorCncRevs;
extern constinit const AppString gTextErrorCncOutofrevs;
extern constinit const AppString gTextErrorCncCutting;
extern constinit const AppString gTextErrorCncHelix;
extern constinit const AppString gTextErrorCncAssigned;
extern constinit const AppString gTextErrorCncNoTool;
extern constinit const AppString gTextErrorCncToolDia;
extern constinit const AppString gTextErrorCncRetract;
extern constinit const AppString gTextErrorCncSafety;
extern constinit const AppString gTextErrorCncFeedStart;
extern constinit const AppString gTextErrorCncKerf;
extern constinit const AppString gTextErrorCncStepOver;
extern constinit const AppString gTextErrorCncCrossing;
extern constinit const AppString gTextErrorCncOpen;
extern constinit const AppString gTextErrorCncToolLarger;
extern constinit const AppString gTextErrorCncDepthZero;
extern constinit const AppString gTextWarningCncToolUnknown;
extern constinit const AppString gTextWarningCncStepDown;
extern constinit const AppString gTextWarningCncFaceStart;

// Prompt of the CNC set tools.
extern constinit const AppString gTextNameCommandCnc;

// The note of a technology import on a tool it leaves out ("%s" the tool's name).
extern constinit const AppString gTextNoteToolNotMerged;
// The other notes of the settings readers of this folder: a tool's name that an earlier tool has,
// with the name taken instead; a changer entry of a pocket the changer lacks (its key); a
// configuration text taken as its file can store it (key, problem, text taken); the line of a
// text that names the problem ("line %d %s").
extern constinit const AppString gTextNoteToolNameTaken;
extern constinit const AppString gTextNoteNoChangerPocket;
extern constinit const AppString gTextNoteConfigTextTaken;
extern constinit const AppString gTextNoteTextLine;
