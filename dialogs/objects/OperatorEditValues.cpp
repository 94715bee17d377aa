// The operator dialogs' plain arithmetic.
#include "dialogs/objects/OperatorEditValues.h"

#include <cmath>
#include <limits>

#include "kernel/GeoVec3.h"

// Translates between what the operator dialogs' controls hold and the values behind them: display
// choices, wall sides, copy counts, angles and tolerant comparison. Those functions are stateless,
// and the paired ones are meant to undo each other. FilletRadiiChoice does keep state, namely
// which of three radii are checked and enabled and the last value of each, and it changes through
// Click, which the constructor uses too.
OperatorDisplay OperatorDisplayOf(bool visible, int chosen) {
    if (!visible)
        return OperatorDisplay::CurrentState;
    switch (chosen) {
    case 1:
        return OperatorDisplay::Result;
    case 2:
        return OperatorDisplay::Operands;
    default:
        return OperatorDisplay::CurrentState;
    }
}

// Sides -1, 1 and 0 become choices 0, 1 and 2, and WallSideOfChoice turns them back. A side
// outside these, such as 5, becomes choice 2 and so returns as 0.
int WallChoiceOfSide(int32_t side) {
    if (side == -1)
        return 0;
    if (side == 1)
        return 1;
    return 2;
}

int32_t WallSideOfChoice(int choice) {
    if (choice == 0)
        return -1;
    if (choice == 1)
        return 1;
    return 0;
}

// The sign and the fraction are dropped, so -3.7 gives 3 and 0.9 gives 0.
int32_t CopyCountOfEntry(double entry) {
    if (std::isnan(entry))
        return 0;
    const double magnitude = std::trunc(std::fabs(entry));
    constexpr double kMost = std::numeric_limits<int32_t>::max();
    // The limit is tested while the number is still a double, because casting one that does not
    // fit an int32_t is undefined; infinity ends at the maximum too.
    return magnitude >= kMost ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

double DegreesOfRadians(double radians) {
    return radians * 57.29577951308232;
}

double RadiansOfDegrees(double degrees) {
    return degrees * 0.017453292519943295;
}

bool DimensionDiffers(double a, double b) {
    return GeoDiffersBy(a, b, GeoFineTolerance());
}

FilletRadiiChoice::FilletRadiiChoice(double convex, double concave, double individual)
    : remembered_{Stored(convex), Stored(concave), Stored(individual)} {
    // The opening follows the clicks: each box is set as if the user had clicked it to its state
    // (checked when its radius is in use), "R individual" last, so that it wins over the other two.
    const FieldReading none = [](FilletRadius) { return std::optional<double>(); };
    // With radii 2, 0 and 5, Convex is checked first, Concave stays unchecked, and Individual then
    // unchecks Convex. The reader yields nothing, so the remembered radii survive these clicks.
    for (FilletRadius radius : {FilletRadius::Convex, FilletRadius::Concave, FilletRadius::Individual})
        Click(radius, remembered_[Index(radius)] > 0.0, none);
}

// Applies a click and returns, by radius index, which fields were set and need showing again.
std::array<bool, 3> FilletRadiiChoice::Click(FilletRadius radius, bool checked, const FieldReading& read) {
    std::array<bool, 3> shownAgain{};
    checked_[Index(radius)] = checked;
    if (radius == FilletRadius::Individual) {
        if (checked) {
            for (FilletRadius other : {FilletRadius::Convex, FilletRadius::Concave}) {
                checked_[Index(other)] = false;
                SetFieldEnabled(other, false, read, shownAgain);
            }
        }
    } else if (radius == FilletRadius::Convex || checked) {
        checked_[Index(FilletRadius::Individual)] = false;
        SetFieldEnabled(FilletRadius::Individual, false, read, shownAgain);
    }
    SetFieldEnabled(radius, checked, read, shownAgain);
    return shownAgain;
}

void FilletRadiiChoice::SetFieldEnabled(FilletRadius radius, bool enable, const FieldReading& read,
                                        std::array<bool, 3>& shownAgain) {
    const std::size_t index = Index(radius);
    // The field is read before its state changes and just while it is enabled, so a typed radius
    // is remembered when its box is unchecked. A reader without a value leaves the earlier one.
    if (enabled_[index]) {
        if (const std::optional<double> value = read(radius))
            remembered_[index] = *value;
    }
    enabled_[index] = enable;
    shownAgain[index] = true;
}
