/*
 * Runs the alarm commands through a registry by name and checks their answers together with what
 * they leave behind: the schedule, the preferences, the queued audio commands and the calls
 * recorded on the app handle. The fixture gives the queue's sender to the shared AlarmContext and
 * keeps the receiver, so a test plays the part of the audio thread. Most cases dispatch first and
 * then inspect the state or drain the queue.
 */
#include "alarms/alarm_commands.h"

#include <gtest/gtest.h>

#include "alarms/alarm_json.h"
#include "alarms/timing.h"
#include "app_state.h"
#include "command_table.h"
#include "recording_app_handle.h"

namespace noorvia {
namespace {

using host::CommandResult;

class AlarmCommands : public ::testing::Test {
protected:
  // The sender is put into the context after the table is built. That works because the commands
  // and the test share one AlarmContext through its pointer.
  AlarmCommands() {
    EXPECT_TRUE(registry.add(commandTable({.alarms = state})));
    auto [sender, receiver] = makeAudioQueue();
    state->audioCommands = std::move(sender);
    receiver_.emplace(std::move(receiver));
  }

  // The placeholder error stays in place if nothing answers before dispatch returns, so a silent
  // command shows up as a failure. The callback writes to a local, so use this only for commands
  // that answer at once; play_adhan answers later and is dispatched directly.
  CommandResult call(const std::string& name, const Json& args = Json()) {
    CommandResult out = std::unexpected(std::string("not answered"));
    registry.dispatch(name, args, context, [&](CommandResult result) { out = std::move(result); });
    return out;
  }

  // Draining removes the commands, so a second call sees only what was queued since. The deadline
  // of now keeps the loop from waiting for more.
  std::vector<AudioCommand> queued() {
    std::vector<AudioCommand> commands;
    while (auto command = receiver_->receiveUntil(std::chrono::steady_clock::now()))
      commands.push_back(*command);
    return commands;
  }

  // Leaves out the optional keys, so tests also see how absent ones are reported.
  static Json alarm(std::int64_t id, std::int64_t triggerAt) {
    return {{"id", id}, {"triggerAt", triggerAt}, {"kind", "adhan"}, {"title", "t"}, {"body", "b"}};
  }

  std::shared_ptr<AlarmContext> state = std::make_shared<AlarmContext>();
  testing::RecordingAppHandle app;
  host::CommandContext context{app};
  host::CommandRegistry registry;

private:
  // Optional because the receiver only exists once the constructor body has made the queue.
  std::optional<AudioReceiver> receiver_;
};

// An alarm 31 minutes old is dropped and one 29 minutes old is kept, so with the one an hour ahead
// the answer is 2.
TEST_F(AlarmCommands, SetScheduleCountsKeptAlarmsAndARejectedListKeepsTheOldOne) {
  const std::int64_t now = systemNowMillis();
  const Json fresh = alarm(1, now + 3'600'000);
  auto kept =
      call("set_schedule",
           {{"alarms", {alarm(2, now - 31 * 60'000LL), alarm(3, now - 29 * 60'000LL), fresh}}});
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(*kept, Json(2));

  // The good alarm comes first in each list, so the error must name index 1 and the valid first
  // entry must not be stored on its own.
  Json fraction = alarm(4, now);
  fraction["id"] = 12.5;
  Json text = alarm(4, now);
  text["id"] = "12";
  for (const Json& bad : {fraction, text}) {
    auto rejected = call("set_schedule", {{"alarms", {fresh, bad}}});
    ASSERT_FALSE(rejected);
    EXPECT_EQ(rejected.error(), "alarms[1]: \"id\" must be an integer");
  }
  auto tooMany =
      call("set_schedule", {{"alarms", Json::array_t(MAX_ALARMS + 1, alarm(5, now + 60'000))}});
  ASSERT_FALSE(tooMany);
  EXPECT_EQ(tooMany.error(),
            "invalid argument `alarms` for command `set_schedule`: expected at most 2000 alarms");
  // Still the two alarms of the first call: a rejected list replaces nothing, not even in part.
  EXPECT_EQ(state->schedule->alarms.size(), 2u);

  // The alarm 29 minutes past is still in the schedule but is not the next one. Absent event,
  // sound and url are reported as null, while an absent name gives no key.
  auto next = call("next_alarm");
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, (Json{{"id", 1},
                         {"triggerAt", now + 3'600'000},
                         {"kind", "adhan"},
                         {"event", nullptr},
                         {"title", "t"},
                         {"body", "b"},
                         {"sound", nullptr},
                         {"url", nullptr}}));
  // An empty list is valid: it clears the schedule, and next_alarm then answers null.
  EXPECT_EQ(call("set_schedule", {{"alarms", Json::array()}}), CommandResult(Json(0)));
  EXPECT_EQ(call("next_alarm"), CommandResult(Json()));
}

// A missing key or a wrongly typed value rejects the whole object, so the values read at the end
// are those of the first call.
TEST_F(AlarmCommands, SetPreferencesNeedsBothKeys) {
  EXPECT_TRUE(
      call("set_preferences", {{"prefs", {{"volume", 0.25}, {"showWindowOnAdhan", false}}}}));
  EXPECT_FALSE(call("set_preferences", {{"prefs", {{"volume", 0.5}}}}));
  EXPECT_FALSE(
      call("set_preferences", {{"prefs", {{"volume", "loud"}, {"showWindowOnAdhan", true}}}}));
  const Preferences stored = state->preferences.get();
  EXPECT_FLOAT_EQ(stored.volume, 0.25f);
  EXPECT_FALSE(stored.showWindowOnAdhan);
}

TEST_F(AlarmCommands, PlayAdhanLeavesTheFileToTheAudioThreadAndAnswersFromThere) {
  // A volume set beforehand shows that each queued command carries the stored preference.
  state->preferences.set({.volume = 0.3f, .showWindowOnAdhan = true});
  std::vector<CommandResult> answers;
  for (const Json& args : {Json{{"sound", "/some/user/file.mp3"}}, Json::object(),
                           Json{{"sound", nullptr}}, Json{{"sound", "bundled:nabawi"}}})
    registry.dispatch("play_adhan", args, context,
                      [&](CommandResult result) { answers.push_back(std::move(result)); });
  // Nothing was looked up here, on the event loop: the answer waits for the audio thread.
  EXPECT_TRUE(answers.empty());

  auto commands = queued();
  ASSERT_EQ(commands.size(), 4u);
  std::vector<PlayCommand> plays;
  plays.reserve(commands.size());
  for (auto& command : commands)
    plays.push_back(std::move(std::get<PlayCommand>(command)));
  // Drops the moved-from commands so that plays alone holds the callbacks. Otherwise a leftover
  // holder could delay the answer expected when the last one is destroyed below.
  commands.clear();
  EXPECT_EQ(plays[0].sound, "/some/user/file.mp3");
  EXPECT_EQ(plays[1].sound, std::nullopt); // absent reads as null
  for (const auto& play : plays) {
    EXPECT_FLOAT_EQ(play.volume, 0.3f);
    EXPECT_FALSE(play.alarm); // a preview is never announced as an alarm
    EXPECT_FALSE(play.raiseWindow);
  }
  // In order: true answers null, false answers SOUND_NOT_FOUND, the third keeps its first answer,
  // and the fourth answers null when its command is destroyed.
  plays[0].onResolved(true);
  plays[1].onResolved(false);
  plays[2].onResolved(true);
  plays[2].onResolved(false); // answered once only
  plays.pop_back();           // never reached the audio thread: still answered
  EXPECT_EQ(answers, (std::vector<CommandResult>{
                         Json(), std::unexpected(std::string(SOUND_NOT_FOUND)), Json(), Json()}));
  EXPECT_TRUE(app.calls().empty()); // a preview emits nothing and leaves the window alone
}

TEST_F(AlarmCommands, StopAndReleaseWhileAnAdhanPlaysLeaveItsWindowRaised) {
  EXPECT_TRUE(call("stop_adhan"));
  ASSERT_EQ(queued().size(), 1u);
  // A release for the playback before reaches the core after the next one has started.
  state->adhanPlaying->store(true);
  // While the flag is set the command still succeeds but does not touch the window. Only the
  // release after the flag is cleared records "top off".
  EXPECT_EQ(call("release_always_on_top"), CommandResult(Json()));
  EXPECT_TRUE(app.calls().empty());
  state->adhanPlaying->store(false);
  EXPECT_EQ(call("release_always_on_top"), CommandResult(Json()));
  EXPECT_EQ(app.calls(), std::vector<std::string>{"top off"});
}

TEST_F(AlarmCommands, IsAdhanPlayingReadsTheFlag) {
  EXPECT_EQ(call("is_adhan_playing"), CommandResult(Json(false)));
  state->adhanPlaying->store(true);
  EXPECT_EQ(call("is_adhan_playing"), CommandResult(Json(true)));
}

} // namespace
} // namespace noorvia
