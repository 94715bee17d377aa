// The modeler's hit list: the hits of one pick, nearest first, at most nine. The head carries
// the pick context of the whole list and is the current input point.
#pragma once

#include <cstddef>
#include <vector>

#include "model/GInteraction.h"

class GDevice;

using PickHitList = std::vector<PickHit>;

inline constexpr size_t kMaxPickHits = 9;

// A fresh hit for an object at a distance: the defaults, the object (and as segment object
// when it is a curve object), the options' catch radius, an empty box and the object's name.
PickHit PickHitForObject(GObject* object, double distance);
// Copies the pick context of `from` (container, catch radius, pick line and box, masks, hover
// and reference state, reference objects, cursor and plane point) into `to`.
void PickHitCopyContext(PickHit& to, const PickHit& from);
// Inserts by distance: the hit passes an existing one only when it is nearer by more than
// 0.01 gTolerance, so at an equal rating the earlier hit stays first. The hit takes the head's
// context (an empty list takes the hit as it is); the list is trimmed to nine hits.
void HitListInsert(PickHitList& list, PickHit hit);
// Where HitListInsert would put a hit of the rating: kMaxPickHits or more when it would not
// be kept.
size_t HitListPosition(const PickHitList& list, double distance);
void HitListTrim(PickHitList& list);
// Keeps only the hit at the index (0 = head); an index beyond the list empties it. Returns the
// hit kept, null when none.
PickHit* HitListKeepUpTo(PickHitList& list, size_t index);
// Removes every hit whose object lies inside the group (the group an ancestor of the object).
// Nothing while a tool runs or without a group; hits without an object always stay.
void HitListRemoveInGroup(PickHitList& list, const GObject* group, bool toolRunning);
// The first hit of the object; null for no object or when none.
PickHit* HitListFind(PickHitList& list, const GObject* object);
// Sets a reference object in every hit from `from` on.
void HitListSetFirstReference(PickHitList& list, size_t from, const GObject* object);
void HitListSetSecondReference(PickHitList& list, size_t from, const GObject* object);
// The snap marker at the hit's point: green fill through the object's frame for an object hit,
// light grey through the device's aux frame for a free point.
void PickHitDrawMarker(const PickHit& hit, GDevice* device);
