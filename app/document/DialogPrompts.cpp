// The document's prompts as dialogs at the pointer.
#include "app/document/DialogPrompts.h"

#include "app/document/CDialogArea.h"
#include "app/document/CDialogCoordinates.h"
#include "app/document/CDialogGetValue.h"
#include "app/document/CDialogSelectSnap.h"
#include "app/document/ObjectEditDialog.h"
#include "app/document/PromptPlacement.h"
#include "platform/CursorService.h"

// Answers each of the document's questions by running the matching dialog at a corner derived from
// the pointer. The runner, the message service and the cursor service are held by reference, so
// they must outlive this object.
DialogPrompts::DialogPrompts(DialogRunner& runner, MessageService& messages, CursorService& cursor,
                             QWidget* parent)
    : runner_(runner), messages_(messages), cursor_(cursor), parent_(parent) {}

QPoint DialogPrompts::TopLeft() const {
    // The pointer is read anew for each prompt, so a dialog opens where the pointer is at that
    // moment and not where an earlier one stood.
    return PromptTopLeft(cursor_.Position());
}

// The dialog shows the fields the document counted (the same rule decides in RunValuePrompt).
bool DialogPrompts::PromptValues(ToolValues& values, int) {
    return RunValuePrompt(runner_, messages_, values, TopLeft(), parent_);
}

bool DialogPrompts::PromptPoint(GeoVec3& point) {
    return RunCoordinatePrompt(runner_, messages_, point, TopLeft(), parent_);
}

int DialogPrompts::ChooseCandidate(const std::vector<std::string>& names) {
    return RunCandidateList(runner_, names, TopLeft(), parent_);
}

AreaReportRequest DialogPrompts::ReportArea(const GObject& object) {
    return RunAreaReport(runner_, &object, TopLeft(), parent_);
}

bool DialogPrompts::RunObjectDialog(ObjectEditDialog& dialog) {
    // The corner has to be set before Run, which returns only with the dialog's answer.
    dialog.SetTopLeft(TopLeft());
    return dialog.Run(runner_);
}
