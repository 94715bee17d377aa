// The straight line object between two points, editable by its two end points.
#pragma once

#include <string_view>

#include "model/GObjectClass.h"
#include "model/GSegment.h"

inline constexpr GObjectKind kLineKind{"#LINE", &gTextNameLine};

// Handles: bit 1 the start point, bit 2 the end point (SelectableMask 3); the pick mark uses
// the same numbers, 3 for the line as a whole. A line is never filled.
class GLine : public GObjectClass<GLine, GSegment, kLineKind> {
public:
    // The segment from p to q, [0, |q - p|].
    GLine(const GeoVec3& p, const GeoVec3& q, std::string_view name);
    GLine(const GeoSeg& segment, std::string_view name);
    GLine(GeoSeg&& segment, std::string_view name);

    // The box of the two end points (grown by 100 gTolerance), when displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // The box of the two end points, no margin.
    GBox2 GetBox2D() override;
    // Any of the bits 0x1FFF.
    bool MatchesFilter(uint64_t filter) const override;
    // The line, then for a markable line markers (filled with the background colour) at the
    // marked end points, or at both when emphasised.
    void Draw(GDevice& device) override;
    // The line and the markers at its ends.
    std::optional<GBox2> DrawnBox() const override { return GetCachedBox(); }
    bool DrawsPenAndMarkersAlone() const override { return true; }
    // Unless emphasised or with an end selected.
    bool DrawsPenAlone() const override;
    // Moves the dragged end point (the other stays), or the whole line when both are dragged;
    // nothing, not even the modified mark, when neither is.
    void TransformSelected(const TransformRequest& request) override;
    // Marks the end points that lie in the window: bit 1 the start, bit 2 the end.
    void SelectInRect(SelectionBox& box) override;
    // "LINE": the two end points (x and y; a z read defaults to 0).
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    uint32_t SelectableMask() const override { return 3; }
    uint64_t FilterBits() const override { return 0x1000; }

protected:
    GLine(const GLine& other) = default;
    friend GObjectClass;
};
