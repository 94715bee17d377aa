// The hole circle: num round holes of radius rad whose centres lie evenly on a pitch circle of
// radius pitrad about the placement origin, hole 0 on the local x axis.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GRadialPattern.h"

inline constexpr GObjectKind kHoleCircleKind{"#HOLECIRCLE", &gTextNameHolecirc};

// Holes that stay apart are separate loops; touching or overlapping holes are united (into a
// ring with a hole in the middle when they close round). num 0 or a hole radius within the fine
// tolerance of 0 gives no loops; a num above kMaxCreatedCount builds nothing and is reported by
// CountRefused.
//
// Handles (code 100 + index, local points): 0 the centre, 1 the centre of hole 0, 2 the point
// of hole 0's circle at 45 degrees.
class GHoleCircle : public GObjectClass<GHoleCircle, GRadialPattern, kHoleCircleKind> {
public:
    static constexpr int kHandleCount = 3;

    // Everything 0; no outline.
    explicit GHoleCircle(std::string_view name);
    // num gFormDefaultCount, the radii as given; built.
    GHoleCircle(const GeoAxes& frame, double pitchRadius, double holeRadius, std::string_view name);

    struct Params {
        double pitrad = 0.0;
        uint32_t num = 0;
        double rad = 0.0;
    };
    Params GetParams() const;
    // The values as passed; rebuilds. False when num is above the count cap.
    bool SetParams(const Params& params);

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // The pitch circle and a radial line through every hole centre, in the centre-line pen.
    void ConstructionLines(GDevice& device) override;

protected:
    // The centre's point symbol for the centre handle; hole 0's centre turns about and slides
    // away from the centre, its circle point slides away from hole 0's centre.
    void DrawHandleFeedback(GDevice& device) override;
    GHoleCircle(const GHoleCircle& other);
    friend GObjectClass;

private:
    double pitrad = 0.0;
    double rad = 0.0;
};
