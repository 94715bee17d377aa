// The G-code text of the code lines: rapid and feed moves with their modal words, arcs in the R
// or I/J form, F words, tool-length words and the verbatim command lines.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/GCNCCode.h"

namespace {

// Height that stands for the machine's Z zero: the sets travel at 1000000 after a tool change
// when the configuration asks for the machine's top.
constexpr double kMachineTopThreshold = 900000.0;

const char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                           "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

// Writes the decimal digits of the value (at least minDigits, zero-padded) so that they end
// just before `end`; returns the first. Most coordinates fit 32 bits, whose divisions are the
// cheaper ones.
char* WriteDigits(char* end, unsigned long long value, int minDigits) {
    char* cursor = end;
    while (value > 0xFFFFFFFFull) {
        const unsigned pair = static_cast<unsigned>(value % 100) * 2;
        value /= 100;
        *--cursor = kDigitPairs[pair + 1];
        *--cursor = kDigitPairs[pair];
    }
    auto small = static_cast<uint32_t>(value);
    while (small >= 100) {
        const uint32_t pair = small % 100 * 2;
        small /= 100;
        *--cursor = kDigitPairs[pair + 1];
        *--cursor = kDigitPairs[pair];
    }
    if (small >= 10) {
        *--cursor = kDigitPairs[small * 2 + 1];
        *--cursor = kDigitPairs[small * 2];
    } else {
        *--cursor = static_cast<char>('0' + small);
    }
    while (end - cursor < minDigits)
        *--cursor = '0';
    return cursor;
}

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

// Writes the last `count` decimal digits of the units to `fraction` and returns the units
// without them. Instantiated for 32 bits too, whose divisions are the cheaper ones.
template <typename Unsigned> Unsigned SplitFraction(Unsigned units, int count, char* fraction) {
    for (int i = count; i-- > 0;) {
        fraction[i] = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    return units;
}

} // namespace

CNCCodeWriter::CNCCodeWriter(CNCConfig& configuration, CNCEmitterState& emitterState, GCNCCode* list)
    : config(configuration), state(emitterState), program(list), lineEnd(configuration.LineEnd()) {
    digits = configuration.digits >= 0 && configuration.digits <= 5 ? configuration.digits : 6;
    scale = std::pow(10.0, digits);
}

GeoVec3 CNCCodeWriter::Origin() const {
    return program ? program->OriginPoint() : GeoVec3{};
}

// ---- Line text ---------------------------------------------------------------------------------

void CNCCodeWriter::LineText::Append(std::string_view piece) {
    if (piece.empty())
        return;
    if (piece.size() > kCapacity - used) {
        Flush();
        if (piece.size() > kCapacity) {
            out.append(piece);
            return;
        }
    }
    std::memcpy(buffer.data() + used, piece.data(), piece.size());
    used += piece.size();
}

char* CNCCodeWriter::LineText::Reserve(size_t size) {
    if (size > kCapacity - used)
        Flush();
    return buffer.data() + used;
}

void CNCCodeWriter::LineText::Flush() {
    out.append(buffer.data(), used);
    used = 0;
}

// ---- Words ---------------------------------------------------------------------------------------

// The scaled value is rounded directly unless it lies so near a half that the product's own
// rounding could decide it; printf settles those. The units are written as one integer with the
// decimal point put in before the last `digits` of them.
void CNCCodeWriter::AppendNumber(double value, LineText& line) {
    const double scaled = value * scale;
    const double magnitude = std::fabs(scaled);
    const double whole = std::floor(magnitude);
    const double nearHalf = std::fabs(magnitude - whole - 0.5);
    if (magnitude < 1e15 && nearHalf > std::max(1e-9, 8.0 * DBL_EPSILON * magnitude)) {
        const auto units = static_cast<unsigned long long>(magnitude - whole > 0.5 ? whole + 1.0 : whole);
        // The fraction digits, then the integral part written in place behind the sign.
        char fractionText[8] = {};
        const unsigned long long integral =
            units <= 0xFFFFFFFFull ? SplitFraction(static_cast<uint32_t>(units), digits, fractionText)
                                   : SplitFraction(units, digits, fractionText);
        int integralDigits = 1;
        for (unsigned long long power = 10; integral >= power; power *= 10)
            ++integralDigits;
        char* out = line.Reserve(32);
        if (units != 0 && scaled < 0.0)
            *out++ = '-';
        out += integralDigits;
        WriteDigits(out, integral, 1);
        if (digits > 0) {
            *out++ = '.';
            std::memcpy(out, fractionText, sizeof fractionText);
            out += digits;
        }
        line.Commit(out);
        return;
    }
    char buffer[352];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    if (length <= 0)
        return;
    std::string_view printed(buffer, static_cast<size_t>(std::min<int>(length, sizeof buffer - 1)));
    if (printed.front() == '-' && printed.find_first_not_of("-0.") == std::string_view::npos)
        printed.remove_prefix(1);
    line.Append(printed);
}

template <size_t N> void CNCCodeWriter::AppendWord(const char (&word)[N], double value, LineText& line) {
    line.AppendLiteral(word);
    AppendNumber(value, line);
}

void CNCCodeWriter::AppendWord(const char* word, double value, std::string& text) {
    LineText line(text);
    line.Append(word);
    AppendNumber(value, line);
    line.Flush();
}

// The configuration's line number ("N", zero-padded number, blank), written here without a
// formatted string per line; a negative number keeps the configuration's own formatting.
void CNCCodeWriter::BeginLine(LineText& line) {
    if (!config.numbers)
        return;
    if (config.line_no < 0) {
        line.Append(config.LineNumber());
        return;
    }
    char digitText[16];
    char* const digitEnd = digitText + sizeof digitText;
    const char* first = WriteDigits(digitEnd, static_cast<unsigned long long>(config.line_no),
                                    std::clamp(config.num_digits, 1, CNCConfig::kMaxLineNumberDigits));
    const auto count = static_cast<size_t>(digitEnd - first);
    char* out = line.Reserve(count + 2);
    *out++ = 'N';
    std::memcpy(out, first, count);
    out += count;
    *out++ = ' ';
    line.Commit(out);
    config.line_no += config.num_step;
}

void CNCCodeWriter::EndLine(LineText& line) {
    if (lineEnd.size() == 1) {
        char* end = line.Reserve(1);
        *end++ = lineEnd.front();
        line.Commit(end);
        return;
    }
    line.Append(lineEnd);
}

void CNCCodeWriter::AppendToolLengthWords(LineText& line) {
    if (!state.toolLengthPending || state.toolLengthNumber < 0)
        return;
    line.Append(config.ToolLengthWords(state.toolLengthNumber));
    state.toolLengthPending = false;
}

void CNCCodeWriter::AppendRapidZ(double z, LineText& line) {
    if (config.safety_max && z > kMachineTopThreshold + GeoFineTolerance()) {
        AppendWord(" G53 Z", 0.0, line);
        return;
    }
    AppendToolLengthWords(line);
    AppendWord(" Z", config.OutputZ({0.0, 0.0, z}), line);
}

// ---- Moves -------------------------------------------------------------------------------------

void CNCCodeWriter::ApproachFirstMotion(const GeoVec3& start, LineText& line) {
    const double safeZ = config.safety_max ? kCNCMachineTop : config.safety_z;
    BeginLine(line);
    line.AppendLiteral("G00");
    AppendRapidZ(safeZ, line);
    EndLine(line);
    BeginLine(line);
    line.AppendLiteral("G00");
    AppendWord(" X", config.OutputX(start), line);
    AppendWord(" Y", config.OutputY(start), line);
    EndLine(line);
    state.modalPosition = {start.x, start.y, safeZ};
    state.forceXY = false;
    state.lastFeed = -1.0;
}

void CNCCodeWriter::AppendRapid(GCNCCodeSeg& move, std::string& text) {
    if (!move.IsValidPiece())
        return;
    const GeoVec3 target = move.EndPoint() - Origin();
    LineText line(text);
    move.SetApproached(!GeoVec3IsValid(state.modalPosition));
    if (move.IsApproached())
        ApproachFirstMotion(target, line);
    const GeoVec3& modal = state.modalPosition;
    const bool dx = CNCCoordDiffers(modal, target);
    const bool dy = CNCCoordYDiffers(modal, target);
    const bool dz = CNCCoordZDiffers(modal, target);
    state.lastFeed = -1.0;
    if (dx || dy || dz) {
        BeginLine(line);
        line.AppendLiteral("G00");
        if (dx || dy || state.forceXY) {
            AppendWord(" X", config.OutputX(target), line);
            AppendWord(" Y", config.OutputY(target), line);
            state.forceXY = false;
        }
        if (dz)
            AppendRapidZ(target.z, line);
        EndLine(line);
        state.modalPosition = target;
    }
    line.Flush();
}

void CNCCodeWriter::AppendFeedWord(double feed, LineText& line) {
    // A program alternates between few feeds (plunge and cut): their words are kept.
    for (const FeedWord& known : feedWords) {
        if (known.feed == feed && !known.word.empty()) {
            line.Append(known.word);
            return;
        }
    }
    FeedWord& slot = feedWords[nextFeedWord];
    nextFeedWord = (nextFeedWord + 1) % feedWords.size();
    slot.feed = feed;
    slot.word = " F" + CNCPlainNumber(RoundToThreeDigits(feed * CNCFeedUnitFactor(config.feed_unit)));
    line.Append(slot.word);
}

void CNCCodeWriter::AppendFeedWord(double feed, std::string& text) {
    LineText line(text);
    AppendFeedWord(feed, line);
    line.Flush();
}

void CNCCodeWriter::AppendFeedCandidate(bool dxy, bool dz, double length, double oldZ, double newZ,
                                        LineText& line) {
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
    AppendFeedWord(candidate, line);
    state.lastFeed = candidate;
}

void CNCCodeWriter::AppendLinearFeed(const GeoVec3& to, double length, LineText& line) {
    const GeoVec3 modal = state.modalPosition;
    const bool dx = CNCCoordDiffers(modal, to);
    const bool dy = CNCCoordYDiffers(modal, to);
    const bool dz = CNCCoordZDiffers(modal, to);
    if (!dx && !dy && !dz)
        return;
    BeginLine(line);
    line.AppendLiteral("G01");
    if (dx)
        AppendWord(" X", config.OutputX(to), line);
    if (dy)
        AppendWord(" Y", config.OutputY(to), line);
    if (dz) {
        AppendToolLengthWords(line);
        AppendWord(" Z", config.OutputZ(to), line);
    }
    AppendFeedCandidate(dx || dy, dz, length, modal.z, to.z, line);
    EndLine(line);
    state.modalPosition = to;
}

// The move's end points were evaluated once when the line was made: an arc's come from sines
// and cosines, too dear to evaluate again for every written line.
void CNCCodeWriter::AppendFeed(GCNCCodeSeg& move, std::string& text) {
    if (!move.IsValidPiece())
        return;
    const GeoSeg& piece = move.Piece();
    const GeoVec3 origin = Origin();
    const GeoVec3 target = move.EndPoint() - origin;
    const GeoVec3 start = move.StartPoint() - origin;
    LineText line(text);
    move.SetApproached(!GeoVec3IsValid(state.modalPosition));
    if (move.IsApproached()) {
        // No program starts cutting from an unknown place: reach the start above it, then
        // feed down to it.
        ApproachFirstMotion(start, line);
        AppendLinearFeed(start, GeoVec3Length(start - state.modalPosition), line);
    }
    const int type = move.CurveType();
    if (type == CURVE_CIRCLE || type == CURVE_HELIX)
        AppendArc(piece, start, target, line);
    else
        AppendLinearFeed(target, piece.Length(), line);
    line.Flush();
}

void CNCCodeWriter::AppendArcWords(bool counterClockwise, const GeoVec3& to, bool withZ, double radius,
                                   bool overHalf, const GeoVec3& centre, double length, LineText& line) {
    const GeoVec3 modal = state.modalPosition;
    // A mirrored axis turns the arc's sense on the machine.
    if (config.inv_x != config.inv_y)
        counterClockwise = !counterClockwise;
    BeginLine(line);
    if (counterClockwise)
        line.AppendLiteral("G03");
    else
        line.AppendLiteral("G02");
    AppendWord(" X", config.OutputX(to), line);
    AppendWord(" Y", config.OutputY(to), line);
    if (withZ) {
        AppendToolLengthWords(line);
        AppendWord(" Z", config.OutputZ(to), line);
    }
    if (config.format_rad == 0) {
        AppendWord(" R", overHalf ? -radius : radius, line);
    } else if (config.format_rad == 2) {
        AppendWord(" I", config.OutputX(centre), line);
        AppendWord(" J", config.OutputY(centre), line);
    } else {
        const GeoVec3 offset = centre - modal;
        AppendWord(" I", config.OutputX(offset), line);
        AppendWord(" J", config.OutputY(offset), line);
    }
    AppendFeedCandidate(true, withZ, length, modal.z, to.z, line);
    EndLine(line);
    state.modalPosition = to;
}

void CNCCodeWriter::AppendArc(const GeoSeg& piece, const GeoVec3& start, const GeoVec3& target,
                              LineText& line) {
    const GeoVec3 origin = Origin();
    // The centre words and the controller's arc both start where the program stands.
    if (CNCCoordDiffers(state.modalPosition, start) || CNCCoordYDiffers(state.modalPosition, start))
        AppendLinearFeed(start, GeoVec3Length(start - state.modalPosition), line);
    const double radius = std::fabs(piece.Radius());
    // Circle and helix parameters run along the (projected) arc, so the turned angle is the
    // span over the radius whatever the helix rises.
    const double turned = radius > 0.0 ? std::fabs(piece.ParameterSpan()) / radius : 0.0;
    const bool counterClockwise = piece.CarrierPlane().normal.z > 0.0;
    const GeoVec3 centre = piece.Center() - origin;
    const GeoVec3& modal = state.modalPosition;
    const bool dx = CNCCoordDiffers(modal, target);
    const bool dy = CNCCoordYDiffers(modal, target);
    if (dx || dy) {
        const bool dz = CNCCoordZDiffers(modal, target);
        AppendArcWords(counterClockwise, target, dz, radius, turned > std::numbers::pi, centre,
                       piece.Length(), line);
        return;
    }
    if (turned <= std::numbers::pi) {
        // Too short to show in the output resolution: at most a change of height.
        AppendLinearFeed(target, piece.Length(), line);
        return;
    }
    // A full turn: two half circles in the R form (an R arc that ends where it starts has no
    // defined centre), one complete arc with its centre words otherwise.
    if (config.format_rad == 0) {
        const GeoVec3 middle = piece.PointAt(0.5 * (piece.t0 + piece.t1)) - origin;
        const double half = 0.5 * piece.Length();
        AppendArcWords(counterClockwise, middle, CNCCoordZDiffers(modal, middle), radius, false, centre, half,
                       line);
        AppendArcWords(counterClockwise, target, CNCCoordZDiffers(state.modalPosition, target), radius, false,
                       centre, half, line);
        return;
    }
    AppendArcWords(counterClockwise, target, CNCCoordZDiffers(modal, target), radius, true, centre,
                   piece.Length(), line);
}

void CNCCodeWriter::AppendCommand(std::string_view command, bool numbered, std::string& text) {
    LineText line(text);
    AppendCommandLines(command, numbered, line);
    line.Flush();
}

void CNCCodeWriter::AppendCommandLines(std::string_view command, bool numbered, LineText& out) {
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
        if (numbered && config.numbers) {
            line = WithoutNumberWord(line);
            if (line.empty())
                continue;
        }
        if (numbered)
            BeginLine(out);
        out.Append(line);
        EndLine(out);
    }
}

// ---- FormatText of the line classes --------------------------------------------------------------

void GCNCCodeSeg::AppendText(CNCCodeWriter& writer, std::string& text) {
    writer.AppendFeed(*this, text);
}

void GCNCCodeRapid::AppendText(CNCCodeWriter& writer, std::string& text) {
    writer.AppendRapid(*this, text);
}

void GCNCCodeInit::AppendText(CNCCodeWriter& writer, std::string& text) {
    CNCConfig& config = writer.Config();
    const GeoVec3 point = endPoint - writer.Origin();
    if (config.numbers)
        text += config.LineNumber();
    text += "G00";
    if (config.safety_max)
        writer.AppendWord(" G53 Z", 0.0, text);
    else
        writer.AppendWord(" Z", config.OutputZ(point), text);
    text += config.LineEnd();
    writer.State().modalPosition = point;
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
