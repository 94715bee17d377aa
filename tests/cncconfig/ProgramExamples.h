// Code lists that the program tests share.
#pragma once

#include <memory>

#include "cncconfig/GCNCCode.h"
#include "tests/cncconfig/CodeListScope.h"

// Six lines: a rapid from (0, 0, 100) to (10, 20, 100), a rapid down to (10, 20, 2), a plunge to
// (10, 20, -1) at 5 mm/s, a line to (40, 20, -1) at 20 mm/s, a counter-clockwise arc about
// (40, 30) to (50, 30, -1) and a rapid up to (50, 30, 100).
inline void BuildSixLineExample(GCNCCode& list) {
    SetFeeds(20.0, 5.0);
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {10, 20, 100})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({10, 20, 100}, {10, 20, 2})));
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 20, 2}, {10, 20, -1})));
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 20, -1}, {40, 20, -1})));
    list.AppendLine(std::make_unique<GCNCCodeRough>(ArcPiece({40, 30, -1}, {40, 20, -1}, {50, 30, -1})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({50, 30, -1}, {50, 30, 100})));
}
