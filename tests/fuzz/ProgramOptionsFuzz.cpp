// The program options file ("#OPTIONS"): read into a fresh record, then written back, so that a
// value the reader lets through and the writer cannot format shows too. The tolerances the
// reader sets process-wide are put back after each input, so that every input starts alike.
#include <cstddef>
#include <cstdint>

#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoVec3.h"
#include "model/ProgramOptions.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const double chordTolerance = gChordTolerance;
    const double arcFitTolerance = gArcFitTolerance;

    ProgramOptions options;
    FuzzInputStream input(data, size);
    if (ProgramOptionsRead(options, input.get())) {
        FuzzOutputStream output;
        // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
        // sanitizer faults count here, so the outcome is not looked at.
        (void)ProgramOptionsWrite(options, output.get());
    }

    gChordTolerance = chordTolerance;
    gArcFitTolerance = arcFitTolerance;
    return 0;
}
