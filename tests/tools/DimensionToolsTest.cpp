// The dimension and leader tools driven through the container's mouse entry points: what each
// command makes from the clicks, as one undo step, where it lands.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimNote.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/ProgramOptions.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/DimensionTools.h"
#include "tools/DraftToolCommon.h"
#include "tools/ToolCommands.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The UTF-8 bytes of the degree sign, appended to the bare numbers of the angle table because the
// dimension's text ends with it.
const std::string kDegree = "\xC2\xB0";

// Saves the global option when constructed and puts it back when destroyed, so a test that leaves
// early through an ASSERT still hands the next test the old value.
struct DrawingFolderScope {
    bool saved = gProgramOptions.folder_drawing;
    ~DrawingFolderScope() { gProgramOptions.folder_drawing = saved; }
};

// The member `folder` is constructed before the constructor body runs, so it saves the option's
// earlier value and not the false set here. Setting the option in an initializer ahead of `folder`
// would lose that value.
struct DimToolSession : ToolSession {
    DrawingFolderScope folder;
    DimToolSession() { gProgramOptions.folder_drawing = false; }
    void Line(const GeoVec3& p, const GeoVec3& q) { AddToModel(model, std::make_unique<GLine>(p, q, "l")); }
};

// Both picks hit the one line, so the tool makes a GDimLen instead of a GDimDist. Its text is the
// line's length of 10, not the distance of 4 between the picks at x = 3 and x = 7. The third click
// places the dimension.
TEST(DimDistTool, TheSameLinePickedTwiceGivesTheLengthOfThatLine) {
    DimToolSession s;
    s.Line(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0});
    ASSERT_TRUE(StartToolCommand(s.model, 1160));
    // Taken after the line was added and the command started, so the later comparison counts the
    // tool's own step alone.
    const uint32_t undos = s.model.UndoCount();
    s.driver.Click(3, 0);
    s.driver.Click(7, 0);
    s.driver.Click(5, 8);
    const std::vector<GDimLen*> lengths = FindAll<GDimLen>(s.model);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_TRUE(FindAll<GDimDist>(s.model).empty());
    // The alignment is a set of bits here: the test asks for this one and leaves the others open.
    EXPECT_NE(lengths[0]->GetAlign() & kDimAlignSegmentLength, 0u);
    lengths[0]->UpdateGeometry();
    EXPECT_EQ(lengths[0]->Text().Value(), "10");
    EXPECT_EQ(s.model.UndoCount(), undos + 1);
}

// The picks are shifted by 3 along the lines on purpose: the distance from (10, 0) to (13, 25) is
// about 25.18, so a text of 25 proves that the spacing of the lines is measured and not that of
// the clicked points.
TEST(DimDistTool, TwoParallelLinesGiveTheirSpacingPerpendicularToTheFirst) {
    DimToolSession s;
    s.Line(GeoVec3{0, 0, 0}, GeoVec3{40, 0, 0});
    s.Line(GeoVec3{0, 25, 0}, GeoVec3{40, 25, 0});
    StartToolCommand(s.model, 1160);
    s.driver.Click(10, 0);
    s.driver.Click(13, 25);
    s.driver.Click(20, 12);
    const std::vector<GDimDist*> distances = FindAll<GDimDist>(s.model);
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_EQ(distances[0]->GetAlign(), kDimAlignNormalToFirst);
    distances[0]->UpdateGeometry();
    EXPECT_EQ(distances[0]->Text().Value(), "25");
}

// Keeps the straight segments a preview draws.
class LineRecorder : public QuietRaster {
public:
    std::vector<GeoVec3> directions;
    // The curve is tested first because IsLine is asked only of a segment that has one. Directions
    // are stored with unit length, so a dot product with another unit vector is directly the
    // cosine between them.
    void DrawSegment(const GeoSeg& segment) override {
        if (segment.curve && segment.IsLine())
            directions.push_back(GeoVec3Normalized(segment.EndPoint() - segment.StartPoint()));
    }
};

// A free distance between two points follows the points, also in the preview: a preview that
// left the direction open must not be taken for a vertical one.
TEST(DimDistTool, TheFreePreviewFollowsThePoints) {
    // Two clicks set the points and the move gives the position of the dimension line; the third
    // click never comes, so what is drawn below is the preview and not a finished object.
    DimToolSession s;
    StartToolCommand(s.model, 1160);
    s.driver.Click(0, 0);
    s.driver.Click(20, 10);
    s.driver.MoveTo(5, 15);
    LineRecorder device;
    s.model.View().DispatchOverlay(&device);
    const GeoVec3 along = GeoVec3Normalized(GeoVec3{20, 10, 0});
    bool dimensionLine = false;
    for (const GeoVec3& direction : device.directions) {
        // The points run along (20, 10), so the dimension line has an x part of about 0.89 and
        // lines perpendicular to it one of about 0.45. A vertical segment would show up with x =
        // 0.
        EXPECT_GT(std::fabs(direction.x), 1e-6) << "nothing of the preview is vertical";
        // The outer fabs accepts a segment drawn from either end, since parallel and opposite
        // directions give a dot product of 1 and -1.
        dimensionLine = dimensionLine || std::fabs(std::fabs(GeoVec3Dot(direction, along)) - 1.0) < 1e-9;
    }
    // Also catches an empty preview, for which the loop above would have checked nothing.
    EXPECT_TRUE(dimensionLine);
}

// The first click picks a line, which has no radius. The second is where a radius dimension would
// have been placed; it must neither make one nor leave an undo step.
TEST(DimRadTool, ALineEndsTheToolWithoutADimension) {
    DimToolSession s;
    s.Line(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0});
    StartToolCommand(s.model, 1166);
    const uint32_t undos = s.model.UndoCount();
    s.driver.Click(4, 0);
    s.driver.Click(8, 8);
    EXPECT_TRUE(FindAll<GDimRad>(s.model).empty());
    EXPECT_EQ(s.model.UndoCount(), undos);
}

// Lines take two picks and a placing click, an arc one pick and a placing click. Shift at the
// placing click turns the angle into its reflex: 360 - 90 = 270 and 360 - 30 = 330.
TEST(DimAngTool, AngleTextsOfLinesAndArcs) {
    struct Case {
        const char* what;
        double secondAngle; // of the second line through the origin; none for the arc
        bool arc;
        bool shift;
        const char* value;
    } const cases[] = {
        {"lines at right angles", kPi / 2.0, false, false, "90"},
        {"lines at right angles, reflex", kPi / 2.0, false, true, "270"},
        {"lines at 30 degrees with Shift", kPi / 6.0, false, true, "330"},
        // The legs of the arc's ends at 0 and 270 degrees enclose 90 degrees; only the reflex
        // flag gives the arc's own 270.
        {"arc from 0 to 270 degrees", 0.0, true, false, "90"},
        {"arc from 0 to 270 degrees, reflex", 0.0, true, true, "270"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        DimToolSession s;
        if (row.arc) {
            AddToModel(s.model,
                       std::make_unique<GArc>(GeoSegMakeArc(GeoVec3{0, 0, 0}, 10.0, 0.0, 1.5 * kPi), "a"));
            StartToolCommand(s.model, 1173);
            // The pick at 0.3 rad lies on the arc, away from both of its ends.
            const double a = 0.3;
            s.driver.Click(10.0 * std::cos(a), 10.0 * std::sin(a));
        } else {
            s.Line(GeoVec3{0, 0, 0}, GeoVec3{20, 0, 0});
            // Both lines start at the origin and are 20 long; they are picked at 15, well away
            // from the corner they share.
            const GeoVec3 far = GeoVec3FromAngle(row.secondAngle) * 20.0;
            s.Line(GeoVec3{0, 0, 0}, far);
            StartToolCommand(s.model, 1173);
            s.driver.Click(15, 0);
            s.driver.Click(far.x * 0.75, far.y * 0.75);
        }
        // Lies 8 from the corner on the bisector of the two lines, thus inside the smaller angle
        // even in the reflex rows. The rows at right angles use the same point with and without
        // Shift, so the key decides between 90 and 270, not the side clicked.
        const GeoVec3 text = GeoVec3FromAngle(row.arc ? 0.5 : row.secondAngle / 2.0) * 8.0;
        // Counted after the picks, so the one step expected below comes from the placing click.
        const uint32_t undos = s.model.UndoCount();
        s.model.View().Device()->SetModifierKeys(row.shift ? HeadlessDriver::kShift
                                                           : 0); // as the view sets them
        s.driver.Click(text.x, text.y, row.shift ? HeadlessDriver::kShift : 0);
        // The keys set on the device stay until they are changed, so they are released here before
        // the result is read.
        s.model.View().Device()->SetModifierKeys(0);
        const std::vector<GDimAng*> angles = FindAll<GDimAng>(s.model);
        ASSERT_EQ(angles.size(), 1u);
        angles[0]->UpdateGeometry();
        EXPECT_EQ(angles[0]->Text().Value(), row.value + kDegree);
        EXPECT_EQ(angles[0]->IsReflex(), row.shift);
        EXPECT_EQ(s.model.UndoCount(), undos + 1);
    }
}

// The ends of a full circle coincide, so there are no two legs to enclose an angle. The second
// click stands where the text would have gone.
TEST(DimAngTool, AFullCircleMakesNothing) {
    DimToolSession s;
    AddToModel(s.model, std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), "c"));
    StartToolCommand(s.model, 1173);
    s.driver.Click(0, 10);
    s.driver.Click(3, 3);
    EXPECT_TRUE(FindAll<GDimAng>(s.model).empty());
}

// The fourth click repeats the third and ends the leader without adding a point: four clicks,
// three points. Both ends lie in free space and get a dot.
TEST(RefLineTool, ADoubleClickEndsAFreeLeaderWithDots) {
    DimToolSession s;
    StartToolCommand(s.model, 1176);
    const uint32_t undos = s.model.UndoCount();
    s.driver.Click(0, 0);
    s.driver.Click(10, 5);
    s.driver.Click(20, 5);
    s.driver.Click(20, 5);
    const std::vector<GDimNote*> notes = FindAll<GDimNote>(s.model);
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_EQ(notes[0]->PointCount(), 3);
    EXPECT_EQ(notes[0]->FirstEnd().marker, kLeaderMarkDot);
    EXPECT_EQ(notes[0]->LastEnd().marker, kLeaderMarkDot);
    EXPECT_EQ(s.model.UndoCount(), undos + 1);
}

// The third click hits the line and ends the leader by itself, with no double click. From the
// corner (7, 10) the last stretch runs along (0, -10), perpendicular to the line; from (12, 10) it
// runs along (-5, -10) and gets an arrow instead.
TEST(RefLineTool, EndsOnALineWithATriangleWhereItMeetsItAtRightAngles) {
    struct Case {
        const char* what;
        GeoVec3 corner; // the point before the end on the line y = 0
        int mark;
    } const cases[] = {
        {"at right angles", GeoVec3{7, 10, 0}, kLeaderMarkTriangle},
        {"slanted", GeoVec3{12, 10, 0}, kLeaderMarkArrow},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        DimToolSession s;
        s.Line(GeoVec3{0, 0, 0}, GeoVec3{20, 0, 0});
        StartToolCommand(s.model, 1176);
        s.driver.Click(-20, 30);
        s.driver.Click(row.corner.x, row.corner.y);
        s.driver.Click(7, 0);
        const std::vector<GDimNote*> notes = FindAll<GDimNote>(s.model);
        ASSERT_EQ(notes.size(), 1u);
        ASSERT_EQ(notes[0]->PointCount(), 3);
        EXPECT_EQ(notes[0]->FirstEnd().marker, kLeaderMarkDot);
        EXPECT_EQ(notes[0]->LastEnd().marker, row.mark);
    }
}

// A leader ends after its 30th point: a note of the tool never has more points than its
// selection mask has bits for.
TEST(RefLineTool, EndsAtThirtyPoints) {
    DimToolSession s;
    StartToolCommand(s.model, 1176);
    // The zigzag keeps neighbouring clicks apart, since a click repeated in place would end the
    // leader early. Five clicks come after the limit, so the check below accepts more than one
    // note and looks at the first.
    for (int i = 0; i < 35; ++i)
        s.driver.Click(i, (i % 2) * 3.0);
    const std::vector<GDimNote*> notes = FindAll<GDimNote>(s.model);
    ASSERT_GE(notes.size(), 1u);
    EXPECT_EQ(notes[0]->PointCount(), kRefLineMaxPoints);
}

// The first click gives a baseline from x = -20 to x = 20 and the second the tip. The tip at x =
// 30 is 10 from the right end in x and 50 from the left, so the points run left end, right end,
// tip.
TEST(RefArrowTool, TheTipInFreeSpaceGetsADotAndTheBaselineEndNone) {
    DimToolSession s;
    StartToolCommand(s.model, 1175);
    s.driver.Click(0, 0);
    s.driver.MoveTo(30, 10);
    s.driver.Click(30, 10);
    const std::vector<GDimNote*> notes = FindAll<GDimNote>(s.model);
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_EQ(notes[0]->PointCount(), 3);
    EXPECT_EQ(notes[0]->Points()[0].x, -20.0);
    EXPECT_EQ(notes[0]->Points()[1].x, 20.0) << "the baseline end nearer to the tip leads to it";
    EXPECT_EQ(notes[0]->FirstEnd().marker, kLeaderMarkNone);
    EXPECT_EQ(notes[0]->LastEnd().marker, kLeaderMarkDot);
}

// The session starts with the option off, so it is switched on after construction; the session's
// `folder` member still restores the earlier value.
TEST(DimensionTools, FinishedObjectsLandInTheDraftingGroupWithFolderDrawing) {
    DimToolSession s;
    gProgramOptions.folder_drawing = true;
    StartToolCommand(s.model, 1176);
    s.driver.Click(0, 0);
    s.driver.Click(10, 0);
    // The repeated click ends the leader, which has two points here.
    s.driver.Click(10, 0);
    const std::vector<GDimNote*> notes = FindAll<GDimNote>(s.model);
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_NE(s.model.ActivePlane(), nullptr);
    EXPECT_EQ(notes[0]->Parent(), &s.model.ActivePlane()->DraftGroup());
}

} // namespace
