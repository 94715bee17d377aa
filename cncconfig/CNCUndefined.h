// The marker of a CNC value that is not set (tool data, cutting data, feeds, speeds, the beam
// diameter of a configuration).
#pragma once

#include <cmath>

inline constexpr double CNCUndefined = -9999.0;

// True unless the value lies within 0.1 of the marker.
inline bool CNCIsDefined(double value) {
    return std::fabs(value - CNCUndefined) > 0.1;
}
