#pragma once
// What the alarm commands, the scheduler and the audio thread share. Built once at start-up;
// every member may be used from any thread.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "alarms/audio_queue.h"
#include "alarms/schedule_state.h"

namespace noorvia {

struct Preferences {
  float volume = 0.9f; // stored as received; clamped when a playback starts
  bool showWindowOnAdhan = true;
};

// Preferences under a mutex of their own, held only for a copy or a replacement.
class SharedPreferences {
public:
  Preferences get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(Preferences value) {
    std::lock_guard lock(mutex_);
    value_ = value;
  }

private:
  mutable std::mutex mutex_;
  Preferences value_;
};

// How a sounding adhan shows itself outside the window: a stop button on its notification and
// a media player on the session bus. Set once at start-up; empty in tests that need neither.
struct AdhanPresence {
  std::string stopLabel;      // the notification's button
  std::string playerIdentity; // the program's name
  std::string desktopEntry;
};

struct AlarmContext {
  AudioSender audioCommands;
  // Written by the audio thread only.
  std::shared_ptr<std::atomic<bool>> adhanPlaying = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<ScheduleState> schedule = std::make_shared<ScheduleState>();
  SharedPreferences preferences;
  AdhanPresence presence;
  // Where the built-in recordings are; none when it could not be found.
  std::optional<std::filesystem::path> resourceDir;
};

} // namespace noorvia
