// The long operation's scope.
#include "modeler/GLongOperation.h"

#include "kernel/GeoAbortSetAside.h"

GLongOperation::GLongOperation() {
    // The old depth is tested: the outermost scope sees 0 and clears, a nested one sees 1.
    if (gGeoLongOperationDepth++ == 0)
        gAbortRequested.store(0);
}

GLongOperation::~GLongOperation() {
    --gGeoLongOperationDepth;
}

bool GLongOperation::IsRunning() {
    return gGeoLongOperationDepth > 0;
}
