// The proportion rules of the raster image dialog.
#include "dialogs/objects/ImageProportions.h"

#include <cmath>

#include "kernel/GeoVec3.h"

namespace {

// Works out, from the field just typed, which of the other fields must follow, keeping no state
// between calls. LengthLeft and WidthLeft return an empty update while the other side still fits
// lengthPerWidth within Fine(); beyond that, a fixed proportion moves the other side, and
// otherwise Distorted turns the mismatch into a new scaling. ScalingLeft goes the opposite way,
// from scaling to lengthPerWidth to width. A member left unset in the update means that field
// stays as it is.
double Fine() {
    return 0.01 * gTolerance;
}

// The scaling at which the picture fills length x width undistorted; nothing for a length of 0.
ProportionUpdate Distorted(double length, double width, double aspect) {
    ProportionUpdate update;
    if (std::abs(length) < Fine() || std::abs(width) < Fine())
        return update;
    // With aspect 1.5 and a 100 x 100 frame this gives 150 percent and lengthPerWidth 1, which
    // agrees with aspect / ratio = 1.5 / 1.5.
    update.scalingPercent = aspect * width / length * 100.0;
    update.lengthPerWidth = length / width;
    return update;
}

} // namespace

double LengthPerWidthOf(double aspect, double ratio) {
    return std::abs(ratio) < Fine() ? aspect : aspect / ratio;
}

ProportionUpdate LengthLeft(double length, double width, double aspect, double lengthPerWidth, bool fixed) {
    // A lengthPerWidth of 0 cannot be divided by, so the expected width is then 0.
    const double expected = lengthPerWidth != 0.0 ? length / lengthPerWidth : 0.0;
    if (std::abs(width - expected) <= Fine())
        return {};
    ProportionUpdate update;
    if (fixed) {
        update.width = expected;
        return update;
    }
    return Distorted(length, width, aspect);
}

ProportionUpdate WidthLeft(double length, double width, double aspect, double lengthPerWidth, bool fixed) {
    const double expected = width * lengthPerWidth;
    if (std::abs(length - expected) <= Fine())
        return {};
    ProportionUpdate update;
    if (fixed) {
        update.length = expected;
        return update;
    }
    return Distorted(length, width, aspect);
}

ProportionUpdate ScalingLeft(double scalingPercent, double length, double width, double aspect,
                             double lengthPerWidth) {
    ProportionUpdate update;
    const double scaling = std::abs(scalingPercent / 100.0);
    // A smaller scaling would blow up the quotient, so the lengthPerWidth passed in stays in force
    // and the width is still checked against it. Typing -50 with aspect 1.5 gives 0.5, so
    // lengthPerWidth 3, and a length of 90 asks for a width of 30.
    if (scaling >= Fine()) {
        lengthPerWidth = aspect / scaling;
        update.lengthPerWidth = lengthPerWidth;
    }
    const double expected = lengthPerWidth != 0.0 ? length / lengthPerWidth : 0.0;
    if (std::abs(width - expected) > Fine())
        update.width = expected;
    return update;
}
