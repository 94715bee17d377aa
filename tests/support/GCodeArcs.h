// Reads the arcs of a G-code program text as written, before any interpreter sees them: the
// turned angle of every arc in the R form follows from its chord and radius (a negative R asks
// for the longer way round).
#pragma once

#include <gtest/gtest.h>

#include <string_view>

// Every G02/G03 block with an R word turns at most `maxDegrees`. Positions follow the X and Y
// words of the motion blocks in absolute coordinates; comments in parentheses and after ';' are
// skipped. A failure names the line and its angle.
::testing::AssertionResult RFormArcsWithin(std::string_view program, double maxDegrees = 179.0);
