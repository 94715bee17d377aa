// The roller-chain sprocket: z teeth on a circle about the placement origin for a chain of pitch
// p whose rollers have the radius rr. Each tooth space is the seating arc of a roller, each
// flank the arc that the far side of a roller describes while its link pivots about the
// neighbouring roller; the teeth end on a tip circle, their corners optionally rounded.
#pragma once

#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GToothedWheel.h"

// The pitch of new sprockets; the sprocket tool stores the last locked value in it. Not saved.
extern double gDefaultSprocketPitch;

// The parameters of a sprocket as its property dialog edits them.
struct SprocketParams {
    int32_t z = 0;
    double p = 0.0;
    double rr = 0.0;
    double sc = 0.0;
    double ha = 0.0;
    double rk = 0.0;
};

inline constexpr GObjectKind kSprocketKind{"#SPROCKET", &gTextNameSprocket};

// A build raises z to at least 6 (compared signed, so a negative count read from a file is
// raised too) and bounds the other parameters, storing what it used: sc (bolt play) within
// 0 … p/2 - rr, ha (tooth height above the pitch circle) within 0 … p - (rr + sc), rk (tip
// corner radius) within 0 … p/2 - (rr + sc). A z above kMaxCreatedCount builds nothing and is
// reported by CountRefused. A pitch at or below the tolerance, a roller of no radius, rollers
// that touch or overlap (rr at least p/2) or a seating radius rr + sc at or below the
// tolerance build no outline. A play that fills the pitch (rr + sc = p/2) leaves no flanks:
// the outline is the seating arcs alone.
//
// Roller 0 sits on the local x axis, so tooth space 0 is centred on it and tooth 0 on the
// direction pi/z.
//
// Handles (code 100 + index, local points; written only when at least four are asked for):
// 0 the centre, 1 at 0.9 (pitch radius - rr) on the x axis and 2 the same distance on the
// direction pi/z (both turn the sprocket), 3 the first roller centre (tooth count).
class GSprocket : public GObjectClass<GSprocket, GToothedWheel, kSprocketKind> {
public:
    static constexpr int kHandleCount = 4;
    static constexpr int32_t kMinTeeth = 6;

    // Everything 0; no outline. Records are read into a sprocket made so.
    explicit GSprocket(std::string_view name);
    // p gDefaultSprocketPitch, z gDefaultToothCount, rr and ha the roller radius, sc and rk 0;
    // built.
    GSprocket(const GeoAxes& frame, double rollerRadius, std::string_view name);

    SprocketParams GetParams() const { return {z, p, rr, sc, ha, rk}; }
    // Stores the parameters and rebuilds (which bounds them); false when z is above the count
    // cap.
    bool SetParams(const SprocketParams& params);
    // The radius of the circle through the roller centres: (p/2) / sin(pi/z).
    double PitchRadius() const { return pitchRadius; }

    void BuildShape() override;
    // "SPROCKET": its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int ElementCount() const override { return z; }
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    // The lengths scale, the count stays; then the origin.
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    GSprocket(const GSprocket& other);
    friend GObjectClass;
    int64_t WheelToothCount() const override { return z; }
    double WheelPitchRadius() const override { return pitchRadius; }
    // Snap points every half tooth pitch: the roller centres and the tooth centres.
    double PitchSnapStep() const override { return z > 0 ? pitchRadius * std::numbers::pi / z : 0.0; }
    // At least 6 teeth.
    void SetTeethForHandleRadius(double radius) override;

private:
    int32_t z = 0;
    double p = 0.0;
    double pitchRadius = 0.0;
    double rr = 0.0;
    double sc = 0.0;
    double ha = 0.0;
    double rk = 0.0;
};
