// Free functions that go with splitting, trimming and merging segments: sorting intersection
// lists by parameter, collecting unique points, and point-valued wrappers of the segment
// crossing and tangent searches. The GeoSeg members themselves live in GeoSegSplit.cpp.
#pragma once

#include <vector>

#include "kernel/GeoVec3.h"

class GeoSeg;

// ---- Sorting of intersection lists ---------------------------------------------------------

// Sorts the first n entries into ascending params, in place. Every move of a parameter moves
// the point at the same index with it and, when params2 is not null, the paired second
// parameter. Equal parameters keep their order (the sort is stable). points may be null.
void GeoSortIntersections(int n, GeoVec3* points, double* params, double* params2);

// The indices of the distinct values among params[0 .. n-1], in ascending order of value.
// Values closer than the fine tolerance (0.01 * gTolerance) to a value already listed are
// left out, so the result can be shorter than n; of such a group the first index in array
// order with the smallest value is the one listed. Values at or beyond +-1e8 are not listed.
std::vector<int> GeoSortParameterIndex(const double* params, int n);

// ---- Point lists ---------------------------------------------------------------------------

// Appends point to list[count] unless the list already holds a point within gTolerance of it
// in each of x, y and z, or count has reached max, or list is null. When the point is added,
// va goes to paramsA[count] and vb to paramsB[count] where those arrays are not null.
// Returns the new count (count unchanged when nothing was added).
int GeoAddUniquePoint(int count, const GeoVec3& point, int max, GeoVec3* list, double* paramsA,
                      double* paramsB, double va, double vb);

// ---- Point-valued searches on segments -----------------------------------------------------

// The crossing of the two segments nearest the guess (GeoSeg::IntersectionPointNear); the
// guess is not changed. gUndefinedPoint when the segments do not meet within their intervals.
GeoVec3 GeoSegCrossPointNear(const GeoSeg& segment, const GeoSeg& other, const GeoVec3& guess);

// As GeoSegCrossPointNear, but through GeoSeg::IntersectionPoint: the guess is the start of
// the search and receives the point found (it is left alone when nothing is found).
GeoVec3 GeoSegCrossPoint(const GeoSeg& segment, const GeoSeg& other, GeoVec3& guess);

// The point of the segment, within its interval, whose tangent line passes through
// `through`, searched near `nearPoint`, which receives it. gUndefinedPoint when there is none
// (nearPoint is then unchanged); for a circle, a point inside it has no tangent.
GeoVec3 GeoSegTangentPointFrom(const GeoVec3& through, GeoVec3& nearPoint, const GeoSeg& segment);
