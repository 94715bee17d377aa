// Judges a saved carving program for the whole-program test of the carving editor:
//   CarvedLetterCheck PROGRAM LETTER HEIGHT X Y DEPTH VWIDTH VANGLE
// The letter is the TrueType text LETTER in DejaVu Sans of HEIGHT placed at (X, Y), as the
// drawing holds it; the V cutter is VWIDTH wide at its top, with a pointed tip and the full angle
// VANGLE. The program must run through the G-code interpreter; every point of every move below
// the material top (z < 0, rapids included) must lie inside the letter, no deeper than DEPTH, and
// at least as far from its outline as the V is wide at that height (less the chord tolerance of
// 0.01 and 0.001 of slack): the flanks cut nothing outside the letter. The cut must reach
// z = -DEPTH. Prints what is wrong and returns 1 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "drafting/text/GTTText.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoBer.h"
#include "tests/support/Rs274.h"

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(stderr, "usage: %s PROGRAM LETTER HEIGHT X Y DEPTH VWIDTH VANGLE\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream program;
    program << file.rdbuf();
    GFont font("DejaVu Sans");
    font.height = static_cast<float>(std::atof(argv[3]));
    GTTText letter(font, GeoAxesFromAngle({std::atof(argv[4]), std::atof(argv[5]), 0.0}, 0.0), argv[2],
                   "letter");
    letter.UpdateForOutput();
    const GeoBer outline = letter.GetRegion();
    const double depth = std::atof(argv[6]);
    const double halfWidth = 0.5 * std::atof(argv[7]);
    const double halfAngleTan = std::tan(0.5 * std::atof(argv[8]) * std::numbers::pi / 180.0);
    if (outline.segments.empty()) {
        std::printf("the letter '%s' has no outline\n", argv[2]);
        return 1;
    }

    const Rs274Run run = RunRs274(program.str());
    if (!run.ok) {
        std::printf("the interpreter refused the program:\n%s\n", run.messages.c_str());
        return 1;
    }
    double deepest = 0.0;
    for (const Rs274Move& move : run.moves) {
        for (const GeoVec3& point : Rs274Sample(move, 0.1)) {
            if (point.z >= 0.0)
                continue;
            deepest = std::min(deepest, point.z);
            const double distance = GeoBerDistanceXY(outline, point);
            const bool inside = outline.PointSide(point) >= 0 || distance <= 0.001;
            const double need = std::min(-point.z * halfAngleTan, halfWidth) - 0.011;
            if (point.z < -depth - 1e-6 || !inside || distance < need) {
                std::printf(
                    "canonical line %d: the point (%.4f, %.4f, %.4f) lies %s, %.4f from the outline where "
                    "the V needs %.4f\n",
                    move.canonLine, point.x, point.y, point.z, inside ? "inside" : "outside", distance, need);
                return 1;
            }
        }
    }
    if (std::abs(deepest + depth) > 0.001) {
        std::printf("the deepest cut is at z = %.4f, not %.4f\n", deepest, -depth);
        return 1;
    }
    std::printf("the letter '%s' carved inside its outline down to z = %.4f\n", argv[2], deepest);
    return 0;
}
