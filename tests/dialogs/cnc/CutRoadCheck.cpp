// Judges a saved beam or drag-knife program of a WIDTH x HEIGHT rectangle (corner at the origin)
// for the whole-program tests of the cutting editors. The program must run through the G-code
// interpreter; then
//   CutRoadCheck beam PROGRAM WIDTH HEIGHT RADIUS FEED TABWIDTH OVERHANG
// the beam (switched by the spindle commands) is on exactly while it cuts, at FEED (mm/min) and
// at the material top; every beam-on point lies RADIUS outside the rectangle, but for the legs of
// one tab: the cut stops once, where the beam leaves the path by OVERHANG outwards and crosses a
// gap of TABWIDTH + 2 RADIUS switched off; the rest of the path is cut all round.
//   CutRoadCheck drag PROGRAM WIDTH HEIGHT TRAIL DEPTH
// the knife's axis runs along the rectangle's sides and swivels about its corners with the
// radius TRAIL; its blade, TRAIL behind the axis, cuts the outline all round at DEPTH below the
// top, and nothing cuts deeper.
// Prints what is wrong and returns 1 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BeamMoves.h"
#include "tests/support/Rs274.h"

namespace {

constexpr double kSlack = 0.001;
constexpr double kStep = 0.05;

struct Rectangle {
    double width = 0.0;
    double height = 0.0;

    // The nearest point of the rectangle (its inside included) in XY.
    GeoVec3 Nearest(const GeoVec3& p) const {
        return {std::clamp(p.x, 0.0, width), std::clamp(p.y, 0.0, height), p.z};
    }
    // The distance in XY of a point outside; 0 inside.
    double Outside(const GeoVec3& p) const {
        const GeoVec3 q = Nearest(p);
        return std::hypot(p.x - q.x, p.y - q.y);
    }
    // The distance in XY to the outline, from inside or outside.
    double ToOutline(const GeoVec3& p) const {
        const double outside = Outside(p);
        if (outside > 0.0)
            return outside;
        return std::min({p.x, width - p.x, p.y, height - p.y});
    }
    // Points of the outline no further than `step` apart.
    std::vector<GeoVec3> OutlinePoints(double step) const {
        const GeoVec3 corners[] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
        std::vector<GeoVec3> points;
        for (int i = 0; i < 4; ++i) {
            Rs274Move side;
            side.from = corners[i];
            side.to = corners[(i + 1) % 4];
            for (const GeoVec3& p : Rs274Sample(side, step))
                points.push_back(p);
        }
        return points;
    }
};

double DistanceXY(const GeoVec3& a, const GeoVec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::string Text(const GeoVec3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", p.x, p.y, p.z);
    return text;
}

int Fail(const std::string& what) {
    std::printf("%s\n", what.c_str());
    return 1;
}

// Whether some sample of the moves lies within `reach` of the point in XY.
bool Reached(const std::vector<std::vector<GeoVec3>>& samples, const GeoVec3& point, double reach) {
    for (const auto& move : samples) {
        for (const GeoVec3& p : move) {
            if (DistanceXY(p, point) <= reach)
                return true;
        }
    }
    return false;
}

int JudgeBeam(const Rs274Run& run, const Rectangle& rect, double radius, double feed, double tabWidth,
              double overhang) {
    const std::vector<BeamMove> moves = MovesWithBeam(run);
    if (const ::testing::AssertionResult switched = BeamOnlyWhileCutting(moves); !switched)
        return Fail(switched.message());

    // The cuts, and the interruptions between them: where one cut ended and the next began.
    std::vector<const Rs274Move*> cuts;
    std::vector<std::pair<GeoVec3, GeoVec3>> gaps;
    bool offSinceCut = false;
    for (const BeamMove& entry : moves) {
        if (!entry.beamOn) {
            offSinceCut = offSinceCut || !cuts.empty();
            continue;
        }
        if (offSinceCut)
            gaps.emplace_back(cuts.back()->to, entry.move.from);
        offSinceCut = false;
        cuts.push_back(&entry.move);
    }
    if (cuts.empty())
        return Fail("the beam cuts nothing");
    if (gaps.size() != 1)
        return Fail("the cut stops " + std::to_string(gaps.size()) + " times, not once for the tab");

    const auto [a, b] = gaps.front();
    const double legReach = radius + overhang;
    if (std::fabs(rect.Outside(a) - legReach) > kSlack || std::fabs(rect.Outside(b) - legReach) > kSlack)
        return Fail("the gap runs from " + Text(a) + " to " + Text(b) + ", not " + std::to_string(legReach) +
                    " outside the rectangle");
    if (std::fabs(DistanceXY(a, b) - (tabWidth + 2.0 * radius)) > kSlack)
        return Fail("the gap from " + Text(a) + " to " + Text(b) + " is " + std::to_string(DistanceXY(a, b)) +
                    " wide");
    // The middle of the gap on the cutting path: the tab.
    const GeoVec3 middle{0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.0};
    const GeoVec3 onRect = rect.Nearest(middle);
    const double away = DistanceXY(middle, onRect);
    const GeoVec3 tab{onRect.x + (middle.x - onRect.x) * radius / away,
                      onRect.y + (middle.y - onRect.y) * radius / away, 0.0};
    const double half = 0.5 * tabWidth + radius;

    std::vector<std::vector<GeoVec3>> samples;
    for (const Rs274Move* cut : cuts) {
        if (std::fabs(cut->feed - feed) > kSlack)
            return Fail("a cut at canonical line " + std::to_string(cut->canonLine) + " runs at F" +
                        std::to_string(cut->feed) + ", not F" + std::to_string(feed));
        samples.push_back(Rs274Sample(*cut, kStep));
        for (const GeoVec3& p : samples.back()) {
            if (std::fabs(p.z) > kSlack)
                return Fail("the beam cuts at " + Text(p) + ", off the material top");
            const double outside = rect.Outside(p);
            const bool onPath = std::fabs(outside - radius) <= kSlack;
            // The legs and their rounding, which is no wider than the overhang.
            const bool onLeg = outside > radius && outside <= legReach + kSlack &&
                               DistanceXY(p, tab) <= half + overhang + kSlack;
            if (!onPath && !onLeg)
                return Fail("the beam cuts at " + Text(p) + ", " + std::to_string(outside) +
                            " outside the rectangle, at canonical line " + std::to_string(cut->canonLine));
            if (DistanceXY(p, tab) < half - kSlack)
                return Fail("the beam cuts into the tab at " + Text(p));
        }
    }
    // The path all round: the rectangle grown by the radius, its corners rounded.
    Rectangle grown{rect.width + 2.0 * radius, rect.height + 2.0 * radius};
    int reached = 0;
    for (GeoVec3 p : grown.OutlinePoints(0.1)) {
        p.x -= radius;
        p.y -= radius;
        const GeoVec3 q = rect.Nearest(p);
        const double d = DistanceXY(p, q);
        const GeoVec3 onPath{q.x + (p.x - q.x) * radius / d, q.y + (p.y - q.y) * radius / d, 0.0};
        // Beside the gap the legs' rounding, no wider than the overhang, cuts the corner.
        if (DistanceXY(onPath, tab) < half + overhang + 0.05)
            continue;
        if (!Reached(samples, onPath, 2.0 * kStep))
            return Fail("the path at " + Text(onPath) + " is not cut");
        ++reached;
    }
    std::printf(
        "the beam cuts %.4f outside the rectangle all round but for the tab at %s (%d points of the path "
        "cut)\n",
        radius, Text(tab).c_str(), reached);
    return 0;
}

int JudgeDrag(const Rs274Run& run, const Rectangle& rect, double trail, double depth) {
    std::vector<std::vector<GeoVec3>> atDepth;
    double deepest = 0.0;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid)
            continue;
        for (const GeoVec3& p : Rs274Sample(move, kStep))
            deepest = std::min(deepest, p.z);
        if (move.kind == Rs274Move::Kind::Arc) {
            // A swivel: about a corner, with the trail as its radius.
            const GeoVec3 centre{move.centerX, move.centerY, 0.0};
            const GeoVec3 corner = rect.Nearest(centre);
            const bool atCorner = (corner.x == 0.0 || corner.x == rect.width) &&
                                  (corner.y == 0.0 || corner.y == rect.height) &&
                                  DistanceXY(centre, corner) <= kSlack;
            if (!atCorner || std::fabs(DistanceXY(move.from, centre) - trail) > kSlack)
                return Fail("the arc at canonical line " + std::to_string(move.canonLine) + " about " +
                            Text(centre) + " is no swivel about a corner");
            continue;
        }
        const double dx = move.to.x - move.from.x;
        const double dy = move.to.y - move.from.y;
        if (std::hypot(dx, dy) <= kSlack)
            continue; // straight down or up
        // A cut runs along a side: on its line, either way.
        const bool alongBottomOrTop =
            std::fabs(dy) <= kSlack &&
            (std::fabs(move.from.y) <= kSlack || std::fabs(move.from.y - rect.height) <= kSlack);
        const bool alongLeftOrRight =
            std::fabs(dx) <= kSlack &&
            (std::fabs(move.from.x) <= kSlack || std::fabs(move.from.x - rect.width) <= kSlack);
        if (!alongBottomOrTop && !alongLeftOrRight)
            return Fail("the cut at canonical line " + std::to_string(move.canonLine) + " from " +
                        Text(move.from) + " to " + Text(move.to) + " leaves the sides");
        for (const GeoVec3& p : Rs274Sample(move, kStep)) {
            if (rect.ToOutline(p) > trail + kSlack)
                return Fail("the knife's axis at " + Text(p) + " is further than the trail from the outline");
        }
        if (std::fabs(move.from.z + depth) > kSlack || std::fabs(move.to.z + depth) > kSlack)
            continue;
        // The blade trails the axis by the trail, on the side it came from: it runs on the outline.
        const double length = std::hypot(dx, dy);
        std::vector<GeoVec3> blade;
        for (GeoVec3 p : Rs274Sample(move, kStep)) {
            p.x -= dx / length * trail;
            p.y -= dy / length * trail;
            if (rect.ToOutline(p) > kSlack)
                return Fail("the blade at " + Text(p) + " of the cut at canonical line " +
                            std::to_string(move.canonLine) + " is off the outline");
            blade.push_back(p);
        }
        atDepth.push_back(std::move(blade));
    }
    if (std::fabs(deepest + depth) > kSlack)
        return Fail("the deepest cut is at z = " + std::to_string(deepest) + ", not " +
                    std::to_string(-depth));
    for (const GeoVec3& p : rect.OutlinePoints(0.1)) {
        if (!Reached(atDepth, p, 2.0 * kStep))
            return Fail("the outline at " + Text(p) + " is not cut at the depth");
    }
    std::printf("the knife cuts along the sides at z = %.4f and swivels about the corners\n", -depth);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    if (!((kind == "beam" && argc == 9) || (kind == "drag" && argc == 7))) {
        std::fprintf(stderr,
                     "usage: %s beam PROGRAM WIDTH HEIGHT RADIUS FEED TABWIDTH OVERHANG\n"
                     "       %s drag PROGRAM WIDTH HEIGHT TRAIL DEPTH\n",
                     argv[0], argv[0]);
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    std::stringstream program;
    program << file.rdbuf();
    const Rectangle rect{std::atof(argv[3]), std::atof(argv[4])};

    const Rs274Run run = RunRs274(program.str());
    if (!run.ok)
        return Fail("the interpreter refused the program:\n" + run.messages);
    if (kind == "beam")
        return JudgeBeam(run, rect, std::atof(argv[5]), std::atof(argv[6]), std::atof(argv[7]),
                         std::atof(argv[8]));
    return JudgeDrag(run, rect, std::atof(argv[5]), std::atof(argv[6]));
}
