// The thread object: a metric screw thread seen along its axis, a circle object whose curve is
// the thread's visible contour (the nominal circle of an external thread, the core circle of
// an internal one) and which carries the thread's diameters, pitch and depths.
#pragma once

#include <string_view>

#include "model/GArc.h"
#include "model/GObjectClass.h"

// The nominal diameter and pitch of the thread creation command, kept between its runs; a new
// thread made at a position takes them.
extern double gThreadToolDiameter;
extern float gThreadToolPitch;

inline constexpr GObjectKind kThreadKind{"#THREAD", &gTextNameThread};

// The thread fields follow one clamping rule (Clamp), which copies apply: a negative pitch
// becomes 0.001, a core diameter above the nominal one is derived from the nominal diameter
// and pitch again, and the depths fall in order (t1 <= 0, t2 <= t1, t3 <= t2). Reading a
// record does not clamp: the record is taken as it was written.
class GThread : public GObjectClass<GThread, GArc, kThreadKind> {
public:
    // An internal thread about the centre with the creation command's nominal diameter and
    // pitch, the core diameter derived from them and all depths 0; the curve is the core
    // circle. Not clamped.
    GThread(const GeoVec3& centre, std::string_view name);
    // The record factory's thread: an empty curve, every field 0, internal.
    explicit GThread(std::string_view name);

    double NominalDiameter() const { return dn; }
    double CoreDiameter() const { return dk; }
    float Pitch() const { return pitch; }
    float Depth1() const { return t1; }
    float Depth2() const { return t2; }
    float Depth3() const { return t3; }
    float FurtherValue() const { return f; }
    bool IsExternal() const { return external; }
    // The centre of the curve (undefined for an empty curve).
    GeoVec3 Centre() const;

    // Sets the fields as given; the curve is not rebuilt (the caller decides, see RebuildCircle).
    void SetValues(double nominal, double core, float threadPitch, bool isExternal);
    void SetDepths(float depth1, float depth2, float depth3) {
        t1 = depth1;
        t2 = depth2;
        t3 = depth3;
        MarkChanged();
    }
    void SetFurtherValue(float value) {
        f = value;
        MarkChanged();
    }
    // The curve becomes the full circle about the centre with radius dn / 2 (external) or
    // dk / 2 (internal).
    void RebuildCircle(const GeoVec3& centre);
    void Clamp();

    // "THREAD": the header, then the centre ("cx", "cy"), "dn", "dk", "p", "f", "out" and the
    // three depths in fixed formats; no line feed after the last line.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The header and the default name, then the keys until the next record; the curve is made
    // from the centre and the diameters read. Missing keys leave their values 0 (centre at the
    // origin, internal thread).
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The thread symbol in the object's pen: the full circle of the contour's diameter and the
    // three-quarter circle of the other; a marker at the centre when the thread is emphasised
    // or selected.
    void Draw(GDevice& device) override;
    // The thread symbol without the marker.
    void Output(GDevice& device) override;

protected:
    // The curve object part and the fields copied, then clamped; the curve is copied, not
    // rebuilt.
    GThread(const GThread& other);
    friend GObjectClass;

private:
    // The symbol's two diameters: the full circle first, the three-quarter circle second.
    void DrawSymbol(GDevice& device);

    double dn = 0.0;
    double dk = 0.0;
    float pitch = 0.0f;
    float t1 = 0.0f;
    float t2 = 0.0f;
    float t3 = 0.0f;
    float f = 0.0f;
    bool external = false;
};
