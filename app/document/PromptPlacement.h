// Where a prompt opens: its top-left corner just below and right of the cursor, so the dialog
// does not cover the point the user is working at.
#pragma once

#include <QPoint>

inline QPoint PromptTopLeft(const QPoint& cursor) {
    return cursor + QPoint(10, 10);
}
