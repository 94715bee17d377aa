// Judges a saved milling program for the whole-program test of the milling editor:
//   ContourClearance PROGRAM WIDTH HEIGHT CLEARANCE DEPTH
// The program must run through the G-code interpreter, and every point of its cutting moves
// (feeds and arcs below the material top, z < 0) must lie CLEARANCE (within 0.001) outside the
// rectangle 0..WIDTH x 0..HEIGHT; the cut must reach z = -DEPTH. Prints what is wrong and
// returns 1 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Rs274.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s PROGRAM WIDTH HEIGHT CLEARANCE DEPTH\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream program;
    program << file.rdbuf();
    const double width = std::atof(argv[2]);
    const double height = std::atof(argv[3]);
    const double clearance = std::atof(argv[4]);
    const double depth = std::atof(argv[5]);

    const Rs274Run run = RunRs274(program.str());
    if (!run.ok) {
        std::printf("the interpreter refused the program:\n%s\n", run.messages.c_str());
        return 1;
    }
    double deepest = 0.0;
    int cuttingPoints = 0;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid)
            continue;
        for (const GeoVec3& point : Rs274Sample(move, 0.25)) {
            if (point.z >= 0.0)
                continue;
            ++cuttingPoints;
            deepest = std::min(deepest, point.z);
            // Distance from the rectangle of a point outside it; 0 inside.
            const double dx = std::max({0.0, -point.x, point.x - width});
            const double dy = std::max({0.0, -point.y, point.y - height});
            const double distance = std::hypot(dx, dy);
            if (std::abs(distance - clearance) > 0.001) {
                std::printf(
                    "canonical line %d: the cutting point (%.4f, %.4f, %.4f) lies %.4f from the rectangle\n",
                    move.canonLine, point.x, point.y, point.z, distance);
                return 1;
            }
        }
    }
    if (cuttingPoints == 0) {
        std::printf("the program cuts nothing\n");
        return 1;
    }
    if (std::abs(deepest + depth) > 0.001) {
        std::printf("the deepest cut is at z = %.4f, not %.4f\n", deepest, -depth);
        return 1;
    }
    std::printf("%d cutting points, %.4f outside the rectangle, down to z = %.4f\n", cuttingPoints, clearance,
                deepest);
    return 0;
}
