// The plain arithmetic of the operator and pattern dialogs: the display choice they hand back, the
// wall's side, copy counts and step angles as typed, and the fillet's three radii of which at most
// two are in use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// The display choice of an operator dialog, the bits the dispatcher adds to its result: keep the
// operator as it is, show only its result, or show only its operands.
enum class OperatorDisplay : int {
    CurrentState = 4,
    Result = 8,
    Operands = 16,
};

// The choice OK hands back: the chosen radio button (0 "Current State", 1 "Result", 2 "Operands")
// counts only while Visible is checked; otherwise the operator is kept as it is.
OperatorDisplay OperatorDisplayOf(bool visible, int chosen);

// The wall's side radio buttons in their order: 0 "to outer/right" (side -1), 1 "to inner/left"
// (side 1), 2 "symmetric" (side 0). A side other than -1 and 1 shows as symmetric.
int WallChoiceOfSide(int32_t side);
int32_t WallSideOfChoice(int choice);

// A copy count as typed: its magnitude truncated toward zero (-3 gives 3, 2.7 gives 2), at most
// the int range; NaN gives 0.
int32_t CopyCountOfEntry(double entry);
// The copy count of a field that showed `stored`: `stored` while the entry is still it (a count
// the field cannot give, as a file may hold it, stays), else CopyCountOfEntry.
template <class Count> Count CopyCountOfEntry(double entry, Count stored) {
    if (entry == static_cast<double>(stored))
        return stored;
    return static_cast<Count>(CopyCountOfEntry(entry));
}

// Degrees shown for an angle the model keeps in radians, and back, with the factors the stored
// files were written with (an angle of 30 degrees is 0.5235987755982988 radians).
double DegreesOfRadians(double radians);
double RadiansOfDegrees(double degrees);

// Whether two dimensions differ by more than 0.01 x gTolerance, the test an operator dialog's OK
// makes before it writes.
bool DimensionDiffers(double a, double b);

// The fillet's radii: "R convex", "R concave" and "R individual". Either the convex and concave
// radii are in use or the individual one, never all three. Each radius has a check box and a field;
// a field is enabled exactly while its box is checked and shows its remembered radius, a disabled
// one shows no value, and a field that is disabled and enabled again gets its radius back.
enum class FilletRadius : int {
    Convex = 0,
    Concave = 1,
    Individual = 2,
};

class FilletRadiiChoice {
public:
    // A radius that is not greater than 0 is not in use: remembered as -1, its box unchecked.
    // With the individual radius in use the other two boxes start unchecked.
    FilletRadiiChoice(double convex, double concave, double individual);

    bool Checked(FilletRadius radius) const { return checked_[Index(radius)]; }
    bool Enabled(FilletRadius radius) const { return enabled_[Index(radius)]; }
    // The radius the field shows while enabled; -1 for none.
    double Remembered(FilletRadius radius) const { return remembered_[Index(radius)]; }

    // What an enabled field holds at the moment it is enabled or disabled: its value (a
    // magnitude), or nothing when it holds none (the remembered radius stays).
    using FieldReading = std::function<std::optional<double>(FilletRadius)>;

    // The user clicked the box of `radius`, which is now `checked`. Checking "R individual"
    // unchecks the other two boxes and disables their fields; any click on "R convex" and checking
    // "R concave" uncheck "R individual" and disable its field. Then the field of `radius` follows
    // its box. A field that is enabled is read (`read`) before it is enabled or disabled. Answers
    // the radii whose fields were enabled or disabled: they show their radius, or none, again.
    std::array<bool, 3> Click(FilletRadius radius, bool checked, const FieldReading& read);

    // The radius OK stores for a field's value: the value when greater than 0, else -1.
    static double Stored(double value) { return value > 0.0 ? value : -1.0; }

private:
    static std::size_t Index(FilletRadius radius) { return static_cast<std::size_t>(radius); }
    void SetFieldEnabled(FilletRadius radius, bool enable, const FieldReading& read,
                         std::array<bool, 3>& shownAgain);

    std::array<bool, 3> checked_{};
    std::array<bool, 3> enabled_{};
    std::array<double, 3> remembered_{};
};
