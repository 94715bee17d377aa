// The import of a document's model block into a list (inserted drawings, title-block
// templates), through the container that holds a drawing already: the imported objects must
// take fresh ids around the ones the model has, and their references must follow.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cnc/GCNCKernova.h"
#include "kernel/GeoVec3.h"
#include "model/GLine.h"
#include "model/GList.h"
#include "model/GPoint.h"
#include "shapes/ShapesRecords.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GCNCKernova model(ShapesServices());
    model.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "held"));
    model.AddObject(std::make_unique<GPoint>(GeoVec3{5, 5, 0}, "held"));
    GList target("import");
    FuzzInputStream input(data, size);
    // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
    // sanitizer faults count here, so the outcome is not looked at.
    (void)model.ImportStream(input.get(), target);
    return 0;
}
