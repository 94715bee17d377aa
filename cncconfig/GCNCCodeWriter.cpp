// The G-code text of the code lines: rapid and feed moves with their modal words, arcs in the R
// or I/J form, F words, tool-length words and the verbatim command lines.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/GCNCCode.h"

namespace {

// Height that stands for the machine's Z zero: the sets travel at 1000000 after a tool change
// when the configuration asks for the machine's top.
constexpr double kMachineTopThreshold = 900000.0;
constexpr double kMachineTop = 1000000.0;

const char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                           "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

void AppendUnsigned(std::string& text, unsigned long long value, int minDigits) {
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* cursor = end;
    while (value >= 100) {
        const unsigned pair = static_cast<unsigned>(value % 100) * 2;
        value /= 100;
        *--cursor = kDigitPairs[pair + 1];
        *--cursor = kDigitPairs[pair];
    }
    if (value >= 10) {
        const unsigned pair = static_cast<unsigned>(value) * 2;
        *--cursor = kDigitPairs[pair + 1];
        *--cursor = kDigitPairs[pair];
    } else {
        *--cursor = static_cast<char>('0' + value);
    }
    while (end - cursor < minDigits)
        *--cursor = '0';
    text.append(cursor, static_cast<size_t>(end - cursor));
}

// The value as "%.*f" prints it, without the sign of a value that rounds to zero. The scaled
// value is rounded directly unless it lies so near a half that the product's own rounding
// could decide it; printf settles those.
void AppendFixed(std::string& text, double value, int digits, double scale) {
    const double scaled = value * scale;
    const double magnitude = std::fabs(scaled);
    const double whole = std::floor(magnitude);
    const double nearHalf = std::fabs(magnitude - whole - 0.5);
    if (magnitude < 1e15 && nearHalf > std::max(1e-9, 8.0 * DBL_EPSILON * magnitude)) {
        const auto units = static_cast<unsigned long long>(magnitude - whole > 0.5 ? whole + 1.0 : whole);
        if (units != 0 && scaled < 0.0)
            text += '-';
        const auto unitScale = static_cast<unsigned long long>(scale);
        AppendUnsigned(text, units / unitScale, 1);
        if (digits > 0) {
            text += '.';
            AppendUnsigned(text, units % unitScale, digits);
        }
        return;
    }
    char buffer[352];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    if (length <= 0)
        return;
    std::string_view printed(buffer, static_cast<size_t>(std::min<int>(length, sizeof buffer - 1)));
    if (printed.front() == '-' && printed.find_first_not_of("-0.") == std::string_view::npos)
        printed.remove_prefix(1);
    text += printed;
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

} // namespace

CNCCodeWriter::CNCCodeWriter(CNCConfig& configuration, CNCEmitterState& emitterState, GCNCCode* list)
    : config(configuration), state(emitterState), program(list), lineEnd(configuration.LineEnd()) {
    digits = configuration.digits >= 0 && configuration.digits <= 5 ? configuration.digits : 6;
    scale = std::pow(10.0, digits);
}

GeoVec3 CNCCodeWriter::Origin() const {
    return program ? program->OriginPoint() : GeoVec3{};
}

void CNCCodeWriter::AppendWord(const char* word, double value, std::string& text) {
    text += word;
    AppendFixed(text, value, digits, scale);
}

void CNCCodeWriter::BeginLine(std::string& text) {
    if (config.numbers)
        text += config.LineNumber();
}

void CNCCodeWriter::EndLine(std::string& text) {
    text += lineEnd;
}

void CNCCodeWriter::AppendToolLengthWords(std::string& text) {
    if (!state.toolLengthPending || state.toolLengthNumber < 0)
        return;
    text += config.ToolLengthWords(state.toolLengthNumber);
    state.toolLengthPending = false;
}

void CNCCodeWriter::AppendRapidZ(double z, std::string& text) {
    if (config.safety_max && z > kMachineTopThreshold + GeoFineTolerance()) {
        AppendWord(" G53 Z", 0.0, text);
        return;
    }
    AppendToolLengthWords(text);
    AppendWord(" Z", config.OutputZ({0.0, 0.0, z}), text);
}

void CNCCodeWriter::ApproachFirstMotion(const GeoVec3& start, std::string& text) {
    const double safeZ = config.safety_max ? kMachineTop : config.safety_z;
    BeginLine(text);
    text += "G00";
    AppendRapidZ(safeZ, text);
    EndLine(text);
    BeginLine(text);
    text += "G00";
    AppendWord(" X", config.OutputX(start), text);
    AppendWord(" Y", config.OutputY(start), text);
    EndLine(text);
    state.modalPosition = {start.x, start.y, safeZ};
    state.forceXY = false;
    state.lastFeed = -1.0;
}

void CNCCodeWriter::AppendRapid(const GeoSeg& piece, std::string& text) {
    if (!piece.IsValid())
        return;
    const GeoVec3 target = piece.EndPoint() - Origin();
    if (!GeoVec3IsValid(state.modalPosition))
        ApproachFirstMotion(target, text);
    const GeoVec3& modal = state.modalPosition;
    const bool dx = CNCCoordDiffers(modal, target);
    const bool dy = CNCCoordYDiffers(modal, target);
    const bool dz = CNCCoordZDiffers(modal, target);
    state.lastFeed = -1.0;
    if (!dx && !dy && !dz)
        return;
    BeginLine(text);
    text += "G00";
    if (dx || dy || state.forceXY) {
        AppendWord(" X", config.OutputX(target), text);
        AppendWord(" Y", config.OutputY(target), text);
        state.forceXY = false;
    }
    if (dz)
        AppendRapidZ(target.z, text);
    EndLine(text);
    state.modalPosition = target;
}

void CNCCodeWriter::AppendFeedWord(double feed, std::string& text) {
    text += " F";
    text += CNCPlainNumber(RoundToThreeDigits(feed * CNCFeedUnitFactor(config.feed_unit)));
}

void CNCCodeWriter::AppendFeedCandidate(bool dxy, bool dz, double length, double oldZ, double newZ,
                                        std::string& text) {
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
    AppendFeedWord(candidate, text);
    state.lastFeed = candidate;
}

void CNCCodeWriter::AppendLinearFeed(const GeoVec3& to, double length, std::string& text) {
    const GeoVec3 modal = state.modalPosition;
    const bool dx = CNCCoordDiffers(modal, to);
    const bool dy = CNCCoordYDiffers(modal, to);
    const bool dz = CNCCoordZDiffers(modal, to);
    if (!dx && !dy && !dz)
        return;
    BeginLine(text);
    text += "G01";
    if (dx)
        AppendWord(" X", config.OutputX(to), text);
    if (dy)
        AppendWord(" Y", config.OutputY(to), text);
    if (dz) {
        AppendToolLengthWords(text);
        AppendWord(" Z", config.OutputZ(to), text);
    }
    AppendFeedCandidate(dx || dy, dz, length, modal.z, to.z, text);
    EndLine(text);
    state.modalPosition = to;
}

void CNCCodeWriter::AppendFeed(const GeoSeg& piece, std::string& text) {
    if (!piece.IsValid())
        return;
    const GeoVec3 origin = Origin();
    const GeoVec3 target = piece.EndPoint() - origin;
    if (!GeoVec3IsValid(state.modalPosition)) {
        // No program starts cutting from an unknown place: reach the start above it, then
        // feed down to it.
        const GeoVec3 start = piece.StartPoint() - origin;
        ApproachFirstMotion(start, text);
        AppendLinearFeed(start, GeoVec3Length(start - state.modalPosition), text);
    }
    const int type = piece.CurveType();
    if (type == CURVE_CIRCLE || type == CURVE_HELIX)
        AppendArc(piece, target, text);
    else
        AppendLinearFeed(target, piece.Length(), text);
}

void CNCCodeWriter::AppendArcWords(bool counterClockwise, const GeoVec3& to, bool withZ, double radius,
                                   bool overHalf, const GeoVec3& centre, double length, std::string& text) {
    const GeoVec3 modal = state.modalPosition;
    // A mirrored axis turns the arc's sense on the machine.
    if (config.inv_x != config.inv_y)
        counterClockwise = !counterClockwise;
    BeginLine(text);
    text += counterClockwise ? "G03" : "G02";
    AppendWord(" X", config.OutputX(to), text);
    AppendWord(" Y", config.OutputY(to), text);
    if (withZ) {
        AppendToolLengthWords(text);
        AppendWord(" Z", config.OutputZ(to), text);
    }
    if (config.format_rad == 0) {
        AppendWord(" R", overHalf ? -radius : radius, text);
    } else if (config.format_rad == 2) {
        AppendWord(" I", config.OutputX(centre), text);
        AppendWord(" J", config.OutputY(centre), text);
    } else {
        const GeoVec3 offset = centre - modal;
        AppendWord(" I", config.OutputX(offset), text);
        AppendWord(" J", config.OutputY(offset), text);
    }
    AppendFeedCandidate(true, withZ, length, modal.z, to.z, text);
    EndLine(text);
    state.modalPosition = to;
}

void CNCCodeWriter::AppendArc(const GeoSeg& piece, const GeoVec3& target, std::string& text) {
    const GeoVec3 origin = Origin();
    const GeoVec3 start = piece.StartPoint() - origin;
    // The centre words and the controller's arc both start where the program stands.
    if (CNCCoordDiffers(state.modalPosition, start) || CNCCoordYDiffers(state.modalPosition, start))
        AppendLinearFeed(start, GeoVec3Length(start - state.modalPosition), text);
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
                       piece.Length(), text);
        return;
    }
    if (turned <= std::numbers::pi) {
        // Too short to show in the output resolution: at most a change of height.
        AppendLinearFeed(target, piece.Length(), text);
        return;
    }
    // A full turn: two half circles in the R form (an R arc that ends where it starts has no
    // defined centre), one complete arc with its centre words otherwise.
    if (config.format_rad == 0) {
        const GeoVec3 middle = piece.PointAt(0.5 * (piece.t0 + piece.t1)) - origin;
        const double half = 0.5 * piece.Length();
        AppendArcWords(counterClockwise, middle, CNCCoordZDiffers(modal, middle), radius, false, centre, half,
                       text);
        AppendArcWords(counterClockwise, target, CNCCoordZDiffers(state.modalPosition, target), radius, false,
                       centre, half, text);
        return;
    }
    AppendArcWords(counterClockwise, target, CNCCoordZDiffers(modal, target), radius, true, centre,
                   piece.Length(), text);
}

void CNCCodeWriter::AppendCommand(std::string_view command, bool numbered, std::string& text) {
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
            BeginLine(text);
        text += line;
        EndLine(text);
    }
}

// ---- FormatText of the line classes --------------------------------------------------------------

void GCNCCodeSeg::AppendText(CNCCodeWriter& writer, std::string& text) {
    writer.AppendFeed(piece, text);
}

void GCNCCodeRapid::AppendText(CNCCodeWriter& writer, std::string& text) {
    writer.AppendRapid(piece, text);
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
