// The start shared by the creation tools.
#include "tools/CreationToolStart.h"

#include <cmath>
#include <string>
#include <utility>

#include "model/GTextFormat.h"
#include "shapes/FormLimits.h"

// Hands a starter to the view to run in the active plane, and turns a typed number into an object
// count within the shared limit.
void BeginCreationTool(GKernova& modeler, ToolMode mode, CreationToolStarter starter) {
    modeler.View().StartToolInPlane(mode, starter);
}

bool TakeToolCount(GKernova& modeler, std::string_view label, double typed, int& count) {
    const double magnitude = std::floor(std::fabs(typed));
    // The negated test also refuses NaN, which fails every comparison. A typed -3.7 gives 3; 0.5
    // gives 0 and passes.
    if (!(magnitude <= static_cast<double>(kMaxCreatedCount))) {
        modeler.ReportError(
            0, FormatText("%s > %d", std::string(label).c_str(), static_cast<int>(kMaxCreatedCount)));
        return false;
    }
    count = static_cast<int>(magnitude);
    return true;
}
