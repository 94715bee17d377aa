// The point list: one object that holds many points (drilling patterns, digitised data), drawn
// as marks, picked and selected point by point, moved one by one or all together.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/GObject.h"
#include "model/GObjectClass.h"
#include "model/GVertexMarks.h"

inline constexpr GObjectKind kPointlistKind{"#POINTLIST", &gTextNamePointlist};

// The points lie in the list's parent frame. Every transform of the list (Move, Mirror, Rotate,
// Scale, TransformByFrame) moves all its points with its reference positions. The selection
// mark is -1 for the whole list and kPointlistPartlySelected when the point marks name the
// selected points; GOF_RIGID makes every drag move all points. pickedPoint: 0 none, 1 every
// point, i + 2 point i.
class GPointlist : public GObjectClass<GPointlist, GObject, kPointlistKind> {
public:
    static constexpr std::string_view kRecordKeyword = "POINTLIST";
    static constexpr uint32_t kPointlistPartlySelected = 0xF0F0F0F0u;

    explicit GPointlist(std::string_view name = {});
    GPointlist(std::span<const GeoVec3> points, std::string_view name);

    const std::vector<GeoVec3>& Points() const { return points; }
    int PointCount() const { return static_cast<int>(points.size()); }
    // New points; the marks are cleared when the count changes and kept otherwise.
    void SetPoints(std::span<const GeoVec3> newPoints);
    bool IsPointMarked(int i) const { return pointMarks.IsSet(i); }
    int32_t PickedPoint() const { return pickedPoint; }
    void SetPickedPoint(int32_t value) { pickedPoint = value; }

    // "num", "fig" (GOF_RIGID) and every point (labelled at every version). A "num" above the
    // points read keeps the points read; below it, the first "num" of them.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    const GPen& GetDefaultPen() const override;
    // The points mapped through the frame, grown by 100 gTolerance (also the cached box); empty
    // when not displayed or without points.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GBox2 GetBox2D() override;
    // The point kinds: the low mask word AND 0xC3E.
    bool MatchesFilter(uint64_t filter) const override;
    // Every point within 0.01 gTolerance of the plane; true without points.
    bool IsFlatIn(const GeoPlane& plane) const override;
    // A marker per point, the marked ones in the selected colour.
    void Draw(GDevice& device) override;
    void Move(const GeoVec3& vector) override;
    // All points when picked as a whole or rigid, else the marked and the picked point.
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformByFrame(const GeoAxes& frame) override;
    // Points nearer than the tolerance (mask bits 0xFFF and 0x8 wanted), each nearer one
    // replacing the farther, with the text of the name, ".ctrl" and the index.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // -1 sets every point mark, 0 clears them, other values leave them.
    void SetSelectionMark(uint32_t bits) override;
    void SelectInRect(SelectionBox& box) override;
    uint32_t SelectableMask() const override { return 0xFFFFFFFFu; }
    uint64_t FilterBits() const override { return 0xFFF; }
    // A new group (the list's name, a new id, its rigid flag) of one point per list point, each
    // with a new id and default name, the list's pen and layer. Null for fewer than two points.
    // The list is not changed; GReplaceByGroup puts the group in its place.
    std::unique_ptr<GObject> ConvertToGroup() override;

protected:
    // The point marks are not copied (all clear), nor is the picked point.
    GPointlist(const GPointlist& other);
    friend GObjectClass;

private:
    // Every point through the function, if the list may move.
    template <class Change> bool ChangeAllPoints(Change change) {
        if (GObjectIsFrozen(this))
            return false;
        for (GeoVec3& point : points)
            change(point);
        return true;
    }

    std::vector<GeoVec3> points;
    GVertexMarks pointMarks;
    int32_t pickedPoint = 0;
};
