/*
 * Carries audio commands from any number of senders to one receiver through a shared block that
 * both ends keep alive. Its mutex guards the pending commands, the sender count and the receiver
 * flag, and senders signal the receiver after releasing it. The sender count reaching zero is what
 * closes the queue; once the receiver is gone, later sends do nothing.
 */
#include "alarms/audio_queue.h"

namespace noorvia {

AudioSender::AudioSender(std::shared_ptr<detail::AudioQueueShared> shared)
    : shared_(std::move(shared)) {
  if (shared_) {
    std::lock_guard lock(shared_->mutex);
    ++shared_->senders;
  }
}

AudioSender::AudioSender(const AudioSender& other) : AudioSender(other.shared_) {}

AudioSender::AudioSender(AudioSender&& other) noexcept : shared_(std::move(other.shared_)) {}

// The by-value parameter already holds its own count, which moves over with the pointer, so
// assigning a sender to itself cannot bring the count to zero midway.
AudioSender& AudioSender::operator=(AudioSender other) noexcept {
  release();
  shared_ = std::move(other.shared_);
  return *this;
}

AudioSender::~AudioSender() {
  release();
}

void AudioSender::release() noexcept {
  if (!shared_)
    return;
  {
    std::lock_guard lock(shared_->mutex);
    --shared_->senders;
  }
  // The receiver may be waiting to learn that the queue is closed.
  shared_->arrived.notify_one();
  shared_.reset();
}

void AudioSender::send(AudioCommand command) const {
  if (!shared_)
    return;
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->receiverAlive)
      return;
    shared_->pending.push_back(std::move(command));
  }
  shared_->arrived.notify_one();
}

AudioReceiver::AudioReceiver(std::shared_ptr<detail::AudioQueueShared> shared)
    : shared_(std::move(shared)) {}

AudioReceiver::~AudioReceiver() {
  if (!shared_)
    return;
  std::lock_guard lock(shared_->mutex);
  shared_->receiverAlive = false;
  shared_->pending.clear();
}

std::expected<AudioCommand, ReceiveError> AudioReceiver::receive() {
  return receiveUntil(std::chrono::steady_clock::time_point::max());
}

std::expected<AudioCommand, ReceiveError>
AudioReceiver::receiveUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(shared_->mutex);
  auto ready = [&] { return !shared_->pending.empty() || shared_->senders == 0; };
  // The largest deadline means no deadline at all, so receive() never returns TimedOut.
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    shared_->arrived.wait(lock, ready);
  } else if (!shared_->arrived.wait_until(lock, deadline, ready)) {
    return std::unexpected(ReceiveError::TimedOut);
  }
  // Looked at before closing: commands queued before the last sender left are still handed out,
  // and Closed follows only when none remain.
  if (shared_->pending.empty())
    return std::unexpected(ReceiveError::Closed);
  AudioCommand command = std::move(shared_->pending.front());
  shared_->pending.pop_front();
  return command;
}

std::pair<AudioSender, AudioReceiver> makeAudioQueue() {
  auto shared = std::make_shared<detail::AudioQueueShared>();
  return {AudioSender(shared), AudioReceiver(shared)};
}

} // namespace noorvia
