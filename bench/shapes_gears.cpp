// Rebuilding gear outlines: a spur gear of 20 and of 500 teeth and a ring gear of 300 teeth at
// the tolerance 0.01, fitted by lines and arcs. Next to each the floor: the same flanks (the
// involute and the trochoidal fillet of one tooth, both sides) sampled as chords within the
// same tolerance and turned onto every tooth. The goal is a rebuild within 3 times the floor;
// the outline alone and the whole rebuild of the form (which adds the model's loops) are timed
// apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoEvo.h"
#include "kernel/GeoSeg.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"

namespace {

constexpr double kPi = std::numbers::pi;

[[noreturn]] void FailLoudly(const std::string& message) {
    std::fprintf(stderr, "shapes_gears: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

GearProfile Profile() {
    GearProfile p;
    GearProfileSetDefaults(p, 1.0);
    p.tol = 0.01;
    return p;
}

// The pieces of every loop of the gear's region.
int PieceCount(const GFormObj& gear) {
    int pieces = 0;
    for (unsigned k = 0; k < gear.GetRegion().Count(); ++k)
        pieces += gear.GetRegion().SegmentAt(k).PieceCount();
    return pieces;
}

// The flank curves of one tooth of an external gear (the involute from the base circle to the
// tip circle and the root fillet's trochoid), as the basic rack generates them.
std::vector<GeoSeg> SpurFlanks(int z) {
    const GearProfile p = Profile();
    const double m = p.m;
    const double t = std::tan(p.a);
    const double r0 = 0.5 * z * m;
    const double rb = r0 * std::cos(p.a);
    const double ra = m * (0.5 * z + 1.0);
    const double rf = m * (0.5 * z - 1.0 - p.c);
    const double thetaB = 0.5 * kPi / z - (t - p.a);
    const double hc = (-1.0 - p.c) * m + p.r;
    const double along = 0.25 * m * kPi - ((1.0 + p.c) * m - p.r) * t - p.r / std::cos(p.a);
    // The involute begins where the rack's straight flank ends (its contact lies on the line of
    // action); the fillet runs from the root circle up to that point.
    const double depth = p.r * std::sin(p.a) - hc;
    const double lean = r0 * std::sin(p.a) - depth / std::sin(p.a);
    GeoSeg flank(lean, std::sqrt(ra * ra - rb * rb),
                 GeoEvo(gOrigin, gUnitZ, GeoVec3FromAngle(thetaB) * rb, 0.0, 0.0, 0.0));
    GeoSeg fillet(0.0, std::sqrt(ra * ra - rf * rf),
                  GeoEvo(gOrigin, -gUnitZ, GeoVec3FromAngle(along / r0) * r0, hc, p.r, 0.0));
    fillet.SetInterval(0.0, fillet.NearestParameter(flank.StartPoint()));
    return {flank, fillet};
}

// The ring's flank: the involute from its tip circle out to its root circle.
std::vector<GeoSeg> RingFlanks(int z) {
    const GearProfile p = Profile();
    const double m = p.m;
    const double t = std::tan(p.a);
    const double rb = 0.5 * z * m * std::cos(p.a);
    const double ra = m * (0.5 * (z - 2));
    const double rf = m * (0.5 * (z + 2) + p.c);
    const double psi = (2.0 / z) * (0.25 * kPi) + t - p.a;
    return {GeoSeg(std::sqrt(ra * ra - rb * rb), std::sqrt(rf * rf - rb * rb),
                   GeoEvo(gOrigin, -gUnitZ, GeoVec3FromAngle(psi) * rb, 0.0, 0.0, 0.0))};
}

// The floor: the flanks of one tooth as chords within the tolerance, both sides, turned onto
// every tooth.
size_t SampleAsChords(const std::vector<GeoSeg>& flanks, int z, std::vector<GeoVec3>& points) {
    points.clear();
    std::vector<GeoVec3> tooth;
    for (const GeoSeg& flank : flanks)
        for (const GeoVec3& p : flank.Flattened(2, Profile().tol)) {
            tooth.push_back(p);
            tooth.push_back({p.x, -p.y, p.z});
        }
    const double step = 2.0 * kPi / z;
    for (int k = 0; k < z; ++k) {
        const double c = std::cos(k * step);
        const double s = std::sin(k * step);
        for (const GeoVec3& p : tooth)
            points.push_back({c * p.x - s * p.y, s * p.x + c * p.y, p.z});
    }
    return tooth.size();
}

void CheckFlanksOnOutline(const GFormObj& gear, const std::vector<GeoSeg>& flanks) {
    for (const GeoSeg& flank : flanks) {
        const GeoVec3 middle = flank.PointAt(0.5 * (flank.t0 + flank.t1));
        if (GeoBerDistanceTo(gear.GetRegion(), middle) > Profile().tol)
            FailLoudly("the sampled flank does not lie on the rebuilt outline");
    }
}

// The outline alone, as the spur gear generates it in its own coordinates.
void BM_SpurOutline(benchmark::State& state) {
    const int z = static_cast<int>(state.range(0));
    const GeoSeg first = GearSpurOutline(Profile(), z);
    if (!first.IsClosed())
        FailLoudly("the spur gear's outline is not closed");
    for (auto _ : state) {
        const GeoSeg outline = GearSpurOutline(Profile(), z);
        benchmark::DoNotOptimize(outline.t1);
    }
    state.counters["outlines"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pieces/tooth"] = static_cast<double>(first.PieceCount()) / z;
}
BENCHMARK(BM_SpurOutline)->Arg(20)->Arg(500)->Unit(benchmark::kMillisecond);

// The whole rebuild of the form: the outline and the model's loops made from it.
void BM_SpurRebuild(benchmark::State& state) {
    const int z = static_cast<int>(state.range(0));
    GSpur gear(Profile(), z, GeoAxes{}, "gear");
    if (gear.GetRegion().Count() != 1 || !gear.GetRegion().SegmentAt(0).IsClosed())
        FailLoudly("the spur gear did not build one closed loop");
    CheckFlanksOnOutline(gear, {SpurFlanks(z)[0]});
    for (auto _ : state) {
        gear.BuildShape();
        benchmark::DoNotOptimize(gear.GetRegion().Count());
    }
    state.counters["rebuilds"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pieces/tooth"] = static_cast<double>(PieceCount(gear)) / z;
}
BENCHMARK(BM_SpurRebuild)->Arg(20)->Arg(500)->Unit(benchmark::kMillisecond);

// The floor of a rebuild: the flanks sampled as chords and turned onto all z teeth.
void TimeFlanksAsChords(benchmark::State& state, const std::vector<GeoSeg>& flanks, int z) {
    std::vector<GeoVec3> points;
    size_t perTooth = 0;
    for (auto _ : state) {
        perTooth = SampleAsChords(flanks, z, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["samples"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["chords/tooth"] = static_cast<double>(perTooth);
}

void BM_SpurFlanksAsChords(benchmark::State& state) {
    const int z = static_cast<int>(state.range(0));
    TimeFlanksAsChords(state, SpurFlanks(z), z);
}
BENCHMARK(BM_SpurFlanksAsChords)->Arg(20)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_RingTeeth(benchmark::State& state) {
    const int z = static_cast<int>(state.range(0));
    const GeoSeg first = GearRingTeeth(Profile(), z);
    if (!first.IsClosed())
        FailLoudly("the ring gear's teeth are not closed");
    for (auto _ : state) {
        const GeoSeg teeth = GearRingTeeth(Profile(), z);
        benchmark::DoNotOptimize(teeth.t1);
    }
    state.counters["outlines"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pieces/tooth"] = static_cast<double>(first.PieceCount()) / z;
}
BENCHMARK(BM_RingTeeth)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_RingRebuild(benchmark::State& state) {
    const int z = static_cast<int>(state.range(0));
    GRing ring(Profile(), z, GeoAxes{}, "ring", 0.0);
    if (ring.GetRegion().Count() != 2)
        FailLoudly("the ring gear did not build its rim and its teeth");
    CheckFlanksOnOutline(ring, RingFlanks(z));
    for (auto _ : state) {
        ring.BuildShape();
        benchmark::DoNotOptimize(ring.GetRegion().Count());
    }
    state.counters["rebuilds"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pieces/tooth"] = static_cast<double>(PieceCount(ring) - 1) / z;
}
BENCHMARK(BM_RingRebuild)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_RingFlanksAsChords(benchmark::State& state) {
    const int z = static_cast<int>(state.range(0));
    TimeFlanksAsChords(state, RingFlanks(z), z);
}
BENCHMARK(BM_RingFlanksAsChords)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
