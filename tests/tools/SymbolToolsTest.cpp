// The symbol tools, driven headlessly through the command list: roughness, edge, datum and form
// tolerance symbols placed by clicks, the datum letters in turn and the reference of the
// tolerance frame, the drafting group, the property dialog and the previews.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "model/GLine.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/SymbolTools.h"
#include "tools/ToolCommands.h"

namespace {

constexpr double kClose = 1e-6;

// Keeps the end marks a preview draws.
class EndMarkRecorder : public QuietRaster {
public:
    std::vector<GeoVec3> tips;
    void DrawEndMark(const GeoVec3& tip, const GeoVec3&, int, const GeoAxes&) override {
        tips.push_back(tip);
    }
};

struct SymbolToolSession : ::testing::Test {
    ToolMemoryScope memory;
    DialogKernova model;
    HeadlessDriver driver{model, 0.01};

    // Places datum symbols one after the other with the datum tool.
    void PlaceDatums(int count) { PlaceDatumsIn(model, driver, count); }
    static void PlaceDatumsIn(GKernova& drawing, HeadlessDriver& clicks, int count) {
        ASSERT_TRUE(StartToolCommand(drawing, 1169));
        for (int i = 0; i < count; ++i)
            clicks.Click(5.0 * i, -200.0);
    }
};

// Two drawings open side by side letter their datums each from A, and a tolerance frame refers
// to its own drawing's last datum.
TEST_F(SymbolToolSession, EachDrawingLettersItsDatumsFromA) {
    DialogKernova other;
    HeadlessDriver otherDriver{other, 0.01};
    PlaceDatums(2);
    PlaceDatumsIn(other, otherDriver, 1);
    PlaceDatums(1);
    std::string letters;
    for (const GTolTarget* datum : FindAll<GTolTarget>(model))
        letters += datum->GetLabel();
    EXPECT_EQ(letters, "ABC");
    const std::vector<GTolTarget*> otherDatums = FindAll<GTolTarget>(other);
    ASSERT_EQ(otherDatums.size(), 1u);
    EXPECT_EQ(otherDatums[0]->GetLabel(), "A");
    ASSERT_TRUE(StartToolCommand(other, 1170));
    otherDriver.Click(300, 300);
    const std::vector<GFormTol*> frames = FindAll<GFormTol>(other);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetRef(), "A");
}

// 25 datum symbols take the letters A to Z without I and O, then A again.
TEST_F(SymbolToolSession, DatumLettersRunThroughTheAlphabetWithoutIAndO) {
    PlaceDatums(25);
    const std::vector<GTolTarget*> datums = FindAll<GTolTarget>(model);
    ASSERT_EQ(datums.size(), 25u);
    std::string letters;
    for (const GTolTarget* datum : datums)
        letters += datum->GetLabel();
    EXPECT_EQ(letters, "ABCDEFGHJKLMNPQRSTUVWXYZA");
}

struct ReferenceCase {
    const char* name;
    int datums;
    const char* reference;
};

// The tolerance frame refers to the datum placed last: A before any, B after A and B, and Z
// after exactly 24 (the counter then stands at 0 again, yet the last letter was Z).
TEST_F(SymbolToolSession, FormToleranceRefersToTheLastDatum) {
    const ReferenceCase cases[] = {
        {"before any datum", 0, "A"},
        {"after A and B", 2, "B"},
        {"after the 24th datum, Z", 22, "Z"},
        {"after the 25th, A again", 1, "A"},
    };
    for (const ReferenceCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.datums > 0)
            PlaceDatums(row.datums);
        ASSERT_TRUE(StartToolCommand(model, 1170));
        const size_t before = FindAll<GFormTol>(model).size();
        driver.Click(300, 300);
        const std::vector<GFormTol*> frames = FindAll<GFormTol>(model);
        ASSERT_EQ(frames.size(), before + 1);
        EXPECT_EQ(frames.back()->GetRef(), row.reference);
        EXPECT_EQ(frames.back()->GetValue(), "0.0");
        EXPECT_VEC_NEAR(frames.back()->Frame().origin, (GeoVec3{300, 300, 0}), kClose);
    }
}

// The tolerance frame's dialog: confirmed, one undo step and the tool starts again; cancelled,
// nothing is added and the select tool follows.
TEST_F(SymbolToolSession, FormToleranceGoesThroughItsDialog) {
    ASSERT_TRUE(StartToolCommand(model, 1170));
    const uint32_t undos = model.UndoCount();
    driver.Click(10, 10);
    EXPECT_EQ(model.dialogs, 1);
    EXPECT_EQ(FindAll<GFormTol>(model).size(), 1u);
    EXPECT_EQ(model.UndoCount(), undos + 1);
    EXPECT_TRUE(model.View().IsToolRunning());

    model.dialogAnswer = 0;
    driver.Click(20, 20);
    EXPECT_EQ(model.dialogs, 2);
    EXPECT_EQ(FindAll<GFormTol>(model).size(), 1u);
    EXPECT_FALSE(model.View().IsToolRunning());
}

// A datum clicked on a horizontal line gets its square 10 above the clicked point of the line;
// clicked in empty space, 10 above the click. Its leader runs along the line's normal.
TEST_F(SymbolToolSession, DatumSquareStandsTenAwayFromTheFeature) {
    AddToModel(model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{100, 0, 0}, "edge"));
    ASSERT_TRUE(StartToolCommand(model, 1169));
    driver.MoveTo(30, 0);
    driver.Click(30, 0);
    driver.Click(30, 40);
    const std::vector<GTolTarget*> datums = FindAll<GTolTarget>(model);
    ASSERT_EQ(datums.size(), 2u);
    EXPECT_VEC_NEAR(datums[0]->Frame().origin, (GeoVec3{30, 10, 0}), kClose);
    EXPECT_NEAR(std::fabs(std::sin(datums[0]->Direction())), 1.0, 1e-6) << "along the normal of the line";
    EXPECT_VEC_NEAR(datums[0]->LeaderPoint(0), (GeoVec3{30, 0, 0}), kClose);
    EXPECT_VEC_NEAR(datums[1]->Frame().origin, (GeoVec3{30, 50, 0}), kClose);
}

// The roughness symbol lies along the line under the click, reading to +x; in empty space it
// stands upright. Each is one undo step and goes into the plane's drafting group.
TEST_F(SymbolToolSession, RoughnessSymbolLiesAlongTheLineClicked) {
    AddToModel(model, std::make_unique<GLine>(GeoVec3{100, 50, 0}, GeoVec3{0, 0, 0}, "slope"));
    ASSERT_TRUE(StartToolCommand(model, 1168));
    const uint32_t undos = model.UndoCount();
    driver.Click(40, 20);
    driver.Click(40, -30);
    const std::vector<GRoughness*> symbols = FindAll<GRoughness>(model);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(model.UndoCount(), undos + 2);
    EXPECT_VEC_NEAR(symbols[0]->Frame().xAxis, GeoVec3Normalized(GeoVec3{2, 1, 0}), kClose);
    EXPECT_VEC_NEAR(symbols[0]->Frame().origin, (GeoVec3{40, 20, 0}), kClose);
    EXPECT_VEC_NEAR(symbols[1]->Frame().xAxis, gUnitX, kClose);
    EXPECT_EQ(symbols[0]->Parent(), model.DraftGroupOfActivePlane());
}

// The edge tool's preview before the first click hangs the leader point 5 left of and below
// the cursor; the two clicks place the mark and then the leader point.
TEST_F(SymbolToolSession, EdgeSymbolTakesTwoClicks) {
    ASSERT_TRUE(StartToolCommand(model, 1172));
    EndMarkRecorder device;
    driver.MoveTo(20, 30);
    model.View().DispatchOverlay(&device);
    ASSERT_EQ(device.tips.size(), 1u);
    EXPECT_VEC_NEAR(device.tips[0], (GeoVec3{15, 25, 0}), kClose);

    driver.Click(20, 30);
    EXPECT_TRUE(FindAll<GEdgeSym>(model).empty()) << "nothing before the leader point";
    device.tips.clear();
    driver.MoveTo(0, 0);
    model.View().DispatchOverlay(&device);
    ASSERT_EQ(device.tips.size(), 1u);
    EXPECT_VEC_NEAR(device.tips[0], (GeoVec3{0, 0, 0}), kClose);
    driver.Click(0, 0);
    const std::vector<GEdgeSym*> symbols = FindAll<GEdgeSym>(model);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_VEC_NEAR(symbols[0]->Frame().origin, (GeoVec3{20, 30, 0}), kClose);
    EXPECT_VEC_NEAR(symbols[0]->LeaderPoint(), (GeoVec3{0, 0, 0}), kClose);
    EXPECT_TRUE(model.View().IsToolRunning()) << "the tool starts again for the next symbol";
}

} // namespace
