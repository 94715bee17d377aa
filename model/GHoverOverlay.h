// Drawing a hovered object over the drawing of the model: whether its hover mode shows the same
// drawn over its own normal drawing, and the object drawn alone as its place in the tree draws it.
#pragma once

#include "model/GObject.h"

class GDevice;

// Whether the object in the draw mode, drawn over the model drawn with the object in the normal
// mode, shows as it shows drawn in that mode in its place (its neighbours aside). True for the
// normal, bold and faded modes of an object that covers its normal strokes with them: drawn
// with solid lines whose width grows with the emphasis (a dash pattern scales with the pen, a
// width index that wraps past 15 shrinks it), not an image (drawn in the images' pass beneath
// the model), below a chain of plain lists, groups and planes that draw their children as the
// children draw themselves (not below a bold group, which draws its children dimmed, nor in a
// container that draws its parts its own way). False for the hidden and dimmed modes: what
// they leave out of the normal drawing cannot be taken back by drawing over it.
bool GObjectHoverDrawsOver(const GObject& object, GDrawMode mode);

// Draws the object, when it and every parent are shown, in the view frame its planes give it
// within the device's present frame (the frame the model's root is drawn in), as the model's
// drawing would draw it in its place; the device's frame is left as it was.
void GObjectDrawAlone(GObject& object, GDevice& device);
