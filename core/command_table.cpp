#include "command_table.h"

#include <iterator>

#include "alarm_commands.h"
#include "app_state.h"

namespace noorvia {

using host::Args;
using host::CommandContext;
using host::CommandEntry;
using host::CommandResult;
using host::Json;

std::vector<CommandEntry> shellCommands() {
  return {
      {"set_tray_tooltip",
       {host::stringArg("text")},
       host::SyncRun([](const Args& args, CommandContext& context) -> CommandResult {
         context.app.setTrayTooltip(args.get<std::string>("text"));
         return Json();
       })},
      {"release_always_on_top",
       {},
       host::SyncRun([](const Args&, CommandContext& context) -> CommandResult {
         // The page sends this when a playback ends; if another one has started meanwhile
         // (an alarm right after a preview), its raised window must stay raised. The audio
         // thread releases the window itself at the end of every playback.
         auto state = context.state.get<AppState>();
         if (!state || !state->adhanPlaying->load())
           context.app.setAlwaysOnTop(false);
         return Json();
       })},
  };
}

std::vector<CommandEntry> commandTable() {
  std::vector<CommandEntry> table = shellCommands();
  auto append = [&table](std::vector<CommandEntry> more) {
    table.insert(table.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
  };
  append(alarmCommands());
  return table;
}

} // namespace noorvia
