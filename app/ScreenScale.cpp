// The user-interface scale and the icon sizes.
#include "app/ScreenScale.h"

#include <cstddef>
#include <iterator>

#include "app/NumberFormat.h"

double gScreenScale = 1.0;

void ComputeScreenScale(int referenceHeightPixels) {
    gScreenScale = RoundToDecimals(1, 4.0 * referenceHeightPixels / 29.0) / 4.0;
}

int IconSizeForHeight(int heightPixels) {
    const double wanted = 0.75 * heightPixels;
    // A size is taken when the wanted edge exceeds the size below it.
    constexpr int kSizes[] = {16, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72};
    int size = kSizes[0];
    for (std::size_t index = 1; index < std::size(kSizes) && wanted > kSizes[index - 1]; ++index)
        size = kSizes[index];
    return size;
}
