// The lead, contour and tab tables of a machining set answer every lookup as the walks over the
// set's children do: the same lead (the first in child order of several that qualify), the same
// nearest contour piece (the first of equally near ones), the same tabs of a path in the same
// order (equally placed ones included), hidden leads, lists and tabs skipped alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCPathTabs.h"
#include "cnc/GCNCSetLookup.h"
#include "cnc/GCNCTab.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A slot of two lines and two half circles as a unit group.
std::unique_ptr<GGroup> Slot(const GeoVec3& at, double length, double radius) {
    auto group = std::make_unique<GGroup>("slot");
    group->SetFlags(GOF_UNIT, true);
    const GeoVec3 end = at + GeoVec3{length, 0, 0};
    group->InsertOwnedAfter(
        std::make_unique<GLine>(at + GeoVec3{0, -radius, 0}, end + GeoVec3{0, -radius, 0}, "edge"));
    group->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeArc(end, radius, -kPi / 2, kPi / 2), "end"));
    group->InsertOwnedAfter(
        std::make_unique<GLine>(end + GeoVec3{0, radius, 0}, at + GeoVec3{0, radius, 0}, "edge"));
    group->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeArc(at, radius, kPi / 2, 3 * kPi / 2), "end"));
    return group;
}

GCNCMillLead* AddLead(GList& list, const GeoVec3& at) {
    auto* lead = static_cast<GCNCMillLead*>(list.InsertOwnedAfter(std::make_unique<GCNCMillLead>()));
    lead->position = at;
    return lead;
}

// Circles of radius 2 on a 10 mm grid (equally near to the points halfway between them), some
// doubled, slots, and a sub-list and a hidden sub-list with contours and leads of their own;
// leads on the contours (several on some), beside them and hidden.
struct LookupSet {
    explicit LookupSet(unsigned seed) : random(seed) {
        std::uniform_real_distribution<double> jitter(-0.3, 0.3);
        std::uniform_int_distribution<int> coin(0, 3);
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                const GeoVec3 centre{10.0 * i, 10.0 * j, 0};
                GList& into = coin(random) == 0 ? *sub : static_cast<GList&>(set);
                into.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle(centre, 2.0), "circle"));
                if (coin(random) == 0)
                    into.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle(centre, 2.0), "double"));
                if (coin(random) != 0)
                    AddLead(into, centre + GeoVec3{0, -2.0 + (coin(random) == 0 ? jitter(random) : 0.0), 0});
                if (coin(random) == 0)
                    AddLead(set, centre + GeoVec3{2.0, 0, 0});
                if (coin(random) == 0)
                    AddLead(set, centre + GeoVec3{0, 2.0, 0})->SetOn(false);
            }
        }
        for (int k = 0; k < 5; ++k) {
            const GeoVec3 at{5.0 + 10.0 * k, 65.0, 0};
            set.InsertOwnedAfter(Slot(at, 6.0, 1.5));
            AddLead(k % 2 == 0 ? set : *hidden, at + GeoVec3{3.0, -1.5, 0});
        }
        hidden->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({25, 25, 0}, 3.0), "hidden"));
        AddLead(*hidden, {25, 22, 0});
        hidden->SetOn(false);
        set.InsertOwnedAfter(std::move(subOwned));
        set.InsertOwnedAfter(std::move(hiddenOwned));
    }

    std::mt19937 random;
    GCNCMill set{"lookups"};
    std::unique_ptr<GGroup> subOwned = std::make_unique<GGroup>("parts");
    std::unique_ptr<GGroup> hiddenOwned = std::make_unique<GGroup>("hidden parts");
    GGroup* sub = subOwned.get();
    GGroup* hidden = hiddenOwned.get();
};

TEST(GCNCSetLookup, LeadTableFindsTheLeadTheWalkFinds) {
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        LookupSet model(seed);
        const GCNCLeadTable table(model.set);
        int found = 0;
        for (GObject* child = model.set.FirstChild(); child; child = child->Next()) {
            const GeoBer contour = child->GetRegion();
            if (contour.segments.empty())
                continue;
            // The loops the lead must lie nearest to: the contour and its offsets at 1 and 3.
            GeoBer loops = contour;
            for (double offset : {1.0, 3.0})
                for (const GeoSeg& loop : contour.segments)
                    loops.segments.push_back(GeoSegMakeParallel(loop, offset, loop.StartPoint() * 2.0));
            for (size_t index = 0; index < loops.segments.size(); ++index) {
                for (double reach : {0.0, 1.0, 4.0}) {
                    GCNCLead* walked = GCNCSetLeadForLoop(model.set, contour, 0.01, loops, index, reach);
                    EXPECT_EQ(table.ForLoop(contour, 0.01, loops, index, reach), walked)
                        << index << " " << reach;
                    found += walked ? 1 : 0;
                }
            }
            for (const GeoSeg& loop : loops.segments) {
                for (double reach : {0.0, 0.5, 3.0}) {
                    GCNCLead* walked = GCNCSetLeadNearPath(model.set, loop, reach);
                    EXPECT_EQ(table.NearPath(loop, reach), walked) << reach;
                    found += walked ? 1 : 0;
                }
            }
        }
        EXPECT_GT(found, 50) << "the set's leads must be found, not only missed";
    }
}

TEST(GCNCSetLookup, ContourTableFindsThePieceTheWalkFinds) {
    LookupSet model(21u);
    const GCNCContourTable table(model.set);
    std::uniform_real_distribution<double> area(-20.0, 80.0);
    std::vector<GeoVec3> points;
    for (int i = 0; i < 300; ++i)
        points.push_back({area(model.random), area(model.random), 0.0});
    // Halfway between grid circles, equally near to two or four of them.
    for (int i = 0; i < 5; ++i)
        points.push_back({10.0 * i + 5.0, 10.0 * i, 0.0});
    for (int i = 0; i < 5; ++i)
        points.push_back({10.0 * i + 5.0, 10.0 * i + 5.0, 1.0});
    points.push_back({1000, -500, 0});
    for (const GeoVec3& point : points) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        for (double start : {gInfinite, 2.5}) {
            double walkedDistance = start;
            const GeoSeg walked = GCNCSetNearestContourSegment(model.set, point, walkedDistance);
            double tableDistance = start;
            const GeoSeg looked = table.NearestSegment(point, tableDistance);
            ASSERT_EQ(looked.IsValid(), walked.IsValid());
            EXPECT_EQ(tableDistance, walkedDistance);
            if (walked.IsValid()) {
                EXPECT_TRUE(GeoVec3Equal(looked.StartPoint(), walked.StartPoint()));
                EXPECT_TRUE(GeoVec3Equal(looked.Center(), walked.Center()));
            }
        }
    }
}

} // namespace

namespace {

// The walk over every tab of the list that the tab table replaces: which tabs lie on the path,
// placed by parameter (a tab goes before the first placed one of no smaller parameter), then
// thinned at open ends and between neighbours. It stays here on purpose as the reference the
// table is compared with: the plain walk can be checked by reading it, the table cannot.
void WalkPathTabs(GList& pathTabs, const GList& tabs, const GeoSeg& path, double distance,
                  double toolDiameter) {
    pathTabs.DeleteAll();
    if (!path.IsValid())
        return;
    const bool closed =
        std::fabs(path.t1 - path.t0) > GeoFineTolerance() && GeoVec3Equal(path.StartPoint(), path.EndPoint());
    const double low = std::min(path.t0, path.t1);
    const double high = std::max(path.t0, path.t1);
    for (GObject* child = tabs.FirstChild(); child; child = child->Next()) {
        const auto* tab = GObjectAs<GCNCTab>(child);
        if (!tab)
            continue;
        const GeoVec3 level{tab->position.x, tab->position.y, path.StartPoint().z};
        double u = 0.0;
        {
            GeoToleranceScope fine(GeoFineTolerance());
            u = std::clamp(path.NearestParameter(level), low, high);
        }
        const GeoVec3 on = path.PointAt(u);
        if (!(std::hypot(on.x - tab->position.x, on.y - tab->position.y) < std::fabs(distance) + gTolerance))
            continue;
        std::unique_ptr<GObject> copy = tab->Clone();
        static_cast<GCNCTab&>(*copy).pathParam = u;
        GObject* before = nullptr;
        for (GObject* placed = pathTabs.FirstChild(); placed; placed = placed->Next()) {
            if (static_cast<GCNCTab*>(placed)->pathParam >= u) {
                before = placed;
                break;
            }
        }
        if (before)
            pathTabs.InsertOwnedBefore(std::move(copy), before);
        else
            pathTabs.InsertOwnedAfter(std::move(copy));
    }
    const auto reach = [toolDiameter](const GCNCTab& tab) { return 0.5 * (tab.Length() + toolDiameter); };
    if (!closed) {
        while (auto* first = static_cast<GCNCTab*>(pathTabs.FirstChild())) {
            if (!(path.t0 > first->pathParam - reach(*first)))
                break;
            pathTabs.Unlink(first);
        }
    }
    for (auto* current = static_cast<GCNCTab*>(pathTabs.FirstChild()); current;) {
        auto* next = static_cast<GCNCTab*>(current->Next());
        if (!next)
            break;
        if (toolDiameter + current->Length() + next->Length() >
            std::fabs(next->pathParam - current->pathParam))
            pathTabs.Unlink(next);
        else
            current = next;
    }
    if (!closed) {
        while (auto* last = static_cast<GCNCTab*>(pathTabs.LastChild())) {
            if (!(last->pathParam + reach(*last) > path.t1))
                break;
            pathTabs.Unlink(last);
        }
    }
}

// The walk the tab table replaces when tops are set: each milling tab against every loop.
void WalkTabTops(GList& tabs, double depth, const GeoBer& region) {
    for (GObject* child = tabs.FirstChild(); child; child = child->Next()) {
        auto* tab = GObjectAs<GCNCMillTab>(child);
        if (!tab)
            continue;
        for (const GeoSeg& loop : region.segments) {
            if (!loop.IsValid())
                continue;
            const GeoVec3 nearest = loop.NearestPoint(tab->position);
            if (std::fabs(nearest.x - tab->position.x) < gTolerance &&
                std::fabs(nearest.y - tab->position.y) < gTolerance) {
                tab->topZ = depth + GCNCMillTabHeight(*tab);
                break;
            }
        }
    }
}

struct PlacedTab {
    uint64_t id;
    double param;
    bool operator==(const PlacedTab&) const = default;
};

std::vector<PlacedTab> Placed(const GList& pathTabs) {
    std::vector<PlacedTab> placed;
    for (GObject* child = pathTabs.FirstChild(); child; child = child->Next())
        placed.push_back({child->GetId(), static_cast<GCNCTab*>(child)->pathParam});
    return placed;
}

// A milling set with a tab on nearly every contour of a 12 x 12 grid: circles of radius 2 and open
// lines from each centre along +X, 10 long. Tabs lie on the circles (some doubled at one place,
// a tie of equal parameters), within and just beyond gTolerance of them, on the lines near
// their ends (inside and outside the reach that drops them) and between contours; some are
// hidden, some are beam tabs, some stand in a sub-list.
struct TabSet {
    explicit TabSet(unsigned seed) : random(seed) {
        std::uniform_real_distribution<double> angle(0.0, 2.0 * kPi);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::uniform_int_distribution<int> dice(0, 5);
        auto sub = std::make_unique<GGroup>("tabs");
        const auto add = [&](const GeoVec3& at) -> GCNCTab& {
            GList& into = dice(random) == 0 ? static_cast<GList&>(*sub) : static_cast<GList&>(set);
            std::unique_ptr<GCNCTab> tab;
            if (dice(random) == 0)
                tab = std::make_unique<GCNCBeamTab>(at, gUnitX, "b");
            else
                tab = std::make_unique<GCNCMillTab>(at, gUnitX, "t");
            tab->width = dice(random) < 3 ? 1.0 : 2.0;
            if (dice(random) == 0)
                tab->SetOn(false);
            return static_cast<GCNCTab&>(*into.InsertOwnedAfter(std::move(tab)));
        };
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 12; ++j) {
                const GeoVec3 centre{20.0 * i, 20.0 * j, 0};
                circles.push_back(GeoSegMakeCircle(centre, 2.0));
                lines.push_back(GeoSegMakeLine(centre + GeoVec3{3, 0, 0}, centre + GeoVec3{13, 0, 0}));
                const double a = angle(random);
                const GeoVec3 onCircle = centre + GeoVec3{2.0 * std::cos(a), 2.0 * std::sin(a), 0};
                switch (dice(random)) {
                case 0: // a tie: two tabs at one place
                    add(onCircle);
                    add(onCircle);
                    break;
                case 1: { // just inside or just outside the closeness bound
                    const double off = (dice(random) < 3 ? 0.5 : 2.0) * gTolerance;
                    add(centre + GeoVec3{(2.0 + off) * std::cos(a), (2.0 + off) * std::sin(a), 0});
                    break;
                }
                case 2: // between contours
                    add(centre + GeoVec3{10.0 * unit(random), -10.0 * unit(random), 0});
                    break;
                default:
                    add(onCircle);
                    break;
                }
                // Near either end of the line, about the reach (width + D) / 2 from it.
                const double along = dice(random) < 3 ? 4.0 * unit(random) : 10.0 - 4.0 * unit(random);
                add(centre + GeoVec3{3.0 + along, 0, 0});
                if (dice(random) == 0)
                    add(centre + GeoVec3{3.0 + along, 0, 0});
            }
        }
        set.InsertOwnedAfter(std::move(sub));
    }

    std::mt19937 random;
    GCNCMill set{"tabs"};
    std::vector<GeoSeg> circles;
    std::vector<GeoSeg> lines;
};

} // namespace

TEST(GCNCSetLookup, TabTableGivesThePathTheTabsOfTheWalkInItsOrder) {
    for (unsigned seed : {31u, 32u, 33u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TabSet model(seed);
        model.set.RefreshTabScratch();
        const double tool = model.set.ToolDiameter(CNCPassKind::Rough);
        GList walked;
        int placed = 0;
        const auto compare = [&](const GeoSeg& path, double distance) {
            WalkPathTabs(walked, model.set.tabScratch, path, distance, tool);
            model.set.CollectPathTabs(path, distance);
            const std::vector<PlacedTab> expected = Placed(walked);
            ASSERT_EQ(Placed(model.set.pathTabs), expected) << distance;
            // Of two tabs at one place the neighbour rule keeps the first placed: the id kept
            // shows the order of the tie.
            placed += static_cast<int>(expected.size());
        };
        for (size_t k = 0; k < model.circles.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "contour " << k);
            compare(model.circles[k], 0.0);
            // The circle offset outwards by 1, and run the other way: the tabs on the contour lie
            // at the offset's distance.
            GeoSeg offset = GeoSegMakeCircle(model.circles[k].Center(), 3.0);
            compare(offset, 1.0);
            offset.Reverse();
            compare(offset, -1.0);
            compare(model.lines[k], 0.0);
            GeoSeg back = model.lines[k];
            back.Reverse();
            compare(back, 0.0);
            // Below the top: the tabs are matched in XY.
            GeoSeg deeper = model.lines[k];
            deeper.Translate({0, 0, -3.0});
            compare(deeper, 0.0);
        }
        EXPECT_GT(placed, 300) << "the tabs on the paths must be found, not only missed";
    }
}

TEST(GCNCSetLookup, TabTableSetsTheTopsTheWalkSets) {
    for (unsigned seed : {41u, 42u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TabSet model(seed);
        model.set.RefreshTabScratch();
        GeoBer region;
        for (size_t k = 0; k < model.circles.size(); ++k) {
            region.segments.push_back(model.circles[k]);
            region.segments.push_back(model.lines[k]);
        }
        region.Translate({0, 0, -4.0});
        const auto tops = [&] {
            std::vector<double> values;
            for (GObject* child = model.set.tabScratch.FirstChild(); child; child = child->Next())
                if (const auto* tab = GObjectAs<GCNCMillTab>(child))
                    values.push_back(tab->topZ);
            return values;
        };
        const auto reset = [&] {
            for (GObject* child = model.set.tabScratch.FirstChild(); child; child = child->Next())
                if (auto* tab = GObjectAs<GCNCMillTab>(child))
                    tab->topZ = 99.0;
        };
        reset();
        WalkTabTops(model.set.tabScratch, -4.0, region);
        const std::vector<double> expected = tops();
        reset();
        model.set.SetTabTops(-4.0, region);
        EXPECT_EQ(tops(), expected);
        EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](double z) { return z != 99.0; }), 100);
        EXPECT_GT(std::count(expected.begin(), expected.end(), 99.0), 10)
            << "tabs off every loop keep their top";
    }
}
