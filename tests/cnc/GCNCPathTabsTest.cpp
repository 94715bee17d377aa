// Which tabs interrupt a path: closeness to the path, room between tabs and at open ends, and
// the effective dimensions of grouped tabs.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "cnc/GCNCPathTabs.h"
#include "cnc/GCNCTab.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Tabs of width 2 at the given x on the line y = 0; the tool diameter is 6 throughout, so two
// tabs need 6 + 2 + 2 = 10 between them and 4 from an open end.
void AddTabsAt(GList& tabs, std::initializer_list<double> xs, double y = 0.0) {
    for (double x : xs) {
        auto tab = std::make_unique<GCNCMillTab>(GeoVec3{x, y, 0}, gUnitX, "t");
        tab->width = 2.0;
        tabs.InsertOwnedAfter(std::move(tab));
    }
}

// Keeps the order of the list, so comparing the result also checks the sorting. The cast is
// unchecked: the list may hold nothing but tabs.
std::vector<double> Params(const GList& pathTabs) {
    std::vector<double> params;
    for (GObject* child = pathTabs.FirstChild(); child; child = child->Next())
        params.push_back(static_cast<GCNCTab*>(child)->pathParam);
    return params;
}

} // namespace

TEST(GCNCPathTabs, TabsMakeRoomForEachOtherAndForOpenEnds) {
    struct Case {
        const char* why;
        std::initializer_list<double> xs;
        std::vector<double> kept;
    };
    // With 10 needed between tabs, 58 is 8 from 50 and goes, while 60 is exactly 10 away and
    // stays. In the fourth row 59 is 1 from the dropped 58 but 9 from the kept 50, so it goes too;
    // 61 is 11 away and stays. At the ends the reach is (2 + 6) / 2 = 4: 3.9 is dropped, 4.1 is
    // kept, and 96.5 is only 3.5 from the end.
    const Case cases[] = {
        {"sorted by parameter", {70, 30}, {30, 70}},
        {"closer than D + both widths: the first stays", {50, 58}, {50}},
        {"exactly D + both widths apart: both stay", {50, 60}, {50, 60}},
        {"the kept tab is measured against the tab after a dropped one", {50, 58, 59}, {50}},
        {"a third far enough from the kept one stays", {50, 58, 61}, {50, 61}},
        {"within (width + D) / 2 of the start", {3.9, 50}, {50}},
        {"just outside that reach of the start", {4.1}, {4.1}},
        {"within that reach of the end", {96.5}, {}},
    };
    // The path lies at z = -1 and the tabs at z = 0, yet they must be found at distance 0.0, so
    // height does not count. Starting at x = 0, the path gives parameters equal to x.
    const GeoSeg path = GeoSegMakeLine({0, 0, -1}, {100, 0, -1});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GList tabs;
        AddTabsAt(tabs, row.xs);
        GList pathTabs;
        GCNCCollectPathTabs(pathTabs, tabs, path, 0.0, 6.0);
        const std::vector<double> params = Params(pathTabs);
        // Guards the indexing below, since a longer result would read past the end of row.kept.
        ASSERT_EQ(params.size(), row.kept.size());
        for (size_t i = 0; i < params.size(); ++i)
            EXPECT_NEAR(params[i], row.kept[i], 1e-6);
    }
}

TEST(GCNCPathTabs, ClosedPathHasNoEndsToKeepClearOf) {
    GeoSeg square = GeoSegMakeRectangle({0, 0, 0}, {20, 20, 0});
    const GeoVec3 start = square.StartPoint();
    GList tabs;
    // The tab sits 1 from the start, well inside the reach of 4 that would drop it on an open
    // path. It is placed relative to the start point because the factory decides which corner that
    // is.
    AddTabsAt(tabs, {start.x + 1.0}, start.y);
    GList pathTabs;
    GCNCCollectPathTabs(pathTabs, tabs, square, 0.0, 6.0);
    EXPECT_EQ(pathTabs.ChildCount(), 1);
}

TEST(GCNCPathTabs, OffsetPathTakesTabsAtTheOffsetDistance) {
    const GeoSeg offsetPath = GeoSegMakeLine({0, -3, 0}, {100, -3, 0});
    GList tabs;
    AddTabsAt(tabs, {50});
    GList pathTabs;
    GCNCCollectPathTabs(pathTabs, tabs, offsetPath, 0.0, 6.0);
    EXPECT_EQ(pathTabs.ChildCount(), 0) << "a tab 3 away is not on a path on the contour";
    // The same list can be used again because the first call left it empty.
    GCNCCollectPathTabs(pathTabs, tabs, offsetPath, 3.0, 6.0);
    EXPECT_EQ(pathTabs.ChildCount(), 1);
}

// A collected copy stands outside its group: it must carry the group's dimensions, or a wide
// grouped tab would be cut as a narrow one.
TEST(GCNCPathTabs, CollectedCopiesCarryTheGroupsDimensions) {
    GList set;
    auto* group = static_cast<GCNCMillMTab*>(set.InsertOwnedAfter(std::make_unique<GCNCMillMTab>("g")));
    group->width = 5.0;
    group->height = 3.0;
    auto* tab = static_cast<GCNCMillTab*>(
        group->InsertOwnedAfter(std::make_unique<GCNCMillTab>(GeoVec3{50, 0, 0}, gUnitX, "t")));
    // The tab's own width of 1 differs from the group's 5, so the copy's width shows which one was
    // taken.
    tab->width = 1.0;
    auto* hidden = set.InsertOwnedAfter(std::make_unique<GCNCMillTab>(GeoVec3{20, 0, 0}, gUnitX, "off"));
    hidden->SetOn(false);

    GList scratch;
    GCNCCollectTabs(set, scratch);
    ASSERT_EQ(scratch.ChildCount(), 1) << "only displayed tabs are collected";
    auto* copy = static_cast<GCNCMillTab*>(scratch.FirstChild());
    EXPECT_DOUBLE_EQ(copy->width, 5.0);
    EXPECT_DOUBLE_EQ(copy->height, 3.0);
    EXPECT_NE(copy->GetId(), tab->GetId());

    // The top is the bottom plus the tab's height: -4 + 3 = -1. It uses the height the copy
    // received from its group, so collecting has to come first.
    GCNCSetTabTops(scratch, -4.0, GeoBer(GeoSegMakeLine({0, 0, 0}, {100, 0, 0})));
    EXPECT_DOUBLE_EQ(copy->topZ, -1.0);
}

TEST(GCNCPathTabs, StretchesRunForwardAndLiftOverEachTab) {
    struct Case {
        const char* why;
        bool closed;
        std::initializer_list<double> xs;
        // Start, end and lifted of every stretch, in cutting order.
        std::vector<std::tuple<double, double, bool>> stretches;
    };
    // A lift reaches (2 + 6) / 2 = 4 to both sides of its tab, so a tab at 30 lifts from 26 to 34.
    // Tabs at 50 and 55 would lift 46 to 54 and 51 to 59; the second is shortened to 54 to 59. On
    // the closed path of length 400, a tab at 2 would begin at -2, which wraps round to 398.
    const Case cases[] = {
        {"two tabs apart",
         false,
         {30, 70},
         {{0, 26, false}, {26, 34, true}, {34, 66, false}, {66, 74, true}, {74, 100, false}}},
        {"overlapping lifts: the later begins where the earlier ends",
         false,
         {50, 55},
         {{0, 46, false}, {46, 54, true}, {54, 59, true}, {59, 100, false}}},
        {"a lift over the start of a closed path goes on at its end",
         true,
         {2},
         {{0, 6, true}, {6, 398, false}, {398, 400, true}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const GeoSeg path = row.closed ? GeoSegMakeRectangle({0, 0, 0}, {100, 100, 0})
                                       : GeoSegMakeLine({0, 0, 0}, {100, 0, 0});
        GList tabs;
        for (double u : row.xs) {
            auto tab = std::make_unique<GCNCMillTab>(path.PointAt(path.t0 + u), gUnitX, "t");
            tab->width = 2.0;
            // Set by hand because the tabs do not pass through GCNCCollectPathTabs here.
            // Parameters count from path.t0, which need not be zero.
            tab->pathParam = path.t0 + u;
            tabs.InsertOwnedAfter(std::move(tab));
        }
        const std::vector<CNCPathStretch> stretches = GCNCSplitPathAtTabs(path, tabs, 6.0);
        ASSERT_EQ(stretches.size(), row.stretches.size());
        for (size_t i = 0; i < stretches.size(); ++i) {
            const auto& [from, to, lifted] = row.stretches[i];
            // Length and start point together fix where a piece lies; on these straight-edged
            // paths, parameter differences equal lengths.
            EXPECT_NEAR(stretches[i].piece.Length(), to - from, 1e-9) << "stretch " << i;
            EXPECT_EQ(stretches[i].tab != nullptr, lifted) << "stretch " << i;
            EXPECT_POINTS_WITHIN(stretches[i].piece.StartPoint(), path.PointAt(path.t0 + from), 1e-9);
        }
    }
}
