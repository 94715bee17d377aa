// The text records of the model layer: snap labels and object names (the tool texts are in
// model/ToolTexts.h), and the model's list of its records.
#pragma once

#include "model/AppString.h"

// The texts of the model layer as records its code names directly, each an `AppString` with its
// id in the model's ranges: the records of snap labels and object names here, the tool texts in
// model/ToolTexts.h. Built at compile time from string literals, so each exists before any
// dynamic initialiser runs and is never destroyed: static initialisers and destructors may use
// them too.

// The model's ranges and its records, for the check that every id is held once.
AppStringLibrary ModelStrings();

// Snap labels. A text with a leading point is appended to the name of the object hit
// ("Linie1" ".Anfang"); a text without one replaces the label. Guides take the whole text.
extern constinit const AppString gTextSnapDiag;
extern constinit const AppString gTextSnapMdiag;
extern constinit const AppString gTextSnapOn;
extern constinit const AppString gTextSnapStart;
extern constinit const AppString gTextSnapEnd;
extern constinit const AppString gTextSnapCtrl;
extern constinit const AppString gTextSnapDir;
extern constinit const AppString gTextSnapHorz;
extern constinit const AppString gTextSnapVert;
extern constinit const AppString gTextSnapRotate;
extern constinit const AppString gTextSnapScale;
extern constinit const AppString gTextSnapMid;
extern constinit const AppString gTextSnapCenter;
extern constinit const AppString gTextSnapPlumb;
extern constinit const AppString gTextSnapTanpt;
extern constinit const AppString gTextSnapApex;
extern constinit const AppString gTextSnapLength;
extern constinit const AppString gTextSnapWidth;
extern constinit const AppString gTextSnapHeight;
extern constinit const AppString gTextSnapDimens;
extern constinit const AppString gTextSnapRadius;
extern constinit const AppString gTextSnapRadius1;
extern constinit const AppString gTextSnapRadius2;
extern constinit const AppString gTextSnapTan;
extern constinit const AppString gTextSnapPerp;
extern constinit const AppString gTextSnapPara;
extern constinit const AppString gTextSnapBisec;
extern constinit const AppString gTextSnapSect;
extern constinit const AppString gTextSnapAxis;
extern constinit const AppString gTextSnapCurv;
extern constinit const AppString gTextSnapCirc;
extern constinit const AppString gTextSnapAlign;
extern constinit const AppString gTextSnapPitch;
extern constinit const AppString gTextSnapTeeth;
extern constinit const AppString gTextSnapProfile;
extern constinit const AppString gTextSnapAngle;
extern constinit const AppString gTextSnapInertia;
extern constinit const AppString gTextSnapCog;
extern constinit const AppString gTextSnapAx1;
extern constinit const AppString gTextSnapAx2;

// Object names: the type names from which default names are built ("Linie1"), and the names of the
// groups, guides and tool results that the modeler creates.
extern constinit const AppString gTextNameXyPlane;
extern constinit const AppString gTextNameObject;
extern constinit const AppString gTextNameList;
extern constinit const AppString gTextNameGroup;
extern constinit const AppString gTextNameLink;
extern constinit const AppString gTextNamePath;
extern constinit const AppString gTextNameLoop;
extern constinit const AppString gTextNameArea;
extern constinit const AppString gTextNamePlane;
extern constinit const AppString gTextNameGuides;
extern constinit const AppString gTextNameDraft;
extern constinit const AppString gTextNameCnc;
extern constinit const AppString gTextNameDocument;
extern constinit const AppString gTextNameAxis;
extern constinit const AppString gTextNamePoint;
extern constinit const AppString gTextNameOrigin;
extern constinit const AppString gTextNamePointlist;
extern constinit const AppString gTextNameControl;
extern constinit const AppString gTextNamePicture;
extern constinit const AppString gTextNameSegment;
extern constinit const AppString gTextNameLine;
extern constinit const AppString gTextNameArc;
extern constinit const AppString gTextNameEllipse;
extern constinit const AppString gTextNameCubic;
extern constinit const AppString gTextNameBezier;
extern constinit const AppString gTextNameSpline;
extern constinit const AppString gTextNamePolyline;
extern constinit const AppString gTextNameCenter;
extern constinit const AppString gTextNameStraight;
extern constinit const AppString gTextNameCircle;
extern constinit const AppString gTextNamePoly;
extern constinit const AppString gTextNameRect;
extern constinit const AppString gTextNamePolygon;
extern constinit const AppString gTextNameHex;
extern constinit const AppString gTextNamePolylob;
extern constinit const AppString gTextNameLong;
extern constinit const AppString gTextNameSlot;
extern constinit const AppString gTextNameCircap;
extern constinit const AppString gTextNameSector;
extern constinit const AppString gTextNameTrapez;
extern constinit const AppString gTextNameHoleline;
extern constinit const AppString gTextNameHolecirc;
extern constinit const AppString gTextNameSpokes;
extern constinit const AppString gTextNameRack;
extern constinit const AppString gTextNameGear;
extern constinit const AppString gTextNameRing;
extern constinit const AppString gTextNameSprocket;
extern constinit const AppString gTextNamePulley;
extern constinit const AppString gTextNameAirfoil;
extern constinit const AppString gTextNameCircuit;
extern constinit const AppString gTextNameBore;
extern constinit const AppString gTextNameAdd;
extern constinit const AppString gTextNameSub;
extern constinit const AppString gTextNameInter;
extern constinit const AppString gTextNameThick;
extern constinit const AppString gTextNameWall;
extern constinit const AppString gTextNameFillet;
extern constinit const AppString gTextNameMirror;
extern constinit const AppString gTextNameLinPatt;
extern constinit const AppString gTextNameRotPatt;
extern constinit const AppString gTextNameScale;
extern constinit const AppString gTextNameExtract;
extern constinit const AppString gTextNameClone;
extern constinit const AppString gTextNameRadius;
extern constinit const AppString gTextNameChamfer;
extern constinit const AppString gTextNameCutout;
extern constinit const AppString gTextNameDimen;
extern constinit const AppString gTextNameDimlen;
extern constinit const AppString gTextNameDimdist;
extern constinit const AppString gTextNameDimang;
extern constinit const AppString gTextNameDimrad;
extern constinit const AppString gTextNameDimdia;
extern constinit const AppString gTextNameDimnote;
extern constinit const AppString gTextNameFrame;
extern constinit const AppString gTextNameTitle;
extern constinit const AppString gTextNameTable;
extern constinit const AppString gTextNameHatch;
extern constinit const AppString gTextNameGrid;
extern constinit const AppString gTextNameRoughness;
extern constinit const AppString gTextNameEdgesym;
extern constinit const AppString gTextNameFormtol;
extern constinit const AppString gTextNameTarget;
extern constinit const AppString gTextNameText;
extern constinit const AppString gTextNameSample;
extern constinit const AppString gTextNameThread;
extern constinit const AppString gTextNameStepbore;
extern constinit const AppString gTextNamePen;

// The notes of the settings readers, each with the key, the value read and the value taken
// ("%s"): held within a range, replaced, or rounded to the decimals the file writes; and a text
// taken as its file can store it, with the problem StoredTextProblem names.
extern constinit const AppString gTextNoteValueOutside;
extern constinit const AppString gTextNoteValueTaken;
extern constinit const AppString gTextNoteValueFiner;
extern constinit const AppString gTextNoteTextTaken;
// The problems StoredTextProblem names: a control character (its code "0x0A"), no UTF-8, a text
// longer than its limit (the number of bytes).
extern constinit const AppString gTextProblemControlCharacter;
extern constinit const AppString gTextProblemNoUtf8;
extern constinit const AppString gTextProblemTooLong;
