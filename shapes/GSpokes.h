// The spokes form: the windows between num spokes that run radially from an inner radius ri to
// an outer radius ra about the placement origin, spoke 0 centred on the local x axis. Each
// window is bounded by the edges of two neighbouring spokes and by arcs on the two radii, its
// corners rounded by rad. Subtracting the form from a disc leaves hub, spokes and rim.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/FormLimits.h"
#include "shapes/GRadialPattern.h"

inline constexpr GObjectKind kSpokesKind{"#SPOKES", &gTextNameSpokes};

// The widths wi (at ri) and wa (at ra) are sizes as stored; the build uses each limited to
// 0 ... 2 r sin(pi / max(num, 2)), the width at which neighbouring spokes touch (for one or two
// spokes: the diameter), so every corner is a real point. Spokes that touch close the window
// at that end in the point where the two spoke edges meet. A form with num 0, an outer radius
// within the fine tolerance of 0, or windows closed at both ends has no loops; a num above
// kMaxCreatedCount builds nothing and is reported by CountRefused.
//
// Handles (code 100 + index, local points): 0 the centre, 1 the inner and 2 the outer corner of
// spoke 0's +y edge, 3 the middle of spoke 0's axis, 4 the middle of the first window.
class GSpokes : public GObjectClass<GSpokes, GRadialPattern, kSpokesKind> {
public:
    static constexpr int kHandleCount = 5;

    // num 0, lengths 0; no outline.
    explicit GSpokes(std::string_view name);
    // num gFormDefaultCount; ri and ra the smaller and larger of |r1| and |r2|, the other sizes
    // their absolute values; built.
    GSpokes(const GeoAxes& frame, double r1, double r2, double wi, double wa, double rad,
            std::string_view name);

    struct Params {
        uint32_t num = 0;
        double ri = 0.0;
        double ra = 0.0;
        double wi = 0.0;
        double wa = 0.0;
        double rad = 0.0;
    };
    Params GetParams() const;
    // num as passed; ri, ra ordered absolute values of the two radii; |wi|, |wa|, |rad|.
    // Rebuilds; false when num is above the count cap.
    bool SetParams(const Params& params);

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // The form's pick (handles), then the hub and rim circles: near one of them the form is hit
    // on the circle, at a spoke's pitch point when one is near (".pitch", else ".on").
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // The circles of radius ri and ra and a radial line through every spoke, in the centre-line
    // pen.
    void ConstructionLines(GDevice& device) override;

    // The width used for the build at the radius: |width| limited to where neighbours touch.
    double LimitedWidth(double width, double radius) const;

protected:
    // The centre's point symbol for the centre handle; the spoke corners turn about and slide
    // towards the centre, the spoke and window middles turn about it.
    void DrawHandleFeedback(GDevice& device) override;
    GSpokes(const GSpokes& other);
    friend GObjectClass;

private:
    double ri = 0.0;
    double ra = 0.0;
    double wi = 0.0;
    double wa = 0.0;
    double rad = 0.0;
};
