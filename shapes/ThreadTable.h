// The ISO metric thread table: the coarse and fine pitches of the nominal diameters M1 to M68
// (ISO 261) and the core diameters of the ISO basic profile (ISO 68-1).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Profile constants of the basic profile, per unit of pitch. H is the height of the
// fundamental triangle; the internal thread's flank overlap is 5/8 H, the external thread's
// 17/24 H (its root rounding reaches deeper).
inline constexpr double kThreadTriangleHeight = 0.86602540378443864676; // sqrt(3) / 2
inline constexpr double kInternal = 5.0 / 8.0 * kThreadTriangleHeight;
inline constexpr double kExternal = 17.0 / 24.0 * kThreadTriangleHeight;

// One row: a nominal diameter and its pitches, index 0 the coarse pitch, 1 to 4 the fine
// pitches from the coarsest down, 0 for none.
class ThreadRow {
public:
    static constexpr int kPitchSlots = 5;

    // Everything 0, no pitch entries.
    constexpr ThreadRow() = default;
    // The diameter and five pitch slots; all five count as entries.
    constexpr ThreadRow(double d, double p0, double p1, double p2, double p3, double p4)
        : nominalDiameter_(d), pitches_{p0, p1, p2, p3, p4}, pitchCount_(kPitchSlots) {}

    double NominalDiameter() const { return nominalDiameter_; }
    // Pitch i, or 0 when i is not one of the row's entries.
    double Pitch(int i) const;
    int32_t PitchCount() const { return pitchCount_; }

private:
    double nominalDiameter_ = 0.0;
    std::array<double, kPitchSlots> pitches_{};
    int32_t pitchCount_ = 0;
};

// The 39 built-in rows in ascending order of nominal diameter.
class ThreadTable {
public:
    ThreadTable();

    unsigned RowCount() const { return static_cast<unsigned>(rows_.size()); }
    // The nominal diameter of row i, 0 past the last row.
    double NominalDiameterAt(unsigned i) const;
    // Pitch i of the first row whose nominal diameter differs from d by less than the fine
    // tolerance; 0 when no row matches or the row has no pitch i. Pitch 0 is the coarse one;
    // callers enumerate a diameter's pitches with i = 0, 1, ... until the answer is 0.
    double PitchFor(double d, int i) const;

private:
    std::vector<ThreadRow> rows_;
};

// The minor diameter d - 2 p kExternal of an external thread, or d - 2 p kInternal of an
// internal one.
double ThreadCoreDiameter(double d, double p, bool external);
// The tap drill diameter d - 2 p kInternal: the internal thread's minor diameter.
double ThreadTapDrillDiameter(double d, double p);
