// The presets dialog's list entries and the exchange file rule.
#include "dialogs/cnc/PresetsValues.h"

#include "app/gcode/ProgramFiles.h"

namespace {

// Converts stored text heights and accuracies to list entries and back, and tests a file path's
// extension. A value without an entry of its own is not preserved by the round trip: accuracy 5
// shows entry 0, which stores -6.
constexpr std::array<double, 10> kTextHeights = {2.5, 3.5, 5.0, 7.0, 10.0, 13.0, 18.0, 25.0, 35.0, 50.0};

} // namespace

int PresetsTextHeightEntry(double height) {
    for (size_t i = 0; i + 1 < kTextHeights.size(); ++i) {
        // The margin absorbs small deviations: 3.55 still selects 3.5, while 4.0 moves up to 5.0.
        if (height < kTextHeights[i] + 0.1)
            return static_cast<int>(i);
    }
    return static_cast<int>(kTextHeights.size()) - 1;
}

double PresetsTextHeightOfEntry(int index) {
    return index >= 0 && index < 9 ? kTextHeights[static_cast<size_t>(index)] : 50.0;
}

int PresetsAccuracyEntry(int32_t accuracy) {
    return accuracy >= -3 && accuracy <= 3 ? static_cast<int>(accuracy) + 4 : 0;
}

int32_t PresetsAccuracyOfEntry(int index) {
    return index >= 1 && index <= 7 ? index - 4 : -6;
}

bool IsGCodeExchangePath(std::string_view path) {
    if (path.empty())
        return true;
    // Cutting off the folders first keeps a dot in "a.nc/prog" from counting as an extension.
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return false;
    return IsProgramExtension(std::string(name.substr(dot + 1)));
}
