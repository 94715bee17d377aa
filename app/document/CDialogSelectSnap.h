// The candidate list: the names of the objects or snap points under the cursor, in their order,
// for the user to pick one with a single click.
#pragma once

#include <string>
#include <vector>

#include <QPoint>

#include "platform/ControlDialog.h"

class DialogRunner;
class QListWidget;
class QMouseEvent;

inline constexpr int kCandidateListId = 1670;

class CDialogSelectSnap : public ControlDialog {
public:
    // The names are UTF-8 and are listed in their order (not sorted).
    explicit CDialogSelectSnap(const std::vector<std::string>& names, QWidget* parent = nullptr);

    // The index of the chosen name; -1 while none is chosen, and after the dialog was closed
    // without a choice (a click beside the list before any selection, Escape, the close box).
    int Choice() const { return choice_; }

protected:
    // A press on the dialog outside the list ends it with the current selection.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void EndWithSelection();

    QListWidget* list_ = nullptr;
    int choice_ = -1;
};

// The candidate list as the document runs it, with its top-left corner at `topLeft`: the index
// of the chosen name, or -1.
int RunCandidateList(DialogRunner& runner, const std::vector<std::string>& names, const QPoint& topLeft,
                     QWidget* parent = nullptr);
