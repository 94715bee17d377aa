// The process-wide abort flag of long computations, and the poll that lets the user interface
// see its events (the Escape key) while one runs on its thread.
#pragma once

#include <atomic>
#include <cstdint>

// Set to 1 by the shell when the user presses Escape, cleared by the modeler before a long
// operation starts. The kernel only reads it: long region operations stop early when it is set
// and report that their result is partial.
extern std::atomic<uint8_t> gAbortRequested;

// A function the user interface installs for the length of a long operation (null otherwise).
// Every abort check then calls GeoRunAbortPoll, which hands over to it at most once every
// kGeoAbortPollMs milliseconds; it may set gAbortRequested. The operation's thread is the one
// that installed it: the poll must not be installed while other threads check the flag.
using GeoAbortPoll = void (*)();
inline constexpr int kGeoAbortPollMs = 50;
extern std::atomic<GeoAbortPoll> gAbortPoll;
void GeoRunAbortPoll();

inline bool GeoAbortRequested() {
    if (gAbortPoll.load(std::memory_order_relaxed) != nullptr)
        GeoRunAbortPoll();
    return gAbortRequested.load(std::memory_order_relaxed) != 0;
}
