// The crossing search of the winding offsets and booleans: pieces cut at every crossing and at
// every end of another piece lying on them, with the winding steps that let a cut piece's
// windings follow from the piece before it without casting a ray.
#pragma once

#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// True for a piece on a circle (GeoKrs), whose shape the search reads directly.
bool GeoIsArcPiece(const GeoSeg& piece);

// What the crossing search reads of a piece for every pair it is in, taken once: its ends,
// and for a line its direction and length, for an arc its circle.
struct GeoPieceShape {
    GeoVec3 start;
    GeoVec3 end;
    bool line = false;
    bool arc = false;
    bool flat = false;   // a line or an arc in a plane parallel to XY
    GeoVec3 along;       // lines: unit direction
    double length = 0.0; // lines
    GeoVec3 centre;      // arcs
    double radius = 0.0; // arcs
    // Arcs of a circle with a positive radius, run along it: +1 where the piece runs
    // counter-clockwise about +Z, else -1; 0 for any other arc.
    double sense = 0.0;
};

GeoPieceShape GeoPieceShapeOf(const GeoSeg& piece);

// How the winding beside a cut piece follows from the piece before it in the cut list, where
// that is certain: the two meet at a point that no third piece comes near, either the joint of
// two raw pieces of one curve (the sides of a curve run on through its joints) or a cut where
// one other piece crosses clearly (the winding on either side changes by that piece's sense).
struct GeoWindingStep {
    bool follows = false; // the windings follow from the previous cut piece's
    int change = 0;       // added to them
};

// Every piece cut at its crossings with every other piece and where another piece's end lies
// on it (pieces that overlap are cut at each other's ends, so overlaps become equal pieces).
// `origin`, when given, receives the index of the raw piece each cut piece comes from; the cut
// pieces follow the raw pieces' order. `steps`, when given, receives for each cut piece how its
// windings follow from the piece before it (GeoWindingStep).
std::vector<GeoSeg> GeoCutAtCrossings(std::vector<GeoSeg> raw, bool& aborted,
                                      std::vector<size_t>* origin = nullptr,
                                      std::vector<GeoPieceShape>* cutShapes = nullptr,
                                      std::vector<GeoWindingStep>* steps = nullptr);
