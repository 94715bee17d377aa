// The drilling order of many holes against the plain greedy scan it must reproduce hole for
// hole: grids give many equally near holes, doubled holes give distance 0 ties, and holes a
// fraction of the tie tolerance apart make the scan's "nearer by more than 0.01 gTolerance"
// rule decide.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cnc/CNCPointIndex.h"
#include "cnc/GCNCBore.h"
#include "kernel/GeoVec3.h"

namespace {

// The ordering as a scan over every hole left at every step: the reference the indexed order
// must equal.
void OrderHolesByFullScan(std::vector<GeoVec3>& order, const GeoVec3& from) {
    if (order.size() < 2)
        return;
    const double fine = 0.01 * gTolerance;
    // Without a start the first hole is its own start: its distance is 0, nothing can be nearer,
    // and it stays first.
    GeoVec3 current = GeoVec3IsValid(from) ? from : order.front();
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        size_t best = i;
        // Beginning with hole i makes the earliest hole in the list win a tie.
        double bestDistance = GeoVec3Distance(current, order[i]);
        for (size_t j = i + 1; j < order.size(); ++j) {
            const double distance = GeoVec3Distance(current, order[j]);
            // The gain is measured against the best hole so far, so the result depends on the
            // order of the list. With distances 5, 5 - 0.6 fine and 5 - 1.2 fine the second is
            // passed over and the third taken; without the first hole the second would be kept, as
            // the third gains just 0.6 fine on it.
            if (distance < bestDistance - fine) {
                best = j;
                bestDistance = distance;
            }
        }
        // The swap sends hole i to the place of the chosen one, which changes who comes first in
        // later ties: A, B, C with C chosen becomes C, B, A. An order that removed C and closed
        // the gap would differ.
        std::swap(order[i], order[best]);
        current = order[i];
    }
}

struct HoleSet {
    const char* why;
    int count;
    double spacing;      // grid pitch; 0 scatters the holes over a 100 mm square
    double jitter;       // each coordinate moved by up to this, in units of 0.01 gTolerance
    int everyNthDoubled; // 0: no doubled holes
    bool withDepth;      // holes at three heights
};

std::vector<GeoVec3> MakeHoles(const HoleSet& set, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> square(0.0, 100.0);
    const double fine = 0.01 * gTolerance;
    // The smallest square that takes all the holes: 700 holes give 27 columns, as the root is
    // about 26.5.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(set.count))));
    std::vector<GeoVec3> holes;
    for (int i = 0; static_cast<int>(holes.size()) < set.count; ++i) {
        GeoVec3 hole = set.spacing > 0.0
                           ? GeoVec3{set.spacing * (i % columns), set.spacing * (i / columns), 0.0}
                           : GeoVec3{square(random), square(random), 0.0};
        if (set.withDepth)
            hole.z = -2.0 * (i % 3);
        hole.x += set.jitter * fine * unit(random);
        hole.y += set.jitter * fine * unit(random);
        holes.push_back(hole);
        // Doubling after the jitter makes the copy exact, so the distance between the pair is 0.
        if (set.everyNthDoubled > 0 && i % set.everyNthDoubled == 0)
            holes.push_back(hole);
    }
    holes.resize(static_cast<size_t>(set.count));
    // The shuffle separates doubled holes and breaks up the row order, so that ties are not
    // settled by the grid's own sequence.
    std::shuffle(holes.begin(), holes.end(), random);
    return holes;
}

TEST(GCNCBoreHoles, IndexedOrderEqualsTheFullScanOnTiesAndDoubles) {
    const HoleSet sets[] = {
        {"a square grid: four equally near neighbours at every step", 900, 5.0, 0.0, 0, false},
        {"a grid with every third hole doubled: distance 0 ties", 700, 2.0, 0.0, 3, false},
        {"a grid jittered within twice the tie tolerance: near-ties chain", 800, 1.0, 2.0, 0, false},
        {"a grid jittered within half the tie tolerance, doubled holes", 800, 1.0, 0.5, 5, false},
        {"a grid at three depths", 600, 3.0, 0.0, 7, true},
        {"scattered holes", 1500, 0.0, 0.0, 0, false},
        {"a pitch of the tie tolerance itself", 400, 0.01 * gTolerance, 0.0, 4, false},
    };
    const GeoVec3 starts[] = {{-10, -10, 0}, {50.2, 31.0, 5}, gUndefinedPoint};
    for (const HoleSet& set : sets) {
        for (unsigned seed : {1u, 2u, 3u}) {
            for (const GeoVec3& from : starts) {
                SCOPED_TRACE(testing::Message() << set.why << ", seed " << seed << ", from " << from.x);
                // Seeding anew for each start gives all three starts the same holes.
                std::mt19937 random(seed);
                const std::vector<GeoVec3> holes = MakeHoles(set, random);
                std::vector<GeoVec3> expected = holes;
                OrderHolesByFullScan(expected, from);
                std::vector<GeoVec3> ordered = holes;
                GCNCBore::OrderHoles(ordered, from);
                ASSERT_EQ(ordered.size(), expected.size());
                size_t firstDifference = ordered.size();
                for (size_t i = 0; i < ordered.size() && firstDifference == ordered.size(); ++i) {
                    // Coordinates are compared exactly, since ordering may move holes but not
                    // alter them. Swapped twins of a doubled hole cannot be told apart and count
                    // as equal.
                    if (ordered[i].x != expected[i].x || ordered[i].y != expected[i].y ||
                        ordered[i].z != expected[i].z)
                        firstDifference = i;
                }
                EXPECT_EQ(firstDifference, ordered.size()) << "the orders part at hole " << firstDifference;
            }
        }
    }
}

TEST(CNCPointIndex, QueriesSeeOnlyThePointsLeft) {
    std::mt19937 random(7u);
    std::uniform_real_distribution<double> square(0.0, 50.0);
    std::vector<GeoVec3> points;
    // Rounding to whole numbers puts 500 points on 51 x 51 positions, which makes equal distances
    // and coinciding points likely.
    for (int i = 0; i < 500; ++i)
        points.push_back({std::round(square(random)), std::round(square(random)), 0.0});
    CNCPointIndex index(points);
    std::vector<bool> present(points.size(), true);
    for (size_t step = 0; step < points.size(); ++step) {
        const GeoVec3 at{square(random), square(random), 1.0};
        double nearest = 0.0;
        const size_t found = index.Nearest(at, nearest);
        double expected = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < points.size(); ++i)
            if (present[i])
                expected = std::min(expected, GeoVec3Distance(at, points[i]));
        ASSERT_NE(found, CNCPointIndex::kNone);
        // The distance must match exactly; the index of the point is not compared, as another at
        // the same distance would be as good.
        ASSERT_EQ(nearest, expected) << "step " << step;
        std::vector<size_t> within;
        index.AppendWithinDistance(at, expected + 3.0, within);
        size_t expectedWithin = 0;
        for (size_t i = 0; i < points.size(); ++i)
            expectedWithin += present[i] && GeoVec3Distance(at, points[i]) <= expected + 3.0 ? 1 : 0;
        ASSERT_EQ(within.size(), expectedWithin) << "step " << step;
        // One point leaves at each step, so the index is empty after the loop and Nearest has to
        // return kNone.
        index.Remove(found);
        present[found] = false;
    }
    EXPECT_EQ(index.RemainingCount(), 0u);
    double none = 0.0;
    EXPECT_EQ(index.Nearest({0, 0, 0}, none), CNCPointIndex::kNone);
}

} // namespace
