// The texts with which the interactive tools talk to the user: the labels of the tool value fields,
// the prompts, and the lines of the measurement reports. Records as in model/LocalizedText.h.
#pragma once

#include "model/LocalizedText.h"

// Labels of the tool value fields, shown beside the cursor and in the value entry.
extern constinit const LocalizedText gTextNumericRadius;
extern constinit const LocalizedText gTextNumericRadius1;
extern constinit const LocalizedText gTextNumericRadius2;
extern constinit const LocalizedText gTextNumericPcr;
extern constinit const LocalizedText gTextNumericRadConcave;
extern constinit const LocalizedText gTextNumericRadConvex;
extern constinit const LocalizedText gTextNumericRadIndivid;
extern constinit const LocalizedText gTextNumericDiameter;
extern constinit const LocalizedText gTextNumericDiamIn;
extern constinit const LocalizedText gTextNumericDiamOut;
extern constinit const LocalizedText gTextNumericHead;
extern constinit const LocalizedText gTextNumericRoot;
extern constinit const LocalizedText gTextNumericBore;
extern constinit const LocalizedText gTextNumericLength;
extern constinit const LocalizedText gTextNumericWidth;
extern constinit const LocalizedText gTextNumericHeight;
extern constinit const LocalizedText gTextNumericCham1;
extern constinit const LocalizedText gTextNumericCham2;
extern constinit const LocalizedText gTextNumericBase;
extern constinit const LocalizedText gTextNumericTop;
extern constinit const LocalizedText gTextNumericDistance;
extern constinit const LocalizedText gTextNumericTolerance;
extern constinit const LocalizedText gTextNumericMovex;
extern constinit const LocalizedText gTextNumericMovey;
extern constinit const LocalizedText gTextNumericAngle;
extern constinit const LocalizedText gTextNumericAngleRel;
extern constinit const LocalizedText gTextNumericAngleBase;
extern constinit const LocalizedText gTextNumericAngleOpen;
extern constinit const LocalizedText gTextNumericPitch;
extern constinit const LocalizedText gTextNumericRatio;
extern constinit const LocalizedText gTextNumericAF;
extern constinit const LocalizedText gTextNumericTarlen;
extern constinit const LocalizedText gTextNumericTarang;
extern constinit const LocalizedText gTextNumericNumber;
extern constinit const LocalizedText gTextNumericEdges;
extern constinit const LocalizedText gTextNumericCopys;
extern constinit const LocalizedText gTextNumericHoles;
extern constinit const LocalizedText gTextNumericTeeth;
extern constinit const LocalizedText gTextNumericModule;
extern constinit const LocalizedText gTextNumericSpitch;
extern constinit const LocalizedText gTextNumericSroll;
extern constinit const LocalizedText gTextNumericPpitch;
extern constinit const LocalizedText gTextNumericConduct;
extern constinit const LocalizedText gTextNumericLand;
extern constinit const LocalizedText gTextNumericBorehole;
extern constinit const LocalizedText gTextNumericColorlevels;
extern constinit const LocalizedText gTextNumericSimplification;

// Prompts: what the user is to click next, shown in the status bar and the drawing view.
extern constinit const LocalizedText gTextCommandObject;
extern constinit const LocalizedText gTextCommandPoint1;
extern constinit const LocalizedText gTextCommandPoint2;
extern constinit const LocalizedText gTextCommandPoint3;
extern constinit const LocalizedText gTextCommandPointNext;
extern constinit const LocalizedText gTextCommandStartpoint;
extern constinit const LocalizedText gTextCommandCenter;
extern constinit const LocalizedText gTextCommandEndpoint;
extern constinit const LocalizedText gTextCommandRadpoint;
extern constinit const LocalizedText gTextCommandRad2point;
extern constinit const LocalizedText gTextCommandReference;
extern constinit const LocalizedText gTextCommandSymbol;
extern constinit const LocalizedText gTextCommandImage;
extern constinit const LocalizedText gTextCommandPosition;
extern constinit const LocalizedText gTextCommandDirection;
extern constinit const LocalizedText gTextCommandDistance;
extern constinit const LocalizedText gTextCommandBase1;
extern constinit const LocalizedText gTextCommandBase2;
extern constinit const LocalizedText gTextCommandContour;
extern constinit const LocalizedText gTextCommandContour1;
extern constinit const LocalizedText gTextCommandContour2;
extern constinit const LocalizedText gTextCommandAxis;
extern constinit const LocalizedText gTextCommandRotcent;
extern constinit const LocalizedText gTextCommandFixpos;
extern constinit const LocalizedText gTextCommandRefpos;
extern constinit const LocalizedText gTextCommandLooppos;
extern constinit const LocalizedText gTextCommandArealoop1;
extern constinit const LocalizedText gTextCommandArealoop2;
extern constinit const LocalizedText gTextCommandDimseg;
extern constinit const LocalizedText gTextCommandDimseg1;
extern constinit const LocalizedText gTextCommandDimseg2;
extern constinit const LocalizedText gTextCommandDimlin1;
extern constinit const LocalizedText gTextCommandDimlin2;
extern constinit const LocalizedText gTextCommandDimrad;
extern constinit const LocalizedText gTextCommandDimpos;
extern constinit const LocalizedText gTextCommandDimdir;
extern constinit const LocalizedText gTextCommandGroup;
extern constinit const LocalizedText gTextCommandSplitcnt;
extern constinit const LocalizedText gTextCommandSplitpos;
extern constinit const LocalizedText gTextCommandGearMove;
extern constinit const LocalizedText gTextCommandGearFix;
extern constinit const LocalizedText gTextCommandOperator;

// Lines of the measurement reports; the tool appends the value after each label. Every label but
// the first line of the distance report starts with a line break, and the value labels have one
// width per language (German 11 characters after the break, English 10 or, ending in ":" without
// a space, 9), so the values stand one under the other. A label ending in "X: " is followed by
// the x value, then gTextMeasureY (and gTextMeasureZ) with the further coordinates.
extern constinit const LocalizedText gTextMeasureDist;
extern constinit const LocalizedText gTextMeasureLength;
extern constinit const LocalizedText gTextMeasureAngle;
extern constinit const LocalizedText gTextMeasureNumber;
extern constinit const LocalizedText gTextMeasureLoops;
extern constinit const LocalizedText gTextMeasurePartial;
extern constinit const LocalizedText gTextMeasureSegments;
extern constinit const LocalizedText gTextMeasureRadius;
extern constinit const LocalizedText gTextMeasureCenter;
extern constinit const LocalizedText gTextMeasureStart;
extern constinit const LocalizedText gTextMeasureMid;
extern constinit const LocalizedText gTextMeasureEnd;
extern constinit const LocalizedText gTextMeasurePos;
extern constinit const LocalizedText gTextMeasureX;
extern constinit const LocalizedText gTextMeasureY;
extern constinit const LocalizedText gTextMeasureZ;
extern constinit const LocalizedText gTextMeasureA;
extern constinit const LocalizedText gTextMeasureCOG;
extern constinit const LocalizedText gTextMeasureStatic;
extern constinit const LocalizedText gTextMeasureSx;
extern constinit const LocalizedText gTextMeasureSy;
extern constinit const LocalizedText gTextMeasureInertia;
extern constinit const LocalizedText gTextMeasureIx;
extern constinit const LocalizedText gTextMeasureIy;
extern constinit const LocalizedText gTextMeasureIxy;
extern constinit const LocalizedText gTextMeasureIp;
extern constinit const LocalizedText gTextMeasureMajor;
extern constinit const LocalizedText gTextMeasureI1;
extern constinit const LocalizedText gTextMeasureI2;
extern constinit const LocalizedText gTextMeasurePhi;
extern constinit const LocalizedText gTextMeasureCentdist;
extern constinit const LocalizedText gTextMeasureOverlap;
