// Small model shapes the object dialog tests open their dialogs on.
#pragma once

#include <memory>

#include "model/GGroup.h"
#include "model/GLine.h"

inline void AddTestLine(GList& list, const GeoVec3& p, const GeoVec3& q) {
    list.InsertOwnedAfter(std::make_unique<GLine>(p, q, "l"));
}

// The square 0..10 as four lines and a loose line beside it: as a form group, one closed contour
// and one open chain.
inline std::unique_ptr<GGroup> SquareAndOpenLine() {
    auto group = std::make_unique<GGroup>("g");
    AddTestLine(*group, {0, 0, 0}, {10, 0, 0});
    AddTestLine(*group, {10, 0, 0}, {10, 10, 0});
    AddTestLine(*group, {10, 10, 0}, {0, 10, 0});
    AddTestLine(*group, {0, 10, 0}, {0, 0, 0});
    AddTestLine(*group, {20, 0, 0}, {30, 0, 0});
    return group;
}
