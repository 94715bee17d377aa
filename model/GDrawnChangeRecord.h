// What an object with a drawn box may know more closely than that box: where its drawing
// changed. A list that gathers its children's boxes asks a changed child for it, so that a view
// draws its model again only there.
#pragma once

#include <vector>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"

class GDrawnChangeRecord {
public:
    // Where the object's drawing changed since these were last taken (a text that laid out
    // again only the letters an edit moved: their boxes before and after): boxes in the frame
    // given that hold every pixel drawn differently, its pen's reach aside. Taking them starts
    // the next record. False when the object cannot tell; its whole drawn box before and after
    // then counts.
    virtual bool TakeDrawnChanges(const GeoAxes& frame, std::vector<GBox2>& boxes) = 0;

protected:
    ~GDrawnChangeRecord() = default;
};
