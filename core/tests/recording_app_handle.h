#pragma once
// An application handle that records every request, in order and with its arrival time.
// Shared by the C++ tests and the alarm benchmark; callable from any thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/app_handle.h"

namespace noorvia::testing {

class RecordingAppHandle : public host::AppHandle {
public:
  using Clock = std::chrono::steady_clock;

  void emit(std::string_view event, std::string payloadJson) override {
    record("emit " + std::string(event) + " " + payloadJson);
  }
  void notify(std::string title, std::string body) override {
    record("notify " + title + " | " + body);
  }
  void showNotice(host::Notice notice) override {
    std::string actions;
    for (const auto& a : notice.actions)
      actions += " [" + a.key + ": " + a.label + "]";
    record("notice " + notice.tag + " " + notice.title + " | " + notice.body + actions);
    std::lock_guard lock(mutex_);
    lastNoticeAction_ = std::move(notice.onAction);
  }
  void closeNotice(std::string tag) override { record("close " + tag); }
  void showMediaPlayer(host::MediaPlayerInfo info, std::function<void()>) override {
    record("player " + info.title);
  }
  void hideMediaPlayer() override { record("player off"); }
  void showMainWindow() override { record("show"); }
  void setAlwaysOnTop(bool onTop) override { record(onTop ? "top on" : "top off"); }
  void hideMainWindow() override { record("hide"); }
  void minimiseMainWindow() override { record("minimise"); }
  void toggleMainWindow() override { record("toggle"); }
  void setTrayTooltip(std::string text) override { record("tooltip " + text); }
  void exit(int status) override { record("exit " + std::to_string(status)); }

  // Chooses a button of the last notice, as the notification server would report it.
  void chooseNoticeAction(const std::string& key) {
    std::function<void(const std::string&)> onAction;
    {
      std::lock_guard lock(mutex_);
      onAction = lastNoticeAction_;
    }
    if (onAction)
      onAction(key);
  }

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(calls_.size());
    for (const auto& call : calls_)
      texts.push_back(call.text);
    return texts;
  }

  // Waits until `done` holds for the recorded calls; false on timeout.
  bool waitFor(const std::function<bool(const std::vector<std::string>&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      std::vector<std::string> texts;
      texts.reserve(calls_.size());
      for (const auto& call : calls_)
        texts.push_back(call.text);
      return done(texts);
    });
  }
  bool waitForCount(std::size_t count,
                    std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
    return waitFor([count](const auto& calls) { return calls.size() >= count; }, timeout);
  }

  // Waits for the next call that reads exactly `text`, after the one this last found, and
  // returns when it arrived.
  std::optional<Clock::time_point> waitForNext(const std::string& text,
                                               std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::optional<Clock::time_point> found;
    changed_.wait_for(lock, timeout, [&] {
      for (; cursor_ < calls_.size(); ++cursor_)
        if (calls_[cursor_].text == text) {
          found = calls_[cursor_++].at;
          return true;
        }
      return false;
    });
    return found;
  }

private:
  struct Call {
    std::string text;
    Clock::time_point at;
  };

  void record(std::string text) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back({std::move(text), Clock::now()});
    }
    changed_.notify_all();
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Call> calls_;
  std::size_t cursor_ = 0;
  std::function<void(const std::string&)> lastNoticeAction_;
};

} // namespace noorvia::testing
