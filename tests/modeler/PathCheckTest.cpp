// The path check tool through the headless driver: the preview colours and marks of an open
// chain, a closed chain crossing itself and a closed clean chain.
#include "modeler/GPathCheck.h"

#include <gtest/gtest.h>

#include "model/GLine.h"
#include "model/GPen.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

bool SameColour(const GColour& a, const GColour& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Records the pen colour of every drawn segment and the point and fill of every marker.
class RecordingDevice : public SilentDevice {
public:
    void DrawSegment(const GeoSeg&) override { segmentColours.push_back(GetPen().colour); }
    void DrawMarker(const GeoVec3& point) override {
        markers.push_back(point);
        markerFills.push_back(GetPen().fill);
    }
    std::vector<GColour> segmentColours;
    std::vector<GeoVec3> markers;
    std::vector<GColour> markerFills;
};

struct ChainCase {
    const char* what;
    std::vector<GeoVec3> corners; // the chain's lines join consecutive corners
    GColour colour;
    std::vector<GeoVec3> marks;
};

TEST(PathCheck, ColoursAndMarksOfTheClickedChain) {
    const ChainCase cases[] = {
        {"open", {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}}, GPathCheck::kOpenColour, {{0, 0, 0}, {40, 40, 0}}},
        {"closed, crossing itself",
         {{0, 0, 0}, {40, 40, 0}, {40, 0, 0}, {0, 40, 0}, {0, 0, 0}},
         GPathCheck::kCrossingColour,
         {{20, 20, 0}}},
        {"closed, clean",
         {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}, {0, 0, 0}},
         GPathCheck::kCleanColour,
         {}},
    };
    for (const ChainCase& row : cases) {
        SCOPED_TRACE(row.what);
        GKernova model;
        HeadlessDriver driver(model);
        for (size_t i = 0; i + 1 < row.corners.size(); ++i) {
            model.BeginChange();
            model.AddObject(std::make_unique<GLine>(row.corners[i], row.corners[i + 1], "L"));
        }
        model.ModelBox();
        model.StartPathCheckTool();
        // The middle of the first line.
        const GeoVec3 first = row.corners[0], second = row.corners[1];
        driver.Click((first.x + second.x) / 2, (first.y + second.y) / 2);
        EXPECT_TRUE(model.SelectionList().IsEmpty());
        RecordingDevice recorder;
        model.View().DispatchOverlay(&recorder);
        ASSERT_EQ(recorder.segmentColours.size(), 1u);
        EXPECT_TRUE(SameColour(recorder.segmentColours.front(), row.colour));
        ASSERT_EQ(recorder.markers.size(), row.marks.size());
        for (size_t i = 0; i < row.marks.size(); ++i) {
            bool found = false;
            for (const GeoVec3& mark : recorder.markers)
                found = found || GeoVec3Equal(mark, row.marks[i]);
            EXPECT_TRUE(found) << row.marks[i].x << "," << row.marks[i].y;
            EXPECT_TRUE(SameColour(recorder.markerFills[i], GPathCheck::kMarkFill));
        }
    }
}

} // namespace
