#pragma once
// What the scheduler thread sleeps on between passes. The real one wakes on the wall clock,
// so an alarm fires on its second, and also when the clock is set or the machine resumes;
// tests inject their own together with their own clock.
#include <cstdint>
#include <memory>

namespace noorvia {

// Why a sleep ended. The scheduler treats every reason but Stop alike; the reason is there
// for the tests, which must tell a deadline from a clock that someone else set meanwhile.
enum class Wake { Deadline, Woken, ClockSet, Resumed, Stop };

class SchedulerSleep {
public:
  virtual ~SchedulerSleep() = default;
  // Returns once the wall clock reaches `deadlineMillis` (ms since the Unix epoch), or sooner:
  // when the wall clock is set, on resume from suspend, or after wake(). Returning early is
  // harmless, since a pass that finds nothing due does nothing. Stop: never sleep again.
  // The scheduler thread only.
  virtual Wake sleepUntil(std::int64_t deadlineMillis) = 0;
  // From any thread. Ends the current sleep, or the next one if none is under way.
  virtual void wake() = 0;
};

// timerfd on CLOCK_REALTIME with cancel-on-set, an eventfd for wake(), and logind's
// PrepareForSleep on the system bus when there is one (connected in the background from the first
// sleep on).
std::unique_ptr<SchedulerSleep> makeWallClockSleep();

} // namespace noorvia
