// The SVG import as the program runs it, into a group at the default scale, its small gaps
// closed (the import's clean-up at its default tolerance), then the group written back as SVG.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/GContourHealer.h"
#include "exchange/SvgReader.h"
#include "exchange/SvgWriter.h"
#include "model/GGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GGroup group("fuzz");
    (void)GSVG(kSvgDefaultScale)
        .ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size), group, "fuzz");
    GContourHealer(0.1).HealList(group);
    std::string text;
    // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
    // sanitizer faults count here, so the outcome is not looked at.
    (void)SvgWriteList(group, DxfLineEnds::Lf, text);
    return 0;
}
