// The modeler's heal command with the healer lent through the container's services: a drawn
// rectangle whose corners miss becomes one closed chain, an empty selection only reports, and
// a removed short piece leaves the selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exchange/GContourHealer.h"
#include "model/GLine.h"
#include "modeler/GKernova.h"
#include "modeler/GKernovaServices.h"
#include "modeler/GPathCheck.h"

namespace {

// The healer is registered while the set can still be changed. The model then receives it as
// shared const, and HealSelection has to find the healer there.
std::shared_ptr<const GKernovaServices> HealingServices() {
    auto services = std::make_shared<GKernovaServices>();
    ContourHealerRegister(*services);
    return services;
}

// Sets the global gHealTolerance for one scope and puts the former value back, also when a failed
// ASSERT leaves the test early. Copies are deleted because each copy's destructor would write the
// global again.
class HealTolerance {
public:
    explicit HealTolerance(double tolerance) : saved_(gHealTolerance) { gHealTolerance = tolerance; }
    ~HealTolerance() { gHealTolerance = saved_; }
    HealTolerance(const HealTolerance&) = delete;
    HealTolerance& operator=(const HealTolerance&) = delete;

private:
    double saved_;
};

// A container that keeps the errors it was asked to report.
class ReportingModel : public GKernova {
public:
    ReportingModel() : GKernova(HealingServices()) {}
    void ReportError(int code, const std::string& text) override { errors.emplace_back(code, text); }
    std::vector<std::pair<int, std::string>> errors;
};

// The model takes ownership and the returned pointer only refers to the line. All lines are named
// "L", so the tests tell them apart by pointer.
GObject* AddLine(GKernova& model, GeoVec3 p, GeoVec3 q) {
    model.BeginChange();
    return model.AddObject(std::make_unique<GLine>(p, q, "L"));
}

// A 40 x 20 rectangle drawn as four lines; each line starts 0.005 beyond the previous one's
// end, so no two corners meet.
std::vector<GObject*> GappedRectangle(GKernova& model) {
    // The closing corner is the widest gap: from (-0.005, 0.005) to (0, 0) is about 0.0071, still
    // below the tolerance of 0.01 the tests set.
    return {AddLine(model, {0, 0, 0}, {40, 0, 0}), AddLine(model, {40.005, 0, 0}, {40.005, 20, 0}),
            AddLine(model, {40.005, 20.005, 0}, {0, 20.005, 0}),
            AddLine(model, {-0.005, 20.005, 0}, {-0.005, 0.005, 0})};
}

TEST(SelectionHeal, ARectangleWhoseCornersMissBecomesOneClosedChain) {
    HealTolerance tolerance(0.01);
    ReportingModel model;
    const std::vector<GObject*> lines = GappedRectangle(model);
    model.SelectChain(lines[0], 1);
    EXPECT_FALSE(GPathCheck::Of(model.SelectionContour()).closed);
    // Each line is selected by itself, since the chain from lines[0] has just proved not to be
    // closed.
    for (GObject* line : lines)
        model.Selection().SetSelected(line, 1, nullptr);
    // Counted after drawing and selecting, so the difference of one below belongs to the heal
    // alone, however many lines it moves.
    const uint32_t undoSteps = model.UndoCount();

    const GHealReport report = model.HealSelection();
    EXPECT_TRUE(report.healed);
    EXPECT_FALSE(report.aborted);
    EXPECT_EQ(model.UndoCount(), undoSteps + 1);

    // With the selection cleared, the chain from lines[2] has to reach the other three through the
    // healed corners.
    for (GObject* line : lines)
        model.Selection().SetSelected(line, 0, nullptr);
    model.SelectChain(lines[2], 1);
    for (GObject* line : lines)
        EXPECT_TRUE(model.IsSelected(line));
    EXPECT_TRUE(GPathCheck::Of(model.SelectionContour()).closed);
    EXPECT_TRUE(model.errors.empty());
}

TEST(SelectionHeal, AnEmptySelectionReportsAndChangesNothing) {
    HealTolerance tolerance(0.01);
    ReportingModel model;
    const std::vector<GObject*> lines = GappedRectangle(model);
    const uint32_t undoSteps = model.UndoCount();
    const GHealReport report = model.HealSelection();
    EXPECT_FALSE(report.healed);
    const std::vector<std::pair<int, std::string>> expected = {{1, ""}};
    EXPECT_EQ(model.errors, expected);
    EXPECT_EQ(model.UndoCount(), undoSteps);
    // Compared exactly: any healing of the first corner would have moved this end or left it by
    // chance.
    EXPECT_EQ(lines[0]->GetContour().EndPoint(), GeoVec3(40, 0, 0));
}

TEST(SelectionHeal, ARemovedShortPieceLeavesTheSelection) {
    HealTolerance tolerance(0.01);
    ReportingModel model;
    GObject* first = AddLine(model, {0, 0, 0}, {10, 0, 0});
    // This piece is 0.004 long, below the tolerance of 0.01. Its pointer is not used again once
    // the heal has run.
    GObject* piece = AddLine(model, {10, 0, 0}, {10, 0.004, 0});
    GObject* second = AddLine(model, {10, 0.004, 0}, {10, 10, 0});
    for (GObject* line : {first, piece, second})
        model.Selection().SetSelected(line, 1, nullptr);
    EXPECT_TRUE(model.HealSelection().healed);
    std::vector<GObject*> selected;
    for (GObject* object = model.FirstSelected(); object; object = model.NextSelected())
        selected.push_back(object);
    // Pointers are compared, so the two long lines must survive as the same objects and in this
    // order.
    const std::vector<GObject*> expected = {first, second};
    EXPECT_EQ(selected, expected);
    EXPECT_TRUE(GeoVec3Equal(first->GetContour().EndPoint(), second->GetContour().StartPoint()));
}

} // namespace
