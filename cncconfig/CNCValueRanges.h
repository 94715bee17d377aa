// The ranges of the numbers of the CNC settings (controller configuration, tools, cutting data,
// materials): what the readers of the settings files hold a number to, and what a dialog may
// take as its own bounds.
#pragma once

#include <cstdint>

// A number's range, both ends included. The marker of a value not set (CNCUndefined) lies outside
// every range and is kept as it is wherever a record holds it.
struct CNCValueRange {
    double low = 0.0;
    double high = 0.0;

    constexpr bool Holds(double value) const { return value >= low && value <= high; }
};

// Lengths in millimetres: axis travels, tool sizes, infeeds, the drag knife's trail, the beam
// diameter. No machine or tool reaches 100 m.
inline constexpr CNCValueRange kCNCLengthRange{0.0, 100000.0};
// Heights above the workpiece (safety height, retreat, start of feeding), either side of it; the
// safety height also holds the marker of the machine's Z zero (1000000.0).
inline constexpr CNCValueRange kCNCHeightRange{-100000.0, 100000.0};
inline constexpr CNCValueRange kCNCSafetyHeightRange{-100000.0, 1000000.0};
// Feeds and rapid speeds in mm/s (6,000 m/min at most).
inline constexpr CNCValueRange kCNCFeedRange{0.0, 100000.0};
// Spindle speeds in revolutions per minute; the direction of turning is a value of its own.
inline constexpr CNCValueRange kCNCSpeedRange{0.0, 1000000.0};
// The angle of a chamfer or V tool in degrees.
inline constexpr CNCValueRange kCNCToolAngleRange{0.0, 180.0};
// The cutting-data corrections of a configuration: factors on speeds, feeds and infeeds.
inline constexpr CNCValueRange kCNCCorrectionRange{0.0, 100.0};
// The analog voltages of a spindle set by voltage.
inline constexpr CNCValueRange kCNCVoltageRange{-1000.0, 1000.0};
// The chord accuracy of arcs and helices written as line pieces, in millimetres.
inline constexpr CNCValueRange kCNCAccuracyRange{0.0, 100.0};
// A material's cutting speed (m/min) and feeds per tooth (mm).
inline constexpr CNCValueRange kCNCCuttingSpeedRange{0.0, 100000.0};
inline constexpr CNCValueRange kCNCFeedPerToothRange{0.0, 1000.0};

// Whole numbers: the decimals of coordinates and the digits of line numbers (the G-code dialog
// offers 0 to 6), the line number step (it offers 1, 2, 5 and 10), the flutes of a tool.
inline constexpr int32_t kCNCMaxDigits = 6;
inline constexpr int32_t kCNCMaxNumberStep = 10;
inline constexpr int32_t kCNCMaxFlutes = 1000;
// The output number of the spindle relay.
inline constexpr int32_t kCNCMaxRelayOutput = 255;
