// Definition of the abort flag.
#include "kernel/GeoAbort.h"

std::atomic<uint8_t> gAbortRequested{0};
