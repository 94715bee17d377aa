// The controller configuration block ("#CNCCONFIG" with its macros): read into a fresh record,
// then the G-code words that format read values (line numbers, coordinates, spindle start) and
// the block written back.
#include <cstddef>
#include <cstdint>

#include "cncconfig/CNCConfig.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNCConfig config;
    FuzzInputStream input(data, size);
    if (!CNCConfigFileRead(config, input.get()))
        return 0;
    config.LineNumber();
    config.NumberFormat();
    config.LineEnd();
    config.ToolLengthWords(7);
    bool warned = false;
    config.SpindleOnText(12000.0, warned);
    config.SpindleOnText(-500.0, warned);
    config.SpindleOffText();
    FuzzOutputStream output;
    // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
    // sanitizer faults count here, so the outcome is not looked at.
    (void)config.Write(output.get());
    return 0;
}
