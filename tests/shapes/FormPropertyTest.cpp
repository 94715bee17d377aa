// Seeded properties over every form with random parameters and placements: closed loops that
// run counter-clockwise outside and clockwise round holes, a move and its inverse and a double
// mirror that give the outline back, and the forms on model points keeping a frame's mapping
// through a rebuild.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "shapes/GCirCap.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GTrapez.h"
#include "tests/shapes/FormTestSupport.h"

namespace {

// Draws random forms from a generator with a constant seed and compares their outlines before and
// after geometric operations. FormKinds pairs a name with a factory for each kind; the first test
// walks that table, while the second makes its oblong and hole line itself. Within a test the
// draws come from one Random in sequence, so adding, dropping or reordering a draw changes the
// values that follow. The failure traces carry the round and the seed.
constexpr uint32_t kSeed = 20251215;
// The first test runs this many rounds for each kind; the second runs this many in total, with two
// forms in each.
constexpr int kRoundsPerForm = 12;

// Each draw advances the one engine, so the factories take this object by reference; a copy would
// repeat values. The standard fixes the numbers of mt19937 but not how the distributions use them,
// so a seed repeats its forms only with the same standard library.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(engine_);
    }
    // Both ends are included, unlike the upper end of Uniform: Integer(0, 3) can give 0, 1, 2 or
    // 3.
    int Integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool Coin() { return Integer(0, 1) == 1; }
    GeoVec3 Point(double reach) { return {Uniform(-reach, reach), Uniform(-reach, reach), 0}; }
    GeoAxes Placement() {
        GeoAxes frame = GeoAxesFromAngle(Point(100), Uniform(-std::numbers::pi, std::numbers::pi));
        // Half of the placements face down. Two axes are negated together because that keeps the
        // handedness: with x = (1, 0, 0), y = (0, -1, 0) and z = (0, 0, -1), x cross y is still z.
        // Negating one alone would turn the frame into a reflection.
        if (Coin()) {
            frame.zAxis = -frame.zAxis;
            frame.yAxis = -frame.yAxis;
        }
        return frame;
    }

private:
    std::mt19937 engine_;
};

using FormMaker = std::function<std::unique_ptr<GFormObj>(Random&)>;

struct FormKind {
    const char* name;
    FormMaker make;
};

// The order of the table is also the order of the draws, so a kind inserted in the middle changes
// the forms of the kinds after it.
std::vector<FormKind> FormKinds() {
    return {
        {"rectangle",
         [](Random& random) {
             auto rect = std::make_unique<GRect>("rect");
             rect->SetPlacement(random.Placement());
             // The corner code stays within 0 to 3, since a rectangle with a higher code has no
             // outline and the test requires a loop. The corner size may reach 20 while the sides
             // start at 1, so sizes too large for the sides occur too.
             rect->SetParams({random.Uniform(1, 100), random.Uniform(1, 100), random.Integer(0, 3),
                              random.Uniform(0, 20), random.Integer(0, 1), random.Integer(0, 1)});
             return rect;
         }},
        {"polygon",
         [](Random& random) {
             auto polygon = std::make_unique<GPolygon>("polygon");
             polygon->SetPlacement(random.Placement());
             // The coin gives the second value either sign, and the loops must run the right way
             // for both.
             polygon->SetParams({random.Integer(3, 12), random.Uniform(1, 50) * (random.Coin() ? 1 : -1),
                                 random.Integer(0, 3), random.Uniform(0, 10)});
             return polygon;
         }},
        {"trapezoid",
         [](Random& random) {
             auto trapez = std::make_unique<GTrapez>("trapez");
             trapez->SetPlacement(random.Placement());
             trapez->SetParams({random.Uniform(5, 100), random.Uniform(2, 50), random.Uniform(5, 100),
                                random.Integer(0, 3), random.Uniform(0, 10)});
             return trapez;
         }},
        {"oblong",
         [](Random& random) {
             return std::make_unique<GOblong>(random.Point(100), random.Point(100), random.Coin(), "oblong",
                                              random.Uniform(0.5, 20), random.Uniform(0.5, 20));
         }},
        {"sector",
         [](Random& random) {
             const GeoVec3 centre = random.Point(100);
             const double radius = random.Uniform(1, 50);
             const double start = random.Uniform(0, 6);
             // Kept away from 0 and from the full turn of about 6.283, so that the start and end
             // points stay apart. With the normal down the arc takes the other way round: a sweep
             // of 5.5 then leaves about 0.783.
             const double sweep = random.Uniform(0.2, 5.5);
             return std::make_unique<GSector>(centre, centre + GeoVec3FromAngle(start) * radius,
                                              centre + GeoVec3FromAngle(start + sweep) * radius,
                                              random.Coin() ? gUnitZ : -gUnitZ, "sector");
         }},
        {"cap",
         [](Random& random) {
             const GeoVec3 centre = random.Point(100);
             const double radius = random.Uniform(1, 50);
             const double start = random.Uniform(0, 6);
             // The sign sets the turning sense through the order of the three points. With start 1
             // and sweep -2 they lie at the angles 1, 0 and -1, so the cap runs clockwise.
             const double sweep = random.Uniform(0.2, 5.5) * (random.Coin() ? 1 : -1);
             return std::make_unique<GCirCap>(centre + GeoVec3FromAngle(start) * radius,
                                              centre + GeoVec3FromAngle(start + 0.5 * sweep) * radius,
                                              centre + GeoVec3FromAngle(start + sweep) * radius, "cap");
         }},
        {"polylobular",
         [](Random& random) {
             const double head = random.Uniform(20, 60);
             // Drawn before the remaining radius, which must lie between tip and head. A head of
             // 30 allows a tip up to 10.
             const double tip = random.Uniform(1, head / 3);
             return std::make_unique<GPolylob>(random.Placement(), random.Integer(2, 10), head,
                                               random.Uniform(tip, head), tip, "lob");
         }},
        {"spokes",
         [](Random& random) {
             auto spokes = std::make_unique<GSpokes>("spokes");
             spokes->SetPlacement(random.Placement());
             // Widths up to 90 % of where neighbouring spokes touch, so the windows stay open.
             const int num = random.Integer(1, 12);
             const double ri = random.Uniform(5, 30);
             const double ra = random.Uniform(35, 80);
             // Chord between neighbouring spoke directions at radius 1. For 6 spokes it is 2 *
             // sin(30 degrees) = 1, so ri = 20 allows widths up to 18. A single spoke counts as
             // two, because sin(pi) would leave practically no width; the factor is then 2, the
             // diameter.
             const double touching = 2 * std::sin(std::numbers::pi / std::max(num, 2));
             spokes->SetParams({static_cast<uint32_t>(num), ri, ra, random.Uniform(0, 0.9 * touching * ri),
                                random.Uniform(0, 0.9 * touching * ra),
                                random.Coin() ? random.Uniform(0.5, 2) : 0.0});
             return spokes;
         }},
        {"hole circle",
         [](Random& random) {
             auto holes = std::make_unique<GHoleCircle>("holes");
             holes->SetPlacement(random.Placement());
             // The values are drawn independently, so holes may overlap, such as 12 holes of
             // radius 15 on a pitch radius of 5.
             holes->SetParams({random.Uniform(5, 50), static_cast<uint32_t>(random.Integer(1, 12)),
                               random.Uniform(0.5, 15)});
             return holes;
         }},
        {"hole line",
         [](Random& random) {
             auto holes = std::make_unique<GHoleLine>("line");
             // No SetPlacement here: the two end points place the line themselves.
             holes->SetParams({random.Point(100), random.Point(100),
                               static_cast<uint32_t>(random.Integer(1, 8)), random.Uniform(0.5, 10),
                               random.Coin()});
             return holes;
         }},
        {"pulley",
         [](Random& random) {
             auto pulley = std::make_unique<GPulley>("pulley");
             pulley->SetPlacement(random.Placement());
             pulley->SetParams(static_cast<uint32_t>(random.Integer(12, 60)), random.Uniform(2, 9));
             return pulley;
         }},
    };
}

TEST(FormProperties, OutlinesAreClosedOrientedAndSurviveMovesAndMirrors) {
    std::printf("form property seed %u\n", kSeed);
    Random random(kSeed);
    for (const FormKind& kind : FormKinds()) {
        for (int round = 0; round < kRoundsPerForm; ++round) {
            SCOPED_TRACE(testing::Message() << kind.name << ", round " << round << ", seed " << kSeed);
            std::unique_ptr<GFormObj> form = kind.make(random);
            // Without a loop the later comparisons could hold for an empty outline and prove
            // nothing.
            ASSERT_GT(LoopCount(*form), 0u);
            ASSERT_TRUE(LoopsClosedAndOriented(*form));
            // Taken by value before the first change, as the reference for both the move and the
            // double mirror.
            const GeoBer original = form->GetRegion();

            const GeoVec3 shift = random.Point(500);
            form->Move(shift);
            form->Move(-shift);
            EXPECT_TRUE(SameOutline(form->GetRegion(), original, 1e-9)) << "move and back";

            // Directions over half a turn reach every slope, since the opposite direction
            // describes the same line.
            const GeoGrd line(random.Point(100), GeoVec3FromAngle(random.Uniform(0, std::numbers::pi)));
            form->Mirror(line);
            // A reflection reverses the sense of a loop, so this holds only if the form turns its
            // loops back after mirroring.
            EXPECT_TRUE(LoopsClosedAndOriented(*form)) << "mirrored once";
            form->Mirror(line);
            EXPECT_TRUE(SameOutline(form->GetRegion(), original, 1e-9)) << "mirrored twice";
        }
    }
}

TEST(FormProperties, FormsOnModelPointsKeepAFramesMappingThroughARebuild) {
    Random random(kSeed + 1);
    for (int round = 0; round < kRoundsPerForm; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", seed " << kSeed + 1);
        std::vector<std::unique_ptr<GFormObj>> forms;
        forms.push_back(std::make_unique<GOblong>(random.Point(100), random.Point(100), false, "oblong",
                                                  random.Uniform(0.5, 20), random.Uniform(0.5, 20)));
        auto holes = std::make_unique<GHoleLine>("line");
        holes->SetParams({random.Point(100), random.Point(100), static_cast<uint32_t>(random.Integer(1, 8)),
                          random.Uniform(0.5, 10), false});
        forms.push_back(std::move(holes));
        const GeoAxes frame = GeoAxesFromAngle(random.Point(200), random.Uniform(-3, 3));
        for (const std::unique_ptr<GFormObj>& form : forms) {
            SCOPED_TRACE(form->GetName());
            // The expected outline has to be computed before TransformByFrame changes the form.
            const GeoBer mapped = form->GetRegion().TransformedCopy(frame);
            form->TransformByFrame(frame);
            EXPECT_TRUE(SameOutline(form->GetRegion(), mapped, 1e-9)) << "mapped";
            // Rebuilding derives the outline from the form's own data again. Had the mapping
            // reached only the finished outline and not the defining points, the form would jump
            // back to its old place here.
            form->BuildShape();
            EXPECT_TRUE(SameOutline(form->GetRegion(), mapped, 1e-9)) << "rebuilt";
        }
    }
}

} // namespace
