// The path check: whether a chain's contour is closed and where it crosses itself, and its
// preview: red with marks at both ends when open, blue with a mark at every crossing when closed
// but crossing itself, green when closed and clean.
#pragma once

#include <vector>

#include "kernel/GeoSeg.h"
#include "model/GColour.h"

class GDevice;

struct GPathCheck {
    static constexpr GColour kOpenColour{224, 0, 0, 0};
    static constexpr GColour kCrossingColour{0, 0, 192, 0};
    static constexpr GColour kCleanColour{0, 192, 0, 0};
    static constexpr GColour kMarkFill{255, 255, 0, 0};

    GeoSeg contour;
    bool closed = false;
    // Where the contour crosses or touches itself away from its neighbouring pieces, each
    // point once.
    std::vector<GeoVec3> crossings;

    // Checks the contour; an invalid contour gives an empty check (nothing is drawn).
    static GPathCheck Of(const GeoSeg& contour);
    GColour Colour() const;
    // The contour in the path kind's preview pen and the check's colour, then the yellow marks.
    void Draw(GDevice& device) const;
};
