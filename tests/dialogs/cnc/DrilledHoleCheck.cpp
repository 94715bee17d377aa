// Judges a saved drilling program for the whole-program test of the drilling editor:
//   DrilledHoleCheck PROGRAM X Y DEPTH PECK
// The program must run through the G-code interpreter; every point of every move below the
// material top (z < 0, rapids included) must lie on the hole's axis at (X, Y) within 0.001; the
// drill must reach z = -DEPTH and no deeper, and its feeds down must stop at every multiple of
// PECK above that depth (the chip breaks). Prints what is wrong and returns 1 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/Rs274.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s PROGRAM X Y DEPTH PECK\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream program;
    program << file.rdbuf();
    const double x = std::atof(argv[2]);
    const double y = std::atof(argv[3]);
    const double depth = std::atof(argv[4]);
    const double peck = std::atof(argv[5]);

    const Rs274Run run = RunRs274(program.str());
    if (!run.ok) {
        std::printf("the interpreter refused the program:\n%s\n", run.messages.c_str());
        return 1;
    }
    double deepest = 0.0;
    // The levels in thousandths of a millimetre where a feed down below the top ends.
    std::set<long> stops;
    for (const Rs274Move& move : run.moves) {
        for (const GeoVec3& point : Rs274Sample(move, 0.25)) {
            if (point.z >= -0.001)
                continue;
            deepest = std::min(deepest, point.z);
            const double off = std::hypot(point.x - x, point.y - y);
            if (off > 0.001) {
                std::printf(
                    "canonical line %d: the point (%.4f, %.4f, %.4f) below the top lies %.4f off the hole\n",
                    move.canonLine, point.x, point.y, point.z, off);
                return 1;
            }
        }
        if (move.kind == Rs274Move::Kind::Feed && move.to.z < move.from.z && move.to.z < -0.001)
            stops.insert(std::lround(move.to.z * 1000.0));
    }
    if (std::abs(deepest + depth) > 0.001) {
        std::printf("the deepest point is at z = %.4f, not %.4f\n", deepest, -depth);
        return 1;
    }
    for (double level = peck; level < depth - 0.001; level += peck) {
        if (stops.count(std::lround(-level * 1000.0)) == 0) {
            std::printf("no feed down stops at the chip break z = %.4f\n", -level);
            return 1;
        }
    }
    std::printf("the hole at (%.4f, %.4f) drilled down to z = %.4f in pecks of %.4f\n", x, y, deepest, peck);
    return 0;
}
