#include "alarm_commands.h"

#include <gtest/gtest.h>

#include "alarms/timing.h"
#include "app_state.h"
#include "command_table.h"
#include "recording_app_handle.h"
#include "scratch_dir.h"

namespace noorvia {
namespace {

using host::CommandResult;
using host::Json;

class AlarmCommands : public ::testing::Test {
protected:
  AlarmCommands() {
    EXPECT_TRUE(registry.add(commandTable()));
    auto [sender, receiver] = makeAudioQueue();
    state->audioCommands = std::move(sender);
    receiver_.emplace(std::move(receiver));
    state->resourceDir = resources.path();
    states.manage(state);
  }

  CommandResult call(const std::string& name, const Json& args = Json()) {
    CommandResult out = std::unexpected(std::string("not answered"));
    registry.dispatch(name, args, context, [&](CommandResult result) { out = std::move(result); });
    return out;
  }

  std::vector<AudioCommand> queued() {
    std::vector<AudioCommand> commands;
    while (auto command = receiver_->receiveUntil(std::chrono::steady_clock::now()))
      commands.push_back(*command);
    return commands;
  }

  static Json alarm(std::int64_t id, std::int64_t triggerAt) {
    return {{"id", id}, {"triggerAt", triggerAt}, {"kind", "adhan"}, {"title", "t"}, {"body", "b"}};
  }

  testing::ScratchDir resources;
  std::shared_ptr<AppState> state = std::make_shared<AppState>();
  host::StateRegistry states;
  testing::RecordingAppHandle app;
  host::CommandContext context{app, states};
  host::CommandRegistry registry;

private:
  std::optional<AudioReceiver> receiver_;
};

TEST_F(AlarmCommands, SetScheduleCountsKeptAlarmsAndARejectedListKeepsTheOldOne) {
  const std::int64_t now = systemNowMillis();
  const Json fresh = alarm(1, now + 3'600'000);
  auto kept = call("set_schedule",
                   {{"alarms", {alarm(2, now - 31 * 60'000), alarm(3, now - 29 * 60'000), fresh}}});
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(*kept, Json(2));

  Json fraction = alarm(4, now);
  fraction["id"] = 12.5;
  Json text = alarm(4, now);
  text["id"] = "12";
  for (const Json& bad : {fraction, text}) {
    auto rejected = call("set_schedule", {{"alarms", {fresh, bad}}});
    ASSERT_FALSE(rejected);
    EXPECT_EQ(rejected.error(), "alarms[1]: \"id\" must be an integer");
  }
  EXPECT_EQ(state->schedule->alarms.size(), 2u);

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
  EXPECT_EQ(call("set_schedule", {{"alarms", Json::array()}}), CommandResult(Json(0)));
  EXPECT_EQ(call("next_alarm"), CommandResult(Json()));
}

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

TEST_F(AlarmCommands, PlayAdhanQueuesTheResolvedFileOrFailsWhenThereIsNone) {
  EXPECT_EQ(call("play_adhan", {{"sound", nullptr}}),
            CommandResult(std::unexpected(std::string(SOUND_NOT_FOUND))));
  EXPECT_TRUE(queued().empty());

  const auto fallback = resources.write("adhan/nabawi.mp3");
  state->preferences.set({.volume = 0.3f, .showWindowOnAdhan = true});
  EXPECT_TRUE(call("play_adhan", {{"sound", "/no/such/file.mp3"}}));
  EXPECT_TRUE(call("play_adhan", Json::object())); // absent reads as null
  EXPECT_TRUE(call("stop_adhan"));
  const auto commands = queued();
  ASSERT_EQ(commands.size(), 3u);
  for (int i : {0, 1}) {
    const auto& play = std::get<PlayCommand>(commands[i]);
    EXPECT_EQ(play.path, fallback.string());
    EXPECT_FLOAT_EQ(play.volume, 0.3f);
  }
  EXPECT_TRUE(std::holds_alternative<StopCommand>(commands[2]));
  EXPECT_TRUE(app.calls().empty()); // a preview emits nothing and leaves the window alone
}

TEST_F(AlarmCommands, IsAdhanPlayingReadsTheFlag) {
  EXPECT_EQ(call("is_adhan_playing"), CommandResult(Json(false)));
  state->adhanPlaying->store(true);
  EXPECT_EQ(call("is_adhan_playing"), CommandResult(Json(true)));
}

} // namespace
} // namespace noorvia
