// The ISO metric thread sizes the thread page offers: each size with its pitches, the coarse
// pitch first; the texts by which a size and a pitch are shown and read back; and the core
// diameter an inner thread of a size and pitch is drilled or milled to.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One size: the nominal diameter and up to five pitches, coarse first, 0 for none.
struct MetricThreadRow {
    double nominal = 0.0;
    std::array<double, 5> pitches{};
};

using MetricThreadTable = std::vector<MetricThreadRow>;

// The sizes M1 to M68 in ascending order.
const MetricThreadTable& gMetricThreadTable();

// Pitch i of the row whose nominal diameter equals `nominal` within 1% of gTolerance; 0 when i
// is beyond the row's pitches or no row matches.
double ThreadTablePitch(const MetricThreadTable& table, double nominal, size_t i);
// The pitches of the size in table order, up to its first empty one; empty for no row.
std::vector<double> ThreadPitches(const MetricThreadTable& table, double nominal);

// "M8", "M1.6": the size as the size list shows it ("M%.04g").
std::string ThreadSizeText(double nominal);
// "1.25": a pitch as the pitch list shows it ("%g").
std::string ThreadPitchText(double pitch);
// The size of a typed or chosen text: a leading "M" (or "m") is dropped and the rest evaluated
// as an expression, so "M8" and "8" both give 8; CNCUndefined for an empty field or "- ? -".
double ParseThreadSize(std::string_view text);

// The recommended core diameter of an inner thread: dn - 2 p (5/8 of the profile height per
// unit of pitch), dn - 1.0825 p.
double RecommendedThreadCore(double nominal, double pitch);
