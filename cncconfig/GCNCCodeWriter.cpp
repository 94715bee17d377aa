// The G-code text of the code lines: rapid and feed moves with their modal words, arcs in the R
// or I/J form, F words, tool-length words and the verbatim command lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/GCNCCode.h"
#include "model/GTextFormat.h"

namespace {

// Height that stands for the machine's Z zero: the sets travel at 1000000 after a tool change
// when the configuration asks for the machine's top.
constexpr double kMachineTopThreshold = 900000.0;

// Rounded to three significant digits, halves away from zero.
double RoundToThreeDigits(double value) {
    if (value == 0.0 || !std::isfinite(value))
        return value;
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const double scale = std::pow(10.0, 2 - magnitude);
    return std::round(value * scale) / scale;
}

// A numbered line takes its number from the program; a number word the text carries itself
// would stand beside it.
std::string_view WithoutNumberWord(std::string_view line) {
    size_t position = 0;
    while (position < line.size() && (line[position] == ' ' || line[position] == '\t'))
        ++position;
    if (position >= line.size() || (line[position] != 'N' && line[position] != 'n'))
        return line;
    size_t digitEnd = position + 1;
    while (digitEnd < line.size() && line[digitEnd] >= '0' && line[digitEnd] <= '9')
        ++digitEnd;
    if (digitEnd == position + 1)
        return line;
    if (digitEnd < line.size() && line[digitEnd] != ' ' && line[digitEnd] != '\t')
        return line;
    while (digitEnd < line.size() && (line[digitEnd] == ' ' || line[digitEnd] == '\t'))
        ++digitEnd;
    return line.substr(digitEnd);
}

} // namespace

CNCCodeWriter::CNCCodeWriter(CNCConfig& configuration, CNCEmitterState& emitterState, GCNCCode* list)
    : config(configuration), state(emitterState), program(list), lineEnd(configuration.LineEnd()) {
    digits = configuration.digits >= 0 && configuration.digits <= 5 ? configuration.digits : 6;
    numbers = configuration.numbers;
    numberDigits = std::clamp(configuration.num_digits, 1, CNCConfig::kMaxLineNumberDigits);
    invertX = configuration.inv_x;
    invertY = configuration.inv_y;
    invertZ = configuration.inv_z;
    machineTop = configuration.safety_max;
    arcForm = configuration.format_rad;
    resolution = CNCConfig::ResolutionOf(configuration.digits);
    safetyZ = configuration.safety_z;
    fine = GeoFineTolerance();
}

GeoVec3 CNCCodeWriter::Origin() const {
    return program ? program->OriginPoint() : GeoVec3{};
}

// ---- Output ------------------------------------------------------------------------------------

void CNCCodeWriter::Output::Flush() {
    if (used > 0 && out)
        out->append(buffer.data(), used);
    used = 0;
}

void CNCCodeWriter::Output::Append(std::string_view piece) {
    if (piece.empty())
        return;
    if (piece.size() > kCapacity - used) {
        Flush();
        if (piece.size() > kCapacity) {
            if (out)
                out->append(piece);
            return;
        }
    }
    std::memcpy(buffer.data() + used, piece.data(), piece.size());
    used += piece.size();
}

// ---- Words ---------------------------------------------------------------------------------------

// The writing shared with the other text formats, without the sign of a value that rounds to
// zero.
char* CNCCodeWriter::WriteNumber(char* at, double value) const {
    return WriteFixed(at, value, digits, ZeroSign::Dropped);
}

void CNCCodeWriter::AppendPrintedNumber(double value) {
    const std::string text = FormatText("%.*f", digits, value);
    if (text.empty())
        return;
    std::string_view printed(text);
    if (printed.front() == '-' && printed.find_first_not_of("-0.") == std::string_view::npos)
        printed.remove_prefix(1);
    output.Append(printed);
}

template <size_t N> void CNCCodeWriter::AppendWord(const char (&word)[N], double value) {
    static_assert(N > 0 && N + kNumberRoom <= Output::kCapacity);
    char* out = output.Reserve(N - 1 + kNumberRoom);
    for (size_t i = 0; i + 1 < N; ++i)
        *out++ = word[i];
    if (char* end = WriteNumber(out, value)) {
        output.Commit(end);
        return;
    }
    output.Commit(out);
    AppendPrintedNumber(value);
}

void CNCCodeWriter::AppendWord(const char* word, double value, std::string& text) {
    output.Bind(text);
    output.Append(word);
    char* out = output.Reserve(kNumberRoom);
    if (char* end = WriteNumber(out, value))
        output.Commit(end);
    else
        AppendPrintedNumber(value);
    output.Flush();
}

// The running line number ("N", zero-padded number, blank), written here without a formatted
// string per line; a negative number goes through printf.
void CNCCodeWriter::BeginLine() {
    if (!numbers)
        return;
    if (state.line_no < 0) {
        output.Append(FormatText("N%0*d ", numberDigits, state.line_no));
        state.line_no += config.num_step;
        return;
    }
    const auto number = static_cast<uint64_t>(state.line_no);
    const int count = std::max(DecimalDigitCount(number), numberDigits);
    char* out = output.Reserve(static_cast<size_t>(count) + 2);
    *out = 'N';
    char* const end = out + 1 + count;
    char* cursor = WriteDecimalDigits(end, number);
    while (cursor > out + 1)
        *--cursor = '0';
    *end = ' ';
    output.Commit(end + 1);
    state.line_no += config.num_step;
}

void CNCCodeWriter::EndLine() {
    if (lineEnd.size() == 1) {
        char* end = output.Reserve(1);
        *end++ = lineEnd.front();
        output.Commit(end);
        return;
    }
    output.Append(lineEnd);
}

void CNCCodeWriter::AppendToolLengthWords() {
    if (!state.toolLengthPending || state.toolLengthNumber < 0)
        return;
    output.Append(config.ToolLengthWords(state.toolLengthNumber));
    state.toolLengthPending = false;
}

void CNCCodeWriter::AppendRapidZ(double z) {
    if (machineTop && z > kMachineTopThreshold + fine) {
        AppendWord(" G53 Z", 0.0);
        return;
    }
    AppendToolLengthWords();
    AppendWord(" Z", invertZ ? -z : z);
}

// ---- Moves -------------------------------------------------------------------------------------

void CNCCodeWriter::ApproachFirstMotion(const GeoVec3& start) {
    const double safeZ = machineTop ? kCNCMachineTop : safetyZ;
    BeginLine();
    output.AppendLiteral("G00");
    AppendRapidZ(safeZ);
    EndLine();
    BeginLine();
    output.AppendLiteral("G00");
    AppendWord(" X", OutX(start));
    AppendWord(" Y", OutY(start));
    EndLine();
    state.modalPosition = {start.x, start.y, safeZ};
    state.forceXY = false;
    state.lastFeed = -1.0;
}

void CNCCodeWriter::AppendRapid(GCNCCodeSeg& move, std::string& text) {
    if (!move.IsValidPiece())
        return;
    output.Bind(text);
    const GeoVec3 target = move.EndPoint() - Origin();
    move.SetApproached(!GeoVec3IsValid(state.modalPosition));
    if (move.IsApproached())
        ApproachFirstMotion(target);
    const GeoVec3 modal = state.modalPosition;
    const bool dx = XDiffers(modal, target);
    const bool dy = YDiffers(modal, target);
    const bool dz = ZDiffers(modal, target);
    state.lastFeed = -1.0;
    if (!dx && !dy && !dz)
        return;
    BeginLine();
    output.AppendLiteral("G00");
    if (dx || dy || state.forceXY) {
        AppendWord(" X", OutX(target));
        AppendWord(" Y", OutY(target));
        state.forceXY = false;
    }
    if (dz)
        AppendRapidZ(target.z);
    EndLine();
    state.modalPosition = target;
}

void CNCCodeWriter::AppendFeedWord(double feed) {
    // A program alternates between few feeds (plunge and cut): their words are kept.
    for (const FeedWord& known : feedWords) {
        if (known.feed == feed && !known.word.empty()) {
            output.Append(known.word);
            return;
        }
    }
    FeedWord& slot = feedWords[nextFeedWord];
    nextFeedWord = (nextFeedWord + 1) % feedWords.size();
    slot.feed = feed;
    slot.word = " F" + CNCPlainNumber(RoundToThreeDigits(feed * CNCFeedUnitFactor(config.feed_unit)));
    output.Append(slot.word);
}

void CNCCodeWriter::AppendFeedWord(double feed, std::string& text) {
    output.Bind(text);
    AppendFeedWord(feed);
    output.Flush();
}

void CNCCodeWriter::AppendFeedCandidate(bool dxy, bool dz, double length, double oldZ, double newZ) {
    const CNCToolParams& params = state.params;
    double candidate = 0.0;
    if (dxy && CNCIsDefined(params.feedxy) && length > 5.0 * std::fabs(oldZ - newZ))
        candidate = params.feedxy;
    else if (dz && CNCIsDefined(params.feedz))
        candidate = params.feedz;
    else
        return;
    if (candidate == state.lastFeed)
        return;
    AppendFeedWord(candidate);
    state.lastFeed = candidate;
}

void CNCCodeWriter::AppendLinearFeed(const GeoVec3& to, double length) {
    const GeoVec3 modal = state.modalPosition;
    const bool dx = XDiffers(modal, to);
    const bool dy = YDiffers(modal, to);
    const bool dz = ZDiffers(modal, to);
    if (!dx && !dy && !dz)
        return;
    BeginLine();
    output.AppendLiteral("G01");
    if (dx)
        AppendWord(" X", OutX(to));
    if (dy)
        AppendWord(" Y", OutY(to));
    if (dz) {
        AppendToolLengthWords();
        AppendWord(" Z", OutZ(to));
    }
    AppendFeedCandidate(dx || dy, dz, length, modal.z, to.z);
    EndLine();
    state.modalPosition = to;
}

// The move's end points, length and arc data were evaluated once when the line was made: an
// arc's come from sines and cosines, too dear to evaluate again for every written line.
void CNCCodeWriter::AppendFeed(GCNCCodeSeg& move, std::string& text) {
    if (!move.IsValidPiece())
        return;
    output.Bind(text);
    const GeoVec3 origin = Origin();
    const GeoVec3 target = move.EndPoint() - origin;
    const GeoVec3 start = move.StartPoint() - origin;
    move.SetApproached(!GeoVec3IsValid(state.modalPosition));
    if (move.IsApproached()) {
        // No program starts cutting from an unknown place: reach the start above it, then
        // feed down to it.
        ApproachFirstMotion(start);
        AppendLinearFeed(start, GeoVec3Length(start - state.modalPosition));
    }
    if (move.IsArc())
        AppendArc(move, start, target);
    else
        AppendLinearFeed(target, move.Length());
}

namespace {

// The largest turn written as one arc in the R form: the controller finds the centre from the
// chord, and the rounding of the end point moves that centre by up to 1 / (2 cos(turn / 2))
// times as much, once at 120 degrees, without bound towards half a circle.
constexpr double kLargestRadiusArc = 120.0 * std::numbers::pi / 180.0;

} // namespace

void CNCCodeWriter::AppendArcWords(bool counterClockwise, const GeoVec3& to, bool withZ, double radius,
                                   bool overHalf, const GeoVec3& centre, double length) {
    const GeoVec3 modal = state.modalPosition;
    // A mirrored axis turns the arc's sense on the machine.
    if (invertX != invertY)
        counterClockwise = !counterClockwise;
    BeginLine();
    if (counterClockwise)
        output.AppendLiteral("G03");
    else
        output.AppendLiteral("G02");
    AppendWord(" X", OutX(to));
    AppendWord(" Y", OutY(to));
    if (withZ) {
        AppendToolLengthWords();
        AppendWord(" Z", OutZ(to));
    }
    if (arcForm == 0) {
        AppendWord(" R", overHalf ? -radius : radius);
    } else if (arcForm == 2) {
        AppendWord(" I", OutX(centre));
        AppendWord(" J", OutY(centre));
    } else {
        const GeoVec3 offset = centre - modal;
        AppendWord(" I", OutX(offset));
        AppendWord(" J", OutY(offset));
    }
    AppendFeedCandidate(true, withZ, length, modal.z, to.z);
    EndLine();
    state.modalPosition = to;
}

void CNCCodeWriter::AppendArc(const GCNCCodeSeg& move, const GeoVec3& start, const GeoVec3& target) {
    const GeoVec3 origin = Origin();
    // The centre words and the controller's arc both start where the program stands.
    if (XDiffers(state.modalPosition, start) || YDiffers(state.modalPosition, start))
        AppendLinearFeed(start, GeoVec3Length(start - state.modalPosition));
    const double radius = move.ArcRadius();
    const double turned = move.ArcTurn();
    const bool counterClockwise = move.ArcCounterClockwise();
    const GeoVec3 centre = move.ArcCentre() - origin;
    const double length = move.Length();
    const GeoVec3 modal = state.modalPosition;
    const bool moves = XDiffers(modal, target) || YDiffers(modal, target);
    if (!moves && turned <= std::numbers::pi) {
        // Too short to show in the output resolution: at most a change of height.
        AppendLinearFeed(target, length);
        return;
    }
    if (arcForm == 0 && turned > kLargestRadiusArc) {
        // Equal parts of at most a quarter circle; an arc that ends where it starts, which has
        // no centre in the R form at all, goes as four.
        const GeoSeg& piece = move.Piece();
        const int parts = static_cast<int>(std::ceil(turned / (0.5 * std::numbers::pi) - 1e-9));
        for (int part = 1; part <= parts; ++part) {
            const GeoVec3 to = part == parts
                                   ? target
                                   : piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * part / parts) - origin;
            AppendArcWords(counterClockwise, to, ZDiffers(state.modalPosition, to), radius, false, centre,
                           length / parts);
        }
        return;
    }
    AppendArcWords(counterClockwise, target, ZDiffers(modal, target), radius, turned > std::numbers::pi,
                   centre, length);
}

void CNCCodeWriter::AppendCommand(std::string_view command, bool numbered, std::string& text) {
    output.Bind(text);
    AppendCommandLines(command, numbered);
    output.Flush();
}

void CNCCodeWriter::AppendCommandLines(std::string_view command, bool numbered) {
    // A text built with the configured line end (spindle texts) holds its own line breaks.
    std::string lines;
    if (!lineEnd.empty() && lineEnd != "\n" && lineEnd != "\r\n" && lineEnd != "\r") {
        size_t from = 0;
        for (size_t found = command.find(lineEnd); found != std::string_view::npos;
             found = command.find(lineEnd, from)) {
            lines.append(command.substr(from, found - from));
            lines += '\n';
            from = found + lineEnd.size();
        }
        lines.append(command.substr(from));
    } else {
        lines.assign(command);
    }
    size_t begin = 0;
    while (begin < lines.size()) {
        size_t end = lines.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = lines.size();
        std::string_view line(lines.data() + begin, end - begin);
        begin = end + 1;
        if (line.empty())
            continue;
        if (numbered && numbers) {
            line = WithoutNumberWord(line);
            if (line.empty())
                continue;
        }
        if (numbered)
            BeginLine();
        output.Append(line);
        EndLine();
    }
}

void CNCCodeWriter::AppendInit(const GeoVec3& point, std::string& text) {
    output.Bind(text);
    BeginLine();
    output.AppendLiteral("G00");
    if (machineTop)
        AppendWord(" G53 Z", 0.0);
    else
        AppendWord(" Z", OutZ(point));
    output.Append(lineEnd);
    state.modalPosition = point;
    output.Flush();
}

// ---- FormatText of the line classes --------------------------------------------------------------

void GCNCCodeSeg::AppendText(CNCCodeWriter& writer, std::string& text) {
    writer.AppendFeed(*this, text);
}

void GCNCCodeRapid::AppendText(CNCCodeWriter& writer, std::string& text) {
    writer.AppendRapid(*this, text);
}

void GCNCCodeInit::AppendText(CNCCodeWriter& writer, std::string& text) {
    writer.AppendInit(endPoint - writer.Origin(), text);
}

void GCNCCodeCommand::AppendCommandText(CNCCodeWriter& writer, std::string& out) const {
    writer.AppendCommand(text, numbered, out);
}

void GCNCCodeCommand::AppendText(CNCCodeWriter& writer, std::string& out) {
    AppendCommandText(writer, out);
}

void GCNCCodeTool::AppendText(CNCCodeWriter& writer, std::string& out) {
    CNCEmitterState& state = writer.State();
    state.forceXY = true;
    if (writer.Config().toolchange_G43 != 0) {
        state.toolLengthPending = true;
        state.toolLengthNumber = toolNumber;
    }
    AppendCommandText(writer, out);
}

void GCNCCodeOrigin::AppendText(CNCCodeWriter& writer, std::string& out) {
    if (GCNCCode* program = writer.Program())
        program->SetOrigin(endPoint, "");
    writer.State().modalPosition = gUndefinedPoint;
    AppendCommandText(writer, out);
}

void GCNCCodePower::AppendText(CNCCodeWriter& writer, std::string&) {
    writer.State().params = params;
}
