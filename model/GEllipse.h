// The ellipse or elliptical arc object: a curve object on an ellipse curve that shows its
// centre and axis vertices and moves only as a whole.
#pragma once

#include <string_view>

#include "model/GObjectClass.h"
#include "model/GSegment.h"

inline constexpr GObjectKind kEllipseKind{"#ELLIPSE", &gTextNameEllipse};

// Handles: bit 1 the start point, bit 2 the end point (SelectableMask 3); the pick mark uses
// the same numbers, 3 for the curve as a whole. Every drag moves the whole curve. Besides the
// cached box an ellipse keeps a centre box: the box of the last GetBoxIn extended by the
// centre, which GetCachedBox answers and the window selection tests.
class GEllipse : public GObjectClass<GEllipse, GSegment, kEllipseKind> {
public:
    static constexpr std::string_view kRecordKeyword = "ELLIPSE";

    GEllipse(const GeoSeg& segment, std::string_view name);

    // The direction angle in the XY plane (radians) of the axis with the larger semi-axis; 0
    // when the curve is not an ellipse.
    double MajorAxisAngle() const;
    GeoVec3 Centre() const { return segment.Center(); }

    // The labelled body: centre, angle of the first axis, semi-axes, the start and end
    // parameters as GeoSegMakeEllipseArcXY takes them and the sense (-1 clockwise about +Z);
    // an offset curve adds its offset distance "d". Older versions read the compact row.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The box in the frame (also the cached box); the centre box becomes it extended by the
    // centre mapped through the frame. Empty when not displayed.
    // An ellipse's box is exact (a parallel curve's is sampled).
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GBox2 GetBox2D() override;
    // The closed-curve bit 0x200000 for a full ellipse, or any of the bits 0x4FFF.
    bool MatchesFilter(uint64_t filter) const override;
    // The curve, then for a markable, emphasised ellipse its handle markers.
    void Draw(GDevice& device) override;
    // The centre box: the markers of an emphasised ellipse stand on the curve and at its centre.
    std::optional<GBox2> DrawnBox() const override { return GetCachedBox(); }
    bool DrawsPenAndMarkersAlone() const override { return true; }
    // Unless emphasised.
    bool DrawsPenAlone() const override;
    // Markers at the ends of an open arc, at the centre and at those axis vertices that lie on
    // the curve, filled with the background colour.
    void DrawPoints(GDevice& device) override;
    // Marks the end points of an open arc that lie in the window; both bits when the whole
    // centre box does.
    void SelectInRect(SelectionBox& box) override;
    uint32_t SelectableMask() const override { return 3; }
    uint64_t FilterBits() const override { return 0x4000; }
    GBox2 GetCachedBox() const override { return centreBox; }
    GBox2 StoreBox(const GBox2& box) override;
    // An open arc: the region of its segment. A closed ellipse: its lines-and-arcs fit within
    // gArcFitTolerance as one counter-clockwise loop (every fitted piece is kept).
    const GeoBer& GetRegion(GeoBer& buffer) const override;
    using GObject::GetRegion;

protected:
    // The centre box is not copied.
    GEllipse(const GEllipse& other);
    friend GObjectClass;

private:
    GBox2 centreBox;
};
