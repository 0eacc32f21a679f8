#pragma once
// The two worker threads. Both run for the life of the process and are never joined;
// each returns an error only when the thread cannot be created.
#include <atomic>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "alarms/alarm_context.h"
#include "alarms/audio_queue.h"
#include "alarms/schedule_state.h"
#include "alarms/scheduler_sleep.h"
#include "alarms/timing.h"
#include "host/app_handle.h"

namespace noorvia {

// "adhan-audio": plays what arrives on the queue, resolving sound references against the
// context's resource folder and keeping its `adhanPlaying`; ends when every sender is gone.
// Any thread.
std::expected<void, std::string> startAudioThread(AudioReceiver commands,
                                                  std::shared_ptr<host::AppHandle> app,
                                                  std::shared_ptr<AlarmContext> alarms,
                                                  AudioClock clock = {});

// "adhan-scheduler": a pass over `schedule` at once, then one whenever an alarm falls due,
// the period has passed, the wall clock was set, the machine resumed or the schedule changed.
// The schedule, preferences and audio queue are the context's. Any thread.
std::expected<void, std::string> startSchedulerThread(std::shared_ptr<host::AppHandle> app,
                                                      std::shared_ptr<const AlarmContext> alarms,
                                                      SchedulerClock clock = {},
                                                      std::shared_ptr<SchedulerSleep> sleep = {});

// The thread bodies, exposed so that tests can run them on a thread they join.
// While an alarm's adhan plays, a media player whose Stop calls `requestStop` (none without it);
// once its sound ends, its notice is closed.
void runAudioLoop(AudioReceiver& commands, host::AppHandle& app, std::atomic<bool>& adhanPlaying,
                  const std::optional<std::filesystem::path>& resourceDir, const AudioClock& clock,
                  const AdhanPresence& presence = {},
                  const std::function<void()>& requestStop = {});
// Passes and sleeps until the sleep refuses.
void runSchedulerLoop(ScheduleState& schedule, host::AppHandle& app, const AlarmContext& alarms,
                      const SchedulerClock& clock, SchedulerSleep& sleep);

} // namespace noorvia
