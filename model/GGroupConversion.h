// Turning an object into a plain group of simple objects (a polyline into lines, a point list
// into points) and putting that group in the object's place in its model.
#pragma once

#include <memory>

#include "model/Fwd.h"

class GGroup;

// The group that replaces the source: the source's name, a new id, the source's GOF_RIGID.
std::unique_ptr<GGroup> GConversionGroup(const GObject& source);
// Appends the member with a new id and default name, the source's own pen and its layer.
void GConversionAppend(GGroup& group, std::unique_ptr<GObject> member, const GObject& source);

// Replaces the object in its model by the group that its ConvertToGroup makes: the group goes
// after it through the model container (one undoable step) and the object is deleted. Returns
// the group, owned by the model; null, and nothing changed, when the object makes no group or
// is in no model.
GObject* GReplaceByGroup(GObject& object);
