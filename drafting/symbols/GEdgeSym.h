// The workpiece-edge symbol: a right-angle mark whose arms point away from the edge, a leader
// with an arrowhead to the point on the edge, one or two texts, and the "EDGESYM" record.
#pragma once

#include <memory>
#include <string>

#include "drafting/symbols/GSymbol.h"

class GEdgeSym : public GSymbol {
public:
    explicit GEdgeSym(std::string_view name = {});
    GEdgeSym(const GeoAxes& frame, const GeoVec3& leaderPoint, std::string_view val1, std::string_view val2,
             std::string_view name);

    // Both text lines; returns the first when it is not empty, else the second.
    std::string GetTexts(std::string& val1, std::string& val2) const;
    void SetTexts(std::string_view val1, std::string_view val2);
    // 0 texts in the corner of the mark, 4 beyond the horizontal arm, 8 beyond the vertical one.
    int16_t GetAlign() const { return align_; }
    void SetAlign(int16_t align);
    GeoVec3 LeaderPoint() const { return GeoVec3{leaderX_, leaderY_, 0.0}; }
    // The text placement the last layout chose: alignments and the offset from the origin.
    int32_t TextAlignH() const { return textAlignH_; }
    int32_t TextAlignV() const { return textAlignV_; }
    GeoVec3 TextOffset() const { return GeoVec3{offsetX_, offsetY_, 0.0}; }
    const GBox2& EdgeBox() const { return edgeBox_; }

    // ---- Object protocol ---------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    uint32_t SelectableMask() const override { return 3; }
    void UpdateGeometry(GDevice& device) override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // Handle 2 the mark (or its texts), 1 the leader point, 3 the leader line.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void DrawPoints(GDevice& device) override;
    // Bit 2 the origin, bit 1 the leader point, by which of them lie in the window.
    void SelectInRect(SelectionBox& box) override;
    // Handle 1 moves the leader point, 2 the origin; the frame never aligns with a curve.
    void TrackHandle(const GHandleDrag& drag) override;

    // The whole symbol: the frame as the base does, the leader point along with it.
    void Move(const GeoVec3& vector) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // Selected bit (or handle) 1: the leader point only; 2: the origin only; both: the whole.
    void TransformSelected(const TransformRequest& request) override;

    // "EDGESYM": origin, leader point, alignment, texts (escaped) and local height; a turned
    // frame in a key of its own ("angle"), written only when the frame is turned.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

private:
    GEdgeSym(const GEdgeSym& other);
    void TransformLeader(const TransformRequest& request);
    void TransformOrigin(const TransformRequest& request);

    std::string val1_;
    std::string val2_;
    int16_t align_ = 0;
    int32_t textAlignH_ = 0;
    int32_t textAlignV_ = 16;
    float leaderX_ = 0.0f;
    float leaderY_ = 0.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    GBox2 edgeBox_;
};
