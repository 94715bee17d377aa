// The text records of the drawing tools: their prompts, field labels and the messages of a tool
// that ends without a result. Each record is defined beside the tool that shows it; this header
// declares them and the library's list of its records.
#pragma once

#include "model/AppString.h"

// The tools library's ranges and its records, for the check that every id is held once.
AppStringLibrary ToolsStrings();

// Area operations (tools/BooleanTools.cpp).
extern constinit const AppString gTextAreaLoop1;
extern constinit const AppString gTextAreaLoop2;
extern constinit const AppString gTextOperatorToResolve;
extern constinit const AppString gTextTooFewOutlines;
extern constinit const AppString gTextBooleanIncomplete;
extern constinit const AppString gTextNoSingleOutline;

// Contours, conversion and offsets (tools/ContourTools.cpp, tools/ConvertTools.cpp,
// tools/OffsetTools.cpp).
extern constinit const AppString gTextTraceCut;
extern constinit const AppString gTextConversionIncomplete;
extern constinit const AppString gTextIncompleteOffset;
extern constinit const AppString gTextStoppedOffset;

// Corners (tools/CornerTools.cpp).
extern constinit const AppString gTextCornerImpossible;
extern constinit const AppString gTextCornerTooLarge;

// The pulley's pitch field (tools/GearTools.cpp).
extern constinit const AppString gTextBeltPitchLabel;

// Modifying operators and patterns (tools/ModifyOperatorTools.cpp, tools/PatternTools.cpp).
extern constinit const AppString gTextOutlineFirst;
extern constinit const AppString gTextScaleOnFixedPoint;
extern constinit const AppString gTextOperandRefused;
extern constinit const AppString gTextPatternRefused;

// The string of a new text (tools/TextTool.cpp).
extern constinit const AppString gTextNewTextString;

// Healing (tools/CleanupTools.cpp).
extern constinit const AppString gTextHealUnfinished;
extern constinit const AppString gTextHealStopped;

// Rotating, scaling and mirroring (tools/TransformTools.cpp).
extern constinit const AppString gTextAxisName;
extern constinit const AppString gTextRotateDrag;
extern constinit const AppString gTextScaleDrag;
extern constinit const AppString gTextObjectToMirror;
extern constinit const AppString gTextObjectToCopyMirrored;
extern constinit const AppString gTextMirrorRefused;
