// The native document reader, entered as the application opens a file: a CNC model container
// made with the services of every library reads the text; the model it holds is then laid out
// through its boxes and drawn on a group device, as a window draws it (so that a value that makes
// an object's outline or flattening costly shows), and written back, so that a read leaving the
// model inconsistent (a dangling link, a broken list) shows too.
#include <cstddef>
#include <cstdint>

#include "cnc/GCNCKernova.h"
#include "kernel/GeoAxes.h"
#include "model/GGroupDevice.h"
#include "model/GRoot.h"
#include "shapes/ShapesRecords.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GCNCKernova model(ShapesServices());
    FuzzInputStream input(data, size);
    // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
    // sanitizer faults count here, so the outcome is not looked at.
    (void)model.ReadDocument(input.get(), "fuzz");
    if (GRoot* root = model.LiveRoot()) {
        const GKernovaActivation active(model);
        root->GetBoxIn(GeoAxesInitIdentity());
        GGroupDevice device;
        root->Output(device);
    }
    FuzzOutputStream output;
    (void)model.WriteDocument(output.get());
    return 0;
}
