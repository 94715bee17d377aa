// The note with leader: an open polyline of up to 32 points in the XY plane of its frame, with
// an end mark at its first and one at its last point. It carries no text; the note's text is a
// text object of its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "drafting/dimensions/DimText.h"
#include "kernel/GeoVec3.h"
#include "model/GObject.h"

// The most points a note keeps through a file; the note tool ends a leader well before.
inline constexpr int32_t kNoteMaxPoints = 32;

// Draws the leader: the polyline through the points (z 0) and, for at least two points, the
// first mark at point 0 pointing away from point 1 and the last mark at the last point pointing
// away from the one before. Mark type 0 (or an unknown type) draws no mark.
void GDimNoteDrawLeader(GDevice& device, std::span<const GeoVec3> points, int mark1, double size1, int mark2,
                        double size2);

class GDimNote : public GObject {
public:
    // Empty name, no points, both end styles from the options (the record factory's note).
    GDimNote();
    // The points (z is dropped) with the name; the last end has no mark.
    GDimNote(std::span<const GeoVec3> points, std::string_view name);
    GDimNote(const GDimNote& other);
    GDimNote& operator=(const GDimNote&) = delete;

    std::unique_ptr<GObject> Clone() const override { return std::make_unique<GDimNote>(*this); }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // "DIMNOTE": the count, both marks with their sizes, the local flag and every point.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // A count outside 0..32 is reported and sizes nothing: the note keeps the points read, at
    // most 32.
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    const GPen& GetDefaultPen() const override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    void BuildGuides(GEditGuideContext& context) override;
    bool MatchesFilter(uint64_t filter) const override;
    bool IsFlatIn(const GeoPlane& plane) const override;
    void Draw(GDevice& device) override;
    // The leader and its end marks without point marks: what exports and plots receive.
    void Output(GDevice& device) override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::DrawnForExport); }
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void SelectInRect(SelectionBox& box) override;
    // One bit per point and one more; all 32 bits from 31 points on.
    uint32_t SelectableMask() const override;
    uint64_t FilterBits() const override { return 0x2000000; }

    std::span<const GeoVec3> Points() const { return points_; }
    int32_t PointCount() const { return static_cast<int32_t>(points_.size()); }
    const DimStyle& FirstEnd() const { return style1_; }
    const DimStyle& LastEnd() const { return style2_; }
    void SetFirstEnd(const DimStyle& style);
    void SetLastEnd(const DimStyle& style);
    bool IsLocal() const { return local_; }
    void SetLocal(bool local);
    uint32_t HandleBits() const { return handleBits_; }

private:
    bool IsTransformBlocked() const;
    // Bits of the points a transform of the selection reaches.
    uint32_t TransformBits() const;

    uint32_t handleBits_ = 0;
    std::vector<GeoVec3> points_; // z 0
    bool local_ = false;
    DimStyle style1_;
    DimStyle style2_;
};
