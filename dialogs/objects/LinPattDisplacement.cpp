// The linear pattern's displacement in its two descriptions.
#include "dialogs/objects/LinPattDisplacement.h"

#include <cmath>

#include "dialogs/objects/OperatorEditValues.h"

// Keeps one displacement as a vector plus a distance and angle describing it, and lets either pair
// be typed. The constructor derives the polar pair from the vector, and typing X or Y does so
// again. Typing a distance or angle runs the other way and leaves the polar pair as typed.
LinPattDisplacement::LinPattDisplacement(const GeoVec3& step) : vector_{step.x, step.y, 0.0} {
    DescribePolar();
}

void LinPattDisplacement::DescribePolar() {
    const double length = GeoVec3Length(vector_);
    distance_ = length < GeoLengthFloor() ? 0.0 : length;
    angleDeg_ = DegreesOfRadians(GeoVec3AngleXY(vector_));
}

double LinPattDisplacement::Value(DisplacementValue value) const {
    switch (value) {
    case DisplacementValue::Distance:
        return distance_;
    case DisplacementValue::AngleDeg:
        return angleDeg_;
    case DisplacementValue::X:
        return vector_.x;
    case DisplacementValue::Y:
        return vector_.y;
    }
    return 0.0;
}

bool LinPattDisplacement::IsEditable(DisplacementValue value) const {
    // Both sides are booleans, so one comparison serves both modes: X is not a polar value, and it
    // is editable exactly when polar_ is false too.
    const bool polarValue = value == DisplacementValue::Distance || value == DisplacementValue::AngleDeg;
    return polarValue == polar_;
}

void LinPattDisplacement::Type(DisplacementValue value, double typed) {
    GeoVec3 vector = vector_;
    switch (value) {
    case DisplacementValue::Distance:
    case DisplacementValue::AngleDeg: {
        (value == DisplacementValue::Distance ? distance_ : angleDeg_) = typed;
        const double angle = RadiansOfDegrees(angleDeg_);
        vector = GeoVec3{distance_ * std::cos(angle), distance_ * std::sin(angle), 0.0};
        if (!GeoVec3NearlyEqual(vector, vector_))
            vector_ = vector;
        // Leaves before DescribePolar, which would overwrite what was typed: an angle of 400 would
        // come back reduced, and a distance of 0 would lose the angle needed once a new distance
        // is typed.
        return;
    }
    case DisplacementValue::X:
        vector.x = typed;
        break;
    case DisplacementValue::Y:
        vector.y = typed;
        break;
    }
    // A coordinate retyped without a real change must not rewrite a distance and angle that the
    // user typed earlier.
    if (GeoVec3NearlyEqual(vector, vector_))
        return;
    vector_ = vector;
    DescribePolar();
}
