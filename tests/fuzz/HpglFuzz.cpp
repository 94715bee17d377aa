// The HP-GL import as the program runs it, into a group, then the group written back as HP-GL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/Hpgl.h"
#include "model/GGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GGroup group("fuzz");
    // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
    // sanitizer faults count here, so the outcome is not looked at.
    (void)GHPGL().ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size), group);
    std::string text;
    HpglWriteList(group, DxfLineEnds::Lf, text);
    return 0;
}
