// The healer's walks visit only the pairs whose ends lie within reach of each other; they must
// give what the walk over every pair in the same order gives. Seeded random near-chains of
// lines, arcs and polylines (gaps around the tolerance, short pieces, nested groups) are healed
// both ways and compared coordinate for coordinate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exchange/GContourHealer.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPolyline.h"

namespace {

constexpr double kTolerance = 0.01;

// The walk over every pair, in the order of the single operations' definitions, driving the
// healer's own joining and removal.
class FullWalk {
public:
    explicit FullWalk(GContourHealer& healer) : healer_(healer) {}

    void HealPair(GObject& a, GObject* b) {
        if (GObjectAs<GGroup>(&a)) {
            const std::vector<GObject*> children = Children(a);
            for (GObject* child : children)
                HealPair(*child, b);
            EveryPair(children, [&](GObject& x, GObject& y) { HealPair(x, &y); });
        } else if (b && GObjectAs<GGroup>(b)) {
            const std::vector<GObject*> children = Children(*b);
            for (GObject* child : children)
                HealPair(a, child);
            EveryPair(children, [&](GObject& x, GObject& y) { HealPair(x, &y); });
        } else if (b && GObjectAs<GSegment>(&a) && GObjectAs<GSegment>(b)) {
            healer_.JoinSegments(*GObjectAs<GSegment>(&a), *GObjectAs<GSegment>(b));
        }
    }

    void MoveEndsTo(GObject& a, GObject* b, const GeoVec3& point) {
        if (GObjectAs<GGroup>(&a)) {
            const std::vector<GObject*> children = Children(a);
            for (GObject* child : children)
                MoveEndsTo(*child, b, point);
            EveryPair(children, [&](GObject& x, GObject& y) { MoveEndsTo(x, &y, point); });
        } else if (b && GObjectAs<GGroup>(b)) {
            const std::vector<GObject*> children = Children(*b);
            for (GObject* child : children)
                MoveEndsTo(a, child, point);
            EveryPair(children, [&](GObject& x, GObject& y) { MoveEndsTo(x, &y, point); });
        } else if (b && GObjectAs<GSegment>(&a) && GObjectAs<GSegment>(b)) {
            if (HasEndNear(a, point) && HasEndNear(*b, point))
                healer_.JoinSegments(*GObjectAs<GSegment>(&a), *GObjectAs<GSegment>(b));
        }
    }

    // Every pair of the list's children, then short pieces removed one at a time with the
    // pairs near each joined (the list standing for its group: its children alone, then pairs).
    void HealList(GList& list) {
        EveryPair(Children(list), [&](GObject& x, GObject& y) { HealPair(x, &y); });
        for (bool removed = true; removed;) {
            removed = false;
            healer_.ClearUsedPoints();
            for (GObject* child : Children(list)) {
                GObject* reference = child;
                if (!healer_.RemoveShortSegment(reference))
                    continue;
                const GeoVec3 point = healer_.RemovedMiddle();
                const std::vector<GObject*> children = Children(list);
                for (GObject* each : children)
                    MoveEndsTo(*each, nullptr, point);
                EveryPair(children, [&](GObject& x, GObject& y) { MoveEndsTo(x, &y, point); });
                removed = true;
                break;
            }
        }
    }

    // The selection's order: each object with every later one, then on its own.
    void HealObjects(std::vector<GObject*>& objects) {
        auto eachThenAlone = [&](auto operation) {
            for (size_t i = 0; i < objects.size(); ++i) {
                if (!objects[i])
                    continue;
                for (size_t j = i + 1; j < objects.size(); ++j)
                    if (objects[j])
                        operation(*objects[i], objects[j]);
                operation(*objects[i], nullptr);
            }
        };
        eachThenAlone([&](GObject& a, GObject* b) { HealPair(a, b); });
        for (bool removed = true; removed;) {
            removed = false;
            healer_.ClearUsedPoints();
            for (GObject*& object : objects) {
                if (!object || !healer_.RemoveShortSegment(object))
                    continue;
                const GeoVec3 point = healer_.RemovedMiddle();
                eachThenAlone([&](GObject& a, GObject* b) { MoveEndsTo(a, b, point); });
                removed = true;
                break;
            }
        }
    }

private:
    static std::vector<GObject*> Children(const GObject& list) {
        std::vector<GObject*> children;
        for (GObject* child = list.FirstChild(); child; child = child->Next())
            children.push_back(child);
        return children;
    }
    template <class Operation>
    static void EveryPair(const std::vector<GObject*>& items, Operation operation) {
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                operation(*items[i], *items[j]);
    }
    bool HasEndNear(const GObject& object, const GeoVec3& point) const {
        return healer_.IsNear(object.GetContour().StartPoint(), point) ||
               healer_.IsNear(object.GetContour().EndPoint(), point);
    }

    GContourHealer& healer_;
};

// One piece of a drawing: a line, an arc or a polyline, or the start of a nested group.
struct PieceSpec {
    enum class Kind { Line, Arc, Polyline } kind = Kind::Line;
    GeoSeg curve;
    std::vector<GeoVec3> vertices;
    int group = -1; // the nested group it lies in (-1: the top)
};

// Chains whose pieces follow each other with gaps of up to 1.5 tolerances in any direction,
// some reversed, some shorter than the tolerance, some chains closing on themselves; the
// pieces are shuffled, and a few chains lie in nested groups.
// The drawings as an SVG import gives them: every chain a group of its own, as a rect or a
// path becomes, and gaps of exactly the tolerance (the bound of "near") among the others.
struct ChainShape {
    double groupShare = 0.15;
    bool exactTies = false;
};

std::vector<PieceSpec> RandomNearChains(uint32_t seed, int chainCount, ChainShape shape = {}) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    std::vector<PieceSpec> pieces;
    int groupCount = 0;
    for (int chain = 0; chain < chainCount; ++chain) {
        const int group = unit(random) < shape.groupShare ? groupCount++ : -1;
        GeoVec3 at(between(0, 60), between(0, 60), 0);
        const GeoVec3 chainStart = at;
        const int length = 2 + static_cast<int>(unit(random) * 6);
        double heading = between(0, 6.283185307179586);
        for (int k = 0; k < length; ++k) {
            const double gapAngle = between(0, 6.283185307179586);
            double gap = unit(random) < 0.3 ? 0.0 : between(0, 1.5 * kTolerance);
            if (shape.exactTies && unit(random) < 0.3)
                gap = unit(random) < 0.5 ? kTolerance : 2.0 * kTolerance;
            const GeoVec3 start = at + GeoVec3(gap * std::cos(gapAngle), gap * std::sin(gapAngle), 0);
            const double size = unit(random) < 0.12 ? between(0.001, 1.3 * kTolerance) : between(1, 8);
            heading += between(-1.2, 1.2);
            PieceSpec piece;
            piece.group = group;
            const double choice = unit(random);
            if (k == length - 1 && length > 2 && unit(random) < 0.4) {
                piece.curve = GeoSegMakeLine(start, chainStart + GeoVec3(0.004, -0.003, 0));
            } else if (choice < 0.6 || size < 0.1) {
                piece.curve = GeoSegMakeLine(
                    start, start + GeoVec3(size * std::cos(heading), size * std::sin(heading), 0));
            } else if (choice < 0.85) {
                piece.kind = PieceSpec::Kind::Arc;
                const double radius = between(2, 10);
                const double sweep = (unit(random) < 0.5 ? 1.0 : -1.0) * size / radius;
                const double startAngle = heading - (sweep > 0 ? 1.5707963267948966 : -1.5707963267948966);
                const GeoVec3 centre =
                    start - GeoVec3(radius * std::cos(startAngle), radius * std::sin(startAngle), 0);
                piece.curve = GeoSegMakeArc(centre, radius, startAngle, startAngle + sweep);
                heading += sweep;
            } else {
                piece.kind = PieceSpec::Kind::Polyline;
                piece.vertices = {start,
                                  start + GeoVec3(size * std::cos(heading), size * std::sin(heading), 0)};
                heading += between(-1, 1);
                piece.vertices.push_back(piece.vertices.back() +
                                         GeoVec3(size * std::cos(heading), size * std::sin(heading), 0));
            }
            const GeoVec3 end =
                piece.kind == PieceSpec::Kind::Polyline ? piece.vertices.back() : piece.curve.EndPoint();
            if (unit(random) < 0.25) { // drawn the other way round
                if (piece.kind == PieceSpec::Kind::Polyline)
                    std::reverse(piece.vertices.begin(), piece.vertices.end());
                else
                    piece.curve.Reverse();
            }
            at = end;
            pieces.push_back(std::move(piece));
        }
    }
    std::shuffle(pieces.begin(), pieces.end(), random);
    return pieces;
}

std::unique_ptr<GObject> MakePiece(const PieceSpec& piece) {
    switch (piece.kind) {
    case PieceSpec::Kind::Arc:
        return std::make_unique<GArc>(piece.curve, "A");
    case PieceSpec::Kind::Polyline:
        return std::make_unique<GPolyline>(piece.vertices, "P");
    case PieceSpec::Kind::Line:
        break;
    }
    return std::make_unique<GLine>(piece.curve, "L");
}

// With `nestEveryThird`, every third group is made inside the group made before it.
std::unique_ptr<GGroup> BuildDrawing(const std::vector<PieceSpec>& pieces, bool nestEveryThird = false) {
    auto drawing = std::make_unique<GGroup>("import");
    std::vector<GGroup*> groups;
    GGroup* lastMade = nullptr;
    int groupsMade = 0;
    for (const PieceSpec& piece : pieces) {
        if (piece.group >= 0) {
            while (static_cast<int>(groups.size()) <= piece.group)
                groups.push_back(nullptr);
            if (!groups[static_cast<size_t>(piece.group)]) {
                GGroup* parent =
                    nestEveryThird && lastMade && ++groupsMade % 3 == 0 ? lastMade : drawing.get();
                GObject* made =
                    parent->InsertOwnedAfter(std::make_unique<GGroup>("block"), parent->LastChild());
                lastMade = static_cast<GGroup*>(made);
                groups[static_cast<size_t>(piece.group)] = static_cast<GGroup*>(made);
            }
            GGroup* group = groups[static_cast<size_t>(piece.group)];
            group->InsertOwnedAfter(MakePiece(piece), group->LastChild());
        } else {
            drawing->InsertOwnedAfter(MakePiece(piece), drawing->LastChild());
        }
    }
    return drawing;
}

// Every curve's ends in tree order, depth first.
void CollectEnds(const GObject& object, std::vector<GeoVec3>& ends) {
    if (object.FirstChild()) {
        for (GObject* child = object.FirstChild(); child; child = child->Next())
            CollectEnds(*child, ends);
        return;
    }
    ends.push_back(object.GetContour().StartPoint());
    ends.push_back(object.GetContour().EndPoint());
}

void ExpectSameEnds(const GObject& walked, const GObject& full) {
    std::vector<GeoVec3> walkedEnds;
    std::vector<GeoVec3> fullEnds;
    CollectEnds(walked, walkedEnds);
    CollectEnds(full, fullEnds);
    ASSERT_EQ(walkedEnds.size(), fullEnds.size());
    for (size_t i = 0; i < walkedEnds.size(); ++i) {
        EXPECT_EQ(walkedEnds[i].x, fullEnds[i].x) << "end " << i;
        EXPECT_EQ(walkedEnds[i].y, fullEnds[i].y) << "end " << i;
        EXPECT_EQ(walkedEnds[i].z, fullEnds[i].z) << "end " << i;
    }
}

size_t CountEnds(const GObject& object) {
    std::vector<GeoVec3> ends;
    CollectEnds(object, ends);
    return ends.size();
}

std::vector<GObject*> TopItems(const GGroup& drawing) {
    std::vector<GObject*> items;
    for (GObject* child = drawing.FirstChild(); child; child = child->Next())
        items.push_back(child);
    return items;
}

// The entries of removed pieces are null in both selections.
void ExpectSameRemovedEntries(const std::vector<GObject*>& walkedItems,
                              const std::vector<GObject*>& fullItems) {
    EXPECT_EQ(walkedItems.size(), fullItems.size());
    for (size_t i = 0; i < walkedItems.size() && i < fullItems.size(); ++i)
        EXPECT_EQ(walkedItems[i] == nullptr, fullItems[i] == nullptr) << "item " << i;
}

// Heals one drawing with the healer's walk and an identical one with the full walk, then
// compares them; `run` heals (walked, full) with (walker, oracle) and gives the walker's report.
template <class Run>
void CompareWalks(uint32_t firstSeed, Run run, ChainShape shape = {}, bool nest = false) {
    for (uint32_t seed = firstSeed; seed < firstSeed + 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<PieceSpec> pieces = RandomNearChains(seed, 40, shape);
        std::unique_ptr<GGroup> walked = BuildDrawing(pieces, nest);
        std::unique_ptr<GGroup> full = BuildDrawing(pieces, nest);
        const size_t endsBefore = CountEnds(*walked);
        GContourHealer walker(kTolerance);
        GContourHealer oracle(kTolerance);
        const GHealReport report = run(*walked, *full, walker, oracle);
        EXPECT_TRUE(report.healed);
        EXPECT_LT(CountEnds(*walked), endsBefore) << "the drawing held no short piece to remove";
        ExpectSameEnds(*walked, *full);
    }
}

GHealReport ListRun(GGroup& walked, GGroup& full, GContourHealer& walker, GContourHealer& oracle) {
    const GHealReport report = walker.HealList(walked);
    FullWalk(oracle).HealList(full);
    EXPECT_EQ(walker.UsedPoints().size(), oracle.UsedPoints().size());
    return report;
}

// The selection run over the items that `select` picks from each drawing.
template <class Select> auto SelectionRun(Select select) {
    return [select](GGroup& walked, GGroup& full, GContourHealer& walker, GContourHealer& oracle) {
        std::vector<GObject*> walkedItems = select(walked);
        const GHealReport report = walker.HealObjects(walkedItems);
        std::vector<GObject*> fullItems = select(full);
        FullWalk(oracle).HealObjects(fullItems);
        ExpectSameRemovedEntries(walkedItems, fullItems);
        return report;
    };
}

TEST(HealWalk, ListRunMatchesTheWalkOverEveryPair) {
    CompareWalks(1, ListRun);
}

TEST(HealWalk, SelectionRunMatchesTheWalkOverEveryPair) {
    CompareWalks(101, SelectionRun(TopItems));
}

// Every chain in a group of its own, some groups inside others, and ends exactly the tolerance
// or twice the tolerance apart: the pairs of groups are visited only where they act.
TEST(HealWalk, ListRunOfGroupsWithTiesMatchesTheWalkOverEveryPair) {
    CompareWalks(201, ListRun, ChainShape{1.0, true}, true);
}

// The selection of every top-level group and of some members inside them (a curve then met
// with itself through its group), with ties. The members chosen are long, so that no removal
// takes one (the full walk would keep the entry of a member its group lost).
TEST(HealWalk, SelectionOfGroupsAndTheirMembersMatchesTheWalkOverEveryPair) {
    const auto groupsAndSomeMembers = [](const GGroup& drawing) {
        std::vector<GObject*> items = TopItems(drawing);
        int member = 0;
        for (GObject* item : TopItems(drawing))
            if (item->FirstChild() && !item->FirstChild()->FirstChild() &&
                item->FirstChild()->GetContour().Length() > 0.5 && ++member % 4 == 0)
                items.push_back(item->FirstChild());
        return items;
    };
    CompareWalks(301, SelectionRun(groupsAndSomeMembers), ChainShape{0.8, true}, true);
}

} // namespace
