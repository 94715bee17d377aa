// The text records ("TT_TEXT" and "TEXT") as a document holds them: a container made with the
// services of every library up to drafting reads the text, regenerates the model (a curved text
// finds its path again), lays every object out through its box and outputs it, then writes the
// model back, so that a record leaving a text inconsistent (a font value out of range, a cut
// string, a curve id of nothing) shows in layout, outlines, strokes or the writer.
#include <cstddef>
#include <cstdint>

#include "cnc/GCNCKernova.h"
#include "drafting/DraftingRecords.h"
#include "kernel/GeoAxes.h"
#include "model/GGroupDevice.h"
#include "model/GRoot.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GCNCKernova model(DraftingServices());
    FuzzInputStream input(data, size);
    // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
    // sanitizer faults count here, so the outcome is not looked at.
    (void)model.ReadDocument(input.get(), "fuzz");
    model.RegenerateAll();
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
