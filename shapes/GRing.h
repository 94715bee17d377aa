// The internal ring gear: an annulus whose outer rim is a circle of radius R and whose inner
// contour carries z teeth with involute flanks, the tooth spaces opening outward from the
// centre's side.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GGear.h"

inline constexpr GObjectKind kRingKind{"#RING", &gTextNameRing};

// Local geometry: the first tooth space is centred on the +x axis, the first tooth at pi/z.
// Radii: reference r0 = z m / 2, base r0 cos a, tip (inner) m ((z - 2)/2 - x + k) raised to the
// base radius, root (outer) m ((z + 2)/2 - x + c); a positive shift moves tip and root towards
// the centre. The rim runs counter-clockwise, the toothed contour clockwise (a hole).
//
// Handles (code 100 + index, local points): 0 the centre (move), 1 (0.9 ra, 0) and 2 0.9 ra at
// pi/z (turn), 3 (r0, 0) (tooth count), 4 r0 - x m at 2 pi/z (profile shift), 5 (R, 0) (rim).
class GRing : public GObjectClass<GRing, GGear, kRingKind> {
public:
    static constexpr int kHandleCount = 6;
    // The build keeps at least 6 teeth; the constructors and the count handle at least 7.
    static constexpr int32_t kMinTeeth = 6;
    static constexpr int32_t kMinCreatedTeeth = 7;

    // 7 teeth, the default profile with module 1, the rim at the least radius the build allows
    // (root radius + m / 2); built.
    explicit GRing(std::string_view name);
    // The profile clamped, at least 7 teeth, R = |rim radius| (raised by the build); built.
    GRing(const GearProfile& profile, int32_t count, const GeoAxes& frame, std::string_view name,
          double rimRadius);

    double RimRadius() const { return R; }
    double ReferenceRadius() const { return refRadius; }
    double TipRadius() const { return tipRadius; }
    double BaseRadius() const;
    double RootRadius() const;
    // The dialog's parameters: stored as given (R as its absolute value), then rebuilt.
    void SetParameters(int32_t count, const GearProfile& given, double rimRadius);

    // ---- Gear interface --------------------------------------------------------------------
    // Around a spur gear (GearRingPairAccepted): the ring's centre goes to the far side of the
    // pinion from the point, at the working centre distance, and the ring turns so that the
    // pinion's teeth fall into its gaps. Another gear of the same basis: the ring takes its
    // axes and turns by half a pitch.
    bool MeshWith(const GGear& other, const GeoVec3& point) override;
    // With a spur gear inside: the internal pair's transverse contact ratio; 0 otherwise.
    double ContactRatio(const GGear& other) const override;
    double PitchRadius() const override { return (0.5 * z - profile.x) * profile.m; }

    // ---- Overrides -------------------------------------------------------------------------
    // Raises z to 6, the tip to the base circle and R to root + m / 2, then builds.
    void BuildShape() override;
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    void Draw(GDevice& device) override;
    // m, f, r, rk and R scale; c, x, k, tol and z stay.
    void Scale(const GeoVec3& centre, double factor) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;

protected:
    GRing(const GRing& other);
    friend GObjectClass;
    std::string_view HandleSuffix(int index) const override;

private:
    double R = 0.0;
    double refRadius = 0.0;
    double tipRadius = 0.0;
};

// The toothed contour of a ring gear with the (clamped) profile and z teeth in its local
// coordinates: one closed clockwise compound of lines and arcs; the empty segment when none
// could be built.
GeoSeg GearRingTeeth(const GearProfile& profile, int32_t z);
