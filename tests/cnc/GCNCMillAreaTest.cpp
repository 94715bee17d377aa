// The level loop of the area strategy: which levels each pass builder receives, with which
// region and stock boundary, and that the stock is known only while an area is cleared.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPlane.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"

namespace {

// What one call of a fill pass builder received.
struct FillCall {
    CNCPassKind kind;
    double regionZ;
    GeoBox3 boundary; // of the boundary passed in (expose) or of the stock (face milling)
    bool stockKnown;
};

// A milling set whose fill passes only record their calls.
class RecordingMill : public GCNCMill {
public:
    using GCNCMill::GCNCMill;
    void EmitLinePasses(GCNCCode&, const GeoBer& region, const GeoBer& boundary, double,
                        CNCPassKind kind) override {
        calls.push_back({kind, region.segments.front().StartPoint().z, boundary.BoundingBox3(),
                         GCNCRun().stockRegion != nullptr});
    }
    void EmitLoopPasses(GCNCCode&, const GeoBer& region, double, CNCPassKind kind) override {
        calls.push_back({kind, region.segments.front().StartPoint().z,
                         GCNCRun().stockRegion ? GCNCRun().stockRegion->BoundingBox3() : GeoBox3{},
                         GCNCRun().stockRegion != nullptr});
    }
    std::vector<FillCall> calls;
};

void ExpectBox(const GeoBox3& box, double xmin, double ymin, double xmax, double ymax) {
    EXPECT_NEAR(box.xmin, xmin, 1e-9);
    EXPECT_NEAR(box.ymin, ymin, 1e-9);
    EXPECT_NEAR(box.xmax, xmax, 1e-9);
    EXPECT_NEAR(box.ymax, ymax, 1e-9);
}

} // namespace

TEST(MillArea, FillLevelsReceiveTheStockBoundary) {
    struct Case {
        const char* what;
        int pathType;
        double start;
        double depth;
        double stepz;
        bool stockBlank;
        std::vector<double> levels;
    };
    // Expose: from the start down to the depth. Face milling: from the material top down to the
    // start, the first level one step below the top. The stock is the model's stock region when it has one,
    // else the contour's box grown by 2.0.
    const Case cases[] = {
        {"expose", CNCPathExpose, 0.0, 3.0, 1.5, false, {-1.5, -3.0}},
        {"expose in a stock blank", CNCPathExpose, 0.0, 3.0, 1.5, true, {-1.5, -3.0}},
        {"face milling", CNCPathFace, 1.0, 1.0, 0.5, false, {-0.5, -1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodeListScope scope;
        SetInterpreterProgramTexts();
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        GCNCKernova model;
        if (c.stockBlank)
            model.SetStockRegion(GeoBer(GeoSegMakeRectangle({-10, -10, 0}, {60, 40, 0})));
        auto* set = static_cast<RecordingMill*>(
            model.BasePlane()->InsertOwnedAfter(std::make_unique<RecordingMill>("area")));
        CNCMachiningParams& p = set->params;
        p.roughTool.number = 3;
        p.roughTool.dia = 6.0;
        p.roughTool.feedxy = 10.0;
        p.roughTool.feedz = 5.0;
        p.pathType = c.pathType;
        p.mstart = 0.5;
        p.rough.start = c.start;
        p.rough.depth = c.depth;
        p.rough.stepz = c.stepz;
        p.rough.stepxy = 2.0;
        AddRectangleEdges(*set, 40, 20);
        GCNCCode program;
        set->program = &program;
        set->GenerateCode();
        std::vector<double> levels;
        for (const FillCall& call : set->calls) {
            EXPECT_EQ(call.kind, CNCPassKind::Rough);
            EXPECT_TRUE(call.stockKnown);
            levels.push_back(call.regionZ);
            if (c.stockBlank)
                ExpectBox(call.boundary, -10, -10, 60, 40);
            else
                ExpectBox(call.boundary, -2, -2, 42, 22);
        }
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(GCNCRun().stockRegion, nullptr);
    }
}
