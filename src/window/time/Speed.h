#pragma once
// The speeds of the animation. A tick is always one step of the nominal
// 5 ms, whatever the speed: slow motion lengthens the timer's interval,
// fast motion makes several ticks at each timeout.
#include <QString>

#include "scene/SceneMeasures.h"

struct TSpeed {
  const char* Caption;  // in the menu and the window: "1/4×"
  const char* Value;    // on the command line: "0.25"
  int IntervalMs;       // the timer's interval
  int TicksPerInterval;
};

inline constexpr TSpeed Speeds[] = {{"1/10×", "0.1", 50, 1}, {"1/4×", "0.25", 20, 1}, {"1/2×", "0.5", 10, 1},
                                    {"1×", "1", 5, 1},       {"2×", "2", 5, 2},       {"4×", "4", 5, 4}};
inline constexpr int SpeedCount = int(sizeof Speeds / sizeof Speeds[0]);
inline constexpr int NormalSpeed = 3;  // 1×, at start

// The nominal interval of one tick, and the Dt of every step in seconds:
// the scene's step of 5 ms.
inline constexpr int TickMs = StepMilliseconds;
inline constexpr double TickSeconds = StepSeconds;

// The index of the speed Text gives ("0.25", "0,25", "1/4", "1/4×"), or -1.
int SpeedIndexOf(const QString& Text);
// The speeds as the command line takes them: "0.1, 0.25, 0.5, 1, 2, 4".
QString SpeedValues();
