// The records with which the modeler edits curve objects in the tests: a selection window and
// a move drag.
#pragma once

#include "model/GInteraction.h"
#include "model/GSelection.h"

// A window from (xmin, ymin) to (xmax, ymax) that sets selection bits, with no selection list.
inline SelectionBox SelectionWindow(double xmin, double xmax, double ymin, double ymax) {
    SelectionBox box;
    box.window.xmin = static_cast<float>(xmin);
    box.window.xmax = static_cast<float>(xmax);
    box.window.ymin = static_cast<float>(ymin);
    box.window.ymax = static_cast<float>(ymax);
    box.mode = 1;
    return box;
}

// A drag in move mode by the vector.
inline TransformRequest MoveRequest(const GeoVec3& vector) {
    TransformRequest request;
    request.kind = GDragMode::Move;
    request.moveVector = vector;
    return request;
}
