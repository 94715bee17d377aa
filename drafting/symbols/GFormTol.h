// The form-and-position tolerance frame: a row of boxed cells holding the geometric
// characteristic, the tolerance value and up to three datum letters, turned by its right-edge
// handle, and the "FORMTOL" record.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "drafting/symbols/GSymbol.h"

class GFormTol : public GSymbol {
public:
    // Position tolerance 0.1 to datum A at the origin.
    explicit GFormTol(std::string_view name = {});
    // Unit axes at the position; `index` (the letter the caller chose `ref` from) is not kept.
    GFormTol(const GeoVec3& position, int index, std::string_view value, std::string_view ref,
             std::string_view name);

    // 0..13: the characteristics of ISO 1101, drawn as the glyphs 'a'.. of the symbol font.
    int32_t GetType() const { return type_; }
    void SetType(int32_t type);
    const std::string& GetValue() const { return value_; }
    void SetValue(std::string_view value);
    // Datum letters separated by '|'; at most three make cells.
    const std::string& GetRef() const { return ref_; }
    void SetRef(std::string_view ref);

    // The layout (nothing while it is valid): cell centres and ends along the frame, the six
    // handle points. A cell is as wide as its text plus 2H less the width of "0".
    void ComputeCells();
    int CellCount() const { return cellCount_; }
    float Cell(int index) const { return cells_[static_cast<size_t>(index)]; }
    // Handle point 0..5 in frame coordinates: (0,-H), (E,-H), (E,0), (E,H), (0,H), (0,0).
    GeoVec3 FramePoint(int index) const;
    // The length of the frame E.
    float FrameLength() const { return cells_[static_cast<size_t>(cellCount_ - 1)]; }

    // ---- Object protocol ---------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    uint32_t SelectableMask() const override { return 3; }
    void UpdateGeometry(GDevice& device) override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // Handle 2 the rotation handle (middle of the right edge), 3 anything else of the frame.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // The six handle marks; while turning, the arc with two arrowheads about the origin.
    void DrawPoints(GDevice& device) override;
    // Handle 2 turns the frame about its origin toward the drag position.
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;

    // "FORMTOL": position and angle, type, value and datum letters (escaped, always) and the
    // local height.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

private:
    GFormTol(const GFormTol& other) = default;

    int32_t type_ = 9;
    std::string value_ = "0.1";
    std::string ref_ = "A";
    std::array<float, 10> cells_{};
    uint16_t cellCount_ = 4;
    std::array<GVec2f, 6> framePoints_{};
};

// The part of the text before its first '|' (all of it without one); the text keeps only what
// follows that '|' (nothing without one).
std::string SplitAtBar(std::string& text);
