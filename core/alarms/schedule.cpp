#include "alarms/schedule.h"

#include <algorithm>
#include <unordered_set>

#include "alarms/alarm_json.h"
#include "alarms/sound_path.h"
#include "alarms/timing.h"

namespace noorvia {

std::size_t setSchedule(ScheduleState& schedule, std::vector<Alarm> alarms, std::int64_t now) {
  std::erase_if(alarms, [&](const Alarm& a) { return !(a.triggerAt > now - STALE_ALARM_MS); });
  std::stable_sort(alarms.begin(), alarms.end(),
                   [](const Alarm& a, const Alarm& b) { return a.triggerAt < b.triggerAt; });
  std::unordered_set<std::int64_t> present;
  for (const auto& a : alarms)
    present.insert(a.id);

  std::lock_guard lock(schedule.mutex);
  schedule.alarms = std::move(alarms);
  std::erase_if(schedule.firedIds, [&](std::int64_t id) { return !present.contains(id); });
  return schedule.alarms.size();
}

std::optional<Alarm> nextAlarm(ScheduleState& schedule, std::int64_t now) {
  std::lock_guard lock(schedule.mutex);
  for (const auto& a : schedule.alarms)
    if (a.triggerAt > now && !schedule.firedIds.contains(a.id))
      return a;
  return std::nullopt;
}

std::vector<DueAlarm> takeDueAlarms(ScheduleState& schedule, std::int64_t now) {
  std::vector<DueAlarm> due;
  std::lock_guard lock(schedule.mutex);
  for (const auto& a : schedule.alarms) {
    if (a.triggerAt > now || schedule.firedIds.contains(a.id))
      continue;
    schedule.firedIds.insert(a.id);
    const std::int64_t late = now - a.triggerAt;
    if (late > STALE_ALARM_MS)
      continue;
    const bool adhan = a.kind == "adhan" && late <= ADHAN_LATE_LIMIT_MS;
    due.push_back({a, adhan ? AlarmAction::adhan : AlarmAction::notify});
  }
  return due;
}

void carryOutAlarms(const std::vector<DueAlarm>& due, host::AppHandle& app, const AppState& state) {
  for (const auto& [alarm, action] : due) {
    if (action == AlarmAction::notify) {
      app.notify(alarm.title, alarm.body);
      continue;
    }
    const Preferences prefs = state.preferences.get();
    // Without any sound file the alarm still notifies, emits and raises the window.
    if (auto path = resolveSoundPath(state.resourceDir, alarm.sound))
      state.audioCommands.send(PlayCommand{path->string(), prefs.volume});
    app.notify(alarm.title, alarm.body);
    app.emit("adhan", writeAlarm(alarm));
    if (prefs.showWindowOnAdhan) {
      app.showMainWindow();
      app.setAlwaysOnTop(true);
    }
  }
}

void runSchedulerPass(ScheduleState& schedule, host::AppHandle& app, const AppState& state,
                      std::int64_t now) {
  carryOutAlarms(takeDueAlarms(schedule, now), app, state);
}

} // namespace noorvia
