// The rotate, scale, mirror and mirrored-copy tools driven through the container's mouse entry
// points.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "shapes/GOpMirror.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/BooleanTools.h"
#include "tools/ToolCommands.h"
#include "tools/TransformTools.h"

namespace {

// Runs the transform tools by command number with simulated clicks and drags, then checks the
// resulting geometry, selection, flags, guides and prompts. Rotate and scale take a centre first
// and then a drag, while the mirror tools take an axis, either a clicked line or two points, and
// then the selection or a clicked object. With the parametric switch on, the mirror commands 1281
// and 1283 are expected to wrap the object in an operator instead of changing it. Coordinates are
// chosen so that each click hits exactly one thing or nothing, because the pick size is only 0.01.
constexpr double kClose = 1e-6;

struct TransformSession : ::testing::Test {
    // Read before the test body runs, so it holds the value the destructor puts back. The switch
    // is global and would otherwise leak into later tests.
    bool parametric = gOperatorsParametric;
    ToolSession session;
    // The references are shorthand for the session's members, so the session has to be declared
    // before them.
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;

    // Restoring in the destructor also covers a test that an ASSERT ends early.
    ~TransformSession() override { gOperatorsParametric = parametric; }
    GObject* Add(std::unique_ptr<GObject> object) { return AddToModel(model, std::move(object)); }
    // The radius is 1, so a circle centred at (5, 0) spans x from 4 to 6 and stays clear of clicks
    // on the axis x = 0. Its outline can be picked at (6, 0).
    GObject* AddCircle(const GeoVec3& centre, const char* name) {
        return Add(std::make_unique<GArc>(GeoSegMakeCircle(centre, 1.0), name));
    }
    // The model is active only while the selection is made; the activation ends with this
    // function, before a tool is started.
    void Select(GObject* object) {
        GKernovaActivation active(model);
        model.SelectObject(object, 1);
    }
    // Leaves out guides and the pieces of form objects, so the count is that of the circles
    // themselves. The centres come in the order the search finds the arcs, and the tests expect
    // the original before its copy.
    std::vector<GeoVec3> CircleCentres() {
        std::vector<GeoVec3> centres;
        for (GArc* arc : FindDrawn<GArc>(model))
            centres.push_back(arc->GetContour().Center());
        return centres;
    }
};

// The selected point starts at (10, 0) with the centre at the origin. Releasing at (0, 10) turns
// it by 90 degrees, and releasing at (25, 0) scales it by 25 / 10 = 2.5. In both rows the point
// must land exactly where the button was released.
TEST_F(TransformSession, RotateAndScaleTurnAndScaleWhatIsDraggedAboutTheClickedPoint) {
    struct Case {
        const char* why;
        int command;
        GeoVec3 release;
        double field;
    } const cases[] = {{"rotate a quarter turn", 1128, {0, 10, 0}, 90.0},
                       {"scale by 2.5", 1129, {25, 0, 0}, 2.5}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // Each row gets its own model and driver, so the point moved by the first row is not there
        // in the second.
        ToolSession local;
        GObject* point = AddToModel(local.model, std::make_unique<GPoint>(GeoVec3{10, 0, 0}, "P"));
        {
            GKernovaActivation active(local.model);
            local.model.SelectObject(point, 1);
        }
        ASSERT_TRUE(StartToolCommand(local.model, row.command));
        local.driver.Click(0, 0); // the centre
        EXPECT_VEC_NEAR(local.model.View().DragBasePoint(), (GeoVec3{0, 0, 0}), kClose);
        local.driver.Press(10, 0);
        local.driver.DragTo(row.release.x, row.release.y);
        // Read while the button is still down: the first value field follows the drag, in degrees
        // for the rotation and as a plain factor for the scale.
        EXPECT_NEAR(local.model.View().CurrentToolValues().value[0], row.field, 1e-6);
        local.driver.Release(row.release.x, row.release.y);
        const std::vector<GPoint*> points = FindAll<GPoint>(local.model);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_VEC_NEAR(points[0]->GetPoint(), row.release, kClose);
    }
}

// One click on the line is enough to give the axis, and since the circle is already selected it is
// mirrored at once. A single circle at (-5, 0) shows that it was moved and not copied.
TEST_F(TransformSession, MirrorAboutAClickedLineMovesTheSelection) {
    GObject* circle = AddCircle({5, 0, 0}, "C");
    Add(std::make_unique<GLine>(GeoVec3{0, -10, 0}, GeoVec3{0, 10, 0}, "axis"));
    Select(circle);
    ASSERT_TRUE(StartToolCommand(model, 1130));
    driver.Click(0, 3);
    const std::vector<GeoVec3> centres = CircleCentres();
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_VEC_NEAR(centres[0], (GeoVec3{-5, 0, 0}), kClose);
}

TEST_F(TransformSession, AMirroredCopyLeavesTheOriginalAndSelectsTheCopy) {
    GObject* circle = AddCircle({5, 0, 0}, "C");
    Add(std::make_unique<GLine>(GeoVec3{0, -10, 0}, GeoVec3{0, 10, 0}, "axis"));
    Select(circle);
    ASSERT_TRUE(StartToolCommand(model, 1131));
    driver.Click(0, 3);
    const std::vector<GeoVec3> centres = CircleCentres();
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_VEC_NEAR(centres[0], (GeoVec3{5, 0, 0}), kClose);
    EXPECT_VEC_NEAR(centres[1], (GeoVec3{-5, 0, 0}), kClose);
    // The original must drop out of the selection although it was selected when the tool started;
    // what is selected now can only be the copy or something else new.
    EXPECT_FALSE(model.IsSelected(circle));
    EXPECT_TRUE(model.SelectionNotEmpty());
}

TEST_F(TransformSession, AMirroredCopyOfAFixedObjectByTwoPointsIsFixedAgain) {
    GObject* circle = AddCircle({5, 0, 0}, "C");
    // The flag must neither stop the copy from being mirrored nor get lost on it, so both the new
    // centre and the flag are checked below.
    circle->SetFlags(GOF_FIXED, true);
    ASSERT_TRUE(StartToolCommand(model, 1131));
    driver.Click(0, -10); // two axis points on empty space
    driver.Click(0, 10);
    // Nothing is selected here, so the tool needs a third click to learn which object to copy. The
    // point lies on the outline, at centre 5 plus radius 1.
    driver.Click(6, 0); // the circle
    std::vector<GArc*> arcs = FindDrawn<GArc>(model);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_VEC_NEAR(arcs[1]->GetContour().Center(), (GeoVec3{-5, 0, 0}), kClose);
    EXPECT_TRUE(arcs[1]->HasFlag(GOF_FIXED));
    EXPECT_VEC_NEAR(arcs[0]->GetContour().Center(), (GeoVec3{5, 0, 0}), kClose);
}

TEST_F(TransformSession, InFormObjectModeAClickedOutlineGoesIntoAMirrorOperatorInItsPlace) {
    gOperatorsParametric = true;
    GObject* square = Add(std::make_unique<GLoop>(GeoSegMakeRectangle({2, 0, 0}, {4, 2, 0}), "S"));
    // The list and the id are taken before the tool runs, because afterwards the square's parent
    // is the operator's operand list and no longer this one.
    GList* list = dynamic_cast<GList*>(square->Parent());
    const uint64_t squareId = square->GetId();
    ASSERT_TRUE(StartToolCommand(model, 1283));
    driver.Click(0, -10);
    driver.Click(0, 10);
    // The middle of the square's right side, which runs from (4, 0) to (4, 2).
    driver.Click(4, 1);
    const std::vector<GOpMirror*> ops = FindAll<GOpMirror>(model);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->Parent(), list);
    EXPECT_EQ(ops[0]->Operands().FirstChild()->GetId(), squareId);                // the operand keeps its id
    // The square from 2 to 4 has area 4 and its image from -4 to -2 does not overlap it, which
    // gives 4 + 4 = 8. The absolute value makes the test independent of the outline's direction.
    EXPECT_NEAR(std::fabs(ops[0]->GetRegion().AreaProperties().area), 8.0, 1e-6); // the square and its image
}

TEST_F(TransformSession, AnObjectTheMirrorOperatorRefusesStaysWhereItWas) {
    gOperatorsParametric = true;
    GObject* point = Add(std::make_unique<GPoint>(GeoVec3{5, 0, 0}, "P"));
    GList* list = dynamic_cast<GList*>(point->Parent());
    // Remembering the following sibling as well as the parent lets the test notice a point that
    // was taken out and put back at another place in the list.
    GObject* next = point->Next();
    ASSERT_TRUE(StartToolCommand(model, 1281));
    driver.Click(0, -10);
    driver.Click(0, 10);
    driver.Click(5, 0);
    EXPECT_TRUE(FindAll<GOpMirror>(model).empty());
    EXPECT_EQ(point->Parent(), list);
    EXPECT_EQ(point->Next(), next);
    EXPECT_VEC_NEAR(dynamic_cast<GPoint*>(point)->GetPoint(), (GeoVec3{5, 0, 0}), kClose);
    ASSERT_EQ(model.messages.size(), 1u);
    // Messages are recorded as code, colon, text. Only the code 0 is checked, so the wording may
    // change.
    EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
    EXPECT_TRUE(FindAll<GPoint>(model).size() == 1u) << "no placeholder is left behind";
}

// The guides of the model's guide list that pass through the point.
size_t GuidesThrough(const GKernova& model, const GeoVec3& point) {
    // A model without a guide list counts as zero, which lets the caller ask before any tool has
    // made guides.
    size_t through = 0;
    const GGuideList* guides = model.GuideList();
    for (const GObject* guide = guides ? guides->FirstChild() : nullptr; guide; guide = guide->Next())
        if (auto* line = dynamic_cast<const GGuide*>(guide);
            line && line->GetContour().DistanceTo(point) <= kClose)
            ++through;
    return through;
}

// Covers the four mirror commands, since each has to offer the same help while its axis is being
// entered. The first point is free because the model is empty and the click cannot pick a line.
TEST_F(TransformSession, AFreeFirstMirrorPointOffersTheGuidesThroughIt) {
    for (int command : {1130, 1131, 1281, 1283}) {
        SCOPED_TRACE(command);
        ToolSession local;
        ASSERT_TRUE(StartToolCommand(local.model, command));
        EXPECT_EQ(GuidesThrough(local.model, {3, 4, 0}), 0u);
        local.driver.Click(3, 4); // nothing under it: a free point of the axis
        EXPECT_GE(GuidesThrough(local.model, {3, 4, 0}), 2u) << "the cross through the first point";
        local.driver.Click(6, 8); // the axis is complete: its guide runs through both points
        // Counts the guides that pass through both (3, 4) and (6, 8); each comparison adds 0 or 1.
        // Guides that run through only one of the points do not count, so exactly one must follow
        // the axis.
        size_t alongAxis = 0;
        const GGuideList* guides = local.model.GuideList();
        for (const GObject* guide = guides ? guides->FirstChild() : nullptr; guide; guide = guide->Next())
            alongAxis += guide->GetContour().DistanceTo({3, 4, 0}) <= kClose &&
                         guide->GetContour().DistanceTo({6, 8, 0}) <= kClose;
        EXPECT_EQ(alongAxis, 1u);
    }
}

// The prompt names what each click sets, in both languages: the centre, then what a drag or a
// click with a fixed value does; the axis, then the objects one at a time.
TEST(TransformPrompts, EachPromptNamesWhatTheNextClickSets) {
    struct Case {
        const char* why;
        int command;
        std::vector<GeoVec3> clicks; // before the prompt is read
        bool german;
        const char* prompt;
    };
    const Case cases[] = {
        {"rotate, start", 1128, {}, false, "rotation center"},
        {"rotate, centre given",
         1128,
         {{0, 0, 0}},
         false,
         "drag an object or the selection around the centre; with a fixed angle click an object"},
        {"rotate, centre given, German",
         1128,
         {{0, 0, 0}},
         true,
         "Objekt oder Auswahl um den Drehpunkt ziehen; bei festem Winkel ein Objekt anklicken"},
        {"scale, start, German", 1129, {}, true, "Fixpunkt"},
        {"scale, fixed position given",
         1129,
         {{0, 0, 0}},
         false,
         "drag an object or the selection away from or towards the fixed position; with a fixed ratio "
         "click an object"},
        {"scale, fixed position given, German",
         1129,
         {{0, 0, 0}},
         true,
         "Objekt oder Auswahl vom Fixpunkt weg oder zu ihm hin ziehen; bei festem Faktor ein Objekt "
         "anklicken"},
        {"mirror, start", 1130, {}, false, "symmetry axis / 1st point"},
        {"mirror, first point", 1130, {{0, 0, 0}}, false, "2nd point"},
        {"mirror, axis given", 1130, {{0, 0, 0}, {0, 5, 0}}, false, "object to mirror"},
        {"mirror, axis given, German", 1130, {{0, 0, 0}, {0, 5, 0}}, true, "zu spiegelndes Objekt"},
        {"mirrored copy, axis given", 1131, {{0, 0, 0}, {0, 5, 0}}, false, "object to copy mirrored"},
        {"mirrored copy, axis given, German",
         1131,
         {{0, 0, 0}, {0, 5, 0}},
         true,
         "gespiegelt zu kopierendes Objekt"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // Set before the tool starts and kept until the prompt is read, so the whole row runs in
        // one language; 0 is German and 1 is English.
        const UiLanguageScope language(row.german ? 0 : 1);
        // A new session for each row keeps guides and tool state from the earlier clicks out of
        // the next prompt.
        ToolSession session;
        ASSERT_TRUE(StartToolCommand(session.model, row.command));
        for (const GeoVec3& click : row.clicks)
            session.driver.Click(click.x, click.y);
        EXPECT_EQ(session.model.View().Prompt(), row.prompt);
    }
}

// A rectangle drawn with the rectangle tool (0..20, 0..10) and selected by a click of the select
// tool, as a user does: nothing but the tools touches the model in between.
struct DrawnRectangle {
    // The references below bind to this member, so it must stay declared first.
    ToolSession session;
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;
    GGroup* rectangle = nullptr;

    // Uses EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor. If no group was made the pointer stays null, so a test must check it before
    // using the rectangle.
    DrawnRectangle() {
        EXPECT_TRUE(StartToolCommand(model, 1077));
        driver.Click(0, 0);
        driver.Click(20, 10);
        model.StartSelectTool(ToolMode::ThenSelect);
        // The middle of the left side: the click has to meet the outline itself.
        driver.Click(0, 5);
        const std::vector<GGroup*> groups = FindAll<GGroup>(model);
        EXPECT_EQ(groups.size(), 1u);
        rectangle = groups.empty() ? nullptr : groups[0];
    }
    // Asks the group for its region at each call, so the result reflects what the tools have done
    // to it. The rectangle must not be null.
    GeoAreaProperties Properties() const { return rectangle->GetRegion().AreaProperties(); }
};

TEST(TransformDrawnOutlines, ScalingTheSelectedRectangleByTwoAboutItsCornerDoublesIt) {
    DrawnRectangle drawn;
    ASSERT_NE(drawn.rectangle, nullptr);
    ASSERT_TRUE(drawn.model.IsSelected(drawn.rectangle));
    ASSERT_TRUE(StartToolCommand(drawn.model, 1129));
    drawn.driver.Click(0, 0); // the fixed position, the corner
    // The middle of the right side dragged to twice its distance from the corner.
    drawn.driver.Drag(20, 5, 40, 10);
    // Twice the size means four times the area, 200 * 4 = 800, and the centre moves from (10, 5)
    // to (20, 10) because the scaling is about the origin.
    const GeoAreaProperties properties = drawn.Properties();
    EXPECT_NEAR(std::fabs(properties.area), 800.0, 1e-6);
    EXPECT_VEC_NEAR(properties.principalFrame.origin, (GeoVec3{20, 10, 0}), 1e-6);
}

TEST(TransformDrawnOutlines, MirroringTheSelectedRectangleAboutTwoClickedPointsMovesItAcross) {
    DrawnRectangle drawn;
    ASSERT_NE(drawn.rectangle, nullptr);
    ASSERT_TRUE(drawn.model.IsSelected(drawn.rectangle));
    ASSERT_TRUE(StartToolCommand(drawn.model, 1130));
    drawn.driver.Click(30, -10); // the axis x = 30, by two points on empty space
    drawn.driver.Click(30, 20);
    // Mirroring keeps the area of 20 * 10 = 200. The centre at x = 10 lies 20 to the left of the
    // axis and must end 20 to its right, at x = 50, with y unchanged.
    const GeoAreaProperties properties = drawn.Properties();
    EXPECT_NEAR(std::fabs(properties.area), 200.0, 1e-6);
    EXPECT_VEC_NEAR(properties.principalFrame.origin, (GeoVec3{50, 5, 0}), 1e-6);
    EXPECT_EQ(FindAll<GGroup>(drawn.model).size(), 1u) << "mirrored itself, not copied";
}

} // namespace
