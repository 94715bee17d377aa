// The machine list file ("*.cmac"): read into the program's machine list after the start-up
// initialisation, the active machine selected as the application does after loading, the list
// written back; the machine globals are restored after each input.
#include <cstddef>
#include <cstdint>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = (CNCMachinesInit(), true);
    (void)initialised;
    const CNCMachineList machines = gCNCMachineList;
    const CNCMachine machine = gCNCMachine;
    const CNCConfig config = gCNCConfig;

    FuzzInputStream input(data, size);
    if (CNCMachineListRead(input.get())) {
        const int32_t active = CNCMachineActiveIndex();
        if (active >= 0)
            CNCMachineSelect(active);
        FuzzOutputStream output;
        // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
        // sanitizer faults count here, so the outcome is not looked at.
        (void)CNCMachineListWrite(output.get());
    }

    gCNCMachineList = machines;
    gCNCMachine = machine;
    gCNCConfig = config;
    return 0;
}
