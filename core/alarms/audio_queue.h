#pragma once
// The audio thread's commands and the channel that carries them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "alarms/schedule_state.h"
#include "common/channel.h"

namespace noorvia {

// The sound is named by its reference and resolved on the audio thread, so that no other
// thread (least of all the event loop) waits on the file system.
struct PlayCommand {
  std::optional<std::string> sound;
  float volume = 0.0f;
  // The alarm this adhan belongs to; none for a preview. Announced only once the sound plays.
  std::optional<Alarm> alarm;
  // Bring the main window to the front, above others, once the sound plays.
  bool raiseWindow = false;
  // Told on the audio thread whether a file was found for `sound`.
  std::function<void(bool found)> onResolved;
};
struct StopCommand {};
using AudioCommand = std::variant<PlayCommand, StopCommand>;

// The tray's entry that stops the adhan; shown only while one plays.
inline constexpr std::string_view STOP_ADHAN_ENTRY = "stop";

// The key of the adhan notification's stop button, and the tag naming one alarm's notice.
inline constexpr std::string_view STOP_ADHAN_ACTION = "stop-adhan";
inline std::string adhanNoticeTag(std::int64_t alarmId) {
  return "adhan:" + std::to_string(alarmId);
}

using AudioSender = Sender<AudioCommand>;
using AudioReceiver = Receiver<AudioCommand>;

inline std::pair<AudioSender, AudioReceiver> makeAudioQueue() {
  return makeChannel<AudioCommand>();
}

} // namespace noorvia
