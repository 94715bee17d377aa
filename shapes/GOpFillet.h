// The fillet operator: the convex and concave corners of every operand outline rounded, and
// single corners rounded where point operands mark them.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

// A radius that is not positive is not applied and is stored as -1. A point operand rounds the
// corner nearest to it of the outline operand that precedes it, and moves onto that outline.
// Every loop of the region replaced by its loop with the convex corners rounded by `convex` and
// the concave ones by `concave` (a radius that is not positive leaves its corners sharp); what
// the operator does to its outline operands, and what a preview of it shows.
void GOpFilletRoundCorners(GeoBer& region, double convex, double concave);

inline constexpr AppString kOpFilletTypeName{13664, "Verrundung", "fillet"};
inline constexpr GObjectKind kOpFilletKind{"#FILLET", &kOpFilletTypeName};

class GOpFillet : public GOperatorClass<GOpFillet, GOperator, kOpFilletKind> {
public:
    // All three radii -1, no operands.
    explicit GOpFillet(std::string_view name) : GOperatorClass(name) {}
    // The object as operand (TakeOutlineOperand), then switched on.
    GOpFillet(double convex, double concave, double individual, GObject* object, std::string_view name);
    // The object, then the point (which stays on) as operands; the individual radius alone.
    GOpFillet(GObject* object, GObject* point, double individual, std::string_view name);

    double RadiusConvex() const { return rConvex; }
    double RadiusConcave() const { return rConcave; }
    double RadiusIndividual() const { return rIndivid; }
    void SetRadiusConvex(double radius);
    void SetRadiusConcave(double radius);
    void SetRadiusIndividual(double radius);

    // The operator's scaling, and the radii scaled with it (-1 stays not positive).
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpFillet(const GOpFillet& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;

    double rConvex = -1.0;
    double rConcave = -1.0;
    double rIndivid = -1.0;
};
