// The texts with which the interactive tools talk to the user: the labels of the tool value fields,
// the prompts, and the lines of the measurement reports. Records as in model/LocalizedText.h.
#pragma once

#include "model/LocalizedText.h"

// Labels of the tool value fields, shown beside the cursor and in the value entry.
extern constinit const AppString gTextNumericRadius;
extern constinit const AppString gTextNumericRadius1;
extern constinit const AppString gTextNumericRadius2;
extern constinit const AppString gTextNumericPcr;
extern constinit const AppString gTextNumericRadConcave;
extern constinit const AppString gTextNumericRadConvex;
extern constinit const AppString gTextNumericRadIndivid;
extern constinit const AppString gTextNumericDiameter;
extern constinit const AppString gTextNumericDiamIn;
extern constinit const AppString gTextNumericDiamOut;
extern constinit const AppString gTextNumericHead;
extern constinit const AppString gTextNumericRoot;
extern constinit const AppString gTextNumericBore;
extern constinit const AppString gTextNumericLength;
extern constinit const AppString gTextNumericWidth;
extern constinit const AppString gTextNumericHeight;
extern constinit const AppString gTextNumericCham1;
extern constinit const AppString gTextNumericCham2;
extern constinit const AppString gTextNumericBase;
extern constinit const AppString gTextNumericTop;
extern constinit const AppString gTextNumericDistance;
extern constinit const AppString gTextNumericTolerance;
extern constinit const AppString gTextNumericMovex;
extern constinit const AppString gTextNumericMovey;
extern constinit const AppString gTextNumericAngle;
extern constinit const AppString gTextNumericAngleRel;
extern constinit const AppString gTextNumericAngleBase;
extern constinit const AppString gTextNumericAngleOpen;
extern constinit const AppString gTextNumericPitch;
extern constinit const AppString gTextNumericRatio;
extern constinit const AppString gTextNumericAF;
extern constinit const AppString gTextNumericTarlen;
extern constinit const AppString gTextNumericTarang;
extern constinit const AppString gTextNumericNumber;
extern constinit const AppString gTextNumericEdges;
extern constinit const AppString gTextNumericCopys;
extern constinit const AppString gTextNumericHoles;
extern constinit const AppString gTextNumericTeeth;
extern constinit const AppString gTextNumericModule;
extern constinit const AppString gTextNumericSpitch;
extern constinit const AppString gTextNumericSroll;
extern constinit const AppString gTextNumericPpitch;
extern constinit const AppString gTextNumericConduct;
extern constinit const AppString gTextNumericLand;
extern constinit const AppString gTextNumericBorehole;
extern constinit const AppString gTextNumericColorlevels;
extern constinit const AppString gTextNumericSimplification;

// Prompts: what the user is to click next, shown in the status bar and the drawing view.
extern constinit const AppString gTextCommandObject;
extern constinit const AppString gTextCommandPoint1;
extern constinit const AppString gTextCommandPoint2;
extern constinit const AppString gTextCommandPoint3;
extern constinit const AppString gTextCommandPointNext;
extern constinit const AppString gTextCommandStartpoint;
extern constinit const AppString gTextCommandCenter;
extern constinit const AppString gTextCommandEndpoint;
extern constinit const AppString gTextCommandRadpoint;
extern constinit const AppString gTextCommandRad2point;
extern constinit const AppString gTextCommandReference;
extern constinit const AppString gTextCommandSymbol;
extern constinit const AppString gTextCommandImage;
extern constinit const AppString gTextCommandPosition;
extern constinit const AppString gTextCommandDirection;
extern constinit const AppString gTextCommandDistance;
extern constinit const AppString gTextCommandBase1;
extern constinit const AppString gTextCommandBase2;
extern constinit const AppString gTextCommandContour;
extern constinit const AppString gTextCommandContour1;
extern constinit const AppString gTextCommandContour2;
extern constinit const AppString gTextCommandAxis;
extern constinit const AppString gTextCommandRotcent;
extern constinit const AppString gTextCommandFixpos;
extern constinit const AppString gTextCommandRefpos;
extern constinit const AppString gTextCommandLooppos;
extern constinit const AppString gTextCommandArealoop1;
extern constinit const AppString gTextCommandArealoop2;
extern constinit const AppString gTextCommandDimseg;
extern constinit const AppString gTextCommandDimseg1;
extern constinit const AppString gTextCommandDimseg2;
extern constinit const AppString gTextCommandDimlin1;
extern constinit const AppString gTextCommandDimlin2;
extern constinit const AppString gTextCommandDimrad;
extern constinit const AppString gTextCommandDimpos;
extern constinit const AppString gTextCommandDimdir;
extern constinit const AppString gTextCommandGroup;
extern constinit const AppString gTextCommandSplitcnt;
extern constinit const AppString gTextCommandSplitpos;
extern constinit const AppString gTextCommandGearMove;
extern constinit const AppString gTextCommandGearFix;
extern constinit const AppString gTextCommandOperator;

// Lines of the measurement reports; the tool appends the value after each label. Every label but
// the first line of the distance report starts with a line break, and the value labels have one
// width per language (German 11 characters after the break, English 10 or, ending in ":" without
// a space, 9), so the values stand one under the other. A label ending in "X: " is followed by
// the x value, then gTextMeasureY (and gTextMeasureZ) with the further coordinates.
extern constinit const AppString gTextMeasureDist;
extern constinit const AppString gTextMeasureLength;
extern constinit const AppString gTextMeasureAngle;
extern constinit const AppString gTextMeasureNumber;
extern constinit const AppString gTextMeasureLoops;
extern constinit const AppString gTextMeasurePartial;
extern constinit const AppString gTextMeasureSegments;
extern constinit const AppString gTextMeasureRadius;
extern constinit const AppString gTextMeasureCenter;
extern constinit const AppString gTextMeasureStart;
extern constinit const AppString gTextMeasureMid;
extern constinit const AppString gTextMeasureEnd;
extern constinit const AppString gTextMeasurePos;
extern constinit const AppString gTextMeasureX;
extern constinit const AppString gTextMeasureY;
extern constinit const AppString gTextMeasureZ;
extern constinit const AppString gTextMeasureA;
extern constinit const AppString gTextMeasureCOG;
extern constinit const AppString gTextMeasureStatic;
extern constinit const AppString gTextMeasureSx;
extern constinit const AppString gTextMeasureSy;
extern constinit const AppString gTextMeasureInertia;
extern constinit const AppString gTextMeasureIx;
extern constinit const AppString gTextMeasureIy;
extern constinit const AppString gTextMeasureIxy;
extern constinit const AppString gTextMeasureIp;
extern constinit const AppString gTextMeasureMajor;
extern constinit const AppString gTextMeasureI1;
extern constinit const AppString gTextMeasureI2;
extern constinit const AppString gTextMeasurePhi;
extern constinit const AppString gTextMeasureCentdist;
extern constinit const AppString gTextMeasureOverlap;
