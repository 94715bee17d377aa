// The bilingual CNC texts: default names of CNC objects and stages, labels of the program
// header, prefixes of error and warning lines, the messages of the code generation's checks and
// labels of tool values. Constant-initialised like the rest of the text table, so configurations
// built by static initialisers may use them.
#pragma once

#include "model/LocalizedText.h"

// Default names of CNC objects (followed by a running number of the class). The machining
// origin's name record lives with the origin object in model/LocalizedText.h.
extern constinit const LocalizedText gTextNameMachine;
extern constinit const LocalizedText gTextNameMill;
extern constinit const LocalizedText gTextNameDrag;
extern constinit const LocalizedText gTextNameBeam;
extern constinit const LocalizedText gTextNameCarve;
extern constinit const LocalizedText gTextNameDrill;
extern constinit const LocalizedText gTextNameTab;
extern constinit const LocalizedText gTextNameMtab;
extern constinit const LocalizedText gTextNameLead;
extern constinit const LocalizedText gTextNameBegin;
extern constinit const LocalizedText gTextNameBeamlead;
extern constinit const LocalizedText gTextNameCncpoint;
extern constinit const LocalizedText gTextNameCncpark;
extern constinit const LocalizedText gTextNameCncblank;
// Default names of the relays (followed by the relay number) and process outputs of a
// configuration.
extern constinit const LocalizedText gTextNameRelay;
extern constinit const LocalizedText gTextNameProcess1;
extern constinit const LocalizedText gTextNameProcess2;

// Stage names that end the comment heading each machined object.
extern constinit const LocalizedText gTextNameRoughing;
extern constinit const LocalizedText gTextNameFinishing;
extern constinit const LocalizedText gTextNameEdgeing;

// Program header labels, the generated code list's name, and the prefixes of error and warning
// lines (the error prefix has one leading blank in German and two in English).
extern constinit const LocalizedText gTextNameCncTime;
extern constinit const LocalizedText gTextNameCncTools;
// In the header's tool list, for a tool the program uses that the tool table does not hold.
extern constinit const LocalizedText gTextNameCncToolMissing;
extern constinit const LocalizedText gTextNameCncPath;
extern constinit const LocalizedText gTextNameCncError;
extern constinit const LocalizedText gTextNameCncWarning;

// Tool value labels of the tab tools.
extern constinit const LocalizedText gTextNumTabForm;
extern constinit const LocalizedText gTextNumOverhang;

// Messages of the code generation's checks and of the CNC set tools.
extern constinit const LocalizedText gTextErrorCncGeometry;
extern constinit const LocalizedText gTextErrorCncSpace;
extern constinit const LocalizedText gTextErrorCncDepth;
extern constinit const LocalizedText gTextErrorCncStart;
extern constinit const LocalizedText gTextErrorCncExtension;
extern constinit const LocalizedText gTextErrorCncRevs;
extern constinit const LocalizedText gTextErrorCncOutofrevs;
extern constinit const LocalizedText gTextErrorCncCutting;
extern constinit const LocalizedText gTextErrorCncHelix;
extern constinit const LocalizedText gTextErrorCncAssigned;
extern constinit const LocalizedText gTextErrorCncNoTool;
extern constinit const LocalizedText gTextErrorCncToolDia;
extern constinit const LocalizedText gTextErrorCncRetract;
extern constinit const LocalizedText gTextErrorCncSafety;
extern constinit const LocalizedText gTextErrorCncFeedStart;
extern constinit const LocalizedText gTextErrorCncKerf;
extern constinit const LocalizedText gTextErrorCncStepOver;
extern constinit const LocalizedText gTextErrorCncCrossing;
extern constinit const LocalizedText gTextErrorCncOpen;
extern constinit const LocalizedText gTextErrorCncToolLarger;
extern constinit const LocalizedText gTextErrorCncDepthZero;
extern constinit const LocalizedText gTextWarningCncToolUnknown;
extern constinit const LocalizedText gTextWarningCncStepDown;
extern constinit const LocalizedText gTextWarningCncFaceStart;

// Prompt of the CNC set tools.
extern constinit const LocalizedText gTextNameCommandCnc;
