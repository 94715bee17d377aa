// The beam state of a program's moves as the interpreter ran them: the beam commands switch the
// spindle, so a START_SPINDLE call of the canonical output turns the beam on and
// STOP_SPINDLE_TURNING turns it off.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/Rs274.h"

// One move of the program with the beam (spindle) state in force while it ran.
struct BeamMove {
    Rs274Move move;
    bool beamOn = false;
};

// The moves in program order, each with the state of the spindle, which the beam commands
// switch: on from a START_SPINDLE call, off from STOP_SPINDLE_TURNING.
inline std::vector<BeamMove> MovesWithBeam(const Rs274Run& run) {
    std::vector<std::pair<int, bool>> switches;
    int line = 0;
    size_t start = 0;
    while (start < run.canon.size()) {
        size_t end = run.canon.find('\n', start);
        if (end == std::string::npos)
            end = run.canon.size();
        const std::string_view text(run.canon.data() + start, end - start);
        ++line;
        if (text.find("START_SPINDLE") != std::string_view::npos)
            switches.push_back({line, true});
        else if (text.find("STOP_SPINDLE_TURNING") != std::string_view::npos)
            switches.push_back({line, false});
        start = end + 1;
    }
    std::vector<BeamMove> moves;
    bool on = false;
    size_t next = 0;
    for (const Rs274Move& move : run.moves) {
        while (next < switches.size() && switches[next].first < move.canonLine)
            on = switches[next++].second;
        moves.push_back({move, on});
    }
    return moves;
}

// Every cutting move runs with the beam on, every rapid with it off (a move down may start a
// cut before the beam is on).
inline ::testing::AssertionResult BeamOnlyWhileCutting(const std::vector<BeamMove>& moves) {
    for (const BeamMove& entry : moves) {
        const bool cutting = entry.move.kind != Rs274Move::Kind::Rapid;
        if (cutting && !entry.beamOn && entry.move.to.z >= entry.move.from.z)
            return ::testing::AssertionFailure()
                   << "cut with the beam off at canonical line " << entry.move.canonLine;
        if (!cutting && entry.beamOn)
            return ::testing::AssertionFailure()
                   << "rapid with the beam on at canonical line " << entry.move.canonLine;
    }
    return ::testing::AssertionSuccess();
}
