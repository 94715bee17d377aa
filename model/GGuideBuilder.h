// The automatic construction guides: the guides the modeler places along a snapped curve and
// at the input point, and the history of the last two guide lines that the angle-bisector
// guides are built from. The modeler owns the guide list and the history; these functions only
// fill the list.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "model/Fwd.h"

class GGuideList;

// What the guide rules read of a pick hit: its point, the snapped segment, the snap kind and
// its secondary value, the object hit, the piece code of a circle hit (0 the curve, 1 a
// quadrant point, 2 the centre) and the hit's info text.
struct GGuideHit {
    GeoVec3 point = gUndefinedPoint;
    GeoSeg segment;
    uint64_t snapKind = 0;
    int32_t secondary = 0;
    const GObject* object = nullptr;
    int32_t pieceCode = 0;
    std::string infoText;

    // The parts a pick hit carries; secondary value and piece code 0.
    static GGuideHit FromPickHit(const PickHit& hit);
};

// The last two straight lines along which guides were placed for snapped curves, and how many
// were recorded since the guides were last deleted.
class GGuideHistory {
public:
    // The newer line moves into the older slot (once there is one), the new line becomes the
    // newer one.
    void Record(const GeoGrd& line);
    void Clear() { count_ = 0; }
    int Count() const { return count_; }
    const GeoGrd& Newer() const { return newer_; }
    const GeoGrd& Older() const { return older_; }

private:
    GeoGrd older_;
    GeoGrd newer_;
    int count_ = 0;
};

// A straight guide named "X" along (1, 0, 0), then one named "Y" along (0, 1, 0), through the
// point.
void GGuideAddCross(GGuideList& list, const GeoVec3& point);
// For a straight curve: a straight guide through its start along its tangent; for a circle: a
// circle guide of its radius about its centre; nothing for other curves.
void GGuideAddFromCurve(GGuideList& list, const GeoSeg& segment, const std::string& name);
// The guides along the curve of a hit: along a straight piece, around a circular one, along the
// tangent of another curve, with the perpendicular for end and middle snaps, the axes through a
// circle's quadrant snaps and through the origin of a plane hit. Straight guide lines are
// recorded in the history.
void GGuideAddForSnappedCurve(GGuideList& list, GGuideHistory& history, const GGuideHit& hit);
// The guides at the input point: the two angle bisectors where the last two recorded lines
// cross at the point; else by the snap kind the tangent, perpendicular and circle guides of the
// curve under the point, the guides through a Bezier curve's control points, or the axes.
void GGuideAddAtInput(GGuideList& list, const GGuideHistory& history, const GGuideHit& hit);
