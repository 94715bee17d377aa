// The pictures of the milling editor's path-type buttons, drawn for this program: a part outline
// (grey) and where the cutter (blue) goes for each path type.
#pragma once

#include <QIcon>

// The picture of path type 0..9, square with the side in pixels.
QIcon MillPathIcon(int type, int side);
// The side of the buttons' pictures for a button `buttonHeight` pixels high: 4 x floor(0.21 h).
int MillPathIconSide(int buttonHeight);
