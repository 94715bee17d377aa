// The hole geometry of a drilling set: its clean-up and the checks of a thread.
#include "cnc/CNCBoreParams.h"

#include <cmath>

#include "cnc/CncTexts.h"
#include "kernel/GeoVec3.h"
#include "model/LocalizedText.h"

constinit const AppString gTextCncPitchMissing{13600, "Gewindesteigung fehlt oder ist nicht positiv",
                                               "thread pitch missing or not positive"};
// Returned when half the pitch, not the whole pitch, is below the resolution.
constinit const AppString gTextCncPitchTooFine{13601,
                                               "Gewindesteigung feiner als die Auflösung des Programms",
                                               "thread pitch finer than the program's resolution"};
constinit const AppString gTextCncThreadInfeedMissing{
    13602, "Zustellung XY des Gewindes fehlt oder ist nicht positiv",
    "thread infeed XY missing or not positive"};
constinit const AppString gTextCncThreadInfeedTooFine{
    13603, "Zustellung XY des Gewindes feiner als die Auflösung des Programms",
    "thread infeed XY finer than the program's resolution"};

namespace {

// Both comparisons below share this bound, so values that differ by exactly this much still count
// as equal.
double Fine() {
    return 0.01 * gTolerance;
}

} // namespace

// False also when either depth is undefined, so a false result does not prove the depths equal.
bool CNCDepthsDiffer(double a, double b) {
    return CNCIsDefined(a) && CNCIsDefined(b) && std::fabs(a - b) > Fine();
}

double CNCDepthMagnitude(double depth) {
    return CNCIsDefined(depth) ? std::fabs(depth) : CNCUndefined;
}

void CNCBoreParams::Validate(bool threadOn) {
    // The replacement is positive, so CNCBoreThreadFault called afterwards no longer reports this
    // pitch as missing, only as too fine if 0.0005 is below the resolution.
    if (CNCIsDefined(p) && p < 0.0)
        p = 0.001;
    if (CNCIsDefined(t0) && t0 < 0.0)
        t0 = 0.0;
    // Each depth is raised to the one before it, so the order of these steps matters: with a
    // thread, depths 3, 2, 1, 5 become 3, 3, 3, 5.
    if (CNCIsDefined(t1) && t0 > t1)
        t1 = t0;
    if (threadOn) {
        // With dn 10 and p 1.5 the smallest core is about 8.38. A zero or undefined pitch gives no
        // such bound.
        const double smallestCore = p > 0.0 ? dn - 2.0 * p * gThreadDepthFactor : CNCUndefined;
        if (CNCIsDefined(dc) && dc > dn)
            dc = dn;
        if (CNCIsDefined(dc) && smallestCore > dc)
            dc = smallestCore;
        if (CNCIsDefined(t2) && t1 > t2)
            t2 = t1;
        if (CNCIsDefined(t3) && t2 > t3)
            t3 = t2;
    } else {
        t2 = CNCUndefined;
        if (CNCIsDefined(dc) && !CNCIsDefined(dn))
            dn = dc;
        else if (!CNCIsDefined(dc) && CNCIsDefined(dn))
            dc = dn;
    }
    if (sink) {
        // Runs after dn may have been filled from dc: without a thread, dc 8, dn undefined and ds
        // 6 give dn 8 and ds 8.2. A ds equal to dn stays.
        if (CNCIsDefined(ds) && ds < dn)
            ds = dn + 0.2;
    } else {
        ds = CNCUndefined;
    }
}

bool CNCBoreParams::Equals(const CNCBoreParams& other) const {
    const double mine[] = {dn, p, dc, ds, bs, rt, t0, t1, t2, t3, cxy, cz};
    const double theirs[] = {other.dn, other.p,  other.dc, other.ds, other.bs,  other.rt,
                             other.t0, other.t1, other.t2, other.t3, other.cxy, other.cz};
    for (size_t i = 0; i < std::size(mine); ++i) {
        // Compares raw values, so two undefined entries match, while CNCDepthsDiffer ignores a
        // pair with one undefined side.
        if (std::fabs(mine[i] - theirs[i]) > Fine())
            return false;
    }
    return sink == other.sink && drill == other.drill && out == other.out && left == other.left &&
           down == other.down;
}

// Reports only the first fault found, missing values before the resolution checks. At resolution
// 0.001 a pitch of 0.0015 is refused (half is 0.00075), while 0.002 passes.
std::optional<std::string_view> CNCBoreThreadFault(const CNCBoreParams& bore, double infeedXY,
                                                   double resolution) {
    if (!CNCIsDefined(bore.p) || bore.p <= 0.0)
        return gTextCncPitchMissing.Text();
    if (!CNCIsDefined(infeedXY) || infeedXY <= 0.0)
        return gTextCncThreadInfeedMissing.Text();
    // Passes closer than one unit of the written coordinates would be written alike, and there
    // could be millions of them.
    if (infeedXY < resolution)
        return gTextCncThreadInfeedTooFine.Text();
    // Each helix piece descends half a pitch; below one unit of the written coordinates two
    // levels in a row come out alike and the written helix stays flat.
    if (0.5 * bore.p < resolution)
        return gTextCncPitchTooFine.Text();
    return std::nullopt;
}
