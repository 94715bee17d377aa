// The sector form: the region bounded by an arc and the two radii to its ends (a pie slice).
#pragma once

#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GArcForm.h"

inline constexpr GObjectKind kSectorKind{"#SECTOR", &gTextNameSector};

// The outline is centre -> start -> arc -> end -> centre, counter-clockwise seen from +Z for
// an arc stored about either sense. An arc that is not a circle or is shorter than the fine
// tolerance leaves the stored region as it was.
//
// Handles (code 100 + index, model points): 0 the centre, 1 the start, 2 the end, 3 the arc's
// middle, 4 and 5 the middles of the two radii.
class GSector : public GObjectClass<GSector, GArcForm, kSectorKind> {
public:
    static constexpr int kHandleCount = 6;

    // An empty arc; no outline.
    explicit GSector(std::string_view name);
    // The arc about the centre from the start to the parameter of the end point, turning about
    // the reference normal; built.
    GSector(const GeoVec3& centre, const GeoVec3& start, const GeoVec3& end, const GeoVec3& normal,
            std::string_view name);

    struct Points {
        GeoVec3 centre;
        GeoVec3 start;
        GeoVec3 end;
        GeoVec3 normal;
    };
    Points GetPoints() const;
    // Collinear points give the straight segment from the centre to the start point (which
    // builds no new outline); otherwise the arc as the constructor makes it. Rebuilds.
    void SetPoints(const Points& points);
    // The arc as a record gives it; no rebuild (the reader's clone builds).
    void SetArc(const GeoSeg& segment) { arc = segment; }

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    void Draw(GDevice& device) override;

protected:
    // The centre's point symbol; start and end slide along their radii, the middle turns about
    // and slides towards the centre, the ray middles turn about it.
    void DrawHandleFeedback(GDevice& device) override;
    GSector(const GSector& other);
    friend GObjectClass;
};
