// The benchmarks of the object libraries draw objects that belong to no document. They run with
// the program options' drawing style active for the whole run, as the tests of those libraries do.
#include "model/DrawStyle.h"
#include "model/ProgramOptions.h"

namespace {

// The active style is a plain pointer set to null before any dynamic initialisation, and the
// program options are only referred to here, not read, so the order of start-up does not matter.
const DrawStyleActivation kProgramStyleActive(gProgramOptions.style);

} // namespace
