// The player's arithmetic.
#include "app/gcode/GcodePlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

// Moves a playing position through a program: the slider position sets the size of the step,
// playing forward or backward sets its sign, and each tick adds it to the time until either end
// stops the run.
double SpeedFactor(int position) {
    return std::pow(10.0, (position - kSpeedMaximum / 2) / 10.0);
}

std::string SpeedLabel(double factor) {
    if (factor > 99.0)
        return "x 100";
    // Written as "%g" would in the C locale: a decimal point under every locale of the process.
    char digits[32];
    const int precision = factor > 0.03 && factor < 0.1 ? 1 : 2;
    const auto written =
        std::to_chars(digits, digits + sizeof digits, factor, std::chars_format::general, precision);
    return "x " + std::string(digits, written.ptr);
}

void GcodePlayer::Tick() {
    time += step;
    if (time < 0.0) {
        time = 0.0;
        running = false;
    }
    // Without a program totalTime is -1, so a time just raised to 0 still ends here, at -1.
    if (time >= totalTime) {
        time = totalTime;
        running = false;
    }
}

void GcodePlayer::Play() {
    running = true;
    if (time >= totalTime - 0.1)
        time = 0.0;
    step = std::abs(step);
}

void GcodePlayer::PlayBackward() {
    running = true;
    if (time <= 0.1)
        time = totalTime;
    step = -std::abs(step);
}

void GcodePlayer::SetSpeed(int position) {
    const double factor = SpeedFactor(position);
    // The old step gives only its sign, so backward play stays backward: position 30 then makes
    // the step -0.5.
    step = (step < 0.0 ? -1.0 : 1.0) * factor * kTickSeconds;
}

int GcodePlayer::ClampLine(int line) const {
    return std::clamp(line, 0, std::max(lineCount - 1, 0));
}

int GcodePlayer::StepLine(int delta) {
    running = false;
    return ClampLine(currentLine + delta);
}
