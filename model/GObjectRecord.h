// The common record header of the native format: the format version being read, the ids read
// that are to be replaced, the reference positions that follow a header, and the flag code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "kernel/GeoAxes.h"

#include "model/Fwd.h"
#include "model/GRefPos.h"

// The version of the native format that every writer produces. The version of a text being read
// is its read's own (GRecordReadContext::fileVersion).
inline constexpr int32_t kCurrentFileVersion = 2;

// One id read from a record header and the id that replaces it (0 until the document reader
// assigns one). A read keeps its list in its read context (GRecordReadContext::idRemapList).
struct GIdRemapEntry {
    uint64_t oldId = 0;
    uint64_t newId = 0;
};

// The fixed ids a document may carry: 4096 and 4097 (the park position), 4369 (the default
// plane) and 4370 (the default plane's guides group).
bool GIdIsFixed(uint64_t id);
// Whether the object may keep the fixed id it was read with: a park position 4096 and 4097, a
// plane 4369, a plain group 4370. Any other object read with a fixed id (a line with 4369, say)
// is renewed like every other id; which plane of a document keeps 4369 is the document
// reader's choice (the first plane of its model block).
bool GIdIsKeptOnRead(uint64_t id, const GObject& object);
// Ids a file may give an object as they are: not 0 and below 2^63. Others are renewed.
bool GIdIsUsableFromFile(uint64_t id);

// The reference-position count a record may give: larger or smaller counts read no ids.
inline constexpr int32_t kRefPosMaxIds = 16383;

// One reference position after its key "refpos": x and y ("%lf"), z = 0, the id count and that
// many 64-bit hexadecimal ids. A count outside 1..kRefPosMaxIds reads no ids (the entry has
// none) and sizes nothing.
GRefPos GRefPosRead(std::FILE* file);
// Every entry of the list, front first: "\trefpos %16.10f %16.10f %d\n\t", each id as "%llX ",
// a line feed.
void GRefPosListWrite(std::FILE* file, const GRefPosList& list);

// The frame a record gives by its origin and its X and Y axes (GeoAxesFromXY of their
// directions, so that axes of any magnitude give unit axes); nothing when the axes are zero or
// parallel (the sine of their angle at most gTolerance), so that they span no plane and would
// give a frame with zero axes, or when a value is infinite or not a number. Axes that are unit
// vectors at right angles to within 1e-9 (as a frame writes them with ten decimals) are taken
// unchanged, so that the frame writes the same text again.
std::optional<GeoAxes> GFrameFromRecord(const GeoVec3& origin, const GeoVec3& xAxis, const GeoVec3& yAxis);

// The flag code of a header: 100 on, 10 fixed, 1 pickable.
int GObjectFlagCode(uint8_t flags);
