// The vertices a POLYLINE is written with are the flattening of the polyline's contour, point for
// point and bit for bit, whichever way they are found: seeded runs of points (repeated points,
// steps below the fine tolerance and below gTolerance, closed runs, far coordinates), contours
// cut part way into a member, and curves that are no chain of lines.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "exchange/DxfWriter.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPolyline.h"

namespace {

void ExpectFlatteningPoints(const GeoSeg& contour) {
    std::vector<GeoVec3> expected;
    std::vector<GeoVec3> actual = {GeoVec3(7, 7, 7)}; // whatever was left in the buffer goes
    const GeoFlattening flattening = GeoSegFlattenInto(contour, 2, gChordTolerance, expected);
    const GeoFlattening written = DxfPolylinePoints(contour, actual);
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(written.count, flattening.count);
    EXPECT_EQ(written.coarsened, flattening.coarsened);
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(std::memcmp(&actual[i], &expected[i], sizeof(GeoVec3)), 0)
            << "point " << i << ": " << actual[i].x << " " << actual[i].y << " against " << expected[i].x
            << " " << expected[i].y;
}

// A run as the drawing of a text leaves it: a walk of steps of every size, some of them none.
std::vector<GeoVec3> SeededRun(std::mt19937_64& random) {
    std::uniform_int_distribution<int> length(2, 300);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double far = random() % 4 == 0 ? 1e6 : 1.0;
    std::vector<GeoVec3> run = {GeoVec3(unit(random) * 100 * far, unit(random) * 100 * far, 0.0)};
    const int count = length(random);
    for (int i = 1; i < count; ++i) {
        const int k = kind(random);
        const double step = k == 0   ? 0.0
                            : k == 1 ? 1e-12
                            : k == 2 ? 5e-7
                            : k == 3 ? 1e-4
                                     : unit(random) * 3.0;
        run.push_back(run.back() + GeoVec3(step * unit(random), step * unit(random), 0.0));
    }
    if (random() % 3 == 0)
        run.push_back(run.front());
    return run;
}

TEST(DxfPolylinePoints, AreTheFlatteningOfEveryPolylinesContour) {
    std::mt19937_64 random(110);
    for (int i = 0; i < 3000; ++i) {
        const GPolyline polyline(SeededRun(random), "run");
        SCOPED_TRACE(i);
        ExpectFlatteningPoints(polyline.GetContour());
    }
}

TEST(DxfPolylinePoints, AreTheFlatteningOfCutChainsAndOtherCurves) {
    const std::vector<GeoVec3> run = {GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), GeoVec3(10, 5, 0),
                                      GeoVec3(0, 5, 0), GeoVec3(0, 0, 0)};
    const GeoSeg chain = GeoSegMakePolyline(run);
    const double length = chain.t1 - chain.t0;
    GeoSeg cutInside(chain);
    cutInside.SetInterval(2.5, length - 3.0); // starts and ends within a member
    GeoSeg cutAtJoints(chain);
    cutAtJoints.SetInterval(10.0, 25.0);
    const GeoSeg mixed =
        GeoSegMakeCompound(std::vector<GeoSeg>{GeoSegMakeLine(GeoVec3(0, 0, 0), GeoVec3(4, 0, 0)),
                                               GeoSegMakeArc(GeoVec3(4, 2, 0), 2.0, -1.5707963, 1.5707963),
                                               GeoSegMakeLine(GeoVec3(4, 4, 0), GeoVec3(0, 4, 0))});
    const GeoSeg cases[] = {chain,
                            cutInside,
                            cutAtJoints,
                            mixed,
                            GeoSegMakeLine(GeoVec3(1, 2, 0), GeoVec3(3, -4, 0)),
                            GeoSegMakeArc(GeoVec3(0, 0, 0), 5.0, 0.25, 2.5),
                            GeoSegMakeCircle(GeoVec3(3, 3, 0), 1.5),
                            GeoSeg()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ExpectFlatteningPoints(cases[i]);
    }
}

} // namespace
