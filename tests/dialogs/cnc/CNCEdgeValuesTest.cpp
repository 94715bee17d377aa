// The rules of the edge processing page: the chamfer height of a V-shaped tool and the shapes
// and fields an edge tool offers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cncconfig/CNCTool.h"
#include "dialogs/cnc/CNCEdgeValues.h"

namespace {

// Runs table rows and single calls through two functions that work on plain values, so no window
// is needed. ChamferHeight turns a width and a full tip angle in degrees into an optional height.
// EdgeShapeFor turns a tool type and a stored edge type into the flags that say which shapes,
// fields and rows are offered. The tests share no state, and each row is traced by name so a
// failure can be told apart.
TEST(ChamferHeight, IsTheWidthOverTheTangentOfHalfTheTipAngle) {
    const struct {
        const char* name;
        double width;
        double angle;
        double height;
    } rows[] = {
        {"countersink 90: height equals width", 1.0, 90.0, 1.0},
        {"engraver 60: width times the square root of 3", 0.5, 60.0, 0.5 * std::sqrt(3.0)},
        {"wide tip 120: width over the square root of 3", 2.0, 120.0, 2.0 / std::sqrt(3.0)},
        {"pointed tip 30", 0.25, 30.0, 0.25 / std::tan(15.0 * std::numbers::pi / 180.0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // For the pointed tip the half angle is 15 degrees, whose tangent is about 0.268, so a
        // width of 0.25 gives a height of about 0.933.
        const std::optional<double> height = ChamferHeight(row.width, row.angle);
        // Must stop the test here, since reading the value of an empty optional below is
        // undefined.
        ASSERT_TRUE(height.has_value());
        EXPECT_NEAR(*height, row.height, 1e-12);
    }
}

// Bad input has to give an empty optional, not a height of 0, which would count as a value and
// fail here.
TEST(ChamferHeight, NeedsAPositiveWidthAndAngle) {
    EXPECT_FALSE(ChamferHeight(0.0, 90.0));
    EXPECT_FALSE(ChamferHeight(-1.0, 90.0));
    EXPECT_FALSE(ChamferHeight(1.0, 0.0));
    EXPECT_FALSE(ChamferHeight(1.0, -9999.0));
    EXPECT_FALSE(ChamferHeight(-9999.0, 90.0));
}

TEST(EdgeShapeFor, TheToolDecidesTheShapeAndWhatIsTyped) {
    const struct {
        const char* name;
        int32_t tool;
        int32_t edgeType;
        // The rows fill this by position, and as its values are all bools, a changed member order
        // would still compile but compare the wrong fields.
        EdgeShapeState expected;
    } rows[] = {
        // chamferEnabled, filletEnabled, chamferChecked, filletChecked, heightTyped, radiusTyped,
        // chamferRows, filletRows, multipassRows
        {"countersink: chamfer only, height derived",
         CNCToolChamfer,
         2,
         {true, false, true, false, false, true, true, false, false}},
        {"engraver: as a countersink",
         CNCToolEngraver,
         0,
         {true, false, true, false, false, true, true, false, false}},
        {"fillet cutter: fillet of its own radius",
         CNCToolFillet,
         1,
         {false, true, false, true, true, false, false, true, false}},
        {"end mill with chamfer",
         CNCToolEndMill,
         1,
         {true, true, true, false, true, true, true, false, true}},
        {"end mill with fillet", CNCToolEndMill, 2, {true, true, false, true, true, true, false, true, true}},
        {"end mill, no shape chosen yet",
         CNCToolEndMill,
         0,
         {true, true, false, false, true, true, true, false, true}},
        {"ball cutter with fillet", CNCToolBall, 2, {true, true, false, true, true, true, false, true, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The edge type counts only for tools that can cut both shapes: the countersink gets 2 and
        // still checks chamfer, while the end mill with 2 checks fillet. With 0 the end mill
        // checks neither, yet shows the chamfer rows.
        const EdgeShapeState state = EdgeShapeFor(row.tool, row.edgeType);
        EXPECT_EQ(state.chamferEnabled, row.expected.chamferEnabled);
        EXPECT_EQ(state.filletEnabled, row.expected.filletEnabled);
        EXPECT_EQ(state.chamferChecked, row.expected.chamferChecked);
        EXPECT_EQ(state.filletChecked, row.expected.filletChecked);
        EXPECT_EQ(state.heightTyped, row.expected.heightTyped);
        EXPECT_EQ(state.radiusTyped, row.expected.radiusTyped);
        EXPECT_EQ(state.chamferRows, row.expected.chamferRows);
        EXPECT_EQ(state.filletRows, row.expected.filletRows);
        EXPECT_EQ(state.multipassRows, row.expected.multipassRows);
    }
}

} // namespace
