// Collecting loose geometry looks its pieces up through an index; the result must be the very one
// of a walk over every child: the same joins, the same survivors in the same order, the same
// points dropped. Seeded random drawings of overlapping and touching pieces on shared lines and
// circles, duplicates and pieces just inside and just outside the tolerance are collected both
// ways and compared object by object.
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoKrs.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/GListCollectWalk.h"

namespace {

// ---- Random drawings ---------------------------------------------------------------------------

// A drawing of pieces on a few shared carriers, made the same for the same seed.
class DrawingMaker {
public:
    explicit DrawingMaker(uint32_t seed) : random_(seed) {
        // Carriers: lines through points near the origin and far out (where the tolerance of
        // parallel lines opens the widest), some tilted from another by about the tolerance.
        for (int i = 0; i < 6; ++i) {
            const double far = Chance(0.3) ? 5000.0 : 50.0;
            Carrier line{{Uniform(-far, far), Uniform(-far, far), 0.0}, Uniform(0.0, 2.0 * M_PI)};
            lines_.push_back(line);
            for (const double factor : {0.5, 0.99, 1.01, 3.0}) {
                if (!Chance(0.3))
                    continue;
                Carrier near = line;
                if (Chance(0.5))
                    near.angle += std::asin(factor * gTolerance) * (Chance(0.5) ? 1.0 : -1.0);
                else
                    near.through = near.through + GeoVec3{-std::sin(line.angle), std::cos(line.angle), 0.0} *
                                                      (factor * gTolerance);
                lines_.push_back(near);
            }
        }
        for (int i = 0; i < 4; ++i) {
            Circle circle{{Uniform(-40.0, 40.0), Uniform(-40.0, 40.0), 0.0}, Uniform(1.0, 20.0)};
            circles_.push_back(circle);
            if (Chance(0.5))
                circles_.push_back({circle.centre + GeoVec3{0.99 * gTolerance, 0.0, 0.0}, circle.radius});
            if (Chance(0.5))
                circles_.push_back({circle.centre, circle.radius + (Chance(0.5) ? 0.99 : 1.01) * gTolerance});
        }
        for (int i = 0; i < 5; ++i)
            pointSeeds_.push_back({Uniform(-30.0, 30.0), Uniform(-30.0, 30.0), 0.0});
    }

    // Pieces and points into the list, some in nested groups and one path that stays.
    void Fill(GList& list, int count) {
        GList* into = &list;
        for (int i = 0; i < count; ++i) {
            if (Chance(0.05)) {
                into = static_cast<GList*>(
                    list.InsertOwnedAfter(std::make_unique<TestList>("", RoleBits(GObjectRole::Group))));
            }
            std::unique_ptr<GObject> object = MakeObject();
            object->SetName("o" + std::to_string(names_++));
            into->InsertOwnedAfter(std::move(object));
        }
        if (Chance(0.5)) {
            auto* path = static_cast<GList*>(
                list.InsertOwnedAfter(std::make_unique<TestList>("path", RoleBits(GObjectRole::Path))));
            path->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "in path"));
        }
    }

private:
    struct Carrier {
        GeoVec3 through;
        double angle;
    };
    struct Circle {
        GeoVec3 centre;
        double radius;
    };

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }

    // A distance along a carrier: mostly on a coarse grid, so that pieces touch, overlap and
    // repeat, sometimes shifted by about the tolerance.
    double Along() {
        double s = std::floor(Uniform(-20.0, 20.0));
        if (Chance(0.3))
            s += (Chance(0.5) ? 0.9 : 1.1) * gTolerance * (Chance(0.5) ? 1.0 : -1.0);
        return s;
    }

    std::unique_ptr<GObject> MakeObject() {
        const double kind = Uniform(0.0, 1.0);
        if (kind < 0.5) {
            const Carrier& line = lines_[Pick(lines_.size())];
            const GeoVec3 direction{std::cos(line.angle), std::sin(line.angle), 0.0};
            double a = Along();
            double b = Along();
            if (Chance(0.05))
                b = a; // no length: deleted
            const GeoSeg segment = GeoSegMakeLine(line.through + direction * a, line.through + direction * b);
            if (Chance(0.1))
                return std::make_unique<GGuide>(segment, "");
            return std::make_unique<GLine>(segment, "");
        }
        if (kind < 0.8) {
            const Circle& circle = circles_[Pick(circles_.size())];
            const double start = std::floor(Uniform(0.0, 8.0)) * M_PI / 4.0;
            const double sweep = Chance(0.1) ? 2.0 * M_PI : std::floor(Uniform(1.0, 6.0)) * M_PI / 4.0;
            const GeoVec3 normal{0.0, 0.0, Chance(0.3) ? -1.0 : 1.0};
            const GeoVec3 startVector{circle.radius * std::cos(start), circle.radius * std::sin(start), 0.0};
            return std::make_unique<GArc>(
                GeoSeg(0.0, sweep * circle.radius, GeoKrs(circle.centre, normal, startVector)), "");
        }
        if (kind < 0.9) {
            const GeoVec3& seed = pointSeeds_[Pick(pointSeeds_.size())];
            const double shift = (Chance(0.5) ? 0.99 : 1.01) * gTolerance;
            GeoVec3 p = seed;
            if (Chance(0.5))
                p.x += shift;
            if (Chance(0.3))
                p.y -= shift;
            if (Chance(0.05))
                p.x = 9e7;
            return std::make_unique<GPoint>(p, "");
        }
        // The same few Bézier curves again and again, some of them moved by about the tolerance.
        const GeoVec3& seed = pointSeeds_[Pick(2)];
        const GeoVec3 shift{Chance(0.5) ? 0.99 * gTolerance : 0.0, Chance(0.3) ? 1.01 * gTolerance : 0.0, 0.0};
        return std::make_unique<GBezier>(seed + shift, seed + GeoVec3{1, 2, 0}, seed + GeoVec3{3, 2, 0},
                                         seed + GeoVec3{4, 0, 0}, "");
    }

    std::mt19937 random_;
    std::vector<Carrier> lines_;
    std::vector<Circle> circles_;
    std::vector<GeoVec3> pointSeeds_;
    int names_ = 0;
};

TEST(GListCollectIndexed, GivesTheResultOfAWalkOverEveryChild) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int count = 50 + static_cast<int>(seed % 5) * 60;
        GGroup indexedSource("source");
        GGroup walkedSource("source");
        GGroup indexed("target");
        GGroup walked("target");
        DrawingMaker(seed).Fill(indexedSource, count);
        DrawingMaker(seed).Fill(walkedSource, count);
        // Every other drawing goes into a list that already holds pieces of its own.
        if (seed % 2 == 0) {
            DrawingMaker(seed + 1000).Fill(indexed, 40);
            DrawingMaker(seed + 1000).Fill(walked, 40);
        }
        ASSERT_EQ(GListCollectDump(indexedSource), GListCollectDump(walkedSource));
        const bool indexedChanged = GListCollectGeometry(&indexed, &indexedSource);
        const bool walkedChanged = GListCollectByWalk(&walked, &walkedSource);
        EXPECT_EQ(indexedChanged, walkedChanged);
        EXPECT_EQ(GListCollectDump(indexed), GListCollectDump(walked));
        EXPECT_EQ(GListCollectDump(indexedSource), GListCollectDump(walkedSource));
        // The drawings do join and drop something, and keep pieces on shared carriers apart.
        EXPECT_TRUE(walkedChanged);
    }
}

// The single additions behave as the walk does, into a list that already holds pieces.
TEST(GListCollectIndexed, SingleAdditionsGiveTheResultOfAWalk) {
    for (uint32_t seed = 50; seed < 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GGroup indexedSource("source");
        GGroup walkedSource("source");
        GGroup indexed("target");
        GGroup walked("target");
        DrawingMaker(seed).Fill(indexedSource, 120);
        DrawingMaker(seed).Fill(walkedSource, 120);
        DrawingMaker(seed + 7).Fill(indexed, 60);
        DrawingMaker(seed + 7).Fill(walked, 60);
        // Loose pieces of the top level, one call each.
        for (GObject *a = indexedSource.FirstChild(), *b = walkedSource.FirstChild(); a && b;) {
            GObject* nextA = a->Next();
            GObject* nextB = b->Next();
            if (dynamic_cast<GSegment*>(a)) {
                EXPECT_EQ(GListAddSegmentMerged(indexed, a), GListAddSegmentByWalk(walked, b));
            } else if (dynamic_cast<GPoint*>(a)) {
                EXPECT_EQ(GListAddPointUnique(indexed, a), GListAddPointByWalk(walked, b));
            }
            a = nextA;
            b = nextB;
        }
        EXPECT_EQ(GListCollectDump(indexed), GListCollectDump(walked));
        EXPECT_EQ(GListCollectDump(indexedSource), GListCollectDump(walkedSource));
    }
}

} // namespace
