#include "alarm_commands.h"

#include <memory>

#include "alarms/alarm_json.h"
#include "alarms/schedule.h"
#include "alarms/timing.h"
#include "app_state.h"

namespace noorvia {
namespace {

using host::Args;
using host::CommandContext;
using host::CommandResult;
using host::Json;

// The alarm list is checked as a whole by the strict reader when the command runs,
// so that a rejection carries the reader's own message.
host::ArgSpec alarmListArg() {
  return host::customArg<Json>("alarms", [](const Json& value) -> std::expected<Json, std::string> {
    if (!value.is_array())
      return std::unexpected(std::string("an array of alarms"));
    return value;
  });
}

host::ArgSpec preferencesArg() {
  return host::customArg<Preferences>(
      "prefs", [](const Json& value) -> std::expected<Preferences, std::string> {
        const auto volume = value.is_object() ? value.find("volume") : value.end();
        const auto show = value.is_object() ? value.find("showWindowOnAdhan") : value.end();
        if (!value.is_object() || volume == value.end() || !volume->is_number() ||
            show == value.end() || !show->is_boolean())
          return std::unexpected(std::string(
              "an object with `volume` (a number) and `showWindowOnAdhan` (a boolean)"));
        return Preferences{.volume = static_cast<float>(volume->get<double>()),
                           .showWindowOnAdhan = show->get<bool>()};
      });
}

// play_adhan's answer, given once the audio thread has looked for the file. Should the
// command never get there (the audio thread has ended), it still answers null.
class PreviewAnswer {
public:
  explicit PreviewAnswer(host::Responder respond) : respond_(std::move(respond)) {}
  PreviewAnswer(const PreviewAnswer&) = delete;
  PreviewAnswer& operator=(const PreviewAnswer&) = delete;
  ~PreviewAnswer() {
    if (respond_)
      respond_(Json());
  }

  void resolved(bool found) {
    if (!respond_)
      return;
    respond_(found ? CommandResult(Json()) : std::unexpected(std::string(SOUND_NOT_FOUND)));
    respond_ = nullptr;
  }

private:
  host::Responder respond_;
};

// Wraps a command body that needs AppState.
host::SyncRun withState(std::function<CommandResult(const Args&, AppState&)> body) {
  return [body = std::move(body)](const Args& args, CommandContext& context) -> CommandResult {
    auto state = context.state.get<AppState>();
    if (!state)
      return std::unexpected(std::string("application state is not registered"));
    return body(args, *state);
  };
}

} // namespace

std::vector<host::CommandEntry> alarmCommands() {
  return {
      {"set_schedule",
       {alarmListArg()},
       withState([](const Args& args, AppState& state) -> CommandResult {
         auto alarms = readAlarms(args.get<Json>("alarms"));
         if (!alarms)
           return std::unexpected(alarms.error());
         return Json(setSchedule(*state.schedule, std::move(*alarms), systemNowMillis()));
       })},
      {"next_alarm", {}, withState([](const Args&, AppState& state) -> CommandResult {
         auto next = nextAlarm(*state.schedule, systemNowMillis());
         return next ? alarmToJson(*next) : Json();
       })},
      {"set_preferences",
       {preferencesArg()},
       withState([](const Args& args, AppState& state) -> CommandResult {
         state.preferences.set(args.get<Preferences>("prefs"));
         return Json();
       })},
      {"play_adhan",
       {host::optionalStringArg("sound")},
       host::AsyncRun([](const Args& args, CommandContext& context, host::Responder respond) {
         auto state = context.state.get<AppState>();
         if (!state) {
           respond(std::unexpected(std::string("application state is not registered")));
           return;
         }
         // The audio thread resolves the reference: a user's path may sit on a mount that
         // hangs, and the event loop must not wait on it.
         auto answer = std::make_shared<PreviewAnswer>(std::move(respond));
         state->audioCommands.send(
             PlayCommand{.sound = args.get<std::optional<std::string>>("sound"),
                         .volume = state->preferences.get().volume,
                         .alarm = std::nullopt,
                         .raiseWindow = false,
                         .onResolved = [answer](bool found) { answer->resolved(found); }});
       })},
      {"stop_adhan", {}, withState([](const Args&, AppState& state) -> CommandResult {
         state.audioCommands.send(StopCommand{});
         return Json();
       })},
      {"is_adhan_playing", {}, withState([](const Args&, AppState& state) -> CommandResult {
         return Json(state.adhanPlaying->load());
       })},
  };
}

} // namespace noorvia
