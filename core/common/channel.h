#pragma once
// An unbounded channel: many senders, one receiver. Sending never blocks; the receiver
// learns when every sender is gone. Senders may be used from any thread; the receiver
// from one thread at a time.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <utility>

namespace noorvia {

enum class ReceiveError { TimedOut, Closed };

namespace detail {
template <class T> struct ChannelShared {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<T> pending;
  std::size_t senders = 0;
  bool receiverAlive = true;
};
} // namespace detail

template <class T> class Sender {
public:
  Sender() = default; // unconnected: every send is dropped
  explicit Sender(std::shared_ptr<detail::ChannelShared<T>> shared) : shared_(std::move(shared)) {
    if (shared_) {
      std::lock_guard lock(shared_->mutex);
      ++shared_->senders;
    }
  }
  Sender(const Sender& other) : Sender(other.shared_) {}
  Sender(Sender&& other) noexcept : shared_(std::move(other.shared_)) {}
  Sender& operator=(Sender other) noexcept {
    release();
    shared_ = std::move(other.shared_);
    return *this;
  }
  ~Sender() { release(); }

  // Dropped silently when the receiver is gone.
  void send(T value) const {
    if (!shared_)
      return;
    {
      std::lock_guard lock(shared_->mutex);
      if (!shared_->receiverAlive)
        return;
      shared_->pending.push_back(std::move(value));
    }
    shared_->arrived.notify_one();
  }

private:
  void release() noexcept {
    if (!shared_)
      return;
    {
      std::lock_guard lock(shared_->mutex);
      --shared_->senders;
    }
    // The receiver may be waiting to learn that the channel is closed.
    shared_->arrived.notify_one();
    shared_.reset();
  }

  std::shared_ptr<detail::ChannelShared<T>> shared_;
};

template <class T> class Receiver {
public:
  explicit Receiver(std::shared_ptr<detail::ChannelShared<T>> shared)
      : shared_(std::move(shared)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&&) noexcept = default;
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() {
    if (!shared_)
      return;
    std::lock_guard lock(shared_->mutex);
    shared_->receiverAlive = false;
    shared_->pending.clear();
  }

  // Waits without limit; Closed once the channel is empty and every sender is gone.
  std::expected<T, ReceiveError> receive() {
    return receiveUntil(std::chrono::steady_clock::time_point::max());
  }

  // Returns as soon as a value arrives, or at the deadline.
  std::expected<T, ReceiveError> receiveUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(shared_->mutex);
    auto ready = [&] { return !shared_->pending.empty() || shared_->senders == 0; };
    if (deadline == std::chrono::steady_clock::time_point::max()) {
      shared_->arrived.wait(lock, ready);
    } else if (!shared_->arrived.wait_until(lock, deadline, ready)) {
      return std::unexpected(ReceiveError::TimedOut);
    }
    if (shared_->pending.empty())
      return std::unexpected(ReceiveError::Closed);
    T value = std::move(shared_->pending.front());
    shared_->pending.pop_front();
    return value;
  }

private:
  std::shared_ptr<detail::ChannelShared<T>> shared_;
};

template <class T> std::pair<Sender<T>, Receiver<T>> makeChannel() {
  auto shared = std::make_shared<detail::ChannelShared<T>>();
  return {Sender<T>(shared), Receiver<T>(shared)};
}

} // namespace noorvia
