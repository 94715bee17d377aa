// Polylines: vertices and counts, vertex drags and window marks, vertex picks, the vertex-list
// operations, conversion into lines and the "POLYLINE" record.
#include "model/GPolyline.h"
#include "model/GGroupConversion.h"

#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "tests/model/CurveEditRequests.h"
#include "tests/model/CurveRecordRoundTrip.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

const std::vector<GeoVec3> kCorner = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
// A closed polyline repeats its first vertex at the end, so a square has five entries. kCorner is
// the open counterpart.
const std::vector<GeoVec3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};

void ExpectVertices(const GPolyline& polyline, const std::vector<GeoVec3>& expected) {
    const std::vector<GeoVec3> vertices = polyline.GetVertices();
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_VEC_NEAR(vertices[i], expected[i], 1e-9) << "vertex " << i;
}

std::unique_ptr<GPolyline> RoundTrip(GPolyline& original, std::string* text = nullptr) {
    auto copy = std::make_unique<GPolyline>();
    RecordRoundTrip(original, *copy, GPolyline::kRecordKeyword, text);
    return copy;
}

// Hand-written bodies go through the reader alone, which allows records that the writer would not
// produce, such as a count that does not match the vertices.
std::unique_ptr<GPolyline> ReadBody(const std::string& body) {
    auto polyline = std::make_unique<GPolyline>();
    ReadRecordBody(*polyline, GPolyline::kRecordKeyword, body);
    return polyline;
}

} // namespace

TEST(GPolylineVertices, ThreePointsHaveCountThreeAndNoFourthPoint) {
    GPolyline polyline(kCorner, "p");
    EXPECT_EQ(polyline.VertexCount(), 3);
    EXPECT_EQ(polyline.PointCount(), 3);
    EXPECT_VEC_NEAR(polyline.GetPoint(2), GeoVec3(10, 10, 0), 1e-12);
    // The valid indices are 0 to 2. One past the end and -1 both give the undefined point, so a
    // caller can ask for a neighbour without checking the range first, but must check the answer.
    EXPECT_VEC_NEAR(polyline.GetPoint(3), gUndefinedPoint, 0.0);
    EXPECT_VEC_NEAR(polyline.GetPoint(-1), gUndefinedPoint, 0.0);
    EXPECT_FALSE(polyline.IsClosed());
}

TEST(GPolylineVertices, ClosedSquareRepeatsItsFirstVertex) {
    GPolyline square(kSquare, "s");
    EXPECT_TRUE(square.IsClosed());
    EXPECT_EQ(square.VertexCount(), 5);
    ExpectVertices(square, kSquare);
}

TEST(GPolylineVertices, CollinearVerticesStayVertices) {
    // The middle vertex lies on the straight line between the others. It must survive all the
    // same, since merging the two segments would lose a vertex that can be dragged.
    const std::vector<GeoVec3> straight = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
    GPolyline polyline(straight, "p");
    ExpectVertices(polyline, straight);
}

TEST(GPolylineVertices, GrowingTheCountAddsCopiesOfTheLastVertex) {
    GPolyline polyline(kCorner, "p");
    // The count grows from 3 to 5, and both new vertices sit on (10,10). The segments between them
    // have no length but must be kept, or the count and the vertex indices would no longer agree.
    polyline.SetPointCount(5);
    EXPECT_EQ(polyline.VertexCount(), 5);
    ExpectVertices(polyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}, {10, 10, 0}});
    polyline.SetPoint(4, GeoVec3(0, 10, 0));
    EXPECT_VEC_NEAR(polyline.EndPoint(), GeoVec3(0, 10, 0), 1e-12);
    // Shrinking drops vertices from the end, so the one just moved to (0,10) goes as well and the
    // first two remain untouched.
    polyline.SetPointCount(2);
    ExpectVertices(polyline, {{0, 0, 0}, {10, 0, 0}});
}

TEST(GPolylineVertices, ManyVerticesKeepNoMarksAndCannotBePicked) {
    GPolyline polyline(kCorner, "p");
    // With this many vertices the polyline keeps no mark per vertex. The pick line below goes
    // right through the first segment at (5,0), and the result is still null, so the refusal is
    // not a matter of distance.
    polyline.SetPointCount(5000);
    EXPECT_FALSE(polyline.HasVertexMarks());
    PickHit record;
    record.filterMask = 0x1000;
    EXPECT_EQ(polyline.Pick(GeoGrd(GeoVec3(5, 0, 0), gUnitZ), 1.0, record), nullptr);
}

TEST(GPolylineDrag, VertexZeroOfAClosedSquareCarriesTheLastVertex) {
    GPolyline square(kSquare, "s");
    // Pick marks are the vertex index plus 2, so 2 stands for vertex 0 and 6 for vertex 4. In a
    // closed square these are the same corner, and moving one without the other would open the
    // contour.
    square.SetPickMark(2); // vertex 0
    square.TransformSelected(MoveRequest(GeoVec3(-1, -1, 0)));
    EXPECT_TRUE(square.IsClosed());
    ExpectVertices(square, {{-1, -1, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {-1, -1, 0}});

    square.SetPickMark(6); // the last vertex, the same corner
    // The drag is repeated from the other end: moving the last vertex must carry the first. The
    // shift by (1,1) brings the corner back from (-1,-1) to (0,0).
    square.TransformSelected(MoveRequest(GeoVec3(1, 1, 0)));
    EXPECT_TRUE(square.IsClosed());
    EXPECT_VEC_NEAR(square.StartPoint(), GeoVec3(0, 0, 0), 1e-9);
}

TEST(GPolylineWindow, PartOfTheVerticesMovesOnlyThoseAllMovesTheWhole) {
    GPolyline polyline(kCorner, "p");
    polyline.GetBoxIn(GeoAxesInitIdentity());
    SelectionBox two = SelectionWindow(-1, 11, -1, 1); // (0,0) and (10,0)
    polyline.SelectInRect(two);
    EXPECT_EQ(polyline.SelectionMark(), GPolyline::kPolylinePartlySelected);
    // Alongside the partial selection mark, the polyline notes which vertices were caught. The
    // following move goes by these marks, so vertex 2 stays at (10,10) and the last segment
    // stretches.
    EXPECT_TRUE(polyline.IsVertexMarked(0));
    EXPECT_TRUE(polyline.IsVertexMarked(1));
    EXPECT_FALSE(polyline.IsVertexMarked(2));
    polyline.TransformSelected(MoveRequest(GeoVec3(0, -2, 0)));
    ExpectVertices(polyline, {{0, -2, 0}, {10, -2, 0}, {10, 10, 0}});

    polyline.GetBoxIn(GeoAxesInitIdentity());
    // The window starts at y = -3 because the move before it took two vertices down to y = -2. It
    // has to enclose all three for the whole-object mark to be set.
    SelectionBox all = SelectionWindow(-1, 11, -3, 11);
    polyline.SelectInRect(all);
    EXPECT_EQ(polyline.SelectionMark(), 0xFFFFFFFFu);
    polyline.TransformSelected(MoveRequest(GeoVec3(1, 0, 0)));
    ExpectVertices(polyline, {{1, -2, 0}, {11, -2, 0}, {11, 10, 0}});
}

TEST(GPolylinePick, VertexHitsCarryTheirIndexWhenTheLineIsHit) {
    UiLanguageScope english(1);
    GPolyline polyline(kCorner, "p");
    FakeModelContainer container;
    PickHit record;
    record.container = &container;
    record.filterMask = 0x1000;
    record.pickOptions = kPickOptionControlPoints;
    // Near vertex 1 at (10, 0).
    ASSERT_EQ(polyline.Pick(GeoGrd(GeoVec3(10.2, 0.1, 0), gUnitZ), 1.0, record), &polyline);
    // The pick line passes about 0.22 from vertex 1, well within the tolerance of 1, and the mark
    // is again the index plus 2.
    EXPECT_EQ(polyline.PickMark(), 3);
    EXPECT_EQ(record.infoText, "1.ctrl");
    // The hit point is the vertex itself, not the spot at (10.2, 0.1) where the pick was made, so
    // that snapping gives exact coordinates.
    EXPECT_VEC_NEAR(record.hitPoint, GeoVec3(10, 0, 0), 0.0);
    EXPECT_EQ(record.snapKind, kSnapKindControlPoint);
}

TEST(GPolylineConvert, FourVerticesGiveThreeLinesWithPenAndLayerInItsPlace) {
    FakeModelContainer container;
    GRoot* root = container.LiveRoot();
    auto owned =
        std::make_unique<GPolyline>(std::vector<GeoVec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, "pl");
    GPen pen;
    pen.colour = GColour{10, 20, 30, 1};
    owned->SetPen(pen);
    owned->SetLayer(4);
    // The rigid flag and the name belong to the object as a whole and go to the group, while pen
    // and layer are handed to each line.
    owned->SetFlags(GOF_RIGID, true);
    GPolyline* polyline = static_cast<GPolyline*>(root->InsertOwnedAfter(std::move(owned)));

    GObject* group = GReplaceByGroup(*polyline);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(root->FirstChild(), group);
    EXPECT_EQ(group->Name(), "pl");
    EXPECT_TRUE(group->HasFlag(GOF_RIGID));
    // Neighbouring lines share a corner: line i runs from ends[i] to ends[i + 1], so four vertices
    // make three lines.
    const GeoVec3 ends[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    int index = 0;
    for (GObject* child = group->FirstChild(); child; child = child->Next(), ++index) {
        SCOPED_TRACE(index);
        const auto* line = GObjectAs<GLine>(child);
        ASSERT_NE(line, nullptr);
        EXPECT_VEC_NEAR(line->StartPoint(), ends[index], 1e-12);
        EXPECT_VEC_NEAR(line->EndPoint(), ends[index + 1], 1e-12);
        EXPECT_TRUE(line->Pen().Equals(pen));
        EXPECT_EQ(line->Layer(), 4);
        EXPECT_FALSE(line->Name().empty());
    }
    EXPECT_EQ(index, 3);
}

TEST(GPolylineConvert, FewerThanTwoVerticesOrNoModelChangeNothing) {
    GPolyline single(std::vector<GeoVec3>{{1, 1, 0}}, "one");
    EXPECT_EQ(single.ConvertToGroup(), nullptr);
    // This polyline has enough vertices but belongs to no model, so there is no place where a
    // group could take over. The single vertex above fails earlier, because it gives no line at
    // all.
    GPolyline free(kCorner, "free");
    EXPECT_EQ(GReplaceByGroup(free), nullptr);
}

TEST(GPolylineRecord, ClosedPolylineWritesItsFirstVertexTwiceAndReadsBackClosed) {
    GPolyline square(kSquare, "s");
    square.SetFlags(GOF_RIGID, true);
    std::string text;
    std::unique_ptr<GPolyline> copy = RoundTrip(square, &text);
    // The count of 5 includes the repeated first vertex. The closed state is therefore carried by
    // the vertices themselves and needs no field of its own.
    EXPECT_NE(text.find("     num 5\n     rigid 1\n\t x     0.0000000000  y     0.0000000000\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(copy->IsClosed());
    EXPECT_TRUE(copy->HasFlag(GOF_RIGID));
    ExpectVertices(*copy, kSquare);
}

TEST(GPolylineRecord, LargeClosedPolylineKeepsItsClosingVertex) {
    // More vertices than the 32768 of a fixed buffer, the first repeated at the end.
    std::vector<GeoVec3> ring;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * 3.141592653589793 * i / n;
        ring.emplace_back(100.0 * std::cos(angle), 100.0 * std::sin(angle), 0.0);
    }
    // The loop stops one step short of the full turn, and the closing vertex is a copy of the
    // first. Computing it from the full angle would bring in rounding, and the ends might not
    // match exactly.
    ring.push_back(ring.front());
    GPolyline polyline(ring, "ring");
    ASSERT_TRUE(polyline.IsClosed());
    std::unique_ptr<GPolyline> copy = RoundTrip(polyline);
    EXPECT_EQ(copy->VertexCount(), n + 1);
    EXPECT_TRUE(copy->IsClosed());
}

TEST(GPolylineRecord, CountsFromTheFileOnlyLimitTheVerticesRead) {
    struct Row {
        const char* name;
        std::string body;
        int vertices;
    };
    const Row rows[] = {
        {"num above the vertices read", "num 4000000000\n x 1 y 2\n x 3 y 4\n", 2},
        {"num below the vertices read", "num 1\n x 1 y 2\n x 3 y 4\n", 1},
        {"no num", "x 1 y 2\n x 3 y 4\n", 0},
        {"fig as the rigid flag", "num 2 fig 1\n x 1 y 2\n x 3 y 4\n", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<GPolyline> polyline = ReadBody(row.body);
        EXPECT_EQ(polyline->VertexCount(), row.vertices);
        // A single vertex is a special case: VertexCount reports 1 while GetVertices returns an
        // empty vector, so the two agree only for the other counts in the table.
        EXPECT_EQ(static_cast<int>(polyline->GetVertices().size()), row.vertices == 1 ? 0 : row.vertices);
    }
    // The reader takes fig as well as rigid for the same flag, so records using either word keep
    // it.
    EXPECT_TRUE(ReadBody("num 2 fig 1\n x 1 y 2\n x 3 y 4\n")->HasFlag(GOF_RIGID));
}

TEST(GPolylineContour, ACircleBecomesAClosedPolylineOfItsPieces) {
    GPolyline polyline(kCorner, "p");
    polyline.SetContour(GeoSegMakeCircle(gOrigin, 10.0));
    EXPECT_TRUE(polyline.IsClosed());
    // Vertices have to be placed along the arc, since the two or three points that describe a
    // circle would not give its shape. The next check makes sure the reported count matches the
    // vertices handed out.
    EXPECT_GT(polyline.VertexCount(), 8);
    EXPECT_EQ(polyline.VertexCount(), static_cast<int>(polyline.GetVertices().size()));
    EXPECT_TRUE(polyline.MatchesFilter(0x1000));
}
