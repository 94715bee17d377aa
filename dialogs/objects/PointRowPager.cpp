// The row arithmetic of the point list dialogs.
#include "dialogs/objects/PointRowPager.h"

#include <algorithm>

// Keeps a five-row window and a marked index valid as the list scrolls, grows and shrinks; callers
// change the list itself.
void PointRowPager::LineUp() {
    if (scroll > 0)
        --scroll;
}

void PointRowPager::LineDown() {
    if (scroll < count - kPointRowCount)
        ++scroll;
}

void PointRowPager::ThumbTo(int position) {
    scroll = std::clamp(position, 0, ScrollMax());
}

void PointRowPager::SelectRow(int row) {
    if (RowShown(row))
        selected = PointOfRow(row);
}

void PointRowPager::Inserted(bool markNew) {
    const int index = InsertIndex();
    ++count;
    if (markNew)
        selected = index;
}

void PointRowPager::DeletedSelected() {
    --count;
    if (selected > 0)
        --selected;
    // Uses the reduced count: deleting the last of 6 points at scroll 1 gives count 5, mark 4 and
    // scroll 0.
    if (count - kPointRowCount < scroll)
        scroll = std::max(0, count - kPointRowCount);
    selected = std::min(selected, std::max(0, count - 1));
}
