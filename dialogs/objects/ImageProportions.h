// How the raster image dialog keeps a picture's proportions while its length (along its x axis),
// width (along its y axis) and width scaling are typed. Plain arithmetic.
//
// aspect: the picture's pixel width / pixel height. ratio: the width scaling (1 = the picture
// undistorted). A picture shows undistorted at its scaling when length / width = aspect / ratio;
// that quotient is the dialog's lengthPerWidth, which "fix" keeps while the length or the width
// is typed.
#pragma once

#include <optional>

// aspect / ratio; aspect alone when the ratio is 0 (within 0.01 gTolerance).
double LengthPerWidthOf(double aspect, double ratio);

// What leaving one of the fields changes in the others (values in millimetres and percent).
struct ProportionUpdate {
    std::optional<double> length;
    std::optional<double> width;
    std::optional<double> scalingPercent;
    std::optional<double> lengthPerWidth;
};

// The length was typed. When the width no longer matches length / lengthPerWidth (beyond 0.01
// gTolerance): with "fix" the width follows; without, the width stays and the scaling becomes the
// one at which the picture fills length x width undistorted (aspect x width / length), which is
// then the new lengthPerWidth.
ProportionUpdate LengthLeft(double length, double width, double aspect, double lengthPerWidth, bool fixed);
// The width was typed: the same, with the length following width x lengthPerWidth under "fix".
ProportionUpdate WidthLeft(double length, double width, double aspect, double lengthPerWidth, bool fixed);
// The scaling was typed (its sign is the mirroring and does not count): a scaling of at least 0.01
// gTolerance gives lengthPerWidth = aspect / |scaling|, and the width follows the length with it.
ProportionUpdate ScalingLeft(double scalingPercent, double length, double width, double aspect,
                             double lengthPerWidth);
