#pragma once
// Clocks and periods of both threads. The program uses the defaults; tests inject
// their own clocks and shorter periods so that nothing sleeps for real minutes. Any thread.
#include <chrono>
#include <cstdint>
#include <functional>

namespace noorvia {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds SCHEDULER_PERIOD = 5s;
inline constexpr std::int64_t STALE_ALARM_MS = 1'800'000;
inline constexpr std::int64_t ADHAN_LATE_LIMIT_MS = 180'000;
inline constexpr std::chrono::milliseconds PLAYBACK_POLL = 250ms;
inline constexpr std::chrono::milliseconds MAX_PLAYBACK = 600s;

// Wall-clock milliseconds since the Unix epoch; 0 for a clock set before 1970.
std::int64_t systemNowMillis();

struct SchedulerClock {
  std::function<std::int64_t()> nowMillis = systemNowMillis;
  std::chrono::milliseconds period = SCHEDULER_PERIOD;
};

struct AudioClock {
  std::function<std::chrono::steady_clock::time_point()> monotonicNow = [] {
    return std::chrono::steady_clock::now();
  };
  std::chrono::milliseconds maxPlayback = MAX_PLAYBACK;
};

} // namespace noorvia
