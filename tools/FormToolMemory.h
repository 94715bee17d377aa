// The values the form-object tools remember between runs: what a starter offers as its first
// values, shared where tools place the same quantity (the hole count of the bolt circle, hole
// line and spokes; the tooth count and gear profile of the gear tools; the base length, angle
// and height of the base-line tools and the rack). They live for the whole program and are
// never saved.
#pragma once

#include "shapes/GearProfile.h"

struct FormToolMemory {
    int holeCount = 3;
    double boreDiameter = 10.0;
    double pitchRadius = 20.0;
    double holeDistance = 20.0;
    double spokeRadius1 = 0.0;
    double spokeRadius2 = 0.0;
    int lobeCount = 6;
    double headDiameter = 6.0;
    double rootDiameter = 4.0;
    double baseLength = 10.0; // also the sector's radius
    double baseAngle = 0.0;   // degrees
    double height = 0.0;
    double topLength = 0.0;
    double openingAngle = 0.0; // degrees
    int toothCount = 20;
    GearProfile gearProfile = StartGearProfile();
    double ringRadius = 10.0;
    double sprocketPitch = 12.7;
    double rollDiameter = 7.77;
    double beltPitch = 3.0;
    double airfoilAngle = 0.0; // radians
    double airfoilLength = 100.0;
    double conductingWidth = 1.27;
    double landDiameter = 2.0;
    double boreholeDiameter = 1.0;

    // Module 5 with the default reference profile.
    static GearProfile StartGearProfile() {
        GearProfile profile;
        profile.m = 5.0;
        return profile;
    }
};

extern FormToolMemory gFormToolMemory;

// Keeps the remembered form values and puts them back at the end of the scope.
class FormToolMemoryScope {
public:
    FormToolMemoryScope() : saved_(gFormToolMemory) {}
    ~FormToolMemoryScope() { gFormToolMemory = saved_; }
    FormToolMemoryScope(const FormToolMemoryScope&) = delete;
    FormToolMemoryScope& operator=(const FormToolMemoryScope&) = delete;

private:
    FormToolMemory saved_;
};
