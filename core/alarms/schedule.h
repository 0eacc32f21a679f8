#pragma once
// The schedule operations: replacing it, looking ahead, and one scheduler pass. Each takes the
// schedule's lock itself: any thread (the commands call them on the event loop, the
// scheduler on its own thread).
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "alarms/alarm_context.h"
#include "alarms/schedule_state.h"
#include "host/app_handle.h"

namespace noorvia {

enum class AlarmAction { adhan, notify };

struct DueAlarm {
  Alarm alarm;
  AlarmAction action;
};

// Drops alarms more than STALE_ALARM_MS old, stable-sorts the rest by triggerAt and keeps
// only the fired ids still present, so a re-sent schedule does not fire twice. Wakes the
// scheduler so that the new schedule is looked at at once.
std::size_t setSchedule(ScheduleState& schedule, std::vector<Alarm> alarms, std::int64_t now);

// The first alarm strictly after now that has not been taken up.
std::optional<Alarm> nextAlarm(ScheduleState& schedule, std::int64_t now);

// Marks every due alarm as taken up and decides what to do with it; the only part of a
// pass that holds the schedule lock. Alarms too late to show are left out of the result.
std::vector<DueAlarm> takeDueAlarms(ScheduleState& schedule, std::int64_t now);

// Carries out the decided actions in order, with no lock held. An adhan's notification is
// shown at once; its sound, "adhan" event and window are the audio thread's, once the sound plays.
void carryOutAlarms(const std::vector<DueAlarm>& due, host::AppHandle& app,
                    const AlarmContext& alarms);

void runSchedulerPass(ScheduleState& schedule, host::AppHandle& app, const AlarmContext& alarms,
                      std::int64_t now);

// When the scheduler should look again after a pass at `now`: the next alarm's instant,
// but no later than one period.
std::int64_t nextWakeMillis(ScheduleState& schedule, std::int64_t now,
                            std::chrono::milliseconds period);

} // namespace noorvia
