/*
 * Runs two detached threads: one passes over the schedule and sleeps until the next wake, the
 * other takes commands from a queue and carries one playback at a time from start to cleanup. They
 * share the AlarmContext, which holds the schedule behind its mutex, a sender for the queue and
 * the atomic `adhanPlaying`. A playback starts in startPlay, is polled between waits on the queue,
 * and goes through the same cleanup whether it finished, failed, ran too long or was interrupted.
 */
#include "alarms/threads.h"

#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>

#include "alarms/adhan_playback.h"
#include "alarms/alarm_json.h"
#include "alarms/schedule.h"
#include "alarms/sound_path.h"
#include "common/bridge_contract.generated.h"
#include "common/thread_name.h"

namespace noorvia {
namespace {

void reportAudioError(const std::string& cause) {
  // One write, so that lines from other threads cannot interleave with it.
  const std::string line = "adhan audio error: " + cause + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The lambda keeps the `name` pointer, not a copy of the text, so it must outlive the start, as a
// string literal does. A thread that cannot be created arrives as std::system_error and becomes
// the error text.
template <typename Body> std::expected<void, std::string> spawnNamed(const char* name, Body body) {
  try {
    std::thread([name, body = std::move(body)]() mutable {
      nameThisThread(name);
      body();
    }).detach();
    return {};
  } catch (const std::system_error& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::string describeSound(const std::optional<std::string>& sound) {
  return sound ? "\"" + *sound + "\"" : std::string("the default sound");
}

// Resolves, starts and announces one playback. The "adhan" event and the window come only
// after the sound has started, so that a failed start leaves the window and the overlay alone.
std::optional<AdhanPlayback> startPlay(PlayCommand& play, host::AppHandle& app,
                                       std::atomic<bool>& adhanPlaying,
                                       const std::optional<std::filesystem::path>& resourceDir) {
  const auto path = resolveSoundPath(resourceDir, play.sound);
  // Answered before the playback is started: true means that a file was found, the fallback
  // included, not that it will play.
  if (play.onResolved)
    play.onResolved(path.has_value());
  if (!path) {
    reportAudioError("no sound file for " + describeSound(play.sound));
    return std::nullopt;
  }
  auto playback = AdhanPlayback::start(path->string(), play.volume);
  if (!playback) {
    reportAudioError(playback.error());
    return std::nullopt;
  }
  // Stored before the window is raised, because the release_always_on_top command lowers the
  // window when it reads false here.
  adhanPlaying.store(true);
  if (play.alarm)
    app.emit(contract::event::ADHAN, writeAlarm(*play.alarm));
  app.emit(contract::event::ADHAN_STATE, "true");
  app.showTrayEntry(std::string(STOP_ADHAN_ENTRY), true);
  if (play.raiseWindow) {
    app.showMainWindow();
    app.setAlwaysOnTop(true);
  }
  return std::move(*playback);
}

} // namespace

void runAudioLoop(AudioReceiver& commands, host::AppHandle& app, std::atomic<bool>& adhanPlaying,
                  const std::optional<std::filesystem::path>& resourceDir, const AudioClock& clock,
                  const AdhanPresence& presence, const std::function<void()>& requestStop) {
  // The play command that cut the previous playback short. It is taken ahead of the queue, so it
  // runs before commands that arrived after it.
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

    auto playback = startPlay(play, app, adhanPlaying, resourceDir);
    if (!playback)
      continue;
    const std::optional<Alarm> alarm = play.alarm;
    if (alarm && requestStop)
      app.showMediaPlayer({.identity = presence.playerIdentity,
                           .desktopEntry = presence.desktopEntry,
                           .title = alarm->name.value_or(alarm->title)},
                          requestStop);

    // The injectable clock measures only the length limit; the waits on the queue below run on the
    // real steady clock.
    const auto startedAt = clock.monotonicNow();
    for (;;) {
      // Wakes at once on a command, so Stop is not held up by the poll period.
      auto received = commands.receiveUntil(std::chrono::steady_clock::now() + PLAYBACK_POLL);
      if (received) {
        // A Stop is no PlayCommand: it leaves `pending` empty and ends the playback, and the outer
        // loop then waits on the queue again.
        if (auto* next = std::get_if<PlayCommand>(&*received)) {
          // A preview never cuts an alarm's adhan (it is dropped, and answered as played); an
          // alarm's adhan replaces whatever plays.
          if (alarm && !next->alarm)
            continue;
          pending = std::move(*next);
        }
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
      // Only a longer time counts: with the default limit of 600 s and waits of 250 ms, an endless
      // recording is cut at the first check past 600 s.
      if (clock.monotonicNow() - startedAt > clock.maxPlayback)
        break;
    }

    // This cleanup also runs when a new command waits in `pending`, so the page hears "false"
    // before the "true" of the next playback.
    playback->stop();
    // Cleared before the page hears of the end, so that a release_always_on_top sent in answer is
    // not held back by this playback.
    adhanPlaying.store(false);
    app.emit(contract::event::ADHAN_STATE, "false");
    app.showTrayEntry(std::string(STOP_ADHAN_ENTRY), false);
    app.setAlwaysOnTop(false);
    if (alarm) {
      app.closeNotice(adhanNoticeTag(alarm->id));
      if (requestStop)
        app.hideMediaPlayer();
    }
    playback.reset(); // releases the pipeline and the device
  }
}

void runSchedulerLoop(ScheduleState& schedule, host::AppHandle& app, const AlarmContext& alarms,
                      const SchedulerClock& clock, SchedulerSleep& sleep) {
  do {
    // One reading serves both the pass and the next deadline, so an alarm that falls due while the
    // pass runs is not lost between two readings.
    const std::int64_t now = clock.nowMillis();
    runSchedulerPass(schedule, app, alarms, now);
    if (sleep.sleepUntil(nextWakeMillis(schedule, now, clock.period)) == Wake::Stop)
      return;
  } while (true);
}

std::expected<void, std::string> startAudioThread(AudioReceiver commands,
                                                  std::shared_ptr<host::AppHandle> app,
                                                  std::shared_ptr<AlarmContext> alarms,
                                                  AudioClock clock) {
  return spawnNamed("adhan-audio",
                    [commands = std::move(commands), app = std::move(app),
                     alarms = std::move(alarms), clock = std::move(clock)]() mutable {
                      // The media player's Stop goes through the queue like any other; it holds no
                      // sender of its own, so that the queue still closes once the context's sender
                      // is gone.
                      auto requestStop = [weak = std::weak_ptr<AlarmContext>(alarms)] {
                        if (auto context = weak.lock())
                          context->audioCommands.send(StopCommand{});
                      };
                      runAudioLoop(commands, *app, *alarms->adhanPlaying, alarms->resourceDir,
                                   clock, alarms->presence, requestStop);
                    });
}

std::expected<void, std::string> startSchedulerThread(std::shared_ptr<host::AppHandle> app,
                                                      std::shared_ptr<const AlarmContext> alarms,
                                                      SchedulerClock clock,
                                                      std::shared_ptr<SchedulerSleep> sleep) {
  if (!sleep)
    sleep = makeWallClockSleep();
  {
    // Published before the thread starts, so that a change of the schedule can reach its wake(). A
    // wake that comes before the first sleep ends that sleep.
    std::lock_guard lock(alarms->schedule->mutex);
    alarms->schedule->sleep = sleep;
  }
  return spawnNamed("adhan-scheduler", [app = std::move(app), alarms = std::move(alarms),
                                        clock = std::move(clock), sleep = std::move(sleep)] {
    runSchedulerLoop(*alarms->schedule, *app, *alarms, clock, *sleep);
  });
}

} // namespace noorvia
