// What the drilling and thread pages use of the drilling editor besides the working copy: the
// bore record, the thread table, the recommended core diameter, and the editor's answer to an
// inner or outer thread.
#pragma once

#include "cnc/CNCBoreParams.h"
#include "dialogs/cnc/ThreadTable.h"

class DrillPageHost {
public:
    virtual ~DrillPageHost() = default;

    // The editor's working copy of the set's bore record.
    virtual CNCBoreParams& Bore() = 0;
    // The editor's copy of the thread table.
    virtual const MetricThreadTable& ThreadTable() const = 0;
    // The core diameter the thread's size and pitch call for.
    virtual double RecommendedCore() const = 0;
    // Takes a new recommendation and shows it on the drilling page when that has a window.
    virtual void SetRecommendedCore(double diameter) = 0;
    // The thread process is on.
    virtual bool ThreadOn() const = 0;
    // The thread page switched between inner and outer thread: an outer thread has no core hole
    // and no edge, so their processes go off and their boxes and tabs with them.
    virtual void ThreadSideChanged(bool outer) = 0;
};
