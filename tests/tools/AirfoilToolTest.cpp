// The airfoil tool driven through the container's mouse and value entry.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shapes/AirfoilList.h"
#include "shapes/GAirfoil.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/FormToolTestSupport.h"
#include "tools/AirfoilTool.h"
#include "tools/ToolCommands.h"

namespace {

constexpr double kHalfRoot2 = 0.70710678118654752;

TEST(AirfoilTool, AngleAndLengthFixedPlaceItByOneClick) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1121));
    EnterValues(session.model, session.driver, {{kAirfoilAngleField, 45.0}, {kAirfoilLengthField, 80.0}}, 50,
                50);
    session.driver.Click(0, 0);
    const std::vector<GAirfoil*> made = FindAll<GAirfoil>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().origin, GeoVec3(0, 0, 0), 1e-12);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().xAxis, GeoVec3(kHalfRoot2, kHalfRoot2, 0), 1e-12);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().zAxis, GeoVec3(0, 0, 1), 1e-12);
    EXPECT_DOUBLE_EQ(made[0]->Length(), 80.0);
    EXPECT_DOUBLE_EQ(made[0]->ThicknessScale(), 1.0);
    EXPECT_EQ(made[0]->Profile().name, AirfoilDummyProfile().name) << "the default profile";
    EXPECT_FALSE(made[0]->GetRegion().segments.empty()) << "the profile has an outline";
}

// Nothing fixed: the chord runs from the first click to the second; before the first click the
// free fields show angle 0 and length 1 (a unit chord along +X at the cursor).
TEST(AirfoilTool, TwoClicksGiveTheChordAndTheFreeFieldsFollowTheMouse) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1121));
    session.driver.MoveTo(30, 30);
    session.model.View().DrawToolOverlay();
    EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[kAirfoilAngleField - 1], 0.0);
    EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[kAirfoilLengthField - 1], 1.0);
    session.driver.Click(10, 10);
    EXPECT_TRUE(FindAll<GAirfoil>(session.model).empty());
    session.driver.MoveTo(10, 60);
    session.model.View().DrawToolOverlay();
    EXPECT_NEAR(session.model.View().CurrentToolValues().value[kAirfoilAngleField - 1], 90.0, 1e-9);
    EXPECT_NEAR(session.model.View().CurrentToolValues().value[kAirfoilLengthField - 1], 50.0, 1e-9);
    session.driver.Click(10, 70);
    const std::vector<GAirfoil*> made = FindAll<GAirfoil>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().origin, GeoVec3(10, 10, 0), 1e-12);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().xAxis, GeoVec3(0, 1, 0), 1e-12);
    EXPECT_NEAR(made[0]->Length(), 60.0, 1e-9);
    EXPECT_NEAR(gFormToolMemory.airfoilLength, 60.0, 1e-9) << "the next start offers the last chord";
}

// Only the length fixed: a guide circle of that radius about the start, and the chord takes the
// cursor's direction at the fixed length.
TEST(AirfoilTool, AFixedLengthKeepsTheChordLengthAndGuidesARadius) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1121));
    EnterValues(session.model, session.driver, {{kAirfoilLengthField, 40.0}}, 50, 50);
    session.driver.Click(0, 0);
    const std::vector<std::string> guides = GuideNames(session.model);
    EXPECT_EQ(
        std::count_if(guides.begin(), guides.end(),
                      [](const std::string& name) { return name == ".length" || name == ".L\xC3\xA4nge"; }),
        1);
    session.driver.Click(-3, 0);
    const std::vector<GAirfoil*> made = FindAll<GAirfoil>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_DOUBLE_EQ(made[0]->Length(), 40.0);
    EXPECT_VEC_NEAR(made[0]->GetPlacement().xAxis, GeoVec3(-1, 0, 0), 1e-12);
}

} // namespace
