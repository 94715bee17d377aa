// The candidate list dialog.
#include "app/document/CDialogSelectSnap.h"

#include <QListWidget>
#include <QMouseEvent>

#include "app/WidgetFields.h"
#include "platform/DialogRunner.h"

// Shows the names in a list and closes as soon as one is selected. A selection change and a press
// on the dialog beside the list both lead to EndWithSelection, which stores the row and ends the
// dialog. RunCandidateList ignores the runner's result and reads the stored choice, which stays -1
// when the dialog closes another way.
CDialogSelectSnap::CDialogSelectSnap(const std::vector<std::string>& names, QWidget* parent)
    : ControlDialog(parent) {
    constexpr int kWidth = 127;
    constexpr int kHeight = 83;
    SetSizeInDialogUnits(kWidth, kHeight);
    // The list fills the dialog but for a thin margin, which is where a press "beside the list"
    // lands.
    list_ = AddControl(kCandidateListId, new QListWidget(), QRect(2, 2, kWidth - 4, kHeight - 4));
    list_->setSortingEnabled(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const std::string& name : names)
        list_->addItem(QStringFromUtf8(name));
    // Connected after the names are added, so filling the list cannot end the dialog.
    QObject::connect(list_, &QListWidget::itemSelectionChanged, this, [this] { EndWithSelection(); });
}

void CDialogSelectSnap::mousePressEvent(QMouseEvent* event) {
    ControlDialog::mousePressEvent(event);
    EndWithSelection();
}

void CDialogSelectSnap::EndWithSelection() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // With sorting off, the row equals the index in the caller's names: picking the third name
    // gives 2.
    choice_ = selected.isEmpty() ? -1 : list_->row(selected.front());
    done(choice_ >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

int RunCandidateList(DialogRunner& runner, const std::vector<std::string>& names, const QPoint& topLeft,
                     QWidget* parent) {
    CDialogSelectSnap dialog(names, parent);
    dialog.MoveTopLeftTo(topLeft);
    runner.Run(dialog);
    return dialog.Choice();
}
