// The long operation's scope.
#include "modeler/GLongOperation.h"

#include "kernel/GeoAbort.h"

namespace {

int gLongOperationDepth = 0;

} // namespace

GLongOperation::GLongOperation() {
    if (gLongOperationDepth++ == 0)
        gAbortRequested.store(0);
}

GLongOperation::~GLongOperation() {
    --gLongOperationDepth;
}

bool GLongOperation::IsRunning() {
    return gLongOperationDepth > 0;
}
