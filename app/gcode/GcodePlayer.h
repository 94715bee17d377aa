// The arithmetic of the G-code view's player, without widgets: the speed factor and its label,
// the timer ticks, play and play backward, and the line that a step or a scroll reaches.
#pragma once

#include <string>

// The speed track bar runs from 0 to kSpeedMaximum; its middle is real time.
inline constexpr int kSpeedMaximum = 40;
// Seconds of machine time per timer tick at real time: the tick's own period.
inline constexpr double kTickSeconds = 0.05;
inline constexpr int kTickMilliseconds = 50;

// 10 to the power (position - maximum / 2) / 10: 0.01 at 0, 1 at 20, 100 at 40.
double SpeedFactor(int position);
// "x 100" above 99, "x %.1g" between 0.03 and 0.1 (both excluded), else "x %.2g".
std::string SpeedLabel(double factor);

struct GcodePlayer {
    int currentLine = 0;
    int lineCount = 100;
    double time = 0.0;
    double step = kTickSeconds; // its sign is the direction
    double totalTime = 100.0;   // -1 without a program
    bool running = false;

    // One timer tick: the time moves by the step and stops at either end.
    void Tick();
    // Forward from the start when the time stands at the end.
    void Play();
    // Backward from the end when the time stands at the start.
    void PlayBackward();
    // The speed of the track bar's position, in the current direction.
    void SetSpeed(int position);
    // The line `delta` lines from the current one, kept within the program's lines (0 without
    // lines); stops the player.
    int StepLine(int delta);
    // The line within the program's lines.
    int ClampLine(int line) const;
};
