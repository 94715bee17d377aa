// The blank, origin, lead and start-point tools, driven through the container's mouse entry
// points.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCTab.h"
#include "drafting/text/GTTText.h"
#include "model/GArea.h"
#include "model/GCNCOrigin.h"
#include "model/GLine.h"
#include "shapes/GCNCBlank.h"
#include "tests/tools/CNCToolTestSupport.h"
#include "tools/BooleanTools.h"
#include "tools/CNCAuxTools.h"
#include "tools/CNCSetTools.h"
#include "tools/CNCToolMemory.h"

namespace {

// Starts the origin, lead, start-point and blank tools by command number, clicks at drawing
// coordinates, then checks the object tree, the undo count, the recorded messages and whether a
// tool still runs. CamSession supplies the drawing and the clicks, and FindAll collects what the
// tools made. LeadToolTest begins with a rectangle already taken into a milling set, because leads
// and start points need a contour that belongs to a set. The global operator switch lives outside
// the drawing, so a scope object saves it on construction and puts it back on destruction.
struct ParametricScope {
    bool parametric = gOperatorsParametric;
    ~ParametricScope() { gOperatorsParametric = parametric; }
};

TEST(OriginTool, TheFirstOriginOpensThePlaneAsG54TheNextFollowsTheCurrentObjectAsG55) {
    CamSession s;
    // The marker exists before either origin, so the child order G54, marker, G55 shows that the
    // first origin went in front of existing content and the second behind it. Without the marker
    // both placements would read G54, G55.
    AddToModel(s.model, std::make_unique<GLine>(GeoVec3{0, 50, 0}, GeoVec3{10, 50, 0}, "marker"));
    s.RunAndClick(1150, 5, 5);
    EXPECT_FALSE(s.model.View().IsToolRunning()) << "one-shot";
    // The tool ended after the first click, so the command has to be started again for the second
    // origin.
    s.RunAndClick(1150, 100, 5);
    const std::vector<GCNCOrigin*> origins = FindAll<GCNCOrigin>(s.model);
    ASSERT_EQ(origins.size(), 2u);
    EXPECT_EQ(ChildNames(*s.model.BasePlane()), (std::vector<std::string>{"G54", "marker", "G55"}));
    EXPECT_EQ(origins[0]->Code(), "G54");
    EXPECT_EQ(origins[1]->Code(), "G55");
    EXPECT_NEAR(origins[1]->GetPoint().x, 100.0, 1e-9);
}

TEST(OriginTool, NamesFollowTheFirstFreeWorkOffsetAndStartOverWhenAllAreTaken) {
    struct Case {
        std::vector<std::string> taken;
        const char* next;
    };
    // The lowest free code wins, not the count plus one: with G54 and G56 taken the answer is G55.
    // With G54 to G59 all taken the search wraps to G54, so a duplicate name is an accepted
    // result.
    const Case cases[] = {{{}, "G54"},
                          {{"G54"}, "G55"},
                          {{"G54", "G56"}, "G55"},
                          {{"G54", "G55", "G56", "G57", "G58"}, "G59"},
                          {{"G54", "G55", "G56", "G57", "G58", "G59"}, "G54"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.next);
        CamSession s;
        for (const std::string& code : row.taken)
            AddToModel(s.model, std::make_unique<GCNCOrigin>(GeoVec3{0, 0, 0}, code, code));
        EXPECT_EQ(NextOriginName(s.model), row.next);
    }
}

struct LeadToolTest : ::testing::Test {
    CamSession s;
    // Kept as an id, so later checks compare identity without holding on to the pointer from
    // SetUp.
    uint64_t setId = 0;

    void SetUp() override {
        s.AddRectangle(0, 0, 20, 10, "rect");
        GCNCMill* set = s.MillAt(10, 0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can
        // rely on a valid setId.
        ASSERT_NE(set, nullptr);
        setId = set->GetId();
    }
    std::vector<GCNCLead*> Leads() { return FindAll<GCNCLead>(s.model); }
};

TEST_F(LeadToolTest, ASecondLeadOnThePieceIsRefusedWithTheMessageAndOneLeadStays) {
    const uint32_t undos = s.model.UndoCount();
    s.RunAndClick(1152, 10, 0);
    ASSERT_EQ(Leads().size(), 1u);
    EXPECT_NE(GObjectAs<GCNCMillLead>(Leads()[0]), nullptr);
    EXPECT_EQ(Leads()[0]->Parent()->GetId(), setId);
    EXPECT_EQ(s.model.UndoCount(), undos + 1);
    EXPECT_TRUE(s.model.View().IsToolRunning()) << "the tool repeats";
    // The tool is still running from the first click, so this is its second round. The point lies
    // on the right edge of the same rectangle, which shows that the limit of one lead counts per
    // piece and not per place.
    s.Click(20, 5);
    EXPECT_EQ(Leads().size(), 1u);
    ASSERT_EQ(s.model.messages.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test for message number 6. The text after the colon is left unchecked.
    EXPECT_EQ(s.model.messages[0].rfind("6:", 0), 0u);
    // The refused click must not leave an empty undo step behind.
    EXPECT_EQ(s.model.UndoCount(), undos + 1);
}

TEST_F(LeadToolTest, AStartPointOnAPieceWithALeadIsRefused) {
    s.RunAndClick(1152, 10, 0);
    // The click is on another edge than the lead, yet it is refused with the same message number
    // as a second lead.
    s.RunAndClick(1153, 20, 5);
    EXPECT_TRUE(FindAll<GCNCBegin>(s.model).empty());
    ASSERT_EQ(s.model.messages.size(), 1u);
    EXPECT_EQ(s.model.messages[0].rfind("6:", 0), 0u);
}

TEST_F(LeadToolTest, AStartPointLandsOnTheContourOfItsSet) {
    s.RunAndClick(1153, 10, 10);
    const std::vector<GCNCBegin*> starts = FindAll<GCNCBegin>(s.model);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->Parent()->GetId(), setId);
    // The click is the middle of the top edge and already on the contour, so the snapped position
    // must equal it.
    EXPECT_NEAR(starts[0]->position.x, 10.0, 1e-9);
    EXPECT_NEAR(starts[0]->position.y, 10.0, 1e-9);
    EXPECT_TRUE(s.model.messages.empty());
}

TEST_F(LeadToolTest, AClickOnAContourOfNoSetMakesNothingAndKeepsWaiting) {
    s.AddRectangle(40, 0, 60, 10, "free");
    const uint32_t undos = s.model.UndoCount();
    // Both commands run in one session, so the second starts while the first tool is still
    // waiting. That is also why the undo count is compared with a value read once before the loop.
    for (const int command : {1152, 1153}) {
        SCOPED_TRACE(command);
        s.RunAndClick(command, 50, 0);
        // Start points turn up in a search for GCNCLead too, which is why PositionsOf can filter
        // them out, so this one check serves both commands.
        EXPECT_TRUE(Leads().empty());
        EXPECT_EQ(s.model.UndoCount(), undos);
        EXPECT_TRUE(s.model.messages.empty());
        EXPECT_TRUE(s.model.View().IsToolRunning());
    }
}

// Where the model's objects of class T stand (leads without the start points when asked).
template <class T, bool kLeadsOnly = false> std::vector<GeoVec3> PositionsOf(GKernova& model) {
    std::vector<GeoVec3> at;
    for (const T* object : FindAll<T>(model))
        if (!kLeadsOnly || !GObjectAs<GCNCBegin>(object))
            at.push_back(object->position);
    return at;
}

TEST(CNCTextSnap, LeadsStartPointsAndTabsClickedInsideATextLandOnItsNearestOutline) {
    struct Case {
        const char* what;
        int command;
        // A plain function pointer to a PositionsOf instance. The lead row uses the variant that
        // drops start points, so a start point can't pass for a lead.
        std::vector<GeoVec3> (*placed)(GKernova& model);
    } const cases[] = {
        {"lead", 1152, PositionsOf<GCNCLead, true>},
        {"start point", 1153, PositionsOf<GCNCBegin>},
        {"tab", 1154, PositionsOf<GCNCTab>},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        CamSession s;
        // The letter I of a TrueType font: one loop, its stem's left edge straight up.
        GFont face("DejaVu Sans");
        face.height = 10.0f;
        GObject* text =
            AddToModel(s.model, std::make_unique<GTTText>(face, GeoAxesInitIdentity(), "I", "letter"));
        text->UpdateForOutput();
        // The rest of the test works on segments[0] alone, which is valid only while the glyph
        // gives a single loop.
        ASSERT_EQ(text->GetRegion().segments.size(), 1u);
        const GeoSeg outline = text->GetRegion().segments[0];
        const GeoBox3 box = outline.BoundingBox();
        // Halfway along the outline's parameter range gives a point exactly on the outline, so the
        // engraving tool picks the text itself.
        const GeoVec3 onOutline = outline.PointAt(outline.t0 + 0.5 * outline.ParameterSpan());
        StartCarveSetTool(s.model, ToolMode::ThenSelect);
        s.Click(onOutline.x, onOutline.y);
        ASSERT_EQ(FindAll<GCNCSet>(s.model).size(), 1u);

        // Inside the stem, a fifth of its width from the left edge, halfway up.
        const double width = box.xmax - box.xmin;
        // The left edge is 0.2 of the width away and the right edge 0.8, and the stem is taller
        // than wide, so the left edge is nearest. Its closest point has x = xmin and keeps the y
        // of the click.
        const GeoVec3 click{box.xmin + 0.2 * width, 0.5 * (box.ymin + box.ymax), 0};
        s.RunAndClick(row.command, click.x, click.y);
        const std::vector<GeoVec3> placed = row.placed(s.model);
        ASSERT_EQ(placed.size(), 1u);
        // This holds for a point anywhere on the outline; the two checks after it pin down which
        // piece was chosen.
        EXPECT_LT(outline.DistanceTo(placed[0]), 1e-6) << "on the text's outline";
        EXPECT_NEAR(placed[0].x, box.xmin, 1e-6) << "the nearest outline piece: the stem's left edge";
        EXPECT_NEAR(placed[0].y, click.y, 1e-6);
    }
}

TEST(LeadTool, TheLeadAndTheNextTabKindFollowTheSetClass) {
    struct Case {
        const char* what;
        CreationToolStarter makeSet;
        bool beamLead;
        CNCTabKind tabKind;
    };
    const Case cases[] = {{"milling", StartMillSetTool, false, CNCTabKind::Mill},
                          {"beam", StartBeamSetTool, true, CNCTabKind::Beam},
                          {"drag knife", StartDragSetTool, false, CNCTabKind::Mill}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        CamSession s;
        s.AddRectangle(0, 0, 20, 10, "rect");
        row.makeSet(s.model, ToolMode::ThenSelect);
        s.Click(10, 0);
        // Making the set may already have chosen a tab kind, so the memory is set to the opposite
        // of the expected value here. In the beam row it holds Mill before the lead click and must
        // read Beam afterwards, so the change can come only from the lead tool.
        CNCToolMemoryOf(s.model).tabKind = row.beamLead ? CNCTabKind::Mill : CNCTabKind::Beam;
        s.RunAndClick(1152, 10, 10);
        const std::vector<GCNCLead*> leads = FindAll<GCNCLead>(s.model);
        ASSERT_EQ(leads.size(), 1u);
        EXPECT_EQ(GObjectAs<GCNCBeamLead>(leads[0]) != nullptr, row.beamLead);
        EXPECT_EQ(CNCToolMemoryOf(s.model).tabKind, row.tabKind);
    }
}

TEST_F(LeadToolTest, ThePreviewIsGreenOverAFreePieceAndRedOverOneWithALead) {
    PreviewRecorder recorder;
    recorder.SetViewport(0, 0, 400, 400);
    recorder.SetPickSize(0.01);
    // The recorder stands in for the view's device, and the previous one is kept so it can be
    // attached again at the end.
    GDevice* previous = s.model.View().AttachDevice(&recorder);
    const GColour green{0, 255, 0, 255};
    const GColour red{255, 0, 0, 255};
    // Clears the recorder, moves the pointer without a button and has the overlay drawn, then
    // reports the pen colour of the first recorded item. If nothing was drawn the result is a
    // default GColour.
    auto firstColourAt = [&](double x, double y) {
        recorder.drawn.clear();
        s.model.View().OnViewMouseMove(GeoVec3{x, y, 0}, 0, false);
        s.model.View().DispatchOverlay(&recorder);
        return recorder.drawn.empty() ? GColour{} : recorder.drawn.front().pen.colour;
    };
    ASSERT_TRUE(StartToolCommand(s.model, 1152));
    EXPECT_EQ(firstColourAt(10, 0), green);
    // Press and release go straight to the view so that the running tool places its lead and stays
    // active for the next hover.
    s.model.View().OnViewLeftDown(GeoVec3{10, 0, 0}, 0);
    s.model.View().OnViewLeftUp(GeoVec3{10, 0, 0}, 0);
    ASSERT_EQ(Leads().size(), 1u);
    // The pointer is on a different edge from the lead, so red depends on the piece and not on the
    // distance to the lead.
    EXPECT_EQ(firstColourAt(20, 5), red);
    s.model.View().AttachDevice(previous);
}

TEST(BlankTool, TheBlankStaysAnOperatorOnlyWithFormObjectsOn) {
    for (const bool parametric : {true, false}) {
        SCOPED_TRACE(parametric);
        // Declared inside the loop and before the assignment, so it saves the value from before
        // the test and restores it after each pass.
        ParametricScope scope;
        gOperatorsParametric = parametric;
        CamSession s;
        s.AddRectangle(0, 0, 20, 10, "rect");
        const uint32_t undos = s.model.UndoCount();
        s.RunAndClick(1140, 10, 0);
        EXPECT_EQ(FindAll<GCNCBlank>(s.model).size(), parametric ? 1u : 0u);
        std::vector<GArea*> areas;
        // A blank is itself found as a GArea, so it is left out here to count just the plain
        // areas.
        for (GArea* area : FindAll<GArea>(s.model))
            if (!GObjectAs<GCNCBlank>(area))
                areas.push_back(area);
        ASSERT_EQ(areas.size(), parametric ? 0u : 1u);
        if (!parametric) {
            // The area is signed by the direction of the contour, hence fabs; the expected size is
            // 20 x 10 = 200.
            EXPECT_NEAR(std::fabs(areas[0]->GetRegion().AreaProperties().area), 200.0, 1e-6);
        }
        EXPECT_EQ(s.model.UndoCount(), undos + 1);
        EXPECT_FALSE(s.model.View().IsToolRunning());
    }
}

TEST(BlankTool, AClickOnNothingKeepsTheToolWaiting) {
    CamSession s;
    s.AddRectangle(0, 0, 20, 10, "rect");
    const uint32_t undos = s.model.UndoCount();
    // The point is far from the rectangle, so there is nothing to take. The same tool run must
    // survive this for the later click to work without a restart.
    s.RunAndClick(1140, 50, 50);
    EXPECT_EQ(s.model.UndoCount(), undos);
    EXPECT_TRUE(s.model.View().IsToolRunning());
    s.Click(10, 0);
    EXPECT_EQ(s.model.UndoCount(), undos + 1) << "the next click on the outline is taken";
}

} // namespace
