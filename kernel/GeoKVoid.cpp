// The empty curve: one fixed point at the origin that answers every curve operation
// harmlessly and reports itself invalid.
#include "kernel/GeoKVoid.h"

std::unique_ptr<GeoKrv> GeoKVoid::Clone() const {
    return std::make_unique<GeoKVoid>();
}

int GeoKVoid::TypeCode() const {
    return CURVE_VOID;
}

const char* GeoKVoid::TypeName() const {
    return "Kvoid";
}

GeoVec3 GeoKVoid::EvaluateAt(double) const {
    return gOrigin;
}

// The curve has no geometry to move: every transformation of the base reduces to this one,
// so translations, rotations, mirrors and frame changes all leave it at the origin.
void GeoKVoid::TransformFromFrame(const GeoAxes&) {}

void GeoKVoid::ScaleAbout(const GeoVec3&, double) {}

void GeoKVoid::Reverse() {}

void GeoKVoid::MoveStartTo(double) {}

std::unique_ptr<GeoKrv> GeoKVoid::ParallelThroughPoint(const GeoVec3&) const {
    return std::make_unique<GeoKVoid>();
}

bool GeoKVoid::IsValid() const {
    return false;
}

bool GeoKVoid::IsSmooth() const {
    return false;
}
