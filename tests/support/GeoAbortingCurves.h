// Curves for tests of how long operations stop: a line that raises the abort flag when it is
// offset, as a user pressing Escape while an offset runs, and a loop made with it; and Escape
// pressed while the next long operation runs, whatever it computes.
#pragma once

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

// A straight line that raises the abort flag when it is offset, and notes the tolerance then.
class AbortingLine : public GeoGrd {
public:
    static inline double toleranceSeen = 0.0;

    AbortingLine(const GeoVec3& lineOrigin, const GeoVec3& lineDirection)
        : GeoGrd(lineOrigin, lineDirection) {}
    std::unique_ptr<GeoKrv> Clone() const override { return std::make_unique<AbortingLine>(*this); }
    std::unique_ptr<GeoKrv> OffsetCurve(double distance, const GeoVec3& normal, double& t0,
                                        double& t1) const override {
        toleranceSeen = gTolerance;
        gAbortRequested.store(1);
        return GeoGrd::OffsetCurve(distance, normal, t0, t1);
    }
};

// The 10 x 6 rectangle, one compound loop, whose first side raises the abort flag when it is
// offset.
inline GeoSeg AbortingRectangle() {
    std::vector<GeoSeg> sides;
    sides.emplace_back(0.0, 10.0, std::make_unique<AbortingLine>(GeoVec3{0, 0, 0}, gUnitX));
    sides.push_back(GeoSegMakeLineXY(10, 0, 10, 6));
    sides.push_back(GeoSegMakeLineXY(10, 6, 0, 6));
    sides.push_back(GeoSegMakeLineXY(0, 6, 0, 0));
    return GeoSegMakeCompound(sides);
}

// Escape pressed while the next long operation runs: for the scope, the abort poll (as the user
// interface installs it for a long operation) raises the flag, so the operation's first check
// stops it, after its start cleared the flag. The poll's period is waited out first, so that
// the first check calls the poll whenever an earlier one ran. The flag is cleared on leaving.
class EscapeWhileRunning {
public:
    EscapeWhileRunning() {
        std::this_thread::sleep_for(std::chrono::milliseconds(kGeoAbortPollMs + 10));
        gAbortPoll.store([] { gAbortRequested.store(1); });
    }
    ~EscapeWhileRunning() {
        gAbortPoll.store(nullptr);
        gAbortRequested.store(0);
    }
    EscapeWhileRunning(const EscapeWhileRunning&) = delete;
    EscapeWhileRunning& operator=(const EscapeWhileRunning&) = delete;
};
