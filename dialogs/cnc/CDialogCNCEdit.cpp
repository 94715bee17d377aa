// The CNC operation editor base.
#include "dialogs/cnc/CDialogCNCEdit.h"

#include <cstdio>

#include <QDialog>

#include "app/document/QuillmarDoc.h"
#include "dialogs/cnc/MillParameterCheck.h"
#include "model/LocalizedText.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

int PlungeModeWithin(int mode, int mask) {
    const int allowed = mode & mask;
    return allowed != 0 ? allowed : PlungeBit(CNCPlungeMode::Vertical);
}

std::string PlungeDescription(const CNCMachiningParams& params, int language) {
    const auto text = [language](AppStringId id) { return std::string(AppText(id, language)); };
    char buffer[128];
    switch (static_cast<CNCPlungeMode>(params.entryMode)) {
    case CNCPlungeMode::Vertical:
        return text(AppStringId::PlungeDescVertical);
    case CNCPlungeMode::Helix:
        std::snprintf(buffer, sizeof buffer, "%s \u00f8%gmm %g\u00b0",
                      text(AppStringId::PlungeDescHelix).c_str(), params.diameter, params.angle);
        return buffer;
    case CNCPlungeMode::Ramp:
        std::snprintf(buffer, sizeof buffer, "%s %g\u00b0", text(AppStringId::PlungeDescRamp).c_str(),
                      params.angle);
        return buffer;
    case CNCPlungeMode::Swinging:
        std::snprintf(buffer, sizeof buffer, "%s %gmm %g\u00b0", text(AppStringId::PlungeDescSwing).c_str(),
                      params.length, params.angle);
        return buffer;
    }
    return {};
}

CheckAnswer AskAboutProblems(MessageService& messages, std::span<const AppStringId> problems) {
    if (problems.empty())
        return CheckAnswer::Accept;
    const std::string text = ParameterWarningText(problems, gUiLanguage);
    switch (messages.Show(static_cast<int32_t>(AppStringId::CheckHeading), text,
                          MessageButtons::AbortRetryIgnore, MessageIcon::Warning)) {
    case MessageAnswer::Ignore:
        return CheckAnswer::Accept;
    case MessageAnswer::Retry:
        return CheckAnswer::Retry;
    default:
        return CheckAnswer::Abort;
    }
}

CDialogCNCEdit::CDialogCNCEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                               const ObjectDialogLayout& layout)
    : CDialogObjectEdit(model, std::move(object), layout) {
    working_.Init();
}

CDialogCNCEdit::~CDialogCNCEdit() = default;

CheckAnswer AskAboutProblems(GCNCKernova& model, DialogRunner* runner,
                             std::span<const AppStringId> problems) {
    if (auto* document = dynamic_cast<QuillmarDoc*>(&model))
        return AskAboutProblems(document->Messages(), problems);
    QtDialogRunner ownRunner;
    QtMessageService boxes(runner != nullptr ? *runner : ownRunner);
    return AskAboutProblems(boxes, problems);
}

bool ContinueAfterCheck(QDialog& dialog, CheckAnswer answer) {
    if (answer == CheckAnswer::Abort)
        dialog.reject();
    return answer == CheckAnswer::Accept;
}

CheckAnswer CDialogCNCEdit::AnswerProblems(std::span<const AppStringId> problems) {
    return AskAboutProblems(Model(), Runner(), problems);
}
