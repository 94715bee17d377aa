// The process-wide abort flag of long computations.
#pragma once

#include <atomic>
#include <cstdint>

// Set to 1 by the shell when the user presses Escape, cleared by the modeler before a long
// operation starts. The kernel only reads it: long region operations stop early when it is set
// and report that their result is partial.
extern std::atomic<uint8_t> gAbortRequested;

inline bool GeoAbortRequested() {
    return gAbortRequested.load(std::memory_order_relaxed) != 0;
}
