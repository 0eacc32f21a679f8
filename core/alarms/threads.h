#pragma once
// The two worker threads. Both run for the life of the process and are never joined;
// each returns an error only when the thread cannot be created.
#include <atomic>
#include <expected>
#include <memory>
#include <string>

#include "alarms/audio_queue.h"
#include "alarms/schedule_state.h"
#include "alarms/timing.h"
#include "app_state.h"
#include "host/app_handle.h"

namespace noorvia {

// "adhan-audio": plays what arrives on the queue; ends when every sender is gone.
std::expected<void, std::string> startAudioThread(AudioReceiver commands,
                                                  std::shared_ptr<host::AppHandle> app,
                                                  std::shared_ptr<std::atomic<bool>> adhanPlaying,
                                                  AudioClock clock = {});

// "adhan-scheduler": a pass over `schedule` at once, then one every clock.period.
// Preferences, the audio queue and the resource folder are taken from `state`.
std::expected<void, std::string> startSchedulerThread(std::shared_ptr<host::AppHandle> app,
                                                      std::shared_ptr<ScheduleState> schedule,
                                                      std::shared_ptr<const AppState> state,
                                                      SchedulerClock clock = {});

// The thread bodies, exposed so that tests can run them on a thread they join.
void runAudioLoop(AudioReceiver& commands, host::AppHandle& app, std::atomic<bool>& adhanPlaying,
                  const AudioClock& clock);

} // namespace noorvia
