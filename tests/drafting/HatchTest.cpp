// The hatch: the scan-line generator on squares with and without holes, its guards, the cache
// under transforms and in a scaled plane, picking, and the "HATCH" record.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "drafting/sheet/GHatch.h"
#include "model/GInteraction.h"
#include "model/GPlane.h"
#include "tests/drafting/SheetTestSupport.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/FileVersionScope.h"

namespace {

HatchFamily Family(float angle, float distance, float offset) {
    HatchFamily family;
    family.Set(angle, distance, offset);
    return family;
}

struct Segment2 {
    double x0, y0, x1, y1;
};

std::vector<Segment2> Segments(const std::vector<HatchPoint>& points) {
    std::vector<Segment2> segments;
    for (size_t k = 0; k + 1 < points.size(); k += 2)
        segments.push_back({points[k].x, points[k].y, points[k + 1].x, points[k + 1].y});
    return segments;
}

// The scan lines of a 100 x 100 square at distance 5 are y = 0, 5, ..., 100; the two along the
// bottom and top edges have no inside between their crossings, so 19 segments remain, each
// right across the square.
TEST(HatchLines, SquareGivesNineteenFullSegments) {
    const GeoBer square = RectangleRegion({0, 0, 0}, {100, 100, 0});
    const std::vector<Segment2> segments = Segments(HatchFamilyLines(square, Family(0.0f, 5.0f, 0.0f), 1.0));
    ASSERT_EQ(segments.size(), 19u);
    for (size_t k = 0; k < segments.size(); ++k) {
        SCOPED_TRACE(k);
        const double y = 5.0 * static_cast<double>(k + 1);
        EXPECT_NEAR(segments[k].y0, y, 1e-4);
        EXPECT_NEAR(segments[k].y1, y, 1e-4);
        EXPECT_NEAR(std::fmin(segments[k].x0, segments[k].x1), 0.0, 1e-4);
        EXPECT_NEAR(std::fmax(segments[k].x0, segments[k].x1), 100.0, 1e-4);
    }
}

// A square hole from 40 to 60: the lines at y = 45, 50 and 55 cross it and are cut into two
// pieces that stop at the hole; the lines along its edges (40, 60) keep one piece each side
// too, since the midpoint on the hole's edge is not strictly inside.
TEST(HatchLines, SquareHoleSplitsTheLinesAcrossIt) {
    const GeoBer plate =
        RectangleRegion({0, 0, 0}, {100, 100, 0}, {GeoSegMakeRectangle({40, 40, 0}, {60, 60, 0})});
    const std::vector<Segment2> segments = Segments(HatchFamilyLines(plate, Family(0.0f, 5.0f, 0.0f), 1.0));
    int acrossHole = 0;
    for (const Segment2& segment : segments) {
        const double low = std::fmin(segment.x0, segment.x1);
        const double high = std::fmax(segment.x0, segment.x1);
        if (segment.y0 < 40.0 || segment.y0 > 60.0) {
            EXPECT_NEAR(high - low, 100.0, 1e-4) << "y " << segment.y0;
            continue;
        }
        ++acrossHole;
        const bool left = std::fabs(low) < 1e-4 && std::fabs(high - 40.0) < 1e-4;
        const bool right = std::fabs(low - 60.0) < 1e-4 && std::fabs(high - 100.0) < 1e-4;
        EXPECT_TRUE(left || right) << "y " << segment.y0 << ": " << low << " to " << high;
    }
    EXPECT_EQ(acrossHole, 2 * 5) << "y = 40, 45, 50, 55 and 60, two pieces each";
    EXPECT_EQ(segments.size(), 19u + 5u);
}

// The first line is at floor(-99 / 5) 5 + 2 = -98: a start at the extent plus the offset would
// have begun at -97 and missed the line at -98 inside the square.
TEST(HatchLines, OffsetGridStartsBelowTheExtent) {
    const GeoBer square = RectangleRegion({-99, -99, 0}, {1, 1, 0});
    const std::vector<Segment2> segments = Segments(HatchFamilyLines(square, Family(0.0f, 5.0f, 2.0f), 1.0));
    ASSERT_FALSE(segments.empty());
    EXPECT_NEAR(segments.front().y0, -98.0, 1e-4);
    EXPECT_NEAR(segments.back().y0, -3.0, 1e-4);
    EXPECT_EQ(segments.size(), 20u);
}

struct GuardCase {
    const char* name;
    float distance;
    double planeScale;
    bool lines;
};

// Distances below 0.1 and planes of no positive scale give no lines and end at once; 0.1 is
// still generated.
TEST(HatchLines, GuardsGiveNoLinesInsteadOfAHang) {
    const GeoBer square = RectangleRegion({0, 0, 0}, {10, 10, 0});
    const GuardCase cases[] = {
        {"distance 0.05", 0.05f, 1.0, false},
        {"distance 0.1", 0.1f, 1.0, true},
        {"plane scale 0", 5.0f, 0.0, false},
        {"plane scale negative", 5.0f, -2.0, false},
        {"plane scale not a number", 5.0f, std::nan(""), false},
        {"spacing far below the region's size", 5.0f, 1e12, false},
    };
    for (const GuardCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(!HatchFamilyLines(square, Family(0.0f, row.distance, 0.0f), row.planeScale).empty(),
                  row.lines);
    }
}

// A line through the corner of a diamond (a convex outline) gives no segment there.
TEST(HatchLines, LineThroughAConvexCornerGivesAtMostOneSegment) {
    const GeoVec3 diamond[] = {{0, -10, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}};
    GeoBer region;
    region.SetLoops(std::vector<GeoSeg>{GeoSegMakePolyline(diamond)});
    const std::vector<Segment2> segments = Segments(HatchFamilyLines(region, Family(0.0f, 10.0f, 0.0f), 1.0));
    ASSERT_EQ(segments.size(), 1u) << "y = -10 and y = 10 touch corners only";
    EXPECT_NEAR(segments[0].y0, 0.0, 1e-4);
}

// In a plane of scale 2 the lines lie at half the stored distance.
TEST(HatchObject, PlaneScaleHalvesTheSpacing) {
    GPlane plane(GeoAxesInitIdentity(), "plane");
    plane.SetContentScale(2.0);
    auto owned = std::make_unique<GHatch>(RectangleRegion({0, 0, 0}, {100, 100, 0}), "h");
    owned->SetFamilies(Family(0.0f, 10.0f, 0.0f), HatchFamily{0, 1, 0.0f, 5.0f, 0.0f});
    GHatch* hatch = static_cast<GHatch*>(plane.InsertOwnedAfter(std::move(owned)));
    ASSERT_NE(hatch, nullptr);
    hatch->UpdateHatchLines();
    EXPECT_EQ(hatch->Lines1().size(), 2u * 19u);
    EXPECT_TRUE(hatch->Lines2().empty()) << "family 2 is off";
}

// Moving keeps the cache valid and moves it; a selection transform drops it.
TEST(HatchObject, MoveShiftsTheCacheAndSelectionTransformRegenerates) {
    GHatch hatch(RectangleRegion({0, 0, 0}, {100, 100, 0}), "h");
    hatch.SetFamilies(Family(0.0f, 5.0f, 0.0f), HatchFamily{0, 1, 0.0f, 5.0f, 0.0f});
    hatch.UpdateHatchLines();
    const HatchPoint before = hatch.Lines1().front();
    hatch.Move({3, 4, 0});
    EXPECT_TRUE(hatch.LinesValid());
    EXPECT_FLOAT_EQ(hatch.Lines1().front().x, before.x + 3.0f);
    EXPECT_FLOAT_EQ(hatch.Lines1().front().y, before.y + 4.0f);
    TransformRequest request;
    request.moveVector = {1, 0, 0};
    hatch.TransformSelected(request);
    EXPECT_FALSE(hatch.LinesValid());
}

// Inside the area near a line: a hit at the foot point on that line. Outside, near a corner
// within twice the tolerance: a hit at the corner. Outside and far: none.
TEST(HatchObject, PickFindsTheNearestLineOrACorner) {
    GHatch hatch(RectangleRegion({0, 0, 0}, {100, 100, 0}), "h");
    hatch.SetFamilies(Family(0.0f, 5.0f, 0.0f), HatchFamily{0, 1, 0.0f, 5.0f, 0.0f});
    const auto pickAt = [&](double x, double y, double tolerance, PickHit& record) {
        record = PickHit{};
        record.filterMask = GHatch::kFilterBit;
        return hatch.Pick(GeoGrd({x, y, 10}, {0, 0, -1}), tolerance, record);
    };
    PickHit record;
    ASSERT_EQ(pickAt(30.0, 51.0, 2.0, record), &hatch);
    EXPECT_NEAR(record.hitPoint.x, 30.0, 1e-4);
    EXPECT_NEAR(record.hitPoint.y, 50.0, 1e-4);
    ASSERT_EQ(pickAt(101.0, 101.0, 2.0, record), &hatch);
    EXPECT_NEAR(record.hitPoint.x, 100.0, 1e-9);
    EXPECT_NEAR(record.hitPoint.y, 100.0, 1e-9);
    EXPECT_EQ(pickAt(130.0, 50.0, 2.0, record), nullptr);
    record = PickHit{};
    record.filterMask = 0x400000;
    EXPECT_EQ(hatch.Pick(GeoGrd({30, 51, 10}, {0, 0, -1}), 2.0, record), nullptr) << "filter without hatches";
}

// The defaults write family 1 only, with three decimals; read back the angle is 0.785, not pi/4.
TEST(HatchRecord, DefaultsWriteFamilyOneAndReadBackRounded) {
    DraftingModel model;
    GHatch hatch(RectangleRegion({0, 0, 0}, {10, 10, 0}), "h");
    const std::string record = RecordText(hatch, model);
    EXPECT_NE(
        record.find("# \t style1  1\n\t angle1   0.785\n\t  dist1   5.000\n\t   off1   0.000\n#BEGIN\n"),
        std::string::npos)
        << record;
    EXPECT_EQ(record.find("style2"), std::string::npos);
    auto read = ReadThroughFactory<GHatch>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->GetFamily1().angle, 0.785f);
    EXPECT_FALSE(read->GetFamily2().IsOn());
    EXPECT_EQ(read->GetRegion().Count(), 1u);
}

// A line type of 5 is written as the signed three-bit value -3 and reads back as 5.
TEST(HatchRecord, SecondFamilyAndHighLineTypeReadBack) {
    DraftingModel model;
    GHatch hatch(RectangleRegion({0, 0, 0}, {10, 10, 0}), "h");
    HatchFamily second = Family(-0.5f, 2.5f, 1.25f);
    second.SetLineType(5);
    hatch.SetFamilies(Family(0.25f, 3.0f, 0.0f), second);
    const std::string record = RecordText(hatch, model);
    EXPECT_NE(record.find("\n\t style2 -3\n\t angle2  -0.500\n\t  dist2   2.500\n\t   off2   1.250"),
              std::string::npos)
        << record;
    auto read = ReadThroughFactory<GHatch>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->GetFamily2().Differs(second));
    EXPECT_FALSE(read->GetFamily1().Differs(Family(0.25f, 3.0f, 0.0f)));
}

// Format version 1 holds two rows of numbers; an on flag of 0 leaves family 2 off.
TEST(HatchRecord, VersionOneRowsReadWithFamilyTwoOff) {
    DraftingModel model;
    FileVersionScope version(1);
    const std::string record = "#HATCH 1E9A0 101 000 00000000 00000000 0000 \"old\"\n"
                               "1 2 0.5 4.0 1.0\n0 1 1.0 3.0 0.0\n"
                               "#BEGIN\n#END\n";
    auto read = ReadThroughFactory<GHatch>(record, model);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->GetFamily1().Differs(HatchFamily{1, 2, 0.5f, 4.0f, 1.0f}));
    EXPECT_FALSE(read->GetFamily2().IsOn());
}

} // namespace
