// Work handed to the main loop from worker threads, also around the loop's end (quit).
#include "host/main_loop.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/main_thread_handle.h"

namespace noorvia {
namespace {

// Runs whatever is queued on the default context, as the main loop would.
void drainMainContext() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(MainLoopHandOff, WorkFromAWorkerRunsOnTheLoopThreadAndNeverOnTheWorker) {
  std::optional<std::thread::id> ranOn;
  // No loop runs here, as after quit: the context is free for any thread to take.
  std::thread([&] { host::onMainLoop([&] { ranOn = std::this_thread::get_id(); }); }).join();
  EXPECT_FALSE(ranOn) << "ran on the posting thread";
  drainMainContext();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainLoopHandOff, WorkPostedOnTheRunningLoopRunsAtOnce) {
  bool ranInside = false;
  g_idle_add_once(
      [](gpointer data) {
        bool done = false;
        host::onMainLoop([&] { done = true; });
        *static_cast<bool*>(data) = done;
      },
      &ranInside);
  drainMainContext();
  EXPECT_TRUE(ranInside);
}

struct RecordingTarget final : host::HandleTarget {
  std::vector<std::string> calls;
  void evaluate(const std::string&) override { calls.emplace_back("evaluate"); }
  void showMainWindow() override { calls.emplace_back("show"); }
  void hideMainWindow() override { calls.emplace_back("hide"); }
  void minimiseMainWindow() override { calls.emplace_back("minimise"); }
  void toggleMainWindow() override { calls.emplace_back("toggle"); }
  void setAlwaysOnTop(bool onTop) override { calls.emplace_back(onTop ? "above" : "normal"); }
  void setTrayTooltip(const std::string&) override { calls.emplace_back("tooltip"); }
  void exit(int) override { calls.emplace_back("exit"); }
};

TEST(MainThreadHandle, RequestsReachTheTargetOnlyUntilItIsDetached) {
  RecordingTarget target;
  host::MainThreadHandle handle(target);
  std::thread([&] {
    handle.emit("adhan-state", "true");
    handle.setAlwaysOnTop(false);
  }).join();
  EXPECT_TRUE(target.calls.empty());
  drainMainContext();
  EXPECT_EQ(target.calls, (std::vector<std::string>{"evaluate", "normal"}));

  // Queued before the target went away, and made after it: neither may reach it.
  std::thread([&] { handle.showMainWindow(); }).join();
  handle.detach();
  std::thread([&] {
    handle.emit("adhan-state", "false");
    handle.notify("title", "body");
    handle.exit(0);
  }).join();
  drainMainContext();
  EXPECT_EQ(target.calls, (std::vector<std::string>{"evaluate", "normal"}));
}

} // namespace
} // namespace noorvia
