// The count of open long operations.
#include "kernel/GeoAbortSetAside.h"

int gGeoLongOperationDepth = 0;
