// The CNC operation editor base.
#include "dialogs/cnc/CDialogCNCEdit.h"

#include <cstdio>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

#include "app/NumericFields.h"
#include "app/QuillmarApp.h"
#include "app/WidgetFields.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CPageCNCMill.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/MillParameterCheck.h"
#include "kernel/GeoAssert.h"
#include "model/GObject.h"
#include "model/LocalizedText.h"
#include "platform/ControlDialog.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

// Both arguments are bit sets, so the result can still hold several strategies. A mode of helix
// plus ramp under a mask of ramp alone gives ramp, and a mask of 0 gives vertical. The fallback
// does not consult the mask, so vertical comes back even where the mask leaves it out.
int PlungeModeWithin(int mode, int mask) {
    const int allowed = mode & mask;
    return allowed != 0 ? allowed : PlungeBit(CNCPlungeMode::Vertical);
}

std::string PlungeDescription(const CNCMachiningParams& params, int language) {
    const auto text = [language](AppStringRef id) { return std::string(AppText(id, language)); };
    char buffer[128];
    // The cast matches only when the mode equals exactly one strategy; a combination of bits
    // passes every case and reaches the empty return.
    switch (static_cast<CNCPlungeMode>(params.entryMode)) {
    case CNCPlungeMode::Vertical:
        return text(CncDialogStringId::PlungeDescVertical);
    case CNCPlungeMode::Helix:
        // The strategy's name is translated text of unknown length; snprintf cuts the result at
        // 127 bytes instead of writing past the buffer. The %g format drops trailing zeros, so 4.0
        // reads as 4.
        std::snprintf(buffer, sizeof buffer, "%s \u00f8%gmm %g\u00b0",
                      text(CncDialogStringId::PlungeDescHelix).c_str(), params.diameter, params.angle);
        return buffer;
    case CNCPlungeMode::Ramp:
        std::snprintf(buffer, sizeof buffer, "%s %g\u00b0", text(CncDialogStringId::PlungeDescRamp).c_str(),
                      params.angle);
        return buffer;
    case CNCPlungeMode::Swinging:
        std::snprintf(buffer, sizeof buffer, "%s %gmm %g\u00b0",
                      text(CncDialogStringId::PlungeDescSwing).c_str(), params.length, params.angle);
        return buffer;
    }
    return {};
}

CheckAnswer AskAboutProblems(MessageService& messages, std::span<const CncDialogStringId> problems) {
    if (problems.empty())
        return CheckAnswer::Accept;
    const std::string text = ParameterWarningText(problems, gUiLanguage);
    switch (messages.Show(static_cast<int32_t>(CncDialogStringId::CheckHeading), text,
                          MessageButtons::AbortRetryIgnore, MessageIcon::Warning)) {
    case MessageAnswer::Ignore:
        return CheckAnswer::Accept;
    case MessageAnswer::Retry:
        return CheckAnswer::Retry;
    // Whatever is neither Ignore nor Retry counts as Abort, so an unexpected answer never leads to
    // writing the values.
    default:
        return CheckAnswer::Abort;
    }
}

CDialogCNCEdit::CDialogCNCEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                               const ObjectDialogLayout& layout, CNCTechnology technology)
    : CDialogObjectEdit(model, std::move(object), layout), technology_(std::move(technology)) {
    // A derived constructor copies its set's parameters over this afterwards, as the drilling
    // editor does.
    working_.Init();
}

CDialogCNCEdit::~CDialogCNCEdit() = default;

void CDialogCNCEdit::AdoptTechnology(const CNCConfig& config, const CNCToolTable& tools) {
    // Either argument may be the editor's own copy.
    technology_.config.Assign(config);
    if (&tools != &technology_.tools)
        technology_.tools = tools;
    // Set even when the adopted values equal the old ones; from here on CommitProgramData hands
    // the copy back.
    technologyEdited_ = true;
}

void CDialogCNCEdit::CommitProgramData() {
    if (technologyEdited_)
        CNCCommitTechnology(technology_);
}

// Compares with the document's material at the time of the call. Choosing another material and
// then the original one again ends with no change, because the reset drops what an earlier call
// kept.
bool CDialogCNCEdit::KeepMaterialChange() {
    if (material_ == Model().Material()) {
        materialChange_.reset();
        return false;
    }
    materialChange_ = material_;
    return true;
}

DocumentChanges CDialogCNCEdit::TakeDocumentChanges() {
    DocumentChanges changes;
    changes.material = std::move(materialChange_);
    // A moved-from optional still counts as holding a value; without the reset a second call would
    // report a material change with an unspecified name.
    materialChange_.reset();
    return changes;
}

FileDialogService* CDialogCNCEdit::PageFiles() const {
    auto* document = dynamic_cast<QuillmarDoc*>(&Model());
    return document != nullptr ? document->files : nullptr;
}

CheckAnswer AskAboutProblems(GCNCKernova& model, DialogRunner* runner,
                             std::span<const CncDialogStringId> problems) {
    if (auto* document = dynamic_cast<QuillmarDoc*>(&model))
        return AskAboutProblems(document->Messages(), problems);
    GEO_ASSERT(runner != nullptr, "the warning over a bare model needs the runner of its editor");
    QtMessageService boxes(*runner);
    return AskAboutProblems(boxes, problems);
}

// Retry and Abort both return false, so the caller simply stops; for Abort the dialog has already
// been rejected by then.
bool ContinueAfterCheck(QDialog& dialog, CheckAnswer answer) {
    if (answer == CheckAnswer::Abort)
        dialog.reject();
    return answer == CheckAnswer::Accept;
}

CheckAnswer CDialogCNCEdit::AnswerProblems(std::span<const CncDialogStringId> problems) {
    return AskAboutProblems(Model(), Runner(), problems);
}

bool CDialogCNCEdit::ProceedAfterCheck(std::span<const CncDialogStringId> problems) {
    return ContinueAfterCheck(*this, AnswerProblems(problems));
}

// A slot without a page (one its editor's build does not hold) has no tab.
void CDialogCNCEdit::RebuildTabs(QTabWidget& tabs, std::initializer_list<TabSlot> slots) {
    // Clearing, adding and selecting tabs emit currentChanged, which an editor connects to
    // SwitchTab. The flag keeps SwitchTab from reading pages whose windows are being replaced.
    rebuildingTabs_ = true;
    // QTabWidget::clear removes the pages without deleting them, so the loop below has to destroy
    // the windows. Typing not yet read is lost with them, which is why the drilling editor calls
    // ReadControls before it rebuilds.
    tabs.clear();
    for (const TabSlot& slot : slots) {
        if (slot.page != nullptr)
            slot.page->DestroyWindow();
    }
    tabbedPages_.clear();
    for (const TabSlot& slot : slots) {
        if (slot.page == nullptr || !slot.on)
            continue;
        ControlDialog& window = slot.page->CreateWindow(&tabs);
        slot.page->ShowValues();
        tabs.addTab(&window, QStringFromUtf8(AppText(slot.text)));
        // Pushed in step with addTab, so a tab's index is also its page's index here; SwitchTab
        // relies on this.
        tabbedPages_.push_back(slot.page);
    }
    tabs.setCurrentIndex(tabbedPages_.empty() ? -1 : 0);
    // SwitchTab ignored the signals of the rebuild, so the front tab is recorded by hand; it is -1
    // when there are no tabs.
    frontTab_ = tabs.currentIndex();
    rebuildingTabs_ = false;
}

void CDialogCNCEdit::SwitchTab(int index) {
    if (rebuildingTabs_)
        return;
    // The page the user leaves hands over what was typed into it, even into a field not left.
    if (frontTab_ >= 0 && frontTab_ < static_cast<int>(tabbedPages_.size()))
        tabbedPages_[static_cast<size_t>(frontTab_)]->ReadValues();
    // Reading the old page comes before showing the others, because pages can share a value in the
    // working copy; the reverse order would put the old value back over the typing.
    frontTab_ = index;
    for (CNCPage* page : tabbedPages_)
        page->ShowValues();
}

namespace {

constexpr FieldBinding<CNCHeightValue> kHeightBinding =
    BindNumber(&CNCHeightValue::value, 3).Magnitude().OrUnset();
constexpr DialogRow<CNCHeightValue> kRetreatHeightRow[] = {
    {{kCncRetreatHeight, ControlKind::ValueEdit, {}}, kHeightBinding}};
constexpr DialogRow<CNCHeightValue> kStartHeightRow[] = {
    {{kCncStartHeight, ControlKind::ValueEdit, {}}, kHeightBinding}};

std::span<const DialogRow<CNCHeightValue>> HeightRow(int id) {
    GEO_ASSERT(id == kCncRetreatHeight || id == kCncStartHeight, "a height field of the start and end box");
    return id == kCncRetreatHeight ? std::span(kRetreatHeightRow) : std::span(kStartHeightRow);
}

} // namespace

// Each binder is made once per field and kept, since it remembers what was shown and so whether
// the field was touched. References stay valid when the other height is added, because std::map
// does not move its entries.
DialogBinder<CNCHeightValue>& CDialogCNCEdit::HeightBinder(int id) {
    if (auto found = heights_.find(id); found != heights_.end())
        return found->second;
    return heights_.try_emplace(id, HeightRow(id), std::vector<QWidget*>{&Require<QLineEdit>(id)})
        .first->second;
}

void CDialogCNCEdit::ShowHeightField(int id, double value) {
    HeightBinder(id).Show(CNCHeightValue{value});
}

void CDialogCNCEdit::ReadHeightField(int id, double& value) {
    DialogBinder<CNCHeightValue>& binder = HeightBinder(id);
    // Each height binder has a single row, hence index 0. Returning here spares an unedited value
    // the round trip through its displayed text.
    if (!binder.Touched(0))
        return;
    value =
        UnsetWhereUnreadable<CNCHeightValue>(binder, HeightRow(id), binder.Read(CNCHeightValue{value})).value;
    // The text typed now stands for the value read.
    binder.TakeAsShown(CNCHeightValue{value});
}

bool CDialogCNCEdit::BoxChecked(int id) const {
    return Require<QAbstractButton>(id).isChecked();
}

void CDialogCNCEdit::CheckBox(int id, bool checked) {
    Require<QAbstractButton>(id).setChecked(checked);
}

void CDialogCNCEdit::ChangeMaterial() {
    const std::string chosen = Require<QComboBox>(kCncMaterial).currentText().toStdString();
    // Choosing the same material again must not reload tool data over values the user has typed.
    if (chosen == material_)
        return;
    const std::vector<CPageCNCMill*> pages = ToolPagesWithWindow();
    // The pages hand over what was typed into them first: a value the new material's data leave
    // open stays as typed.
    for (CPageCNCMill* page : pages)
        page->ReadValues();
    // Set before the pages refill, since they get the material from their owner through
    // Material(). The document keeps its own until OK.
    material_ = chosen;
    for (CPageCNCMill* page : pages) {
        page->RefillToolCombo();
        page->ShowToolData();
    }
    for (CPageCNCMill* page : pages)
        page->ApplySelectedTool();
}
