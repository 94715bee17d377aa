// The lead and contour tables of a machining set answer every lookup as the walks over the
// set's children do: the same lead (the first in child order of several that qualify), the same
// nearest contour piece (the first of equally near ones), hidden leads and lists skipped alike.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCSetLookup.h"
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
