// The records that carry the cursor between the view, the modeler and the interactive tools:
// the running tool's labelled values, the input point a tool callback receives, the hover
// candidate lines, and the compact result of an object's snap search.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "model/GInteraction.h"

class GKernova;

// Up to four labelled numbers of the running tool (fields 1 to 4, stored at index 0 to 3).
// lock: 0 (or below) the value follows the mouse, 1 fixed by the user, 2 always fixed.
// label: empty marks a field not in use. valueKind: 0 a whole number (stored rounded and
// without sign), 1 a size (stored without sign), -1 any number.
// One field of the running tool's values, as a starter offers it.
struct ToolValueField {
    int32_t lock = 0;
    std::string label;
    int32_t kind = -1;
    double value = 0.0;
};

struct ToolValues {
    static constexpr int kFieldCount = 4;
    // The starters' convention for a field not in use.
    static constexpr double kUnusedValue = 1e8;

    std::array<int32_t, kFieldCount> lock{0, 0, 0, 0};
    std::array<std::string, kFieldCount> label;
    std::array<double, kFieldCount> value{0.0, 0.0, 0.0, 0.0};
    std::array<int32_t, kFieldCount> valueKind{-1, -1, -1, -1};

    // Four unused fields: lock 0, empty label, kind -1, value 1e8.
    static ToolValues Empty();
    // The given fields from field 1 on; the rest unused as in Empty (at most four are taken).
    static ToolValues Make(std::initializer_list<ToolValueField> fields);
    void Assign(const ToolValues& other) { *this = other; }
    void CopyFrom(const ToolValues& other) { *this = other; }
    // Takes the locks of the edited record; every field that is then not free takes the edited
    // value normalised by this record's kind. Labels, kinds and the values of free fields stay.
    void StoreEntered(const ToolValues& edited);
    // Field 1..4: sets the value only while the field is free (a mouse-driven update must not
    // overwrite a value the user fixed). Other field numbers do nothing.
    void SetFreeValue(double newValue, int field);
    bool IsFree(int field) const { return lock[static_cast<size_t>(field - 1)] <= 0; }
};

// The value a tool callback receives, built from one pick hit. Objects are passed by id: a
// tool looks them up with GKernova::FindObjectById, so an input point kept across an undo or a
// regeneration never points at a deleted object.
struct InputPoint {
    GKernova* modeler = nullptr; // not owned
    double catchRadius = 10.0;
    double distance = 1e8;
    uint64_t snapKind = 0;
    uint64_t objectId = 0;
    uint64_t secondObjectId = 0;
    uint64_t firstReferenceId = 0;
    uint64_t secondReferenceId = 0;
    uint64_t segmentObjectId = 0;
    GeoVec3 cursorPoint;
    GeoVec3 planePoint = gUndefinedPoint;
    GeoVec3 position = gUndefinedPoint; // the snapped point
    GeoVec3 direction;                  // zero: none
    int16_t referenceCurveMode = 0;
    int16_t dragSnapState = 0;
    // The position was typed in the coordinate entry (exact, with its z), not picked.
    bool typed = false;
    GeoSeg segment;
    GeoSeg secondSegment;
    GeoAxes frame;
    ToolValues values;
    std::string objectName;
    std::string infoText;

    // The default input point with the position set.
    static InputPoint InputPointAt(const GeoVec3& point);
    // Copies the hit; a hit without a valid segment on a unit list takes the list's whole
    // contour (the same for the second object). `modeler` stays empty.
    static InputPoint FromHit(const PickHit& hit);
    // Re-expresses the points, the direction and both segments, now given in `frame` (the
    // record's own field), in the local coordinates of `target`. The frame field itself is not
    // changed. Undefined points stay undefined.
    InputPoint& ToFrame(const GeoAxes& target);
    void Assign(const InputPoint& other) { *this = other; }
};

// The candidate lines shown when the user asks which object lies under the cursor.
struct HoverInfo {
    static constexpr int kMaxLines = 10;

    int32_t lineCount = 0;
    std::vector<std::string> lines;
    int32_t chosenIndex = -1;
    bool hasLines = false;
    GeoVec3 position = gUndefinedPoint;

    // No lines, nothing chosen; the position stays.
    void Clear();
    // The first line of the info text of every hit that has one, head first, at most ten; the
    // position is the head's point when there are lines.
    void Collect(const std::vector<PickHit>& hits);
    // Marks the line under the mouse: index when -1 <= index < lineCount, else -1.
    void Select(int index);
};

// SnapResult (GInteraction.h) taken from a hit: found, and the hit's distance, kind, point,
// segment and object. The default result for no hit.
SnapResult SnapResultFromHit(const PickHit* hit);
