// The built-in ISO metric thread rows and the core diameter formulas.
#include "shapes/ThreadTable.h"

#include <cmath>

#include "kernel/GeoVec3.h"

namespace {

// M33 is not among the rows. The data ends at the row of nominal diameter 0.
constexpr ThreadRow kBuiltInRows[] = {
    {1, 0.25, 0.2, 0, 0, 0},
    {1.1, 0.25, 0.2, 0, 0, 0},
    {1.2, 0.25, 0.2, 0, 0, 0},
    {1.4, 0.3, 0.25, 0.2, 0, 0},
    {1.6, 0.35, 0.25, 0.2, 0, 0},
    {1.8, 0.35, 0.25, 0.2, 0, 0},
    {2, 0.4, 0.35, 0.25, 0.2, 0},
    {2.2, 0.45, 0.35, 0.25, 0.2, 0},
    {2.5, 0.45, 0.35, 0.25, 0.2, 0},
    {3, 0.5, 0.35, 0.25, 0.2, 0},
    {3.5, 0.6, 0.5, 0.35, 0.25, 0.2},
    {4, 0.7, 0.5, 0.35, 0.25, 0.2},
    {4.5, 0.75, 0.5, 0.35, 0.25, 0.2},
    {5, 0.8, 0.75, 0.5, 0.35, 0.25},
    {6, 1, 0.75, 0.5, 0.35, 0.25},
    {7, 1, 0.75, 0.5, 0.35, 0.25},
    {8, 1.25, 1, 0.75, 0.5, 0.35},
    {9, 1.25, 1, 0.75, 0.5, 0.35},
    {10, 1.5, 1.25, 1, 0.75, 0.5},
    {11, 1.5, 1.25, 1, 0.75, 0.5},
    {12, 1.75, 1.5, 1.25, 1, 0.75},
    {14, 2, 1.5, 1, 0.75, 0.5},
    {16, 2, 1.5, 1, 0.75, 0.5},
    {18, 2.5, 2, 1.5, 1, 0.75},
    {20, 2.5, 2, 1.5, 1, 0.75},
    {22, 2.5, 2, 1.5, 1, 0.75},
    {24, 3, 2, 1.5, 1, 0.75},
    {27, 3, 2, 1.5, 1, 0.75},
    {30, 3.5, 3, 2, 1.5, 1},
    {36, 4, 3, 2, 1.5, 1},
    {39, 4, 3, 2, 1.5, 1},
    {42, 4.5, 4, 3, 2, 1.5},
    {45, 4.5, 4, 3, 2, 1.5},
    {48, 5, 4, 3, 2, 1.5},
    {52, 5, 4, 3, 2, 1.5},
    {56, 5.5, 4, 3, 2, 1.5},
    {60, 5.5, 4, 3, 2, 1.5},
    {64, 6, 4, 3, 2, 1.5},
    {68, 6, 4, 3, 2, 1.5},
    {0, 0, 0, 0, 0, 0},
};

} // namespace

// The bound on pitchCount_ makes a default-constructed row, whose count is 0, answer 0 for every
// i. A row built from five pitches also answers 0 for its empty slots: the M1 row gives 0.2 for i
// = 1 and the stored 0 for i = 2.
double ThreadRow::Pitch(int i) const {
    if (i < 0 || i >= pitchCount_ || i >= kPitchSlots)
        return 0.0;
    return pitches_[static_cast<size_t>(i)];
}

ThreadTable::ThreadTable() {
    for (const ThreadRow& row : kBuiltInRows) {
        // The break keeps the closing row of diameter 0 out of rows_, so RowCount() counts real
        // diameters alone.
        if (row.NominalDiameter() == 0.0)
            break;
        rows_.push_back(row);
    }
}

double ThreadTable::NominalDiameterAt(unsigned i) const {
    return i < rows_.size() ? rows_[i].NominalDiameter() : 0.0;
}

// For d = 10 and i = 4 this gives 0.5, and i = 5 ends the enumeration through the range check in
// Pitch, as all five slots of M10 are filled. d = 33 matches no row and gives 0.
double ThreadTable::PitchFor(double d, int i) const {
    for (const ThreadRow& row : rows_)
        if (std::fabs(row.NominalDiameter() - d) < GeoFineTolerance())
            return row.Pitch(i);
    return 0.0;
}

// M10 with p = 1.5 gives about 8.160 as an external thread and 8.376 as an internal one.
double ThreadCoreDiameter(double d, double p, bool external) {
    return d - 2.0 * p * (external ? kExternal : kInternal);
}

double ThreadTapDrillDiameter(double d, double p) {
    return d - 2.0 * p * kInternal;
}
