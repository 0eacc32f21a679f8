#include "command_table.h"

#include <iterator>

#include "alarm_commands.h"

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
