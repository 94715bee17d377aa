/*
 * Runs a G-code program through the external interpreter and turns the calls it prints into a list
 * of moves, then answers geometric questions about single moves. RunRs274 hands the printed text
 * to Rs274ParseCanon, which carries position, feed, unit, plane and tool from line to line, so the
 * calls must be read in their printed order. Length, point and sampling work on one finished move
 * alone, and for arcs they share SweepOf, so they agree on direction and number of turns.
 */
#include "tests/support/Rs274.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <system_error>

namespace {

constexpr double kMillimetresPerInch = 25.4;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The interpreter's tool table is in inches; every tool number a program may call is listed.
std::string ToolTable(std::span<const Rs274Tool> tools) {
    std::string table;
    char line[96];
    for (int number = 1; number <= 99; ++number) {
        double diameter = 0.0;
        // The search runs to the end of the list, so the last entry wins when a number occurs
        // twice.
        for (const Rs274Tool& tool : tools) {
            if (tool.number == number) {
                diameter = tool.diameter;
            }
        }
        // A 6 mm tool is written as D0.236220.
        std::snprintf(line, sizeof line, "T%d P%d D%.6f Z0\n", number, number,
                      diameter / kMillimetresPerInch);
        table += line;
    }
    return table;
}

// A temporary folder that is removed with everything in it when the run is over.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmar-rs274-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern then holds the real folder name. On
        // failure the path stays empty, which RunRs274 checks before it writes anything.
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TemporaryFolder() {
        if (!m_path.empty()) {
            // The overload with an error code keeps a failed removal from throwing out of the
            // destructor.
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Both members are views into the line that was split, so they hold only as long as the canonical
// text does.
struct CanonCall {
    std::string_view name;
    std::vector<std::string_view> args;
};

// "   16 N..... ARC_FEED(0.0000, 10.0000, ...)": the name is the word before the first '(' and the
// arguments the comma-separated fields up to the last ')'.
bool SplitCall(std::string_view line, CanonCall& call) {
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return false;
    }
    // Walks back from the parenthesis over capitals, digits and underscores. If none stand there
    // the name is empty, which matches no call in the parser.
    size_t begin = open;
    while (begin > 0 &&
           (std::isupper(static_cast<unsigned char>(line[begin - 1])) || line[begin - 1] == '_' ||
            std::isdigit(static_cast<unsigned char>(line[begin - 1])))) {
        --begin;
    }
    call.name = line.substr(begin, open - begin);
    call.args.clear();
    std::string_view rest = line.substr(open + 1, close - open - 1);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view field = rest.substr(0, comma);
        while (!field.empty() && field.front() == ' ') {
            field.remove_prefix(1);
        }
        call.args.push_back(field);
        // The last field has no comma. Without this exit, npos + 1 would wrap to 0, nothing would
        // be removed and the loop would never end.
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return true;
}

// strtod needs a terminated string and a view has no terminator, hence the copy. Text that is not
// a number gives 0.
double Number(std::string_view field) {
    return std::strtod(std::string(field).c_str(), nullptr);
}

// Signed angle of an arc in radians, positive for counter-clockwise. From (10, 0) to (0, 10) about
// the origin, turn 1 gives pi/2 and turn -1 gives -3pi/2; turn 2 adds a full circle to the first,
// 5pi/2.
double SweepOf(const Rs274Move& move) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    const double start = std::atan2(move.from.y - move.centerY, move.from.x - move.centerX);
    const double end = std::atan2(move.to.y - move.centerY, move.to.x - move.centerX);
    const int extraTurns = std::max(std::abs(move.turn) - 1, 0);
    if (move.turn >= 0) {
        // The difference of two atan2 results can be as low as -2pi; the two added turns keep the
        // argument of fmod positive, as its result takes that sign.
        double sweep = std::fmod(end - start + 2.0 * kTurn, kTurn);
        if (sweep <= 1e-12) {
            sweep += kTurn; // start and end coincide: a full circle
        }
        return sweep + extraTurns * kTurn;
    }
    double sweep = std::fmod(start - end + 2.0 * kTurn, kTurn);
    if (sweep <= 1e-12) {
        sweep += kTurn;
    }
    return -(sweep + extraTurns * kTurn);
}

} // namespace

// Moves are appended to what the vector already holds, and those read before a failing arc stay in
// it.
bool Rs274ParseCanon(std::string_view canon, std::vector<Rs274Move>& moves, std::string& error) {
    GeoVec3 at{0.0, 0.0, 0.0};
    double feed = 0.0;
    double unit = 1.0;
    int selectedTool = 0;
    int tool = 0;
    bool planeXY = true;
    int lineNumber = 0;
    CanonCall call;
    while (!canon.empty()) {
        const size_t end = canon.find('\n');
        const std::string_view line = canon.substr(0, end);
        canon.remove_prefix(end == std::string_view::npos ? canon.size() : end + 1);
        // Counted before the line is split, so lines without a call count too and canonLine
        // matches the text.
        ++lineNumber;
        if (!SplitCall(line, call)) {
            continue;
        }
        if (call.name == "USE_LENGTH_UNITS") {
            unit = !call.args.empty() && call.args[0] == "CANON_UNITS_INCHES" ? kMillimetresPerInch : 1.0;
        } else if (call.name == "SELECT_PLANE") {
            planeXY = !call.args.empty() && call.args[0] == "CANON_PLANE_XY";
        } else if (call.name == "SET_FEED_RATE" && !call.args.empty()) {
            // Stored in mm/min at once, so a later change of units leaves the feed in force as it
            // is.
            feed = Number(call.args[0]) * unit;
        } else if (call.name == "SELECT_TOOL" && !call.args.empty()) {
            // Selecting only notes the number; moves carry the old tool until CHANGE_TOOL.
            selectedTool = static_cast<int>(Number(call.args[0]));
        } else if (call.name == "CHANGE_TOOL") {
            tool = selectedTool;
        } else if ((call.name == "STRAIGHT_TRAVERSE" || call.name == "STRAIGHT_FEED") &&
                   call.args.size() >= 3) {
            Rs274Move move;
            move.kind = call.name == "STRAIGHT_FEED" ? Rs274Move::Kind::Feed : Rs274Move::Kind::Rapid;
            move.from = at;
            move.to = {Number(call.args[0]) * unit, Number(call.args[1]) * unit, Number(call.args[2]) * unit};
            move.feed = move.kind == Rs274Move::Kind::Feed ? feed : 0.0;
            move.tool = tool;
            move.canonLine = lineNumber;
            moves.push_back(move);
            at = move.to;
        } else if (call.name == "ARC_FEED" && call.args.size() >= 6) {
            // The arguments are end X, end Y, centre X, centre Y, turn and end Z, which is why z
            // comes from index 5.
            if (!planeXY) {
                error = "line " + std::to_string(lineNumber) + ": an arc outside the XY plane";
                return false;
            }
            Rs274Move move;
            move.kind = Rs274Move::Kind::Arc;
            move.from = at;
            move.to = {Number(call.args[0]) * unit, Number(call.args[1]) * unit, Number(call.args[5]) * unit};
            move.centerX = Number(call.args[2]) * unit;
            move.centerY = Number(call.args[3]) * unit;
            move.turn = static_cast<int>(Number(call.args[4]));
            move.feed = feed;
            move.tool = tool;
            move.canonLine = lineNumber;
            moves.push_back(move);
            at = move.to;
        }
    }
    return true;
}

Rs274Run RunRs274(std::string_view program, std::span<const Rs274Tool> tools) {
    Rs274Run run;
    TemporaryFolder folder;
    if (folder.Path().empty()) {
        run.messages = "no temporary folder for the interpreter";
        return run;
    }
    const std::filesystem::path input = folder.Path() / "program.ngc";
    const std::filesystem::path table = folder.Path() / "tools.tbl";
    const std::filesystem::path output = folder.Path() / "canon.txt";
    const std::filesystem::path log = folder.Path() / "messages.txt";
    {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before the interpreter starts.
        std::ofstream(input, std::ios::binary) << program;
        std::ofstream(table, std::ios::binary) << ToolTable(tools);
    }
    // The paths are our own temporary files; quoting keeps any folder name intact. The
    // interpreter maps its tool table to a file in the home folder: each run gets its own home, so
    // runs in parallel test processes never share (and truncate) one mapping.
    const std::string command = "HOME='" + folder.Path().string() + "' rs274 -g -t '" + table.string() +
                                "' '" + input.string() + "' '" + output.string() + "' </dev/null >'" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // Both files must be read before returning, since the folder goes with this scope. They are
    // read after a failed run too, which keeps the messages and the moves up to the failure.
    run.messages = ReadWholeFile(log);
    run.canon = ReadWholeFile(output);
    std::string error;
    const bool parsed = Rs274ParseCanon(run.canon, run.moves, error);
    if (!parsed) {
        run.messages += error;
    }
    run.ok = status == 0 && parsed;
    return run;
}

double Rs274MoveLength(const Rs274Move& move) {
    if (move.kind != Rs274Move::Kind::Arc) {
        const double dx = move.to.x - move.from.x;
        const double dy = move.to.y - move.from.y;
        const double dz = move.to.z - move.from.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const double startRadius = std::hypot(move.from.x - move.centerX, move.from.y - move.centerY);
    const double endRadius = std::hypot(move.to.x - move.centerX, move.to.y - move.centerY);
    // The mean radius stands in when the two ends differ slightly. A quarter circle of radius 10
    // gives 15.708, and with a climb of 3 the length is 15.992.
    const double planar = 0.5 * (startRadius + endRadius) * std::abs(SweepOf(move));
    return std::hypot(planar, move.to.z - move.from.z);
}

GeoVec3 Rs274PointAt(const Rs274Move& move, double t) {
    if (move.kind != Rs274Move::Kind::Arc) {
        return {move.from.x + t * (move.to.x - move.from.x), move.from.y + t * (move.to.y - move.from.y),
                move.from.z + t * (move.to.z - move.from.z)};
    }
    const double startRadius = std::hypot(move.from.x - move.centerX, move.from.y - move.centerY);
    const double endRadius = std::hypot(move.to.x - move.centerX, move.to.y - move.centerY);
    const double start = std::atan2(move.from.y - move.centerY, move.from.x - move.centerX);
    const double angle = start + t * SweepOf(move);
    // Blending the radius makes t = 1 land on the end point even when its distance from the centre
    // differs from the start's.
    const double radius = startRadius + t * (endRadius - startRadius);
    return {move.centerX + radius * std::cos(angle), move.centerY + radius * std::sin(angle),
            move.from.z + t * (move.to.z - move.from.z)};
}

std::vector<GeoVec3> Rs274Sample(const Rs274Move& move, double step) {
    const double length = Rs274MoveLength(move);
    // The lower bound on step avoids a division by zero, and at least one piece means a move
    // without length still yields two points. A 10 mm move at step 3 gets 4 pieces of 2.5 mm.
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / std::max(step, 1e-6))));
    std::vector<GeoVec3> points;
    points.reserve(static_cast<size_t>(pieces) + 1);
    for (int i = 0; i <= pieces; ++i) {
        // The end is taken from the move itself, free of rounding from the arc formula.
        points.push_back(i == pieces ? move.to : Rs274PointAt(move, static_cast<double>(i) / pieces));
    }
    return points;
}
