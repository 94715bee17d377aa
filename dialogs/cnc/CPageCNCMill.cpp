// The tool group of the CNC parameter pages.
#include "dialogs/cnc/CPageCNCMill.h"

#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/ComboFields.h"
#include "app/DialogTable.h"
#include "app/FeedUnits.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/ProcessRelayLabel.h"
#include "app/WidgetFields.h"
#include "app/document/QuillmarDoc.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogMillCalc.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CDialogTools.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ToolCuttingLoad.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoAssert.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"

namespace {

using namespace ToolPageControl;

// The tool group on the left of every page. The tool storage and the tool changer share a place:
// the configuration's changer decides which of them shows.
constexpr ControlSpec kToolGroup[] = {
    {-1, ControlKind::GroupBox, {4, 2, 168, 190}, CncDialogStringId::ToolGroup},
    {kToolStorage, ControlKind::Button, {10, 14, 92, 14}, CncDialogStringId::ToolStorageButton},
    {kToolChanger, ControlKind::Button, {10, 14, 92, 14}, CncDialogStringId::ToolChangerButton},
    {kCalculate, ControlKind::Button, {10, 30, 156, 14}, CncDialogStringId::CalculateCuttingParams},
    {kToolList, ControlKind::ListCombo, {10, 46, 156, 120}},
    {-1, ControlKind::Label, {10, 64, 68, 8}, CncDialogStringId::ToolDiameter},
    {kDiameter, ControlKind::ValueEdit, {80, 62, 46, 12}},
    {-1, ControlKind::Label, {130, 64, 38, 8}, ObjectDialogStringId::UnitMillimetre},
    {kTipAngleLabel, ControlKind::Label, {10, 77, 68, 8}, CncDialogStringId::ToolTipAngle},
    {kTipAngle, ControlKind::ValueEdit, {80, 75, 46, 12}},
    {kTipAngleUnit, ControlKind::Label, {130, 77, 38, 8}, CncDialogStringId::UnitDegree},
    {kRadiusLabel, ControlKind::Label, {10, 90, 68, 8}, ObjectDialogStringId::RadiusLabel},
    {kRadius, ControlKind::ValueEdit, {80, 88, 46, 12}},
    {kRadiusUnit, ControlKind::Label, {130, 90, 38, 8}, ObjectDialogStringId::UnitMillimetre},
    {kTipDiameterLabel, ControlKind::Label, {10, 103, 68, 8}, CncDialogStringId::ToolTipDiameter},
    {kTipDiameter, ControlKind::ValueEdit, {80, 101, 46, 12}},
    {kTipDiameterUnit, ControlKind::Label, {130, 103, 38, 8}, ObjectDialogStringId::UnitMillimetre},
    {-1, ControlKind::Label, {10, 116, 68, 8}, CncDialogStringId::SpinDirection},
    {kClockwise, ControlKind::RadioButton, {80, 115, 36, 10}, ObjectDialogStringId::Clockwise},
    {kCounterClockwise, ControlKind::RadioButton, {118, 115, 46, 10}, ObjectDialogStringId::CounterClockwise},
    {-1, ControlKind::Label, {10, 129, 68, 8}, CncDialogStringId::SpindleSpeed},
    {kSpeed, ControlKind::ValueEdit, {80, 127, 46, 12}},
    {-1, ControlKind::Label, {130, 129, 38, 8}, CncDialogStringId::UnitRevsPerMinute},
    {kFeedXyLabel, ControlKind::Label, {10, 142, 68, 8}, CncDialogStringId::FeedRateXY},
    {kFeedXy, ControlKind::ValueEdit, {80, 140, 46, 12}},
    {kFeedXyUnit, ControlKind::Label, {130, 142, 38, 8}},
    {kFeedZLabel, ControlKind::Label, {10, 155, 68, 8}, CncDialogStringId::FeedRateZ},
    {kFeedZ, ControlKind::ValueEdit, {80, 153, 46, 12}},
    {kFeedZUnit, ControlKind::Label, {130, 155, 38, 8}},
    {kClimb, ControlKind::RadioButton, {10, 167, 76, 10}, CncDialogStringId::ClimbMilling},
    {kUpCut, ControlKind::RadioButton, {90, 167, 76, 10}, CncDialogStringId::UpCutMilling},
    {kProcess1, ControlKind::CheckBox, {10, 179, 76, 10}},
    {kProcess2, ControlKind::CheckBox, {90, 179, 76, 10}},
};

// The edits whose focus takes the group's values into the record.
constexpr int kToolValueEdits[] = {kDiameter, kSpeed, kFeedXy, kFeedZ};

} // namespace

CPageCNCMill::CPageCNCMill() = default;
CPageCNCMill::~CPageCNCMill() = default;

void CPageCNCMill::ShowValues() {
    MergeToolDefaults();
}

void CPageCNCMill::ReadValues() {
    ReadToolData();
}

void CPageCNCMill::BuildControls(ControlDialog& window) {
    window.SetSizeInDialogUnits(kPageWidth, kPageHeight);
    ::BuildControls(window, kToolGroup);
}

void CPageCNCMill::InitWindow() {
    ControlDialog* window = Window();
    fields_.clear();
    shown_.Clear();
    toolList_.reset();
    if (window == nullptr)
        return;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        const QString name = edit->objectName();
        if (name.startsWith(QLatin1Char('c')))
            fields_[name.mid(1).toInt()] = std::make_unique<LineEditField>(*edit);
    }
    if (auto* combo = window->Control<QComboBox>(kToolList))
        toolList_ = std::make_unique<ComboBoxField>(*combo);

    SetLabelText(kFeedXyUnit, FeedUnitName());
    SetLabelText(kFeedZUnit, FeedUnitName());
    // A page without an owner shows the configuration in use.
    const CNCConfig& config = owner_ != nullptr ? owner_->Configuration() : gCNCConfig;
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

    ShowControls({kToolStorage}, !config.use_changer);
    ShowControls({kToolChanger}, config.use_changer);
    ShowCalculateButton(true);
    if (owner_ != nullptr)
        FillToolCombo(ToolList(), config, owner_->Tools(), owner_->Material(), typeMask_, kind_);
    MergeToolDefaults();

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

CNCToolParams& CPageCNCMill::OwnerToolBlock() const {
    CNCMachiningParams& params = owner_->WorkingCopy();
    if (kind_ == kToolPageFinish)
        return params.finishTool;
    if (kind_ == kToolPageEdge)
        return params.edgeTool;
    return params.roughTool;
}

void CPageCNCMill::MergeToolDefaults(bool suggestInfeeds) {
    if (owner_ == nullptr)
        return;
    selected_ = 0;
    // A record without a name is no tool of the table, whatever unnamed tools the table holds.
    const CNCTool* tool = record_.name == kCNCNoName ? nullptr : owner_->Tools().FindByName(record_.name);
    ShowCalculateButton(tool == nullptr);
    if (tool != nullptr) {
        selected_ = tool->number;
        record_.CompleteShapeFrom(*tool);
        if (suggestInfeeds) {
            const CNCCuttingData data = PageCuttingData(*tool, owner_->Material(), kind_);
            ShowSuggestion(infeed_.xyEdit, infeed_.xyHint, data.step_xy);
            ShowSuggestion(infeed_.zEdit, infeed_.zHint, data.step_z);
        }
    }
    SelectListEntry(selected_);
    ShowToolShapeFields(record_.type);

    ShowRecord(2);
    SetLabelText(kFeedXyUnit, FeedUnitName());
    SetLabelText(kFeedZUnit, FeedUnitName());
}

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
    if (owner_->WorkingCopy().pathType == CNCPathPocketParallel && stepXy > tool->D / 2.0)
        stepXy = tool->D / 2.0;
    ShowSuggestion(infeed_.xyEdit, infeed_.xyHint, stepXy);
    ShowSuggestion(infeed_.zEdit, infeed_.zHint, data.step_z);

    CNCToolParams& block = OwnerToolBlock();
    block.kind = kind_;
    LoadToolForMaterial(block, *tool, owner_->Material(), owner_->Configuration());
}

void CPageCNCMill::ShowRecord(int tipAnglePrecision) {
    ShowNumber(kDiameter, 3, record_.dia);
    ShowNumber(kTipAngle, tipAnglePrecision, record_.angle);
    ShowNumber(kRadius, 3, record_.radius);
    ShowNumber(kTipDiameter, 3, record_.tip);
    SetChecked(kClockwise, record_.rot == 1);
    SetChecked(kCounterClockwise, record_.rot == -1);
    ShowNumber(kSpeed, 0, record_.rev);
    ShowFeed(kFeedXy, record_.feedxy);
    ShowFeed(kFeedZ, record_.feedz);
    SetChecked(kProcess1, record_.process1);
    SetChecked(kProcess2, record_.process2);
    SetChecked(kClimb, record_.dir == 1);
    SetChecked(kUpCut, record_.dir == -1);
}

void CPageCNCMill::ReadToolData() {
    if (owner_ == nullptr || Window() == nullptr)
        return;
    record_.kind = kind_;
    // The entry's tool is found by its number, never by its caption: "T5: - EM Name" names an
    // end mill "Name", whatever its characters look like.
    ComboBoxField* list = ToolList();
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
    record_.dia = ReadNumber(kDiameter);
    record_.angle = ReadNumber(kTipAngle);
    record_.tip = ReadNumber(kTipDiameter);
    record_.radius = ReadNumber(kRadius);
    record_.rot = IsChecked(kCounterClockwise) ? -1 : 1;
    record_.rev = ReadNumber(kSpeed);
    record_.feedxy = ReadFeed(kFeedXy);
    record_.feedz = ReadFeed(kFeedZ);
    record_.process1 = IsChecked(kProcess1);
    record_.process2 = IsChecked(kProcess2);
    record_.dir = IsChecked(kClimb) ? 1 : -1;
    if (CNCIsDefined(record_.dia) && record_.dia < 0.01)
        record_.dia = 0.01;
}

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

void CPageCNCMill::ShowCalculateButton(bool toolMissing) const {
    ShowControls({kCalculate}, toolMissing && owner_ != nullptr && owner_->Material() != kCNCNoName);
}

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
    if (auto* document = dynamic_cast<QuillmarDoc*>(&owner_->Model()))
        services.messages = &document->Messages();
    return services;
}

void CPageCNCMill::OnToolStorage() {
    if (owner_ == nullptr)
        return;
    ReadToolData();
    ToolStorageOptions options;
    options.applyTool = true;
    options.material = owner_->Material();
    options.kind = kind_ == kToolPageFinish ? 1 : 0;
    options.toolNumber = selected_;
    ToolStorageServices services = DialogServices();
    services.runner = &RequiredPageRunner();
    std::optional<ToolStorageResult> result =
        RunToolStorage(owner_->Tools(), owner_->Configuration(), options, services, Window());
    if (!result)
        return;
    owner_->AdoptTechnology(result->config, result->technology);
    if (result->result == kToolStorageApplied)
        selected_ = result->currentNumber;
    RefillToolCombo();
    ApplySelectedTool();
    if (result->result == kToolStorageApplied) {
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
        CNCToolTable edited = tools;
        edited.changer = result->pockets;
        owner_->AdoptTechnology(owner_->Configuration(), edited);
        RefillToolCombo();
        ApplySelectedTool();
    }
}

void CPageCNCMill::OnCalculateCuttingParams() {
    if (owner_ == nullptr)
        return;
    const CNCToolTable& tools = owner_->Tools();
    const CNCTool* tool = tools.FindByNumber(selected_);
    const int32_t materialIndex = tools.materials.IndexOfName(owner_->Material());
    std::optional<CNCMaterial> material;
    if (owner_->Material() != kCNCNoName && materialIndex >= 0)
        material = tools.materials.materials[static_cast<size_t>(materialIndex)];
    DialogRunner& runner = RequiredPageRunner();
    // The calculator stores its factors in a copy of the editor's configuration, which the
    // editor takes over when Apply changed them (also when it had nothing to compute).
    CNCConfig config = owner_->Configuration();
    const CuttingFactors factorsBefore = ConfiguredFactors(config, kind_);
    const std::optional<CuttingResult> result =
        RunMillCalc(runner, tool != nullptr ? *tool : CNCTool{}, material, kind_, config, Window());
    if (!(ConfiguredFactors(config, kind_) == factorsBefore))
        owner_->AdoptTechnology(config, owner_->Tools());
    if (!result)
        return;
    ShowNumber(kSpeed, 0, RoundToSignificantKeepUndefined(3, result->speed));
    ShowFeed(kFeedXy, RoundToSignificant(2, result->feedXy));
    ShowFeed(kFeedZ, RoundToSignificant(2, result->feedZ));
    CNCMachiningParams& params = owner_->WorkingCopy();
    CNCStepParams& steps = kind_ == kToolPageFinish ? params.finish
                           : kind_ == kToolPageEdge ? params.edge
                                                    : params.rough;
    steps.stepxy = result->infeedXy;
    steps.stepz = result->infeedZ;
    ShowSuggestion(infeed_.xyEdit, infeed_.xyHint, result->infeedXy);
    ShowSuggestion(infeed_.zEdit, infeed_.zHint, result->infeedZ);
}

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

void CPageCNCMill::OnToolComboChange() {
    ComboBoxField* list = ToolList();
    if (owner_ == nullptr || list == nullptr)
        return;
    const int index = list->SelectedIndex();
    const int32_t number = index > 0 ? list->EntryData(index) : 0;
    if (number < 0 || number != selected_) {
        // What was typed into the group and not yet read stays where the new tool has no data.
        ReadToolData();
        selected_ = number;
        ShowToolData();
    }
    if (number >= 0) {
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
    return Window() != nullptr ? toolList_.get() : nullptr;
}

const QLineEdit* CPageCNCMill::EditWidget(int id) const {
    if (Window() == nullptr)
        return nullptr;
    const auto found = fields_.find(id);
    return found == fields_.end() ? nullptr : &found->second->Widget();
}

TextField* CPageCNCMill::Field(int id) const {
    if (Window() == nullptr)
        return nullptr;
    const auto found = fields_.find(id);
    return found == fields_.end() ? nullptr : found->second.get();
}

void CPageCNCMill::ShowNumber(int id, int precision, double value) {
    if (TextField* field = Field(id)) {
        WriteDoubleOrUndefined(field, precision, value);
        RememberShown(id, value);
    }
}

void CPageCNCMill::ShowFeed(int id, double feedMmPerS) {
    if (TextField* field = Field(id)) {
        WriteFeedToWindow(field, 3, feedMmPerS);
        RememberShown(id, feedMmPerS);
    }
}

void CPageCNCMill::ShowPlainNumber(int id, int precision, double value) {
    if (TextField* field = Field(id)) {
        WriteDoubleToWindow(field, precision, value);
        RememberShown(id, value);
    }
}

void CPageCNCMill::ShowDepthNumber(int id, double value) {
    TextField* field = Field(id);
    if (field != nullptr && CNCIsDefined(value) && field->IsEnabled()) {
        ShowPlainNumber(id, 3, value);
        MarkUndefinedField(field);
    } else {
        ShowNumber(id, 3, value);
    }
}

void CPageCNCMill::RememberShown(int id, double value) {
    if (const QLineEdit* edit = EditWidget(id))
        shown_.Remember(id, *edit, value);
}

double CPageCNCMill::KeepShown(int id, double read) {
    const QLineEdit* edit = EditWidget(id);
    return edit != nullptr ? shown_.KeepShown(id, *edit, read) : read;
}

bool CPageCNCMill::AnyFieldChanged(std::initializer_list<int> ids) const {
    for (const int id : ids) {
        const QLineEdit* edit = EditWidget(id);
        if (edit != nullptr && !shown_.IsShown(id, *edit))
            return true;
    }
    return false;
}

double CPageCNCMill::ReadNumber(int id) {
    return KeepShown(id, ReadDoubleMarked(Field(id)));
}

double CPageCNCMill::ReadFeed(int id) {
    return KeepShown(id, ReadFeedFromWindow(Field(id)));
}

double CPageCNCMill::ReadPlainNumber(int id) {
    return KeepShown(id, ReadDoubleFromWindow(Field(id)));
}

double CPageCNCMill::ReadDepthNumber(int id) {
    TextField* field = Field(id);
    MarkUndefinedField(field);
    return KeepShown(id, ReadDoubleFromWindow(field));
}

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
        const bool exclusive = group != nullptr && group->exclusive();
        if (exclusive)
            group->setExclusive(false);
        button->setChecked(checked);
        if (exclusive)
            group->setExclusive(true);
    }
}

void CPageCNCMill::ShowCheck(int id, bool checked) {
    SetChecked(id, checked);
    if (const QAbstractButton* button =
            Window() != nullptr ? Window()->Control<QAbstractButton>(id) : nullptr)
        shown_.Remember(id, *button, checked);
}

void CPageCNCMill::ReadCheck(int id, bool& target) const {
    if (Window() == nullptr)
        return;
    const QAbstractButton* button = Window()->Control<QAbstractButton>(id);
    if (button == nullptr || !shown_.IsShown(id, *button))
        target = IsChecked(id);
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

void CPageCNCMill::ShowSuggestion(int editId, int hintId, double value) {
    if (TextField* edit = Field(editId)) {
        if (ReadDoubleMarked(edit) < 0.0) {
            WriteDoubleOrUndefined(edit, 3, value);
            // The suggestion is no value of the working copy: it is read back as typed.
            shown_.Forget(editId);
        }
    }
    ShowSuggestedValue(hintId, value);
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
    for (const ToolListEntry& entry : ToolListEntries(config, tools, material, typeMask, kind)) {
        const int index = combo->AddEntry(entry.caption);
        if (index >= 0)
            combo->SetEntryData(index, entry.number);
    }
    combo->Select(0);
}

void SelectToolComboItem(ComboField* combo, int32_t number) {
    if (combo == nullptr)
        return;
    combo->Select(0);
    for (int index = 0; index < combo->Count(); ++index) {
        if (combo->EntryData(index) == number) {
            combo->Select(index);
            return;
        }
    }
}
