// The single-point object of a model, the base of the machining origin, the park position and
// machining points.
#pragma once

#include <string_view>

#include "model/GObject.h"
#include "model/GObjectClass.h"

inline constexpr GObjectKind kPointKind{"#POINT", &gTextNamePoint};

// `point` lies in the coordinates of the point's parent frame. Transforms change nothing, and
// mark nothing modified, while the point is frozen (GObjectIsFrozen).
class GPoint : public GObjectClass<GPoint, GObject, kPointKind> {
public:
    GPoint(const GeoVec3& point, std::string_view name);

    GeoVec3 GetPoint() const { return point; }
    // Stores the position; marks nothing modified.
    void SetPoint(const GeoVec3& position) {
        point = position;
        MarkChanged();
    }

    // "POINT": the header, then "\tpx %16.10f py %16.10f pz %16.10f\n" (the compact row
    // "\t%16.10f %16.10f %16.10f\n" while an old version is written).
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    const GPen& GetDefaultPen() const override;
    // The point mapped through the frame as a box of no extent (stored as the cached box);
    // empty when not displayed.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GBox2 GetBox2D() override;
    // The point kinds: the low mask word AND 0xC3E.
    bool MatchesFilter(uint64_t filter) const override;
    bool IsFlatIn(const GeoPlane& plane) const override;
    // A vertex mark in the effective pen (left installed).
    void Draw(GDevice& device) override;
    // The point's mark.
    std::optional<GBox2> DrawnBox() const override { return GetCachedBox(); }
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    // Reflects the point in the vertical plane through the line, only below a drawing plane;
    // marked modified in either case.
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // Hit when the point lies nearer than 1.1 tolerance to the pick line and the record asks
    // for points (mask bit 0x800); the hit counts three catch radii nearer.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void SelectInRect(SelectionBox& box) override;

protected:
    GPoint(const GPoint& other) = default;
    friend GObjectClass;
    // Shared by the transforms: false (nothing happens) while the point is frozen.
    bool IsMovable() const { return !GObjectIsFrozen(this); }
    // The tests of Pick before the distance: the record asks for points, displayed, shown.
    bool IsPointPickable(const PickHit& record) const;
    // The box of the point mapped through the frame, grown by the margin (a mark's size on the
    // device, so the box follows the view), stored and returned; empty when not displayed.
    GBox2 PointBoxIn(const GeoAxes& frame, double margin);

    GeoVec3 point;
};

inline constexpr uint64_t kPointFilterBits = 0xC3E;
inline constexpr uint64_t kPickPointsBit = 0x800;
