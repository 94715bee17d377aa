// The engraving set in the drawing: its marker, a V bit, stands at the set's position on screen
// and never goes to print or export.
#include <gtest/gtest.h>

#include <vector>

#include "cnc/GCNCCarve.h"
#include "model/ProgramOptions.h"
#include "tests/model/RecordingDevice.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/GeoTestAssert.h"

TEST(GCNCCarveMarker, DrawnOnScreenOnlyAsOnePolylineAtThePosition) {
    ProgramOptionsScope options;
    gProgramOptions.preview = true; // the engraving set has no tool-contour preview to draw
    struct Case {
        bool printCam;
        bool output; // drawn through Output (print, export) instead of the screen's Draw
        bool marker;
    } const cases[] = {{false, false, true}, {true, false, true}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "print_CAM " << c.printCam << " output " << c.output);
        gProgramOptions.print_CAM = c.printCam;
        GCNCCarve set("carve");
        set.position = {10, 20, 0};
        RecordingDevice device;
        if (c.output)
            set.OutputMarked(device);
        else
            set.Draw(device);
        if (!c.marker) {
            EXPECT_EQ(device.Count(CallKind::MoveTo), 0);
            continue;
        }
        ASSERT_EQ(device.Count(CallKind::MoveTo), 1) << "one polyline";
        const std::vector<DrawnLine> lines = device.Lines();
        ASSERT_EQ(lines.size(), 37u);
        const double s = 0.7 * device.GetMarkUnit();
        EXPECT_VEC_NEAR(lines.front().from, GeoVec3(10 + 2.067 * s, 20 + 5.139 * s, 0), 1e-12);
        // The outline's lowest point, the V's tip, lies just above the position.
        EXPECT_VEC_NEAR(lines[8].to, GeoVec3(10 - 0.132 * s, 20 + 0.001 * s, 0), 1e-12);
        EXPECT_VEC_NEAR(lines.back().to, GeoVec3(10 + 1.084 * s, 20 + 1.745 * s, 0), 1e-12);
    }
}
