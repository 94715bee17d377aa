// Pieces that the cutting sets share: the program a set writes into, the objects its children
// stand for, the opening lines of the code of the sets without a tool library, the feeds it cuts with, its
// marker drawing and the record lines of its marker position and flags.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cnc/CncTexts.h"
#include "cnc/GCNCRecordFields.h"
#include "cnc/GCNCSet.h"
#include "model/LocalizedText.h"

class GDevice;

// A feed a machine can cut with: defined and above the fine tolerance. An undefined feed writes
// no F word and a zero one "F0"; either leaves the cut without a feed.
bool GCNCFeedUsable(double feed);

// The travel heights every cutting set needs above the material top (z = 0), where a travel at or
// below it would run the tool through uncut stock: the set's retract height and the safety height
// of the configuration. Appends the text of each height that is not above the top to `refusals`.
void GCNCAddTravelHeightRefusals(double retractHeight, std::vector<std::string>& refusals);

// Writes each of the set's refusals as an error line of the program. True when there was one: the
// set is refused and writes no motion at all (no tool change, no process or relay, no retract).
bool GCNCSetRefuses(GCNCSet& set, GCNCCode& list, std::span<const std::string> refusals);

// The program handed over when there is one, else that of the CNC model container holding the
// set; null when there is neither.
GCNCCode* GCNCSetProgramOf(const GCNCSet& set, GCNCCode* handedOver);

// The opening of a set's code: the set's tab copies refilled, a "Transformation " comment and the
// emitter's frame taken over when the set's frame differs from it, and a comment with the set's
// name.
void GCNCSetOpenCode(GCNCSet& set, GCNCCode& list);

// The object that a child stands for: a link's final target (null for a dangling link). A group
// that is no unit (with `intoUnits` any group, the set itself included) is not cut as a whole:
// each of its children goes through the set's GenerateForObject (until the user aborts), and the
// answer is null. An operator whose last evaluation gave no result (still modified after
// UpdateForOutput) is not cut either: a warning line names it, and the answer is null.
GObject* GCNCSetObjectToCut(GCNCSet& set, GCNCCode& list, GObject& object, bool intoUnits = false);

// A text of strokes (an object drawn for export whose text-kind filter bit is set and which is
// no area: a single-stroke text) is cut along its strokes: its output is collected on a group
// device as polylines, and each goes through the set's GenerateForObject. False for any other
// object, which is left to the caller.
bool GCNCSetCutAlongStrokes(GCNCSet& set, GCNCCode& list, GObject& target);

// Makes the feeds of the parameter block in effect those of the set (XY and Z, either may be
// undefined) with a parameter-block line, when they differ from it; the line or null.
GCNCCodeLine* GCNCSetApplyFeeds(GCNCCode& list, double feedXY, double feedZ);

// A straight line of marker points.
using GCNCMarkerLine = std::pair<GeoVec3, GeoVec3>;
// The set's marker, 0.7 device marker units large (the size is kept as the marker's scale),
// with the set's pen: one polyline and single lines, in marker units. Only for a set that is on
// and shown, and not for printing or export.
void GCNCSetDrawMarker(GCNCSet& set, GDevice& device, std::span<const GeoVec3> polyline,
                       std::span<const GCNCMarkerLine> lines);

// The fields that open every set's keyword record: the marker's "cx" and "cy", "rigid" and
// "topology".
std::span<const GCNCRecordField<GCNCSet>> GCNCSetHeadFields();
// The lines of those fields.
void GCNCSetWriteRecordHead(const GCNCSet& set, std::FILE* file);
// Before the head's keys are read: the marker at the origin (a record without "cx" or "cy" puts
// it there).
void GCNCSetBeginRecordHead(GCNCSet& set);
// Reads the value of one of the head's keys; false for any other key.
bool GCNCSetReadRecordHeadKey(GCNCSet& set, std::FILE* file, const std::string& key);

// The number of passes a record may give: 1 to this. A pass count outside it is not read.
inline constexpr uint32_t kCNCMaxPasses = 10000;
