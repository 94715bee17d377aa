// The toothed-belt pulley: z grooves on a circle about the placement origin, one groove centred
// on the local x axis, for one of three belt profiles chosen by the pitch p. Only z and p are
// stored; the outer, root and pitch radii are derived by the build.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GToothedWheel.h"

// The count that new pulleys, sprockets and gears get, and the pitch of new pulleys; the
// creation tools store the last locked values in them. Not saved.
extern int32_t gDefaultToothCount;
extern double gDefaultPulleyPitch;

// The number of chords of the pitch that fit on a circle of the radius:
// round(pi / asin(pitch / (2 radius))); 0 for a radius not above the fine tolerance and for a
// pitch longer than the diameter (no chord fits); the answer is limited to one above
// kMaxCreatedCount, so that a far-off drag point cannot overflow it.
uint32_t SprocketTeethForPitch(double pitch, double radius);

// One belt profile: its pitch, the offset of the pitch line from the tips, the radius of the
// tip fillets, the radius of the groove and the offset of the groove centre.
struct BeltProfile {
    double pitch;
    double pitchLineOffset;
    double tipFilletRadius;
    double grooveRadius;
    double grooveCentreOffset;
};
// The profile for a pitch: below 4.0 the 3.0 profile, below 6.5 the 5.0 profile, else 8.0.
const BeltProfile& BeltProfileForPitch(double pitch);

inline constexpr GObjectKind kPulleyKind{"#PULLEY", &gTextNamePulley};

// A build raises z to at least 12 and snaps p to its profile's pitch (both stored). A z above
// kMaxCreatedCount builds nothing and is reported by CountRefused. The outer radius comes from
// a fixed-point iteration on the circumference that stops when it settles, and after a fixed
// number of rounds in any case, with the last value.
//
// Handles (code 100 + index, local points; written only when at least four are asked for):
// 0 the centre, 1 the bottom of groove 0, 2 the root circle half a pitch further, 3 the pitch
// circle on the axis of groove 0.
class GPulley : public GObjectClass<GPulley, GToothedWheel, kPulleyKind> {
public:
    static constexpr int kHandleCount = 4;

    // Everything 0; no outline.
    explicit GPulley(std::string_view name);
    // z gDefaultToothCount, p gDefaultPulleyPitch; built.
    GPulley(const GeoAxes& frame, std::string_view name);

    uint32_t ToothCount() const { return z; }
    double Pitch() const { return p; }
    double OuterRadius() const { return ro; }
    double RootRadius() const { return rr; }
    double PitchRadius() const { return rp; }
    // Stores both and rebuilds (which corrects them); false when z is above the count cap.
    bool SetParams(uint32_t toothCount, double pitch);

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int ElementCount() const override { return static_cast<int>(z); }
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    // The pitch scales (and the rebuild snaps it to a profile), then the origin.
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    GPulley(const GPulley& other);
    friend GObjectClass;
    int64_t WheelToothCount() const override { return z; }
    double WheelPitchRadius() const override { return rp; }
    // Snap points every half pitch.
    double PitchSnapStep() const override { return 0.5 * p; }
    // At least 9 teeth (the build raises them to 12).
    void SetTeethForHandleRadius(double radius) override;

private:
    uint32_t z = 0;
    double p = 0.0;
    double ro = 0.0;
    double rr = 0.0;
    double rp = 0.0;
};
