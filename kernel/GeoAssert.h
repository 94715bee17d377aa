// The kernel's always-on invariant check: a broken invariant is a bug in our code, and a wrong
// toolpath is worse than a stopped program, so it is checked in every build.
#pragma once

[[noreturn]] void GeoAssertFailed(const char* condition, const char* message, const char* file, int line);

#define GEO_ASSERT(condition, message)                                                                       \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            GeoAssertFailed(#condition, message, __FILE__, __LINE__);                                        \
    } while (false)
