// The polylobular profile: a rounded star of num equal lobes about the placement origin. Each
// lobe ends in a tip circle that touches the head circle from inside; neighbouring lobes are
// joined by an arc touching both tip circles and the root circle, or by their common straight
// tangent once the root radius reaches its upper limit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GPosForm.h"

inline constexpr GObjectKind kPolylobKind{"#POLYLOB", &gTextNamePolylob};

// Building corrects what cannot be built and stores the corrected values: fewer than two lobes
// become two, a root radius above the root limit becomes the limit, and while neighbouring
// lobes or joining pieces cross, the root radius is raised by 1 % of its distance to the head
// radius (at most 1001 times). A radius within the fine tolerance of 0 gives no loops; a num
// above kMaxCreatedCount builds nothing and is reported by CountRefused.
//
// Handles (code 100 + index, local points): 0 the origin, 1 the root circle midway between two
// lobes, 2 the head point of the first lobe, 3 the junction where the first tip arc ends.
class GPolylob : public GObjectClass<GPolylob, GPosForm, kPolylobKind> {
public:
    static constexpr int kHandleCount = 4;

    // Six lobes, radii 0; no outline.
    explicit GPolylob(std::string_view name);
    // |num| lobes and the absolute values of the radii; built.
    GPolylob(const GeoAxes& frame, int32_t num, double headRadius, double rootRadius, double tipRadius,
             std::string_view name);

    struct Params {
        int32_t num = 6;
        double head = 0.0;
        double root = 0.0;
        double tip = 0.0;
    };
    Params GetParams() const;
    // The values as passed; rebuilds (which may correct num and the root radius). False when
    // num is above the count cap.
    bool SetParams(const Params& params);
    const GeoVec3& JunctionPoint() const { return junction; }
    // The root radius at which the common outer tangent of two neighbouring tip circles
    // crosses the bisector between them: tip + cos(pi/num) (head - tip).
    double RootLimit() const;

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int ElementCount() const override { return num; }
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    // The head and root circles while emphasised, then the form.
    void Draw(GDevice& device) override;
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    // The origin's point symbol; the root and head handles turn about and slide towards the
    // origin.
    void DrawHandleFeedback(GDevice& device) override;
    GPolylob(const GPolylob& other);
    friend GObjectClass;
    std::string_view HandleSuffix(int index) const override;

private:
    int32_t num = 6;
    double tip = 0.0;
    double root = 0.0;
    double head = 0.0;
    GeoVec3 junction;
};
