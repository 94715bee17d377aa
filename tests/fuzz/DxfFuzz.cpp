// The DXF import as the program runs it: the bytes read into a detached group under the layers of
// a model that holds named layers already, with the z coordinates kept (the 3D choice) so that
// both transforms of z are reached; the group read is then written back as DXF (its texts drawn
// for export).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/DxfImport.h"
#include "exchange/DxfWriter.h"
#include "modeler/GKernova.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GKernova model;
    model.Layers().entries[1].name = "Contour";
    model.Layers().entries[2].name = "0";
    DxfReadOptions options;
    options.keepZ = size % 2 == 1;
    const DxfDetachedRead read =
        DxfReadDetached(model, std::string_view(reinterpret_cast<const char*>(data), size), options);
    if (read.group) {
        FuzzOutputStream out;
        // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
        // sanitizer faults count here, so the outcome is not looked at.
        (void)DxfWriteStream(out.get(), *read.group, &read.layers, DxfLineEnds::Lf);
    }
    return 0;
}
