// The control rows the milling, drilling and carving editors show alike, for their tables.
#pragma once

#include <array>
#include <cstdint>

#include "app/DialogTable.h"
#include "dialogs/cnc/CDialogCNCEdit.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/JoinRows.h"
#include "dialogs/objects/ObjectDialogTexts.h"

// The start and end box (`boxHeight` high) beside the attributes: the retreat and start heights
// in millimetres under the labels the editor gives them.
constexpr std::array<ControlSpec, 7> CncHeightRows(int boxHeight, AppStringRef retreatLabel,
                                                   AppStringRef startLabel) {
    return {{
        {-1, ControlKind::GroupBox, {212, 21, 180, boxHeight}, CncDialogStringId::MillStartEnd},
        {-1, ControlKind::Label, {218, 35, 104, 8}, retreatLabel},
        {kCncRetreatHeight, ControlKind::ValueEdit, {324, 33, 36, 12}},
        {-1, ControlKind::Label, {364, 35, 20, 8}, ObjectDialogStringId::UnitMillimetre},
        {-1, ControlKind::Label, {218, 51, 104, 8}, startLabel},
        {kCncStartHeight, ControlKind::ValueEdit, {324, 49, 36, 12}},
        {-1, ControlKind::Label, {364, 51, 20, 8}, ObjectDialogStringId::UnitMillimetre},
    }};
}

// The plunge strategy's button (with `buttonFlags`) and its description, in the start and end box.
constexpr std::array<ControlSpec, 2> CncPlungeRows(uint32_t buttonFlags) {
    return {{
        {kCncPlunge,
         ControlKind::Button,
         {218, 67, 60, 14},
         CncDialogStringId::MillPlungeButton,
         buttonFlags},
        {kCncPlungeText, ControlKind::Label, {282, 70, 106, 8}},
    }};
}

// The material row under the attributes; the cutting-data button with `applyFlags`.
constexpr std::array<ControlSpec, 3> CncMaterialRows(uint32_t applyFlags) {
    return {{
        {kCncMaterialLabel, ControlKind::Label, {7, 96, 42, 8}, CncDialogStringId::MillMaterial},
        {kCncMaterial, ControlKind::ListCombo, {52, 94, 118, 120}},
        {kCncApplyCuttingData,
         ControlKind::Button,
         {174, 94, 28, 14},
         CncDialogStringId::MillApplyData,
         applyFlags},
    }};
}
