#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "alarms/scheduler_sleep.h"

namespace noorvia {

struct Alarm {
  std::int64_t id = 0;
  std::int64_t triggerAt = 0; // ms since the Unix epoch, wall clock
  std::string kind;
  std::optional<std::string> event;
  std::string title;
  std::string body;
  std::optional<std::string> sound;
  std::optional<std::string> url;
  // What a media player shows while this alarm's adhan plays (the prayer's name); the title
  // when absent.
  std::optional<std::string> name;

  bool operator==(const Alarm&) const = default;
};

// Shared between the command handlers and the scheduler thread; lock `mutex` only
// to copy or update, never across a notification, event, window or audio call.
struct ScheduleState {
  std::mutex mutex;
  std::vector<Alarm> alarms; // sorted by triggerAt, ties in received order
  std::unordered_set<std::int64_t> firedIds;
  // The scheduler's sleep, woken when the schedule is replaced; none before it starts.
  std::shared_ptr<SchedulerSleep> sleep;
};

} // namespace noorvia
