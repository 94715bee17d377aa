// The bilingual text table of the model layer: the record type, the language index, and the
// records of snap labels and object names. The tool texts are in model/ToolTexts.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/AppString.h"
#include "model/TextEncoding.h"

// Called only when a record is built from a text that is not valid UTF-8; being no constant
// expression, it turns that mistake into a compile error at the record's definition.
inline void TextRecordIsNotUtf8() {}

// One record: a German text, an English text and a key, chosen by the language index at the moment
// of use. Records are built at compile time from string literals, so each exists before any dynamic
// initialiser runs and is never destroyed: static initialisers and destructors may use them too.
struct LocalizedText {
    // Element 0 German (UTF-8), 1 English, 2 the key ("{{snap.diag}}"), which nothing reads. Each
    // views a string literal and stays valid for the whole run.
    std::string_view texts[3];

    consteval LocalizedText(std::string_view german, std::string_view english, std::string_view key)
        : texts{german, english, key} {
        if (!IsValidUtf8(german) || !IsValidUtf8(english) || !IsValidUtf8(key)) {
            TextRecordIsNotUtf8();
        }
    }

    // The text of the current language; no lookup and no allocation. A caller that keeps the text
    // copies it (std::string(record.Text())), and the copy keeps the language it was made in.
    std::string_view Text() const { return texts[gUiLanguage]; }
};

// Snap labels. A text with a leading point is appended to the name of the object hit
// ("Linie1" ".Anfang"); a text without one replaces the label. Guides take the whole text.
extern constinit const LocalizedText gTextSnapDiag;
extern constinit const LocalizedText gTextSnapMdiag;
extern constinit const LocalizedText gTextSnapOn;
extern constinit const LocalizedText gTextSnapStart;
extern constinit const LocalizedText gTextSnapEnd;
extern constinit const LocalizedText gTextSnapCtrl;
extern constinit const LocalizedText gTextSnapDir;
extern constinit const LocalizedText gTextSnapHorz;
extern constinit const LocalizedText gTextSnapVert;
extern constinit const LocalizedText gTextSnapRotate;
extern constinit const LocalizedText gTextSnapScale;
extern constinit const LocalizedText gTextSnapMid;
extern constinit const LocalizedText gTextSnapCenter;
extern constinit const LocalizedText gTextSnapPlumb;
extern constinit const LocalizedText gTextSnapTanpt;
extern constinit const LocalizedText gTextSnapApex;
extern constinit const LocalizedText gTextSnapLength;
extern constinit const LocalizedText gTextSnapWidth;
extern constinit const LocalizedText gTextSnapHeight;
extern constinit const LocalizedText gTextSnapDimens;
extern constinit const LocalizedText gTextSnapRadius;
extern constinit const LocalizedText gTextSnapRadius1;
extern constinit const LocalizedText gTextSnapRadius2;
extern constinit const LocalizedText gTextSnapTan;
extern constinit const LocalizedText gTextSnapPerp;
extern constinit const LocalizedText gTextSnapPara;
extern constinit const LocalizedText gTextSnapBisec;
extern constinit const LocalizedText gTextSnapSect;
extern constinit const LocalizedText gTextSnapAxis;
extern constinit const LocalizedText gTextSnapCurv;
extern constinit const LocalizedText gTextSnapCirc;
extern constinit const LocalizedText gTextSnapAlign;
extern constinit const LocalizedText gTextSnapPitch;
extern constinit const LocalizedText gTextSnapTeeth;
extern constinit const LocalizedText gTextSnapProfile;
extern constinit const LocalizedText gTextSnapAngle;
extern constinit const LocalizedText gTextSnapInertia;
extern constinit const LocalizedText gTextSnapCog;
extern constinit const LocalizedText gTextSnapAx1;
extern constinit const LocalizedText gTextSnapAx2;

// Object names: the type names from which default names are built ("Linie1"), and the names of the
// groups, guides and tool results that the modeler creates.
extern constinit const LocalizedText gTextNameXyPlane;
extern constinit const LocalizedText gTextNameObject;
extern constinit const LocalizedText gTextNameList;
extern constinit const LocalizedText gTextNameGroup;
extern constinit const LocalizedText gTextNameLink;
extern constinit const LocalizedText gTextNamePath;
extern constinit const LocalizedText gTextNameLoop;
extern constinit const LocalizedText gTextNameArea;
extern constinit const LocalizedText gTextNamePlane;
extern constinit const LocalizedText gTextNameGuides;
extern constinit const LocalizedText gTextNameDraft;
extern constinit const LocalizedText gTextNameCnc;
extern constinit const LocalizedText gTextNameDocument;
extern constinit const LocalizedText gTextNameAxis;
extern constinit const LocalizedText gTextNamePoint;
extern constinit const LocalizedText gTextNameOrigin;
extern constinit const LocalizedText gTextNamePointlist;
extern constinit const LocalizedText gTextNameControl;
extern constinit const LocalizedText gTextNamePicture;
extern constinit const LocalizedText gTextNameSegment;
extern constinit const LocalizedText gTextNameLine;
extern constinit const LocalizedText gTextNameArc;
extern constinit const LocalizedText gTextNameEllipse;
extern constinit const LocalizedText gTextNameCubic;
extern constinit const LocalizedText gTextNameBezier;
extern constinit const LocalizedText gTextNameSpline;
extern constinit const LocalizedText gTextNamePolyline;
extern constinit const LocalizedText gTextNameCenter;
extern constinit const LocalizedText gTextNameStraight;
extern constinit const LocalizedText gTextNameCircle;
extern constinit const LocalizedText gTextNamePoly;
extern constinit const LocalizedText gTextNameRect;
extern constinit const LocalizedText gTextNamePolygon;
extern constinit const LocalizedText gTextNameHex;
extern constinit const LocalizedText gTextNamePolylob;
extern constinit const LocalizedText gTextNameLong;
extern constinit const LocalizedText gTextNameSlot;
extern constinit const LocalizedText gTextNameCircap;
extern constinit const LocalizedText gTextNameSector;
extern constinit const LocalizedText gTextNameTrapez;
extern constinit const LocalizedText gTextNameHoleline;
extern constinit const LocalizedText gTextNameHolecirc;
extern constinit const LocalizedText gTextNameSpokes;
extern constinit const LocalizedText gTextNameRack;
extern constinit const LocalizedText gTextNameGear;
extern constinit const LocalizedText gTextNameRing;
extern constinit const LocalizedText gTextNameSprocket;
extern constinit const LocalizedText gTextNamePulley;
extern constinit const LocalizedText gTextNameAirfoil;
extern constinit const LocalizedText gTextNameCircuit;
extern constinit const LocalizedText gTextNameBore;
extern constinit const LocalizedText gTextNameAdd;
extern constinit const LocalizedText gTextNameSub;
extern constinit const LocalizedText gTextNameInter;
extern constinit const LocalizedText gTextNameThick;
extern constinit const LocalizedText gTextNameWall;
extern constinit const LocalizedText gTextNameFillet;
extern constinit const LocalizedText gTextNameMirror;
extern constinit const LocalizedText gTextNameLinPatt;
extern constinit const LocalizedText gTextNameRotPatt;
extern constinit const LocalizedText gTextNameScale;
extern constinit const LocalizedText gTextNameExtract;
extern constinit const LocalizedText gTextNameClone;
extern constinit const LocalizedText gTextNameRadius;
extern constinit const LocalizedText gTextNameChamfer;
extern constinit const LocalizedText gTextNameCutout;
extern constinit const LocalizedText gTextNameDimen;
extern constinit const LocalizedText gTextNameDimlen;
extern constinit const LocalizedText gTextNameDimdist;
extern constinit const LocalizedText gTextNameDimang;
extern constinit const LocalizedText gTextNameDimrad;
extern constinit const LocalizedText gTextNameDimdia;
extern constinit const LocalizedText gTextNameDimnote;
extern constinit const LocalizedText gTextNameFrame;
extern constinit const LocalizedText gTextNameTitle;
extern constinit const LocalizedText gTextNameTable;
extern constinit const LocalizedText gTextNameHatch;
extern constinit const LocalizedText gTextNameGrid;
extern constinit const LocalizedText gTextNameRoughness;
extern constinit const LocalizedText gTextNameEdgesym;
extern constinit const LocalizedText gTextNameFormtol;
extern constinit const LocalizedText gTextNameTarget;
extern constinit const LocalizedText gTextNameText;
extern constinit const LocalizedText gTextNameSample;
extern constinit const LocalizedText gTextNameThread;
extern constinit const LocalizedText gTextNameStepbore;
extern constinit const LocalizedText gTextNamePen;
