// The hole line: num round holes of radius rad evenly spaced from a first centre p1 to a last
// centre p2 in model coordinates; with `cent` the handle drags keep the pattern centred on the
// middle of the two points.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GTwoPointForm.h"

inline constexpr GObjectKind kHoleLineKind{"#HOLELINE", &gTextNameHoleline};

// Holes that stay apart are separate loops, touching ones are united; coincident end points
// give one hole. num 0 or a hole radius within the fine tolerance of 0 gives no loops; a num
// above kMaxCreatedCount builds nothing and is reported by CountRefused.
//
// Handles (code 100 + index, model points): 0 p1, 1 p2, 2 a point of the first hole's circle,
// 3 a point of the last hole's circle, 4 the middle (only with `cent`).
class GHoleLine : public GObjectClass<GHoleLine, GTwoPointForm, kHoleLineKind> {
public:
    // Points at the origin, everything 0; no outline.
    explicit GHoleLine(std::string_view name);
    // num gFormDefaultCount, not centred; built.
    GHoleLine(const GeoVec3& firstCentre, const GeoVec3& lastCentre, double holeRadius,
              std::string_view name);

    struct Params {
        GeoVec3 p1;
        GeoVec3 p2;
        uint32_t num = 0;
        double rad = 0.0;
        bool cent = false;
    };
    Params GetParams() const;
    // The values as passed; rebuilds. False when num is above the count cap.
    bool SetParams(const Params& params);

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int ElementCount() const override { return static_cast<int>(num); }
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    void Draw(GDevice& device) override;
    // The line through the centres and a cross line through every hole centre.
    void ConstructionLines(GDevice& device);

protected:
    // An end turns about and slides along the other end; a hole's circle point slides away from
    // its hole centre.
    void DrawHandleFeedback(GDevice& device) override;
    GHoleLine(const GHoleLine& other);
    friend GObjectClass;
    void ScaleSizes(double factor) override;
    std::string_view HandleSuffix(int index) const override;

private:
    // The unit direction from p1 to p2 (x when they coincide).
    GeoVec3 Direction() const;

    bool cent = false;
    double rad = 0.0;
    uint32_t num = 0;
};
