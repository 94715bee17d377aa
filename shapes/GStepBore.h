// The stepped bore: a round hole, or a slot between two centres, with an inner and an outer
// radius (a bore with its counterbore). Its children are the two outlines it generates, plain
// arcs and lines that machining sets link to like any contour; the bore itself keeps the
// parameters, regenerates the children from them and offers five handles for editing.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GList.h"
#include "model/GObjectClass.h"

// Handle indices of the characteristic points (a pick stores kFormHandleDrag + index).
enum class StepBoreHandle : int32_t {
    FirstCentre = 0,
    SecondCentre = 1,
    InnerRadius = 2,
    OuterRadius = 3,
    Middle = 4,
};

inline constexpr GObjectKind kStepBoreKind{"#STEPBORE", &gTextNameStepbore};

// Children after Rebuild, for ri and then ra: a round bore has one full circle each; a slot
// has one closed counter-clockwise outline each (line B1-A1, half circle about p1 from A1 to
// A2, line A2-B2, half circle about p2 from B2 to B1, where A and B lie r to the left and
// right of the centre line at p1 and p2). Radii both within the fine tolerance of 0 give no
// children. The children are named like the bore and are never saved: the record holds the
// parameters, and reading rebuilds them.
//
// Transforms move the centres (and Scale the radii) and rebuild; they do nothing on a frozen
// bore (its parent, unless a plane, frozen, or GOF_FIXED or GOF_FOREIGN_PLANE on the bore).
class GStepBore : public GObjectClass<GStepBore, GList, kStepBoreKind> {
public:
    static constexpr int kHandleCount = 5;

    // ri and ra the smaller and the larger of |a| and |b|; a round bore when the centres are
    // equal (gTolerance per coordinate).
    GStepBore(const GeoVec3& first, const GeoVec3& second, double radiusA, double radiusB,
              std::string_view name);
    // A round bore about the point with both radii |radius|.
    GStepBore(const GeoVec3& centre, double radius, std::string_view name);
    // The record factory's bore: both centres at the origin, both radii 0, a slot, collapsed,
    // no children.
    explicit GStepBore(std::string_view name);

    const GeoVec3& FirstCentre() const { return p1; }
    const GeoVec3& SecondCentre() const { return p2; }
    double InnerRadius() const { return ri; }
    double OuterRadius() const { return ra; }
    bool IsRound() const { return hole; }
    int32_t ActiveHandle() const { return activeHandle; }
    void SetActiveHandle(int32_t handle) { activeHandle = handle; }

    // Deletes the children and builds the two outlines from the parameters.
    void Rebuild();
    // With room for five points: p1, p2, the inner and the outer radius point (p2 + r along
    // the direction from p1 to p2; along +X for a round bore) and the middle of the centres;
    // returns 5. With less room nothing is written and the room is returned.
    int GetCharacteristicPoints(std::span<GeoVec3> out) const;

    // "STEPBORE": the header, "x1"/"y1", "x2"/"y2" unless round, "ri", "ra", "hole".
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The header and the keys until the next record; a round bore takes p1 for p2. Then the
    // children are rebuilt.
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The construction guides of the active handle, then the tool values emptied.
    void BuildGuides(GEditGuideContext& context) override;
    // Follows the dragged handle: a centre, a radius (distance to the centre line) or the
    // whole bore (middle handle); nothing unless a handle drag is active.
    void TrackHandle(const GHandleDrag& drag) override;
    // Restores ri <= ra after a radius handle has crossed the other radius.
    void ApplyHandle(const GHandleDrag& drag) override;
    // Any of the curve kind bits 0x1FFFF.
    bool MatchesFilter(uint64_t filter) const override;
    // The outlines in the bore's pen, the centre lines, and the handles when emphasised and no
    // tool runs.
    void Draw(GDevice& device) override;
    void Move(const GeoVec3& vector) override;
    // A move while a handle drag is active leaves the bore where it is.
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // A child hit or a handle within the tolerance makes the bore the hit; a handle hit lies
    // 2 pick units nearer and names the handle (".Länge", ".Radius1", ".Radius2", ".Mitte").
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // In a model: a plain (not rigid) group with the bore's name and a fresh id into which the
    // children move; null, and nothing changed, outside a model. GReplaceByGroup puts the
    // group in the bore's place.
    std::unique_ptr<GObject> ConvertToGroup() override;

protected:
    // The fields copied, the handle cleared, the children regenerated (not copied).
    GStepBore(const GStepBore& other);
    friend GObjectClass;

private:
    // The direction angle of p2 - p1 in the plane; 0 for coincident centres.
    double Direction() const;
    bool IsFrozen() const;
    std::string_view HandleSuffix(int32_t handle) const;

    GeoVec3 p1;
    GeoVec3 p2;
    double ri = 0.0;
    double ra = 0.0;
    bool hole = false;
    int32_t activeHandle = 0;
};
