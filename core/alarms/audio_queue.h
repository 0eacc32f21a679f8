#pragma once
// The audio thread's commands and the channel that carries them.
#include <functional>
#include <optional>
#include <string>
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

using AudioSender = Sender<AudioCommand>;
using AudioReceiver = Receiver<AudioCommand>;

inline std::pair<AudioSender, AudioReceiver> makeAudioQueue() {
  return makeChannel<AudioCommand>();
}

} // namespace noorvia
