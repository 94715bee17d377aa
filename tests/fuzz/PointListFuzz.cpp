// The point-list import as the program runs it, in the mode the input's size picks, then the
// group written back as a point list and exported as SVG (its curves fitted with lines and arcs).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/PointList.h"
#include "exchange/SvgWriter.h"
#include "model/GGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PointsImportOptions options;
    options.mode = static_cast<PointsImportMode>(size % 3);
    PointsReadReport report;
    std::unique_ptr<GGroup> group =
        PointsReadGroup(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", options, report);
    std::string text;
    PointsWrite(*group, DxfLineEnds::Lf, text);
    std::string svg;
    // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
    // sanitizer faults count here, so the outcome is not looked at.
    (void)SvgWriteList(*group, DxfLineEnds::Lf, svg);
    return 0;
}
