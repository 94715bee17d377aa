// The image cache through which raster pictures reach the screen. The model layer never decodes
// a picture: a picture object hands its file name or embedded data and its rendering parameters
// to the cache, keeps the key it gets back and asks the cache to draw into its corners. The
// application lends its cache to the containers it makes (their services); a picture in a
// container made without one, or outside every container and given none, skips every call.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kernel/GeoVec3.h"

class GDevice;

// The four corners of a picture in model coordinates: P0 bottom left, P1 bottom right, P2 top
// right, P3 top left (the picture's own orientation).
using GImageCorners = std::array<GeoVec3, 4>;

// The parameters a picture is rendered with.
struct GImageRendering {
    double angle = 0.0;   // direction of the picture's X axis, radians
    double opacity = 1.0; // 0 .. 1
    double ratio = 1.0;   // distortion against the picture's own proportions
};

// Keys: 0 is never a key (a picture object reads 0 as "not acquired yet"). Every key that
// Acquire returns carries one reference, which its holder gives back with Release.
//
// The base class is the cache of an application without pictures: it loads nothing, draws
// nothing and answers the neutral values.
class GImageList {
public:
    virtual ~GImageList() = default;

    // The key of the picture (the file name as UTF-8; the embedded data of gImageDataTable when
    // dataIndex is 0 or more) rendered with the parameters: an entry with the same file name and
    // parameters within 0.001 gains a reference, else a new entry is loaded. The picture's pixel
    // width divided by its pixel height is written to aspect (1 when unknown). The base answers
    // -1 and leaves aspect alone.
    virtual int32_t Acquire(std::string_view fileName, int32_t dataIndex, double& aspect, double length,
                            double width, const GImageRendering& rendering);
    // Takes one reference away; the entry goes when none is left.
    virtual void Release(int32_t key);
    // Draws the entry's picture into the parallelogram through the corners on the device;
    // nothing for an unknown key or a device that cannot show pictures.
    virtual void DrawImage(GDevice& device, const GImageCorners& corners, int32_t key);
    // Stores each parameter that differs from the entry's by more than 0.01 gTolerance and
    // renders the picture again before its next draw; an opacity above 1 counts as 1.
    virtual void SetTransform(int32_t key, const GImageRendering& rendering);
    // Pixel width divided by pixel height of the entry's picture; 1 when unknown.
    virtual double Aspect(int32_t key) const;
    // The pixel size of the loaded picture with that file name; 0 x 0 when none is loaded.
    virtual void PixelSize(std::string_view fileName, int32_t& width, int32_t& height) const;
};
