// The technology file ("*.ctcl": tool list, tool changer, material list): read into the
// program's tool table, written back, then merged into it once more as an import of a second
// file does; the table is restored after each input.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "cncconfig/CNCToolTable.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CNCToolTable tools = gToolTable;

    FuzzInputStream input(data, size);
    if (CNCTechnologyRead(input.get())) {
        FuzzOutputStream output;
        // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
        // sanitizer faults count here, so the outcome is not looked at.
        (void)CNCTechnologyWrite(output.get());
    }
    std::rewind(input.get());
    (void)CNCTechnologyMerge(input.get());

    gToolTable = tools;
    return 0;
}
