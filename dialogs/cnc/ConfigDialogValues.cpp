// The plain rules of the controller configuration dialogs.
#include "dialogs/cnc/ConfigDialogValues.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "cncconfig/CNCCodeText.h"
#include "kernel/GeoVec3.h"

// Translates between what the configuration dialogs show and what a configuration stores, with
// plain functions that touch no control and keep no state. Choices out of range fall back to a
// default or to the previous value instead of failing. Code texts are normalized by StoredCodeText
// before CheckCodeText judges them.
int NumberingEntryOfStep(int32_t step) {
    for (size_t i = 0; i < std::size(kNumberingSteps); ++i) {
        if (kNumberingSteps[i] == step)
            return static_cast<int>(i);
    }
    return -1;
}

int32_t NumberingStepOfEntry(int entry) {
    if (entry < 0 || entry >= static_cast<int>(std::size(kNumberingSteps)))
        return kNumberingSteps[0];
    return kNumberingSteps[entry];
}

int32_t ArcFormatOfButtons(bool centreRelative, bool centreAbsolute, bool asLines) {
    int32_t format = 0;
    if (centreRelative)
        format = 1;
    if (centreAbsolute)
        format = 2;
    if (asLines)
        format = 3;
    return format;
}

int32_t SpindleKindOfButtons(bool fixedSpeed, bool servo) {
    if (fixedSpeed)
        return 0;
    return servo ? 2 : 1;
}

double SafetyHeightToStore(bool atMachineZero, double typed) {
    return atMachineZero ? kSafetyAtMachineZero : typed;
}

double SafetyHeightShown(double stored, double rangeZ) {
    // The marker is a double, so it is matched within a small tolerance.
    return std::fabs(stored - kSafetyAtMachineZero) < 0.01 * gTolerance ? rangeZ : stored;
}

int32_t FeedUnitOfIndex(int index, int32_t previous) {
    return index >= 0 && index <= 4 ? index : previous;
}

std::string MacroNameOfTyped(std::string_view typed) {
    if (!typed.empty() && typed.front() == '@')
        return std::string(typed);
    return "@" + std::string(typed);
}

std::string StoredCodeText(std::string_view typed) {
    std::string text(typed);
    CNCNormalizeCodeLines(text);
    return text;
}

CodeTextProblem CheckCodeText(std::string_view stored) {
    if (stored.find('\0') != std::string_view::npos)
        return CodeTextProblem::NulByte;
    size_t start = 0;
    while (start <= stored.size()) {
        // The last line has no line feed, so min ends it at the text's end. For "G0\nG1" the lines
        // are 0 to 2 and 3 to 5, then start is 6 and the loop stops. Lengths count bytes: 255
        // pass, 256 do not.
        const size_t end = std::min(stored.find('\n', start), stored.size());
        if (end - start > kMaxCodeLineLength)
            return CodeTextProblem::LongLine;
        start = end + 1;
    }
    return CodeTextProblem::None;
}
