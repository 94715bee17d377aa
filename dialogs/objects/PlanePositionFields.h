// The "Position" box of the dialogs of objects that stand at one point of the drawing plane (a
// point, a start point): X and Y with four decimals; the object's z is kept and not shown. The
// box is the object's own, so the opener's geometry-frame flag leaves it alone.
#pragma once

#include <array>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/JoinRows.h"
#include "dialogs/objects/ObjectDialogTexts.h"

enum PlanePositionControl : int {
    kPositionX = 1348,
    kPositionY = 1349,
};

struct PlanePositionFields {
    double x = 0.0;
    double y = 0.0;
};

inline constexpr std::array kPlanePositionRows = {
    DialogRow<PlanePositionFields>{
        {kObjectFrame, ControlKind::GroupBox, {7, 108, 196, 34}, ObjectDialogStringId::PointPosition}},
    DialogRow<PlanePositionFields>{{-1, ControlKind::Label, {14, 123, 8, 8}, AppStringId::CoordinateX}},
    DialogRow<PlanePositionFields>{{kPositionX, ControlKind::Edit, {24, 121, 70, 12}},
                                   BindNumber(&PlanePositionFields::x, 4)},
    DialogRow<PlanePositionFields>{{-1, ControlKind::Label, {104, 123, 8, 8}, AppStringId::CoordinateY}},
    DialogRow<PlanePositionFields>{{kPositionY, ControlKind::Edit, {114, 121, 70, 12}},
                                   BindNumber(&PlanePositionFields::y, 4)},
};
