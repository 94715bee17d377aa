// The surface-roughness symbol: the V of the basic symbol with its long leg and horizontal line,
// the roughness, treatment, allowance and lay texts, the material-removal bar or circle, the
// all-around circle, and the "ROUGHNESS" record.
#pragma once

#include <memory>
#include <string>

#include "drafting/symbols/GSymbol.h"

class GRoughness : public GSymbol {
public:
    // The basic symbol without texts.
    explicit GRoughness(std::string_view name = {});
    GRoughness(const GeoAxes& frame, std::string_view name);

    // ---- Values ------------------------------------------------------------------------------
    // Both lines of the text inside the V; returns the first when it is not empty, else the second.
    std::string GetRaTexts(std::string& ra1, std::string& ra2) const;
    void SetRaTexts(std::string_view ra1, std::string_view ra2);
    // Both lines below the horizontal line, returned the same way.
    std::string GetRzTexts(std::string& rz1, std::string& rz2) const;
    void SetRzTexts(std::string_view rz1, std::string_view rz2);
    const std::string& GetTreat() const { return treat_; }
    void SetTreat(std::string_view treat);
    const std::string& GetAllow() const { return allow_; }
    void SetAllow(std::string_view allow);
    // 0 basic symbol, 1 material removal required (bar), 2 removal not permitted (circle).
    int32_t GetType() const { return type_; }
    void SetType(int32_t type);
    // 0 none, 1..7 the lay glyphs 'A'..'G' of the symbol font.
    int32_t GetTexture() const { return texture_; }
    void SetTexture(int32_t texture);
    bool IsAllAround() const { return (roughFlags_ & kAllAround) != 0; }
    void SetAllAround(bool allAround);
    bool IsTurned() const { return (roughFlags_ & kTurned) != 0; }
    // The values the property dialog edits, the height included.
    bool Equals(const GRoughness& other) const;
    // Turns the symbol by 180 degrees about its origin, its texts turned back to stay readable;
    // returns the flags before.
    uint8_t Turn();

    // The layout: the length of the horizontal line and the upper end of the long leg (model
    // x, y), both refreshed when the symbol is drawn.
    float LineLength() const { return lineLength_; }
    GeoVec3 HandlePoint() const { return GeoVec3{handleX_, handleY_, 0.0}; }

    // ---- Object protocol ---------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    void UpdateGeometry(GDevice& device) override;
    // A square of 80 about the origin.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // Handle 1 the symbol, 2 the upper end of the long leg when that is nearer than the origin.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void DrawPoints(GDevice& device) override;
    // Handle 1 places (and aligns) the symbol and keeps it turned; handle 2 dragged below the
    // surface line turns it.
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;

    // "ROUGHNESS": position and angle, the type, lay, local height and the six texts, each only
    // when set; the all-around circle and the turned state in keys of their own ("around",
    // "turned"), written only when set. Texts are escaped.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

private:
    GRoughness(const GRoughness& other);

    static constexpr uint8_t kAllAround = 0x01;
    static constexpr uint8_t kTurned = 0x02;

    std::string ra1_;
    std::string ra2_;
    std::string treat_;
    std::string rz1_;
    std::string rz2_;
    std::string allow_;
    int32_t texture_ = 0;
    int32_t type_ = 0;
    float handleX_ = 0.0f;
    float handleY_ = 0.0f;
    float lineLength_ = 0.0f;
    uint8_t roughFlags_ = 0;
};

// A unit frame at the point in symbol coordinates; turned by 180 degrees for a turned symbol.
GeoAxes GRoughnessTextFrame(const GeoVec3& point, bool turned);
