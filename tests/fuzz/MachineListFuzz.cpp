// The machine list file ("*.cmac"): read into the program's machine list after the start-up
// initialisation, the active machine selected as the application does after loading, the list
// written back; the machine globals are restored after each input. What is written must read
// back whole: the next start reads the list the program wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
        if (CNCMachineListWrite(output.get())) {
            const std::string written = output.Contents();
            FuzzInputStream again(reinterpret_cast<const uint8_t*>(written.data()), written.size());
            if (const GSettingsRead back = CNCMachineListRead(again.get()); !back.IsComplete()) {
                std::fprintf(stderr, "the machine list written does not read back: %s\n", back.Message().c_str());
                std::abort();
            }
        }
    }

    gCNCMachineList = machines;
    gCNCMachine = machine;
    gCNCConfig = config;
    return 0;
}
