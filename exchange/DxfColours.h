// The DXF colour numbers (the standard colour index of the format) and the colour words of the
// model, in both directions.
#pragma once

#include "model/GColour.h"

// The colour index a DXF file gives for "by block" and "by layer": the object takes no colour of
// its own.
inline constexpr int kDxfColourByBlock = 0;
inline constexpr int kDxfColourByLayer = 256;

// The model colour of a DXF colour number: 1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta
// and 7 black (the index whose colour contrasts with the background; the drawings are on white
// paper), each with the own-colour flag 255. Every other index 8..255 is the system colour
// (black, red, yellow, green, cyan, blue, magenta, white) nearest to the index's standard colour,
// so grey shades turn black or white and light reds turn red. 0 (by block), 256 (by layer),
// negative numbers (a layer switched off) and numbers above 256 give the word 0: no own colour.
GColour DxfColourToRgb(int colourNumber);

// The DXF colour number of a model colour: 256 (by layer) for a word without the own-colour
// flag; otherwise the index 1..255 whose standard colour lies nearest to r, g, b (the lower index
// on a tie), with black written as 7. So DxfColourToRgb(DxfColourNumber(c)) gives c back for
// each of the eight system colours.
int DxfColourNumber(const GColour& colour);
