// The scale of the user interface and the icon sizes of buttons, both derived from the pixel
// height of controls so that the program follows the screen's scaling.
#pragma once

// The scale of the user interface relative to a reference control 29 pixels high; 1.0 until the
// tool-palette panes compute it. The screen devices of the drawing views take it over.
extern double gScreenScale;

// Sets gScreenScale from the pixel height of the reference control: 4 x height / 29, rounded half
// away from zero to one decimal, divided by 4, so the scale moves in steps of 0.025 (29 pixels
// give 1.0, 30 give 1.025).
void ComputeScreenScale(int referenceHeightPixels);

// The icon edge in pixels for a button of that height: 0.75 x the height, brought down to the
// next of the sizes 16, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72 that it exceeds (16 for anything
// up to 16; a 32-pixel button gives 24, since 24 does not exceed 24).
int IconSizeForHeight(int heightPixels);
