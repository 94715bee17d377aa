// The document's prompts as the program's dialogs: the value prompt, the coordinates, the
// candidate list, the area report and the objects' property dialogs, each opened with its top-left corner 10
// pixels right of and below the pointer, over the drawing view.
#pragma once

#include <string>
#include <vector>

#include "app/document/QuillmarDoc.h"

class CursorService;
class DialogRunner;
class MessageService;
class QWidget;

class DialogPrompts : public DocumentPrompts {
public:
    // The dialogs run through `runner`, refused entries show through `messages`, the pointer
    // comes from `cursor`; `parent` is the window the dialogs belong to.
    DialogPrompts(DialogRunner& runner, MessageService& messages, CursorService& cursor, QWidget* parent);

    bool PromptValues(ToolValues& values, int fieldCount) override;
    bool PromptPoint(GeoVec3& point) override;
    int ChooseCandidate(const std::vector<std::string>& names) override;
    AreaReportRequest ReportArea(const GObject& object) override;
    bool RunObjectDialog(ObjectEditDialog& dialog) override;

private:
    QPoint TopLeft() const;

    DialogRunner& runner_;
    MessageService& messages_;
    CursorService& cursor_;
    QWidget* parent_;
};
