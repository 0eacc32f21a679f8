#pragma once
// The audio thread's command queue: unbounded, many senders, one receiver.
// Sending never blocks; the receiver learns when every sender is gone.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <utility>
#include <variant>

#include "alarms/schedule_state.h"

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

enum class ReceiveError { TimedOut, Closed };

namespace detail {
struct AudioQueueShared {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<AudioCommand> pending;
  std::size_t senders = 0;
  bool receiverAlive = true;
};
} // namespace detail

class AudioSender {
public:
  AudioSender() = default; // unconnected: every send is dropped
  explicit AudioSender(std::shared_ptr<detail::AudioQueueShared> shared);
  AudioSender(const AudioSender& other);
  AudioSender(AudioSender&& other) noexcept;
  AudioSender& operator=(AudioSender other) noexcept;
  ~AudioSender();

  // Dropped silently when the receiver is gone.
  void send(AudioCommand command) const;

private:
  void release() noexcept;
  std::shared_ptr<detail::AudioQueueShared> shared_;
};

class AudioReceiver {
public:
  explicit AudioReceiver(std::shared_ptr<detail::AudioQueueShared> shared);
  AudioReceiver(AudioReceiver&&) noexcept = default;
  AudioReceiver& operator=(AudioReceiver&&) noexcept = default;
  AudioReceiver(const AudioReceiver&) = delete;
  AudioReceiver& operator=(const AudioReceiver&) = delete;
  ~AudioReceiver();

  // Waits without limit; Closed once the queue is empty and every sender is gone.
  std::expected<AudioCommand, ReceiveError> receive();
  // Returns as soon as a command arrives, or at the deadline.
  std::expected<AudioCommand, ReceiveError>
  receiveUntil(std::chrono::steady_clock::time_point deadline);

private:
  std::shared_ptr<detail::AudioQueueShared> shared_;
};

std::pair<AudioSender, AudioReceiver> makeAudioQueue();

} // namespace noorvia
