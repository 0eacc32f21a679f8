#pragma once
// The two worker threads. Both run for the life of the process and are never joined;
// each returns an error only when the thread cannot be created.
#include <atomic>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "alarms/audio_queue.h"
#include "alarms/schedule_state.h"
#include "alarms/scheduler_sleep.h"
#include "alarms/timing.h"
#include "app_state.h"
#include "host/app_handle.h"

namespace noorvia {

// "adhan-audio": plays what arrives on the queue, resolving sound references against
// `resourceDir`; ends when every sender is gone.
std::expected<void, std::string> startAudioThread(AudioReceiver commands,
                                                  std::shared_ptr<host::AppHandle> app,
                                                  std::shared_ptr<std::atomic<bool>> adhanPlaying,
                                                  std::optional<std::filesystem::path> resourceDir,
                                                  AudioClock clock = {});

// "adhan-scheduler": a pass over `schedule` at once, then one whenever an alarm falls due,
// the period has passed, the wall clock was set, the machine resumed or the schedule changed.
// Preferences and the audio queue are taken from `state`.
std::expected<void, std::string> startSchedulerThread(std::shared_ptr<host::AppHandle> app,
                                                      std::shared_ptr<ScheduleState> schedule,
                                                      std::shared_ptr<const AppState> state,
                                                      SchedulerClock clock = {},
                                                      std::shared_ptr<SchedulerSleep> sleep = {});

// The thread bodies, exposed so that tests can run them on a thread they join.
void runAudioLoop(AudioReceiver& commands, host::AppHandle& app, std::atomic<bool>& adhanPlaying,
                  const std::optional<std::filesystem::path>& resourceDir,
                  const AudioClock& clock);
// Passes and sleeps until the sleep refuses.
void runSchedulerLoop(ScheduleState& schedule, host::AppHandle& app, const AppState& state,
                      const SchedulerClock& clock, SchedulerSleep& sleep);

} // namespace noorvia
