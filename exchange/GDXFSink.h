// The helpers of the DXF entity sink: the object coordinate system of an extrusion direction and
// the pen of an entity.
#pragma once

#include "kernel/GeoAxes.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "model/GPen.h"

// The object coordinate system of the extrusion direction N by the format's arbitrary axis rule:
// the x axis is (0, 1, 0) × N when N lies within 1/64 of ±Z in x and y, else (0, 0, 1) × N; the
// y axis N × x. A frame at the origin whose z axis is N; a zero N gives the world frame.
GeoAxes DxfOcsToWorld(const GeoVec3& extrusion);

// The pen of an entity: the colour of the DXF colour number (no own colour for by layer, by
// block and unknown numbers), the line-type code in the low 3 style bits, width index 0, no fill.
GPen DxfPenFromColour(int colourNumber, int lineType);

// The ellipse arc of the format's ELLIPSE: about the centre, the major axis relative to it, the
// minor one `ratio` times as long a quarter turn on about the extrusion direction, from the
// parameter `start` counter-clockwise to `end` (radians, at most once round; 0 and 2 pi the
// whole ellipse).
GeoSeg DxfEllipseArc(const GeoVec3& centre, const GeoVec3& majorAxis, double ratio, double start, double end,
                     const GeoVec3& extrusion);
