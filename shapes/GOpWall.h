// The wall operator: a band of a given thickness along every operand outline (outside, inside
// or centred), or along an open path with square ends.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

inline constexpr AppString kOpWallTypeName{13670, "Wand", "wall"};
inline constexpr GObjectKind kOpWallKind{"#WALL", &kOpWallTypeName};

class GOpWall : public GOperatorClass<GOpWall, GOperator, kOpWallKind> {
public:
    // Thickness 0, centred, round corners, no operands.
    explicit GOpWall(std::string_view name) : GOperatorClass(name) {}
    // The object as operand when it is an area or has a valid contour (open paths too); then
    // switched on. Side: -1 outside, 1 inside, any other value centred.
    GOpWall(double thickness, GObject* object, int32_t side, bool sharpCorners, std::string_view name);

    double Thickness() const { return t; }
    void SetThickness(double thickness);
    int32_t Side() const { return dir; }
    void SetSide(int32_t side);
    bool Sharp() const { return sharp != 0; }
    void SetSharp(bool sharpCorners);

    // The operator's scaling, and the thickness scaled with it.
    void Scale(const GeoVec3& centre, double factor) override;

    // The wall of one region united into the result: a band of the material of a closed
    // outline, or the square-ended band along an open path.
    void AddWall(GeoBer& result, const GeoBer& region) const;

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpWall(const GOpWall& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
    double t = 0.0;
    int32_t dir = 0;
    uint8_t sharp = 0;
};
