/*
 * Keeps the alarm schedule and decides what happens when an alarm falls due. A replacement list is
 * filtered and sorted before it is swapped in under the lock, and the scheduler is then woken. A
 * pass takes the due alarms under the lock, marks their ids as fired, and carries them out after
 * the lock is released, through notifications and the audio queue. The fired ids are shared by all
 * of this: they keep an alarm from being taken twice and hide it from the look-ahead.
 */
#include "alarms/schedule.h"

#include <algorithm>
#include <unordered_set>

#include "alarms/timing.h"

namespace noorvia {

std::size_t setSchedule(ScheduleState& schedule, std::vector<Alarm> alarms, std::int64_t now) {
  // An alarm exactly STALE_ALARM_MS old is dropped too, since it must be strictly newer than the
  // limit.
  std::erase_if(alarms, [&](const Alarm& a) { return !(a.triggerAt > now - STALE_ALARM_MS); });
  std::stable_sort(alarms.begin(), alarms.end(),
                   [](const Alarm& a, const Alarm& b) { return a.triggerAt < b.triggerAt; });
  // Fired ids missing from the new list are forgotten, so the set cannot grow from one schedule to
  // the next. An id that stays keeps its mark, even if its alarm now has another time.
  std::unordered_set<std::int64_t> present;
  for (const auto& a : alarms)
    present.insert(a.id);

  // Copied under the lock and woken outside it: the copy keeps the sleep alive, and the woken
  // scheduler does not run into a lock still held here.
  std::shared_ptr<SchedulerSleep> sleep;
  std::size_t kept = 0;
  {
    std::lock_guard lock(schedule.mutex);
    schedule.alarms = std::move(alarms);
    std::erase_if(schedule.firedIds, [&](std::int64_t id) { return !present.contains(id); });
    kept = schedule.alarms.size();
    sleep = schedule.sleep;
  }
  if (sleep)
    sleep->wake();
  return kept;
}

// The list is sorted by triggerAt, so the first match is the earliest. An alarm due exactly at now
// is not returned; takeDueAlarms takes it instead.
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
    // Marked before the lateness check, so an alarm too late to show is also settled for good. Of
    // two due alarms with the same id, the second is skipped.
    schedule.firedIds.insert(a.id);
    const std::int64_t late = now - a.triggerAt;
    if (late > STALE_ALARM_MS)
      continue;
    // An adhan later than its own limit is still shown, but as a plain notification without sound.
    const bool adhan = a.kind == "adhan" && late <= ADHAN_LATE_LIMIT_MS;
    due.push_back({a, adhan ? AlarmAction::adhan : AlarmAction::notify});
  }
  return due;
}

void carryOutAlarms(const std::vector<DueAlarm>& due, host::AppHandle& app,
                    const AlarmContext& alarms) {
  for (const auto& [alarm, action] : due) {
    if (action == AlarmAction::notify) {
      app.notify(alarm.title, alarm.body);
      continue;
    }
    // Read for each adhan, so a change of preferences applies to the next one in the same pass.
    const Preferences prefs = alarms.preferences.get();
    // Queued first so that the sound starts while the notification travels.
    alarms.audioCommands.send(PlayCommand{.sound = alarm.sound,
                                          .volume = prefs.volume,
                                          .alarm = alarm,
                                          .raiseWindow = prefs.showWindowOnAdhan,
                                          .onResolved = {}});
    // Its stop button stops whatever adhan is sounding; the audio thread closes it once this
    // one's sound has ended.
    app.showNotice(
        host::Notice{.title = alarm.title,
                     .body = alarm.body,
                     .actions = {{std::string(STOP_ADHAN_ACTION), alarms.presence.stopLabel}},
                     .onAction =
                         [audio = alarms.audioCommands](const std::string& key) {
                           if (key == STOP_ADHAN_ACTION)
                             audio.send(StopCommand{});
                         },
                     .tag = adhanNoticeTag(alarm.id)});
  }
}

void runSchedulerPass(ScheduleState& schedule, host::AppHandle& app, const AlarmContext& alarms,
                      std::int64_t now) {
  carryOutAlarms(takeDueAlarms(schedule, now), app, alarms);
}

// With now at 1000 and a period of 30000, an alarm at 5000 gives 5000; one at 90000, or none,
// gives 31000.
std::int64_t nextWakeMillis(ScheduleState& schedule, std::int64_t now,
                            std::chrono::milliseconds period) {
  const std::int64_t periodEnd = now + period.count();
  const auto next = nextAlarm(schedule, now);
  return next ? std::min(next->triggerAt, periodEnd) : periodEnd;
}

} // namespace noorvia
