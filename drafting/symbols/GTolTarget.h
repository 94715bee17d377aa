// The datum symbol: a letter in a square joined by a leader to a target point on the feature,
// where the leader ends in the filled datum triangle; the leader runs along the feature's normal
// and bends once to meet a square beside that line. And the "TOLTARGET" record.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "drafting/symbols/GSymbol.h"

class GeoGrd;

// A leader direction of this value or more means none: the leader is vertical.
inline constexpr float kTolTargetNoDirection = 10.0f;

class GTolTarget : public GSymbol {
public:
    // Label ' ', direction pi/2, all leader points at the origin.
    explicit GTolTarget(std::string_view name = {});
    // The square at the position, the target point's x and y, the letter; the direction is the
    // normal (tangent x Z) of the segment at the point nearest the target, pi/2 without a valid
    // segment.
    GTolTarget(const GeoSeg& segment, const GeoVec3& target, const GeoVec3& position, char letter,
               std::string_view name);

    // The letter as a one-character text (empty for the letter 0).
    std::string GetLabel() const override;
    // The upper-case form of the text's first character.
    void SetLabel(std::string_view text);
    float Direction() const { return dir_; }
    void SetDirection(float dir);

    // The leader layout (nothing while it is valid): the points after the target, the square's
    // centre as the last one and the square's axes.
    void ComputeLeader();
    int LastPoint() const { return lastPoint_; }
    GeoVec3 LeaderPoint(int index) const;

    // ---- Object protocol ---------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    uint32_t SelectableMask() const override { return 3; }
    void UpdateGeometry(GDevice& device) override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // Handle 2 the square, 3 the leader, 1 the target point (which wins over both near it).
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void DrawPoints(GDevice& device) override;
    // Bit 1 the target point, bit 2 the square, by which of them lie in the window.
    void SelectInRect(SelectionBox& box) override;
    // Handle 1 moves the target (and takes the normal of a curve under it), 2 the square.
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;

    void Move(const GeoVec3& vector) override;
    void Mirror(const GeoGrd& line) override;
    // "No direction" stays none: a turn changes only a real direction.
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformSelected(const TransformRequest& request) override;

    // "TOLTARGET": the square's position, the target point with the direction, the letter
    // (escaped) and the local height.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

private:
    GTolTarget(const GTolTarget& other) = default;
    void SetLeaderPoint(int index, const GeoVec3& point);
    // Applies the change to the leader points 0 to the last one.
    template <class Change> void ChangeLeaderPoints(const Change& change);
    // The frame of the square: at the last leader point with the symbol's axes.
    GeoAxes SquareFrame() const;

    char label_ = ' ';
    float dir_ = 1.5707964f;
    uint16_t lastPoint_ = 2;
    std::array<GVec2f, 4> leader_{};
};

// The bend of the leader line L (through the target along the direction) toward the square at
// O: of the crossings A (with the horizontal through O) and B (with the vertical), the one on
// the same side of the target as O, the nearer of two such; an undefined one gives the other.
GeoVec3 GTolTargetKneePoint(const GeoGrd& leaderLine, const GeoVec3& origin, const GeoVec3& a,
                            const GeoVec3& b);
