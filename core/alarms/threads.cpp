#include "alarms/threads.h"

#include <cstdio>
#include <optional>
#include <pthread.h>
#include <system_error>
#include <thread>

#include "alarms/adhan_playback.h"
#include "alarms/schedule.h"

namespace noorvia {
namespace {

void reportAudioError(const std::string& cause) {
  // One write, so that lines from other threads cannot interleave with it.
  const std::string line = "adhan audio error: " + cause + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

template <typename Body> std::expected<void, std::string> spawnNamed(const char* name, Body body) {
  try {
    std::thread([name, body = std::move(body)]() mutable {
      pthread_setname_np(pthread_self(), name);
      body();
    }).detach();
    return {};
  } catch (const std::system_error& e) {
    return std::unexpected(std::string(e.what()));
  }
}

} // namespace

void runAudioLoop(AudioReceiver& commands, host::AppHandle& app, std::atomic<bool>& adhanPlaying,
                  const AudioClock& clock) {
  std::optional<PlayCommand> pending;
  for (;;) {
    PlayCommand play;
    if (pending) {
      play = std::move(*pending);
      pending.reset();
    } else {
      auto received = commands.receive();
      if (!received)
        return;
      auto* asPlay = std::get_if<PlayCommand>(&*received);
      if (!asPlay)
        continue; // Stop while idle
      play = std::move(*asPlay);
    }

    auto playback = AdhanPlayback::start(play.path, play.volume);
    if (!playback) {
      reportAudioError(playback.error());
      continue;
    }
    adhanPlaying.store(true);
    app.emit("adhan-state", "true");

    const auto startedAt = clock.monotonicNow();
    for (;;) {
      // Wakes at once on a command, so Stop is not held up by the poll period.
      auto received = commands.receiveUntil(std::chrono::steady_clock::now() + PLAYBACK_POLL);
      if (received) {
        if (auto* next = std::get_if<PlayCommand>(&*received))
          pending = std::move(*next);
        break;
      }
      if (received.error() == ReceiveError::Closed) {
        playback->stop();
        adhanPlaying.store(false);
        return;
      }
      auto progress = playback->poll();
      if (!progress) {
        reportAudioError(progress.error());
        break;
      }
      if (*progress == AdhanPlayback::Progress::Finished)
        break;
      if (clock.monotonicNow() - startedAt > clock.maxPlayback)
        break;
    }

    playback->stop();
    adhanPlaying.store(false);
    app.emit("adhan-state", "false");
    app.setAlwaysOnTop(false);
    playback = std::unexpected(std::string()); // releases the pipeline and the device
  }
}

std::expected<void, std::string> startAudioThread(AudioReceiver commands,
                                                  std::shared_ptr<host::AppHandle> app,
                                                  std::shared_ptr<std::atomic<bool>> adhanPlaying,
                                                  AudioClock clock) {
  return spawnNamed(
      "adhan-audio",
      [commands = std::move(commands), app = std::move(app), adhanPlaying = std::move(adhanPlaying),
       clock = std::move(clock)]() mutable { runAudioLoop(commands, *app, *adhanPlaying, clock); });
}

std::expected<void, std::string> startSchedulerThread(std::shared_ptr<host::AppHandle> app,
                                                      std::shared_ptr<ScheduleState> schedule,
                                                      std::shared_ptr<const AppState> state,
                                                      SchedulerClock clock) {
  return spawnNamed("adhan-scheduler", [app = std::move(app), schedule = std::move(schedule),
                                        state = std::move(state), clock = std::move(clock)] {
    for (;;) {
      runSchedulerPass(*schedule, *app, *state, clock.nowMillis());
      std::this_thread::sleep_for(clock.period);
    }
  });
}

} // namespace noorvia
