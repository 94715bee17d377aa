// Entering a hit into the pick record: the record keeps the nearest hit found so far.
#pragma once

#include <cstdint>

#include "kernel/GeoVec3.h"
#include "model/Fwd.h"

// Offers a hit of the object at the distance with its point. It replaces the record's hit when
// the record holds none, or when it is nearer by more than 1 % of gTolerance (so that among
// near-equal hits the first keeps its place); the hit's text becomes the object's name and its
// category bits the given ones. True when the hit was taken.
bool HitListInsert(PickHit& record, GObject* object, double distance, const GeoVec3& point,
                   uint64_t categoryBits = 0);
