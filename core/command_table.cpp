#include "command_table.h"

#include <iterator>

#include "alarms/alarm_commands.h"

namespace noorvia {

using host::Args;
using host::CommandContext;
using host::CommandEntry;
using host::CommandResult;

std::vector<CommandEntry> shellCommands(std::shared_ptr<const AlarmContext> alarms) {
  return {
      {"set_tray_tooltip",
       {host::stringArg("text")},
       host::SyncRun([](const Args& args, CommandContext& context) -> CommandResult {
         context.app.setTrayTooltip(args.get<std::string>("text"));
         return Json();
       })},
      {"release_always_on_top",
       {},
       host::SyncRun([alarms](const Args&, CommandContext& context) -> CommandResult {
         // The page sends this when a playback ends; if another one has started meanwhile
         // (an alarm right after a preview), its raised window must stay raised. The audio
         // thread releases the window itself at the end of every playback.
         if (!alarms->adhanPlaying->load())
           context.app.setAlwaysOnTop(false);
         return Json();
       })},
  };
}

std::vector<CommandEntry> commandTable(const AppState& state) {
  std::vector<CommandEntry> table = shellCommands(state.alarms);
  auto append = [&table](std::vector<CommandEntry> more) {
    table.insert(table.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
  };
  append(alarmCommands(state.alarms));
  return table;
}

} // namespace noorvia
