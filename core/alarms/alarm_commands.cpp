#include "alarms/alarm_commands.h"

#include <memory>

#include "alarms/alarm_json.h"
#include "alarms/schedule.h"
#include "alarms/timing.h"
#include "common/bridge_contract.generated.h"

namespace noorvia {
namespace {

using host::Args;
using host::CommandContext;
using host::CommandResult;

// The alarm list as the strict reader found it. Read while the arguments are decoded, which is
// off the event loop; a list the reader refuses still reaches the command, so that the
// rejection carries the reader's own message.
struct AlarmListRead {
  std::expected<std::vector<Alarm>, std::string> alarms;
};

host::ArgSpec alarmListArg() {
  return host::customArg<AlarmListRead>(
      "alarms",
      [](const Json& value) -> std::expected<AlarmListRead, std::string> {
        if (!value.is_array())
          return std::unexpected(std::string("an array of alarms"));
        if (value.size() > MAX_ALARMS) // before reading a single one
          return std::unexpected("at most " + std::to_string(MAX_ALARMS) + " alarms");
        return AlarmListRead{readAlarms(value)};
      },
      "Alarm[]");
}

host::ArgSpec preferencesArg() {
  return host::customArg<Preferences>(
      "prefs",
      [](const Json& value) -> std::expected<Preferences, std::string> {
        const auto volume = value.is_object() ? value.find("volume") : value.end();
        const auto show = value.is_object() ? value.find("showWindowOnAdhan") : value.end();
        if (!value.is_object() || volume == value.end() || !volume->is_number() ||
            show == value.end() || !show->is_boolean())
          return std::unexpected(std::string(
              "an object with `volume` (a number) and `showWindowOnAdhan` (a boolean)"));
        return Preferences{.volume = static_cast<float>(volume->get<double>()),
                           .showWindowOnAdhan = show->get<bool>()};
      },
      "Preferences");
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

} // namespace

std::vector<host::CommandEntry> alarmCommands(std::shared_ptr<AlarmContext> alarms) {
  return {
      {contract::command::SET_SCHEDULE,
       {alarmListArg()},
       host::SyncRun([alarms](const Args& args, CommandContext&) -> CommandResult {
         const auto& list = args.get<AlarmListRead>("alarms").alarms;
         if (!list)
           return std::unexpected(list.error());
         return Json(setSchedule(*alarms->schedule, *list, systemNowMillis()));
       })},
      {contract::command::NEXT_ALARM,
       {},
       host::SyncRun([alarms](const Args&, CommandContext&) -> CommandResult {
         auto next = nextAlarm(*alarms->schedule, systemNowMillis());
         return next ? alarmToJson(*next) : Json();
       })},
      {contract::command::SET_PREFERENCES,
       {preferencesArg()},
       host::SyncRun([alarms](const Args& args, CommandContext&) -> CommandResult {
         alarms->preferences.set(args.get<Preferences>("prefs"));
         return Json();
       })},
      {contract::command::PLAY_ADHAN,
       {host::optionalStringArg("sound")},
       host::AsyncRun([alarms](const Args& args, CommandContext&, host::Responder respond) {
         // The audio thread resolves the reference: a user's path may sit on a mount that
         // hangs, and the event loop must not wait on it.
         auto answer = std::make_shared<PreviewAnswer>(std::move(respond));
         alarms->audioCommands.send(
             PlayCommand{.sound = args.get<std::optional<std::string>>("sound"),
                         .volume = alarms->preferences.get().volume,
                         .alarm = std::nullopt,
                         .raiseWindow = false,
                         .onResolved = [answer](bool found) { answer->resolved(found); }});
       })},
      {contract::command::STOP_ADHAN,
       {},
       host::SyncRun([alarms](const Args&, CommandContext&) -> CommandResult {
         alarms->audioCommands.send(StopCommand{});
         return Json();
       })},
      {contract::command::IS_ADHAN_PLAYING,
       {},
       host::SyncRun([alarms](const Args&, CommandContext&) -> CommandResult {
         return Json(alarms->adhanPlaying->load());
       })},
  };
}

} // namespace noorvia
