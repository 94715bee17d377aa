// The scroll bar of a dialog's table of rows (tools, materials, changer slots): one row pager
// shared by the tables, its scroll bar shown only when the entries outnumber the rows, and the
// mouse wheel over the dialog moving one row per notch.
#pragma once

#include <functional>

#include <QObject>
#include <QRect>

#include "dialogs/cnc/ToolStorageRules.h"

class ControlDialog;
class QScrollBar;

class ScrolledRows : public QObject {
public:
    // Adds the vertical scroll bar with the id at the rectangle (dialog units). Every move first
    // calls `readBack` (the rows' fields into the list) and then `show` (the rows anew).
    ScrolledRows(ControlDialog& dialog, int scrollBarId, const QRect& rect, int visibleRows,
                 std::function<void()> readBack, std::function<void()> show);

    const RowPager& Pager() const { return pager_; }
    RowPager& Pager() { return pager_; }
    // Takes the list's entry count: the top row held to its range, the scroll bar's range, position
    // and visibility set.
    void SetCount(int count);
    void SetTop(int top);
    // A wheel turn over the dialog: one row towards the end for a negative delta, towards the
    // start for a positive one.
    void Wheel(int delta);
    QScrollBar& ScrollBar() const { return *scrollBar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SyncScrollBar();
    void MoveTo(int top);

    RowPager pager_;
    QScrollBar* scrollBar_;
    std::function<void()> readBack_;
    std::function<void()> show_;
};
