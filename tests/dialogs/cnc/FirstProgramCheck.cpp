// Judges a program saved on the first-start roads as a machinist would before running it:
//   FirstProgramCheck PROGRAM SPEED DEPTH SAFE [KEEP X0 Y0 X1 Y1 RADIUS SIDE]
// The program must run through the G-code interpreter; the spindle must be set to SPEED
// (revolutions per minute) and started clockwise before the first cut, which is the first feed
// below the material top (z = 0); the deepest cut must reach z = -DEPTH; and between the last cut
// and the program's end lines (from the spindle's stop after the last cut on) no rapid may travel
// below the height SAFE: the tool leaves the work straight up and travels above it. Prints what
// is wrong and returns 1, else a summary and 0.
// A milled outline gives the rectangle it was drawn as, from (X0, Y0) to (X1, Y1): KEEP "inside"
// for a part milled outside, which keeps what the rectangle encloses, "outside" for a pocket,
// which keeps what lies around it. Every cut below the top that runs beside that material, with
// a tool of RADIUS, must have it on SIDE ("right" or "left") of its travel: on the right when a
// clockwise spindle climbs, on the left when it cuts up.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

constexpr double kSlack = 0.001;

// The canonical calls, one a line, without the interpreter's line prefix.
std::vector<std::string> CanonCalls(const std::string& canon) {
    std::vector<std::string> calls;
    std::istringstream lines(canon);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t prefix = line.find("N..... ");
        calls.push_back(prefix == std::string::npos ? line : line.substr(prefix + 7));
    }
    return calls;
}

bool Starts(const std::string& call, std::string_view name) {
    return call.compare(0, name.size(), name) == 0 && call.size() > name.size() && call[name.size()] == '(';
}

// The speed of a "SET_SPINDLE_SPEED(spindle, speed)" call.
double SpeedOf(const std::string& call) {
    const size_t comma = call.find(',');
    return comma == std::string::npos ? std::atof(call.c_str() + call.find('(') + 1)
                                      : std::atof(call.c_str() + comma + 1);
}

bool Cuts(const Rs274Move& move) {
    if (move.kind == Rs274Move::Kind::Rapid)
        return false;
    const std::vector<GeoVec3> points = Rs274Sample(move, 0.25);
    return std::any_of(points.begin(), points.end(), [](const GeoVec3& p) { return p.z < -kSlack; });
}

// The material a milled rectangle keeps, from the words KEEP X0 Y0 X1 Y1 RADIUS SIDE, or why they
// give none.
struct Material {
    GeoBer keep;
    MaterialSide side = MaterialSide::Right;
    double toolRadius = 0.0;
    std::string problem;
};

Material MaterialFrom(char** words) {
    Material material;
    const std::string keep = words[0];
    const std::string side = words[6];
    if ((keep != "inside" && keep != "outside") || (side != "right" && side != "left")) {
        material.problem = "KEEP must be inside or outside and SIDE right or left";
        return material;
    }
    GeoSeg outline = GeoSegMakeRectangle({std::atof(words[1]), std::atof(words[2]), 0},
                                         {std::atof(words[3]), std::atof(words[4]), 0});
    // The material lies left of its loops: a counter-clockwise loop keeps what it encloses.
    outline.MakeCounterClockwise();
    if (keep == "outside")
        outline.Reverse();
    material.keep = GeoBer(outline);
    material.toolRadius = std::atof(words[5]);
    material.side = side == "right" ? MaterialSide::Right : MaterialSide::Left;
    return material;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 12) {
        std::fprintf(stderr, "usage: %s PROGRAM SPEED DEPTH SAFE [KEEP X0 Y0 X1 Y1 RADIUS SIDE]\n", argv[0]);
        return 2;
    }
    const bool milled = argc == 12;
    const Material material = milled ? MaterialFrom(argv + 5) : Material();
    if (!material.problem.empty()) {
        std::fprintf(stderr, "%s\n", material.problem.c_str());
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream program;
    program << file.rdbuf();
    const double speed = std::atof(argv[2]);
    const double depth = std::atof(argv[3]);
    const double safe = std::atof(argv[4]);

    const Rs274Run run = RunRs274(program.str());
    if (!run.ok) {
        std::printf("the interpreter refused the program:\n%s\n", run.messages.c_str());
        return 1;
    }
    const auto firstCut = std::find_if(run.moves.begin(), run.moves.end(), Cuts);
    if (firstCut == run.moves.end()) {
        std::printf("the program cuts nothing\n");
        return 1;
    }
    const auto lastCut = std::find_if(run.moves.rbegin(), run.moves.rend(), Cuts);

    // The spindle as the interpreter knows it when the first cut begins.
    const std::vector<std::string> calls = CanonCalls(run.canon);
    double speedInForce = 0.0;
    bool turning = false;
    for (int line = 1; line < firstCut->canonLine && line <= static_cast<int>(calls.size()); ++line) {
        const std::string& call = calls[static_cast<size_t>(line - 1)];
        if (Starts(call, "SET_SPINDLE_SPEED"))
            speedInForce = SpeedOf(call);
        else if (Starts(call, "START_SPINDLE_CLOCKWISE"))
            turning = true;
        else if (Starts(call, "STOP_SPINDLE_TURNING") || Starts(call, "START_SPINDLE_COUNTERCLOCKWISE"))
            turning = false;
    }
    if (!turning || std::fabs(speedInForce - speed) > kSlack) {
        std::printf("canonical line %d, the first cut: the spindle %s at %.4f 1/min, not clockwise at %.4f\n",
                    firstCut->canonLine, turning ? "turns clockwise" : "does not turn clockwise",
                    speedInForce, speed);
        return 1;
    }

    double deepest = 0.0;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid)
            continue;
        for (const GeoVec3& point : Rs274Sample(move, 0.25))
            deepest = std::min(deepest, point.z);
    }
    if (std::fabs(deepest + depth) > kSlack) {
        std::printf("the deepest cut is at z = %.4f, not %.4f\n", deepest, -depth);
        return 1;
    }

    if (milled) {
        const ::testing::AssertionResult sides =
            MaterialOnSideOfCuts(run.moves, material.keep, material.toolRadius, 0.0, material.side);
        if (!sides) {
            std::printf("the material is not on the %s of every cut: %s\n", argv[11], sides.message());
            return 1;
        }
    }

    // The program's end lines begin where the spindle stops after the last cut.
    int endLines = std::numeric_limits<int>::max();
    for (int line = lastCut->canonLine + 1; line <= static_cast<int>(calls.size()); ++line) {
        if (Starts(calls[static_cast<size_t>(line - 1)], "STOP_SPINDLE_TURNING")) {
            endLines = line;
            break;
        }
    }
    if (endLines == std::numeric_limits<int>::max()) {
        std::printf("the spindle is not stopped after the last cut (canonical line %d)\n",
                    lastCut->canonLine);
        return 1;
    }
    for (auto move = lastCut.base(); move != run.moves.end() && move->canonLine < endLines; ++move) {
        if (move->kind != Rs274Move::Kind::Rapid)
            continue;
        const bool travels = std::hypot(move->to.x - move->from.x, move->to.y - move->from.y) > kSlack;
        const bool sinks = move->to.z < move->from.z - kSlack;
        if ((travels && std::min(move->from.z, move->to.z) < safe - kSlack) ||
            (sinks && move->to.z < safe - kSlack)) {
            std::printf(
                "canonical line %d: after the last cut a rapid from (%.4f, %.4f, %.4f) to (%.4f, %.4f, "
                "%.4f) runs below the safe height %.4f\n",
                move->canonLine, move->from.x, move->from.y, move->from.z, move->to.x, move->to.y, move->to.z,
                safe);
            return 1;
        }
    }
    std::printf(
        "spindle at %.0f 1/min before the first cut (canonical line %d), down to z = %.4f, the last cut "
        "(canonical line %d) left above %.4f%s%s\n",
        speed, firstCut->canonLine, deepest, lastCut->canonLine, safe,
        milled ? ", the material on the cuts' " : "", milled ? argv[11] : "");
    return 0;
}
