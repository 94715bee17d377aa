// The milling set in the drawing and in the model: its marker on screen and in print, the reset
// of its cutting data from the tool library, and how it reaches the objects behind its links.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPlane.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/model/RecordingDevice.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/GCodeArcs.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

// A closed rectangle drawn as a unit group of four lines.
std::unique_ptr<GGroup> RectangleGroup(std::string_view name, double x0, double y0, double x1, double y1) {
    auto group = std::make_unique<GGroup>(name);
    group->NewId(false);
    group->SetFlags(GOF_UNIT, true);
    const GeoVec3 corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    // The index wraps with % 4, so the fourth line runs from corner 3 back to corner 0 and closes
    // the rectangle.
    for (int i = 0; i < 4; ++i)
        group->InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"))
            ->NewId(false);
    return group;
}

// Gives the checks an outline built apart from the drawn group. The orientation is forced before
// GeoBer takes a copy, so it does not depend on the direction the factory chooses.
GeoBer RectangleRegion(double x0, double y0, double x1, double y1) {
    GeoSeg outline = GeoSegMakeRectangle({x0, y0, 0}, {x1, y1, 0});
    outline.MakeCounterClockwise();
    return GeoBer(outline);
}

} // namespace

TEST(GCNCMillMarker, StandsUprightOnItsTipAtTheSetsPosition) {
    ProgramOptionsScope options;
    gProgramOptions.preview = false;
    GCNCMill set("mill");
    set.position = {10, 20, 0};
    set.direction = {0, 1, 0}; // the marker ignores the direction
    RecordingDevice device;
    set.Draw(device);
    // Positions below are marker units times s added to the set's position, so point (1, 6) lands
    // at (10 + s, 20 + 6 * s).
    const double s = 0.7 * device.GetMarkUnit();
    const std::vector<DrawnLine> lines = device.Lines();
    ASSERT_EQ(device.Count(CallKind::MoveTo), 4) << "four polylines";
    // The four polylines have 10, 4, 7 and 2 pieces, 23 lines in all.
    ASSERT_EQ(lines.size(), 10u + 4u + 7u + 2u);
    EXPECT_VEC_NEAR(lines.front().from, GeoVec3(10, 20, 0), 1e-12) << "the tip stands on the position";
    // Point 6 of the shank, (1, 6), ends the sixth piece.
    EXPECT_VEC_NEAR(lines[5].to, GeoVec3(10 + s, 20 + 6 * s, 0), 1e-12);
    // The set was constructed before the device existed, so a scale that follows the device's mark
    // unit must have been stored by Draw.
    EXPECT_DOUBLE_EQ(set.scale, s);
}

TEST(GCNCMillMarker, AppearsInPrintOnlyWithCamSymbols) {
    ProgramOptionsScope options;
    gProgramOptions.preview = false;
    struct Case {
        bool printCam;
        bool output; // drawn through Output (print, export) instead of the screen's Draw
        // The one combination that hides the marker is output without print_CAM; Draw shows it
        // with either setting.
        bool marker;
    } const cases[] = {{false, false, true}, {true, false, true}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "print_CAM " << c.printCam << " output " << c.output);
        gProgramOptions.print_CAM = c.printCam;
        GCNCMill set("mill");
        set.position = {0, 0, 0};
        RecordingDevice device;
        if (c.output)
            set.OutputMarked(device);
        else
            set.Draw(device);
        // Two checks are needed because a hidden marker means no polyline at all. With a count of
        // 2 and marker false, this line would pass and the next would fail.
        EXPECT_EQ(device.Count(CallKind::MoveTo) == 4, c.marker);
        EXPECT_EQ(device.Count(CallKind::MoveTo) == 0, !c.marker);
    }
}

TEST(GCNCMillNotify, ResetOfTheCuttingParametersReadsTheToolLibraryForTheModelsMaterial) {
    TechnologyScope technology;
    gToolTable.AddTool();
    CNCTool& tool = gToolTable.tools.back();
    tool.name = "Mill6";
    tool.number = 3;
    tool.typ = CNCToolEndMill;
    tool.D = 6.0;
    // The two feeds differ from each other and from the 10.0 set below, so the value found after a
    // reset tells which source it came from.
    for (const auto& [material, feed] : {std::pair{"Wood", 30.0}, std::pair{"Aluminium", 8.0}}) {
        CNCCuttingEntry entry;
        entry.name = material;
        entry.rough.feed_xy = feed;
        tool.SetMaterialEntry(entry);
    }

    GCNCKernova model;
    model.SetMaterial("Aluminium");
    GCNCMill* set = &AddMill6Set(*model.BasePlane(), "mill", CNCPathOutside, 2.0, 2.0);
    set->NewId(false);
    set->params.roughTool.feedxy = 10.0;

    GNotification other{GNotifyCode::NOTIFY_DRAFT_STYLE, 0, 0, nullptr};
    set->Notify(other);
    EXPECT_DOUBLE_EQ(set->params.roughTool.feedxy, 10.0) << "other notifications leave the values";

    GNotification reset{GNotifyCode::NOTIFY_RESET_CUT_PARAMS, 0, 0, nullptr};
    set->Notify(reset);
    EXPECT_DOUBLE_EQ(set->params.roughTool.feedxy, 8.0);
    // Changing the material between two resets shows that it is looked up again at each one: the
    // feed goes from 8 to 30 with the same notification object.
    model.SetMaterial("Wood");
    set->Notify(reset);
    EXPECT_DOUBLE_EQ(set->params.roughTool.feedxy, 30.0);

    // A plain list has no model above it, so no material can be found. The 10.0 expected here is
    // not assigned in this test; it is the rough feed that AddMill6Set starts with.
    GList holder;
    GCNCMill& loose = AddMill6Set(holder, "loose", CNCPathOutside, 2.0, 2.0);
    loose.Notify(reset);
    EXPECT_DOUBLE_EQ(loose.params.roughTool.feedxy, 10.0) << "a set outside a CNC model has no material";
}

// Provides a model with one milling set on its base plane. The tool position lives outside the
// model, so it is reset before and after each test to keep one test's end position out of the
// next.
class MillLinks : public ::testing::Test {
protected:
    MillLinks() {
        SetInterpreterProgramTexts();
        GCNCResetToolPosition();
        set = &AddMill6Set(*model.BasePlane(), "mill", CNCPathOutside, 2.0, 2.0);
        set->NewId(false);
    }
    ~MillLinks() override { GCNCResetToolPosition(); }

    // GenerateCode has to run before AssembleProgram. The check is an EXPECT because gtest's
    // ASSERT macros need a function returning void; after a failure the caller still gets whatever
    // text there is.
    std::string Program() {
        model.GenerateCode();
        std::string text;
        EXPECT_TRUE(model.AssembleProgram(text).has_value());
        return text;
    }

    // Declared before the model, so it is constructed first and destroyed last, and the model
    // lives entirely within it.
    CodeListScope scope;
    GCNCKernova model;
    // Not an owner: the constructor points it at the set placed in the base plane's list.
    GCNCMill* set = nullptr;
};

TEST_F(MillLinks, ALinkToAPlainGroupMachinesEachMemberUnderItsOwnName) {
    auto parts = std::make_unique<GGroup>("parts");
    parts->NewId(false);
    parts->InsertOwnedAfter(RectangleGroup("left", 0, 0, 20, 10));
    parts->InsertOwnedAfter(RectangleGroup("right", 40, 0, 60, 10), parts->LastChild());
    GObject* group = model.BasePlane()->InsertOwnedAfter(std::move(parts));
    // A link to a link to the group: the chain is followed to its end.
    GObject* first = set->InsertOwnedAfter(GLinkMakeTo(*group));
    // The second link is made while the first still hangs under the set. The first then moves to
    // the base plane, which leaves the chain set, second, first, parts. Unlink returns the
    // ownership that InsertOwnedAfter takes over.
    auto second = GLinkMakeTo(*first);
    model.BasePlane()->InsertOwnedAfter(set->Unlink(first));
    set->InsertOwnedAfter(std::move(second));

    const std::string text = Program();
    EXPECT_NE(text.find("mill.left"), std::string::npos) << text;
    EXPECT_NE(text.find("mill.right"), std::string::npos) << text;
    // Tool 3 has diameter 6, hence the radius 3.0 passed to the contour checks below.
    const Rs274Tool tools[] = {{3, 6.0}};
    EXPECT_TRUE(RFormArcsWithin(text));
    const Rs274Run run = RunRs274(text, tools);
    ASSERT_TRUE(Rs274Accepted(run)) << text;
    GeoBer both = RectangleRegion(0, 0, 20, 10);
    // One region with two outlines lets both rectangles be checked against the same run.
    both.segments.push_back(RectangleRegion(40, 0, 60, 10).segments.front());
    EXPECT_TRUE(ToolCentreClearOf(run.moves, both, 3.0, 0.0));
    EXPECT_TRUE(FeedsAlongContour(run.moves, both, 3.0, 0.0));
    bool cutLeft = false;
    bool cutRight = false;
    // Counts feed moves that end at about z = -2, with 0.001 of tolerance. Cutting outside with
    // radius 3 reaches x = 23 at the left part and starts at x = 37 at the right one, so x = 30
    // separates them.
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || move.to.z > -1.999)
            continue;
        (move.to.x < 30.0 ? cutLeft : cutRight) = true;
    }
    EXPECT_TRUE(cutLeft && cutRight) << text;
}

TEST_F(MillLinks, ADanglingLinkMachinesNothing) {
    GObject* part = model.BasePlane()->InsertOwnedAfter(RectangleGroup("part", 0, 0, 20, 10));
    set->InsertOwnedAfter(GLinkMakeTo(*part));
    // The removed part stays alive in this pointer until the test ends, so the link's target still
    // exists but no longer belongs to the model.
    const std::unique_ptr<GObject> removed = model.BasePlane()->Unlink(part);
    const std::string text = Program();
    const Rs274Tool tools[] = {{3, 6.0}};
    EXPECT_TRUE(RFormArcsWithin(text));
    const Rs274Run run = RunRs274(text, tools);
    ASSERT_TRUE(Rs274Accepted(run)) << text;
    // The program must still be accepted, but no move, rapid or feed, may end below z = 0, the
    // plane the part was drawn on.
    for (const Rs274Move& move : run.moves)
        EXPECT_GE(move.to.z, 0.0) << text;
}
