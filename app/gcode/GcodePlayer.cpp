// The player's arithmetic.
#include "app/gcode/GcodePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double SpeedFactor(int position) {
    return std::pow(10.0, (position - kSpeedMaximum / 2) / 10.0);
}

std::string SpeedLabel(double factor) {
    if (factor > 99.0)
        return "x 100";
    char text[32];
    if (factor > 0.03 && factor < 0.1)
        std::snprintf(text, sizeof text, "x %.1g", factor);
    else
        std::snprintf(text, sizeof text, "x %.2g", factor);
    return text;
}

void GcodePlayer::Tick() {
    time += step;
    if (time < 0.0) {
        time = 0.0;
        running = false;
    }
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
    step = (step < 0.0 ? -1.0 : 1.0) * factor * kTickSeconds;
}

int GcodePlayer::ClampLine(int line) const {
    return std::clamp(line, 0, std::max(lineCount - 1, 0));
}

int GcodePlayer::StepLine(int delta) {
    running = false;
    return ClampLine(currentLine + delta);
}
