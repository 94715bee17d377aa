// How an arc's record is read back: the arc a record's values give, and the note the read gives
// when the length runs beyond the full circle. The imports use it too, to make such an arc as it
// will be read back.
#pragma once

#include <string>
#include <string_view>

#include "kernel/GeoSeg.h"
#include "model/AppString.h"

// The note of a read that takes an arc longer than its full circle as the full circle, after
// the arc's kind and name; "%s" the length, then the full circle.
extern constinit const AppString gTextArcLongerThanCircle;
// The note of an import that takes an arc out of the XY plane as the arc its record keeps (the
// record holds arcs of that plane only), after the arc's kind.
extern constinit const AppString gTextArcOutOfPlane;
// The note of an import that takes a polyline out of the XY plane (a DXF polyline of a tilted
// plane read with its z kept) as its projection into that plane, after the entity's name.
extern constinit const AppString gTextPolylineOutOfPlane;

// The arc an "ARC" record reads as: about `centre` in the XY plane from `start`, `length` along
// it, counter-clockwise about +Z for a positive `dir`, else clockwise. An arc runs at most once
// round its circle: a length beyond the full circle (by more than gTolerance) or one that is not
// finite is the full circle, and `note` then receives the read's note on the arc named `name`
// (only its kind when the name is empty), in the user interface's language. `note` is left as
// it is otherwise.
GeoSeg GArcFromRecord(const GeoVec3& centre, const GeoVec3& start, double length, int dir,
                      std::string_view name, std::string& note);
// The same for the arc of another kind of object (a sector, a circular cap): the note names
// `kind` in place of the arc's kind.
GeoSeg GArcFromRecord(const GeoVec3& centre, const GeoVec3& start, double length, int dir,
                      std::string_view kind, std::string_view name, std::string& note);
