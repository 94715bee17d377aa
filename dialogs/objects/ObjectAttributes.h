// The attributes every object shares (pen, name, layer, visibility, Fixed, Snap), taken from an
// object before a property dialog and from its controls after it, compared, and written back.
#pragma once

#include <cstdint>
#include <string>

#include "model/GPen.h"

class GObject;

struct ObjectAttributes {
    GPen pen;          // colour word, line type and width index, fill word
    std::string name;  // UTF-8, as the object holds it
    uint8_t layer = 0; // 0..30 (0 = no layer); the low 5 bits are used
    bool visible = true;
    bool fixed = false;
    bool snap = true;
};

// The object's attributes: its own pen, its name and layer, on (GOF_ON), Snap (GOF_PICKABLE), and
// Fixed when the object has GOF_FIXED or GOF_FOREIGN_PLANE or lies below a frozen parent that is
// no plane (what the user cannot move).
ObjectAttributes ObjectAttributesFromObject(const GObject& object);
// As above with Fixed the object's own GOF_FIXED flag alone (what the Fixed box shows and writes).
ObjectAttributes ObjectAttributesOwn(const GObject& object);
// Writes the record, in this order: the pen (colour, style and fill), the name, the layer, on,
// GOF_FIXED and GOF_PICKABLE. No other flag changes.
void ObjectAttributesApply(GObject& object, const ObjectAttributes& record);
// True when visibility, Fixed, Snap, the name (byte for byte), the layer, any byte of the colour
// word, the line type or the width index differ. The fill is not compared.
bool ObjectAttributesDiffer(const ObjectAttributes& a, const ObjectAttributes& b);
