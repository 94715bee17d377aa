// The plain arithmetic of the form dialogs (rectangle, trapezoid, polygon, circular cap, sector,
// polylobular profile): the placement a dialog writes, the values that follow one another while
// the user types (wrench size and outer radius, chord, radius and height) and the corrections of
// entries (corner counts, lobe counts, opening angles).
#pragma once

#include <optional>

#include "kernel/GeoAxes.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "shapes/GCirCap.h"
#include "shapes/GSector.h"

// ---- Placement --------------------------------------------------------------------------

// The placement as its fields show it: the origin's x and y and the x axis' direction in the XY
// plane in degrees.
struct PlacementFields {
    double x = 0.0;
    double y = 0.0;
    double angleDeg = 0.0;
};

PlacementFields PlacementFieldsOf(const GeoAxes& placement);

// The placement with the edited fields over `current`: the origin becomes (x, y, 0) when x or y
// differs from `shown`, and when the angle differs the x axis becomes (cos a, sin a, 0) and the y
// axis z x x with the placement's own z axis (a mirrored placement stays mirrored).
GeoAxes EditedPlacement(const GeoAxes& current, const PlacementFields& shown, const PlacementFields& edited);
// The unmirrored placement at (x, y, 0) turned by the angle.
GeoAxes PlacementAt(const PlacementFields& fields);
// Whether the edited fields differ from those shown: x or y by more than 0.0001, the angle (in
// radians) by more than `angleTolerance`.
bool PlacementFieldsDiffer(const PlacementFields& shown, const PlacementFields& edited,
                           double angleTolerance);

// ---- Rectangle ----------------------------------------------------------------------------

// How far the rectangle's origin moves when its centring changes from (oldH, oldV) to (newH,
// newV): half the length along the x axis for each step of the horizontal centring and half the
// width along the y axis for the vertical one, so the rectangle stays where it is while its
// reference point moves between the corner and the middle of the side.
GeoVec3 CentringShift(const GeoAxes& placement, bool oldH, bool newH, bool oldV, bool newV, double length,
                      double width);

// ---- Regular polygon ----------------------------------------------------------------------

// The corner count a polygon takes: a count below 3 (zero and negative ones too) is 3.
int PolygonCornerCount(int typed);
// Across flats of the polygon with the outer radius: 2 r cos(pi / n), n at least 3.
double PolygonWrenchSize(double radius, int corners);
// The outer radius of the polygon with that size across flats: (s / 2) / cos(pi / n).
double PolygonRadiusFromWrenchSize(double wrenchSize, int corners);

// ---- Polylobular profile ------------------------------------------------------------------

// The entries of the profile dialog: the count, the tip radius and the head and root diameters.
struct PolylobEntries {
    int count = 0;
    double tip = 0.0;
    double headDiameter = 0.0;
    double rootDiameter = 0.0;
};

// The entries as a profile takes them: the count's magnitude (0, 1 and 2 become 3), the
// magnitudes of the radii, and the root diameter as a profile built from them corrects it.
PolylobEntries NormalisedPolylobEntries(const PolylobEntries& typed);

// ---- Sector -------------------------------------------------------------------------------

// The sector as its fields show it.
struct SectorFields {
    double x = 0.0; // the centre
    double y = 0.0;
    double radius = 0.0;
    double baseDeg = 0.0;    // the direction of the start point from the centre
    double openingDeg = 0.0; // negative for a clockwise sector
};

SectorFields SectorFieldsOf(const GeoSeg& segment);

// The segment a sector gets from its fields: nothing when the radius or the opening is within
// 0.01 x gTolerance of 0; an opening beyond 2 pi - gTolerance (radians) is that much with its
// sign; the straight segment from the centre to the start point when centre, start and end lie
// on one line (an opening of 180 degrees), else the arc about the centre, clockwise for a
// negative opening.
std::optional<GeoSeg> SectorSegmentOf(const SectorFields& fields);

// ---- Circular cap -------------------------------------------------------------------------

// The cap as its dialog opened it: the middles of its chord and its arc and the four values shown.
struct CapOpening {
    GeoVec3 chordMiddle;
    GeoVec3 arcMiddle;
    double length = 0.0; // of the chord
    double angle = 0.0;  // the chord's direction, radians
    double radius = 0.0;
    double height = 0.0; // of the arc's middle over the chord
    // Which side of the chord, seen from its start towards its end, the arc bulges to: +1 left,
    // -1 right.
    int side = 1;
};

CapOpening CapOpeningOf(const GCirCap::Points& points);

// The height over a chord of that length for the radius: of the minor (r - k) and the major
// (r + k) cap, with k = sqrt(r^2 - (L/2)^2), the one nearer the height the dialog opened with.
// Nothing when radius or length is within 0.01 x gTolerance of 0 or the radius is shorter than
// half the chord.
std::optional<double> CapHeightFromRadius(double length, double radius, double openingHeight);
// The radius of the arc of that height over a chord of that length: ((L/2)^2 + H^2) / (2 H).
// Nothing when length or height is within 0.01 x gTolerance of 0.
std::optional<double> CapRadiusFromHeight(double length, double height);

// The cap's new start, arc middle and end: the chord of the length at the angle turns and
// stretches about the chord middle the dialog opened with, and the arc's middle lies the height
// away from that middle, perpendicular to the new chord, on the side the arc bulged to.
GCirCap::Points CapPointsOf(const CapOpening& opening, double length, double angle, double height);
