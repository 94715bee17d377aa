// The last step of trimming a compound offset chain: the runs it fell into (stretches of pieces
// that follow each other end to end) merged into one chain. Internal to the compound offset
// (GeoVrbTrimOffsetChain); kept apart because the merging is its own algorithm.
#pragma once

#include <span>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// Every run in turn starts a candidate into which the other runs are merged in chain order, run
// r + 1, r + 2, ... (mod count), each by GeoSeg::MergeWith(run, closed): the candidate is cut
// where the run crosses it and continued along the run (on a closed chain, two or more crossings
// make it the loop between them). A candidate qualifies when all count - 1 merges succeeded
// (and there were more than one), when it is closed, or, for an open chain, when it runs from
// the start of the first run to the end of the last; the qualifying candidate with the most
// simple pieces wins, a single simple piece never. When none qualifies, the candidate nearest
// the pick point wins (GeoSeg::DistanceTo), or without a pick point the one with the most pieces;
// earlier candidates win ties.
//
// The result is a new segment (a compound, or the run itself when nothing merged with it); the
// empty segment when there are no runs. The runs are read only. End points are compared with
// gTolerance, boxes are grown by gChordTolerance + gTolerance. Each merge is computed on the
// pieces of the candidate that the run can reach, and candidates take over the merges they share
// with the previous candidate; the result is the one merging whole candidates gives.
GeoSeg GeoVrbMergeRuns(std::span<const GeoSeg> runs, bool closed, const GeoVec3* pickPoint);
