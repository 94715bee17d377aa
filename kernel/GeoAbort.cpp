// Definition of the abort flag and the rate-limited poll.
#include "kernel/GeoAbort.h"

#include <chrono>

std::atomic<uint8_t> gAbortRequested{0};
std::atomic<GeoAbortPoll> gAbortPoll{nullptr};

void GeoRunAbortPoll() {
    // The checks come many thousand times a second; the clock keeps the user interface's work
    // out of the computation except at the poll's period.
    static std::chrono::steady_clock::time_point lastPoll;
    const GeoAbortPoll poll = gAbortPoll.load(std::memory_order_relaxed);
    const auto now = std::chrono::steady_clock::now();
    if (poll == nullptr || now - lastPoll < std::chrono::milliseconds(kGeoAbortPollMs))
        return;
    lastPoll = now;
    poll();
}
