// A generated-program fixture for the sets that cut without a tool change (beam, drag knife): the
// set stands on the base plane of a plain model and writes into a program of its own, which the
// interpreter runs. Small readers of the interpreter's output give the feed moves at a height;
// the beam state at each move comes from tests/support/BeamMoves.h.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cnc/GCNCSet.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/BeamMoves.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"
#include "tests/support/TestTextStream.h"

// Lines of the rectangle between the corners, counter-clockwise from (x0, y0), as children of
// the set.
inline void AddRectangleLoop(GCNCSet& set, double x0, double y0, double x1, double y1) {
    const GeoVec3 corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int i = 0; i < 4; ++i)
        set.InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
}

// The record the object writes in the current format.
inline std::string RecordOf(GObject& object) {
    TestTextStream out;
    object.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    return out.Contents();
}

// The set's clone is of its class, writes the same record and holds copies of the children.
template <class Set>::testing::AssertionResult CloneMatches(Set& set) {
    const std::unique_ptr<GObject> copy = set.Clone();
    auto* clone = GObjectAs<Set>(copy.get());
    if (!clone)
        return ::testing::AssertionFailure() << "the clone is of another class";
    if (RecordOf(*clone) != RecordOf(set))
        return ::testing::AssertionFailure() << RecordOf(*clone) << "\ndiffers from\n" << RecordOf(set);
    if (!clone->FirstChild() || clone->FirstChild() == set.FirstChild())
        return ::testing::AssertionFailure() << "the children are not copied";
    return ::testing::AssertionSuccess();
}

inline bool Near(const GeoVec3& a, const GeoVec3& b, double tolerance = 1e-3) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// The length of the cutting moves (feeds and arcs) that run level at the height.
inline double CutLengthAt(const Rs274Run& run, double z) {
    double length = 0.0;
    for (const Rs274Move& move : run.moves) {
        if (move.kind != Rs274Move::Kind::Rapid && std::fabs(move.from.z - z) < 1e-6 &&
            std::fabs(move.to.z - z) < 1e-6)
            length += Rs274MoveLength(move);
    }
    return length;
}

// Every travel between two cuts (the rapids after one cutting move up to the next) runs over the
// straight line between where the one cut ended and where the next begins, seen from above, and
// goes up, across and down: no rapid changes its height while it crosses. A rapid planned from a
// position the tool is not at leaves that line, or crosses while it climbs or sinks.
inline ::testing::AssertionResult TravelsStraightBetweenCuts(const std::vector<Rs274Move>& moves) {
    std::optional<GeoVec3> lastCutEnd;
    std::vector<const Rs274Move*> travel;
    for (const Rs274Move& move : moves) {
        if (move.kind == Rs274Move::Kind::Rapid) {
            if (lastCutEnd)
                travel.push_back(&move);
            continue;
        }
        if (lastCutEnd) {
            const GeoVec3 a = *lastCutEnd;
            const GeoVec3 b = move.from;
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            for (const Rs274Move* rapid : travel) {
                const GeoVec3& p = rapid->to;
                const double crossing = std::hypot(p.x - rapid->from.x, p.y - rapid->from.y);
                if (crossing > 1e-6 && std::fabs(p.z - rapid->from.z) > 1e-6)
                    return ::testing::AssertionFailure()
                           << "the rapid at canonical line " << rapid->canonLine << " crosses from height "
                           << rapid->from.z << " to " << p.z;
                const double across =
                    length > 1e-9 ? std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length
                                  : std::hypot(p.x - a.x, p.y - a.y);
                const double along =
                    length > 1e-9 ? ((b.x - a.x) * (p.x - a.x) + (b.y - a.y) * (p.y - a.y)) / length : 0.0;
                if (across > 1e-6 || along < -1e-6 || along > length + 1e-6)
                    return ::testing::AssertionFailure()
                           << "the rapid at canonical line " << rapid->canonLine << " goes to (" << p.x
                           << ", " << p.y << "), off the way from (" << a.x << ", " << a.y << ") to (" << b.x
                           << ", " << b.y << ")";
            }
        }
        travel.clear();
        lastCutEnd = move.to;
    }
    return ::testing::AssertionSuccess();
}

class CutProgram : public ::testing::Test {
protected:
    CutProgram() {
        gCNCConfig.comment_begin = "(";
        gCNCConfig.comment_end = ")";
        gCNCConfig.footer = "M2";
        GCNCResetToolPosition();
    }
    ~CutProgram() override { GCNCResetToolPosition(); }

    template <class Set> Set& AddSet(std::unique_ptr<Set> made) {
        made->program = &program;
        return *static_cast<Set*>(modeler.BasePlane()->InsertOwnedAfter(std::move(made)));
    }

    // The set's program run through the interpreter, which must accept it.
    Rs274Run Generate(GCNCSet& set) {
        set.GenerateCode();
        text.clear();
        program.AssembleProgram(text, "", gCNCConfig.footer);
        return RunAccepted(text, {});
    }

    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
    std::string text;
};
