// Model objects from imported geometry: one curve object per kernel segment, and the children of
// a temporary list moved into a new group.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/GeoSeg.h"

class GGroup;
class GObject;

// A new group (new id, default name, not rigid, so its members are picked one by one) holding
// one new object per segment, in order, each with a new id, its class's default name, the
// default pen and layer 0: a line becomes a GLine, a circle or arc a GArc, a quadratic or cubic
// Bézier a GBezier, an ellipse a GEllipse. Any other curve (NURBS, cubic, helix, compound, ...)
// is replaced by its lines and arcs within gArcFitTolerance (as many as the fit needs), each a
// GLine or GArc. A segment that cannot be fitted (empty, degenerate) adds nothing; no segments
// give an empty group. Arcs and ellipses are made as ImportedCurveAsStored gives them, its notes
// appended to `notes` when given.
std::unique_ptr<GGroup> GroupFromGeoSegs(std::span<const GeoSeg> segments,
                                         std::vector<std::string>* notes = nullptr);
// An imported circle or ellipse segment in the form its document record gives back, so that a
// save and a reopen keep the very curve and write the same text: an arc starts at parameter 0
// and runs at most once round its circle (a longer one is the full circle), on the same circle
// from the same start point; an arc out of the XY plane, whose record keeps its projection, is
// the arc its record is read back as (the full circle of that record when it is longer, with the
// note the document reader gives on it), with a note appended to `notes` (the first
// kMaxImportedCurveNotes of a read; none are kept without `notes`); an ellipse arc of the XY plane starts at parameter 0 and runs at
// most once round, its start parameter and the angle of its X axis away from the ends of the
// ranges its record reads them into (both axes turned over where the start lies near the end of
// its range; an axis within 1e-10 rad of the negative X axis turned by less than that). Any
// other segment is returned as it is.
GeoSeg ImportedCurveAsStored(GeoSeg segment, std::vector<std::string>* notes);
inline constexpr size_t kMaxImportedCurveNotes = 100;
// The objects GroupFromGeoSegs makes of one segment, taking its curve over instead of copying it,
// appended in order to `objects` without ids or names: they get both when they are placed. For
// curves of the XY plane (an SVG's), whose arcs read back as they are made: no notes.
void ObjectsTakingGeoSeg(GeoSeg&& segment, std::vector<std::unique_ptr<GObject>>& objects);
// A new group (new id, not rigid) named `name`, or by its class's default name when that is empty,
// that takes the objects in order, giving each a new id and, when it has none, its class's default
// name. The objects are left empty.
std::unique_ptr<GGroup> GroupTakingObjects(std::span<std::unique_ptr<GObject>> objects,
                                           std::string_view name = {});

// A new group (new id, default name, not rigid) that has taken over all the children of the
// list, in order, each renamed by its class's default name (arcs and ellipses as
// ImportedCurveAsStored gives them). The list stays, empty, with its
// owner. Null, and no group made, when the object is not a list.
std::unique_ptr<GGroup> GroupFromListChildren(GObject& object, std::vector<std::string>* notes = nullptr);
