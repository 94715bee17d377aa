// Selection with a window (rubber band) over a seeded random model, compared with a plain walk
// over the active plane: which objects end up selected, with which marks, and in which order
// the entries stand, for each of the three modes and for windows that hold objects wholly, cut
// through them or miss them. The model has a turned plane inside the base plane, so that objects
// of two frames lie side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "modeler/GSelectList.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

constexpr double kSide = 400.0;

bool WindowHolds(const GBox2& window, const GeoVec3& point) {
    return point.x >= window.xmin && point.x <= window.xmax && point.y >= window.ymin &&
           point.y <= window.ymax;
}

bool WindowHoldsBox(const GBox2& window, const GBox2& box) {
    return !box.IsEmpty() && box.xmin >= window.xmin && box.xmax <= window.xmax && box.ymin >= window.ymin &&
           box.ymax <= window.ymax;
}

// The selection as a window leaves it: the entries' objects in order and their marks.
struct SelectionState {
    std::vector<GObject*> entries;
    std::vector<uint32_t> marks;
    bool operator==(const SelectionState&) const = default;
};

SelectionState StateOf(GKernova& model) {
    SelectionState state;
    for (GObject* entry = model.Selection().FirstChild(); entry; entry = entry->Next()) {
        state.entries.push_back(GSelectionTarget(entry));
        state.marks.push_back(GSelectionTarget(entry)->SelectionMark());
    }
    return state;
}

// The rules of the window written out plainly: a line takes the bits of its ends inside (1 start,
// 2 end); an open arc those of its ends, all of them when both ends or its whole box lie inside;
// objects of other planes are left alone. Marks are set, cleared or toggled; an object has an entry while its
// mark is not 0, and new entries follow the old ones in the order of the walk.
class ExpectedWindow {
public:
    ExpectedWindow(GKernova& model, const GBox2& window, BoxSelectMode mode)
        : window_(window), mode_(mode), state_(StateOf(model)) {}

    SelectionState Walk(const GList& plane) {
        for (GObject* child = plane.FirstChild(); child; child = child->Next())
            Visit(*child);
        return state_;
    }

private:
    void Visit(GObject& object) {
        if (dynamic_cast<GPlane*>(&object))
            return; // a plane inside the active one: its objects are not in the active plane
        const GeoAxes frame = object.GetFrame();
        if (auto* line = dynamic_cast<GLine*>(&object)) {
            const bool start = WindowHolds(window_, GeoVec3ToGlobal(line->StartPoint(), frame));
            const bool end = WindowHolds(window_, GeoVec3ToGlobal(line->EndPoint(), frame));
            if (start || end)
                Apply(object, (start ? 1u : 0u) | (end ? 2u : 0u));
        } else if (auto* arc = dynamic_cast<GArc*>(&object)) {
            const bool start = WindowHolds(window_, GeoVec3ToGlobal(arc->StartPoint(), frame));
            const bool end = WindowHolds(window_, GeoVec3ToGlobal(arc->EndPoint(), frame));
            if (WindowHoldsBox(window_, arc->GetCachedBox()) || (start && end))
                Apply(object, 7u);
            else if (start || end)
                Apply(object, end ? 2u : 1u);
        }
    }

    void Apply(GObject& object, uint32_t bits) {
        const auto at = std::find(state_.entries.begin(), state_.entries.end(), &object);
        const bool listed = at != state_.entries.end();
        const uint32_t mark = listed ? state_.marks[static_cast<size_t>(at - state_.entries.begin())] : 0u;
        const uint32_t next = mode_ == BoxSelectMode::Toggle     ? mark ^ bits
                              : mode_ == BoxSelectMode::Deselect ? mark & ~bits
                                                                 : mark | bits;
        if (listed && next == 0) {
            state_.marks.erase(state_.marks.begin() + (at - state_.entries.begin()));
            state_.entries.erase(at);
        } else if (listed) {
            state_.marks[static_cast<size_t>(at - state_.entries.begin())] = next;
        } else if (next != 0) {
            state_.entries.push_back(&object);
            state_.marks.push_back(next);
        }
    }

    GBox2 window_;
    BoxSelectMode mode_;
    SelectionState state_;
};

class BoxSelection : public ::testing::Test {
protected:
    BoxSelection() {
        model.View().AttachDevice(&device);
        device.SetPickSize(10.0);
    }

    double Coordinate() { return std::uniform_real_distribution<double>(0.0, kSide)(random); }

    // Lines and open arcs in a square of kSide.
    void Fill(GList& list, int count) {
        for (int i = 0; i < count; ++i) {
            const double x = Coordinate();
            const double y = Coordinate();
            if (std::uniform_int_distribution<int>(0, 2)(random) < 2) {
                list.InsertOwnedAfter(std::make_unique<GLine>(
                    GeoVec3{x, y, 0},
                    GeoVec3{x + Coordinate() / 10.0 - 20.0, y + Coordinate() / 10.0 - 20.0, 0}, "L"));
            } else {
                const double start = std::uniform_real_distribution<double>(0.0, 6.0)(random);
                list.InsertOwnedAfter(std::make_unique<GArc>(
                    GeoSegMakeArcXY(x, y, 2.0 + Coordinate() / 20.0, start, start + 2.5), "A"));
            }
        }
    }

    // Windows from a few units (holding single ends) to most of the model.
    GBox2 RandomWindow() {
        const double x = Coordinate() - 40.0;
        const double y = Coordinate() - 40.0;
        const double size = std::uniform_real_distribution<double>(5.0, 300.0)(random);
        return GBox2FromCorners({x, y, 0}, {x + size, y + size * 0.6, 0});
    }

    // A run of windows of random modes over the plane, each checked against the plain walk.
    void CheckWindows(GPlane& plane, int count) {
        constexpr BoxSelectMode kModes[] = {BoxSelectMode::Select, BoxSelectMode::Toggle,
                                            BoxSelectMode::Deselect};
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const GBox2 window = RandomWindow();
            const BoxSelectMode mode = kModes[std::uniform_int_distribution<int>(0, 2)(random)];
            model.ModelBox();
            const SelectionState expected = ExpectedWindow(model, window, mode).Walk(plane);
            model.SelectInBox(window, mode);
            const SelectionState actual = StateOf(model);
            ASSERT_EQ(actual.entries, expected.entries);
            ASSERT_EQ(actual.marks, expected.marks);
        }
    }

    std::mt19937 random{7031};
    SilentDevice device;
    GKernova model;
};

TEST_F(BoxSelection, WindowsMatchAPlainWalkInEveryMode) {
    GPlane* base = model.BasePlane();
    Fill(*base, 300);
    auto* turned = static_cast<GPlane*>(
        base->InsertOwnedAfter(std::make_unique<GPlane>(GeoAxesFromAngle(GeoVec3{150, -30, 0}, 0.6), "P")));
    Fill(*turned, 200);
    Fill(*base, 100);
    model.SetModified(true);
    model.ModelBox();
    {
        SCOPED_TRACE("base plane");
        CheckWindows(*base, 40);
        EXPECT_FALSE(model.Selection().IsEmpty()) << "the windows selected something";
    }
    model.SetActivePlane(turned);
    {
        SCOPED_TRACE("turned plane");
        CheckWindows(*turned, 40);
        EXPECT_FALSE(model.Selection().IsEmpty());
    }
}

} // namespace
