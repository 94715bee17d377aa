// The drilling and thread editor as a user drives it, by control id on Qt's offscreen platform:
// the thread sizes and pitches with the recommended core, a drill chosen for the core hole, the
// outer thread that leaves no core hole and no edge, the stored plunge strategy and the change
// test with the material in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/ObjectEditDialog.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CDialogCNCDrillEdit.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "tests/dialogs/cnc/CncEditorDriver.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/support/UiLanguageScope.h"

namespace {

using namespace BorePageControl;
using ThreadPageControl::kOuter;
using ThreadPageControl::kPitch;
using ThreadPageControl::kSize;

// A set as the dispatcher hands it over: an M8 x 1.25 thread over a core hole of 6.8 milled with
// an end mill D 6 (tool 3), 12 deep, the thread to 10, a chamfer on the rim; material "Steel".
std::unique_ptr<GCNCBore> ThreadedBore() {
    auto set = std::make_unique<GCNCBore>("holes");
    CNCMachiningParams& params = set->params;
    params.pathType = CNCPathDrill;
    params.roughToolOn = true;
    params.roughOn = true;
    params.roughTool.type = CNCToolEndMill;
    params.roughTool.name = "Mill6";
    params.roughTool.number = 3;
    params.roughTool.dia = 6.0;
    params.roughTool.rev = 8000.0;
    params.roughTool.feedxy = 20.0;
    params.roughTool.feedz = 5.0;
    params.rough.stepxy = 1.0;
    params.rough.stepz = 1.0;
    params.rough.depth = 12.0; // the core depth, as the drilling page derives it
    params.finishToolOn = true;
    params.finishOn = true;
    params.finishTool = params.roughTool;
    params.finishTool.type = 8;
    params.finishTool.name = "Thread5";
    params.finishTool.number = 5;
    params.finishTool.dia = 5.0;
    params.finish.stepxy = 0.5;
    params.edgeToolOn = true;
    params.edgeType = 1;
    params.edgeTool = params.roughTool;
    params.edgeTool.dia = 10.0;
    params.edge.stepxy = 0.5;
    set->bore.dn = 8.0;
    set->bore.p = 1.25;
    set->bore.dc = 6.8;
    set->bore.t2 = 10.0;
    set->bore.t3 = 12.0;
    return set;
}

// The core hole alone, drilled in pecks (backstep 0.5, full retract after 6), no tool chosen yet.
std::unique_ptr<GCNCBore> DrilledBoreWithoutTool() {
    auto set = ThreadedBore();
    set->params.finishOn = false;
    set->params.finishToolOn = false;
    set->params.edgeType = 0;
    set->params.edgeToolOn = false;
    set->params.roughTool = CNCToolParams();
    set->bore.drill = true;
    set->bore.bs = 0.5;
    set->bore.rt = 6.0;
    return set;
}

struct DrillEditorTest : testing::Test {
    DrillEditorTest() {
        for (CNCTool tool : {MakeTool(3, "Mill6", CNCToolEndMill, 6.0), MakeTool(5, "Thread5", 8, 5.0),
                             MakeTool(7, "Drill5", CNCToolDrill, 5.0)}) {
            tool.materials.push_back(RoughData("Steel", 8000, 1.0, 1.0));
            tool.materials.push_back(RoughData("Brass", 12000, 1.0, 1.0));
            gToolTable.tools.push_back(tool);
        }
        gToolTable.materials.materials.resize(2);
        gToolTable.materials.materials[0].name = "Steel";
        gToolTable.materials.materials[1].name = "Brass";
        drawing.model.SetMaterial("Steel");
    }

    EditorRun<GCNCBore> Run(std::unique_ptr<GCNCBore> set,
                            const std::function<void(CDialogCNCDrillEdit&)>& edit) {
        return RunCncEditor<CDialogCNCDrillEdit, GCNCBore>(drawing, std::move(set), edit);
    }

    const UiLanguageScope english{1};
    ToolTableScope scope;
    EditorDrawing drawing;
};

ControlDialog& ThreadWindow(CDialogCNCDrillEdit& editor) {
    return *editor.ThreadPage().Window();
}

ControlDialog& BoreWindow(CDialogCNCDrillEdit& editor) {
    return *editor.BorePage().Window();
}

TEST_F(DrillEditorTest, TheDispatcherRowOfDrillingOpensIt) {
    ObjectDialogRegistry registry;
    RegisterCncDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(kDrillDialogId);
    ASSERT_NE(factory, nullptr);
    EXPECT_NE(dynamic_cast<CDialogCNCDrillEdit*>((*factory)(drawing.model, ThreadedBore()).get()), nullptr);
    EXPECT_EQ((*factory)(drawing.model, std::make_unique<GCNCMill>()), nullptr);
}

TEST_F(DrillEditorTest, ChoosingASizeListsItsPitchesTakesTheCoarseOneAndShowsTheCore) {
    const struct {
        const char* size;
        std::vector<std::string> pitches;
        std::string pitch;
        std::string hint;
    } cases[] = {
        {"M8", {"1.25", "1", "0.75", "0.5", "0.35"}, "1.25", "(6.647)"},
        {"M1", {"0.25", "0.2"}, "0.25", "(0.729)"},
        {"M12", {"1.75", "1.5", "1.25", "1", "0.75"}, "1.75", "(10.106)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto set = ThreadedBore();
        set->bore.dn = 10.0; // another size first: the choice forgets its pitch
        set->bore.p = 1.5;
        Run(std::move(set), [&](CDialogCNCDrillEdit& editor) {
            ChooseListEntry(ThreadWindow(editor), kSize, c.size);
            EXPECT_EQ(ListEntries(ThreadWindow(editor), kPitch), c.pitches);
            EXPECT_EQ(ControlText(ThreadWindow(editor), kPitch), c.pitch);
            EXPECT_TRUE(ControlShown(BoreWindow(editor), kCoreHint));
            EXPECT_EQ(ControlText(BoreWindow(editor), kCoreHint), c.hint);
        });
    }
}

TEST_F(DrillEditorTest, WithoutTheThreadTheCoreHintIsHidden) {
    auto set = ThreadedBore();
    set->params.finishOn = false;
    set->params.finishToolOn = false;
    Run(std::move(set), [](CDialogCNCDrillEdit& editor) {
        EXPECT_EQ(TabTitles(editor, kDrillTabs),
                  (std::vector<std::string>{"Drilling / Bore Milling", "Edge Processing", "Relays"}));
        EXPECT_FALSE(ControlShown(BoreWindow(editor), kCoreHint));
    });
}

TEST_F(DrillEditorTest, ATypedSizeIsTakenWithoutAListChoice) {
    for (const char* typed : {"8", "M8"}) {
        SCOPED_TRACE(typed);
        auto set = ThreadedBore();
        set->bore.dn = 10.0;
        set->bore.p = 1.25;
        set->bore.dc = 8.6;
        drawing.messages.answers = {MessageAnswer::Ignore};
        const auto result = Run(std::move(set), [&](CDialogCNCDrillEdit& editor) {
            TypeInto(ThreadWindow(editor), kSize, typed);
        });
        EXPECT_TRUE(result.changed);
        EXPECT_DOUBLE_EQ(result.set->bore.dn, 8.0);
        EXPECT_DOUBLE_EQ(result.set->bore.p, 1.25);
    }
}

// A text that reads as no number leaves the value undefined, so that the check names it where
// it asks for one; it never stands in for 0.
TEST_F(DrillEditorTest, AValueTypedThatIsNoNumberIsUndefinedRatherThanZero) {
    const struct {
        const char* why;
        bool drilled;
        int id;
        double CNCBoreParams::*member;
        std::vector<std::string> problems;
    } cases[] = {
        {"the full retract of a milled hole, which needs none", false, kRetract, &CNCBoreParams::rt, {}},
        {"the full retract of a drilled hole",
         true,
         kRetract,
         &CNCBoreParams::rt,
         {"retract interval is not defined"}},
        {"the counterbore bottom", false, kSection, &CNCBoreParams::t1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        drawing.messages.shown.clear();
        drawing.messages.answers = {MessageAnswer::Ignore};
        auto set = ThreadedBore();
        if (c.drilled) {
            // Drilled with the drill D 5, without a thread that would ask for a wider core.
            set->bore.drill = true;
            set->bore.dc = 5.0;
            set->params.roughTool.type = CNCToolDrill;
            set->params.roughTool.name = "Drill5";
            set->params.roughTool.number = 7;
            set->params.roughTool.dia = 5.0;
            set->params.finishOn = false;
            set->params.finishToolOn = false;
        }
        set->bore.rt = 4.0;
        set->bore.t1 = 1.5;
        const auto result = Run(
            std::move(set), [&](CDialogCNCDrillEdit& editor) { TypeInto(BoreWindow(editor), c.id, "abc"); });
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(result.set->bore.*c.member, CNCUndefined);
        EXPECT_EQ(drawing.messages.shown.size(), c.problems.size());
        for (size_t i = 0; i < c.problems.size() && i < drawing.messages.shown.size(); ++i)
            EXPECT_NE(drawing.messages.shown[i].text.find(c.problems[i]), std::string::npos)
                << drawing.messages.shown[i].text;
    }
}

TEST_F(DrillEditorTest, AStoredSizeTheTableLacksShowsAsStoredAndKeepsItsPitch) {
    auto set = ThreadedBore();
    set->bore.dn = 13.0;
    set->bore.p = 1.3;
    set->bore.dc = 11.6;
    const auto result = Run(std::move(set), [](CDialogCNCDrillEdit& editor) {
        EXPECT_EQ(ControlText(ThreadWindow(editor), kSize), "M13");
        EXPECT_EQ(ThreadWindow(editor).Control<QComboBox>(kSize)->currentIndex(), -1);
        EXPECT_EQ(ControlText(ThreadWindow(editor), kPitch), "1.3");
    });
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.changed);
    EXPECT_DOUBLE_EQ(result.set->bore.dn, 13.0);
    EXPECT_DOUBLE_EQ(result.set->bore.p, 1.3);
}

TEST_F(DrillEditorTest, ADrillDrillsTheCoreAtItsDiameterWithoutXyFeed) {
    auto set = ThreadedBore();
    set->params.finishOn = false;
    set->params.finishToolOn = false;
    set->params.edgeType = 0;
    set->params.edgeToolOn = false;
    drawing.messages.answers = {MessageAnswer::Ignore};
    const auto result = Run(std::move(set), [](CDialogCNCDrillEdit& editor) {
        ControlDialog& page = BoreWindow(editor);
        EXPECT_TRUE(ControlShown(page, ToolPageControl::kFeedXy));
        EXPECT_TRUE(page.Control<QWidget>(kMilling)->isEnabled());
        auto* tools = page.Control<QComboBox>(ToolPageControl::kToolList);
        tools->setCurrentIndex(tools->findData(7));
        page.Notifications().Deliver(ToolPageControl::kToolList, ControlNotice::SelectionChange);
        EXPECT_TRUE(page.Control<QAbstractButton>(kDrilling)->isChecked());
        EXPECT_FALSE(page.Control<QAbstractButton>(kMilling)->isChecked());
        EXPECT_FALSE(page.Control<QWidget>(kMilling)->isEnabled());
        EXPECT_FALSE(page.Control<QWidget>(kCore)->isEnabled());
        EXPECT_EQ(ControlText(page, kCore), "5.000");
        EXPECT_FALSE(ControlShown(page, ToolPageControl::kFeedXy));
        EXPECT_TRUE(ControlShown(page, kChipBreak));
        EXPECT_FALSE(ControlShown(page, kInfeedXy));
        EXPECT_FALSE(ControlShown(page, kCounterbore));
        EXPECT_TRUE(ControlShown(page, kRetract));
    });
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.set->bore.drill);
    EXPECT_DOUBLE_EQ(result.set->bore.dc, 5.0);
    EXPECT_EQ(result.set->params.roughTool.name, "Drill5");
}

// The drill chosen from the list brings its cutting data for the material: the speed and feeds,
// and its Z infeed as the chip-break interval, which an interval already set keeps.
TEST_F(DrillEditorTest, AChosenDrillFillsTheChipBreakFromItsCuttingData) {
    gToolTable.tools[2].materials[0].rough.step_z = 2.5; // "Drill5" for "Steel"
    const struct {
        const char* name;
        double stored;
        double expected;
        const char* shown;
    } rows[] = {
        {"no interval yet: the drill's", CNCUndefined, 2.5, "2.500"},
        {"an interval set stays", 1.0, 1.0, "1.000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto set = DrilledBoreWithoutTool();
        set->params.rough.stepz = row.stored;
        drawing.messages.answers = {MessageAnswer::Ignore};
        const auto result = Run(std::move(set), [&row](CDialogCNCDrillEdit& editor) {
            ControlDialog& page = BoreWindow(editor);
            auto* tools = page.Control<QComboBox>(ToolPageControl::kToolList);
            tools->setCurrentIndex(tools->findData(7));
            page.Notifications().Deliver(ToolPageControl::kToolList, ControlNotice::SelectionChange);
            EXPECT_TRUE(ControlShown(page, kChipBreak));
            EXPECT_EQ(ControlText(page, kChipBreak), row.shown);
        });
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(result.set->params.roughTool.name, "Drill5");
        EXPECT_DOUBLE_EQ(result.set->params.roughTool.rev, 8000.0);
        EXPECT_DOUBLE_EQ(result.set->params.rough.stepz, row.expected);
    }
}

// A hole drilled in pecks with an end mill: the page hides the tool's XY feed, so the check
// asks for none, although the tool's data give none either.
TEST_F(DrillEditorTest, AHiddenXyFeedIsNotAskedFor) {
    gToolTable.tools[0].materials[0].rough.feed_xy = CNCUndefined; // "Mill6" for "Steel"
    auto set = DrilledBoreWithoutTool();
    drawing.messages.answers = {MessageAnswer::Ignore};
    const auto result = Run(std::move(set), [](CDialogCNCDrillEdit& editor) {
        ControlDialog& page = BoreWindow(editor);
        auto* tools = page.Control<QComboBox>(ToolPageControl::kToolList);
        tools->setCurrentIndex(tools->findData(3));
        page.Notifications().Deliver(ToolPageControl::kToolList, ControlNotice::SelectionChange);
        EXPECT_TRUE(page.Control<QAbstractButton>(kDrilling)->isChecked());
        EXPECT_FALSE(ControlShown(page, ToolPageControl::kFeedXy));
    });
    EXPECT_TRUE(drawing.messages.shown.empty())
        << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.set->params.roughTool.name, "Mill6");
    EXPECT_EQ(result.set->params.roughTool.feedxy, CNCUndefined);
}

// Bore milling: leaving the tool's diameter field with a tool larger than the core makes the core
// that large; a smaller tool leaves the core as it is.
TEST_F(DrillEditorTest, TheCoreFollowsALargerToolOnLeavingTheDiameter) {
    const struct {
        const char* typed;
        const char* core;
        double stored;
    } cases[] = {{"8", "8.000", 8.0}, {"5", "6.800", 6.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EditorDrawing own;
        own.model.SetMaterial("Steel");
        own.messages.answers = {MessageAnswer::Ignore};
        auto set = ThreadedBore();
        set->params.finishOn = false;
        set->params.finishToolOn = false;
        const auto result = RunCncEditor<CDialogCNCDrillEdit, GCNCBore>(
            own, std::move(set), [&](CDialogCNCDrillEdit& editor) {
                ControlDialog& page = BoreWindow(editor);
                ASSERT_TRUE(page.Control<QAbstractButton>(kMilling)->isChecked());
                EXPECT_EQ(ControlText(page, kCore), "6.800");
                TypeInto(page, ToolPageControl::kDiameter, c.typed);
                EXPECT_EQ(ControlText(page, kCore), "6.800") << "typing alone leaves the core";
                page.Notifications().Deliver(ToolPageControl::kDiameter, ControlNotice::FocusOut);
                EXPECT_EQ(ControlText(page, kCore), c.core);
            });
        EXPECT_TRUE(result.ok);
        EXPECT_DOUBLE_EQ(result.set->bore.dc, c.stored);
    }
}

TEST_F(DrillEditorTest, AnOuterThreadLeavesNoCoreHoleAndNoEdge) {
    drawing.messages.answers = {MessageAnswer::Ignore};
    const auto result = Run(ThreadedBore(), [](CDialogCNCDrillEdit& editor) {
        EXPECT_EQ(TabTitles(editor, kDrillTabs),
                  (std::vector<std::string>{"Drilling / Bore Milling", "Thread Milling", "Edge Processing",
                                            "Relays"}));
        SelectTabAt(editor, kDrillTabs, 1);
        ClickControl(ThreadWindow(editor), kOuter);
        EXPECT_EQ(TabTitles(editor, kDrillTabs), (std::vector<std::string>{"Thread Milling", "Relays"}));
        EXPECT_FALSE(ControlShown(editor, kDrillBore));
        EXPECT_FALSE(ControlShown(editor, kDrillEdge));
        EXPECT_FALSE(editor.Control<QAbstractButton>(kDrillBore)->isChecked());
        EXPECT_FALSE(editor.Control<QAbstractButton>(kDrillEdge)->isChecked());
    });
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.set->bore.out);
    EXPECT_FALSE(result.set->params.roughOn);
    EXPECT_EQ(result.set->params.edgeType, 0);
    EXPECT_TRUE(result.set->params.finishOn);
}

TEST_F(DrillEditorTest, UntouchedOkKeepsThePlungeAndANewMaterialAloneIsAChange) {
    ExpectANewMaterialAloneIsAChange<CDialogCNCDrillEdit, GCNCBore>(
        [] {
            auto set = ThreadedBore();
            set->params.entryMode = 2;
            set->params.diameter = 3.0;
            return set;
        },
        "Brass", [](const GCNCBore& set) { EXPECT_EQ(set.params.entryMode, 2); });
}

// The drilling page derives the machining depth from the bore record (the counterbore's bottom
// when there is one), while a generation run leaves the core depth there and older files may hold
// anything: the stored value is no edit of the user's, so an untouched OK writes nothing. A depth
// typed on the page is still a change, written with the depth derived from it.
TEST_F(DrillEditorTest, TheStoredMachiningDepthAloneIsNoChange) {
    const struct {
        const char* why;
        bool counterbore;
        double storedDepth;
        const char* coreDepth;
        bool changed;
        double writtenDepth;
    } cases[] = {
        {"counterbore, the core depth left by a generation run", true, 12.0, nullptr, false, 12.0},
        {"no counterbore, an undefined depth", false, CNCUndefined, nullptr, false, CNCUndefined},
        {"counterbore, core depth typed", true, 12.0, "14", true, 3.0},
        {"no counterbore, core depth typed", false, 12.0, "14", true, 14.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto set = ThreadedBore();
        set->bore.sink = c.counterbore;
        set->bore.ds = 10.0;
        set->bore.t0 = 0.0;
        set->bore.t1 = c.counterbore ? 3.0 : 0.0;
        set->params.rough.depth = c.storedDepth;
        const auto result = Run(std::move(set), [&](CDialogCNCDrillEdit& editor) {
            if (c.coreDepth != nullptr)
                TypeInto(BoreWindow(editor), kCoreDepth, c.coreDepth);
        });
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(drawing.messages.shown.empty())
            << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_DOUBLE_EQ(result.set->params.rough.depth, c.writtenDepth);
    }
}

} // namespace
