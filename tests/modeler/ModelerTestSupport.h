// Helpers of the modeler tests: scopes that restore the global options and the current model,
// a clock the test advances, and a device that draws nothing.
#pragma once

#include <chrono>
#include <memory>

#include "model/GDevice.h"
#include "model/GPoint.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"

// Restores gProgramOptions on every path.
class ProgramOptionsScope {
public:
    ProgramOptionsScope() : saved_(gProgramOptions) {}
    ~ProgramOptionsScope() { gProgramOptions = saved_; }
    ProgramOptionsScope(const ProgramOptionsScope&) = delete;
    ProgramOptionsScope& operator=(const ProgramOptionsScope&) = delete;

private:
    ProgramOptions saved_;
};

// A clock that stands still until the test moves it; `stepPerCall` is added after every read,
// so that an operation that reads it twice sees that much time pass.
struct SteppingClock {
    std::chrono::steady_clock::time_point now{};
    std::chrono::milliseconds stepPerCall{0};
    int reads = 0;

    GKernova::Clock Function() {
        return [this] {
            ++reads;
            const auto value = now;
            now += stepPerCall;
            return value;
        };
    }
};

// A device that draws nothing.
class SilentDevice : public GDevice {
public:
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
};

inline std::unique_ptr<GPoint> NewPoint(const char* name, double x = 0.0) {
    return std::make_unique<GPoint>(GeoVec3{x, 0.0, 0.0}, name);
}

// The names of a list's children, in order, joined by blanks.
inline std::string ChildNames(const GObject* list) {
    std::string names;
    for (const GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next())
        names += (names.empty() ? "" : " ") + child->Name();
    return names;
}
