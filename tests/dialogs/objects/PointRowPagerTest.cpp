// The row arithmetic of the spline and polyline dialogs: which points the five rows show, how far
// the rows scroll, where Insert puts a point and where the mark goes after Delete.
#include <gtest/gtest.h>

#include "dialogs/objects/PointRowPager.h"

// Builds pagers from count, scroll and selected, moves or edits them, and compares the fields
// afterwards. No dialog is needed, because the row arithmetic works on these integers alone. Row r
// shows point scroll + r, and scroll ends at count - 5, or at 0 with five points or fewer. Insert
// and delete change the count and may move the mark with it.
TEST(PointRowPager, SevenPointsScrollFromZeroToTwoAndStop) {
    PointRowPager pager{7, 0, 0};
    EXPECT_TRUE(pager.ScrollBarShown());
    EXPECT_EQ(pager.ScrollMax(), 2);
    for (int row = 0; row < kPointRowCount; ++row)
        EXPECT_EQ(pager.PointOfRow(row), row);
    // One step more than the range allows: the third is swallowed, so the last row shows 2 + 4 =
    // 6, the last index.
    pager.LineDown();
    pager.LineDown();
    pager.LineDown();
    EXPECT_EQ(pager.scroll, 2);
    EXPECT_EQ(pager.PointOfRow(kPointRowCount - 1), 6);
    pager.LineUp();
    pager.LineUp();
    pager.LineUp();
    EXPECT_EQ(pager.scroll, 0);
}

TEST(PointRowPager, FewPointsShowOnlyTheirRowsAndNoBar) {
    PointRowPager pager{3, 0, 0};
    EXPECT_FALSE(pager.ScrollBarShown());
    EXPECT_EQ(pager.ScrollMax(), 0);
    // Rows count from zero, so three points fill rows 0 to 2 and row 3 is the first empty one.
    EXPECT_TRUE(pager.RowShown(2));
    EXPECT_FALSE(pager.RowShown(3));
    pager.LineDown();
    EXPECT_EQ(pager.scroll, 0);
    pager.SelectRow(4); // an empty row marks nothing
    EXPECT_EQ(pager.selected, 0);
}

TEST(PointRowPager, ThumbPositionIsLimitedToTheRange) {
    PointRowPager pager{9, 0, 0};
    pager.ThumbTo(3);
    EXPECT_EQ(pager.scroll, 3);
    // Nine points give a limit of 9 - 5 = 4, so 10 is cut to 4 and -1 to 0.
    pager.ThumbTo(10);
    EXPECT_EQ(pager.scroll, 4);
    pager.ThumbTo(-1);
    EXPECT_EQ(pager.scroll, 0);
}

TEST(PointRowPager, DeletingTheLastPointMarksThePreviousAndScrollsBack) {
    struct Case {
        const char* what;
        PointRowPager before;
        PointRowPager after;
    };
    // The mark steps back by one but not below 0, and scroll is cut to the new limit: six points
    // left allow 6 - 5 = 1.
    const Case cases[] = {
        {"point 7 of 7 at scroll 2", {7, 2, 6}, {6, 1, 5}},
        {"the first point keeps the mark on the new first", {7, 0, 0}, {6, 0, 0}},
        {"a middle point, no scrolling needed", {9, 1, 4}, {8, 1, 3}},
        {"down to five points the rows stop scrolling", {6, 1, 5}, {5, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointRowPager pager = c.before;
        pager.DeletedSelected();
        EXPECT_EQ(pager.count, c.after.count);
        EXPECT_EQ(pager.scroll, c.after.scroll);
        EXPECT_EQ(pager.selected, c.after.selected);
    }
}

TEST(PointRowPager, InsertGoesBeforeTheMarkOrAfterTheFirstPoint) {
    struct Case {
        const char* what;
        int selected;
        bool markNew;
        int index;         // where the new point goes
        int selectedAfter; // the mark afterwards
    };
    // The new point takes the marked index, except that with index 0 marked it goes to 1.
    const Case cases[] = {
        {"first marked, the mark moves to the new point", 0, true, 1, 1},
        {"first marked, the mark stays on the first point", 0, false, 1, 0},
        {"third marked: before it, marking the new point", 2, true, 2, 2},
        {"third marked: before it, the index now names the new point", 2, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointRowPager pager{4, 0, c.selected};
        EXPECT_EQ(pager.InsertIndex(), c.index);
        // InsertIndex has to be read before this call, which raises count and may move selected.
        pager.Inserted(c.markNew);
        EXPECT_EQ(pager.count, 5);
        EXPECT_EQ(pager.selected, c.selectedAfter);
    }
}
