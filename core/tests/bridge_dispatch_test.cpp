// The page's messages are read off the main thread; only the decoded call comes back to run.
#include "host/bridge_dispatch.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/call_id.h"
#include "host/main_loop.h"
#include "recording_app_handle.h"

namespace noorvia {
namespace {

using host::CommandResult;

// The decoder of "count" and its run part each record their thread, which shows where the two
// halves of a call happen.
TEST(BridgeDispatcher, ALargeMessageIsReadOnTheReaderAndRunsOnTheMainThreadInOrder) {
  const std::thread::id mainThread = std::this_thread::get_id();
  // decodedOn is written on the reader before the call is handed over and is read here only after
  // the answers have arrived, so it needs no lock.
  std::optional<std::thread::id> decodedOn, ranOn;
  host::CommandRegistry registry;
  ASSERT_TRUE(registry.add({
      {"count",
       {host::customArg<std::size_t>(
           "items",
           [&](const Json& items) -> std::expected<std::size_t, std::string> {
             // Only the size is passed on, so the run part on the main thread never handles the
             // large list.
             decodedOn = std::this_thread::get_id();
             return items.size();
           })},
       host::SyncRun([&](const host::Args& args, host::CommandContext&) -> CommandResult {
         ranOn = std::this_thread::get_id();
         return Json(args.get<std::size_t>("items"));
       })},
      {"echo",
       {host::integerArg("n")},
       host::SyncRun([](const host::Args& args, host::CommandContext&) -> CommandResult {
         return Json(args.get<std::int64_t>("n"));
       })},
  }));
  testing::RecordingAppHandle app;
  host::CommandContext context{app};
  std::vector<std::pair<host::CallId, CommandResult>> answers;
  host::BridgeDispatcher dispatcher(
      registry, context,
      [&](const host::CallId& id, CommandResult result) { answers.emplace_back(id, result); },
      host::onMainLoop);

  // Some 700 KiB: under the bound, and far more than the event loop should spend reading.
  std::string items;
  constexpr std::size_t count = 100'000;
  for (std::size_t i = 0; i < count; ++i)
    items += (i ? "," : "") + std::to_string(1'000'000 + i);
  // Five messages give four answers. The small echo must wait behind the large count, and the last
  // message repeats its id with the same value, so its caller is still known and gets the error.
  dispatcher.receive(R"({"id":1,"cmd":"count","args":{"items":[)" + items + "]}}");
  dispatcher.receive(R"({"id":2,"cmd":"echo","args":{"n":7}})");
  dispatcher.receive(R"({"cmd":"echo","args":{"n":8}})"); // names no caller: dropped
  dispatcher.receive(R"({"id":3,"cmd":"echo","args":{"n":"seven"}})");
  dispatcher.receive(R"({"id":4,"cmd":"echo","args":{"n":9},"id":4})");

  bool timedOut = false;
  // The loop below blocks until something happens, so a lost answer would hang the test. The timer
  // wakes it and ends the wait.
  const guint timer = g_timeout_add_seconds(
      30,
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (answers.size() < 4 && !timedOut)
    g_main_context_iteration(nullptr, TRUE);
  // A timer that fired has already removed its own source, and GLib complains when a source is
  // removed twice.
  if (!timedOut)
    g_source_remove(timer);

  ASSERT_EQ(answers.size(), 4u);
  EXPECT_NE(decodedOn, mainThread) << "the message was read on the main thread";
  EXPECT_EQ(ranOn, mainThread);
  using Answer = std::pair<host::CallId, CommandResult>;
  EXPECT_EQ(answers[0], Answer("1", Json(count)));
  EXPECT_EQ(answers[1], Answer("2", Json(7)));
  EXPECT_EQ(answers[2].first, "3");
  EXPECT_EQ(answers[2].second.error(),
            "invalid argument `n` for command `echo`: expected an integer");
  EXPECT_EQ(answers[3].first, "4");
  EXPECT_EQ(answers[3].second.error(), "invalid bridge message: duplicate key \"id\"");
}

// Holds what the reader hands to the main thread until the case lets it run.
class HeldMainThread {
public:
  // The returned function keeps a pointer to this object, so the object must outlive the
  // dispatcher; the test declares it first for that reason.
  host::BridgeDispatcher::ToMain toMain() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      changed_.notify_all();
    };
  }
  // Counts tasks held at this moment. runAll empties the list, so a later wait starts again from
  // zero.
  void waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return tasks_.size() >= count; });
  }
  // The tasks are taken out under the lock but run without it, so a task that hands over another
  // one does not deadlock.
  void runAll() {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks)
      task();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::function<void()>> tasks_;
};

// The quick reader wants {"id": with no spaces, then an integer of at most 19 digits, then a comma
// or closing brace. The cut-off {"id":12 gives nothing, because more digits could have followed. A
// nullopt here says only that the id is not in that leading form.
TEST(CallId, TheLeadingIdIsReadFromTheHeadAsTheBridgeWritesIt) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {R"({"id":12,"cmd":"x"})", "12"},
      {R"({"id":-3})", "-3"},
      {R"({"id":9223372036854775807,"cmd":"x"})", "9223372036854775807"},
      {R"({"id":12345678901234567890,"cmd":"x"})", std::nullopt}, // 20 digits
      {R"({"id":"12","cmd":"x"})", std::nullopt},
      {R"({ "id":12,"cmd":"x"})", std::nullopt},
      {R"({"id":12)", std::nullopt},
      {R"({"id":1.5,"cmd":"x"})", std::nullopt},
      {R"({"id":,"cmd":"x"})", std::nullopt},
      {R"({"cmd":"x","id":12})", std::nullopt},
  };
  for (const auto& [text, id] : cases)
    EXPECT_EQ(host::leadingCallId(text), id) << text;
}

// Waiting calls are bounded both by number and by total bytes. Holding the main thread's tasks
// back fills each bound in turn, and running them must free the room again.
TEST(BridgeDispatcher, PastTheBoundANewMessageIsAnsweredBusyAtOnceAndRoomComesBackAsCallsRun) {
  host::CommandRegistry registry;
  ASSERT_TRUE(registry.add(
      {{"echo",
        {host::stringArg("s")},
        host::SyncRun([](const host::Args& args, host::CommandContext&) -> CommandResult {
          return Json(args.get<std::string>("s").size());
        })}}));
  testing::RecordingAppHandle app;
  host::CommandContext context{app};
  std::mutex answersMutex;
  std::vector<std::pair<host::CallId, CommandResult>> answers;
  HeldMainThread main;
  host::BridgeDispatcher dispatcher(
      registry, context,
      [&](const host::CallId& id, CommandResult result) {
        std::lock_guard lock(answersMutex);
        answers.emplace_back(id, result);
      },
      main.toMain());
  // Here bytes is the length of the string argument alone. The envelope adds 36 bytes plus the
  // digits of the id, so for id 99 the message is 38 bytes longer than its argument.
  const auto message = [](std::size_t id, std::size_t bytes) {
    return R"({"id":)" + std::to_string(id) + R"(,"cmd":"echo","args":{"s":")" +
           std::string(bytes, 'a') + "\"}}";
  };
  const auto busyAnswers = [&] {
    std::lock_guard lock(answersMutex);
    return std::ranges::count_if(answers, [](const auto& answer) {
      return !answer.second && answer.second.error() == host::BRIDGE_BUSY;
    });
  };

  // By count: small calls the main thread has not run yet.
  for (std::size_t id = 0; id < host::MAX_WAITING_CALLS + 20; ++id)
    dispatcher.receive(message(id, 10));
  EXPECT_EQ(busyAnswers(), 20);
  EXPECT_EQ(answers.back().first, std::to_string(host::MAX_WAITING_CALLS + 19));
  // Past the bound only the head is read: a message whose id comes later is dropped unanswered.
  dispatcher.receive(R"({"cmd":"echo","args":{"s":""},"id":7})");
  EXPECT_EQ(busyAnswers(), 20);
  // The reader works on its own thread. Without this wait, runAll could run just some of the
  // accepted calls and the total below would fall short.
  main.waitFor(host::MAX_WAITING_CALLS);
  main.runAll();
  EXPECT_EQ(answers.size(), host::MAX_WAITING_CALLS + 20);

  // By size: large messages still being read or waiting to run.
  answers.clear();
  // The 100 bytes leave room for the envelope, so a message is refused for the total waiting and
  // not for its own size.
  const std::size_t large = host::MAX_BRIDGE_MESSAGE_BYTES - 100;
  // Whole messages that fit the byte bound, rounded down. The three sent beyond that number must
  // be refused.
  const std::size_t fit = host::MAX_WAITING_BYTES / large;
  for (std::size_t id = 0; id < fit + 3; ++id)
    dispatcher.receive(message(id, large));
  EXPECT_EQ(busyAnswers(), 3);
  main.waitFor(fit);
  main.runAll();
  dispatcher.receive(message(99, large)); // room again
  // The large message is read on the reader first, so its task has to arrive before it can be run.
  main.waitFor(1);
  main.runAll();
  std::lock_guard lock(answersMutex);
  // The accepted calls, three busy answers and the one sent after room came back: fit + 3 + 1.
  ASSERT_EQ(answers.size(), fit + 4);
  using Answer = std::pair<host::CallId, CommandResult>;
  // The echo command answers with the length of its string, so this also shows that the message
  // arrived whole.
  EXPECT_EQ(answers.back(), Answer("99", Json(large)));
}

} // namespace
} // namespace noorvia
