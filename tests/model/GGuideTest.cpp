// Construction guides: the guide list's duplicate rules, what is output, boxes, copies in fixed
// groups, centre-line handles, the records and a document that holds a guide list.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDocument.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GObjectRecord.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GSelection.h"
#include "tests/model/CurveRecordRoundTrip.h"
#include "tests/model/DocumentTestModel.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/TestTextStream.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// Walks the sibling chain from the first child, so it counts direct children and not what those
// children hold. An empty list gives 0.
int ChildCount(const GList& list) {
    int count = 0;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        ++count;
    return count;
}

// The second guide has another name in each case, so the name plays no part in what counts as a
// duplicate. The centre and the radius decide.
TEST(GGuideList, CircleGuideIsKeptOnceUnlessTheRadiusDiffersByAHundredthOfTheTolerance) {
    struct Case {
        const char* what;
        GeoVec3 secondCentre;
        double radiusOffset; // in units of gTolerance
        int expected;
    };
    // The cases put the radius limit above 0.005 and at or below 0.01 of the tolerance: 0.005
    // leaves one guide, 0.01 gives two. The negative offset shows that a smaller radius counts as
    // different too. The last case keeps the radius and moves the centre by 2e-4, which is two
    // tolerances for a gTolerance of 1e-4.
    const Case cases[] = {
        {"same centre and radius", P(5, 5), 0.0, 1},
        {"radius 0.005 tolerance larger", P(5, 5), 0.005, 1},
        {"radius 0.01 tolerance larger", P(5, 5), 0.01, 2},
        {"radius 0.02 tolerance smaller", P(5, 5), -0.02, 2},
        {"centre moved by two tolerances", P(5, 5 + 2e-4), 0.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh list for each case, so a guide kept by one case cannot be the duplicate in the
        // next.
        GGuideList list;
        EXPECT_NE(list.AddCircle(3.0, P(5, 5), "a"), nullptr);
        // The return value is left unchecked here; the child count below tells whether the second
        // circle was kept.
        list.AddCircle(3.0 + c.radiusOffset * gTolerance, c.secondCentre, "b");
        EXPECT_EQ(ChildCount(list), c.expected);
    }
}

TEST(GGuideList, PointGuideAtAnOccupiedPlaceAddsNothingAndPointsSpanTheReach) {
    GGuideList list;
    GObject* first = list.AddPoint(P(1, 2), "p");
    // Asserted rather than expected, because first is dereferenced at the end of the test.
    ASSERT_NE(first, nullptr);
    // Half a tolerance apart counts as the same place even under a new name. Null is how the list
    // reports that it added nothing.
    EXPECT_EQ(list.AddPoint(P(1, 2 + 0.5 * gTolerance), "q"), nullptr);
    EXPECT_NE(list.AddPoint(P(1, 3), "r"), nullptr);
    EXPECT_EQ(ChildCount(list), 2);
    // The point lies at x = 1, yet its box runs out to kGuideReach, so a box test treats a point
    // guide as large as the guide lines. The constant is narrowed to float for the comparison.
    EXPECT_FLOAT_EQ(first->GetCachedBox().xmax, static_cast<float>(kGuideReach));
}

TEST(GGuideList, StraightAndLineGuidesAreAppendedInOrder) {
    GGuideList list;
    list.AddStraight(P(0, 0), gUnitX, "s");
    list.AddLine(P(0, 0), P(1, 1), "l");
    // The two guides differ in class, so finding the straight one first and the line last proves
    // the order of insertion.
    ASSERT_NE(GObjectAs<GStraight>(list.FirstChild()), nullptr);
    ASSERT_NE(GObjectAs<GLine>(list.LastChild()), nullptr);
    const auto* straight = GObjectAs<GStraight>(list.FirstChild());
    // The guide reaches kGuideReach to either side of its point.
    EXPECT_NEAR(straight->GetContour().Length(), 2.0 * kGuideReach, 1e-6);
    // The middle of the contour is the point the guide was given, and its start is on the side
    // opposite to the direction: for gUnitX that is x = -kGuideReach.
    EXPECT_TRUE(GeoVec3Equal(straight->GetContour().MidPoint(), P(0, 0)));
    EXPECT_TRUE(GeoVec3Equal(straight->StartPoint(), P(-kGuideReach, 0)));
}

// Output and screen drawing are separate paths: OutputMarked leaves out straight and circle
// guides, while Draw shows all three kinds.
TEST(GGuide, StraightAndCircleGuidesAreNotOutputButCentreLinesAre) {
    GStraight straight(P(0, 0), gUnitX, "s");
    GCircle circle(P(0, 0), 5.0, "c");
    GCenter centre(P(0, 0), P(10, 0), "m");
    struct Case {
        const char* what;
        GObject* object;
        bool output;
    };
    const Case cases[] = {
        {"straight", &straight, false}, {"circle", &circle, false}, {"centre line", &centre, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDevice device;
        c.object->OutputMarked(device);
        EXPECT_EQ(device.Count(CallKind::LineTo) > 0, c.output);
        // A second device is used so that lines recorded by OutputMarked cannot make the check on
        // Draw pass.
        RecordingDevice shown;
        c.object->Draw(shown);
        EXPECT_GT(shown.Count(CallKind::LineTo), 0);
    }
}

// The guide is the diagonal through (100, 100), which does not pass through (30, -20). The
// expected box is still one unit to each side of the frame origin, 29 to 31 and -21 to -19, so
// GetBoxIn depends on the frame and not on where the guide runs.
TEST(GGuide, StraightGuideBoxIsTheSmallSquareAboutTheFrameOrigin) {
    GStraight straight(P(100, 100), P(1, 1), "s");
    GeoAxes frame = GeoAxesInitAt(GeoVec3{30, -20, 0});
    const GBox2 box = straight.GetBoxIn(frame);
    EXPECT_FLOAT_EQ(box.xmin, 29.0f);
    EXPECT_FLOAT_EQ(box.xmax, 31.0f);
    EXPECT_FLOAT_EQ(box.ymin, -21.0f);
    EXPECT_FLOAT_EQ(box.ymax, -19.0f);
    // The cached box is a different one: it spans the reach, and asking for the box in a frame
    // does not replace it.
    EXPECT_FLOAT_EQ(straight.GetCachedBox().xmax, static_cast<float>(kGuideReach));
}

// The box is centre plus or minus radius: 10 - 4 = 6 on the left and 20 + 4 = 24 at the top. It is
// there right after construction, before any draw.
TEST(GGuide, CircleBoxAndBoldCentreMarker) {
    GCircle circle(P(10, 20), 4.0, "c");
    EXPECT_FLOAT_EQ(circle.GetCachedBox().xmin, 6.0f);
    EXPECT_FLOAT_EQ(circle.GetCachedBox().ymax, 24.0f);
    RecordingDevice plain;
    circle.Draw(plain);
    EXPECT_EQ(plain.Count(CallKind::PointMark), 0);
    circle.SetDrawMode(GDrawMode::DRAW_BOLD);
    RecordingDevice bold;
    circle.Draw(bold);
    // Must hold before the next line, which takes the front of the recorded marks.
    ASSERT_GE(bold.Count(CallKind::PointMark), 1);
    const GeoVec3 mark = bold.Of(CallKind::PointMark).front()->point;
    EXPECT_NEAR(mark.x, 10.0, 1e-9);
    EXPECT_NEAR(mark.y, 20.0, 1e-9);
}

// The plane owns the group and the two guides put into it, and the group owns the circle, so the
// raw pointers stay good as long as plane lives.
TEST(GGuide, CopyInAFixedGroupOrForeignPlaneIsFixed) {
    GPlane plane(GeoAxes{}, "plane");
    auto* inPlane =
        static_cast<GStraight*>(plane.InsertOwnedAfter(std::make_unique<GStraight>(P(0, 0), gUnitX, "a")));
    auto* group = static_cast<GGroup*>(plane.InsertOwnedAfter(std::make_unique<GGroup>("g")));
    // The flag is set on the group alone. The circle inside is not flagged, so a fixed copy shows
    // that Clone looks at the container.
    group->SetFlags(GOF_FIXED, true);
    auto* inFixedGroup =
        static_cast<GCircle*>(group->InsertOwnedAfter(std::make_unique<GCircle>(P(0, 0), 2.0, "b")));
    auto* foreign =
        static_cast<GCenter*>(plane.InsertOwnedAfter(std::make_unique<GCenter>(P(0, 0), P(1, 0), "c")));
    foreign->SetFlags(GOF_FOREIGN_PLANE, true);

    // An ordinary guide in an unfixed plane gives an unfixed copy. This is the control for the two
    // cases below.
    EXPECT_FALSE(inPlane->Clone()->HasFlag(GOF_FIXED));
    EXPECT_TRUE(inFixedGroup->Clone()->HasFlag(GOF_FIXED));
    // Here no container is fixed; the foreign plane flag on the guide itself is enough.
    EXPECT_TRUE(foreign->Clone()->HasFlag(GOF_FIXED));
    // The circle's copy has its box again.
    EXPECT_FLOAT_EQ(inFixedGroup->Clone()->GetCachedBox().xmax, 2.0f);
}

// The pick mark works as bits: 1 is the start, 2 the end, and 3 both. The move by (1, 1) reaches
// the marked ends alone, so mark 2 takes (10, 0) to (11, 1) and leaves (0, 0) in place.
TEST(GGuide, CentreLineHandleDragMovesOneEndOrTheWholeLine) {
    struct Case {
        const char* what;
        int32_t pickMark;
        GeoVec3 start;
        GeoVec3 end;
    };
    const Case cases[] = {
        {"start handle", 1, P(1, 1), P(10, 0)},
        {"end handle", 2, P(0, 0), P(11, 1)},
        {"both handles", 3, P(1, 1), P(11, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GCenter centre(P(0, 0), P(10, 0), "m");
        // Has to be set before TransformSelected, which reads it to decide which ends move.
        centre.SetPickMark(c.pickMark);
        TransformRequest request;
        request.kind = GDragMode::Move;
        request.moveVector = P(1, 1);
        centre.TransformSelected(request);
        EXPECT_TRUE(GeoVec3Equal(centre.StartPoint(), c.start));
        EXPECT_TRUE(GeoVec3Equal(centre.EndPoint(), c.end));
    }
}

TEST(GGuide, GuidePenDarkensLightensOrTakesTheViewColours) {
    // The expected selected and dimmed colours come from the current style, so the test does not
    // depend on their actual values.
    const DrawStyle& style = CurrentDrawStyle();
    const GColour own{200, 100, 50, 255};
    struct Case {
        const char* what;
        GDrawMode mode;
        uint32_t selection;
        bool activePlane;
        GColour expected;
    };
    // Bold halves each channel: 200, 100, 50 become 100, 50, 25. Faded goes two thirds of the way
    // to white, rounded down: 200 + 2 * 55 / 3 gives 236, 100 gives 203 and 50 gives 186. In
    // normal mode a selection mark wins over the guide's own colour, even on the active plane.
    const Case cases[] = {
        {"bold halves the colour", GDrawMode::DRAW_BOLD, 0, true, GColour{100, 50, 25, 255}},
        {"faded lightens", GDrawMode::DRAW_FADED, 0, true, GColour{236, 203, 186, 255}},
        {"selected handle", GDrawMode::DRAW_NORMAL, 1, true, style.selectedColour},
        {"active plane keeps its colour", GDrawMode::DRAW_NORMAL, 0, true, own},
        {"outside the active plane dimmed", GDrawMode::DRAW_NORMAL, 0, false, style.dimmedColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GCenter centre(P(0, 0), P(1, 0), "m");
        centre.SetColour(own);
        centre.SetDrawMode(c.mode);
        centre.SetSelectionMark(c.selection);
        centre.SetFlags(GOF_ACTIVE_PLANE, c.activePlane);
        const GPen pen = centre.GetEffectivePen();
        EXPECT_EQ(pen.colour.r, c.expected.r);
        EXPECT_EQ(pen.colour.g, c.expected.g);
        EXPECT_EQ(pen.colour.b, c.expected.b);
        // In all five cases the pen comes without a fill flag. Alpha is not compared.
        EXPECT_EQ(pen.fill.flag, 0);
    }
}

// The pick line runs along z through (5, 0), which is on the guide, so distance cannot be the
// reason for the miss. The wanted snap kinds are, and the pick mark stays at kPickNone.
TEST(GGuide, StraightGuidePicksOnlyWhenSnapKindsAreWanted) {
    GStraight straight(P(0, 0), gUnitX, "s");
    PickHit record;
    record.wantedSnaps = 0x10000; // none of the straight guide's kinds
    EXPECT_EQ(straight.Pick(GeoGrd(P(5, 0), gUnitZ), 1.0, record), nullptr);
    EXPECT_EQ(straight.PickMark(), kPickNone);
}

// The start at x = 0 is bit 1 and the end at x = 10 is bit 2. A window up to x = 5 holds the start
// alone, one up to 20 holds both and gives 1 + 2 = 3. With xmax = -5, left of xmin = -1, no point
// can be inside.
TEST(GGuide, CentreLineWindowMarksTheEndsInside) {
    struct Case {
        const char* what;
        float xmax;
        uint32_t bits;
    };
    for (const Case c :
         {Case{"start only", 5.0f, 1u}, Case{"both ends", 20.0f, 3u}, Case{"none", -5.0f, 0u}}) {
        SCOPED_TRACE(c.what);
        GCenter centre(P(0, 0), P(10, 0), "m");
        GSelectListBase list;
        SelectionBox box;
        // The box points at the local list, so list has to outlive the SelectInRect call.
        box.list = &list;
        box.window.xmin = -1.0f;
        box.window.xmax = c.xmax;
        box.window.ymin = -1.0f;
        box.window.ymax = 1.0f;
        centre.SelectInRect(box);
        EXPECT_EQ(centre.SelectedBits(), c.bits);
        list.DeleteAll();
    }
}

// A circle guide is closed, but it encloses no region as an ordinary closed outline might.
TEST(GGuide, GuidesHaveNoRegion) {
    GCircle circle(P(0, 0), 5.0, "c");
    EXPECT_EQ(circle.GetRegion().Count(), 0u);
    // The guide still has its outline: the whole circle of radius 5.
    EXPECT_NEAR(GCircle(P(0, 0), 5.0, "d").GetContour().Length(), 10.0 * std::numbers::pi, 1e-9);
}

// The objects read into start with other values than those written, so a field the reader skipped
// would show up as a mismatch.
TEST(GGuideRecords, StraightCentreAndCircleRoundTrip) {
    // The direction (3, 4) has length 5, so the guide is built from a direction that is not a unit
    // vector.
    GStraight straight(P(2, 3), P(3, 4), "s");
    GStraight straightRead(P(0, 0), gUnitX, "");
    std::string text;
    RecordRoundTrip(straight, straightRead, "STRAIGHT", &text);
    EXPECT_NE(text.find("#STRAIGHT"), std::string::npos);
    EXPECT_TRUE(GeoVec3Equal(straightRead.StartPoint(), straight.StartPoint()));
    EXPECT_TRUE(GeoVec3Equal(straightRead.EndPoint(), straight.EndPoint()));
    // The contour's parameter starts at 0 after reading.
    EXPECT_DOUBLE_EQ(straightRead.GetContour().t0, 0.0);
    EXPECT_EQ(straightRead.Name(), "s");

    GCenter centre(P(-1, 2), P(7, 9), "m");
    GCenter centreRead(P(0, 0), P(0, 0), "");
    RecordRoundTrip(centre, centreRead, "CENTER");
    EXPECT_TRUE(GeoVec3Equal(centreRead.StartPoint(), P(-1, 2)));
    EXPECT_TRUE(GeoVec3Equal(centreRead.EndPoint(), P(7, 9)));

    GCircle circle(P(12.5, -3), 7.25, "c");
    GCircle circleRead(P(0, 0), 1.0, "");
    RecordRoundTrip(circle, circleRead, "CIRCLE", &text);
    // Pins the exact text of the record, with ten decimals and padded columns. A change of the
    // number format breaks this line even when the values still read back.
    EXPECT_NE(text.find("      cx    12.5000000000 cy    -3.0000000000 rad     7.2500000000\n"),
              std::string::npos);
    EXPECT_TRUE(GeoVec3Equal(circleRead.Centre(), P(12.5, -3)));
    EXPECT_NEAR(circleRead.Radius(), 7.25, 1e-9);
    EXPECT_TRUE(circleRead.IsClosed());
    // The box follows the values read: 12.5 + 7.25 = 19.75. The box of the circle before reading
    // ended at 1.
    EXPECT_FLOAT_EQ(circleRead.GetCachedBox().xmax, 19.75f);
}

// In this compact form the body is one line: centre x, centre y, radius, then the frozen value.
// Both 0 and 1 must be accepted, and neither may set GOF_FIXED.
TEST(GGuideRecords, CompactCircleIgnoresItsFrozenValue) {
    for (int frozen : {0, 1}) {
        SCOPED_TRACE(frozen);
        GCircle circle(P(0, 0), 1.0, "");
        {
            // The version holds for this block, so it covers the read and not the checks that
            // follow.
            const FileVersionScope version(1);
            ReadRecordBody(circle, "CIRCLE", "\t3.0 4.0 2.5 " + std::to_string(frozen) + "\n");
        }
        EXPECT_TRUE(GeoVec3Equal(circle.Centre(), P(3, 4)));
        EXPECT_NEAR(circle.Radius(), 2.5, 1e-9);
        EXPECT_FALSE(circle.HasFlag(GOF_FIXED));
    }
}

// A document whose plane holds a guide list (with guides inside) and stored guides: the list is
// left out, the plane's block stays whole, and the stored guides come back as their classes.
TEST(GGuideRecords, DocumentLeavesTheGuideListOutAndReadsStoredGuides) {
    TestDocumentModel model;
    GPlane* plane = model.BasePlane();
    auto* guides = static_cast<GGuideList*>(plane->InsertOwnedBefore(std::make_unique<GGuideList>()));
    guides->AddStraight(P(0, 0), gUnitX, "X");
    guides->AddCircle(2.0, P(1, 1), "auto");
    plane->InsertOwnedAfter(std::make_unique<GStraight>(P(1, 1), gUnitY, "kept straight"));
    plane->InsertOwnedAfter(std::make_unique<GCircle>(P(4, 4), 3.0, "kept circle"));
    plane->InsertOwnedAfter(std::make_unique<GCenter>(P(0, 0), P(5, 0), "kept centre"));
    // An ordinary line behind the guides. That it comes back shows the reader got past the guide
    // records without losing its place.
    plane->InsertOwnedAfter(std::make_unique<GLine>(P(0, 0), P(1, 0), "after"));

    TestTextStream out;
    EXPECT_TRUE(GWriteDocument(model, out.get()).IsComplete());
    const std::string text = out.Contents();
    // The quotes are part of the search, so it looks for the name as a record writes it and not
    // for the bare word.
    EXPECT_EQ(text.find("\"auto\""), std::string::npos);

    TestDocumentModel read;
    TestTextStream in(text);
    const GDocumentRead result = GReadDocument(read, in.get(), "read");
    EXPECT_TRUE(result.IsComplete()) << result.problem;
    GPlane* readPlane = read.BasePlane();
    ASSERT_NE(readPlane, nullptr);
    std::vector<std::string> names;
    // Collects the direct children in order and checks that no guide list is among them. The exact
    // comparison below therefore catches a lost, added or reordered child.
    for (GObject* child = readPlane->FirstChild(); child; child = child->Next()) {
        names.push_back(child->Name());
        EXPECT_EQ(GObjectAs<GGuideList>(child), nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"kept straight", "kept circle", "kept centre", "after"}));
    // Names alone would also match if a guide came back as another class, so the class is checked
    // too.
    EXPECT_NE(GObjectAs<GStraight>(readPlane->FindByName("kept straight")), nullptr);
    EXPECT_NE(GObjectAs<GCircle>(readPlane->FindByName("kept circle")), nullptr);
    EXPECT_NE(GObjectAs<GCenter>(readPlane->FindByName("kept centre")), nullptr);
}

} // namespace
