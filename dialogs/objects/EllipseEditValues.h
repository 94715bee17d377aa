// The own values of the ellipse dialog: an ellipse or elliptical arc described by centre, semi-axes,
// equidistant offset, the direction of the a axis and the start and end angles, read from a curve
// segment and turned back into one.
#pragma once

#include "kernel/GeoSeg.h"

// Lengths in millimetres, angles in radians. The angles of the ends are the ellipse's own angle
// parameter: a point at angle u lies at centre + a cos u along the a axis + b sin u across it.
struct EllipseEditValues {
    double centreX = 0.0;
    double centreY = 0.0;
    double axisAngle = 0.0; // direction of the a axis about +Z
    double a = 0.0;
    double b = 0.0;
    double offset = 0.0; // signed distance of the drawn curve from the true ellipse, outward
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// An ellipse (curve type 7) gives its own values, the end angles (parameter + phase) / mean radius
// with mean radius (a + b) / 2 + offset; a circle (type 6) gives a = b = its radius, angle and
// offset 0 and the end angles parameter / radius; any other curve all zeros.
EllipseEditValues EllipseEditValuesOf(const GeoSeg& segment);

// A full ellipse: an interval longer than 0.01 gTolerance whose ends coincide within gTolerance.
bool EllipseSegmentIsClosed(const GeoSeg& segment);

// True when any value differs by more than 0.01 gTolerance.
bool EllipseEditValuesDiffer(const EllipseEditValues& a, const EllipseEditValues& b);

// Closed: the arc becomes the whole ellipse 0 .. 2 pi unless its angles already span 2 pi (within
// 0.01 gTolerance). True when the angles changed.
bool CloseEllipseArc(EllipseEditValues& values);

// The counter-clockwise elliptical arc in the XY plane the values describe.
GeoSeg EllipseSegmentFrom(const EllipseEditValues& values);
