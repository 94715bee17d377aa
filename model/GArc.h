// The circular arc or full circle object, editable by its start, end and middle point.
#pragma once

#include <string_view>

#include "model/GObjectClass.h"
#include "model/GSegment.h"

inline constexpr GObjectKind kArcKind{"#ARC", &gTextNameArc};

// Handles: bit 1 the start point, bit 2 the end point, bit 4 the middle point (the point at
// (t0 + t1) / 2) (SelectableMask 7); the pick mark uses the same numbers, 3 for the arc as a
// whole. Besides the cached box an arc keeps a centre box: the box of the last GetBoxIn
// extended by the centre, which GetCachedBox answers and the window selection tests.
class GArc : public GObjectClass<GArc, GSegment, kArcKind> {
public:
    GArc(const GeoSeg& segment, std::string_view name);
    GArc(GeoSeg&& segment, std::string_view name);

    // The exact box in the frame (the end points and every axis-extreme point the arc passes;
    // also the cached box); the centre box becomes it extended by the centre mapped through the
    // frame. Empty when not displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // The end points plus every axis-extreme point (centre +- r along X and Y) that lies on the
    // arc; no margin, not stored.
    GBox2 GetBox2D() override;
    // The closed-curve bit 0x200000 for a full circle, or any of the bits 0x2FFF.
    bool MatchesFilter(uint64_t filter) const override;
    // The curve, then for a markable arc: all handle markers when emphasised, else markers at
    // the marked end points of an open arc.
    void Draw(GDevice& device) override;
    // The centre box: the markers of an emphasised arc stand on the arc and at its centre.
    std::optional<GBox2> DrawnBox() const override { return GetCachedBox(); }
    bool DrawsPenAndMarkersAlone() const override { return true; }
    // Unless emphasised, or open with an end selected.
    bool DrawsPenAlone() const override;
    // Markers at the start point and the centre, and for an open arc at the end and middle
    // points, filled with the background colour.
    void DrawPoints(GDevice& device) override;
    // Start handle: a new arc from the moved start that arrives at the end with the old end
    // tangent (a full circle stays a full circle about its centre). End handle: a new arc that
    // leaves the start with the old start tangent. Middle handle: the arc through both ends
    // and the middle point moved by the request. Several handles: the whole arc. A drag that gives no valid
    // arc leaves the arc unchanged.
    void TransformSelected(const TransformRequest& request) override;
    // Marks the end points in the window (not the start of a full circle), all handles when
    // both ends of an open arc or its whole centre box lie in it.
    void SelectInRect(SelectionBox& box) override;
    // "ARC": centre, start point, length and sense about +Z.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    uint32_t SelectableMask() const override { return 7; }
    uint64_t FilterBits() const override { return 0x2000; }
    GBox2 GetCachedBox() const override { return centreBox; }
    GBox2 StoreBox(const GBox2& box) override;
    // The region of the segment; a full circle always gives a counter-clockwise outer loop.
    const GeoBer& GetRegion(GeoBer& buffer) const override;
    using GObject::GetRegion;

protected:
    // The centre box is not copied.
    GArc(const GArc& other);
    friend GObjectClass;

private:
    GBox2 centreBox;
};
