// The regular polygon form: num corners on a circle of the radius about the placement origin,
// the middle of the first side on the local x axis, with one corner treatment for all corners.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/FormGeometry.h"
#include "shapes/GPosForm.h"

inline constexpr GObjectKind kPolygonKind{"#POLYGON", &gTextNamePolygon};

// Corner k lies at the angle pi/num + k 2pi/num. A polygon of fewer than three corners, or of
// a radius within the fine tolerance of 0, has no loops (a negative num included); a num above
// kMaxCreatedCount builds nothing and is reported by CountRefused. A negative radius is kept:
// it is the same polygon turned half a turn.
//
// Handles (code 100 + index, local points): 0 the centre, 1 the middle of the first side,
// 2 the first corner.
class GPolygon : public GObjectClass<GPolygon, GPosForm, kPolygonKind> {
public:
    static constexpr int kHandleCount = 3;

    // Six corners, radius 0, sharp; no outline.
    explicit GPolygon(std::string_view name);
    // Sharp corners; built.
    GPolygon(const GeoAxes& frame, int32_t num, double radius, std::string_view name);

    struct Params {
        int32_t num = 6;
        double radius = 0.0;
        int corner = 0; // the signed three-bit code, -4 ... 3
        double param = 0.0;
    };
    Params GetParams() const;
    // The values as passed, the corner's low two bits. Rebuilds; false when num is above the
    // count cap (no outline).
    bool SetParams(const Params& params);
    // The raw fields as a record stores them; rebuilds.
    bool SetFields(int32_t num, double radius, double param, uint8_t corner);

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int ElementCount() const override { return num; }
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    // The circumscribed and inscribed circles while emphasised, then the form.
    void Draw(GDevice& device) override;
    void Scale(const GeoVec3& centre, double factor) override;

    // The inradius, radius cos(pi/num); 0 for fewer than one corner.
    double Inradius() const;
    double LimitedCornerSize() const;

protected:
    // The origin's point symbol; the side-middle and corner handles turn about and slide towards
    // the centre.
    void DrawHandleFeedback(GDevice& device) override;
    GPolygon(const GPolygon& other);
    friend GObjectClass;
    std::string_view HandleSuffix(int index) const override;

private:
    int32_t num = 6;
    double radius = 0.0;
    double param = 0.0;
    uint8_t corner = 0;
};
