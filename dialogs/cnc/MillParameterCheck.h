// The parameter check of the milling editor, as plain data: the working copy, the spindle range
// of the configuration, the editor's material and the one page fact it needs give the ordered
// list of problem lines; and the text of the warning that shows them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/cnc/CncDialogTexts.h"

struct CNCMachiningParams;

// What the check reads besides the working copy.
struct MillCheckContext {
    std::string_view material;   // the editor's material; "- ? -" or empty for none
    bool spindleControl = false; // the configuration controls the spindle speed (`spindle` not 0)
    double revMin = 100.0;       // its spindle range, 1/min
    double revMax = 10000.0;
    bool edgeInfeedShown = false; // the edge page has a window whose XY infeed field is visible
    double tolerance = 0.01;      // gTolerance; the fine tolerance is 1% of it
};

// The problem lines in the order the user reads them: material, retreat height, the roughing,
// finishing and edge tools, the helix, the step overs of area path types, the edge depth and
// the depths and infeeds. Empty when the values can be written as they are.
//
// "Not defined" for a diameter, speed or feed is the marker -9999 exactly; an infeed or a depth
// below 0.01 counts as not defined (the marker is below it). With spindle control an undefined
// speed lies below the range and is reported twice.
std::vector<CncDialogStringId> MillParameterProblems(const CNCMachiningParams& params,
                                                     const MillCheckContext& context);

// The warning's text in the language: the heading followed directly by each line (every line
// already ends with a line break).
std::string ParameterWarningText(std::span<const CncDialogStringId> problems, int language);
