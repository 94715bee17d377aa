// The width arithmetic of a drawing window's three columns (model tree, drawing, G-code): the
// tree keeps the width the user gave it, the drawing takes what is left, and the G-code column
// is closed (width 0) until a program is generated, when it opens at the width it had last.
// Plain numbers, so the rules are tested without any window; the child frame applies them to
// its splitter.
#pragma once

#include <array>

// The current widths of the three columns in pixels.
using ColumnWidths = std::array<int, 3>;

class SplitterLayout {
public:
    static constexpr int kTreeWidth = 180;
    static constexpr int kDrawingWidth = 2000;
    static constexpr int kCodeWidth = 320;
    static constexpr int kColumnMinimum = 100; // the tree and the drawing
    static constexpr int kCodeMinimum = 200;
    // The two splitter bars.
    static constexpr int kTreeBar = 201;
    static constexpr int kCodeBar = 202;

    // The total width as the sum of the columns' current widths.
    void MeasureTotal(const ColumnWidths& current);
    // The widths the columns get: tree as given, drawing the rest (not below 0), code as given
    // (a code width above 100 while the column is open is remembered). A column narrower than
    // its minimum is not shown: its width here is 0.
    ColumnWidths SetColumnWidths(int tree, int code);
    // A resize of the window: the drawing column takes every change. Windows 32 pixels wide or
    // less are not laid out (nothing returned changes: the current widths come back).
    ColumnWidths Resize(int windowWidth, const ColumnWidths& current);

    // A bar is being dragged from the current widths.
    void StartTracking(int bar, const ColumnWidths& current);
    // The drag ended at the current widths. Dragging the tree bar changes the tree width only:
    // the G-code column gets back the width it had when the drag started (or stays closed).
    // Dragging the code bar below the code minimum closes the column; wider, the width is
    // remembered for the next opening. Returns the widths to lay out.
    ColumnWidths StopTracking(bool accepted, const ColumnWidths& current);

    // The generated program opens the column at the remembered width.
    ColumnWidths ShowCodeColumn(const ColumnWidths& current);
    // Every command that discards the program closes it.
    ColumnWidths HideCodeColumn(const ColumnWidths& current);

    int TotalWidth() const { return total_; }
    int TreeWidth() const { return tree_; }
    int DrawingWidth() const { return drawing_; }
    int CodeWidth() const { return code_; }
    int RememberedCodeWidth() const { return rememberedCode_; }
    bool IsCodeOpen() const { return codeOpen_; }

private:
    static int Shown(int width, int minimum) { return width < minimum ? 0 : width; }

    int total_ = 0;
    int tree_ = kTreeWidth;
    int drawing_ = kDrawingWidth;
    bool codeOpen_ = false;
    int rememberedCode_ = kCodeWidth;
    int codeAtDragStart_ = 0;
    int code_ = 0;
    int dragBar_ = 0;
};
