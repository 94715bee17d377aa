// The external involute spur gear: the outline that the basic rack of its profile generates
// (involute flanks, trochoidal root fillets, tip rounding, profile shift, tip shortening and
// backlash), fitted by lines and arcs within the profile's tolerance.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GGear.h"

inline constexpr GObjectKind kSpurKind{"#SPUR", &gTextNameGear};

// Local geometry: the first tooth space is centred on the +x axis, the first tooth at pi/z;
// reference radius r0 = z m / 2, base radius r0 cos a, tip m (z/2 + 1 + x - k), root
// m (z/2 - 1 - c + x). The outline is one closed counter-clockwise loop of lines and arcs.
//
// Handles (code 100 + index, local points): 0 the centre (move), 1 (0.9 rf, 0) and 2 0.9 rf at
// pi/z (turn), 3 (r0, 0) (tooth count), 4 r0 + x m at 2 pi/z (profile shift).
class GSpur : public GObjectClass<GSpur, GGear, kSpurKind> {
public:
    static constexpr int kHandleCount = 5;
    static constexpr int32_t kMinTeeth = 3;

    // Module 1, 3 teeth, the default profile; built.
    explicit GSpur(std::string_view name);
    // The profile clamped, at least 3 teeth; built.
    GSpur(const GearProfile& profile, int32_t count, const GeoAxes& frame, std::string_view name);

    double ReferenceRadius() const { return refRadius; }
    double RootRadius() const { return rootRadius; }
    double BaseRadius() const;
    double TipRadius() const;
    // The dialog's parameters: stored as given (the rebuild clamps them), then rebuilt.
    void SetParameters(int32_t count, const GearProfile& given);

    // ---- Gear interface --------------------------------------------------------------------
    // Onto a spur gear (outside it, at the working centre distance towards the point), onto a
    // rack (on its datum line above the point) or into a ring gear (see GearRingPairAccepted);
    // the gear takes the other's axes and turns so that its teeth fall into the other's gaps.
    bool MeshWith(const GGear& other, const GeoVec3& point) override;
    // With a spur gear or a ring gear at the present distance of the centres; NaN when the pair
    // has no line of action there; 0 with a rack.
    double ContactRatio(const GGear& other) const override;
    double PitchRadius() const override { return (0.5 * z + profile.x) * profile.m; }

    // ---- Overrides -------------------------------------------------------------------------
    // Clamps the profile, raises z to 3 and builds; a root radius below 0, a fillet that does
    // not reach the flank, or teeth cut off at their foot (see GearSpurOutline) give no outline
    // (never the outline of earlier parameters).
    void BuildShape() override;
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    void Draw(GDevice& device) override;
    // m, f, r and rk scale; c, x, k, tol and z stay.
    void Scale(const GeoVec3& centre, double factor) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;

protected:
    GSpur(const GSpur& other);
    friend GObjectClass;
    std::string_view HandleSuffix(int index) const override;

private:
    double refRadius = 0.0;
    double rootRadius = 0.0;
};

// The outline of a spur gear with the (clamped) profile and z teeth in its local coordinates:
// one closed counter-clockwise compound of lines and arcs that never crosses itself. Where the
// root fillets on either side of a space overlap (a backlash below 0), they end where they meet
// on the space's centre line, without a root arc. The empty segment when the root radius is
// below 0, the fillet does not reach the flank, or the fillets of a tooth's two flanks cross
// its centre line (few teeth, a negative shift: the rack's undercut cuts the tooth off at its
// foot, and no outline holds it).
GeoSeg GearSpurOutline(const GearProfile& profile, int32_t z);

// The one rule for a spur gear inside a ring gear, asked by both: the ring has more teeth than
// the pinion, and the working pressure angle of the pair exists (inv aw > 0, which a large sum
// of profile shifts would take away).
bool GearRingPairAccepted(const GearProfile& ring, int32_t ringTeeth, int32_t pinionTeeth,
                          double pinionShift);
