// The editors of the beam, the drag knife, the beam lead, the beam tabs and the milling, drilling
// and engraving sets against their records' field lists, by control id on Qt's offscreen platform:
// each field of the record that an editor shows, typed or ticked to another value on its page,
// comes out of the editor's OK with that value and every other field of the record as it was,
// but for the fields an editor's rule gives the same value (listed with each editor, with the
// reason). The fields are walked from the lists the records are written from; the table below
// says only where each editor shows a field.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QTabWidget>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CDialogBeamLeadEdit.h"
#include "dialogs/cnc/CDialogBeamTabEdit.h"
#include "dialogs/cnc/CDialogCNCBeamEdit.h"
#include "dialogs/cnc/CDialogCNCCarveEdit.h"
#include "dialogs/cnc/CDialogCNCDragEdit.h"
#include "dialogs/cnc/CDialogCNCDrillEdit.h"
#include "dialogs/cnc/CDialogCNCMillEdit.h"
#include "dialogs/cnc/CPageCNCBore.h"
#include "dialogs/cnc/CPageCNCCtrl.h"
#include "dialogs/cnc/CPageCNCEdge.h"
#include "dialogs/cnc/CPageCNCMill.h"
#include "dialogs/cnc/CPageCNCRough.h"
#include "dialogs/cnc/CPageCNCThread.h"
#include "dialogs/cnc/CarvePages.h"
#include "dialogs/cnc/MillPathTypes.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "tests/cnc/RecordFieldRefs.h"
#include "tests/dialogs/cnc/CncEditorDriver.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

using namespace record_field_refs;

// How a field is entered in its control.
enum class Entry {
    Number,  // typed as it is stored (lengths in mm, feeds in mm/s with the feed unit mm/s)
    Degrees, // stored in radians, typed in degrees
    Toggle,  // a check box ticked or unticked
    Choice,  // a pair of radio buttons: `control` for 1, `other` for 0
};

// Where an editor shows a field: in the editor itself (page 0) or on the page of the tab
// `page` - 1, counted from the first tab the set's values give.
struct Shown {
    std::string key;
    int control;
    Entry entry = Entry::Number;
    int other = 0;
    int page = 0;
    // A smaller change than the field's usual one where the editor's check refuses that (0: the
    // usual one).
    double by = 0.0;
};

Shown OnPage(int page, Shown shown) {
    shown.page = page;
    return shown;
}

// A rule of the editor that gives other fields of the record the value typed into `key`, for the
// reason given beside it.
struct Coupling {
    std::string_view key;
    std::set<std::string> also;
    int page = -1; // where the value is typed; -1: on any page
};

struct EditorCase {
    const char* name;
    int dialogId;
    std::function<std::unique_ptr<GObject>()> make;
    std::function<FieldRefs()> fields;
    std::vector<Shown> shown;
    std::vector<Coupling> couplings = {};
};

std::unique_ptr<GObject> Beam() {
    auto beam = std::make_unique<GCNCBeam>("beam");
    beam->diameter = 0.25;
    beam->power = 60.0;
    beam->feedxy = 20.0;
    beam->direction = 1;
    beam->retractZ = 5.0;
    beam->depth = 1.0;
    beam->step_z = 0.5;
    beam->num = 1;
    return beam;
}

std::unique_ptr<GObject> Drag() {
    auto drag = std::make_unique<GCNCDrag>("drag");
    drag->feedxy = 20.0;
    drag->feedz = 5.0;
    drag->trail = 0.25;
    drag->align = 1.0;
    drag->retractZ = 5.0;
    drag->cut = 1.5;
    drag->swivel = 0.5;
    drag->tol = 0.25;
    drag->num = 1;
    return drag;
}

// A lead-out of its own, so that every value is shown.
std::unique_ptr<GObject> BeamLead() {
    auto lead = std::make_unique<GCNCBeamLead>("lead");
    lead->angIn = std::numbers::pi / 4;
    lead->lenIn = 2.0;
    lead->radIn = 1.0;
    lead->overlap = 0.5;
    lead->symmetry = false;
    lead->angOut = std::numbers::pi / 6;
    lead->lenOut = 4.0;
    lead->radOut = 3.0;
    return lead;
}

// A tab in no group: the dialog shows its own values.
std::unique_ptr<GObject> BeamTab() {
    auto tab = std::make_unique<GCNCBeamTab>("tab");
    tab->width = 3.0;
    tab->overhang = 1.0;
    tab->radius = 0.5;
    return tab;
}

std::unique_ptr<GObject> BeamTabGroup() {
    auto group = std::make_unique<GCNCBeamMTab>("group");
    group->width = 4.0;
    group->overhang = 1.5;
    group->radius = 0.75;
    return group;
}

void FillEndMill(CNCToolParams& tool) {
    tool.type = CNCToolEndMill;
    tool.dia = 6.0;
    tool.rev = 8000.0;
    tool.feedxy = 20.0;
    tool.feedz = 5.0;
}

// An axis-parallel pocket, roughed with an allowance, finished and chamfered: the roughing page
// shows every value of its pass. The tabs are roughing, finishing, edge and relays.
std::unique_ptr<GObject> Mill() {
    auto mill = std::make_unique<GCNCMill>("mill");
    CNCMachiningParams& p = mill->params;
    p.pathType = CNCPathPocketAxis;
    p.bstep = 10.0;
    p.mstart = 2.0;
    p.roughToolOn = p.roughOn = p.finishToolOn = p.finishOn = p.gapOn = true;
    for (CNCToolParams* tool : {&p.roughTool, &p.finishTool})
        FillEndMill(*tool);
    p.rough.stepxy = 2.0;
    p.rough.angle = 30.0;
    p.rough.start = 0.0;
    p.rough.depth = -3.0;
    p.rough.stepz = 1.0;
    p.finish.stepxy = 1.0;
    p.finish.stepz = 1.5;
    p.gapxy = 0.25;
    p.gapz = 0.125;
    p.edgeToolOn = true;
    p.edgeType = 1;
    FillEndMill(p.edgeTool);
    p.edge.radius = 1.0;
    p.edge.chamz = 1.0;
    p.edge.stepxy = 0.5;
    p.edge.dirz = 1;
    return mill;
}

// An M10 thread over a milled core hole with a counterbore, its depths in order: the core
// hole's page and the thread's page, no edge pass.
std::unique_ptr<GObject> Bore() {
    auto set = std::make_unique<GCNCBore>("bore");
    CNCMachiningParams& p = set->params;
    p.pathType = CNCPathDrill;
    p.bstep = 10.0;
    p.mstart = 2.0;
    p.angle = 3.0;
    p.roughToolOn = p.roughOn = p.finishToolOn = p.finishOn = true;
    for (CNCToolParams* tool : {&p.roughTool, &p.finishTool})
        FillEndMill(*tool);
    p.rough.stepxy = 2.0;
    p.rough.stepz = 1.0;
    p.finish.stepxy = 1.0;
    CNCBoreParams& b = set->bore;
    b.drill = false;
    b.sink = true;
    b.dn = 10.0;
    b.p = 1.5;
    b.dc = 8.4;
    b.ds = 14.0;
    b.t0 = 0.0;
    b.t1 = 3.0;
    b.t2 = 10.0;
    b.t3 = 12.0;
    b.bs = 0.5;
    b.rt = 2.0;
    // The machining depth is the counterbore's bottom.
    p.rough.depth = b.t1;
    return set;
}

// Lettering carved with a 90 degree V-cutter over an axis-parallel bottom: the bottom page and
// the carving page over one depth range.
std::unique_ptr<GObject> Carve() {
    auto set = std::make_unique<GCNCCarve>("carve");
    CNCMachiningParams& p = set->params;
    p.pathType = CNCPathPocketAxis;
    p.bstep = 10.0;
    p.mstart = 2.0;
    p.roughToolOn = p.roughOn = p.finishToolOn = p.finishOn = true;
    FillEndMill(p.roughTool);
    FillEndMill(p.finishTool);
    p.finishTool.type = CNCToolEngraver;
    p.finishTool.dia = 10.0;
    p.finishTool.tip = 0.0;
    p.finishTool.angle = 90.0;
    for (CNCStepParams* stage : {&p.rough, &p.finish}) {
        stage->stepxy = 1.0;
        stage->angle = 30.0;
        stage->start = 0.0;
        stage->depth = 2.0; // the carving depths are entered and kept positive
        stage->stepz = 0.5;
    }
    p.tol = 0.01;
    return set;
}

// The M10 thread with its depths a quarter apart, each as deep as the one before it may be:
// a change of one by half a millimetre runs past the next.
std::unique_ptr<GObject> BoreDepthsClose() {
    std::unique_ptr<GObject> object = Bore();
    CNCBoreParams& b = static_cast<GCNCBore&>(*object).bore;
    b.t0 = 2.75;
    b.t1 = 3.0;
    b.t2 = 3.25;
    b.t3 = 3.25;
    return object;
}

// A drilled hole with chip breaking, no counterbore and no thread: the bore page in its drilling
// mode, and the relays.
std::unique_ptr<GObject> DrilledBore() {
    std::unique_ptr<GObject> object = Bore();
    auto& set = static_cast<GCNCBore&>(*object);
    set.params.finishToolOn = set.params.finishOn = false;
    set.params.roughTool.type = CNCToolDrill;
    set.params.roughTool.dia = 8.5;
    set.bore.drill = true;
    set.bore.sink = false;
    set.bore.dc = 8.5;
    set.bore.t0 = set.bore.t1 = 0.0;
    set.bore.ds = CNCUndefined;
    set.bore.t2 = CNCUndefined;
    set.params.rough.depth = set.bore.t3;
    return object;
}

// The tool fields a tool page shows, on the page of that tab.
std::vector<Shown> ToolShown(int page, std::string_view section) {
    std::vector<Shown> shown;
    for (const auto& [key, control] :
         {std::pair{"dia", ToolPageControl::kDiameter}, std::pair{"rev", ToolPageControl::kSpeed},
          std::pair{"feedxy", ToolPageControl::kFeedXy}, std::pair{"feedz", ToolPageControl::kFeedZ}}) {
        shown.push_back(OnPage(page, {std::string(section) + " " + key, control}));
    }
    return shown;
}

// The first start and end relay, on the relay page of that tab.
std::vector<Shown> RelayShown(int page) {
    return {OnPage(page, {"#CNC_CONTROL rels", kRelayStartBoxIds[0], Entry::Toggle}),
            OnPage(page, {"#CNC_CONTROL rele", kRelayEndBoxIds[0], Entry::Toggle})};
}

std::vector<Shown> Joined(std::initializer_list<std::vector<Shown>> parts) {
    std::vector<Shown> all;
    for (const std::vector<Shown>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

template <class Object> FieldRefs SetFields() {
    FieldRefs refs;
    AddFields<GCNCSet>(refs, "", GCNCSetHeadFields(),
                       [](GObject& object) -> GCNCSet& { return static_cast<GCNCSet&>(object); });
    AddFields<Object>(refs, "", Object::RecordFields(),
                      [](GObject& object) -> Object& { return static_cast<Object&>(object); });
    return refs;
}

// The record's own fields of a lead or tab.
template <class Object> FieldRefs OwnFields() {
    FieldRefs refs;
    AddFields<Object>(refs, "", Object::RecordFields(),
                      [](GObject& object) -> Object& { return static_cast<Object&>(object); });
    return refs;
}

// Every editor with pages has its tabs under one id.
constexpr int kCncEditorTabs = kMillTabs;
static_assert(kDrillTabs == kCncEditorTabs && kCarveTabs == kCncEditorTabs);

const EditorCase kEditorCases[] = {
    {"beam",
     kBeamDialogId,
     Beam,
     SetFields<GCNCBeam>,
     {{"diameter", kBeamDiameter},
      {"power", kBeamPower},
      {"feedxy", kBeamFeedXy},
      {"direction", kBeamReverse, Entry::Toggle},
      {"process1", kBeamProcess1, Entry::Toggle},
      {"process2", kBeamProcess2, Entry::Toggle},
      {"bstep", kBeamRetraction},
      {"depth", kBeamDepth},
      {"step_z", kBeamStepZ},
      {"num", kBeamLoops}}},
    {"drag knife",
     kDragDialogId,
     Drag,
     SetFields<GCNCDrag>,
     {{"feedxy", kDragFeedXy},
      {"feedz", kDragFeedZ},
      {"trail", kDragTrail},
      {"align", kDragAlign},
      {"right", kDragRight, Entry::Choice, kDragLeft},
      {"bstep", kDragRetreat},
      {"swivel", kDragContact},
      {"cut", kDragCut},
      {"tol", kDragAngleTolerance, Entry::Degrees},
      {"num", kDragLoops}}},
    {"beam lead",
     kBeamLeadDialogId,
     BeamLead,
     OwnFields<GCNCBeamLead>,
     {{"ang_in", kLeadAngleIn, Entry::Degrees},
      {"len_in", kLeadLengthIn},
      {"rad_in", kLeadRadiusIn},
      {"overlap", kLeadOverlap},
      {"ang_out", kLeadAngleOut, Entry::Degrees},
      {"len_out", kLeadLengthOut},
      {"rad_out", kLeadRadiusOut}}},
    {"beam tab",
     kBeamTabDialogId,
     BeamTab,
     OwnFields<GCNCBeamTab>,
     {{"width", kBeamTabWidth}, {"overhang", kBeamTabOverhang}, {"radius", kBeamTabRadius}}},
    {"beam tab group",
     kBeamTabGroupDialogId,
     BeamTabGroup,
     OwnFields<GCNCBeamMTab>,
     {{"width", kBeamTabWidth}, {"overhang", kBeamTabOverhang}, {"radius", kBeamTabRadius}}},
    {"milling", kMillDialogId, Mill, MillFields,
     // The path type by its buttons: the next type, the expose path, is one of the area types too.
     Joined({{{"rigid", kCncRigid, Entry::Toggle},
              {"topology", kCncFormFinder, Entry::Toggle},
              {"#CNC_PATH type", kMillPathTypes[CNCPathExpose].buttonId, Entry::Choice,
               kMillPathTypes[CNCPathPocketAxis].buttonId},
              {"#CNC_PATH bstep", kCncRetreatHeight},
              {"#CNC_PATH mstart", kCncStartHeight}},
             ToolShown(1, "#CNC_TOOL_ROUGH"),
             {OnPage(1, {"#CNC_ROUGH stepxy", MillPathControl::kInfeedXy}),
              OnPage(1, {"#CNC_ROUGH angle", MillPathControl::kAngle}),
              OnPage(1, {"#CNC_ROUGH start", MillPathControl::kStart}),
              OnPage(1, {"#CNC_ROUGH depth", MillPathControl::kDepth}),
              OnPage(1, {"#CNC_ROUGH stepz", MillPathControl::kInfeedZ}),
              OnPage(1, {"#CNC_F_GAP gapxy", MillPathControl::kGapXy}),
              OnPage(1, {"#CNC_F_GAP gapz", MillPathControl::kGapZ})},
             ToolShown(2, "#CNC_TOOL_FINISH"),
             {OnPage(2, {"#CNC_FINISH stepxy", MillPathControl::kInfeedXy}),
              OnPage(2, {"#CNC_FINISH stepz", MillPathControl::kInfeedZ})},
             ToolShown(3, "#CNC_TOOL_EDGE"),
             {OnPage(3, {"#CNC_EDGE radius", EdgePageControl::kWidth}),
              OnPage(3, {"#CNC_EDGE chamz", EdgePageControl::kHeight}),
              OnPage(3, {"#CNC_EDGE stepxy", EdgePageControl::kStep}),
              OnPage(3, {"#CNC_EDGE dirz", EdgePageControl::kBottomUp, Entry::Choice,
                         EdgePageControl::kTopDown})},
             RelayShown(4)})},
    // The thread's tool and pass are none of the record's fields.
    {"drilling",
     kDrillDialogId,
     Bore,
     BoreFields,
     Joined({{{"rigid", kCncRigid, Entry::Toggle},
              {"#CNC_PATH bstep", kCncRetreatHeight},
              {"#CNC_PATH mstart", kCncStartHeight}},
             ToolShown(1, "#CNC_TOOL_ROUGH"),
             // The core stays within 0.2 mm of the thread's recommended core (8.376 mm).
             {OnPage(1, {"dc", BorePageControl::kCore, Entry::Number, 0, 0, 0.125}),
              OnPage(1, {"ds", BorePageControl::kCounterboreDia}), OnPage(1, {"t0", BorePageControl::kTop}),
              OnPage(1, {"t1", BorePageControl::kSection}), OnPage(1, {"t3", BorePageControl::kCoreDepth}),
              OnPage(1, {"ang", BorePageControl::kPlungeAngle}),
              OnPage(1, {"#CNC_ROUGH stepxy", BorePageControl::kInfeedXy}),
              OnPage(1, {"#CNC_ROUGH stepz", BorePageControl::kInfeedZ}),
              OnPage(1, {"cb", BorePageControl::kInfeedZ}), OnPage(2, {"t1", ThreadPageControl::kFrom}),
              OnPage(2, {"t2", ThreadPageControl::kTo}),
              OnPage(2, {"left", ThreadPageControl::kLeftHand, Entry::Choice, ThreadPageControl::kRightHand}),
              OnPage(2, {"down", ThreadPageControl::kTopToBottom, Entry::Choice,
                         ThreadPageControl::kBottomToTop})},
             RelayShown(3)}),
     // The machining depth is the counterbore's bottom as the bore page reads it: it follows a
     // bottom typed there; one typed on the thread page leaves the depth as the bore page read it
     // (the generation takes its depth from the core depth, not from this value).
     {{"t1", {"#CNC_ROUGH depth"}, 1}}},
    // The depths are put in order on OK: the counterbore's top, its bottom (where the thread
    // starts), the thread's end and the core depth each lie no higher than the one before; a
    // depth typed past the next one takes the next ones with it. A thread end typed below the
    // core depth is refused by the editor's check instead, so it is not changed here.
    {"drilling, depths put in order",
     kDrillDialogId,
     BoreDepthsClose,
     BoreFields,
     {OnPage(1, {"t0", BorePageControl::kTop}), OnPage(1, {"t1", BorePageControl::kSection}),
      OnPage(1, {"t3", BorePageControl::kCoreDepth}), OnPage(2, {"t1", ThreadPageControl::kFrom})},
     {{"t0", {"t1"}},
      // The machining depth follows the counterbore's bottom typed on the bore page (see above).
      {"t1", {"t2", "t3", "#CNC_ROUGH depth"}, 1},
      {"t1", {"t2", "t3"}, 2}}},
    {"drilling, a drilled core",
     kDrillDialogId,
     DrilledBore,
     BoreFields,
     {OnPage(1, {"#CNC_TOOL_ROUGH rev", ToolPageControl::kSpeed}),
      OnPage(1, {"#CNC_TOOL_ROUGH feedz", ToolPageControl::kFeedZ}),
      OnPage(1, {"t3", BorePageControl::kCoreDepth}), OnPage(1, {"cb", BorePageControl::kChipBreak}),
      OnPage(1, {"#CNC_ROUGH stepz", BorePageControl::kChipBreak}),
      OnPage(1, {"bs", BorePageControl::kBackstep}), OnPage(1, {"rt", BorePageControl::kRetract}),
      OnPage(2, {"#CNC_CONTROL rels", kRelayStartBoxIds[0], Entry::Toggle})},
     // Without a counterbore the machining depth is the core depth.
     {{"t3", {"#CNC_ROUGH depth"}}}},
    {"engraving",
     kCarveDialogId,
     Carve,
     CarveFields,
     Joined({{{"rigid", kCncRigid, Entry::Toggle},
              {"topology", kCncFormFinder, Entry::Toggle},
              {"#CNC_PATH bstep", kCncRetreatHeight},
              {"#CNC_PATH mstart", kCncStartHeight}},
             ToolShown(1, "#CNC_TOOL_POCKET"),
             {OnPage(1, {"#CNC_POCKET stepxy", CarvePageControl::kInfeedXy}),
              OnPage(1, {"#CNC_POCKET xangle", CarvePageControl::kAngle}),
              OnPage(1, {"#CNC_POCKET start", CarvePageControl::kStart}),
              OnPage(1, {"#CNC_POCKET depth", CarvePageControl::kDepth}),
              OnPage(1, {"#CNC_POCKET stepz", CarvePageControl::kInfeedZ})},
             ToolShown(2, "#CNC_TOOL_CARVE"),
             {OnPage(2, {"#CNC_TOOL_CARVE angle", ToolPageControl::kTipAngle}),
              OnPage(2, {"#CNC_TOOL_CARVE tip", ToolPageControl::kTipDiameter}),
              OnPage(2, {"#CNC_CARVE stepxy", CarvePageControl::kInfeedXy}),
              OnPage(2, {"#CNC_CARVE xangle", CarvePageControl::kAngle}),
              OnPage(2, {"#CNC_CARVE start", CarvePageControl::kStart}),
              OnPage(2, {"#CNC_CARVE depth", CarvePageControl::kDepth}),
              OnPage(2, {"#CNC_CARVE stepz", CarvePageControl::kInfeedZ}),
              OnPage(2, {"#CNC_CARVE tol", CarvePageControl::kAccuracy})},
             RelayShown(3)}),
     // The bottom and the carving run over one depth range: a start, depth or step down typed on
     // either page is taken by both.
     {{"#CNC_POCKET start", {"#CNC_CARVE start"}},
      {"#CNC_POCKET depth", {"#CNC_CARVE depth"}},
      {"#CNC_POCKET stepz", {"#CNC_CARVE stepz"}},
      {"#CNC_CARVE start", {"#CNC_POCKET start"}},
      {"#CNC_CARVE depth", {"#CNC_POCKET depth"}},
      {"#CNC_CARVE stepz", {"#CNC_POCKET stepz"}}}},
};

// The record's fields the editor shows, each with a place it is shown in.
std::vector<std::pair<const FieldRef*, const Shown*>> ShownFields(const EditorCase& editor,
                                                                  const FieldRefs& fields) {
    std::vector<std::pair<const FieldRef*, const Shown*>> shownFields;
    for (const FieldRef& field : fields) {
        for (const Shown& shown : editor.shown) {
            if (shown.key == field.name)
                shownFields.emplace_back(&field, &shown);
        }
    }
    return shownFields;
}

// The window that holds the field's control, its tab brought to the front as a click on it does.
ControlDialog& WindowOf(CDialogObjectEdit& dialog, const Shown& shown) {
    if (shown.page == 0)
        return dialog;
    SelectTabAt(dialog, kCncEditorTabs, shown.page - 1);
    auto& tabs = dialog.Require<QTabWidget>(kCncEditorTabs);
    EXPECT_EQ(tabs.currentIndex(), shown.page - 1);
    auto* page = dynamic_cast<ControlDialog*>(tabs.widget(shown.page - 1));
    EXPECT_NE(page, nullptr) << "no tab " << shown.page - 1;
    return page != nullptr ? *page : dialog;
}

void Enter(CDialogObjectEdit& dialog, const Shown& shown, double value) {
    ControlDialog& window = WindowOf(dialog, shown);
    if (shown.entry == Entry::Toggle) {
        window.Require<QAbstractButton>(shown.control).click();
        return;
    }
    if (shown.entry == Entry::Choice) {
        window.Require<QAbstractButton>(value != 0.0 ? shown.control : shown.other).click();
        return;
    }
    const double typed = shown.entry == Entry::Degrees ? value * 180.0 / std::numbers::pi : value;
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", typed);
    TypeInto(window, shown.control, text);
}

std::unique_ptr<ObjectEditDialog> Open(DriverDrawing& drawing, int dialogId,
                                       std::unique_ptr<GObject> object) {
    ObjectDialogRegistry registry;
    RegisterCncDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(dialogId);
    EXPECT_NE(factory, nullptr) << dialogId;
    return factory ? (*factory)(drawing.model, std::move(object)) : nullptr;
}

TEST(RecordFieldEditors, EveryShownFieldChangedAloneLeavesTheOkWithThatChangeOnly) {
    const ToolTableScope technology;
    // Feeds in mm/s, as the records hold them; both process boxes shown.
    gCNCConfig.feed_unit = 0;
    gCNCConfig.process1 = gCNCConfig.process2 = true;
    // The first relay in use, so that its boxes can be ticked.
    gCNCConfig.use_relays[0] = true;
    gToolTable.materials.materials.resize(1);
    gToolTable.materials.materials[0].name = "Steel";
    for (const EditorCase& editor : kEditorCases) {
        SCOPED_TRACE(editor.name);
        const FieldRefs fields = editor.fields();
        // The table names only fields of the record.
        for (const Shown& shown : editor.shown) {
            bool listed = false;
            for (const FieldRef& field : fields)
                listed = listed || field.name == shown.key;
            EXPECT_TRUE(listed) << shown.key << " is no field of the record";
        }
        // A field shown in two places is changed in each.
        for (const auto& place : ShownFields(editor, fields)) {
            const FieldRef* field = place.first;
            const Shown* shown = place.second;
            SCOPED_TRACE(field->name + " on page " + std::to_string(shown->page));
            const std::unique_ptr<GObject> original = editor.make();
            const double value = shown->by != 0.0 ? field->get(*original) + shown->by
                                                  : ChangedValue(field->spec, field->get(*original));
            DriverDrawing drawing;
            // The milling checks want the drawing's material.
            drawing.model.SetMaterial("Steel");
            DialogRun run = RunObjectDialog(Open(drawing, editor.dialogId, original->Clone()),
                                            [&](CDialogObjectEdit& dialog) { Enter(dialog, *shown, value); });
            EXPECT_TRUE(drawing.messages.shown.empty())
                << (drawing.messages.shown.empty() ? "" : drawing.messages.shown[0].text);
            EXPECT_TRUE(run.ok);
            EXPECT_TRUE(run.changed);
            ASSERT_NE(run.object, nullptr);
            EXPECT_NEAR(field->get(*run.object), value, 1e-9);
            std::set<std::string> coupled;
            for (const Coupling& coupling : editor.couplings) {
                if (coupling.key == field->name && (coupling.page < 0 || coupling.page == shown->page))
                    coupled = coupling.also;
            }
            // The other fields as the change alone leaves them: a key that holds the same value
            // as the field (the edge pass's start and bottom are the roughing pass's) changes too.
            const std::unique_ptr<GObject> expected = original->Clone();
            field->set(*expected, value);
            for (const FieldRef& other : fields) {
                if (coupled.count(other.name)) {
                    EXPECT_NEAR(other.get(*run.object), value, 1e-9) << other.name;
                } else if (other.name != field->name) {
                    EXPECT_EQ(ValueOf(other, *run.object), ValueOf(other, *expected)) << other.name;
                }
            }
        }
    }
}

} // namespace
