// The displacement of the linear pattern dialog, entered either as a distance and an angle
// (polar) or as its X and Y components (cartesian); the pair not being edited follows the other.
#pragma once

#include "kernel/GeoVec3.h"

enum class DisplacementValue : int {
    Distance = 0,
    AngleDeg = 1,
    X = 2,
    Y = 3,
};

class LinPattDisplacement {
public:
    // The step from one copy to the next, taken with z = 0; cartesian entry.
    explicit LinPattDisplacement(const GeoVec3& step);

    // Which pair takes typing: distance and angle while polar, X and Y otherwise.
    bool Polar() const { return polar_; }
    void SetPolar(bool polar) { polar_ = polar; }

    // The vector (x, y, 0) the dialog writes.
    const GeoVec3& Vector() const { return vector_; }

    // What a field shows. The distance is the vector's length (0 below 1e-4 x gTolerance) and the
    // angle its direction in degrees, unless the user typed them: then they stay as typed.
    double Value(DisplacementValue value) const;
    bool IsEditable(DisplacementValue value) const;

    // A value typed into a field. A distance or angle makes the vector (d cos a, d sin a, 0) from
    // the distance and angle shown; X or Y the vector of the components shown. A vector that
    // differs from the one kept (by the fine tolerance in a coordinate) replaces it, and the other
    // pair follows it.
    void Type(DisplacementValue value, double typed);

private:
    // Distance and angle described from the vector.
    void DescribePolar();

    GeoVec3 vector_;
    double distance_ = 0.0;
    double angleDeg_ = 0.0;
    bool polar_ = false;
};
