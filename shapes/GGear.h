// The gear base: a placed form with a gear profile and a tooth count, the category bit that
// operators and groups ask for, meshing with another gear, and the searches for a gear in a
// group. The spur gear, the rack and the ring gear build their outlines on it.
#pragma once

#include <cstdint>
#include <string_view>

#include "kernel/GeoAxes.h"
#include "shapes/GPosForm.h"
#include "shapes/GearProfile.h"

// The category bit of gears in the 64-bit filter masks.
inline constexpr uint64_t kGearFilterBit = 0x800000;

// Counts are signed: a count below a class's minimum (negative included) is raised to it; a
// count above kMaxCreatedCount (FormLimits.h) builds nothing and is reported by CountRefused.
class GGear : public GPosForm {
public:
    // Identity placement, the default profile (module 1), 3 teeth; no outline.
    explicit GGear(std::string_view name);
    // The default profile with the given one copied over it and clamped; at least 3 teeth.
    GGear(const GearProfile& profile, int32_t count, const GeoAxes& frame, std::string_view name);

    const GearProfile& Profile() const { return profile; }
    int32_t ToothCount() const { return z; }

    // ---- Gear interface ------------------------------------------------------------------
    // Places this gear in mesh with the other gear near the input point (global) and rebuilds;
    // false, with nothing changed, when the pair cannot mesh. The base meshes with nothing.
    virtual bool MeshWith(const GGear& other, const GeoVec3& point);
    // The other gear exists and has the same module and pressure angle.
    bool IsCompatible(const GGear* other) const;
    // The transverse contact ratio of the pair at the present distance of the two centres.
    virtual double ContactRatio(const GGear& other) const;
    // The radius of the rolling circle with profile shift; 0 for a gear without one.
    virtual double PitchRadius() const;

    // ---- Overrides -------------------------------------------------------------------------
    uint32_t Roles() const override { return GPosForm::Roles() | static_cast<uint32_t>(GObjectRole::Gear); }
    // The low 32 bits of the mask share a bit with 0xc00fff (areas, gears, the point kinds).
    bool MatchesFilter(uint64_t filter) const override;
    uint64_t FilterBits() const override { return kGearFilterBit; }
    int ElementCount() const override { return static_cast<int>(z); }

protected:
    GGear(const GGear& other);

    // The count raised to the minimum, then the count cap: false (no outline, CountRefused)
    // above it.
    bool AcceptToothCount(int32_t minimum);
    // The arc length from the frame's x axis, counter-clockwise about its z axis, to the point
    // of the circle of the radius about the frame's origin nearest to the given point.
    static double CircleParameter(const GeoAxes& frame, double radius, const GeoVec3& point);
    // Turns the placement about its own z axis by the angle (no rebuild).
    void TurnPlacement(double angle);
    // The markers of the active handle while the handles are shown: a point symbol at the
    // centre, a bent arrow for the turn handles and a straight one for the others, pointing to
    // the centre.
    void DrawHandleMarker(GDevice& device, int turnHandles, int lastHandle);
    // The reference and the shifted rolling circle (when there is a shift) while the gear is
    // emphasised.
    void DrawRollingCircles(GDevice& device, double referenceRadius, double shiftedRadius);
    // The pitch snap of Pick: the reference circle with the half pitch as step, replaced by the
    // shifted rolling circle with its half pitch when there is a shift and it is nearer than
    // the pick distance.
    void PickPitchPoints(const GeoGrd& pickLine, double tolerance, PickHit& record, double referenceRadius,
                         double shiftedRadius, double distanceLimit);

    GearProfile profile;
    int32_t z = 3;
};

// The object itself when it is a gear, else the first gear among its children, searched depth
// first; null for null.
GGear* GearFindInTree(GObject* object);
// The group itself when it is a gear, else its first direct child that is one; null otherwise.
GGear* GearFindInGroup(GObject* group);
