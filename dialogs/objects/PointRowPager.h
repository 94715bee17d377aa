// Which points of a point list the five rows of the spline and polyline dialogs show, which point
// is marked, and how scrolling, inserting and deleting move them. Plain arithmetic on indices.
#pragma once

inline constexpr int kPointRowCount = 5;

// count: the points of the list; scroll: the index of the point in the first row; selected: the
// index of the marked point. Every operation keeps 0 <= scroll <= max(0, count - 5) and
// 0 <= selected < count.
struct PointRowPager {
    int count = 0;
    int scroll = 0;
    int selected = 0;

    // Whether row r (0 .. 4) shows a point, and which.
    bool RowShown(int row) const { return scroll + row < count; }
    int PointOfRow(int row) const { return scroll + row; }
    // The scroll bar is shown for more points than rows, with the range 0 .. ScrollMax.
    bool ScrollBarShown() const { return count > kPointRowCount; }
    int ScrollMax() const { return count > kPointRowCount ? count - kPointRowCount : 0; }

    void LineUp();
    void LineDown();
    // The thumb dragged to a position (limited to the range).
    void ThumbTo(int position);
    // The row's box clicked: its point becomes the marked one (nothing for an empty row).
    void SelectRow(int row);

    // Where a new point goes: before the marked point, or after the first point when that one is
    // marked. Its neighbours on the curve are the points at index - 1 and index.
    int InsertIndex() const { return selected == 0 ? 1 : selected; }
    // The list grew by one point at InsertIndex; `markNew` marks the new point, else the marked
    // index stays (marking the new point, or the first point when that was marked).
    void Inserted(bool markNew);
    // The marked point was removed: the mark moves to the previous point unless it was the first,
    // and the rows scroll back so that the last row is not left empty.
    void DeletedSelected();
};
