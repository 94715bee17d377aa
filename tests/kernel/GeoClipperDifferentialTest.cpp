// The region boolean and every region offset entry point compared with Clipper 6.4 on seeded
// random shapes: polygons, polygons with holes, disc sets, outlines with many arcs,
// near-coincident operands and repeated pocketing passes. Clipper works on the shapes
// flattened at the chord tolerance in integer nanometres; loop counts must agree and areas
// agree within the flattening error, unless the kernel's report says the result is incomplete.
// Offset points are sampled and must lie at the distance. QUILLMAR_DIFF_CASES sets the number
// of cases per family for longer runs (default 2000); QUILLMAR_DIFF_SEED_OFFSET moves every
// family's seeds by that number, for a run on shapes no run has seen (default 0);
// QUILLMAR_DIFF_SEED runs the one case of that seed alone, in whichever family it belongs to
// (with the offset of the run that printed it).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include "bench/BenchRegion.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/engine/GeoBerOffsetEngine.h"
#include "tests/support/GeoOffsetEntryPoints.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Loops smaller than this are slivers either side may or may not keep.
constexpr double kSliverArea = 0.05;
// Both sides are compared at this accuracy: Clipper's input and round joins are flattened to it.
constexpr double kFlattening = 0.001;

int CasesPerFamily() {
    if (const char* text = std::getenv("QUILLMAR_DIFF_CASES")) {
        const int count = std::atoi(text);
        if (count > 0)
            return count;
    }
    return 2000;
}

// The first seed of a family: its base moved by QUILLMAR_DIFF_SEED_OFFSET.
unsigned FirstSeed(unsigned familyBase) {
    if (const char* text = std::getenv("QUILLMAR_DIFF_SEED_OFFSET"))
        return familyBase + static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    return familyBase;
}

// The case numbers [first, end) of a family whose seeds start at `seedBase`: all `cases` of
// them, or only the one QUILLMAR_DIFF_SEED names (none when it names another family's seed).
struct CaseRange {
    int first = 0;
    int end = 0;
};

CaseRange CasesOf(unsigned seedBase, int cases) {
    if (const char* text = std::getenv("QUILLMAR_DIFF_SEED")) {
        const long seed = std::atol(text);
        const long c = seed - static_cast<long>(seedBase);
        if (c >= 0 && c < 100000)
            return {static_cast<int>(c), static_cast<int>(c) + 1};
        return {};
    }
    return {0, cases};
}

// ---- Shapes ----------------------------------------------------------------------------------

struct Random {
    std::mt19937 engine;
    explicit Random(unsigned seed) : engine(seed) {}
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
    int Integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
};

// A star polygon about the centre: corners at sorted random angles and random radii,
// counter-clockwise. No two neighbouring corners are `maxGap` or more apart in angle, so the
// centre lies inside and the polygon is simple.
std::vector<GeoVec3> StarCorners(Random& random, GeoVec3 centre, int corners, double rmin, double rmax,
                                 double maxGap = 0.9 * kPi) {
    std::vector<double> angles;
    for (;;) {
        angles.clear();
        for (int k = 0; k < corners; ++k)
            angles.push_back(random.Uniform(0.0, 2.0 * kPi));
        std::sort(angles.begin(), angles.end());
        double gap = angles.front() + 2.0 * kPi - angles.back();
        for (size_t k = 1; k < angles.size(); ++k)
            gap = std::max(gap, angles[k] - angles[k - 1]);
        if (gap < maxGap)
            break;
    }
    std::vector<GeoVec3> points;
    for (double a : angles) {
        const double r = random.Uniform(rmin, rmax);
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0.0});
    }
    return points;
}

GeoSeg ClosedPolyline(std::vector<GeoVec3> corners) {
    corners.push_back(corners.front());
    return GeoSegMakePolyline(corners);
}

GeoBer RandomPolygon(Random& random) {
    return GeoBer(ClosedPolyline(StarCorners(random, {0, 0, 0}, random.Integer(3, 12), 2.0, 20.0)));
}

GeoBer RandomPolygonWithHoles(Random& random) {
    std::vector<GeoSeg> loops{
        ClosedPolyline(StarCorners(random, {0, 0, 0}, random.Integer(5, 12), 16.0, 24.0, 0.5 * kPi))};
    const int holes = random.Integer(1, 3);
    const double start = random.Uniform(0.0, 2.0 * kPi);
    for (int k = 0; k < holes; ++k) {
        // Each hole in its own sector, well inside the outline.
        const double a = start + 2.0 * kPi * k / holes;
        const double r = random.Uniform(3.0, 7.0);
        const GeoVec3 centre{r * std::cos(a), r * std::sin(a), 0.0};
        loops.push_back(
            GeoSegReversed(ClosedPolyline(StarCorners(random, centre, random.Integer(3, 7), 0.3, 3.0))));
    }
    return GeoBer(loops, gUnitZ, false);
}

GeoBer RandomDiscSet(Random& random) {
    GeoBer region(gUnitZ);
    const int discs = random.Integer(4, 16);
    for (int k = 0; k < discs; ++k) {
        const GeoBer disc(
            GeoSegMakeCircleXY(random.Uniform(0, 20), random.Uniform(0, 20), random.Uniform(1, 3)));
        region = GeoBerBoolean(region, disc, BOOL_UNION).region;
    }
    return region;
}

// True when two sides of a closed outline meet anywhere but at the corner they share: bulging
// arcs on both sides of a sharp corner can cut each other, and such an outline bounds no region.
bool SidesCross(const std::vector<GeoSeg>& sides) {
    const size_t n = sides.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            for (const GeoSeg::Crossing& crossing : sides[i].IntersectionList(sides[j])) {
                const GeoVec3 shared = j == i + 1 ? sides[i].EndPoint() : sides[i].StartPoint();
                if (!neighbours || GeoVec3Distance(crossing.point, shared) > 1e-6)
                    return true;
            }
        }
    }
    return false;
}

// A star outline whose sides are arcs bulging out or in, or lines; drawn again until no two
// sides cross.
GeoBer RandomArcOutline(Random& random) {
    for (;;) {
        const std::vector<GeoVec3> corners =
            StarCorners(random, {0, 0, 0}, random.Integer(5, 10), 10.0, 20.0, 0.5 * kPi);
        std::vector<GeoSeg> sides;
        for (size_t k = 0; k < corners.size(); ++k) {
            const GeoVec3 p = corners[k];
            const GeoVec3 q = corners[(k + 1) % corners.size()];
            if (random.Integer(0, 3) == 0) {
                sides.push_back(GeoSegMakeLine(p, q));
                continue;
            }
            const double length = GeoVec3Distance(p, q);
            const GeoVec3 side =
                GeoVec3Normalized(GeoVec3{q.y - p.y, p.x - q.x, 0.0}); // right of p -> q: out
            const GeoVec3 middle = GeoVec3Midpoint(p, q) + side * (random.Uniform(-0.15, 0.3) * length);
            sides.push_back(GeoSegMakeArc3P(p, middle, q));
        }
        if (!SidesCross(sides))
            return GeoBer(GeoSegMakeCompound(sides));
    }
}

// ---- Comparison ------------------------------------------------------------------------------

struct Measure {
    int loops = 0;
    double area = 0.0;
    double perimeter = 0.0;
};

Measure MeasureKernel(const GeoBer& region) {
    Measure m;
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid() || !loop.IsClosed())
            continue;
        const double area = 0.5 * DoubledLoopArea(loop);
        m.area += area;
        m.perimeter += loop.Length();
        if (std::fabs(area) > kSliverArea)
            ++m.loops;
    }
    return m;
}

Measure MeasureClipper(const ClipperLib::Paths& paths) {
    Measure m;
    const double scale = kNanometresPerMm * kNanometresPerMm;
    for (const ClipperLib::Path& path : paths) {
        const double area = ClipperLib::Area(path) / scale;
        m.area += area;
        if (std::fabs(area) > kSliverArea)
            ++m.loops;
    }
    return m;
}

// Flattening error: each side's boundary lies within the chord tolerance of the exact one
// (Clipper's input and its round joins), so the areas differ by at most a band that wide.
::testing::AssertionResult Agree(const Measure& kernel, const Measure& clipper, double perimeter) {
    const double allowed = 3.0 * kFlattening * perimeter + 1e-3;
    if (kernel.loops != clipper.loops || std::fabs(kernel.area - clipper.area) > allowed)
        return ::testing::AssertionFailure()
               << "kernel " << kernel.loops << " loops of area " << kernel.area << ", Clipper "
               << clipper.loops << " loops of area " << clipper.area << " (allowed area difference "
               << allowed << ")";
    return ::testing::AssertionSuccess();
}

// The source as Clipper offsets it: flattened, and its loops resolved into the area they wind
// around (non-zero). Clipper offsets the edges of a polygon whose sides cross (two arcs bowing
// into a sharp tip cross just before it) as if the small loop beyond the crossing were
// ordinary, and its result then runs through the tip; resolved first, the tip is material.
ClipperLib::Paths ClipperSource(const GeoBer& region) {
    ClipperLib::Paths resolved;
    ClipperLib::SimplifyPolygons(RegionToClipperPaths(region, kFlattening), resolved, ClipperLib::pftNonZero);
    return resolved;
}

ClipperLib::Paths ClipperOffset(const ClipperLib::Paths& paths, double distance, int cornerMode) {
    ClipperLib::ClipperOffset offset(30.0, kFlattening * kNanometresPerMm);
    offset.AddPaths(paths, cornerMode == 0 ? ClipperLib::jtRound : ClipperLib::jtMiter,
                    ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    // Clipper grows outer polygons for a positive delta: the kernel's distance negated.
    offset.Execute(solution, -distance * kNanometresPerMm);
    return solution;
}

// The offset agrees with Clipper's at the distance, or, where only the loop count differs, with
// Clipper's at a distance a few flattening tolerances nearer or farther: a neck between two lobes
// whose width lies within the flattening error is kept by one library and cut by the other (the
// inscribed polygons move every edge by up to the flattening tolerance).
::testing::AssertionResult AgreeWithOffset(const Measure& kernel, const ClipperLib::Paths& source,
                                           double distance, int cornerMode, double perimeter) {
    const ::testing::AssertionResult exact =
        Agree(kernel, MeasureClipper(ClipperOffset(source, distance, cornerMode)), perimeter);
    if (exact)
        return exact;
    for (double shift : {-2.0 * kFlattening, 2.0 * kFlattening}) {
        if (Agree(kernel, MeasureClipper(ClipperOffset(source, distance + shift, cornerMode)), perimeter))
            return ::testing::AssertionSuccess();
    }
    return exact;
}

ClipperLib::Paths ClipperBoolean(const ClipperLib::Paths& a, const ClipperLib::Paths& b, BoolMode mode) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    const ClipperLib::ClipType type = mode == BOOL_UNION          ? ClipperLib::ctUnion
                                      : mode == BOOL_INTERSECTION ? ClipperLib::ctIntersection
                                                                  : ClipperLib::ctDifference;
    ClipperLib::Paths solution;
    clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return solution;
}

// Sampled points of a round offset lie |distance| from the source's boundary: the start and
// the middle of every piece (the corners, where crossings of the raw offsets were cut, and any
// stretch that runs along the wrong curve) and points spread along each loop.
::testing::AssertionResult AtDistance(const GeoBer& source, const GeoBer& result, double distance) {
    std::vector<GeoVec3> points(256);
    for (const GeoSeg& loop : result.segments) {
        if (!loop.IsValid())
            continue;
        const int count = loop.Polygonize(12, static_cast<int>(points.size()), points.data(), 1.0);
        std::vector<GeoVec3> samples(points.begin(), points.begin() + std::min(count, 12));
        for (const GeoSeg& piece : loop.Explode()) {
            samples.push_back(piece.StartPoint());
            samples.push_back(piece.MidPoint());
        }
        for (const GeoVec3& p : samples) {
            // Lines turning by less than 2 degrees are mitred by design: up to 1 / cos 1deg
            // times the distance there. Crossings of the raw offsets closer than the tolerance
            // are one point by design: where three offsets meet within it (the distance is
            // that of a point equidistant from three sides), the corner is the crossing of two
            // of them and may lie up to the tolerance inside the third.
            const double d = GeoBerDistanceTo(source, p);
            if (d < std::fabs(distance) - gTolerance || d > std::fabs(distance) * 1.00016 + 1e-5)
                return ::testing::AssertionFailure()
                       << "the offset point (" << p.x << ", " << p.y << ") lies " << d
                       << " from the source, not " << std::fabs(distance);
        }
    }
    return ::testing::AssertionSuccess();
}

// The source's pieces, for a failure message that reproduces the case.
std::string Describe(const GeoBer& region) {
    std::ostringstream text;
    text.precision(17);
    for (const GeoSeg& loop : region.segments) {
        text << "loop:";
        for (const GeoSeg& piece : loop.Explode()) {
            const GeoVec3 p = piece.StartPoint();
            text << " (" << p.x << ", " << p.y << ")";
            if (piece.IsCircle()) {
                const GeoVec3 m = piece.MidPoint();
                text << " arc through (" << m.x << ", " << m.y << ")";
            }
        }
        text << "\n";
    }
    return text.str();
}

// Runs one offset case through the entry point chosen by the case number and compares it.
void CompareOffset(const GeoBer& source, double distance, int cornerMode, int caseNumber, int& incomplete) {
    std::vector<const EntryPoint*> usable;
    for (const EntryPoint& entry : EntryPoints())
        if (!(entry.roundOnly && cornerMode != 0) && !(entry.singleLoopOnly && source.Count() != 1))
            usable.push_back(&entry);
    const EntryPoint& entry = *usable[static_cast<size_t>(caseNumber) % usable.size()];
    SCOPED_TRACE(entry.name);
    const GeoBoolResult result = entry.run(source, distance, cornerMode);
    if (!result.report.IsComplete()) {
        ++incomplete;
        return;
    }
    const Measure kernel = MeasureKernel(result.region);
    EXPECT_TRUE(AgreeWithOffset(kernel, ClipperSource(source), distance, cornerMode,
                                kernel.perimeter + MeasureKernel(source).perimeter));
    if (cornerMode == 0) {
        EXPECT_TRUE(AtDistance(source, result.region, distance));
    }
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << "source:\n" << Describe(source);
}

// Loops of the boolean whose mean width (area over half the perimeter) lies clearly above the
// tolerance: the kernel keeps every loop of at least the tolerance, so each such loop of
// Clipper's must have one of the kernel's. Below lies the band where snapping edges within the
// tolerance may tip a loop either way. (The kernel may have more loops: where loops touch at
// a corner, it returns them apart and Clipper often as one.)
constexpr double kWideLoop = 1.5;

struct LoopWidths {
    int all = 0;  // loops wider than half the tolerance on average
    int wide = 0; // loops wider than kWideLoop tolerances on average
};

LoopWidths KernelLoopWidths(const GeoBer& region) {
    LoopWidths widths;
    for (const GeoSeg& loop : region.segments) {
        const double width = std::fabs(DoubledLoopArea(loop)) / loop.Length();
        widths.all += width > 0.5 * gTolerance ? 1 : 0;
        widths.wide += width > kWideLoop * gTolerance ? 1 : 0;
    }
    return widths;
}

// Doubled area over the perimeter of a loop of Clipper's: its mean width in millimetres.
double ClipperMeanWidth(const ClipperLib::Path& path) {
    double perimeter = 0.0;
    for (size_t k = 0; k < path.size(); ++k) {
        const ClipperLib::IntPoint& p = path[k];
        const ClipperLib::IntPoint& q = path[(k + 1) % path.size()];
        perimeter += std::hypot(static_cast<double>(q.X - p.X), static_cast<double>(q.Y - p.Y));
    }
    if (perimeter <= 0.0)
        return 0.0;
    return 2.0 * std::fabs(ClipperLib::Area(path)) / perimeter / kNanometresPerMm;
}

LoopWidths ClipperLoopWidths(const ClipperLib::Paths& paths) {
    LoopWidths widths;
    for (const ClipperLib::Path& path : paths) {
        const double width = ClipperMeanWidth(path);
        widths.all += width > 0.5 * gTolerance ? 1 : 0;
        widths.wide += width > kWideLoop * gTolerance ? 1 : 0;
    }
    return widths;
}

// Every wide loop of Clipper's runs along one loop of the kernel's: each of its corners lies
// within the flattening of that loop. Where the kernel has fewer loops, its loops may still be
// right: two strips joined by a strip narrower than Clipper's grid are one loop, which Clipper
// parts in two.
bool KernelRunsAlongWideLoops(const GeoBer& region, const ClipperLib::Paths& paths) {
    for (const ClipperLib::Path& path : paths) {
        if (ClipperMeanWidth(path) <= kWideLoop * gTolerance)
            continue;
        const bool along =
            std::any_of(region.segments.begin(), region.segments.end(), [&](const GeoSeg& loop) {
                return std::all_of(path.begin(), path.end(), [&](const ClipperLib::IntPoint& p) {
                    const GeoVec3 corner{static_cast<double>(p.X) / kNanometresPerMm,
                                         static_cast<double>(p.Y) / kNanometresPerMm, 0.0};
                    return loop.DistanceTo(corner) <= kFlattening;
                });
            });
        if (!along)
            return false;
    }
    return true;
}

// What a run of booleans came to: results that said they were incomplete, and results that
// left out loops narrower than the tolerance (with the largest area so left out).
struct BooleanTally {
    int incomplete = 0;
    int withSlivers = 0;
    int slivers = 0;
    double largestSliverArea = 0.0;
};

// Runs one boolean (a difference as GeoBer::Difference, which reverses b) and compares it. A
// complete result holds closed loops only; loops it left out as narrower than the tolerance
// are counted in the report with their area, which may make up a difference to Clipper's.
void CompareBoolean(const GeoBer& a, const GeoBer& b, BoolMode mode, BooleanTally& tally) {
    const GeoBoolResult result = mode == BOOL_DIFFERENCE ? a.Difference(b) : GeoBerBoolean(a, b, mode);
    if (!result.report.IsComplete()) {
        ++tally.incomplete;
        return;
    }
    if (result.report.slivers > 0) {
        ++tally.withSlivers;
        tally.slivers += result.report.slivers;
        tally.largestSliverArea = std::max(tally.largestSliverArea, result.report.sliverArea);
    }
    for (const GeoSeg& loop : result.region.segments)
        EXPECT_TRUE(loop.IsValid() && loop.IsClosed()) << "a complete result holds an open or invalid loop";
    const ClipperLib::Paths paths =
        ClipperBoolean(RegionToClipperPaths(a, kFlattening), RegionToClipperPaths(b, kFlattening), mode);
    Measure kernel = MeasureKernel(result.region);
    const Measure clipper = MeasureClipper(paths);
    // A sliver left out stands on either side of the area: outer loop or hole.
    const double perimeters = MeasureKernel(a).perimeter + MeasureKernel(b).perimeter;
    if (std::fabs(kernel.area - clipper.area) <=
        3.0 * kFlattening * perimeters + 1e-3 + result.report.sliverArea)
        kernel.area = clipper.area;
    EXPECT_TRUE(Agree(kernel, clipper, perimeters));
    const LoopWidths kernelWidths = KernelLoopWidths(result.region);
    const LoopWidths clipperWidths = ClipperLoopWidths(paths);
    if (kernelWidths.all < clipperWidths.wide) {
        EXPECT_TRUE(KernelRunsAlongWideLoops(result.region, paths))
            << "the kernel lost a loop wider than the tolerance (reported slivers " << result.report.slivers
            << " of area " << result.report.sliverArea << ")";
    }
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << "a:\n" << Describe(a) << "b:\n" << Describe(b);
}

// Sharp corners are compared only where both libraries mitre every corner: the kernel rounds
// corners that turn back by more than about 175 degrees (their mitre would reach far out),
// Clipper squares them off.
bool MitresEverywhere(const GeoBer& region) {
    for (const GeoSeg& loop : region.segments) {
        const std::vector<GeoSeg> pieces = loop.Explode();
        for (size_t k = 0; k < pieces.size(); ++k)
            if (GeoVec3Dot(pieces[k].EndTangent(), pieces[(k + 1) % pieces.size()].StartTangent()) < -0.985)
                return false;
    }
    return true;
}

// Distances that grow or shrink, up to about the shape's size.
double RandomDistance(Random& random, double size) {
    const double d = random.Uniform(0.05, size);
    return random.Integer(0, 1) == 0 ? d : -d;
}

void RunOffsetFamily(const char* family, unsigned familyBase, const std::function<GeoBer(Random&)>& make,
                     double size, bool sharpToo, int share = 1) {
    const unsigned seedBase = FirstSeed(familyBase);
    const CaseRange range = CasesOf(seedBase, std::max(1, CasesPerFamily() / share));
    const int cases = range.end - range.first;
    int incomplete = 0;
    for (int c = range.first; c < range.end; ++c) {
        const unsigned seed = seedBase + static_cast<unsigned>(c);
        Random random(seed);
        const GeoBer source = make(random);
        const double distance = RandomDistance(random, size);
        const int cornerMode = sharpToo && random.Integer(0, 3) == 0 && MitresEverywhere(source) ? 1 : 0;
        SCOPED_TRACE(::testing::Message() << family << " seed " << seed << ", distance " << distance
                                          << (cornerMode ? ", sharp" : ", round"));
        CompareOffset(source, distance, cornerMode, c, incomplete);
        if (::testing::Test::HasFailure())
            return;
    }
    // A report may say what is missing; it must not be the common answer.
    ::testing::Test::RecordProperty(std::string(family) + " incomplete", incomplete);
    EXPECT_LT(incomplete, cases / 100 + 1) << family;
}

// ---- Recorded shapes -------------------------------------------------------------------------

// One piece of a recorded loop: from its start to the next piece's start, a line or an arc
// through a point. A loop of one arc piece is the full circle through the start and the point
// opposite it, counter-clockwise.
struct RecordedPiece {
    GeoVec3 start;
    bool arc = false;
    GeoVec3 through;

    RecordedPiece(double x, double y) : start{x, y, 0.0} {}
    RecordedPiece(double x, double y, double throughX, double throughY)
        : start{x, y, 0.0}, arc(true), through{throughX, throughY, 0.0} {}
};
using RecordedLoop = std::vector<RecordedPiece>;

GeoBer RecordedRegion(const std::vector<RecordedLoop>& loops) {
    std::vector<GeoSeg> segments;
    for (const RecordedLoop& loop : loops) {
        if (loop.size() == 1) {
            const GeoVec3 centre = GeoVec3Midpoint(loop.front().start, loop.front().through);
            segments.push_back(GeoSegMakeCircleXY(
                centre.x, centre.y, 0.5 * GeoVec3Distance(loop.front().start, loop.front().through)));
            continue;
        }
        std::vector<GeoSeg> pieces;
        for (size_t k = 0; k < loop.size(); ++k) {
            const GeoVec3 end = loop[(k + 1) % loop.size()].start;
            pieces.push_back(loop[k].arc ? GeoSegMakeArc3P(loop[k].start, loop[k].through, end)
                                         : GeoSegMakeLine(loop[k].start, end));
        }
        segments.push_back(GeoSegMakeCompound(pieces));
    }
    return GeoBer(segments, gUnitZ, false);
}

// Shapes whose offsets once went wrong, written out so that they outlive any change to the
// random shapes; each runs through every entry point that takes it.
struct RecordedOffset {
    const char* name;
    std::vector<RecordedLoop> loops;
    double distance;
    int cornerMode;
};

void CompareRecordedOffset(const RecordedOffset& recorded) {
    SCOPED_TRACE(recorded.name);
    const GeoBer source = RecordedRegion(recorded.loops);
    int incomplete = 0;
    for (size_t entry = 0; entry < EntryPoints().size(); ++entry)
        CompareOffset(source, recorded.distance, recorded.cornerMode, static_cast<int>(entry), incomplete);
    EXPECT_EQ(incomplete, 0);
}

// Operands whose boolean once went wrong, written out.
struct RecordedBoolean {
    const char* name;
    std::vector<RecordedLoop> a;
    std::vector<RecordedLoop> b;
    BoolMode mode;
};

} // namespace

TEST(GeoClipperDifferential, OffsetsOfRandomPolygons) {
    RunOffsetFamily("polygon", 100000, RandomPolygon, 12.0, true);
}

TEST(GeoClipperDifferential, OffsetsOfPolygonsWithHoles) {
    RunOffsetFamily("polygon with holes", 200000, RandomPolygonWithHoles, 8.0, true);
}

TEST(GeoClipperDifferential, OffsetsOfDiscSets) {
    // Each disc set is built by a chain of unions: a quarter as many cases keep the time.
    RunOffsetFamily("disc set", 300000, RandomDiscSet, 4.0, false, 4);
}

TEST(GeoClipperDifferential, OffsetsOfArcOutlines) {
    RunOffsetFamily("arc outline", 400000, RandomArcOutline, 10.0, false);
}

TEST(GeoClipperDifferential, PocketingPasses) {
    const unsigned seedBase = FirstSeed(500000);
    const CaseRange range = CasesOf(seedBase, std::max(1, CasesPerFamily() / 10));
    const int cases = range.end - range.first;
    int incomplete = 0;
    for (int c = range.first; c < range.end; ++c) {
        const unsigned seed = seedBase + static_cast<unsigned>(c);
        Random random(seed);
        const GeoBer plate = RandomPolygonWithHoles(random);
        const ClipperLib::Paths source = ClipperSource(plate);
        const double step = random.Uniform(0.4, 2.0);
        GeoBer pass = plate;
        for (int k = 1; k <= 30 && pass.Count() > 0; ++k) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", step " << step << ", pass " << k);
            GeoOffsetEngineResult next = GeoBerOffsetRegion(pass, step, 0);
            if (!next.IsComplete()) {
                ++incomplete;
                break;
            }
            // Shrinking by the step k times is shrinking once by k steps.
            const Measure kernel = MeasureKernel(next.region);
            EXPECT_TRUE(AgreeWithOffset(kernel, source, k * step, 0,
                                        kernel.perimeter + MeasureKernel(plate).perimeter));
            EXPECT_TRUE(AtDistance(plate, next.region, k * step));
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "plate:\n" << Describe(plate) << "pass " << k - 1 << ":\n" << Describe(pass);
                return;
            }
            pass = std::move(next.region);
            std::erase_if(pass.segments, [](const GeoSeg& loop) { return !loop.IsValid(); });
        }
    }
    // A plate whose pocketing stopped at a pass the report called incomplete.
    ::testing::Test::RecordProperty("pocketing incomplete", incomplete);
    EXPECT_LT(incomplete, cases / 100 + 1);
}

// Runs a family of booleans: `make` draws both operands and the mode of a case from its seed.
void RunBooleanFamily(const char* family, unsigned familyBase, int cases,
                      const std::function<void(Random&, int, GeoBer&, GeoBer&)>& make) {
    const unsigned seedBase = FirstSeed(familyBase);
    const CaseRange range = CasesOf(seedBase, cases);
    BooleanTally tally;
    for (int c = range.first; c < range.end; ++c) {
        const unsigned seed = seedBase + static_cast<unsigned>(c);
        Random random(seed);
        GeoBer a;
        GeoBer b;
        make(random, c, a, b);
        const BoolMode mode = static_cast<BoolMode>(random.Integer(-1, 1));
        SCOPED_TRACE(::testing::Message() << family << " seed " << seed << ", mode " << mode);
        CompareBoolean(a, b, mode, tally);
        if (::testing::Test::HasFailure())
            return;
    }
    const int run = range.end - range.first;
    // What the run left out, for longer runs: visible in the test's XML output.
    const std::string key(family);
    ::testing::Test::RecordProperty(key + " incomplete", tally.incomplete);
    ::testing::Test::RecordProperty(key + " booleans with slivers left out", tally.withSlivers);
    ::testing::Test::RecordProperty(key + " slivers left out", tally.slivers);
    ::testing::Test::RecordProperty(key + " largest sliver area", std::to_string(tally.largestSliverArea));
    // A report may say what is missing; it must not be the common answer.
    EXPECT_LT(tally.incomplete, run / 100 + 1) << family;
}

// b moved by a fraction to a few tolerances.
void MoveSlightly(Random& random, GeoBer& b) {
    const GeoVec3 shift{random.Uniform(-3, 3) * gTolerance, random.Uniform(-3, 3) * gTolerance, 0.0};
    for (GeoSeg& loop : b.segments)
        loop.Translate(shift);
}

TEST(GeoClipperDifferential, BooleansOfPolygonsAndNearCoincidentOperands) {
    RunBooleanFamily("polygons", 600000, CasesPerFamily(), [](Random& random, int c, GeoBer& a, GeoBer& b) {
        a = c % 2 == 0 ? RandomPolygon(random) : RandomPolygonWithHoles(random);
        b = RandomPolygon(random);
        if (c % 3 == 0) {
            // Near-coincident: a itself moved slightly.
            b = a;
            MoveSlightly(random, b);
        }
    });
}

// Outlines of lines and arcs, and thin slots, each combined with itself moved by a fraction to
// a few tolerances: the boundaries run within the tolerance of each other all round.
TEST(GeoClipperDifferential, BooleansOfNearCoincidentArcOutlines) {
    RunBooleanFamily("near-coincident arc outlines and slots", 700000, std::max(1, CasesPerFamily() / 2),
                     [](Random& random, int c, GeoBer& a, GeoBer& b) {
                         if (c % 2 == 0) {
                             a = RandomArcOutline(random);
                         } else {
                             // A slot 0.05 to 1 wide and 20 to 150 long, turned about the origin.
                             const double half = random.Uniform(0.025, 0.5);
                             const double length = random.Uniform(20.0, 150.0);
                             const RecordedLoop slot = {{0.0, -half},
                                                        {length, -half, length + half, 0.0},
                                                        {length, half},
                                                        {0.0, half, -half, 0.0}};
                             a = RecordedRegion({slot});
                             a.segments.front().RotateAboutZ(random.Uniform(0.0, 2.0 * kPi));
                         }
                         b = a;
                         MoveSlightly(random, b);
                     });
}

TEST(GeoClipperDifferential, RecordedOffsets) {
    const RecordedOffset cases[] = {
        // Shrunk, the outline leaves a small triangle in a corner whose sense the probe beside a
        // side misjudged at half the tolerance: the ray from it grazed a corner.
        {"three loops from an outline with two holes",
         {{{8.709904329809957, 15.898444585868019},
           {-10.737308668827657, 14.541140756559985},
           {-16.08601971887321, -1.2008341388677282},
           {-6.1732621498634046, -18.002245049413432},
           {1.9695636655457367, -18.260553912016423},
           {20.310023280984435, -10.018393041741975}},
          {{-1.1777524395946979, -1.0486623228285095},
           {0.66701772189249908, -4.120057687467944},
           {-2.1526248581051473, -5.1702658574193574}},
          {{2.5226281566195623, 5.6946494627019195},
           {0.81049755054809391, 3.481434312882548},
           {0.66235094202847944, 0.90348617247886409},
           {0.099770735629911123, 3.2036264888536543},
           {-1.8426956678115118, 5.5923840578040878},
           {0.72117157606572313, 4.7578795043698747}}},
         5.7388058113259213,
         0},
        // Shrunk, a union of two discs leaves a curved triangle 0.03 round near its neck whose
        // sense came out wrong (the samples beside a ray's crossing reached round the loop): cut
        // away as a hole, it took the other loops with it.
        {"union of discs shrunk to four small loops",
         {{{2.0328935227524592, 6.1376385465830641, 2.1358703820412446, 5.6889054093460887},
           {2.3107949644579024, 5.2630333012315997, -2.0246644167774241, 2.2966055747207403},
           {2.558052196374347, 4.8646028384452453, 5.5136442048864076, 3.8205269679326959},
           {7.5945136740253032, 6.1647967468985261, 9.5541362271821839, 7.7147753326982809},
           {7.891533468835954, 9.5797971114500502, 7.9024059900701769, 10.129076148974024},
           {7.692334055806465, 10.636713278443446, 11.799457575743949, 12.450032950296665},
           {8.8767832180464268, 15.858047979490475, 5.8660415046296288, 18.765765592016656},
           {6.7895007746624305, 14.683289584041429, 6.2836231437785122, 12.865276934195107},
           {7.0478881815057273, 11.139883899394697, 5.5865549289963798, 10.779796518760513},
           {5.3779315374290748, 9.2892818166953148, 4.2823924683748258, 9.2965831960398617},
           {3.2674558100450311, 8.8840753275780262, 1.4198810521168315, 8.0638913666366037}},
          {{14.784158650629649, 16.893198248861534, 19.401316069423686, 17.295634060415459},
           {15.408047489297131, 19.648059034632468, 12.920387210204664, 18.763359471568382}},
          {{5.9448617013502734, 1.467696914934796, 1.9927360323807224, -0.054086201070201123},
           {6.1468820593129694, -0.877610300540834, 7.4777454695966288, 0.41838220845132357}},
          {{5.6957792303768047, 19.619409425726808, 1.0941173938427591, 19.619409425726808}},
          {{16.367896617928277, 1.460399822654074, 14.79976657469097, -0.97582298154215452},
           {17.270970345932831, 0.53658083529684841, 18.146252488327569, 2.2955143162416096}}},
         2.4287903317662223,
         0},
        // The third pass of pocketing a plate with three holes, shrunk once more: the offsets
        // of a side and an arc leave a sliver loop 0.03 round whose sense came out reversed, and
        // cut away as a hole it took the whole pass with it.
        {"pocketing pass shrunk once more",
         {{{8.6231843063284703, 8.4883797959765364},
           {-0.85295046790123374, 12.923622095353357},
           {-12.093046110002613, 9.8503081580284473},
           {-12.042338902411524, 9.5553888586167002, -11.988044731606344, 9.1511443307512632},
           {-11.963590375764092, 8.7440037165000124},
           {-11.72623225081964, -1.4711224991315019},
           {-10.228462281851447, -3.1234266252697278, -10.290807902315144, 1.5850375970989696},
           {-6.712643429704185, 4.6461258540203207, -6.1845613313704275, 5.4744569436445945},
           {-5.5186912984914684, 6.1966897287855698},
           {-3.8368208218946553, 7.7242340530265459, -1.5287293502916084, 8.9801080951965417},
           {1.0983746310328324, 9.0333107491944524},
           {2.4435174307913119, 8.7342262986465773, 5.4777360294513269, 6.8988299912667044},
           {6.7809607858358607, 3.600835548587261, 8.0789893008361933, 2.1898443448561942},
           {8.8193686425804607, 0.42133858204999253},
           {8.9279555038714751, -0.057823899415478941, 9.4636688622068714, -1.3413862441444557},
           {9.6633671172469953, -2.7178460881061532},
           {11.848377092398739, -0.50740657347864149}},
          {{-5.9986513003600157, -7.7896532704185155},
           {-1.8093607213841505, -12.411178773431727},
           {1.2403139622985013, -11.238928252142065},
           {3.0013961309021386, -9.4573502921984094, -0.0098309823434479249, -9.388620024616948},
           {-2.5415584674506557, -7.7568821417509817, -4.2674875879395096, -8.0493715661883556}}},
         1.8496926721937168,
         0},
        // Shrunk to nothing; the outline's sense, probed beside a side just below a sharp
        // corner, came out reversed, and the outline was grown instead or returned unchanged.
        {"nine-gon shrunk to nothing",
         {{{2.5468982153502457, 1.0491377677826847},
           {1.172104632858763, 12.424629555092517},
           {-4.4284378502231609, 9.6891551518663448},
           {-5.4514722743036117, 10.553009156410411},
           {-3.2312297069953737, 2.7494550671863323},
           {-7.7193147596844085, 4.2329877698144776},
           {-14.394457471432791, -9.6902384085173612},
           {1.1616123616538285, -2.6646963180348262},
           {11.386113282613183, -2.366194359995164}}},
         9.2186147730313266,
         0},
        // Shrunk to two small loops, whose sense the same probe misjudged.
        {"outline with three holes shrunk to two small loops",
         {{{21.009020433171862, 1.7423394459386192},
           {12.995332471128179, 11.236428060394118},
           {10.643544722728667, 15.504656416710162},
           {9.7742964157498538, 20.12612677099111},
           {-11.046361268197796, 12.520037458824882},
           {-15.439102636552141, -10.933440564784963},
           {7.6341308744900562, -19.908655075332206},
           {12.146998668071301, -11.523163953138729}},
          {{1.6022696045153229, -1.9440618267593912},
           {0.65699681079808681, -4.2098222762373103},
           {-1.0085727058500733, -4.41632770139167},
           {-2.7348231489857717, -2.9637289653679133},
           {-2.330664450573559, -2.3053246339555518},
           {-1.0369624330869172, -1.6852288349049487},
           {-0.99434892685193943, -1.4264384170514965}},
          {{5.4561304283140943, 3.0604139947939775},
           {5.2232163193553403, 1.4525898305181864},
           {3.7906062384536536, 0.82835798716185272},
           {2.9341969057675907, 1.1570350688675761},
           {2.9555834304083262, 1.3289115277137336},
           {3.5693070420432256, 2.057565421430259},
           {2.721725469174999, 2.9181935708430977}},
          {{-0.94732300791913304, 3.2110597499778226},
           {-1.7724085507892104, 0.44662503817347776},
           {-2.7910643069388086, 1.5151993393483811},
           {-3.7077544660855186, 1.6049799282730783}}},
         7.1346805932942452,
         0},
        // Grown, a triangle whose two sides bow inward as arcs (radius 1.9, shrunk through its
        // centre, and 4.4) that cross just before the tip between them: the loop turns there by
        // 187 degrees, which its tangents show as a concave turn of 173, and the offset ran
        // through the tip itself, 3 nearer to it than the distance, cutting 14 mm2 away.
        {"triangle with two hollow arc sides meeting in a tip past a half turn",
         {{{1.9, 3.7, 1.0693153, 4.64426535}, {1.0, 5.9, 0.7505858, 4.9608833}, {0.3, 4.1}}},
         -3.0,
         0},
        // Grown, the offsets of the two arcs meeting at (10.7, 6.1) cross at a shallow angle,
        // and their crossing was found 1.5e-4 apart on each: the loop, which started there,
        // stayed open by more than the tolerance and came back as no region at all.
        {"arc outline whose offset arcs cross at a shallow angle at the seam",
         {{{10.711641286917001, 6.0995227634430744, 6.5869522028834959, 8.8656036198863113},
           {1.823225006181673, 10.26958600571966},
           {-4.1836686811696078, 16.218757274584327, -13.63345360545997, 11.125157556730741},
           {-18.445608318921913, 1.5289937286810351},
           {-16.360661347755496, -9.4881000423072912, -11.756670562163595, -16.15608067399938},
           {-3.7331673990791665, -17.288376505666236, -0.4633061845075539, -14.463641330804622},
           {-1.0772091481521207, -10.186464186718977, 9.835209107657521, -10.025295100921197},
           {17.933882671954095, -2.7096724915387007, 14.634350076517059, 1.9503814386779563}}},
         -5.8379372675476242,
         0},
    };
    for (const RecordedOffset& recorded : cases)
        CompareRecordedOffset(recorded);
}

// A 40 x 20 rectangle whose bottom side has a corner a small fraction of a tolerance to a few
// tolerances below the line, where the outline turns by 1e-5 to 1e-4 radians: its offsets came
// back empty with the corner's two offset lines left as open chains (or, for the compound offset,
// with nothing reported at all), and shrunk, the corner cut up to 5e-4 into the distance.
TEST(GeoClipperDifferential, RectangleWithNearlyStraightCorner) {
    for (double dent : {1e-4, 2e-4, 5e-4, 1e-3}) {
        for (double distance : {0.1, -0.1, 1.0, -1.0}) {
            SCOPED_TRACE(::testing::Message()
                         << "corner " << dent << " below the side, distance " << distance);
            CompareRecordedOffset({"rectangle with a nearly straight corner",
                                   {{{0.0, 0.0}, {20.0, -dent}, {40.0, 0.0}, {40.0, 20.0}, {0.0, 20.0}}},
                                   distance,
                                   0});
        }
    }
}

TEST(GeoClipperDifferential, RecordedBooleans) {
    const RecordedBoolean cases[] = {
        // A corner of b pokes out of a's side by about a tolerance: the difference is two loops
        // that touch there, not one loop pinched at the point.
        {"difference split at a corner on a side",
         {{{19.558662638832072, 0.67319354153177535},
           {1.1103736981230283, 19.203228412769686},
           {-14.63905103757595, 10.031356052113228},
           {-18.837313980833322, 0.8000919886449489},
           {-21.163316366272323, -7.4042142473536448},
           {-15.086219446691686, -5.9050525461103174},
           {-4.8209956146798767, -17.598302201198084},
           {5.1280303444507584, -19.908384340750271},
           {19.421698831682424, -13.632046774924509}},
          {{-2.7001734737886602, -2.3804429798713502},
           {-5.302906478895915, -6.3682832121123294},
           {-5.1547631970460879, -3.840380013634495}}},
         {{{16.797090244020897, 3.9067893117691761},
           {14.095769381706988, 13.300584179194818},
           {6.4421998982308972, 10.161205377254882},
           {5.1558574511287221, 14.877694865192755},
           {1.7545941552268216, 7.2200575891891976},
           {-5.8988023386936526, 15.12149866653097},
           {-5.3106818079321174, 9.6058561478709557},
           {-5.4693731749443044, 3.2913095558205629},
           {-10.660509205460116, 1.1238489764406414},
           {-15.008221963928191, -6.5486973194526641},
           {7.5298797605500951, -15.822266215210462},
           {10.06313274873605, -4.2296724324356338}}},
         BOOL_DIFFERENCE},
    };
    for (const RecordedBoolean& recorded : cases) {
        SCOPED_TRACE(recorded.name);
        BooleanTally tally;
        CompareBoolean(RecordedRegion(recorded.a), RecordedRegion(recorded.b), recorded.mode, tally);
        EXPECT_EQ(tally.incomplete, 0);
    }
}

// Operands whose boundaries lie a tolerance or two apart, each with the loops and area the
// result must have: loops at least the tolerance wide on average are kept.
TEST(GeoClipperDifferential, NearCoincidentOperands) {
    struct Case {
        const char* name;
        std::vector<RecordedLoop> a;
        std::vector<RecordedLoop> b;
        BoolMode mode;
        int loops;
        double area;
    };
    // A slot 176 long and 0.2 wide, and the same slot moved 1.4e-4 along it.
    const std::vector<RecordedLoop> slot = {
        {{12.0, 6.9}, {188.0, 6.9, 188.1, 7.0}, {188.0, 7.1}, {12.0, 7.1, 11.9, 7.0}}};
    const std::vector<RecordedLoop> slotMoved = {{{12.00014, 6.9},
                                                  {188.00014, 6.9, 188.10014, 7.0},
                                                  {188.00014, 7.1},
                                                  {12.00014, 7.1, 11.90014, 7.0}}};
    const double slotArea = 176.0 * 0.2 + std::numbers::pi * 0.01 - 0.2 * 1.4e-4;
    const Case cases[] = {
        // The intersection closed no loop: it came back as open pieces of the caps, with a
        // complete report.
        {"thin slot and its copy moved by 1.4e-4", slot, slotMoved, BOOL_INTERSECTION, 1, slotArea},
        // The triangles share a strip 2e-4 wide (twice the tolerance) and 9.6 long; the
        // intersection was empty.
        {"triangles overlapping in a strip twice the tolerance wide",
         {{{0.0, 0.0}, {9.6, 0.0}, {4.8, 5.0}}},
         {{{0.0, 2e-4}, {4.8, -5.0}, {9.6, 2e-4}}},
         BOOL_INTERSECTION,
         1,
         9.6 * 2e-4 * (1.0 - 2e-4 / 5.0)},
        // What is left is a strip 57 long and 1.8e-4 wide; it was dropped without a word.
        {"difference leaving a strip 1.8e-4 wide",
         {{{0.0, 0.0}, {57.0, 0.0}, {57.0, 10.0}, {0.0, 10.0}}},
         {{{-1.0, 1.8e-4}, {58.0, 1.8e-4}, {58.0, 11.0}, {-1.0, 11.0}}},
         BOOL_DIFFERENCE,
         1,
         57.0 * 1.8e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoBer a = RecordedRegion(c.a);
        const GeoBer b = RecordedRegion(c.b);
        BooleanTally tally;
        CompareBoolean(a, b, c.mode, tally);
        EXPECT_EQ(tally.incomplete, 0);
        const GeoBoolResult result =
            c.mode == BOOL_DIFFERENCE ? a.Difference(b) : GeoBerBoolean(a, b, c.mode);
        ASSERT_EQ(result.region.Count(), static_cast<unsigned>(c.loops));
        double area = 0.0;
        for (const GeoSeg& loop : result.region.segments)
            area += 0.5 * DoubledLoopArea(loop);
        // Edges within the tolerance may be taken as one: the area is good to the tolerance
        // times the length of such edges.
        EXPECT_NEAR(area, c.area, 0.02 * c.area);
    }
}

// A loop narrower than the tolerance on average may be left out, and the report says so with
// its area: a rectangle less the same rectangle moved up by 6e-5 leaves a strip 57 long.
TEST(GeoClipperDifferential, SliversLeftOutAreReportedWithTheirArea) {
    const GeoBer a = RecordedRegion({{{0.0, 0.0}, {57.0, 0.0}, {57.0, 10.0}, {0.0, 10.0}}});
    const GeoBer b = RecordedRegion({{{-1.0, 6e-5}, {58.0, 6e-5}, {58.0, 11.0}, {-1.0, 11.0}}});
    const GeoBoolResult result = a.Difference(b);
    ASSERT_TRUE(result.report.IsComplete());
    for (const GeoSeg& loop : result.region.segments)
        EXPECT_TRUE(loop.IsClosed());
    double kept = 0.0;
    for (const GeoSeg& loop : result.region.segments)
        kept += 0.5 * DoubledLoopArea(loop);
    // Either the strip is there or the report accounts for its area.
    EXPECT_NEAR(kept + result.report.sliverArea, 57.0 * 6e-5, 0.2 * 57.0 * 6e-5);
    EXPECT_GE(result.region.Count() + static_cast<unsigned>(result.report.slivers), 1u);
}
