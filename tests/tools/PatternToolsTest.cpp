// The linear and rotary pattern tools driven through the container's mouse entry points, with
// the counts typed in the values dialog.
#include <cmath>
#include <memory>
#include <string>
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

constexpr double kClose = 1e-6;

struct PatternSession : ::testing::Test {
    bool parametric = gOperatorsParametric;
    ToolSession session;
    ScriptedKernova& model = session.model;
    HeadlessDriver& driver = session.driver;

    ~PatternSession() override { gOperatorsParametric = parametric; }
    GObject* Add(std::unique_ptr<GObject> object) { return AddToModel(model, std::move(object)); }
    void Select(GObject* object) {
        GKernovaActivation active(model);
        model.SelectObject(object, 1);
    }
    // The values dialog answers with the count (and the angle in degrees when given).
    void AnswerValues(double count, double angle = -1.0) {
        model.valueAnswer = [count, angle](ToolValues& values) {
            values.value[0] = count;
            if (angle >= 0.0)
                values.value[1] = angle;
            return true;
        };
    }
    std::vector<GeoVec3> CircleCentres() {
        std::vector<GeoVec3> centres;
        for (GArc* arc : FindDrawn<GArc>(model))
            centres.push_back(arc->GetContour().Center());
        return centres;
    }
    std::vector<GeoVec3> LoopCentres() {
        std::vector<GeoVec3> centres;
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
    driver.Click(0, 0);
    driver.Click(20, 0);
    EXPECT_EQ(model.valueEntries, 1);
    const std::vector<GeoVec3> centres = CircleCentres();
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
    driver.Click(11, 0);
    const std::vector<GeoVec3> centres = LoopCentres();
    ASSERT_EQ(centres.size(), 5u);
    const GeoVec3 expected[] = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {10, 0, 0}};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_VEC_NEAR(centres[i], expected[i], 1e-6);
}

TEST_F(PatternSession, InFormObjectModeAClickedOutlineGoesIntoAPatternOperator) {
    gOperatorsParametric = true;
    GObject* square = Add(std::make_unique<GLoop>(GeoSegMakeRectangle({9, -1, 0}, {11, 1, 0}), "S"));
    const uint64_t squareId = square->GetId();
    AnswerValues(3);
    ASSERT_TRUE(StartToolCommand(model, 1285));
    driver.Click(0, 0);
    driver.Click(0, 5);
    driver.Click(11, 0);
    const std::vector<GOpLinPatt*> ops = FindAll<GOpLinPatt>(model);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->Count(), 3);
    EXPECT_VEC_NEAR(ops[0]->Step(), (GeoVec3{0, 5, 0}), kClose);
    EXPECT_EQ(ops[0]->Operands().FirstChild()->GetId(), squareId);
}

TEST_F(PatternSession, AnObjectThePatternOperatorRefusesStaysWhereItWas) {
    gOperatorsParametric = true;
    GObject* point = Add(std::make_unique<GPoint>(GeoVec3{10, 0, 0}, "P"));
    GList* list = dynamic_cast<GList*>(point->Parent());
    AnswerValues(4, 90);
    ASSERT_TRUE(StartToolCommand(model, 1286));
    driver.Click(0, 0);
    model.SetPickFilter(0xFFF, 0); // the point is not offered by the form filter; force the click
    driver.Click(10, 0);
    EXPECT_TRUE(FindAll<GOpRotPatt>(model).empty());
    EXPECT_EQ(point->Parent(), list);
    EXPECT_EQ(FindAll<GPoint>(model).size(), 1u) << "no placeholder is left behind";
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
}

TEST_F(PatternSession, ACountOfABillionIsRefusedWithAMessageInsteadOfHanging) {
    GObject* circle = Add(std::make_unique<GArc>(GeoSegMakeCircle({5, 5, 0}, 1.0), "C"));
    Select(circle);
    AnswerValues(1e9);
    ASSERT_TRUE(StartToolCommand(model, 1126));
    driver.Click(0, 0);
    driver.Click(20, 0);
    EXPECT_EQ(CircleCentres().size(), 1u);
    ASSERT_EQ(model.messages.size(), 1u);
    EXPECT_EQ(model.messages[0].substr(0, 2), "0:");
}

} // namespace
