// The chains of contour-parallel clearing: the loops of a tool-centre region offset inward step
// by step, gathered into sequences of nested loops, each cut in one go from its deepest loop
// back to its first (from the middle of the pocket toward a wall or an island), and the order
// in which the sequences are cut.
#pragma once

#include <memory>
#include <vector>

#include "cnc/CNCPassSequence.h"
#include "kernel/GeoBer.h"

using CNCOffsetSeqList = std::vector<std::unique_ptr<GCNCOffsetSeq>>;

// A new sequence holding the loop, appended to the list.
GCNCOffsetSeq& CNCNewOffsetSequence(CNCOffsetSeqList& list, const GeoSeg& loop, int tag);

// Offsets the region again and again by `step` (less the tolerance) toward the material until
// nothing is left, and attaches the loops of every offset to the sequences of the list. The
// work runs from a stack, not by recursion, and stops at the depth after which no offset of
// the region can be left (its box's diagonal over the step), or at an abort. A step that cannot
// advance (undefined, or not longer than the tolerance) offsets nothing.
void CNCBuildOffsetTree(const GeoBer& region, CNCOffsetSeqList& list, double step, int level);

// Attaches the loops of one offset region: a counter-clockwise loop continues the last
// counter-clockwise sequence whose reference loop holds it, a clockwise loop the last clockwise
// sequence whose reference loop it holds. Where several loops would continue one sequence, the
// first does and the others start sequences of their own, as does every loop without a match.
void CNCAttachOffsetLoops(CNCOffsetSeqList& list, const GeoBer& region, int level);

// Sets the start points of every non-empty sequence (GCNCOffsetSeq::SetStartPoints) and moves
// it to `to`; empty ones are dropped.
void CNCFinishOffsetSequences(CNCOffsetSeqList& from, CNCOffsetSeqList& to);

// Splits every sequence (the parts split off included) wherever a loop starts more than maxGap
// from the start of the loop before it.
void CNCSplitOffsetSequences(CNCOffsetSeqList& list, double maxGap);

// The start of `a` lies strictly inside the reference loop of `b` (taken counter-clockwise).
bool CNCSequenceStartsInside(const GCNCOffsetSeq& a, const GCNCOffsetSeq& b);

// Moves every sequence that starts inside another into that one's nested list, at every level.
void CNCNestOffsetSequences(CNCOffsetSeqList& list);

// Orders the list by nearest start: from the position, the sequence starting nearest (the first
// of equals), then from its end the nearest of the rest, and so on. The position becomes the
// end of the last one.
void CNCOrderByNearestStart(CNCOffsetSeqList& list, GeoVec3& position);

// The cutting order of a sequence and its nested ones, appended to `out`: the nested
// counter-clockwise sequences (ordered by nearest start), the sequence itself, then the nested
// clockwise ones (the islands inside it).
void CNCFlattenOffsetSequences(std::unique_ptr<GCNCOffsetSeq> sequence, CNCOffsetSeqList& out,
                               GeoVec3& position);

// The sequences of contour-parallel clearing of a tool-centre region in cutting order, from the
// position (the tool's, or the origin).
CNCOffsetSeqList CNCOffsetSequencesInCuttingOrder(const GeoBer& region, double step, GeoVec3 position);
