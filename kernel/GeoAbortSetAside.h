// Computations that run both within a long operation and outside any (a group's region, built
// when first asked for; a program's tracks drawn): the count of open long operations, the check
// that stops such a computation only within one, and the scope that keeps an Escape that is past
// from stopping it.
#pragma once

#include "kernel/GeoAbort.h"

// The number of long operations open on the user-interface thread: the modeler's GLongOperation
// counts its scopes here, below the model, whose lazy builders cannot see the modeler.
extern int gGeoLongOperationDepth;

// Whether an Escape pressed during the running long operation asks to stop: the check of a
// computation that also runs outside any (the drawing of a program's tracks), where a set flag is
// past and stops nothing.
inline bool GeoLongOperationStopped() {
    return gGeoLongOperationDepth > 0 && GeoAbortRequested();
}

// Within a long operation the computation is a part of it: an Escape pressed meanwhile stops it.
// Outside one, a set flag is an Escape pressed for something else, which is past: it is set aside
// for the scope, so that the computation runs whole, and set again after it, so that whoever reads
// it next (a tool's end, which does not restart after an Escape) still sees it.
class GeoAbortSetAside {
public:
    GeoAbortSetAside()
        : setAside_(gGeoLongOperationDepth == 0 && gAbortRequested.exchange(0, std::memory_order_relaxed) != 0) {}
    ~GeoAbortSetAside() {
        if (setAside_)
            gAbortRequested.store(1, std::memory_order_relaxed);
    }
    GeoAbortSetAside(const GeoAbortSetAside&) = delete;
    GeoAbortSetAside& operator=(const GeoAbortSetAside&) = delete;

private:
    bool setAside_;
};
