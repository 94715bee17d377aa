// The cutting-data calculator as plain arithmetic: spindle speed, feeds and infeeds proposed for
// a tool of diameter D and nz teeth in a material (cutting speed vc, feed per tooth by diameter),
// corrected by five factors and held to the machine's spindle range and rapid speeds.
#pragma once

#include <cstdint>

class CNCConfig;
struct CNCMaterial;

// The five correction factors of one kind of cut.
struct CuttingFactors {
    double vc = 1.0;       // on the cutting speed
    double fz = 1.0;       // on the feed per tooth
    double power = 1.0;    // the spindle's power, on both feeds
    double infeedXy = 1.0; // infeed XY as a multiple of D
    double infeedZ = 1.0;  // infeed Z as a multiple of D
    bool operator==(const CuttingFactors&) const = default;
};

// What the machine allows: spindle range in 1/min, rapid speeds in mm/s.
struct CuttingLimits {
    double revMin = 100.0;
    double revMax = 10000.0;
    double rapidXy = 1000.0;
    double rapidZ = 500.0;
};

struct CuttingResult {
    double feedPerTooth = 0.0;     // fz(D), mm
    double theoreticalSpeed = 0.0; // 1/min
    double speed = 0.0;            // within the spindle range, 1/min
    bool speedLimited = false;     // the range changed the speed (by more than the fine tolerance)
    double feedXy = 0.0;           // mm/s
    double feedZ = 0.0;
    double infeedXy = 0.0; // mm
    double infeedZ = 0.0;
};

// The calculator's diameter of a tool: below 1e-4 it counts as 0.1 mm.
double CalculatorDiameter(double diameter);
// The calculator's teeth of a tool: below 1 (none given) it counts as one.
int32_t CalculatorTeeth(int32_t teeth);

// n = vc x 1000 / (pi D) x vc factor, held to revMax and then to revMin (revMin wins when the
// range is reversed); feed = nz x n x fz(D) / 60, XY feed x fz factor x power factor, Z feed half
// of it, each held to its rapid speed and to at least 0; infeeds = factor x D. D and nz are taken
// through CalculatorDiameter and CalculatorTeeth. `tolerance` is gTolerance.
CuttingResult CalculateCuttingData(double diameter, int32_t teeth, const CNCMaterial& material,
                                   const CuttingFactors& factors, const CuttingLimits& limits,
                                   double tolerance);

// The factors the configuration keeps for a kind: roughing for 0 and for edge processing (2),
// finishing for 1. The power factor is shared.
CuttingFactors ConfiguredFactors(const CNCConfig& config, int32_t kind);
// Stores the factors of a kind: the four of roughing for 0, of finishing for 1, none of them for
// any other kind; the power factor always.
void StoreFactors(CNCConfig& config, int32_t kind, const CuttingFactors& factors);
CuttingLimits ConfiguredLimits(const CNCConfig& config);
