// The region boolean on operands whose boundaries lie within a few tolerances of each other:
// polygons and their copies shifted by 1e-8 to 1e-3 mm, thin triangles, circles equal to a
// loop of the other operand. The contract of the boolean report is checked against an exact
// polygon boolean (Clipper on a 1e-12 mm grid, areas in integer arithmetic): every loop of the
// exact result that is wider than gTolerance on average comes back, what is left out is booked
// as sliver area, and no loop without area comes back.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"
#include "tests/support/GeoBulgeLoops.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The grid of the exact reference: input corners are put on it, so both sides see one shape.
constexpr double kGrid = 1e-12;

using Corners = std::vector<GeoVec3>;

double OnGrid(double value) {
    return std::round(value / kGrid) * kGrid;
}

Corners Shifted(const Corners& corners, double dx, double dy) {
    Corners moved;
    for (const GeoVec3& p : corners)
        moved.push_back({OnGrid(p.x + dx), OnGrid(p.y + dy), 0.0});
    return moved;
}

GeoBer Polygon(const Corners& corners) {
    Corners closed = corners;
    closed.push_back(corners.front());
    return GeoBer(GeoSegMakePolyline(closed));
}

// The signed area and the length of a loop of lines, from the corners of its own curve: a
// compound's members are read where they start (each runs from its own parameter 0), also
// those no longer than the tolerance, which taking the loop apart would leave out.
struct LoopMeasure {
    double area = 0.0;
    double length = 0.0;
};

LoopMeasure MeasureLoop(const GeoSeg& loop) {
    std::vector<GeoVec3> corners;
    if (const GeoVrb* compound = GeoSegCompoundCurve(loop)) {
        for (int i = 0; i < compound->pieceCount; ++i) {
            EXPECT_EQ(compound->pieces[static_cast<size_t>(i)]->TypeCode(), CURVE_STRAIGHT)
                << "polygons give loops of lines";
            corners.push_back(compound->pieces[static_cast<size_t>(i)]->EvaluateAt(0.0));
        }
    } else {
        EXPECT_EQ(loop.CurveType(), CURVE_STRAIGHT);
        corners.push_back(loop.StartPoint());
    }
    double doubled = 0.0;
    for (size_t k = 0; k < corners.size(); ++k)
        doubled += GeoVec3Cross(corners[k], corners[(k + 1) % corners.size()]).z;
    return {0.5 * doubled, loop.Length()};
}

// ---- The exact reference ---------------------------------------------------------------------

ClipperLib::Path ToPath(const Corners& corners) {
    ClipperLib::Path path;
    for (const GeoVec3& p : corners)
        path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x / kGrid)),
                        static_cast<ClipperLib::cInt>(std::llround(p.y / kGrid))});
    return path;
}

struct ExactLoop {
    double area = 0.0; // signed, holes negative
    double length = 0.0;
};

// With `split`, a loop that touches itself at a point (two parts of a strip meeting where the
// edges of both operands run along each other) comes as one loop for each part, as the kernel
// returns them.
std::vector<ExactLoop> ExactBoolean(const Corners& a, const Corners& b, BoolMode mode, bool split = false) {
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(split);
    clipper.AddPath(ToPath(a), ClipperLib::ptSubject, true);
    clipper.AddPath(ToPath(b), ClipperLib::ptClip, true);
    const ClipperLib::ClipType type = mode == BOOL_UNION          ? ClipperLib::ctUnion
                                      : mode == BOOL_INTERSECTION ? ClipperLib::ctIntersection
                                                                  : ClipperLib::ctDifference;
    ClipperLib::Paths paths;
    clipper.Execute(type, paths, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<ExactLoop> loops;
    for (const ClipperLib::Path& path : paths) {
        // The doubled area in grid units squared, about the first corner and in extended
        // precision: the products of the integer differences keep every digit that counts.
        long double doubled = 0;
        double length = 0.0;
        const ClipperLib::IntPoint origin = path.front();
        for (size_t k = 0; k < path.size(); ++k) {
            const ClipperLib::IntPoint& p = path[k];
            const ClipperLib::IntPoint& q = path[(k + 1) % path.size()];
            const long double px = static_cast<long double>(p.X - origin.X);
            const long double py = static_cast<long double>(p.Y - origin.Y);
            const long double qx = static_cast<long double>(q.X - origin.X);
            const long double qy = static_cast<long double>(q.Y - origin.Y);
            doubled += px * qy - qx * py;
            length += std::hypot(static_cast<double>(q.X - p.X), static_cast<double>(q.Y - p.Y)) * kGrid;
        }
        loops.push_back({0.5 * static_cast<double>(doubled) * kGrid * kGrid, length});
    }
    return loops;
}

// The widest joint of a loop as its compound stores it: the largest distance from the end of a
// member to the start of the next (the last member's end against the first member's start),
// every member counted, also those no longer than the tolerance.
double WidestStoredJoint(const GeoSeg& loop) {
    const std::vector<GeoSeg> members = StoredMembers(loop);
    double widest = 0.0;
    GeoVec3 previous = members.back().EndPoint();
    for (const GeoSeg& member : members) {
        widest = std::max(widest, GeoVec3Distance(previous, member.StartPoint()));
        previous = member.EndPoint();
    }
    return widest;
}

bool Wide(double area, double length) {
    return !GeoLoopIsSliver(2.0 * area, length);
}

// The contract of the report against the exact result: the result is complete; every loop
// chains also taken apart (GeoSegLoopChains), or the report is not complete; every exact
// loop wider than the tolerance on average has a loop of the same area (within 1e-6 mm^2); the
// booked sliver area is the area the result lacks (within 1e-9 mm^2); no loop of the result is
// without area or narrower than the tolerance on average.
::testing::AssertionResult KeepsTheContract(const Corners& a, const Corners& b, BoolMode mode,
                                            bool splitExactLoops = false) {
    const GeoBoolResult result = GeoBerBoolean(Polygon(a), Polygon(b), mode);
    const std::vector<ExactLoop> exact = ExactBoolean(a, b, mode, splitExactLoops);
    std::vector<LoopMeasure> kept;
    for (const GeoSeg& loop : result.region.segments)
        kept.push_back(MeasureLoop(loop));
    std::ostringstream fault;
    fault.precision(17);
    // These operands are drawings as anybody makes them: the result must be complete (the
    // report may book slivers, and must book all of them).
    if (!result.report.IsComplete())
        fault << "the report is not complete; ";
    for (const GeoSeg& loop : result.region.segments)
        if (WidestStoredJoint(loop) >= gTolerance)
            fault << "a loop with a joint " << WidestStoredJoint(loop) << " wide came back; ";
    for (const GeoSeg& loop : result.region.segments)
        if (!GeoSegLoopChains(loop) && result.report.IsComplete())
            fault << "a loop that does not chain came back in a complete report; ";
    for (const LoopMeasure& loop : kept)
        if (!(std::fabs(loop.area) > 0.0) || GeoLoopIsSliver(2.0 * loop.area, loop.length))
            fault << "a loop of area " << loop.area << " and length " << loop.length << " came back; ";
    {
        std::vector<bool> used(kept.size(), false);
        for (const ExactLoop& loop : exact) {
            if (!Wide(loop.area, loop.length))
                continue;
            bool found = false;
            for (size_t k = 0; k < kept.size() && !found; ++k) {
                if (!used[k] && std::fabs(kept[k].area - loop.area) <= 1e-6) {
                    used[k] = true;
                    found = true;
                }
            }
            if (!found)
                fault << "the exact loop of area " << loop.area << " (length " << loop.length
                      << ") is missing; ";
        }
        double exactArea = 0.0;
        for (const ExactLoop& loop : exact)
            exactArea += std::fabs(loop.area);
        double keptArea = 0.0;
        for (const LoopMeasure& loop : kept)
            keptArea += std::fabs(loop.area);
        if (std::fabs(exactArea - keptArea - result.report.sliverArea) > 1e-9)
            fault << "dropped " << exactArea - keptArea << " but booked " << result.report.sliverArea << "; ";
    }
    if (fault.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << fault.str() << "(" << exact.size() << " exact loops, " << kept.size() << " kept, "
           << result.report.slivers << " slivers, open chains " << result.report.openChains << ")";
}

const char* ModeName(BoolMode mode) {
    return mode == BOOL_UNION ? "union" : mode == BOOL_INTERSECTION ? "intersection" : "difference";
}

std::string Describe(const Corners& a, const Corners& b) {
    std::ostringstream text;
    text.precision(17);
    for (const Corners* corners : {&a, &b}) {
        text << (corners == &a ? "a:" : " b:");
        for (const GeoVec3& p : *corners)
            text << " (" << p.x << "," << p.y << ")";
    }
    return text.str();
}

// ---- The cases -------------------------------------------------------------------------------

const Corners kStripTriangle{{14.698401632360703, -4.1894050498610911, 0},
                             {10.07325542999129, 9.2870589378584221, 0},
                             {-6.6165843780790965, 15.168081453505376, 0}};
const Corners kThinTriangle{
    {-0.8382483, -7.9776051, 0}, {2.5713399, -6.5524664, 0}, {5.2563768, -5.3969914, 0}};

struct Case {
    const char* name;
    Corners a;
    Corners b;
    BoolMode mode;
    double area;   // of the exact result, to the digits given
    double digits; // half a unit of the last digit of the area
    size_t loops;
};

} // namespace

TEST(GeoBerNearCoincident, ShiftedCopiesAndThinStripsGiveTheExactResult) {
    const Case cases[] = {
        // A strip along two sides of a corner: 2.9e-4 wide along one side, 5.9e-5 along the
        // other; one loop, on average wider than the tolerance.
        {"triangle minus its copy shifted by 3.3e-4", kStripTriangle,
         Shifted(kStripTriangle, -3.26895503727e-4, 5.24043796e-5), BOOL_DIFFERENCE, 0.0052108, 5e-8, 1},
        // Two thin triangles meeting in a strip 1.07e-4 wide on average.
        {"thin triangles meeting in a strip",
         {{-0.122212, 1.246556, 0}, {-17.7432, -0.480998, 0}, {-17.620988, -1.727554, 0}},
         {{-7.416883, 0.531282, 0}, {-8.600557, 12.604709, 0}, {-25.331786, -1.225088, 0}},
         BOOL_INTERSECTION,
         0.0011135,
         5e-8,
         1},
        {"thin triangle and its copy shifted by 8.5e-7", kThinTriangle, Shifted(kThinTriangle, -6e-7, 6e-7),
         BOOL_INTERSECTION, 0.05657, 5e-6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoBoolResult result = GeoBerBoolean(Polygon(c.a), Polygon(c.b), c.mode);
        EXPECT_TRUE(result.report.IsComplete());
        ASSERT_EQ(result.region.Count(), c.loops);
        EXPECT_NEAR(MeasureLoop(result.region.segments.front()).area, c.area, c.digits);
        EXPECT_TRUE(result.region.segments.front().IsClosed());
        EXPECT_TRUE(KeepsTheContract(c.a, c.b, c.mode));
    }
}

TEST(GeoBerNearCoincident, CircleEqualToALoopOfTheOtherOperandIntersectsAsTheDisc) {
    // Three circles built into a region: (1,5) r2 overlaps (4,7) r3, and (4,2) r2 touches
    // (4,7) r3 at (4,4). Intersected with a circle equal to (4,7) r3, the result is that disc.
    GeoBer built;
    const std::vector<GeoSeg> circles{GeoSegMakeCircleXY(1, 5, 2), GeoSegMakeCircleXY(4, 2, 2),
                                      GeoSegMakeCircleXY(4, 7, 3)};
    ASSERT_TRUE(built.BuildFromSegments(circles, gUnitZ).IsComplete());
    const GeoBer disc(GeoSegMakeCircleXY(4, 7, 3));
    for (const bool builtFirst : {true, false}) {
        SCOPED_TRACE(builtFirst ? "built region first" : "disc first");
        const GeoBoolResult result = builtFirst ? GeoBerBoolean(built, disc, BOOL_INTERSECTION)
                                                : GeoBerBoolean(disc, built, BOOL_INTERSECTION);
        EXPECT_TRUE(result.report.IsComplete());
        ASSERT_EQ(result.region.Count(), 1u);
        double doubled = 0.0;
        for (const GeoSeg& piece : result.region.segments.front().Explode()) {
            ASSERT_EQ(piece.CurveType(), CURVE_CIRCLE);
            const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
            EXPECT_NEAR(circle.center.x, 4.0, 1e-12);
            EXPECT_NEAR(circle.center.y, 7.0, 1e-12);
            EXPECT_NEAR(std::fabs(circle.radius), 3.0, 1e-12);
            doubled += piece.Length() * 3.0;
        }
        EXPECT_NEAR(0.5 * doubled, 9.0 * kPi, 1e-9);
    }
}

namespace {

// A polygon drawn at random about a random centre, counter-clockwise, corners on the grid: a
// star polygon of 3 to 8 corners, or with `thin` a thin triangle. Empty where its corners came
// too close in angle to give a polygon to speak of.
Corners RandomPolygon(std::mt19937& random, bool thin) {
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    Corners a;
    const GeoVec3 centre{uniform(-20.0, 20.0), uniform(-20.0, 20.0), 0.0};
    if (thin) {
        const double angle = uniform(0.0, 2.0 * kPi);
        const double length = uniform(5.0, 30.0);
        const GeoVec3 along{std::cos(angle), std::sin(angle), 0.0};
        const GeoVec3 across{-along.y, along.x, 0.0};
        const double width = std::pow(10.0, uniform(-3.0, 0.0));
        a = {centre, centre + along * length, centre + along * uniform(0.2, 0.8) * length + across * width};
    } else {
        const int count = std::uniform_int_distribution<int>(3, 8)(random);
        // Corners in the order of their angles about the centre, no gap of half a turn or
        // more between neighbours: the centre lies inside and the polygon is simple.
        std::vector<double> angles;
        for (double gap = 2.0 * kPi; gap >= 0.9 * kPi;) {
            angles.clear();
            for (int k = 0; k < count; ++k)
                angles.push_back(uniform(0.0, 2.0 * kPi));
            std::sort(angles.begin(), angles.end());
            gap = angles.front() + 2.0 * kPi - angles.back();
            for (size_t k = 1; k < angles.size(); ++k)
                gap = std::max(gap, angles[k] - angles[k - 1]);
        }
        for (double angle : angles) {
            const double r = uniform(2.0, 15.0);
            a.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), 0.0});
        }
    }
    a = Shifted(a, 0.0, 0.0);
    if (std::fabs(MeasureLoop(Polygon(a).segments.front()).area) < 1e-3)
        return {};
    if (MeasureLoop(Polygon(a).segments.front()).area < 0.0)
        std::reverse(a.begin(), a.end());
    return a;
}

} // namespace

// Random polygons against copies of themselves shifted by 1e-8 to 1e-3 mm, or with every corner
// moved on its own by as much, in all three modes.
TEST(GeoBerNearCoincidentProperty, ShiftedAndNearlyCoincidentPairsKeepTheContract) {
    std::mt19937 random(20261217);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto shift = [&] { return std::pow(10.0, uniform(-8.0, -3.0)); };
    constexpr int kPairs = 300;
    for (int pair = 0; pair < kPairs; ++pair) {
        const Corners a = RandomPolygon(random, pair % 4 == 3);
        if (a.empty())
            continue;
        Corners b;
        if (pair % 2 == 0) {
            const double angle = uniform(0.0, 2.0 * kPi);
            const double by = shift();
            b = Shifted(a, by * std::cos(angle), by * std::sin(angle));
        } else {
            for (const GeoVec3& p : a) {
                const double angle = uniform(0.0, 2.0 * kPi);
                const double by = shift();
                b.push_back({OnGrid(p.x + by * std::cos(angle)), OnGrid(p.y + by * std::sin(angle)), 0.0});
            }
        }
        double moved = 0.0;
        for (size_t k = 0; k < a.size(); ++k)
            moved = std::max(moved, GeoVec3Distance(a[k], b[k]));
        for (const BoolMode mode : {BOOL_DIFFERENCE, BOOL_INTERSECTION, BOOL_UNION})
            EXPECT_TRUE(KeepsTheContract(a, b, mode))
                << "pair " << pair << " moved " << moved << " " << ModeName(mode) << " " << Describe(a, b);
    }
}

namespace {

// The loop through the corners, each edge a line or, with a bulge, the arc it gives.
GeoBer BulgePolygon(const std::vector<BulgeCorner>& corners) {
    if (std::all_of(corners.begin(), corners.end(), [](const BulgeCorner& c) { return c.bulge == 0.0; })) {
        Corners points;
        for (const BulgeCorner& c : corners)
            points.push_back({c.x, c.y, 0.0});
        return Polygon(points);
    }
    return GeoBer(BulgeLoop(corners));
}

} // namespace

// Shapes combined with copies of themselves a few tolerances away, or shifted along an edge by a
// few rounding steps: the loop comes back with its members meeting end to start also when it is
// taken apart (the triangles' strips were cut next to their corners, and members shorter than
// the tolerance there left gaps of up to 1.85e-4 when the loop was read piece by piece), with
// the exact area, and the report says complete. The D shape's corners lie 1e-8 along its edges from
// the copy's: the finer winding boolean left its loop open there and the report said so,
// although the result was right; so did the obround's, where the winding beside the corner
// was taken to follow from the half circle into the side although the copy's half circle
// runs along both there, and the thin triangle's, where a side was taken to run along a short
// piece it only passed.
TEST(GeoBerNearCoincident, CopiesAFewTolerancesAwayGiveClosedLoopsAndACompleteReport) {
    struct Row {
        const char* name;
        std::vector<BulgeCorner> a;
        std::vector<BulgeCorner> b;
        BoolMode mode;
        double area; // of the exact result
        double within;
    };
    const Row rows[] = {
        {"thin strip where a triangle meets its neighbour",
         {{-15.864272, -0.72064, 0}, {-17.628087, -9.258646, 0}, {-4.12904, -15.350762, 0}},
         {{-17.026829, 3.69851, 0}, {-15.864266, -0.720825, 0}, {-4.129034, -15.350946, 0}},
         BOOL_INTERSECTION,
         0.0020773,
         5e-8},
        {"triangles sharing a side 2e-4 apart",
         {{-11.5011, 4.21, 0}, {8.0276, -20.5496, 0}, {8.55, -16.2941, 0}},
         {{-11.5011, 4.2098, 0}, {8.55, -16.2942, 0}, {7.6177, -8.3177, 0}},
         BOOL_UNION,
         118.427251,
         5e-7},
        {"quadrilateral minus a hexagon along two of its sides",
         {{6.134746, -24.457516, 0}, {11.879693, -22.545057, 0}, {20.569747, -26.756183, 0}, {-4.847787, 14.661602, 0}},
         {{-0.856407, -31.387298, 0},
          {6.135134, -24.457342, 0},
          {11.880082, -22.544883, 0},
          {20.570136, -26.756009, 0},
          {25.928571, 10.832106, 0},
          {-31.021647, 18.573495, 0}},
         BOOL_DIFFERENCE,
         0.0034067,
         5e-8},
        {"D shape with a half-circle side and its copy shifted 1e-8 along a side",
         {{2.4036839945808821, -10.635280229109295, 1},
          {9.2757529539204207, -5.7312554850856152, 0},
          {-2.4036839945808821, 10.635280229109295, 0}},
         {{2.4036839889258883, -10.635280221184884, 1},
          {9.275752948265426, -5.7312554771612039, 0},
          {-2.4036840002358759, 10.635280237033706, 0}},
         BOOL_INTERSECTION,
         112.8636497, // the triangle and the half disc on its first side
         1e-6},
        // Each copy's half circle touches the other's corner: the circles run within rounding of
        // each other and of the sides for some microns there, and meet the corner without
        // crossing either of its pieces.
        {"obround and its copy shifted 1.4e-8 along a straight side",
         {{19.211837934092017, 13.487162436818366, 0},
          {32.903941735385942, 4.1951670599831843, 1},
          {33.924657089575341, 5.699229429189379, 0},
          {20.232553288281416, 14.991224806024562, 1}},
         {{19.21183792258168, 13.48716244462973, 0},
          {32.903941723875604, 4.195167067794549, 1},
          {33.924657078065, 5.699229437000744, 0},
          {20.23255327677108, 14.991224813835926, 1}},
         BOOL_INTERSECTION,
         32.67326577, // the obround less the strip of 1.4e-8 by its width
         1e-7},
        // Shifted by 7e-6, the copy's side and the shape's half circle end run within the cut
        // tolerance of each other for some microns: two pieces with the same ends, a line and
        // an arc, one seeing the other's middle within rounding of its own and the other not.
        {"obround and its copy shifted 7e-6 along a straight side",
         {{19.295234179661136, 8.0575717991981186, 0},
          {32.185153351470134, 14.597889776069557, 1},
          {26.457982855374528, 25.885225504837095, 0},
          {13.56806368356553, 19.34490752796566, 1}},
         {{19.295240495994246, 8.057575004092302, 0},
          {32.18515966780324, 14.59789298096374, 1},
          {26.457989171707638, 25.88522870973128, 0},
          {13.56806999989864, 19.344910732859844, 1}},
         BOOL_UNION,
         308.7747159, // the obround and the strip of 7.1e-6 by its width, 9e-5 mm^2
         1e-6},
        // Shifted by 1.2 tolerances: the copy's side crosses the half circle 6e-5 before its
        // end, leaving a notch of two members each shorter than the tolerance between an arc
        // and a line, 1.24e-4 across. Taken apart, the loop would be open there.
        {"D shape and its copy shifted 1.24e-4 across its half circle's end",
         {{-0.57353414091656063, 9.8427590865577983, 1},
          {1.8844749631371638, 13.420069536605483, 0},
          {-0.22874545348219955, 12.735316946883458, 0}},
         {{-0.5734104735730388, 9.842749680265436, 1},
          {1.8845986304806857, 13.420060130313122, 0},
          {-0.2286217861386777, 12.735307540591096, 0}},
         BOOL_UNION,
         10.3368024314, // the D and the strip of 1.24e-4 by its width across the shift
         1e-8},
        // A thin triangle: at its sharpest corner the side after a piece of 2.7e-10 passes
        // that piece's middle within the rounding, without running along it.
        {"thin triangle and its copy shifted 3.2e-8 along a side",
         {{-18.454139154166, 8.0045450085100001, 0},
          {-18.970770098690998, -2.9522656265739999, 0},
          {-18.734108301412999, 1.9965640740219999, 0}},
         {{-18.454139155707001, 8.0045449762899992, 0},
          {-18.970770100231999, -2.9522656587939999, 0},
          {-18.734108302953999, 1.9965640418019999, 0}},
         BOOL_INTERSECTION,
         0.0181699671721,
         1e-11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoBoolResult result = GeoBerBoolean(BulgePolygon(row.a), BulgePolygon(row.b), row.mode);
        EXPECT_TRUE(result.report.IsComplete()) << "open chains " << result.report.openChains;
        // At most the corners of short members cut off: a few tolerances squared.
        EXPECT_LE(result.report.sliverArea, gTolerance * gTolerance);
        ASSERT_EQ(result.region.Count(), 1u);
        const GeoSeg& loop = result.region.segments.front();
        EXPECT_LT(WidestStoredJoint(loop), gTolerance);
        EXPECT_TRUE(GeoSegLoopChains(loop)) << "a member no longer than the tolerance is left";
        EXPECT_NEAR(0.5 * DoubledLoopArea(loop), row.area, row.within);
        auto corners = [](const std::vector<BulgeCorner>& loopCorners) {
            Corners points;
            for (const BulgeCorner& c : loopCorners)
                points.push_back({c.x, c.y, 0.0});
            return points;
        };
        if (std::all_of(row.b.begin(), row.b.end(), [](const BulgeCorner& c) { return c.bulge == 0.0; })) {
            EXPECT_TRUE(KeepsTheContract(corners(row.a), corners(row.b), row.mode));
        }
    }
}

TEST(GeoSegLoopChainsTest, AMemberNoLongerThanTheToleranceLeavesAGap) {
    const std::vector<GeoVec3> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    EXPECT_TRUE(GeoSegLoopChains(GeoSegMakePolyline(square)));
    // A corner cut off by two members each shorter than the tolerance: stored, the members meet,
    // but taken apart both are left out and the corner is open by 1.8 tolerances.
    const double t = gTolerance;
    const std::vector<GeoVec3> cutCorner{
        {0, 0, 0}, {10 - 1.8 * t, 0, 0}, {10 - 0.9 * t, 0.3 * t, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    const GeoSeg loop = GeoSegMakePolyline(cutCorner);
    EXPECT_TRUE(loop.IsClosed());
    EXPECT_FALSE(GeoSegLoopChains(loop));
    // Open: the last member does not end where the first starts.
    const std::vector<GeoVec3> open{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    EXPECT_FALSE(GeoSegLoopChains(GeoSegMakePolyline(open)));
    EXPECT_TRUE(GeoSegLoopChains(GeoSegMakeCircleXY(0, 0, 5)));
}


namespace {

// A convex shape with arc edges, counter-clockwise, and its exact area: the obround (a
// rectangle with a half circle on two sides), the rectangle with a fillet at every corner, or
// the D (a triangle with a half circle on one side).
struct ArcShape {
    const char* name;
    std::vector<BulgeCorner> corners;
    double area;
    // The obround and the filleted rectangle are a rectangle of sides `core` along the axes
    // u and v grown by the radius: their width across a direction is known exactly, and so
    // the area of their union with a copy shifted by t (the area plus |t| times the width
    // across t). Zero sides and radius for the D.
    GeoVec3 u;
    GeoVec3 v;
    double core[2] = {0.0, 0.0};
    double radius = 0.0;

    double WidthAcross(const GeoVec3& n) const {
        return core[0] * std::fabs(GeoVec3Dot(n, u)) + core[1] * std::fabs(GeoVec3Dot(n, v)) + 2.0 * radius;
    }
};

ArcShape RandomArcShape(std::mt19937& random, int kind) {
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const GeoVec3 origin{uniform(-20.0, 20.0), uniform(-20.0, 20.0), 0.0};
    const double angle = uniform(0.0, 2.0 * kPi);
    const GeoVec3 u{std::cos(angle), std::sin(angle), 0.0};
    const GeoVec3 v{-u.y, u.x, 0.0};
    auto at = [&](double x, double y, double bulge) {
        const GeoVec3 p = origin + u * x + v * y;
        return BulgeCorner{p.x, p.y, bulge};
    };
    const double length = uniform(2.0, 20.0);
    const double r = uniform(0.5, 8.0);
    if (kind == 0)
        return {"obround", {at(0, 0, 0), at(length, 0, 1), at(length, 2 * r, 0), at(0, 2 * r, 1)},
                2.0 * r * length + kPi * r * r, u, v, {length, 0.0}, r};
    if (kind == 1) {
        const double quarter = std::tan(kPi / 8.0);
        const double w = length + 2 * r;
        const double h = uniform(2.5, 3.0) * r;
        return {"filleted rectangle",
                {at(r, 0, 0), at(w - r, 0, quarter), at(w, r, 0), at(w, h - r, quarter), at(w - r, h, 0),
                 at(r, h, quarter), at(0, h - r, 0), at(0, r, quarter)},
                w * h - (4.0 - kPi) * r * r, u, v, {w - 2 * r, h - 2 * r}, r};
    }
    // The D: the half circle on the side from the first corner to the second, outside the triangle.
    const double apex = uniform(0.2, 0.8) * length;
    const double height = uniform(1.0, 10.0);
    return {"D shape", {at(0, 0, 1), at(0, -length, 0), at(height, -apex, 0)},
            0.5 * length * height + 0.125 * kPi * length * length, u, v};
}

} // namespace

// Shapes against copies of themselves shifted by 1e-8 to 1e-3 mm along or across one of their
// edges: their corners lie on or a few rounding steps off the other's edges, the case where
// crossings fall next to corners and pieces come out of the tolerance or less. Polygons (the
// exact result by Clipper) in all three modes; convex shapes with arc edges (their union and
// intersection one loop: the shapes are wide), shifted also in any direction, in all three
// modes, judged by their areas. Shifted along a straight side, the
// shape's arcs run within rounding of the copy's side and arcs for some microns about its
// corners: the copy's arc touches the shape's corner without crossing either of its pieces.
TEST(GeoBerNearCoincidentProperty, CopiesShiftedAlongAndAcrossAnEdgeKeepTheContract) {
    std::mt19937 random(20261218);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto shift = [&] { return std::pow(10.0, uniform(-8.0, -3.0)); };
    constexpr int kPolygons = 300;
    for (int pair = 0; pair < kPolygons; ++pair) {
        const Corners a = RandomPolygon(random, pair % 4 == 3);
        if (a.empty())
            continue;
        const size_t edge = std::uniform_int_distribution<size_t>(0, a.size() - 1)(random);
        GeoVec3 along = a[(edge + 1) % a.size()] - a[edge];
        along = along * (1.0 / GeoVec3Length(along));
        const GeoVec3 across{-along.y, along.x, 0.0};
        const GeoVec3 by = (pair % 2 == 0 ? along : across) * (uniform(0.0, 1.0) < 0.5 ? -shift() : shift());
        const Corners b = Shifted(a, by.x, by.y);
        for (const BoolMode mode : {BOOL_UNION, BOOL_INTERSECTION, BOOL_DIFFERENCE})
            EXPECT_TRUE(KeepsTheContract(a, b, mode, true))
                << "pair " << pair << (pair % 2 == 0 ? " along " : " across ") << GeoVec3Length(by) << " "
                << ModeName(mode) << " " << Describe(a, b);
    }
    constexpr int kArcShapes = 240;
    for (int pair = 0; pair < kArcShapes; ++pair) {
        const ArcShape shape = RandomArcShape(random, pair % 3);
        // Along or across the first edge (a straight side, or the D's half circle's chord), or
        // in any direction.
        const BulgeCorner& c0 = shape.corners[0];
        const BulgeCorner& c1 = shape.corners[1];
        GeoVec3 along{c1.x - c0.x, c1.y - c0.y, 0.0};
        along = along * (1.0 / GeoVec3Length(along));
        const GeoVec3 across{-along.y, along.x, 0.0};
        const double angle = uniform(0.0, 2.0 * kPi);
        const GeoVec3 anyWay{std::cos(angle), std::sin(angle), 0.0};
        const int way = (pair / 3) % 3;
        const GeoVec3 by =
            (way == 0 ? along : way == 1 ? across : anyWay) * (uniform(0.0, 1.0) < 0.5 ? -shift() : shift());
        std::vector<BulgeCorner> moved = shape.corners;
        for (BulgeCorner& c : moved) {
            c.x += by.x;
            c.y += by.y;
        }
        const GeoBer a = BulgePolygon(shape.corners);
        const GeoBer b = BulgePolygon(moved);
        // Where the width across the shift is known, the union's area is the shape's and the
        // strip the shift sweeps, the intersection's the shape's less that strip, and the
        // difference's that strip (booked as slivers where it is narrower than the tolerance).
        // That holds to the shift's square for a shape without corners, whose terms in the
        // square cancel, and what is left is far below 1e-6 mm^2. The D's corners leave terms in
        // the shift's square of about 1e-6 mm^2 at 1e-3 mm: for the D the union's and the
        // intersection's areas together are the two operands', and the difference's and the
        // intersection's together the shape's.
        const bool widthKnown = shape.radius > 0.0;
        const GeoVec3 normal = GeoVec3{-by.y, by.x, 0.0} * (1.0 / GeoVec3Length(by));
        const double swept = widthKnown ? GeoVec3Length(by) * shape.WidthAcross(normal) : 0.0;
        std::ostringstream fault;
        fault.precision(17);
        const BoolMode modes[] = {BOOL_UNION, BOOL_INTERSECTION, BOOL_DIFFERENCE};
        double areas[3] = {0.0, 0.0, 0.0};
        for (int m = 0; m < 3; ++m) {
            const BoolMode mode = modes[m];
            const GeoBoolResult result = GeoBerBoolean(a, b, mode);
            if (!result.report.IsComplete())
                fault << ModeName(mode) << ": the report is not complete (open chains "
                      << result.report.openChains << "); ";
            // The difference is a crescent at each end, or nothing but slivers.
            if (mode != BOOL_DIFFERENCE && result.region.Count() != 1)
                fault << ModeName(mode) << ": " << result.region.Count() << " loops; ";
            areas[m] = result.report.sliverArea;
            for (const GeoSeg& loop : result.region.segments) {
                if (!GeoSegLoopChains(loop))
                    fault << ModeName(mode) << ": a loop does not chain; ";
                if (WidestStoredJoint(loop) >= gTolerance)
                    fault << ModeName(mode) << ": a joint " << WidestStoredJoint(loop) << " wide; ";
                areas[m] += 0.5 * DoubledLoopArea(loop);
            }
            const double expected = mode == BOOL_UNION          ? shape.area + swept
                                    : mode == BOOL_INTERSECTION ? shape.area - swept
                                                                : swept;
            if (widthKnown && std::fabs(areas[m] - expected) > 1e-6)
                fault << ModeName(mode) << " " << areas[m] << " against " << expected << "; ";
        }
        if (!widthKnown && std::fabs(areas[0] + areas[1] - 2.0 * shape.area) > 1e-6)
            fault << "union and intersection together " << areas[0] + areas[1] << " against " << 2.0 * shape.area
                  << "; ";
        if (!widthKnown && std::fabs(areas[2] + areas[1] - shape.area) > 1e-6)
            fault << "difference and intersection together " << areas[2] + areas[1] << " against " << shape.area
                  << "; ";
        EXPECT_TRUE(fault.str().empty()) << "pair " << pair << " " << shape.name << " shifted by (" << by.x
                                         << ", " << by.y << "): " << fault.str();
    }
}

namespace {

// A disc with a bump: the region built from the disc's circle and a circle crossing its edge,
// whose loop runs along the disc's circle for all but the bump.
struct DiscWithBump {
    GeoVec3 centre;
    double radius;
    GeoVec3 bumpCentre;
    double bumpRadius;
};

// The area two circles of radii r1 and r2, centres d apart, have in common (they cross).
double LensArea(double r1, double r2, double d) {
    const double half1 = std::acos(std::clamp((d * d + r1 * r1 - r2 * r2) / (2.0 * d * r1), -1.0, 1.0));
    const double half2 = std::acos(std::clamp((d * d + r2 * r2 - r1 * r1) / (2.0 * d * r2), -1.0, 1.0));
    return r1 * r1 * (half1 - 0.5 * std::sin(2.0 * half1)) + r2 * r2 * (half2 - 0.5 * std::sin(2.0 * half2));
}

// The area a circle of radius `bump`, its centre d from a circle of radius r it crosses, adds
// outside that circle.
double BumpArea(double r, double bump, double d) {
    return kPi * bump * bump - LensArea(r, bump, d);
}

// The circle as one loop of two half arcs, split where the angle `from` (radians from +X)
// points and opposite, not at the circle's own start.
GeoSeg HalvesOfCircle(const GeoVec3& centre, double radius, double from) {
    const GeoSeg halves[] = {GeoSegMakeArc(centre, radius, from, from + kPi),
                             GeoSegMakeArc(centre, radius, from + kPi, from + 2.0 * kPi)};
    auto compound = std::make_unique<GeoVrb>(std::span<const GeoSeg>(halves));
    const double length = compound->TotalLength();
    return GeoSeg(0.0, length, std::move(compound));
}

// The region built from the loops (GeoBer::BuildFromSegments), or united one by one with the
// boolean; empty when the building was not complete.
GeoBer BuiltRegion(const std::vector<GeoSeg>& loops, bool byUnion) {
    GeoBer region;
    if (byUnion) {
        region = GeoBer(loops.front());
        for (size_t k = 1; k < loops.size(); ++k) {
            GeoBoolResult united = GeoBerBoolean(region, GeoBer(loops[k]), BOOL_UNION);
            if (!united.report.IsComplete())
                return GeoBer();
            region = std::move(united.region);
        }
        return region;
    }
    if (!region.BuildFromSegments(loops, gUnitZ).IsComplete())
        return GeoBer();
    return region;
}

// A region a that holds the disc of circle b and whose outline runs along part of b's circle,
// against that circle in all three modes, in either order: a union b is a, a intersected with b
// is b's disc, a minus b is a less that disc, b minus a is nothing. Each result must be complete,
// every loop must chain, and the loops' area together with the booked slivers must be the exact
// one. Returns what went wrong, empty when nothing did.
std::string FaultsAgainstOwnCircle(const GeoBer& a, double areaA, const GeoBer& b, double areaB) {
    struct Run {
        const char* name;
        bool aFirst;
        BoolMode mode;
        double area;
        int loops; // -1: not checked (a narrow result may be booked as a sliver)
    };
    const Run runs[] = {
        {"a union b", true, BOOL_UNION, areaA, 1},
        {"a intersection b", true, BOOL_INTERSECTION, areaB, 1},
        {"a minus b", true, BOOL_DIFFERENCE, areaA - areaB, -1},
        {"b union a", false, BOOL_UNION, areaA, 1},
        {"b intersection a", false, BOOL_INTERSECTION, areaB, 1},
        {"b minus a", false, BOOL_DIFFERENCE, 0.0, 0},
    };
    std::ostringstream fault;
    fault.precision(12);
    for (const Run& run : runs) {
        const GeoBoolResult result = run.aFirst ? GeoBerBoolean(a, b, run.mode) : GeoBerBoolean(b, a, run.mode);
        if (!result.report.IsComplete())
            fault << run.name << ": the report is not complete (open chains " << result.report.openChains
                  << "); ";
        if (run.loops >= 0 && result.region.Count() != static_cast<unsigned>(run.loops))
            fault << run.name << ": " << result.region.Count() << " loops; ";
        double area = result.report.sliverArea;
        for (const GeoSeg& loop : result.region.segments) {
            if (!GeoSegLoopChains(loop))
                fault << run.name << ": a loop does not chain; ";
            area += 0.5 * DoubledLoopArea(loop);
        }
        if (!(std::fabs(area - run.area) <= 1e-7))
            fault << run.name << ": area " << area << " against " << run.area << "; ";
    }
    return fault.str();
}

} // namespace

// A region whose outline runs along part of a circle (a disc with a bump, built from two
// circles) against that circle, whole or as two half arcs split away from its start: the
// bump's circle crosses the disc's circle at the bump arc's own start, where the crossing's
// parameter came out a whole turn on. That crossing was lost, the circle was not cut there,
// and the intersection came back empty, the difference as the whole region, each reported
// complete.
TEST(GeoBerNearCoincident, RegionRunningAlongACircleCombinesExactlyWithThatCircle) {
    struct Row {
        const char* name;
        DiscWithBump shape;
        double difference; // a minus the disc, to the digits given
        double digits;
    };
    const Row rows[] = {
        {"disc r 3 with a bump r 1", {{0, 0, 0}, 3.0, {3.5, 0, 0}, 1.0}, 2.59176, 5e-6},
        {"disc r 3 at (6,0) with a bump r 1 at (9,2)", {{6, 0, 0}, 3.0, {9, 2, 0}, 1.0}, 2.75196, 5e-6},
        {"disc r 3 with a bump r 0.2 mostly inside", {{0, 0, 0}, 3.0, {2.9, 0, 0}, 0.2}, 0.0251596, 5e-8},
    };
    for (const Row& row : rows) {
        const DiscWithBump& s = row.shape;
        const double d = GeoVec3Distance(s.centre, s.bumpCentre);
        const double bump = BumpArea(s.radius, s.bumpRadius, d);
        ASSERT_NEAR(bump, row.difference, row.digits) << row.name;
        const double disc = kPi * s.radius * s.radius;
        const GeoSeg circle = GeoSegMakeCircle(s.centre, s.radius);
        for (const bool byUnion : {false, true}) {
            const GeoBer a = BuiltRegion({circle, GeoSegMakeCircle(s.bumpCentre, s.bumpRadius)}, byUnion);
            ASSERT_EQ(a.Count(), 1u) << row.name;
            const std::pair<const char*, GeoBer> discs[] = {
                {"the circle", GeoBer(circle)},
                {"the circle built", BuiltRegion({circle}, false)},
                {"two half arcs", GeoBer(HalvesOfCircle(s.centre, s.radius, 1.0))},
            };
            for (const auto& [name, b] : discs) {
                SCOPED_TRACE(std::string(row.name) + (byUnion ? ", united" : ", built") + ", against " + name);
                EXPECT_EQ(FaultsAgainstOwnCircle(a, disc + bump, b, disc), "");
            }
        }
    }
}

// Random bumps on a disc, and on a filleted rectangle at one of its fillets, against the disc's
// circle or a fillet's circle, whole or as two half arcs split anywhere, in all three modes and
// in either order, every result checked against the area computed from the circles.
TEST(GeoBerNearCoincidentProperty, BumpsOnACircleCombineExactlyWithThatCircle) {
    std::mt19937 random(20261219);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    constexpr int kDiscs = 200;
    for (int k = 0; k < kDiscs; ++k) {
        const GeoVec3 centre{uniform(-20.0, 20.0), uniform(-20.0, 20.0), 0.0};
        const double r = 3.0;
        // A bump that crosses the circle properly, its centre 1 to 4.5 from the disc's.
        const double bumpRadius = uniform(0.05, 2.0);
        const double margin = 0.02 * bumpRadius;
        const double d = uniform(std::max(1.0, r - bumpRadius + margin), std::min(4.5, r + bumpRadius - margin));
        const double angle = uniform(0.0, 2.0 * kPi);
        const GeoVec3 bumpCentre = centre + GeoVec3{std::cos(angle), std::sin(angle), 0.0} * d;
        const bool byUnion = k % 2 == 1;
        const GeoSeg circle = GeoSegMakeCircle(centre, r);
        const GeoBer a = BuiltRegion({circle, GeoSegMakeCircle(bumpCentre, bumpRadius)}, byUnion);
        const double disc = kPi * r * r;
        const double areaA = disc + BumpArea(r, bumpRadius, d);
        const double split = uniform(0.0, 2.0 * kPi);
        for (const bool halves : {false, true}) {
            const GeoBer b(halves ? HalvesOfCircle(centre, r, split) : circle);
            const std::string fault = a.Count() == 1 ? FaultsAgainstOwnCircle(a, areaA, b, disc) : "a not built";
            EXPECT_EQ(fault, "") << "disc " << k << " at (" << centre.x << ", " << centre.y << "), bump r "
                                 << bumpRadius << " at angle " << angle << " distance " << d
                                 << (byUnion ? ", united" : ", built") << (halves ? ", two halves split at " : "")
                                 << (halves ? std::to_string(split) : "");
        }
    }
    constexpr int kRectangles = 100;
    for (int k = 0; k < kRectangles; ++k) {
        const ArcShape shape = RandomArcShape(random, 1);
        const GeoBer rectangle = BulgePolygon(shape.corners);
        std::vector<GeoSeg> fillets;
        for (GeoSeg& edge : rectangle.segments.front().Explode())
            if (edge.CurveType() == CURVE_CIRCLE)
                fillets.push_back(std::move(edge));
        ASSERT_EQ(fillets.size(), 4u);
        auto centreOf = [](const GeoSeg& arc) { return static_cast<const GeoKrs&>(arc.Curve()).center; };
        // The bump at the first fillet, its disc within the fillet's quarter beyond the rectangle's
        // core: there the rectangle is the fillet's quarter disc, and the bump adds what lies
        // outside the fillet's circle.
        const GeoSeg& fillet = fillets.front();
        const double r = shape.radius;
        const GeoVec3 start = GeoVec3Normalized(fillet.StartPoint() - centreOf(fillet));
        const GeoVec3 across = GeoVec3Normalized(fillet.StartTangent());
        const double bumpRadius = uniform(0.03, 0.25) * r;
        const double d = uniform(r - 0.9 * bumpRadius, r + 0.9 * bumpRadius);
        const double within = uniform(25.0, 65.0) * kPi / 180.0;
        const GeoVec3 bumpCentre = centreOf(fillet) + (start * std::cos(within) + across * std::sin(within)) * d;
        const bool byUnion = k % 2 == 1;
        const GeoBer a = BuiltRegion({rectangle.segments.front(), GeoSegMakeCircle(bumpCentre, bumpRadius)}, byUnion);
        const double areaA = shape.area + BumpArea(r, bumpRadius, d);
        // Against the bumped fillet's circle, or another fillet's.
        const GeoVec3 against = centreOf(fillets[k % 3 == 2 ? 2 : 0]);
        const double disc = kPi * r * r;
        const double split = uniform(0.0, 2.0 * kPi);
        for (const bool halves : {false, true}) {
            const GeoBer b(halves ? HalvesOfCircle(against, r, split) : GeoSegMakeCircle(against, r));
            const std::string fault = a.Count() == 1 ? FaultsAgainstOwnCircle(a, areaA, b, disc) : "a not built";
            EXPECT_EQ(fault, "") << "rectangle " << k << ", fillet r " << r << ", bump r " << bumpRadius
                                 << " distance " << d << (byUnion ? ", united" : ", built")
                                 << (k % 3 == 2 ? ", against another fillet" : "")
                                 << (halves ? ", two halves" : "");
        }
    }
}
