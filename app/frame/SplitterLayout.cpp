// The column arithmetic of the drawing window.
#include "app/frame/SplitterLayout.h"

#include <algorithm>

void SplitterLayout::MeasureTotal(const ColumnWidths& current) {
    total_ = current[0] + current[1] + current[2];
}

ColumnWidths SplitterLayout::SetColumnWidths(int tree, int code) {
    tree_ = tree;
    drawing_ = std::max(0, total_ - tree - code);
    if (codeOpen_ && code > kColumnMinimum)
        rememberedCode_ = code;
    code_ = code;
    return {Shown(tree_, kColumnMinimum), Shown(drawing_, kColumnMinimum), Shown(code_, kCodeMinimum)};
}

ColumnWidths SplitterLayout::Resize(int windowWidth, const ColumnWidths& current) {
    if (windowWidth <= 32)
        return current;
    // The splitter already spans the new width; what the columns hold now is its total.
    MeasureTotal(current);
    return SetColumnWidths(tree_, code_);
}

void SplitterLayout::StartTracking(int bar, const ColumnWidths& current) {
    MeasureTotal(current);
    if (bar == kTreeBar) {
        dragBar_ = kTreeBar;
        codeAtDragStart_ = current[2];
    } else if (bar == kCodeBar) {
        dragBar_ = kCodeBar;
        codeOpen_ = kCodeMinimum < current[2];
        if (codeOpen_) {
            rememberedCode_ = current[2];
            code_ = current[2];
        }
    }
}

ColumnWidths SplitterLayout::StopTracking(bool accepted, const ColumnWidths& current) {
    if (!accepted)
        return current;
    tree_ = current[0];
    ColumnWidths widths = current;
    if (dragBar_ == kTreeBar) {
        code_ = codeOpen_ ? codeAtDragStart_ : 0;
        MeasureTotal(current);
        widths = SetColumnWidths(tree_, code_);
    } else if (dragBar_ == kCodeBar) {
        code_ = current[2];
        codeOpen_ = kCodeMinimum < current[2];
        if (codeOpen_) {
            rememberedCode_ = current[2];
        } else {
            // A column the drag left at or below its minimum is not shown: the drawing takes
            // its width, and the width remembered before the drag stays for the next opening.
            code_ = 0;
            MeasureTotal(current);
            widths = SetColumnWidths(tree_, 0);
        }
    }
    dragBar_ = 0;
    return widths;
}

ColumnWidths SplitterLayout::ShowCodeColumn(const ColumnWidths& current) {
    code_ = rememberedCode_;
    codeOpen_ = true;
    MeasureTotal(current);
    return SetColumnWidths(tree_, code_);
}

ColumnWidths SplitterLayout::HideCodeColumn(const ColumnWidths& current) {
    codeOpen_ = false;
    code_ = 0;
    MeasureTotal(current);
    return SetColumnWidths(tree_, 0);
}
