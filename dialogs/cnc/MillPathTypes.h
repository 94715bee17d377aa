// The ten path types of the milling editor: the button that chooses each, its name, the plunge
// modes it allows and which process boxes and plunge controls it shows.
#pragma once

#include <array>
#include <cstdint>

#include "app/AppTexts.h"
#include "dialogs/cnc/CncDialogTexts.h"

struct MillPathTypeRow {
    int32_t type;
    int buttonId; // the name of the type is the string of the same id
    AppStringRef name;
    int plungeMask;      // sum of the plunge modes allowed (1 vertical, 2 helix, 4 ramp, 8 swing)
    bool machinesArea;   // pockets, expose and face milling machine an area
    bool finishBox;      // the Finish box is shown (hidden: finishing is off)
    bool edgeBox;        // the Edge box is shown (hidden: edge processing is off)
    bool plungeControls; // the Plunge button and its description are shown
};

inline constexpr std::array<MillPathTypeRow, 10> kMillPathTypes = {{
    {0, 1584, CncDialogStringId::PathCenter, 13, false, false, false, true},
    {1, 1585, CncDialogStringId::PathLeft, 15, false, true, true, true},
    {2, 1586, CncDialogStringId::PathRight, 15, false, true, true, true},
    {3, 1587, CncDialogStringId::PathInside, 15, false, true, true, true},
    {4, 1588, CncDialogStringId::PathOutside, 15, false, true, true, true},
    {5, 1589, CncDialogStringId::PathPocketParallel, 15, true, true, true, true},
    {6, 1591, CncDialogStringId::PathPocketAxis, 13, true, true, true, true},
    {7, 1595, CncDialogStringId::PathExpose, 13, true, true, true, true},
    // Face milling plunges beside the stock: no strategy to choose.
    {8, 1596, CncDialogStringId::PathFace, 0, true, true, false, false},
    {9, 1598, CncDialogStringId::PathDrill, 1, false, false, true, false},
}};

// The row of a path type; type 0's row for a type outside 0..9.
inline const MillPathTypeRow& MillPathType(int32_t type) {
    return kMillPathTypes[type >= 0 && type < 10 ? static_cast<size_t>(type) : 0];
}
