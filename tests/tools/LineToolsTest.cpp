// The line and centre-line tools driven through the container's mouse and keyboard entries.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GRasterDevice.h"
#include "model/LayerTable.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/BooleanTools.h"
#include "tools/LineTools.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolCommands.h"
#include "tools/ToolMemory.h"

namespace {

// Plays clicks, drags, keys and typed values into the line and centre-line tools and checks the
// end points, locks, prompts, guides and undo steps that result. A test opens a session, starts a
// tool in it, fixes values if it needs them, clicks, and then reads the lines back from the model
// through Lines. Most tests start the tool in repeat mode, so after a line it waits for a first
// point again and keeps its fixed values. The last two tests turn to the command table: how a
// number leads to its starter and mode, and what a start does to form-object mode.
constexpr double kClose = 1e-9;
// Half a unit in the fourth decimal, for expected points written down rounded to four places.
constexpr double kFourDigits = 5e-5;

struct LineEnds {
    GeoVec3 start;
    GeoVec3 end;
};

// Strips the digits at the end, so "Line12" becomes "Line". A name made of digits alone becomes
// empty, which is why the caller checks for an empty word first.
std::string WithoutNumber(std::string name) {
    while (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.pop_back();
    return name;
}

// Copies the end points in the order in which FindAll gives the lines. Tests with two lines rely
// on that order: index 0 is the earlier line, index 1 the later one.
std::vector<LineEnds> Lines(GKernova& model) {
    std::vector<LineEnds> ends;
    for (const GLine* line : FindAll<GLine>(model))
        ends.push_back({line->GetContour().StartPoint(), line->GetContour().EndPoint()});
    return ends;
}

TEST(LineTool, TwoClicksMakeOneLineOnTheCurrentLayerAndTheToolWaitsForTheNext) {
    // The prompts are compared as English text, so the language is fixed before the session
    // starts.
    UiLanguageScope english(1);
    ToolSession session;
    ScriptedKernova& model = session.model;
    ASSERT_TRUE(StartToolCommand(model, 1073));
    EXPECT_EQ(model.View().Prompt(), "1st point");
    const uint32_t undos = model.UndoCount();
    session.driver.Click(0, 0);
    EXPECT_EQ(model.View().Prompt(), "2nd point");
    session.driver.Click(10, 5);

    const std::vector<GLine*> lines = FindAll<GLine>(model);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_VEC_NEAR(lines[0]->GetContour().StartPoint(), GeoVec3{0, 0, 0}, kClose);
    EXPECT_VEC_NEAR(lines[0]->GetContour().EndPoint(), GeoVec3{10, 5, 0}, kClose);
    // The class's default name: its word and a running number.
    const std::string word = WithoutNumber(GLine(GeoVec3{}, gUnitX, {}).MakeDefaultName());
    EXPECT_FALSE(word.empty());
    EXPECT_EQ(WithoutNumber(lines[0]->Name()), word) << lines[0]->Name();
    // Together with the check before it, this proves that a number follows the word: the stripped
    // name equals the word, the full name does not.
    EXPECT_NE(lines[0]->Name(), word);
    EXPECT_EQ(lines[0]->Layer(), model.Layers().ActiveLayer());
    EXPECT_EQ(model.UndoCount(), undos + 1) << "one undo step";
    EXPECT_EQ(model.View().Prompt(), "1st point") << "the command repeats";
    EXPECT_TRUE(model.View().IsToolRunning());
}

TEST(LineTool, TwoClicksOnOnePointMakeNothing) {
    ToolSession session;
    StartLineTool(session.model, ToolMode::Repeat);
    const uint32_t undos = session.model.UndoCount();
    session.driver.Click(3, 3);
    session.driver.Click(3, 3);
    EXPECT_TRUE(FindAll<GLine>(session.model).empty());
    EXPECT_EQ(session.model.UndoCount(), undos) << "no undo step";
    // The tool waits for a first point again.
    session.driver.Click(1, 1);
    // If the tool had kept (3, 3) as its first point, the click at (1, 1) would already have drawn
    // a line from there. One line starting at (1, 1) shows that it had begun anew.
    session.driver.Click(4, 5);
    ASSERT_EQ(Lines(session.model).size(), 1u);
    EXPECT_VEC_NEAR(Lines(session.model)[0].start, GeoVec3{1, 1, 0}, kClose);
}

// A paint of the view coalesced away must not leave the line at an old cursor: the release's
// own input point places the end.
TEST(LineTool, APressAndReleaseWithoutAMoveOrPaintEndTheLineAtTheRelease) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartLineTool(model, ToolMode::Repeat);
    session.driver.Click(0, 0);
    session.driver.MoveTo(4, 4);
    model.View().DrawToolOverlay(); // the rubber band at (4, 4)
    // The press and release go straight to the view instead of through the driver, with no move or
    // paint in between. The last position the tool has drawn is still (4, 4).
    model.View().OnViewLeftDown(GeoVec3{10, 5, 0}, 0);
    model.View().OnViewLeftUp(GeoVec3{10, 5, 0}, 0);
    ASSERT_EQ(Lines(model).size(), 1u);
    EXPECT_VEC_NEAR(Lines(model)[0].end, GeoVec3{10, 5, 0}, kClose);
}

// A fixed 30 degrees stands for 30, 150, -150 and -30. The tool takes the direction nearest the
// cursor and drops the cursor square onto it. For (-5, 1) that is 150 degrees: the length is 5 x
// 0.8660 + 1 x 0.5 = 4.8301, and the end is 4.8301 x (-0.8660, 0.5) = (-4.1830, 2.4151).
TEST(LineTool, AFixedAngleTakesTheNearestOfItsFourDirections) {
    struct Case {
        const char* why;
        GeoVec3 cursor;
        GeoVec3 end;
    } const cases[] = {
        {"up left: 150 degrees", {-5, 1, 0}, {-4.1830, 2.4151, 0}},
        {"down right: -30 degrees", {5, -1, 0}, {4.1830, -2.4151, 0}},
        {"up right: 30 degrees", {5, 4, 0}, {5.4821, 3.1651, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        StartLineTool(session.model, ToolMode::Repeat);
        EnterValues(session.model, session.driver, {{kLineAngleField, 30.0}});
        session.driver.Click(0, 0);
        session.driver.Click(row.cursor.x, row.cursor.y);
        ASSERT_EQ(Lines(session.model).size(), 1u);
        EXPECT_VEC_NEAR(Lines(session.model)[0].end, row.end, kFourDigits);
        // Fields count from 1 and the lock array from 0, hence the subtraction. The tool has
        // restarted by now, and the lock must have come through that.
        EXPECT_EQ(session.model.View().CurrentToolValues().lock[kLineAngleField - 1], 1)
            << "still fixed after the restart";
    }
}

TEST(LineTool, FixedAngleAndLengthMakeALineAtEveryClickAndKeepTheirLocks) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartLineTool(model, ToolMode::Repeat);
    EnterValues(model, session.driver, {{kLineAngleField, 30.0}, {kLineLengthField, 10.0}});
    const uint32_t undos = model.UndoCount();
    // With both values fixed nothing is left for a second point to decide, so each click makes a
    // whole line: 10 x (cos 30, sin 30) = (8.6603, 5) from the click.
    session.driver.Click(0, 0);
    EXPECT_EQ(model.View().CurrentToolValues().lock[kLineAngleField - 1], 1);
    EXPECT_EQ(model.View().CurrentToolValues().lock[kLineLengthField - 1], 1);
    // This click starts a line of its own at (20, 0); it is not taken as the end of the first one.
    session.driver.Click(20, 0);
    EXPECT_EQ(model.View().CurrentToolValues().lock[kLineAngleField - 1], 1);
    EXPECT_EQ(model.View().CurrentToolValues().lock[kLineLengthField - 1], 1);
    const std::vector<LineEnds> lines = Lines(model);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_VEC_NEAR(lines[0].start, GeoVec3{0, 0, 0}, kClose);
    EXPECT_VEC_NEAR(lines[0].end, GeoVec3{8.6603, 5, 0}, kFourDigits);
    EXPECT_VEC_NEAR(lines[1].start, GeoVec3{20, 0, 0}, kClose);
    EXPECT_VEC_NEAR(lines[1].end, GeoVec3{28.6603, 5, 0}, kFourDigits);
    EXPECT_EQ(model.UndoCount(), undos + 2) << "one undo step per line";
}

TEST(LineTool, TabMirrorsTheFixedAngleInTurn) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartLineTool(model, ToolMode::Repeat);
    EnterValues(model, session.driver, {{kLineAngleField, 30.0}});
    // Four presses lead back to 30, so the line drawn afterwards starts from the angle that was
    // typed.
    for (double shown : {150.0, -150.0, -30.0, 30.0}) {
        session.driver.Key(kKeyTab, 0, 0);
        EXPECT_NEAR(model.View().CurrentToolValues().value[kLineAngleField - 1], shown, 1e-9);
    }
    // After a line the restarted tool mirrors before its next click.
    session.driver.Click(0, 0);
    session.driver.Click(10, 5);
    ASSERT_EQ(Lines(model).size(), 1u);
    session.driver.Key(kKeyTab, 0, 0);
    EXPECT_NEAR(model.View().CurrentToolValues().value[kLineAngleField - 1], 150.0, 1e-9);
}

TEST(LineTool, AngleMirrorNextCyclesThroughTheFourMirrorImages) {
    // The steps alternate between a mirror at the vertical, 180 minus the angle, and one at the
    // horizontal, the negated angle. Directions on an axis have fewer images: 0 and 180 change
    // places, while 90 and -90 stay as they are.
    struct Case {
        double angle;
        double next;
    } const cases[] = {{30, 150}, {150, -150}, {-150, -30}, {-30, 30},
                       {0, 180},  {90, 90},    {180, 0},    {-90, -90}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.angle);
        EXPECT_NEAR(AngleMirrorNext(row.angle), row.next, 1e-9);
    }
}

// A circle of radius 10 about the origin, with the tool's press-and-drag starts.
struct CurveStart : ::testing::Test {
    ToolSession session;
    // These two refer into the session and must stay declared after it, because members are
    // initialised in the order of their declaration.
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;

    // Takes over the object and passes it on to the model. The change is opened first, so that the
    // addition falls within it.
    void Add(std::unique_ptr<GObject> object) {
        model.BeginChange();
        model.AddObject(std::move(object));
        model.ModelBox();
    }
    // Presses on the curve and drags away from it. The direction of the drag selects the kind of
    // start: along the curve for a tangent, across it for a perpendicular.
    void DragFrom(GeoVec3 press, GeoVec3 to) { DragFromCurve(model, driver, press, to); }
};

TEST_F(CurveStart, ADragAlongACircleStartsTheLineTangentToIt) {
    Add(std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3{}, 10.0), "C"));
    StartLineTool(model, ToolMode::Repeat);
    DragFrom({10, 0, 0}, {10, 20, 0}); // along the tangent at (10, 0)
    // The start is not held at the pressed point. It slides round the circle until the line to
    // (14, 25) is tangent; from (10, 0) the direction (4, 25) would not be square to the radius.
    driver.Click(14, 25);
    const std::vector<LineEnds> lines = Lines(model);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(GeoVec3Length(lines[0].start), 10.0, 1e-9) << "starts on the circle";
    EXPECT_VEC_NEAR(lines[0].end, GeoVec3{14, 25, 0}, kClose);
    const GeoVec3 direction = lines[0].end - lines[0].start;
    // The circle's centre is the origin, so the start point serves as the radius vector too.
    EXPECT_NEAR(GeoVec3Dot(direction, lines[0].start), 0.0, 1e-6) << "the radius is square to the line";
    // The distance of the centre from the line: the cross product of the direction and the vector
    // from the start to the centre, divided by the direction's length. For a tangent it equals the
    // radius.
    const double centreDistance =
        std::fabs(GeoVec3Cross(direction, GeoVec3{} - lines[0].start).z) / GeoVec3Length(direction);
    EXPECT_NEAR(centreDistance, 10.0, 1e-9);
}

TEST_F(CurveStart, ADragAcrossALineStartsTheLineSquareToIt) {
    Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 0, 0}, "L"));
    StartLineTool(model, ToolMode::Repeat);
    DragFrom({50, 0, 0}, {55, 40, 0});
    // The start moves along the base line from the pressed (50, 0) to (60, 0), straight below this
    // point.
    driver.Click(60, 30);
    const std::vector<LineEnds> lines = Lines(model);
    // The base line is a GLine as well and is counted first, so the new line is at index 1.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_VEC_NEAR(lines[1].start, GeoVec3{60, 0, 0}, kClose) << "the foot of the second point";
    EXPECT_VEC_NEAR(lines[1].end, GeoVec3{60, 30, 0}, kClose);
}

TEST_F(CurveStart, AFixedRelativeAngleMeasuresFromTheCurveUnderTheCursorAtTheEntry) {
    Add(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 100, 0}, "diagonal"));
    StartLineTool(model, ToolMode::Repeat);
    EnterValues(model, driver, {{kLineRelAngleField, 90.0}}, 50, 50); // the tangent runs at 45 degrees
    driver.Click(60, 60);                                             // a first point on the curve
    // Both signs are offered as guides. The escapes in the names are the UTF-8 bytes of the degree
    // sign.
    const std::vector<std::string> guides = GuideNames(model);
    EXPECT_NE(std::find(guides.begin(), guides.end(), "90\xC2\xB0"), guides.end());
    EXPECT_NE(std::find(guides.begin(), guides.end(), "-90\xC2\xB0"), guides.end());
    // The cursor is (-13, 15) from the start. Along 135 degrees that is 28 x 0.7071 = 19.799,
    // which puts the end at (60 - 14, 60 + 14) = (46, 74).
    driver.Click(47, 75); // square to the diagonal: at 45 + 90 degrees
    const std::vector<LineEnds> lines = Lines(model);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_VEC_NEAR(lines[1].start, GeoVec3{60, 60, 0}, kClose);
    EXPECT_VEC_NEAR(lines[1].end, GeoVec3{46, 74, 0}, kClose);
}

// Without a curve under the first point the relative angle counts from 0: the guides show the
// directions the rubber band takes.
TEST(LineTool, AFixedRelativeAngleWithoutACurveRunsAndGuidesFromZero) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartLineTool(model, ToolMode::Repeat);
    EnterValues(model, session.driver, {{kLineRelAngleField, 30.0}}, 40, 40);
    session.driver.Click(0, 0);
    const std::vector<std::string> guides = GuideNames(model);
    EXPECT_NE(std::find(guides.begin(), guides.end(), "30\xC2\xB0"), guides.end());
    EXPECT_NE(std::find(guides.begin(), guides.end(), "-30\xC2\xB0"), guides.end());
    // The nearest direction is 150 degrees, which is the -30 degree guide followed backwards. The
    // end is the same as with a fixed absolute angle of 30.
    session.driver.Click(-5, 1);
    ASSERT_EQ(Lines(model).size(), 1u);
    EXPECT_VEC_NEAR(Lines(model)[0].end, GeoVec3(-4.1830, 2.4151, 0), kFourDigits);
}

TEST(CentreLineTool, MakesACentreLineThroughTheSamePoints) {
    ToolSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1069));
    session.driver.Click(0, 0);
    session.driver.Click(10, 5);
    // A centre line must not turn up as a GLine: a search by type tells the two apart.
    EXPECT_TRUE(FindAll<GLine>(session.model).empty());
    const std::vector<GCenter*> centres = FindAll<GCenter>(session.model);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_VEC_NEAR(centres[0]->GetContour().StartPoint(), GeoVec3{0, 0, 0}, kClose);
    EXPECT_VEC_NEAR(centres[0]->GetContour().EndPoint(), GeoVec3{10, 5, 0}, kClose);
}

TEST(LineTool, EscapeOrACancelledValueEntryAbandonsTheToolForGood) {
    struct Case {
        const char* why;
        bool escape;
    } const cases[] = {{"Escape", true}, {"cancelled value entry", false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        ScriptedKernova& model = session.model;
        StartLineTool(model, ToolMode::Repeat);
        session.driver.Click(0, 0);
        // Read with the first point already set, so the comparison covers the cancelling and the
        // clicks after it.
        const uint32_t undos = model.UndoCount();
        if (row.escape)
            session.driver.Key(kKeyEscape, 5, 5);
        else
            session.driver.RightClick(5, 5); // no answer: cancelled
        // An empty prompt means that no tool is waiting for input.
        EXPECT_TRUE(model.View().Prompt().empty());
        session.driver.Click(10, 5);
        // Two clicks, because a tool that had restarted would need two points to draw a line and
        // give itself away.
        session.driver.Click(20, 5);
        EXPECT_TRUE(FindAll<GLine>(model).empty()) << "the tool did not start again";
        EXPECT_EQ(model.UndoCount(), undos);
    }
}

TEST(LineTool, TrackingTextShowsTheRubberBandsLengthAndAngle) {
    UiLanguageScope english(1);
    ProgramOptionsScope options;
    // Sets the three decimals that the expected text shows.
    gProgramOptions.snap_digits = 3;
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartLineTool(model, ToolMode::Repeat);
    session.driver.Click(1, 1);
    // From (1, 1) to (4, 5) is 3 across and 4 up: length 5, angle atan(4 / 3) = 53.130 degrees.
    const std::string text = TrackingTextAt(model, session.driver, 4, 5);
    EXPECT_NE(text.find("\nlength  :5.000\nangle   :53.130"), std::string::npos) << text;
}

TEST(ToolCommands, EveryNumberFindsItsStarterAndUnknownNumbersNone) {
    for (const ToolCommand& command : ToolCommands()) {
        SCOPED_TRACE(command.Number());
        const ToolCommand* found = FindToolCommand(command.Number());
        ASSERT_NE(found, nullptr);
        // Compares the starter and not just the number: if two rows shared a number but had
        // different starters, the lookup could match one of them at most.
        EXPECT_EQ(found->starter, command.starter);
        // The one-shot commands (heal, merge doubles; the pattern tools, rotate, scale and the
        // mirror tools, which never end by themselves; the title block, the drawing frame and a
        // placed model file, one each) start one-shot, the tools that repeat repeating.
        // The circuit layout (1123) runs once whatever mode it is given. Delete (1060), the
        // blank, the machining sets, the origin and group tabs act once.
        const std::set<int> oneShots{1060, 1107, 1109, 1123, 1126, 1127, 1128, 1129, 1130,
                                     1131, 1140, 1143, 1144, 1145, 1146, 1147, 1150, 1157,
                                     1179, 1180, 1198, 1281, 1283, 1285, 1286, 32800};
        // A command added to the table that runs once has to be entered in this set too; otherwise
        // the test expects it to repeat.
        const bool oneShot = oneShots.contains(command.Number());
        EXPECT_EQ(found->mode, oneShot ? ToolMode::ThenSelect : ToolMode::Repeat);
    }
    EXPECT_EQ(FindToolCommand(1073)->starter, &StartLineTool);
    EXPECT_EQ(FindToolCommand(1069)->starter, &StartCentreLineTool);
    // Looking up a number without a row gives null, and starting one is refused with false.
    EXPECT_EQ(FindToolCommand(1072), nullptr);
    GKernova model;
    EXPECT_FALSE(StartToolCommand(model, 99999));
}

// A command started by its number sets form-object mode as its row says, whatever the mode was:
// the plain shapes and the groove clear it, their form twins set it, the operator commands and
// the circuit layout take the option, rotate leaves it alone.
TEST(ToolCommands, EachCommandSetsFormObjectModeAsItsSwitchSays) {
    struct Case {
        int command;
        bool option;   // the operators' option "parametric"
        bool before;   // the mode before the start
        bool expected; // the mode the tool runs in
    };
    // Where a command sets the mode, the mode before is the opposite of the expected one, so a
    // start that did nothing would fail. For 1128, which leaves the mode alone, the option is the
    // opposite instead, so a start that took the option would fail.
    const Case cases[] = {
        {1089, true, true, false},  {1089, false, true, false}, {1077, true, true, false},
        {1952, false, false, true}, {1123, true, false, true},  {1123, false, true, false},
        {1270, true, false, true},  {1270, false, true, false}, {1128, false, true, true},
        {1128, true, false, false},
    };
    // The option is a global that outlives the sessions, so its value is kept here and put back
    // after the loop.
    const bool option = gOperatorsParametric;
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << row.command << " option " << row.option << " before " << row.before);
        ToolSession session;
        // Option and mode are both set before the start, since the start is what settles the mode.
        gOperatorsParametric = row.option;
        session.model.SetParametricMode(row.before);
        ASSERT_TRUE(StartToolCommand(session.model, row.command));
        EXPECT_EQ(FormObjectMode(session.model), row.expected);
    }
    gOperatorsParametric = option;
}

} // namespace
