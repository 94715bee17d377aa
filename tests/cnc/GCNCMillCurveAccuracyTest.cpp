// Curves milled outside and inside are cut within the machine accuracy of the curve as drawn:
// the programs run through the interpreter, and the tool centre of every cut keeps the tool's
// radius from the true curve (sampled densely from the object's own curve, not from any fit),
// so that the cut neither goes into the part nor leaves material beyond the accuracy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cnc/GCNCMill.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GSpline.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/PolylineGrid.h"
#include "tests/support/Rs274.h"

namespace {

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

struct CurveCase {
    const char* name;
    // The object to mill and the true curve it stands for (a closed chain of curves).
    std::function<std::unique_ptr<GObject>()> object;
    std::vector<GeoSeg> curve;
};

std::vector<GeoSeg> ClosedBezier() {
    return {GeoSegMakeCubicBezier(P(0, 0), P(40, 40), P(-40, 40), P(0, 0))};
}

std::vector<GeoSeg> FourBeziers() {
    return {GeoSegMakeCubicBezier(P(0, 0), P(12, -6), P(28, 4), P(40, 0)),
            GeoSegMakeCubicBezier(P(40, 0), P(48, 10), P(36, 20), P(40, 30)),
            GeoSegMakeCubicBezier(P(40, 30), P(28, 40), P(12, 22), P(0, 30)),
            GeoSegMakeCubicBezier(P(0, 30), P(-9, 20), P(8, 10), P(0, 0))};
}

std::vector<GeoSeg> LinesAndABezier() {
    return {GeoSegMakeLine(P(0, 0), P(30, 0)), GeoSegMakeCubicBezier(P(30, 0), P(48, 4), P(42, 26), P(30, 30)),
            GeoSegMakeLine(P(30, 30), P(0, 30)), GeoSegMakeLine(P(0, 30), P(0, 0))};
}

const std::vector<GeoVec3>& SplinePoints() {
    static const std::vector<GeoVec3> points = {P(0, 0),  P(18, -4), P(34, 3),  P(38, 18),
                                                P(26, 28), P(8, 24),  P(-3, 12), P(0, 0)};
    return points;
}

std::vector<CurveCase> Cases() {
    std::vector<CurveCase> cases;
    cases.push_back({"closed Bezier object",
                     [] { return std::make_unique<GBezier>(P(0, 0), P(40, 40), P(-40, 40), P(0, 0), "bezier"); },
                     ClosedBezier()});
    cases.push_back({"closed Bezier as path", [] { return std::make_unique<GLoop>(ClosedBezier().front(), "loop"); },
                     ClosedBezier()});
    cases.push_back({"loop of four Beziers",
                     [] { return std::make_unique<GLoop>(std::span<const GeoSeg>(FourBeziers()), "loop"); },
                     FourBeziers()});
    cases.push_back({"path with a Bezier piece",
                     [] { return std::make_unique<GLoop>(std::span<const GeoSeg>(LinesAndABezier()), "loop"); },
                     LinesAndABezier()});
    const GeoSeg ellipse = GeoSegMakeEllipseXY(20, 15, 0.4, 24, 11);
    cases.push_back({"ellipse object", [ellipse] { return std::make_unique<GEllipse>(ellipse, "ellipse"); },
                     {ellipse}});
    const GSpline spline(SplinePoints(), 0, "spline");
    cases.push_back({"spline object", [] { return std::make_unique<GSpline>(SplinePoints(), 0, "spline"); },
                     {spline.GetContour()}});
    return cases;
}

// The true curve as a dense polyline (chords of 0.02 at most, which stay within 1e-4 of a curve
// of radius 0.5), counter-clockwise about +Z.
std::vector<GeoVec3> DenseCurve(const std::vector<GeoSeg>& curve) {
    std::vector<GeoVec3> points;
    for (const GeoSeg& piece : curve) {
        const int kSteps = static_cast<int>(std::ceil(piece.Length() / 0.02));
        for (int i = points.empty() ? 0 : 1; i <= kSteps; ++i)
            points.push_back(piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * i / kSteps));
    }
    double area = 0.0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        area += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    if (area < 0.0)
        std::reverse(points.begin(), points.end());
    return points;
}

// The start-up settings of the program: its options' tolerances copied into the kernel's.
class StartUpTolerances {
public:
    StartUpTolerances() : chord_(gChordTolerance), arcFit_(gArcFitTolerance) {
        const ProgramOptions defaults;
        gChordTolerance = defaults.tol_polyline;
        gArcFitTolerance = defaults.tol_polyarc;
    }
    ~StartUpTolerances() {
        gChordTolerance = chord_;
        gArcFitTolerance = arcFit_;
    }

private:
    double chord_;
    double arcFit_;
};

constexpr double kToolRadius = 3.0;

} // namespace

TEST(GCNCMillCurveAccuracy, CurvesAreCutWithinTheMachineAccuracyOfTheTrueCurve) {
    CodeListScope scope;
    StartUpTolerances startUp;
    const ProgramOptions savedOptions = gProgramOptions;
    gProgramOptions = ProgramOptions{};
    const double savedAccuracy = gCNCConfig.helix_acc;
    SetInterpreterProgramTexts();
    for (const CurveCase& row : Cases()) {
        const std::vector<GeoVec3> dense = DenseCurve(row.curve);
        PolylineGrid trueCurve(kToolRadius + 1.0);
        trueCurve.Add(dense);
        for (const int side : {CNCPathOutside, CNCPathInside}) {
            for (const double accuracy : {0.05, 0.01}) {
                SCOPED_TRACE(::testing::Message() << row.name << ", " << (side == CNCPathOutside ? "outside" : "inside")
                                                  << ", accuracy " << accuracy);
                gCNCConfig.helix_acc = accuracy;
                GCNCResetToolPosition();
                GKernova modeler;
                GCNCCode program;
                GCNCMill& set = AddMill6Set(*modeler.BasePlane(), "mill", side, 2.0, 2.0);
                set.program = &program;
                set.InsertOwnedAfter(row.object());
                const Rs274Tool tools[] = {{3, 2.0 * kToolRadius}};
                const Rs274Run run = RunAccepted(SetProgramText(set, program), tools);
                ASSERT_TRUE(run.ok);

                // Cut-in and material left along the cut: the tool centre keeps the radius from
                // the true curve.
                PolylineGrid centres(kToolRadius + 1.0);
                double worstCentre = 0.0;
                int cutting = 0;
                for (const Rs274Move& move : run.moves) {
                    if (move.kind == Rs274Move::Kind::Rapid || move.to.z > -1.999 ||
                        std::fabs(move.to.z - move.from.z) > 1e-9)
                        continue;
                    ++cutting;
                    const std::vector<GeoVec3> samples = Rs274Sample(move, 0.02);
                    centres.Add(samples);
                    for (const GeoVec3& c : samples)
                        worstCentre = std::max(worstCentre, std::fabs(trueCurve.Distance(c) - kToolRadius));
                }
                ASSERT_GT(cutting, 0) << "nothing was cut at the depth";
                EXPECT_LE(worstCentre, accuracy) << "the tool centre leaves the radius from the true curve";

                // Material left: every point of the curve that the tool can touch from its side
                // (the tool's disc there does not reach across the curve) lies within the radius
                // and the accuracy of a tool centre.
                double worstLeft = 0.0;
                const double sense = side == CNCPathOutside ? 1.0 : -1.0;
                for (size_t i = 1; i + 1 < dense.size(); ++i) {
                    const GeoVec3 tangent = GeoVec3Normalized(dense[i + 1] - dense[i - 1]);
                    const GeoVec3 toTool = P(tangent.y, -tangent.x) * sense;
                    if (trueCurve.Distance(dense[i] + toTool * kToolRadius) < kToolRadius - 1e-4)
                        continue;
                    worstLeft = std::max(worstLeft, centres.Distance(dense[i]) - kToolRadius);
                }
                EXPECT_LE(worstLeft, accuracy) << "material is left beyond the accuracy";
            }
        }
    }
    gCNCConfig.helix_acc = savedAccuracy;
    gProgramOptions = savedOptions;
}
