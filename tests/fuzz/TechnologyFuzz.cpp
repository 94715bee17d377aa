// The technology file ("*.ctcl": tool list, tool changer, material list): read into the
// program's tool table, written back, then merged into it once more as an import of a second
// file does; the table is restored after each input. What a whole read gave must be written, and
// what is written must read back whole: the next start reads the file the program wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cncconfig/CNCToolTable.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CNCToolTable tools = gToolTable;

    FuzzInputStream input(data, size);
    if (CNCTechnologyRead(input.get())) {
        FuzzOutputStream output;
        if (!CNCTechnologyWrite(output.get())) {
            std::fprintf(stderr, "the technology read whole is not written\n");
            std::abort();
        }
        const std::string written = output.Contents();
        FuzzInputStream again(reinterpret_cast<const uint8_t*>(written.data()), written.size());
        if (const GSettingsRead back = CNCTechnologyRead(again.get()); !back.IsComplete()) {
            std::fprintf(stderr, "the technology written does not read back: %s\n", back.Message().c_str());
            std::abort();
        }
    }
    std::rewind(input.get());
    // A fuzzed text may be refused: only crashes and sanitizer faults count for the import.
    (void)CNCTechnologyMerge(input.get());

    gToolTable = tools;
    return 0;
}
