// Leads built on the contours of their set: the milling lead's arcs and lines, the beam lead's
// lines and arcs under an angle, the start point, copies, transforms and the lead searches.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "cnc/GCNCLead.h"
#include "cnc/GCNCLeadGeometry.h"
#include "cncconfig/CNCTexts.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "tests/cnc/CNCLeadTestModel.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kRadius = 20.0;    // the contour circle
constexpr double kToolRadius = 3.0; // half the 6 mm end mill
constexpr double kEps = 1e-6;

double DistanceXY(const GeoVec3& a, const GeoVec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The largest distance from the origin of the piece's points (sampled finely).
double FarthestFromOrigin(const GeoSeg& piece) {
    double farthest = 0.0;
    const std::vector<GeoVec3> samples = piece.Flattened(2 + static_cast<int>(piece.Length() / 0.01), 1e-4);
    EXPECT_GT(samples.size(), 2u);
    for (const GeoVec3& p : samples)
        farthest = std::max(farthest, DistanceXY(p, {0, 0, 0}));
    return farthest;
}

class LeadOnCircle : public ::testing::Test {
protected:
    LeadOnCircle() : set(model.AddCircleSet(kRadius)) {}

    GCNCMillLead& MillLead(double lenIn, double offIn, bool exitOn, double overlap) {
        GCNCMillLead& lead = model.AddLead<GCNCMillLead>(set, {0, -kRadius - 1.0, 0});
        lead.lenIn = lenIn;
        lead.offIn = offIn;
        lead.exitOn = exitOn;
        lead.overlap = overlap;
        lead.Rebuild();
        return lead;
    }

    LeadTestModel model;
    GCNCMill& set;
};

} // namespace

TEST_F(LeadOnCircle, MillLeadStartsOnTheToolPathBesideItsPosition) {
    const GCNCMillLead& lead = MillLead(5.0, 1.0, true, 5.0);
    EXPECT_NEAR(lead.toolRadius, kToolRadius, kEps);
    // The position snaps onto the contour; the tool path lies the tool radius inside it.
    EXPECT_NEAR(DistanceXY(lead.position, {0, 0, 0}), kRadius, kEps);
    EXPECT_NEAR(DistanceXY(lead.startPoint, {0, 0, 0}), kRadius - kToolRadius, kEps);
    EXPECT_NEAR(DistanceXY(lead.startPoint, lead.position), kToolRadius, kEps);
    // The direction is the unit tangent of the tool path there.
    EXPECT_NEAR(GeoVec3Dot(lead.direction, lead.startPoint), 0.0, kEps);
    EXPECT_NEAR(GeoVec3Length(lead.direction), 1.0, kEps);
}

TEST_F(LeadOnCircle, MillLeadInWithoutOffsetIsATangentialLine) {
    const GCNCMillLead& lead = MillLead(5.0, 0.0, false, 0.0);
    const GeoSeg& in = lead.leadInPiece;
    ASSERT_TRUE(in.IsValid());
    EXPECT_TRUE(in.IsLine());
    EXPECT_NEAR(in.Length(), 5.0, kEps);
    EXPECT_VEC_NEAR(in.EndPoint(), lead.startPoint, kEps);
    EXPECT_VEC_NEAR(in.EndTangent(), lead.direction, kEps);
    EXPECT_VEC_NEAR(lead.inPoint, lead.startPoint - lead.direction * 5.0, kEps);
}

TEST_F(LeadOnCircle, MillLeadInWithoutLengthIsAHalfCircleOfTheOffsetAsDiameter) {
    const GCNCMillLead& lead = MillLead(0.0, 4.0, false, 0.0);
    const GeoSeg& in = lead.leadInPiece;
    ASSERT_TRUE(in.IsValid());
    EXPECT_TRUE(in.IsCircle());
    EXPECT_NEAR(in.Radius(), 2.0, kEps);
    EXPECT_NEAR(in.Length(), 2.0 * std::numbers::pi, 1e-5);
    EXPECT_NEAR(DistanceXY(in.StartPoint(), lead.startPoint), 4.0, kEps);
    EXPECT_VEC_NEAR(in.EndPoint(), lead.startPoint, kEps);
    EXPECT_VEC_NEAR(in.EndTangent(), lead.direction, kEps);
    // The half circle lies on the waste side: inside the tool path, never toward the material.
    EXPECT_LE(FarthestFromOrigin(in), kRadius - kToolRadius + kEps);
}

TEST_F(LeadOnCircle, MillLeadWithoutExitOrOverlapIsOnePiece) {
    const GCNCMillLead& lead = MillLead(5.0, 1.0, false, 0.0);
    EXPECT_FALSE(lead.overlapPiece.IsValid());
    EXPECT_FALSE(lead.leadOutPiece.IsValid());
    EXPECT_EQ(lead.path.PieceCount(), 1);
    EXPECT_VEC_NEAR(lead.exitPoint, lead.startPoint, kEps);
    EXPECT_VEC_NEAR(lead.outPoint, lead.startPoint, kEps);
}

TEST_F(LeadOnCircle, MillOverlapAndLeadOutFollowTheToolPath) {
    struct Case {
        const char* name;
        double overlap;
        double expectedOverlap; // a negative overlap acts as none
    };
    const Case cases[] = {{"overlap 5", 5.0, 5.0}, {"negative overlap", -3.0, 0.0}, {"no overlap", 0.0, 0.0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GCNCMillLead& lead = MillLead(5.0, 1.0, true, row.overlap);
        lead.lenOut = 2.0;
        lead.offOut = 2.0;
        lead.Rebuild();
        EXPECT_NEAR(lead.overlapPiece.IsValid() ? lead.overlapPiece.Length() : 0.0, row.expectedOverlap,
                    1e-5);
        // The exit point lies on the tool path, the overlap's length along it from the start.
        EXPECT_NEAR(DistanceXY(lead.exitPoint, {0, 0, 0}), kRadius - kToolRadius, kEps);
        const double angle = row.expectedOverlap / (kRadius - kToolRadius);
        EXPECT_NEAR(DistanceXY(lead.exitPoint, lead.startPoint),
                    2.0 * (kRadius - kToolRadius) * std::sin(0.5 * angle), 1e-5);
        // The lead-out leaves tangentially and ends 2 along the tangent and 2 to the waste side.
        ASSERT_TRUE(lead.leadOutPiece.IsValid());
        const GeoVec3 tangent = lead.leadOutPiece.StartTangent();
        EXPECT_NEAR(GeoVec3Dot(tangent, lead.exitPoint), 0.0, 1e-5);
        EXPECT_VEC_NEAR(lead.leadOutPiece.EndPoint(), lead.outPoint, kEps);
        EXPECT_NEAR(DistanceXY(lead.outPoint, lead.exitPoint), std::sqrt(8.0), kEps);
        EXPECT_LT(DistanceXY(lead.outPoint, {0, 0, 0}), kRadius - kToolRadius);
        EXPECT_LE(FarthestFromOrigin(lead.leadOutPiece), kRadius - kToolRadius + kEps);
    }
}

TEST_F(LeadOnCircle, CentrePathStartsOnTheContour) {
    set.params.pathType = CNCPathCenter;
    const GCNCMillLead& lead = MillLead(5.0, 1.0, true, 5.0);
    EXPECT_NEAR(DistanceXY(lead.startPoint, {0, 0, 0}), kRadius, kEps);
    EXPECT_VEC_NEAR(lead.startPoint, lead.position, kEps);
}

TEST_F(LeadOnCircle, MovedLeadSnapsBackOntoTheContour) {
    GCNCMillLead& lead = MillLead(5.0, 1.0, true, 5.0);
    lead.Move({0, 10, 0});
    EXPECT_NEAR(DistanceXY(lead.position, {0, 0, 0}), kRadius, kEps);
    EXPECT_NEAR(lead.position.x, 0.0, kEps);
    EXPECT_NEAR(lead.position.y, -kRadius, kEps);
    lead.Rotate(GeoGrd({0, 0, 0}, gUnitZ), 0.5 * std::numbers::pi);
    EXPECT_NEAR(lead.position.x, kRadius, kEps);
    EXPECT_NEAR(lead.position.y, 0.0, kEps);
}

TEST(GCNCLead, WithoutASetTheLeadLiesOnALineThroughItsPosition) {
    GCNCMillLead lead({3, 4, 0}, "");
    EXPECT_EQ(lead.Name().rfind(gTextNameLead.Text(), 0), 0u) << lead.Name();
    EXPECT_DOUBLE_EQ(lead.toolRadius, 0.0);
    EXPECT_VEC_NEAR(lead.position, GeoVec3(3, 4, 0), kEps);
    // The line runs from one unit behind the position to one unit ahead, and the lead starts
    // at its start.
    EXPECT_VEC_NEAR(lead.startPoint, GeoVec3(2, 4, 0), kEps);
    EXPECT_VEC_NEAR(lead.direction, gUnitX, kEps);
    EXPECT_TRUE(lead.path.IsValid());
}

TEST(GCNCLead, CopyTakesTheParametersAndStartsUnbuilt) {
    GCNCMillLead lead({0, 0, 0}, "lead");
    lead.lenIn = 7.0;
    lead.offIn = 2.0;
    lead.exitOn = false;
    lead.overlap = 1.5;
    lead.lenOut = 3.0;
    lead.offOut = 0.5;
    lead.ramp = true;
    lead.activeHandle = 2;
    const std::unique_ptr<GObject> clone = lead.Clone();
    const auto* copy = GObjectAs<GCNCMillLead>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->lenIn, 7.0);
    EXPECT_DOUBLE_EQ(copy->offIn, 2.0);
    EXPECT_FALSE(copy->exitOn);
    EXPECT_DOUBLE_EQ(copy->overlap, 1.5);
    EXPECT_DOUBLE_EQ(copy->lenOut, 3.0);
    EXPECT_DOUBLE_EQ(copy->offOut, 0.5);
    EXPECT_TRUE(copy->IsRamp());
    EXPECT_EQ(copy->activeHandle, 0);
    EXPECT_FALSE(copy->path.IsValid());
    EXPECT_TRUE(copy->HasState(GSF_MODIFIED));

    GCNCBegin begin({0, 0, 0}, "");
    begin.lenIn = 4.0; // only a damaged copy source could hold one
    begin.exitOn = true;
    const std::unique_ptr<GObject> beginClone = begin.Clone();
    const auto* beginCopy = GObjectAs<GCNCBegin>(beginClone.get());
    ASSERT_NE(beginCopy, nullptr);
    EXPECT_DOUBLE_EQ(beginCopy->lenIn, 0.0);
    EXPECT_FALSE(beginCopy->exitOn);
    EXPECT_FALSE(beginCopy->IsRamp());
}

TEST_F(LeadOnCircle, StartPointHasNoLengthAndAllPointsAtTheStart) {
    GCNCBegin& begin = model.AddLead<GCNCBegin>(set, {kRadius, 0, 0});
    EXPECT_VEC_NEAR(begin.inPoint, begin.startPoint, kEps);
    EXPECT_VEC_NEAR(begin.exitPoint, begin.startPoint, kEps);
    EXPECT_VEC_NEAR(begin.outPoint, begin.startPoint, kEps);
    EXPECT_LT(begin.path.Length(), kEps);
    EXPECT_NEAR(DistanceXY(begin.startPoint, {0, 0, 0}), kRadius - kToolRadius, kEps);
}

TEST_F(LeadOnCircle, LeadsOnAPieceAreFoundThere) {
    GCNCMillLead& lead = MillLead(5.0, 1.0, true, 5.0);
    const GeoSeg circle = GeoSegMakeCircle({0, 0, 0}, kRadius);
    const GeoSeg other = GeoSegMakeCircle({100, 0, 0}, kRadius);
    EXPECT_TRUE(GCNCSetFindLeadOnSegment(set, circle));
    EXPECT_FALSE(GCNCSetFindLeadOnSegment(set, other));
    // The lead itself is not "another" lead on its piece; a second one is.
    EXPECT_FALSE(lead.OtherLeadOnPiece(set, circle));
    model.AddLead<GCNCBeamLead>(set, {kRadius, 0, 0});
    EXPECT_TRUE(lead.OtherLeadOnPiece(set, circle));
}

// ---- Beam leads ------------------------------------------------------------------------------

namespace {

// A beam lead on the bottom edge of the closed 50 x 30 rectangle of a set that cuts on the
// contour: the cut runs along +X there, and the lead's side (normal x tangent) is +Y.
class BeamLeadOnEdge : public ::testing::Test {
protected:
    BeamLeadOnEdge() {
        set.InsertOwnedAfter(std::make_unique<GPath>(GeoSegMakeRectangle({0, 0, 0}, {50, 30, 0}), "outline"));
        lead = static_cast<GCNCBeamLead*>(set.InsertOwnedAfter(std::make_unique<GCNCBeamLead>("beam")));
        lead->position = {20, -1, 0};
        lead->overlap = 0.0;
    }

    TestCNCSet set;
    GCNCBeamLead* lead = nullptr;
};

} // namespace

TEST_F(BeamLeadOnEdge, StraightLeadInMeetsTheCutUnderItsAngle) {
    struct Case {
        const char* name;
        double angleDeg;
    };
    const Case cases[] = {{"right angle", 90.0}, {"tangential", 0.0}, {"thirty degrees", 30.0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        lead->radIn = 0.0;
        lead->angIn = row.angleDeg * std::numbers::pi / 180.0;
        lead->lenIn = 4.0;
        lead->Rebuild();
        const GeoSeg& in = lead->leadInPiece;
        ASSERT_TRUE(in.IsLine());
        EXPECT_NEAR(in.Length(), 4.0, kEps);
        EXPECT_VEC_NEAR(in.EndPoint(), GeoVec3(20, 0, 0), kEps);
        // Arriving under the angle from the +Y side of the cut.
        const double angle = row.angleDeg * std::numbers::pi / 180.0;
        EXPECT_VEC_NEAR(in.EndTangent(), GeoVec3(std::cos(angle), -std::sin(angle), 0), kEps);
        EXPECT_VEC_NEAR(lead->inPoint, GeoVec3(20 - 4 * std::cos(angle), 4 * std::sin(angle), 0), kEps);
    }
}

TEST_F(BeamLeadOnEdge, ArcLeadInEndsTangentiallyAndIsCutToItsLength) {
    struct Case {
        const char* name;
        double lenIn;
        bool hasLine; // the straight part before the arc
    };
    // radIn 2 and angIn 90 degrees make an arc of length pi.
    const Case cases[] = {{"line and arc", 6.0, true}, {"shorter than the arc", 2.0, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        lead->radIn = 2.0;
        lead->angIn = 0.5 * std::numbers::pi;
        lead->lenIn = row.lenIn;
        lead->Rebuild();
        const GeoSeg& in = lead->leadInPiece;
        EXPECT_NEAR(in.Length(), row.lenIn, 1e-5);
        EXPECT_VEC_NEAR(in.EndPoint(), GeoVec3(20, 0, 0), kEps);
        EXPECT_VEC_NEAR(in.EndTangent(), gUnitX, 1e-6);
        EXPECT_EQ(in.PieceCount(), row.hasLine ? 2 : 1);
        // The whole lead-in lies on the +Y side of the cut.
        const std::vector<GeoVec3> samples = in.Flattened(2 + static_cast<int>(in.Length() / 0.01), 1e-4);
        ASSERT_GT(samples.size(), 2u);
        for (const GeoVec3& p : samples)
            EXPECT_GE(p.y, -kEps);
        // A quarter arc of radius 2, then straight down along -Y into it.
        if (row.hasLine) {
            EXPECT_VEC_NEAR(lead->inPoint, GeoVec3(18, 2 + (6 - std::numbers::pi), 0), 1e-5);
        }
    }
}

TEST_F(BeamLeadOnEdge, SymmetryBuildsTheLeadOutFromTheLeadIn) {
    lead->radIn = 1.5;
    lead->angIn = 0.25 * std::numbers::pi;
    lead->lenIn = 3.0;
    lead->angOut = 0.1;
    lead->lenOut = 9.0;
    lead->radOut = 0.0;
    lead->symmetry = true;
    lead->Rebuild();
    EXPECT_DOUBLE_EQ(lead->lenOut, 3.0);
    EXPECT_DOUBLE_EQ(lead->radOut, 1.5);
    EXPECT_DOUBLE_EQ(lead->angOut, 0.25 * std::numbers::pi);
    // Without overlap the lead-out is the lead-in mirrored at the normal through the start.
    EXPECT_NEAR(lead->leadOutPiece.Length(), lead->leadInPiece.Length(), 1e-6);
    const GeoVec3 in = lead->inPoint;
    EXPECT_VEC_NEAR(lead->outPoint, GeoVec3(40 - in.x, in.y, 0), 1e-6);
}

TEST_F(BeamLeadOnEdge, NegativeOverlapCutsBackwardsFromTheStart) {
    lead->radIn = 0.0;
    lead->overlap = -3.0;
    lead->Rebuild();
    ASSERT_TRUE(lead->overlapPiece.IsValid());
    EXPECT_NEAR(lead->overlapPiece.Length(), 3.0, 1e-6);
    EXPECT_VEC_NEAR(lead->overlapPiece.StartPoint(), GeoVec3(20, 0, 0), kEps);
    EXPECT_VEC_NEAR(lead->exitPoint, GeoVec3(17, 0, 0), kEps);
    EXPECT_VEC_NEAR(lead->leadOutPiece.StartPoint(), lead->exitPoint, kEps);
}

namespace {

void MoveSelectionUp(GCNCLead& lead) {
    TransformRequest request;
    request.kind = GDragMode::Move;
    request.moveVector = {0, 4, 0};
    lead.TransformSelected(request);
}

} // namespace

TEST(GCNCLead, TransformsMoveThePositionUnlessFrozen) {
    struct Case {
        const char* name;
        void (*apply)(GCNCLead&);
        int handle;
        bool fixed;
        GeoVec3 expected; // from (2, 1, 0)
    };
    const Case cases[] = {
        {"move",
         [](GCNCLead& lead) {
             lead.Move({1, 2, 0});
         },
         0,
         false,
         {3, 3, 0}},
        {"rotate a quarter about +Z",
         [](GCNCLead& lead) {
             lead.Rotate(GeoGrd({0, 0, 0}, gUnitZ), 0.5 * std::numbers::pi);
         },
         0,
         false,
         {-1, 2, 0}},
        {"scale about (1, 1)",
         [](GCNCLead& lead) {
             lead.Scale({1, 1, 0}, 3.0);
         },
         0,
         false,
         {4, 1, 0}},
        {"mirror at the x axis",
         [](GCNCLead& lead) {
             lead.Mirror(GeoGrd({0, 0, 0}, gUnitX));
         },
         0,
         false,
         {2, -1, 0}},
        {"selection moved", MoveSelectionUp, 0, false, {2, 5, 0}},
        // While a handle is dragged, the selection's move does not move the lead as well.
        {"selection moved during a drag", MoveSelectionUp, 2, false, {2, 1, 0}},
        {"fixed",
         [](GCNCLead& lead) {
             lead.Move({1, 2, 0});
         },
         0,
         true,
         {2, 1, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LeadTestModel model;
        auto* lead = static_cast<GCNCMillLead*>(
            model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMillLead>(GeoVec3{2, 1, 0}, "lead")));
        lead->activeHandle = row.handle;
        lead->SetFlags(GOF_FIXED, row.fixed);
        row.apply(*lead);
        EXPECT_VEC_NEAR(lead->position, row.expected, kEps);
    }
}

TEST_F(LeadOnCircle, BoxIsTheLeadsPointsAndTheToolAroundItsInPoint) {
    GCNCMillLead& lead = MillLead(0.0, 4.0, true, 5.0);
    const GBox2 box = lead.GetBoxIn(GeoAxesInitIdentity());
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const GeoVec3& p : {lead.position, lead.startPoint, lead.exitPoint, lead.outPoint,
                             lead.inPoint + GeoVec3{kToolRadius, kToolRadius, 0},
                             lead.inPoint - GeoVec3{kToolRadius, kToolRadius, 0}}) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    EXPECT_NEAR(box.xmin, xmin, 1e-4);
    EXPECT_NEAR(box.xmax, xmax, 1e-4);
    EXPECT_NEAR(box.ymin, ymin, 1e-4);
    EXPECT_NEAR(box.ymax, ymax, 1e-4);
    // The position on the contour is the lowest point, the tool about the in point the highest.
    EXPECT_NEAR(box.ymin, -kRadius, 1e-4);
    EXPECT_NEAR(box.ymax, lead.inPoint.y + kToolRadius, 1e-4);
}
