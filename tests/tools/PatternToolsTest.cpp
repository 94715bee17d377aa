// The linear and rotary pattern tools driven through the container's mouse entry points, with
// the counts typed in the values dialog.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpRotPatt.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/BooleanTools.h"
#include "tools/PatternTools.h"
#include "tools/ToolCommands.h"

namespace {

// Drives the linear and rotary pattern commands with scripted clicks and checks what they make,
// what they refuse and what their preview draws. The PatternSession fixture owns a tool session;
// its helpers add an object, select it and script the answer of the values dialog, which has to be
// in place before the click that opens it. Copies are recognised by the centres of the drawn arcs
// or loops, compared in the order the model returns them. The preview tests send a mouse move
// instead of the final click and let PatternPreviewRecorder collect the overlay. Tests of the
// operator mode change the global gOperatorsParametric, which the fixture puts back.
constexpr double kClose = 1e-6;

struct PatternSession : ::testing::Test {
    // Read while the fixture is being built, so it holds the mode from before the test body
    // changes it.
    bool parametric = gOperatorsParametric;
    ToolSession session;
    // These references point into session, which therefore has to stay declared above them.
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;

    // Restoring here also covers a test body that leaves early through a failed ASSERT, so the
    // operator mode does not leak into the next test.
    ~PatternSession() override { gOperatorsParametric = parametric; }
    GObject* Add(std::unique_ptr<GObject> object) { return AddToModel(model, std::move(object)); }
    void Select(GObject* object) {
        // The activation lasts until the function returns and so spans the SelectObject call.
        GKernovaActivation active(model);
        model.SelectObject(object, 1);
    }
    // The values dialog answers with the count (and the angle in degrees when given).
    void AnswerValues(double count, double angle = -1.0) {
        // Captures by value because the dialog asks long after AnswerValues has returned.
        // Returning true accepts the entry.
        model.valueAnswer = [count, angle](ToolValues& values) {
            values.value[0] = count;
            // The default of -1 means no angle was given: value[1] then keeps what the tool put
            // there. A negative angle can therefore not be scripted with this helper.
            if (angle >= 0.0)
                values.value[1] = angle;
            return true;
        };
    }
    // Keeps the order of FindDrawn. The tests compare by index, so they rely on the original
    // coming first and its copies following in the order they were made.
    std::vector<GeoVec3> CircleCentres() {
        std::vector<GeoVec3> centres;
        for (GArc* arc : FindDrawn<GArc>(model))
            centres.push_back(arc->GetContour().Center());
        return centres;
    }
    std::vector<GeoVec3> LoopCentres() {
        std::vector<GeoVec3> centres;
        // A loop is located by the centroid of its area, which does not depend on where its
        // contour starts. The square from (9, -1) to (11, 1) gives (10, 0).
        for (GLoop* loop : FindDrawn<GLoop>(model))
            centres.push_back(loop->GetRegion().AreaProperties().principalFrame.origin);
        return centres;
    }
};

TEST_F(PatternSession, ALinearPatternCopiesTheSelectionAlongTheStepAndSelectsTheLastCopy) {
    GObject* circle = Add(std::make_unique<GArc>(GeoSegMakeCircle({5, 5, 0}, 1.0), "C"));
    Select(circle);
    AnswerValues(3);
    ASSERT_TRUE(StartToolCommand(model, 1126));
    // The circle is already selected, so two clicks are enough. They give the step, here 20 along
    // X.
    driver.Click(0, 0);
    driver.Click(20, 0);
    EXPECT_EQ(model.valueEntries, 1);
    const std::vector<GeoVec3> centres = CircleCentres();
    // The count is the number of new copies, without the original: 3 gives four circles, at x = 5,
    // 25, 45 and 65.
    ASSERT_EQ(centres.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_VEC_NEAR(centres[static_cast<size_t>(i)], (GeoVec3{5.0 + 20.0 * i, 5, 0}), kClose);
    EXPECT_FALSE(model.IsSelected(circle));
    EXPECT_TRUE(model.IsSelected(FindDrawn<GArc>(model).back()));
}

TEST_F(PatternSession, ARotaryPatternCopiesAClickedSquareRoundTheCentre) {
    Add(std::make_unique<GLoop>(GeoSegMakeRectangle({9, -1, 0}, {11, 1, 0}), "S"));
    AnswerValues(4, 90);
    ASSERT_TRUE(StartToolCommand(model, 1127));
    driver.Click(0, 0); // the centre; the dialog gives count and angle
    // The point (11, 0) lies on the right edge of the square, so this click picks the outline to
    // copy.
    driver.Click(11, 0);
    const std::vector<GeoVec3> centres = LoopCentres();
    ASSERT_EQ(centres.size(), 5u);
    // Four turns of 90 degrees add up to a full circle, so the fourth copy lands on the original.
    // That is why the first and the last centre are both (10, 0).
    const GeoVec3 expected[] = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {10, 0, 0}};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_VEC_NEAR(centres[i], expected[i], 1e-6);
}

TEST_F(PatternSession, InFormObjectModeAClickedOutlineGoesIntoAPatternOperator) {
    gOperatorsParametric = true;
    GObject* square = Add(std::make_unique<GLoop>(GeoSegMakeRectangle({9, -1, 0}, {11, 1, 0}), "S"));
    // Taken before the tool runs, so that the check at the end can compare identities and not just
    // shapes.
    const uint64_t squareId = square->GetId();
    AnswerValues(3);
    ASSERT_TRUE(StartToolCommand(model, 1285));
    // The first two clicks give the step (0, 5); the third picks the square on its right edge.
    driver.Click(0, 0);
    driver.Click(0, 5);
    driver.Click(11, 0);
    const std::vector<GOpLinPatt*> ops = FindAll<GOpLinPatt>(model);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->Count(), 3);
    EXPECT_VEC_NEAR(ops[0]->Step(), (GeoVec3{0, 5, 0}), kClose);
    // The same id shows that the square itself became the operand and not a copy of it.
    EXPECT_EQ(ops[0]->Operands().FirstChild()->GetId(), squareId);
}

TEST_F(PatternSession, AnObjectThePatternOperatorRefusesStaysWhereItWas) {
    gOperatorsParametric = true;
    GObject* point = Add(std::make_unique<GPoint>(GeoVec3{10, 0, 0}, "P"));
    // Remembers the list that holds the point, to prove after the refusal that the point is still
    // in it.
    GList* list = dynamic_cast<GList*>(point->Parent());
    AnswerValues(4, 90);
    ASSERT_TRUE(StartToolCommand(model, 1286));
    driver.Click(0, 0);
    model.SetPickFilter(kPickAnyGeometry, 0); // the point is not offered by the form filter; force the click
    driver.Click(10, 0);
    EXPECT_TRUE(FindAll<GOpRotPatt>(model).empty());
    EXPECT_EQ(point->Parent(), list);
    EXPECT_EQ(FindAll<GPoint>(model).size(), 1u) << "no placeholder is left behind";
    ASSERT_EQ(model.messages.size(), 1u);
    // Just the prefix is compared, so the wording of the message may change without breaking the
    // test.
    EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
}

TEST_F(PatternSession, ACountOfABillionIsRefusedWithAMessageInsteadOfHanging) {
    GObject* circle = Add(std::make_unique<GArc>(GeoSegMakeCircle({5, 5, 0}, 1.0), "C"));
    Select(circle);
    AnswerValues(1e9);
    ASSERT_TRUE(StartToolCommand(model, 1126));
    driver.Click(0, 0);
    driver.Click(20, 0);
    // The original circle alone remains: the refusal leaves no partial row of copies behind.
    EXPECT_EQ(CircleCentres().size(), 1u);
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
}

// What a pattern preview draws: its lines (the step arrow), the start points of its pieces (the
// copies) and its point symbols (the centre).
class PatternPreviewRecorder : public PreviewRecorder {
public:
    std::vector<std::pair<GeoVec3, GeoVec3>> lines;
    std::vector<GeoVec3> symbols;
    // Lines and symbols go into vectors of their own, apart from the pieces in drawn that
    // PiecesStartingAt searches.
    void DrawLine(const GeoVec3& p, const GeoVec3& q) override { lines.emplace_back(p, q); }
    void DrawPointSymbol(const GeoVec3& point) override { symbols.push_back(point); }
    size_t PiecesStartingAt(const GeoVec3& point) const {
        size_t found = 0;
        // Infinite pieces are skipped, so a guide line whose origin happens to lie on a corner is
        // not taken for a copy. The comparison yields 0 or 1, which is added to the count.
        for (const Drawn& piece : drawn)
            found += !piece.infinite && GeoVec3Distance(piece.origin, point) <= 1e-6;
        return found;
    }
};

TEST_F(PatternSession, ThePreviewsShowTheStepArrowAndTheCopiesTheClickWouldMake) {
    struct Case {
        const char* why;
        int command;
        bool parametric;
    } const cases[] = {{"linear copies", 1126, false}, {"linear pattern operator", 1285, true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // A session of its own for each row keeps the square of the row before out of the loop
        // count at the end.
        ToolSession local;
        gOperatorsParametric = row.parametric;
        GObject* square = AddToModel(
            local.model, std::make_unique<GLoop>(GeoSegMakeRectangle({9, -1, 0}, {11, 1, 0}), "S"));
        // A shifted copy starts at this corner plus a multiple of the step, which is how the
        // copies are found among the drawn pieces.
        const GeoVec3 start = square->GetContour().StartPoint();
        local.model.valueAnswer = [](ToolValues& values) {
            values.value[0] = 3;
            return true;
        };
        ASSERT_TRUE(StartToolCommand(local.model, row.command));
        local.driver.Click(0, 0);
        EXPECT_FALSE(GuideNames(local.model).empty()) << "the automatic guides at the first point";
        PatternPreviewRecorder direction;
        // Moves without clicking, so the second point of the step is still open and the overlay
        // shows the arrow alone.
        local.driver.MoveTo(0, 5);
        local.model.View().DispatchOverlay(&direction);
        ASSERT_EQ(direction.lines.size(), 3u) << "the shaft and two barbs";
        EXPECT_VEC_NEAR(direction.lines[0].first, (GeoVec3{0, 0, 0}), kClose);
        // Shaft and barbs are all drawn towards the tip, so their second points coincide at (0,
        // 5).
        for (const auto& line : direction.lines)
            EXPECT_VEC_NEAR(line.second, (GeoVec3{0, 5, 0}), kClose);
        EXPECT_LT(direction.lines[1].first.y, 5.0) << "the barbs point along the step";
        local.driver.Click(0, 5);
        PatternPreviewRecorder copies;
        local.driver.MoveTo(11, 0); // over the square
        local.model.View().DispatchOverlay(&copies);
        EXPECT_EQ(copies.lines.size(), 3u);
        // With a count of 3 and a step of (0, 5), the copies are shifted by 5, 10 and 15. The
        // check below for a shift of 20 would catch a fourth one.
        for (int k = 1; k <= 3; ++k)
            EXPECT_GE(copies.PiecesStartingAt(start + GeoVec3{0, 5.0 * k, 0}), 1u) << k;
        EXPECT_EQ(copies.PiecesStartingAt(start + GeoVec3{0, 20, 0}), 0u);
        EXPECT_EQ(FindAll<GLoop>(local.model).size(), 1u) << "a preview makes nothing";
    }
}

TEST_F(PatternSession, TheRotaryPreviewShowsTheCentreAndTheTurnedCopies) {
    // Plain copies and the pattern operator have to show the same preview, so both commands run
    // through the same checks.
    for (const auto& [command, formObjects] : {std::pair{1127, false}, std::pair{1286, true}}) {
        SCOPED_TRACE(command);
        ToolSession local;
        gOperatorsParametric = formObjects;
        GObject* square = AddToModel(
            local.model, std::make_unique<GLoop>(GeoSegMakeRectangle({9, -1, 0}, {11, 1, 0}), "S"));
        const GeoVec3 start = square->GetContour().StartPoint();
        local.model.valueAnswer = [](ToolValues& values) {
            values.value[0] = 4;
            values.value[1] = 90;
            return true;
        };
        ASSERT_TRUE(StartToolCommand(local.model, command));
        local.driver.Click(0, 0);
        PatternPreviewRecorder device;
        local.driver.MoveTo(11, 0);
        local.model.View().DispatchOverlay(&device);
        ASSERT_EQ(device.symbols.size(), 1u);
        EXPECT_VEC_NEAR(device.symbols[0], (GeoVec3{0, 0, 0}), kClose);
        // Quarter turns about the origin take (x, y) to (-y, x), (-x, -y) and (y, -x); a corner
        // (9, -1) would go to (1, 9), (-9, 1) and (-1, -9). The fourth turn ends on the original
        // square and would prove nothing, so it is left out.
        const GeoVec3 turned[] = {{-start.y, start.x, 0}, {-start.x, -start.y, 0}, {start.y, -start.x, 0}};
        for (const GeoVec3& corner : turned)
            EXPECT_GE(device.PiecesStartingAt(corner), 1u) << corner.x << "," << corner.y;
        EXPECT_EQ(FindAll<GLoop>(local.model).size(), 1u) << "a preview makes nothing";
    }
}

TEST_F(PatternSession, APreviewOfACountAboveTheCapDrawsNoCopies) {
    Add(std::make_unique<GLoop>(GeoSegMakeRectangle({9, -1, 0}, {11, 1, 0}), "S"));
    AnswerValues(4, 90);
    ASSERT_TRUE(StartToolCommand(model, 1127));
    driver.Click(0, 0);
    // Writes into the running tool's values directly, past the dialog, which had accepted 4 at the
    // first click.
    model.View().CurrentToolValues().value[0] = 1e9; // as the field holds it before a click refuses it
    PatternPreviewRecorder device;
    driver.MoveTo(11, 0);
    model.View().DispatchOverlay(&device);
    EXPECT_TRUE(device.drawn.empty());
}

} // namespace
