// Runs a G-code program through LinuxCNC's standalone interpreter `rs274` and reads its canonical
// machining calls back as moves, so that tests judge generated programs the way a controller sees
// them: the interpreter rejects what a controller would reject, and the moves say where the tool
// really went. The interpreter needs no running machine; it comes with the Debian package
// linuxcnc-uspace.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/GeoVec3.h"

// One tool of the interpreter's tool table. Tools the program calls that are not listed get a
// diameter of 0, so a program may change to any tool number 1..99.
struct Rs274Tool {
    int number = 1;
    double diameter = 0.0; // mm
};

// One motion of the program, in millimetres (programs are expected to select G21).
struct Rs274Move {
    enum class Kind { Rapid, Feed, Arc };
    Kind kind = Kind::Rapid;
    GeoVec3 from;
    GeoVec3 to;
    // Arcs lie in the XY plane (a helix when z changes): centre and turn as the interpreter
    // gives them: +1 counter-clockwise, -1 clockwise, |turn| - 1 further full turns.
    double centerX = 0.0;
    double centerY = 0.0;
    int turn = 0;
    double feed = 0.0; // mm/min in force; 0 for rapids
    int tool = 0;      // the tool in the spindle (0: none changed in yet)
    int canonLine = 0; // line of the canonical output, for messages
};

struct Rs274Run {
    bool ok = false;      // the interpreter ran the whole program and reported no error
    std::string messages; // what it printed (its error and the offending line)
    std::string canon;    // the canonical calls, one per line
    std::vector<Rs274Move> moves;
};

// Writes the program and a tool table to a private temporary folder, runs the interpreter and
// parses its output. Arcs outside the XY plane make the run fail with a message.
Rs274Run RunRs274(std::string_view program, std::span<const Rs274Tool> tools = {});

// Reads canonical output (as in Rs274Run::canon) into moves; the tool starts at the origin.
// Returns false with `error` set on a call it cannot follow (an arc outside the XY plane).
bool Rs274ParseCanon(std::string_view canon, std::vector<Rs274Move>& moves, std::string& error);

// Length of the move in space (a helix counts its climb).
double Rs274MoveLength(const Rs274Move& move);

// The point at fraction t (0..1) of the move, along the arc or helix for arcs.
GeoVec3 Rs274PointAt(const Rs274Move& move, double t);

// Points along the move no further than `step` apart, both ends included.
std::vector<GeoVec3> Rs274Sample(const Rs274Move& move, double step);
