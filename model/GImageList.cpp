// The image cache of an application without pictures.
#include "model/GImageList.h"

int32_t GImageList::Acquire(std::string_view, int32_t, double&, double, double, const GImageRendering&) {
    // Not 0, so a picture counts as acquired and does not ask again at each draw; giving -1 back
    // later does nothing.
    return -1;
}

void GImageList::Release(int32_t) {}

void GImageList::DrawImage(GDevice&, const GImageCorners&, int32_t) {}

void GImageList::SetTransform(int32_t, const GImageRendering&) {}

double GImageList::Aspect(int32_t) const {
    // An unsized picture becomes a square when its ratio is 1.
    return 1.0;
}

void GImageList::PixelSize(std::string_view, int32_t& width, int32_t& height) const {
    width = 0;
    height = 0;
}
