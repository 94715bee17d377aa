// Building compound segments: chains of segments joined into one segment on a GeoVrb, polylines
// through points, and the flattening of a segment into a polyline. The GeoSeg members that take
// compound segments apart and answer vertex questions are implemented in GeoSegCompound.cpp.
#pragma once

#include <span>
#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

class GeoVrb;

// The compound curve of a segment, or null when the segment's curve is simple.
const GeoVrb* GeoSegCompoundCurve(const GeoSeg& segment);

// The segments joined end to end into one segment on a new compound curve, over [0, L] with L
// the compound's total length. No segment gives the empty segment, one segment a copy of it.
// Segments shorter than the fine tolerance are left out and a segment that continues the
// previous one on the same line or circle in the same sense is merged into it; gaps between
// the segments are not closed. When nothing of length is left, the result is the empty segment.
GeoSeg GeoSegMakeCompound(std::span<const GeoSeg> segments);
// GeoSegMakeCompound taking the segments' curves over instead of cloning them; the segments
// are used up (the vector is left empty).
GeoSeg GeoSegMakeCompoundTaking(std::vector<GeoSeg>&& segments);

// True when the loop chains: its simple pieces as taking it apart gives them (GeoSeg::Explode,
// which leaves out members of gTolerance or less) each start where the one before ends, and the
// last ends where the first starts (GeoVec3Equal). A simple segment chains when it is closed; a
// loop without pieces does not chain. A loop that does not chain is open wherever it is read
// piece by piece, whatever its end points say.
bool GeoSegLoopChains(const GeoSeg& loop);

// The two (three) segments exploded into their simple pieces, one after the other, and joined
// into one compound segment (nested compounds are flattened on the way).
GeoSeg GeoSegJoin2(const GeoSeg& a, const GeoSeg& b);
GeoSeg GeoSegJoin3(const GeoSeg& a, const GeoSeg& b, const GeoSeg& c);

// The polyline through the points, parameterised by arc length over [0, total length]. Fewer
// than two points give the empty segment, two points the straight segment between them. From
// three points on, each pair of consecutive points gives one straight piece, a repeated point a
// zero-length piece along the previous direction; the compound is closed when the first point
// equals the last (GeoVec3Equal).
GeoSeg GeoSegMakePolyline(std::span<const GeoVec3> points);

// The polyline through the points built as a chain of line segments: repeated points leave no
// piece and consecutive collinear lines that run on in the same sense become one piece. Fewer
// than two points give the empty segment, two points the straight segment.
GeoSeg GeoSegMakePolylineChain(std::span<const GeoVec3> points);

// The segment flattened into a polyline (GeoSegMakePolylineChain of its sample points) whose
// chords stay within the chord tolerance, raised to at least gTolerance. At most 32768 points
// are sampled, or one more than the simple pieces of a longer chain so that every piece keeps
// its end points; a longer curve gets coarser chords rather than losing a part.
GeoSeg GeoSegFlattenToPolyline(const GeoSeg& segment, double chordTolerance);
