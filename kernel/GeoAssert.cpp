// Reports a broken invariant and stops the program.
#include "kernel/GeoAssert.h"

#include <cstdio>
#include <cstdlib>

void GeoAssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, message, condition);
    std::abort();
}
