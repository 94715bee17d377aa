// The hit of a control point or vertex of a curve object, offered to the pick record.
#pragma once

#include <string>

#include "kernel/GeoSeg.h"
#include "model/Fwd.h"

// Offers the point as a snap hit of the object (snap kind kSnapKindControlPoint) at the
// distance from the pick line, counted 0.7 pick units nearer so that a control point wins over
// the curve through it. The hit's text becomes `infoText`; a segment, when given, is carried as
// the hit's segment. True when the record took the hit.
bool GOfferControlPointHit(PickHit& record, GObject* object, double distance, const GeoVec3& point,
                           std::string infoText, const GeoSeg* segment = nullptr);
