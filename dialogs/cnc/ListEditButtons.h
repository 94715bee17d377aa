// The buttons under the rows of a list a dialog edits (the material list, the machine list):
// Append, Insert, Copy, Delete, Down and Up in one row, with the same ids in every such dialog.
#pragma once

#include <vector>

#include "app/DialogTable.h"
#include "dialogs/cnc/CncDialogTexts.h"

namespace ListEditControl {
inline constexpr int kAppend = 3;
inline constexpr int kInsert = 4;
inline constexpr int kCopy = 1124;
inline constexpr int kDelete = 5;
inline constexpr int kDown = 1551;
inline constexpr int kUp = 1552;
} // namespace ListEditControl

// The row of list buttons at the dialog's left edge, `top` dialog units down.
inline void AddListEditButtons(std::vector<ControlSpec>& controls, int top) {
    using namespace ListEditControl;
    using S = CncDialogStringId;
    const ControlSpec buttons[] = {
        {kAppend, ControlKind::Button, {7, top, 44, 14}, S::ListAppend},
        {kInsert, ControlKind::Button, {54, top, 44, 14}, S::ListInsert},
        {kCopy, ControlKind::Button, {101, top, 44, 14}, S::ListCopy},
        {kDelete, ControlKind::Button, {148, top, 44, 14}, S::ListDelete},
        {kDown, ControlKind::Button, {195, top, 24, 14}, S::ListDown},
        {kUp, ControlKind::Button, {222, top, 24, 14}, S::ListUp},
    };
    controls.insert(controls.end(), std::begin(buttons), std::end(buttons));
}
