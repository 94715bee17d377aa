// The G-code word helpers of a configuration: line numbers and ends, coordinate format, tool
// length words, process outputs and the spindle start and stop texts.
#include "cncconfig/CNCConfig.h"

#include <algorithm>
#include <cmath>

#include "cncconfig/CNCTexts.h"
#include "model/GTextFormat.h"

namespace {

// The sign of a speed, 0 within the fine tolerance.
double SpeedSign(double speed) {
    if (std::fabs(speed) < 0.01 * gTolerance)
        return 0.0;
    return speed < 0.0 ? -1.0 : 1.0;
}

} // namespace

std::string CNCConfig::LineEnd() const {
    std::string end = lineend;
    if (CR)
        end += '\r';
    if (LF)
        end += '\n';
    return end;
}

std::string CNCConfig::Comment(std::string_view content) const {
    std::string text(content);
    for (char& c : text) {
        const bool delimiter = !comment_end.empty() && (comment_begin.find(c) != std::string::npos ||
                                                        comment_end.find(c) != std::string::npos);
        if (delimiter || c == '\r' || c == '\n')
            c = ' ';
    }
    return comment_begin + text + comment_end;
}

std::string CNCConfig::FormatLineNumber() const {
    if (!numbers)
        return {};
    return FormatText("N%0*d ", std::clamp(num_digits, 1, kMaxLineNumberDigits), line_no);
}

std::string CNCConfig::LineNumber() {
    if (!numbers)
        return {};
    std::string number = FormatLineNumber();
    line_no += num_step;
    return number;
}

std::string CNCConfig::NumberFormat() const {
    if (digits < 0 || digits > 5)
        return "%.6f";
    return FormatText("%%.%df", digits);
}

std::string CNCConfig::ToolLengthWords(int32_t tool) const {
    if (!toolchange || toolchange_G43 != 3)
        return {};
    std::string words = " G43";
    if (toolchange_H)
        words += " H" + std::to_string(tool);
    return words;
}

std::string CNCConfig::ProcessOnText(int32_t process) const {
    if (process == 1)
        return process1 ? process1_on : std::string();
    return process == 2 && process2 ? process2_on : std::string();
}

std::string CNCConfig::ProcessOffText(int32_t process) const {
    if (process == 1)
        return process1 ? process1_off : std::string();
    return process == 2 && process2 ? process2_off : std::string();
}

std::string CNCConfig::SpindleOnText(double speed, bool& warned) const {
    warned = false;
    std::string warning;
    const bool defined = CNCIsDefined(speed);
    if (spindle != 0) {
        if (!defined) {
            // The marker -9999 is no speed: clamped into the range it would start the spindle
            // counter-clockwise at full speed. The error stands in the program instead, even
            // when comments are avoided, since there is no sound command to write.
            warned = true;
            return "   " +
                   Comment(std::string(gTextNameCncError.Text()) + std::string(gTextErrorCncRevs.Text()));
        }
        const auto clampTo = [&](double limit) {
            speed = SpeedSign(speed) * limit;
            if (!avoid_com) {
                warning = "   " + Comment(std::string(gTextNameCncWarning.Text()) +
                                          std::string(gTextErrorCncOutofrevs.Text()));
                warned = true;
            }
        };
        if (std::fabs(speed) < rev_min)
            clampTo(rev_min);
        if (std::fabs(speed) > rev_max)
            clampTo(rev_max);
    }
    const std::string& direction = defined && speed < 0.0 ? cmd_spin_left : cmd_spin_on;
    const std::string relayOn = cmd_relays + " " + adr_relays + std::to_string(relays) + ".1";
    const double magnitude = std::fabs(speed);
    std::string text;
    if (spindle == 0) {
        text = spindle_relays ? relayOn : direction;
    } else if (spindle == 1 || adr_spin.empty()) {
        if (spindle_relays) {
            const double span = rev_max - rev_min;
            const double voltage =
                span > 0.0 ? u_min + (magnitude - rev_min) * (u_max - u_min) / span : u_min;
            text = cmd_voltage + " " + adr_voltage + CNCPlainNumber(voltage) + LineEnd() +
                   FormatLineNumber() + relayOn;
        } else if (speed_first) {
            text = cmd_speed + CNCPlainNumber(magnitude) + LineEnd() + FormatLineNumber() + direction;
        } else {
            text = direction + " " + cmd_speed + CNCPlainNumber(magnitude);
        }
    } else if (spindle == 2) {
        text = direction + " " + adr_spin + "0 S" + CNCPlainNumber(magnitude);
    } else {
        return warning;
    }
    text += warning;
    if (spindle_wait)
        text += LineEnd() + cmd_wait;
    return text;
}

std::string CNCConfig::SpindleOffText() const {
    const std::string relayOff = cmd_relays + " " + adr_relays + std::to_string(relays) + ".0";
    switch (spindle) {
    case 0:
        return spindle_relays ? relayOff : cmd_spin_off;
    case 1:
        return spindle_relays ? relayOff + LineEnd() + cmd_voltage + " " + adr_voltage + "0" : cmd_spin_off;
    case 2:
        return cmd_spin_off + " " + adr_spin + "0";
    default:
        return {};
    }
}

std::string CNCSpindleOnText(double speed, bool& warned) {
    return gCNCConfig.SpindleOnText(speed, warned);
}
std::string CNCSpindleOffText() {
    return gCNCConfig.SpindleOffText();
}

double CNCFeedUnitFactor(int32_t code) {
    switch (code) {
    case 1:
        return 10.0;
    case 2:
        return 60.0;
    case 3:
        return 1.0 / 25.4;
    case 4:
        return 60.0 / 25.4;
    default:
        return 1.0;
    }
}

std::string CNCPlainNumber(double value) {
    if (value == 0.0)
        return "0";
    if (!std::isfinite(value))
        return FormatText("%f", value);
    // "%g" keeps six significant digits; fixed notation with as many decimals as the magnitude
    // leaves for them gives the same digits without an exponent, and FormatDecimal drops the
    // trailing zeros as "%g" does. Values too small for twelve decimals print as 0.
    const int magnitudeDigits = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(5 - magnitudeDigits, 0, 12);
    return FormatDecimal(-decimals, value);
}
