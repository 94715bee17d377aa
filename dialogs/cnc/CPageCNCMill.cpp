// The tool group of the CNC parameter pages.
#include "dialogs/cnc/CPageCNCMill.h"

#include <array>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/ComboFields.h"
#include "app/DialogTable.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/ProcessRelayLabel.h"
#include "app/StaticTables.h"
#include "app/WidgetFields.h"
#include "app/document/QuillmarDoc.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CDialogMillCalc.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CDialogTools.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ToolCuttingLoad.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoAssert.h"
#include "model/GObject.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"

namespace {

using namespace ToolPageControl;

// A length or speed of the group: its magnitude; an empty text is no value, and so is one that
// reads as no number (UnsetWhereUnreadable).
constexpr FieldBinding<ToolGroupValues> Number(double ToolGroupValues::*member, int decimals) {
    return BindNumber(member, decimals).Magnitude().OrUnset();
}

using ToolRow = DialogRow<ToolGroupValues>;

// The tool group on the left of every page, its tip angle shown with `tipAngleDecimals`. The tool
// storage and the tool changer share a place: the configuration's changer decides which of them
// shows.
constexpr std::array<ToolRow, 33> ToolGroupRows(int tipAngleDecimals) {
    using V = ToolGroupValues;
    // The array size has to follow the table: too many rows do not compile, while too few would
    // leave empty rows at the end. Labels with id -1 are those no method looks up later.
    return {{
        {{-1, ControlKind::GroupBox, {4, 2, 168, 190}, CncDialogStringId::ToolGroup}},
        {{kToolStorage, ControlKind::Button, {10, 14, 92, 14}, CncDialogStringId::ToolStorageButton}},
        {{kToolChanger, ControlKind::Button, {10, 14, 92, 14}, CncDialogStringId::ToolChangerButton}},
        {{kCalculate, ControlKind::Button, {10, 30, 156, 14}, CncDialogStringId::CalculateCuttingParams}},
        {{kToolList, ControlKind::ListCombo, {10, 46, 156, 120}}},
        {{-1, ControlKind::Label, {10, 64, 68, 8}, CncDialogStringId::ToolDiameter}},
        {{kDiameter, ControlKind::ValueEdit, {80, 62, 46, 12}}, Number(&V::dia, 3)},
        {{-1, ControlKind::Label, {130, 64, 38, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{kTipAngleLabel, ControlKind::Label, {10, 77, 68, 8}, CncDialogStringId::ToolTipAngle}},
        {{kTipAngle, ControlKind::ValueEdit, {80, 75, 46, 12}}, Number(&V::angle, tipAngleDecimals)},
        {{kTipAngleUnit, ControlKind::Label, {130, 77, 38, 8}, CncDialogStringId::UnitDegree}},
        {{kRadiusLabel, ControlKind::Label, {10, 90, 68, 8}, ObjectDialogStringId::RadiusLabel}},
        {{kRadius, ControlKind::ValueEdit, {80, 88, 46, 12}}, Number(&V::radius, 3)},
        {{kRadiusUnit, ControlKind::Label, {130, 90, 38, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{kTipDiameterLabel, ControlKind::Label, {10, 103, 68, 8}, CncDialogStringId::ToolTipDiameter}},
        {{kTipDiameter, ControlKind::ValueEdit, {80, 101, 46, 12}}, Number(&V::tip, 3)},
        {{kTipDiameterUnit, ControlKind::Label, {130, 103, 38, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{-1, ControlKind::Label, {10, 116, 68, 8}, CncDialogStringId::SpinDirection}},
        {{kClockwise, ControlKind::RadioButton, {80, 115, 36, 10}, ObjectDialogStringId::Clockwise},
         Bind(&V::rotation)},
        {{kCounterClockwise,
          ControlKind::RadioButton,
          {118, 115, 46, 10},
          ObjectDialogStringId::CounterClockwise},
         Bind(&V::rotation)},
        {{-1, ControlKind::Label, {10, 129, 68, 8}, CncDialogStringId::SpindleSpeed}},
        {{kSpeed, ControlKind::ValueEdit, {80, 127, 46, 12}}, Number(&V::rev, 0)},
        {{-1, ControlKind::Label, {130, 129, 38, 8}, CncDialogStringId::UnitRevsPerMinute}},
        {{kFeedXyLabel, ControlKind::Label, {10, 142, 68, 8}, CncDialogStringId::FeedRateXY}},
        {{kFeedXy, ControlKind::ValueEdit, {80, 140, 46, 12}}, BindFeed(&V::feedxy, 3).Magnitude().OrUnset()},
        {{kFeedXyUnit, ControlKind::Label, {130, 142, 38, 8}}},
        {{kFeedZLabel, ControlKind::Label, {10, 155, 68, 8}, CncDialogStringId::FeedRateZ}},
        {{kFeedZ, ControlKind::ValueEdit, {80, 153, 46, 12}}, BindFeed(&V::feedz, 3).Magnitude().OrUnset()},
        {{kFeedZUnit, ControlKind::Label, {130, 155, 38, 8}}},
        {{kClimb, ControlKind::RadioButton, {10, 167, 76, 10}, CncDialogStringId::ClimbMilling},
         Bind(&V::cut)},
        {{kUpCut, ControlKind::RadioButton, {90, 167, 76, 10}, CncDialogStringId::UpCutMilling},
         Bind(&V::cut)},
        {{kProcess1, ControlKind::CheckBox, {10, 179, 76, 10}}, Bind(&V::process1)},
        {{kProcess2, ControlKind::CheckBox, {90, 179, 76, 10}}, Bind(&V::process2)},
    }};
}

// As the record is completed from the table, and once a tool of the table is loaded.
constexpr auto kToolGroupRows = ToolGroupRows(2);
// The two tables differ in the tip angle's decimals alone: an angle of 59.047 is displayed as
// 59.05 by the first and as 59.047 by this one.
constexpr auto kLoadedToolGroupRows = ToolGroupRows(3);

// A direction of 1 or -1 as the index of its button; any other as none.
int DirectionIndex(int32_t direction) {
    return direction == 1 ? 0 : direction == -1 ? 1 : -1;
}
// The direction of a button's index; `stored` for none.
int32_t DirectionOfIndex(int index, int32_t stored) {
    // Together with DirectionIndex this makes a lossless round trip: -1 gives index 1 and comes
    // back as -1, while a stored 0 gives index -1 and comes back as the stored 0.
    return index == 0 ? 1 : index == 1 ? -1 : stored;
}

// The name of the configuration's feed unit ("mm/min" for 2); empty for an unknown one.
std::string_view FeedUnitNameOf(int32_t feedUnit) {
    return feedUnit >= 0 && feedUnit < static_cast<int32_t>(gFeedUnitNames.size())
               ? gFeedUnitNames[static_cast<size_t>(feedUnit)]
               : std::string_view();
}

// The edits whose focus takes the group's values into the record.
constexpr int kToolValueEdits[] = {kDiameter, kSpeed, kFeedXy, kFeedZ};

} // namespace

// Copies what has a field in the group. Name, number, type and kind are left out; ReadToolData
// takes those from the list and the page.
ToolGroupValues ToolGroupValuesOf(const CNCToolParams& record) {
    ToolGroupValues values;
    values.dia = record.dia;
    values.angle = record.angle;
    values.radius = record.radius;
    values.tip = record.tip;
    values.rev = record.rev;
    values.feedxy = record.feedxy;
    values.feedz = record.feedz;
    values.rotation = DirectionIndex(record.rot);
    values.cut = DirectionIndex(record.dir);
    values.process1 = record.process1;
    values.process2 = record.process2;
    return values;
}

CPageCNCMill::CPageCNCMill() = default;
CPageCNCMill::~CPageCNCMill() = default;

// Covers the tool group alone. The edge and finishing pages override this and call
// MergeToolDefaults themselves before showing their path values.
void CPageCNCMill::ShowValues() {
    MergeToolDefaults();
}

// Updates the page's record, not the owner's working copy; the overriding pages copy the record
// into their tool block.
void CPageCNCMill::ReadValues() {
    ReadToolData();
}

void CPageCNCMill::BuildControls(ControlDialog& window) {
    window.SetSizeInDialogUnits(kPageWidth, kPageHeight);
    // One set of widgets serves two bindings, one for each table, so changing the tip angle's
    // decimals needs no new controls.
    const std::vector<QWidget*> widgets =
        ::BuildControls(window, ControlSpecs<ToolGroupValues>(kToolGroupRows));
    toolFieldsMerged_.emplace(kToolGroupRows, widgets);
    toolFieldsLoaded_.emplace(kLoadedToolGroupRows, widgets);
    // Points into the optional just filled. emplace destroys the previous binding, so the pointer
    // has to be set again with each window.
    toolFields_ = &*toolFieldsMerged_;
}

void CPageCNCMill::InitWindow() {
    ControlDialog* window = Window();
    // The wrappers refer to the widgets of the window before, so they go even when there is no new
    // window.
    fields_.clear();
    toolList_.reset();
    if (window == nullptr)
        return;
    // An edit is recognised by its object name, the letter c followed by its id: "c1870" is stored
    // under 1870. Edits a derived page has built are found too, which the infeed suggestions need.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        const QString name = edit->objectName();
        if (name.startsWith(QLatin1Char('c')))
            fields_[name.mid(1).toInt()] = std::make_unique<LineEditField>(*edit);
    }
    if (auto* combo = window->Control<QComboBox>(kToolList))
        toolList_ = std::make_unique<ComboBoxField>(*combo);

    SetLabelText(kFeedXyUnit, FeedUnitNameOf(FeedUnitIndex()));
    SetLabelText(kFeedZUnit, FeedUnitNameOf(FeedUnitIndex()));
    // A page without an owner shows the configuration in use.
    const CNCConfig& config = owner_ != nullptr ? owner_->Configuration() : gCNCConfig;
    // The counterclockwise button can be chosen only where the configuration lets the spindle turn
    // left.
    if (auto* ccw = window->Control<QAbstractButton>(kCounterClockwise))
        ccw->setEnabled(config.spindle_left);
    const auto relayBox = [&](int id, const std::string& name, int number, bool used) {
        if (auto* box = window->Control<QAbstractButton>(id)) {
            box->setText(QStringFromUtf8(ProcessRelayLabel(name, number)));
            box->setVisible(used);
        }
    };
    relayBox(kProcess1, config.name_process1, 1, config.process1);
    relayBox(kProcess2, config.name_process2, 2, config.process2);

    // The two buttons lie at the same place, so exactly one of them may be visible.
    ShowControls({kToolStorage}, !config.use_changer);
    ShowControls({kToolChanger}, config.use_changer);
    // A first setting, before the tool is known. MergeToolDefaults corrects it if the record names
    // a tool; without an owner the button stays hidden.
    ShowCalculateButton(true);
    // The list must be filled before MergeToolDefaults, which selects the record's tool in it.
    if (owner_ != nullptr)
        FillToolCombo(ToolList(), config, owner_->Tools(), owner_->Material(), typeMask_, kind_);
    MergeToolDefaults();

    // Registered after the controls are filled, so that selecting the initial list entry does not
    // run the new handlers.
    ControlNotifications& notifications = window->Notifications();
    notifications.On(kToolStorage, ControlNotice::Click, [this] { OnToolStorage(); });
    notifications.On(kToolChanger, ControlNotice::Click, [this] { OnToolChanger(); });
    notifications.On(kCalculate, ControlNotice::Click, [this] { OnCalculateCuttingParams(); });
    notifications.On(kToolList, ControlNotice::SelectionChange, [this] { OnToolComboChange(); });
    for (int id : kToolValueEdits)
        notifications.On(id, ControlNotice::FocusIn, [this] { ReadToolData(); });
}

// ---- The tool ----------------------------------------------------------------------------------

const CNCTool* CPageCNCMill::SelectedTool() const {
    return owner_ != nullptr ? owner_->Tools().FindByNumber(selected_) : nullptr;
}

// Needs an owner, which the callers check. Any kind other than finishing or edge gets the roughing
// tool. The reference leads into the working copy, so writing through it changes the operation.
CNCToolParams& CPageCNCMill::OwnerToolBlock() const {
    CNCMachiningParams& params = owner_->WorkingCopy();
    if (kind_ == kToolPageFinish)
        return params.finishTool;
    if (kind_ == kToolPageEdge)
        return params.edgeTool;
    return params.roughTool;
}

// Finds the tool by the record's name and derives selected_ from it, the reverse of ShowToolData,
// which starts from selected_. The tool serves to complete the record's shape here; its cutting
// data are not loaded.
void CPageCNCMill::MergeToolDefaults(bool suggestInfeeds) {
    if (owner_ == nullptr)
        return;
    // Reset first, so that a name the table does not know ends at the list's entry for no tool.
    selected_ = 0;
    // A record without a name is no tool of the table, whatever unnamed tools the table holds.
    const CNCTool* tool = record_.name == kCNCNoName ? nullptr : owner_->Tools().FindByName(record_.name);
    ShowCalculateButton(tool == nullptr);
    if (tool != nullptr) {
        selected_ = tool->number;
        record_.CompleteShapeFrom(*tool);
        if (suggestInfeeds) {
            const CNCCuttingData data = PageCuttingData(*tool, owner_->Material(), kind_);
            SuggestInfeeds(data.step_xy, data.step_z);
        }
    }
    SelectListEntry(selected_);
    // Comes after the record was completed from the table, since the type decides which shape rows
    // are visible.
    ShowToolShapeFields(record_.type);

    ShowRecord(2);
    SetLabelText(kFeedXyUnit, FeedUnitNameOf(FeedUnitIndex()));
    SetLabelText(kFeedZUnit, FeedUnitNameOf(FeedUnitIndex()));
}

// Loads the tool with the number selected_ into the page's record and into the owner's block. The
// caller sets selected_ beforehand; without a match only the list and the Calculate button are
// updated.
void CPageCNCMill::ShowToolData() {
    if (owner_ == nullptr)
        return;
    // Number 0 is the list's entry for no tool.
    const CNCTool* tool = nullptr;
    for (const CNCTool& candidate : owner_->Tools().tools) {
        if (selected_ != 0 && candidate.number == selected_) {
            tool = &candidate;
            break;
        }
    }
    SelectListEntry(selected_);
    ShowCalculateButton(tool == nullptr);
    // The fields keep their numbers, so going to no tool leaves the former values as a starting
    // point.
    if (tool == nullptr)
        return;
    ShowToolShapeFields(tool->typ);
    // The loads below take the tool's cutting data for the owner's material and keep what the
    // data leave open; the tool in the table stays as it is.
    record_.kind = kind_;
    LoadToolForMaterial(record_, *tool, owner_->Material(), owner_->Configuration());

    // The record holds the tool's own shape values now.
    ShowRecord(3);

    const CNCCuttingData data = PageCuttingData(*tool, owner_->Material(), kind_);
    double stepXy = data.step_xy;
    // Parallel pocket paths get at most half the tool's diameter as suggested step: with a
    // diameter of 6 and a step of 4 in the cutting data, 3 is suggested.
    if (owner_->WorkingCopy().pathType == CNCPathPocketParallel && stepXy > tool->D / 2.0)
        stepXy = tool->D / 2.0;
    SuggestInfeeds(stepXy, data.step_z);

    // The block is loaded separately rather than copied from the record, because each keeps its
    // own values where the cutting data leave something open.
    CNCToolParams& block = OwnerToolBlock();
    block.kind = kind_;
    LoadToolForMaterial(block, *tool, owner_->Material(), owner_->Configuration());
}

// A precision of 3 picks the table for a loaded tool; any other picks the one for a merged record.
void CPageCNCMill::ShowRecord(int tipAnglePrecision) {
    if (Window() == nullptr || !toolFieldsMerged_)
        return;
    toolFields_ = tipAnglePrecision == 3 ? &*toolFieldsLoaded_ : &*toolFieldsMerged_;
    // The unit has to be set before Show, which displays the feeds in it.
    toolFields_->SetFeedUnit(FeedUnitIndex());
    // Becomes the reference for later reads: a field left alone gives back this full value and not
    // its rounded text.
    toolShown_ = ToolGroupValuesOf(record_);
    toolFields_->Show(toolShown_);
}

// Without a window or a binding the values shown last come back, as if no field had been changed.
ToolGroupValues CPageCNCMill::ReadToolGroup() const {
    if (Window() == nullptr || toolFields_ == nullptr)
        return toolShown_;
    // Both tables bind the same members by the same rules but the tip angle's decimals.
    return UnsetWhereUnreadable<ToolGroupValues>(*toolFields_, kToolGroupRows, toolFields_->Read(toolShown_));
}

bool CPageCNCMill::ToolFieldTouched(int id) const {
    if (Window() == nullptr || toolFields_ == nullptr)
        return false;
    return toolFields_->AnyTouched({id});
}

// Without an owner the configuration in use decides. The index is not checked here; FeedUnitNameOf
// gives an empty name for one out of range.
int32_t CPageCNCMill::FeedUnitIndex() const {
    return (owner_ != nullptr ? owner_->Configuration() : gCNCConfig).feed_unit;
}

// Sets toolShown_ as well as the field, so an untouched diameter later reads back as this one and
// not as the record's.
void CPageCNCMill::ShowToolDiameter(double diameter) {
    if (Window() == nullptr || toolFields_ == nullptr)
        return;
    toolShown_.dia = diameter;
    toolFields_->ShowField(kDiameter, toolShown_);
}

// Works in two parts: the list entry decides number, type and name, then the fields supply the
// cutting values. The result stays in record_ until a page copies it into the working copy.
void CPageCNCMill::ReadToolData() {
    if (owner_ == nullptr || Window() == nullptr)
        return;
    record_.kind = kind_;
    // The entry's tool is found by its number, never by its caption: "T5: - EM Name" names an
    // end mill "Name", whatever its characters look like.
    ComboBoxField* list = ToolList();
    // No selection gives -1 and the entry for no tool gives 0; both lead to number 0 and so past
    // the table lookup.
    const int index = list != nullptr ? list->SelectedIndex() : -1;
    const int32_t number = index > 0 ? list->EntryData(index) : 0;
    const CNCToolTable& tools = owner_->Tools();
    if (const CNCTool* tool = number != 0 ? tools.FindByNumber(number) : nullptr) {
        record_.number = number;
        record_.type = tool->typ;
        record_.name = tool->name;
    } else if (record_.name != kCNCNoName && tools.FindByName(record_.name) != nullptr) {
        // The entry for no tool drops the tool the record named. A record that names no tool of
        // the table keeps its name, type and number, so an untouched page changes nothing.
        record_.number = 0;
        record_.type = CNCToolUnknown;
        record_.name = UnknownToolName();
    }
    // The fields left as shown give back what they showed; a direction neither button stands for
    // stays while the buttons are left alone.
    const ToolGroupValues read = ReadToolGroup();
    record_.dia = read.dia;
    record_.angle = read.angle;
    record_.tip = read.tip;
    record_.radius = read.radius;
    // The stored direction is handed in as the fallback, so a value that is neither 1 nor -1
    // outlives a read with no button checked.
    record_.rot = DirectionOfIndex(read.rotation, record_.rot);
    record_.rev = read.rev;
    record_.feedxy = read.feedxy;
    record_.feedz = read.feedz;
    record_.process1 = read.process1;
    record_.process2 = read.process2;
    record_.dir = DirectionOfIndex(read.cut, record_.dir);
    // A typed diameter is at least 0.01; a stored one stays as it is while its field is untouched.
    if (ToolFieldTouched(kDiameter) && CNCIsDefined(record_.dia) && record_.dia < 0.01)
        record_.dia = 0.01;
}

// Called after a dialog has changed the table: the tool under the selected number is loaded again,
// so new cutting data reach the page. If the number is gone, MergeToolDefaults falls back on the
// record's name.
void CPageCNCMill::ApplySelectedTool() {
    if (owner_ == nullptr)
        return;
    if (const CNCTool* tool = owner_->Tools().FindByNumber(selected_)) {
        // The block and the record the page shows and reads back take the same values.
        CNCToolParams& block = OwnerToolBlock();
        block.kind = kind_;
        LoadToolForMaterial(block, *tool, owner_->Material(), owner_->Configuration());
        record_.kind = kind_;
        LoadToolForMaterial(record_, *tool, owner_->Material(), owner_->Configuration());
    }
    MergeToolDefaults();
}

// The calculation is offered for a missing table tool, and then only if the owner has a material.
void CPageCNCMill::ShowCalculateButton(bool toolMissing) const {
    ShowControls({kCalculate}, toolMissing && owner_ != nullptr && owner_->Material() != kCNCNoName);
}

// For the paths that cannot go on without a runner: the owner has to exist and supply one, since
// the result is dereferenced.
DialogRunner& CPageCNCMill::RequiredPageRunner() const {
    DialogRunner* runner = owner_ != nullptr ? owner_->PageDialogs() : nullptr;
    GEO_ASSERT(runner != nullptr, "a tool page opens a dialog only through its editor's runner");
    return *runner;
}

ToolStorageServices CPageCNCMill::DialogServices() const {
    ToolStorageServices services;
    if (owner_ == nullptr)
        return services;
    services.runner = owner_->PageDialogs();
    services.files = owner_->PageFiles();
    // The message service comes from the document, so it is filled in only if the owner's model is
    // one.
    if (auto* document = dynamic_cast<QuillmarDoc*>(&owner_->Model()))
        services.messages = &document->Messages();
    return services;
}

// Takes over the edited table first, then rebuilds the list and reloads the tool, because the
// later steps read what the owner holds. The page's own input is saved before the dialog opens.
void CPageCNCMill::OnToolStorage() {
    if (owner_ == nullptr)
        return;
    ReadToolData();
    ToolStorageOptions options;
    options.applyTool = true;
    options.material = owner_->Material();
    // The edge page passes 0, the same as roughing; finishing alone has a value of its own.
    options.kind = kind_ == kToolPageFinish ? 1 : 0;
    options.toolNumber = selected_;
    ToolStorageServices services = DialogServices();
    services.runner = &RequiredPageRunner();
    std::optional<ToolStorageResult> result =
        RunToolStorage(owner_->Tools(), owner_->Configuration(), options, services, Window());
    // No result leaves configuration, table and selection as they were.
    if (!result)
        return;
    owner_->AdoptTechnology(result->config, result->technology);
    // Has to be set before the list is refilled and the tool applied, since both work from
    // selected_.
    if (result->result == kToolStorageApplied)
        selected_ = result->currentNumber;
    RefillToolCombo();
    ApplySelectedTool();
    if (result->result == kToolStorageApplied) {
        // The call reaches the override, so the edge page also updates its shapes for the new
        // tool. MergeToolDefaults then shows the group again as a merged record.
        ShowToolData();
        MergeToolDefaults();
    }
}

void CPageCNCMill::OnToolChanger() {
    if (owner_ == nullptr)
        return;
    ReadToolData();
    DialogRunner& runner = RequiredPageRunner();
    const CNCToolTable& tools = owner_->Tools();
    if (std::optional<ToolChangerResult> result =
            RunToolChanger(runner, tools, tools.changer, owner_->Configuration(), nullptr, Window())) {
        // The owner's table is const here, so the new pockets go into a copy, which is adopted
        // with the configuration unchanged.
        CNCToolTable edited = tools;
        edited.changer = result->pockets;
        owner_->AdoptTechnology(owner_->Configuration(), edited);
        RefillToolCombo();
        ApplySelectedTool();
    }
}

// Runs the calculator for the selected tool and the owner's material. Speed and feeds go into the
// tool group's fields, the infeeds straight into the working copy.
void CPageCNCMill::OnCalculateCuttingParams() {
    if (owner_ == nullptr)
        return;
    const CNCToolTable& tools = owner_->Tools();
    const CNCTool* tool = tools.FindByNumber(selected_);
    const int32_t materialIndex = tools.materials.IndexOfName(owner_->Material());
    std::optional<CNCMaterial> material;
    // The index is tested before the cast, because a negative one would become a huge position. An
    // unknown material leaves the optional empty.
    if (owner_->Material() != kCNCNoName && materialIndex >= 0)
        material = tools.materials.materials[static_cast<size_t>(materialIndex)];
    DialogRunner& runner = RequiredPageRunner();
    // The calculator stores its factors in a copy of the editor's configuration, which the
    // editor takes over when Apply changed them (also when it had nothing to compute).
    CNCConfig config = owner_->Configuration();
    const CuttingFactors factorsBefore = ConfiguredFactors(config, kind_);
    // Without a table tool the calculator receives a default-constructed one.
    const std::optional<CuttingResult> result =
        RunMillCalc(runner, tool != nullptr ? *tool : CNCTool{}, material, kind_, config, Window());
    // Has to stand before the return for a missing result, or factors changed without a result
    // would be lost.
    if (!(ConfiguredFactors(config, kind_) == factorsBefore))
        owner_->AdoptTechnology(config, owner_->Tools());
    if (!result)
        return;
    if (Window() != nullptr && toolFields_ != nullptr) {
        // Three significant digits turn a speed of 12345 into 12300, two turn a feed of 1234 into
        // 1200. As toolShown_ holds the rounded numbers, the next ReadToolData puts them into the
        // record even if nobody touches the fields.
        toolShown_.rev = RoundToSignificantKeepUndefined(3, result->speed);
        toolShown_.feedxy = RoundToSignificant(2, result->feedXy);
        toolShown_.feedz = RoundToSignificant(2, result->feedZ);
        for (int id : {kSpeed, kFeedXy, kFeedZ})
            toolFields_->ShowField(id, toolShown_);
    }
    CNCMachiningParams& params = owner_->WorkingCopy();
    // The same choice by kind as in OwnerToolBlock, with roughing as the default, so infeeds and
    // tool belong to the same process.
    CNCStepParams& steps = kind_ == kToolPageFinish ? params.finish
                           : kind_ == kToolPageEdge ? params.edge
                                                    : params.rough;
    steps.stepxy = result->infeedXy;
    steps.stepz = result->infeedZ;
    SuggestInfeeds(result->infeedXy, result->infeedZ);
}

// Called when another tool page has chosen a tool. A page that already has one keeps it; a page
// without one takes the number over. Number 0, the choice of no tool, is not passed on.
void CPageCNCMill::AdoptToolSelection(int32_t number) {
    ComboBoxField* list = ToolList();
    if (owner_ == nullptr || number <= 0 || list == nullptr)
        return;
    const int index = list->SelectedIndex();
    if (index > 0 && list->EntryData(index) > 0)
        return;
    selected_ = number;
    ShowToolData();
}

// Filling leaves the first entry selected, so the former selection has to be restored afterwards.
void CPageCNCMill::RefillToolCombo() {
    if (owner_ == nullptr)
        return;
    FillToolCombo(ToolList(), owner_->Configuration(), owner_->Tools(), owner_->Material(), typeMask_, kind_);
    SelectListEntry(selected_);
}

void CPageCNCMill::ShowToolShapeFields(int32_t type) {
    const ToolShapeRows rows = ToolShapeRowsOfType(type);
    ShowControls({kTipAngleLabel, kTipAngle, kTipAngleUnit}, rows.tipAngle);
    ShowControls({kRadiusLabel, kRadius, kRadiusUnit}, rows.radius);
    ShowControls({kTipDiameterLabel, kTipDiameter, kTipDiameterUnit}, rows.tipDiameter);
}

// Reads the old input, loads the new tool, offers it to the other pages and finally calls
// OnToolChosen, so that hook runs when the pages have been updated.
void CPageCNCMill::OnToolComboChange() {
    ComboBoxField* list = ToolList();
    if (owner_ == nullptr || list == nullptr)
        return;
    const int index = list->SelectedIndex();
    const int32_t number = index > 0 ? list->EntryData(index) : 0;
    // Choosing the current tool again loads nothing, which keeps edited values from being
    // overwritten by the table's.
    if (number < 0 || number != selected_) {
        // What was typed into the group and not yet read stays where the new tool has no data.
        ReadToolData();
        selected_ = number;
        // ReadToolData must have run before this, since the fields are rewritten here. By then the
        // record already carries the new entry's name and type.
        ShowToolData();
    }
    if (number >= 0) {
        // Zero gets through this test but AdoptToolSelection turns it away, so choosing no tool
        // leaves the other pages alone.
        for (CPageCNCMill* page : owner_->ToolPagesWithWindow())
            page->AdoptToolSelection(number);
    }
    OnToolChosen();
}

void CPageCNCMill::SelectListEntry(int32_t number) const {
    SelectToolComboItem(ToolList(), number);
}

// ---- Fields ------------------------------------------------------------------------------------

ComboBoxField* CPageCNCMill::ToolList() const {
    // Gives null once the window is gone, even if the wrapper still exists, so callers test the
    // pointer and not the window.
    return Window() != nullptr ? toolList_.get() : nullptr;
}

TextField* CPageCNCMill::Field(int id) const {
    if (Window() == nullptr)
        return nullptr;
    // Null is an ordinary answer here: pages differ in their infeed fields, and ShowSuggestion
    // skips an edit that is not found.
    const auto found = fields_.find(id);
    return found == fields_.end() ? nullptr : found->second.get();
}

// Ids the window does not contain are passed over, so shared code can name rows that a page may
// lack.
void CPageCNCMill::ShowControls(std::initializer_list<int> ids, bool shown) const {
    if (Window() == nullptr)
        return;
    for (int id : ids) {
        if (auto* control = Window()->Control<QWidget>(id))
            control->setVisible(shown);
    }
}

void CPageCNCMill::SetChecked(int id, bool checked) const {
    if (Window() == nullptr)
        return;
    if (auto* button = Window()->Control<QAbstractButton>(id)) {
        // A radio button of an exclusive group refuses to be unchecked; the record may check
        // neither button of a pair (a cut direction that is not set).
        QButtonGroup* group = button->group();
        // Remembered so that exclusivity is restored only where it was on; a checkbox outside any
        // group is simply set.
        const bool exclusive = group != nullptr && group->exclusive();
        if (exclusive)
            group->setExclusive(false);
        button->setChecked(checked);
        if (exclusive)
            group->setExclusive(true);
    }
}

bool CPageCNCMill::IsChecked(int id) const {
    if (Window() == nullptr)
        return false;
    const auto* button = Window()->Control<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

void CPageCNCMill::SetLabelText(int id, std::string_view text) const {
    if (Window() == nullptr)
        return;
    if (auto* label = Window()->Control<QLabel>(id)) {
        const QString wanted = QStringFromUtf8(text);
        if (label->text() != wanted)
            label->setText(wanted);
    }
}

// Fills the edit only if it reads below zero, that is, holds no usable infeed, but updates the
// hint in either case. With 1.5 in the field and 2 suggested, the field keeps 1.5 and the hint
// shows 2.
void CPageCNCMill::ShowSuggestion(int editId, int hintId, double value) {
    if (TextField* edit = Field(editId)) {
        if (ReadDoubleMarked(edit) < 0.0) {
            // The suggestion is no value of the working copy: the page's binding reads it back as
            // typed.
            WriteDoubleOrUndefined(edit, 3, value);
        }
    }
    ShowSuggestedValue(hintId, value);
}

void CPageCNCMill::SuggestInfeeds(double xy, double z) {
    ShowSuggestion(infeed_.xyEdit, infeed_.xyHint, xy);
    ShowSuggestion(infeed_.zEdit, infeed_.zHint, z);
    // The peck edit gets the same Z value. Its hint id is 0 because it has no hint label.
    ShowSuggestion(infeed_.zPeckEdit, 0, z);
}

void CPageCNCMill::ShowSuggestedValue(int hintId, double value) const {
    SetLabelText(hintId, SuggestedValueText(value));
}

// ---- The list ----------------------------------------------------------------------------------

void FillToolCombo(ComboField* combo, const CNCConfig& config, const CNCToolTable& tools,
                   std::string_view material, int32_t typeMask, int32_t kind) {
    if (combo == nullptr)
        return;
    combo->Clear();
    // The entries arrive already chosen by type mask, material and kind. Each caption is tied to
    // its tool number as entry data, the key by which selections are read back.
    for (const ToolListEntry& entry : ToolListEntries(config, tools, material, typeMask, kind)) {
        const int index = combo->AddEntry(entry.caption);
        // A negative index means the entry was not added, so there is nothing to attach the number
        // to.
        if (index >= 0)
            combo->SetEntryData(index, entry.number);
    }
    combo->Select(0);
}

void SelectToolComboItem(ComboField* combo, int32_t number) {
    if (combo == nullptr)
        return;
    // The first entry is the fallback: if no entry carries the number, the list stays at no tool
    // instead of keeping an older selection. With duplicates the first match wins.
    combo->Select(0);
    for (int index = 0; index < combo->Count(); ++index) {
        if (combo->EntryData(index) == number) {
            combo->Select(index);
            return;
        }
    }
}
