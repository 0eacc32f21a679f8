/*
 * Assembles what the page can call: a flat list of command entries and a list of plugins, both
 * built from the contexts in AppState. An entry joins a name from the bridge contract, its
 * declared arguments and the function to run. The shell's own entries come first and the alarm and
 * recitation entries are appended to them, while the updater is reached through a plugin instead.
 */
#include "command_table.h"

#include <iterator>

#include "alarms/alarm_commands.h"
#include "common/bridge_contract.generated.h"
#include "host/autostart_plugin.h"
#include "host/dialogs_plugin.h"
#include "host/notifications_plugin.h"
#include "host/print_plugin.h"
#include "host/relaunch_plugin.h"
#include "lifecycle.h"
#include "native_texts.h"
#include "packaged_config.h"
#include "recitations/recitation_commands.h"
#include "updater/updater_commands.h"

namespace noorvia {

using host::Args;
using host::CommandContext;
using host::CommandEntry;
using host::CommandResult;

std::vector<CommandEntry> shellCommands(std::shared_ptr<const AlarmContext> alarms) {
  return {
      // the running program's own version, for the credits page (the page's bundle carries none)
      {contract::command::APP_VERSION,
       {},
       host::SyncRun([](const Args&, CommandContext&) -> CommandResult {
         return Json(std::string(config::VERSION));
       })},
      {contract::command::SET_TRAY_TOOLTIP,
       {host::stringArg("text")},
       host::SyncRun([](const Args& args, CommandContext& context) -> CommandResult {
         // The key must be the name declared with host::stringArg above; the two are tied only by
         // their spelling.
         context.app.setTrayTooltip(args.get<std::string>("text"));
         return Json();
       })},
      {contract::command::RELEASE_ALWAYS_ON_TOP,
       {},
       host::SyncRun([alarms](const Args&, CommandContext& context) -> CommandResult {
         // The page sends this when a playback ends; if another one has started meanwhile
         // (an alarm right after a preview), its raised window must stay raised. The audio
         // thread releases the window itself at the end of every playback.
         if (!alarms->adhanPlaying->load())
           context.app.setAlwaysOnTop(false);
         // The answer is the same whether the window was released or left raised, so the page
         // cannot tell the two apart.
         return Json();
       })},
  };
}

// AppState creates only `alarms` by itself; `recitations` and `updater` are null until set. The
// pointers are handed on as they are at the time of the call, so fill them in first.
std::vector<CommandEntry> commandTable(const AppState& state) {
  std::vector<CommandEntry> table = shellCommands(state.alarms);
  auto append = [&table](std::vector<CommandEntry> more) {
    // `more` is the lambda's own copy of the list, so its entries can be moved out.
    table.insert(table.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
  };
  append(alarmCommands(state.alarms));
  append(recitationCommands(state.recitations));
  return table;
}

std::vector<host::Plugin> corePlugins(const AppState& state) {
  std::vector<host::Plugin> plugins;
  plugins.push_back(
      host::notificationsPlugin(std::string(config::DISPLAY_NAME), config::appIcon()));
  plugins.push_back(host::autostartPlugin(std::string(config::BUNDLE_ID),
                                          std::string(config::DISPLAY_NAME),
                                          {std::string(HIDDEN_FLAG)}));
  plugins.push_back(host::dialogsPlugin({.cancel = std::string(texts::DIALOG_CANCEL),
                                         .open = std::string(texts::DIALOG_OPEN),
                                         .save = std::string(texts::DIALOG_SAVE),
                                         .ok = std::string(texts::DIALOG_OK)}));
  // The only plugin here that is given one of the state's contexts; the others get constants or
  // nothing.
  plugins.push_back(updaterPlugin(state.updater));
  plugins.push_back(host::relaunchPlugin());
  plugins.push_back(host::printPlugin());
  return plugins;
}

} // namespace noorvia
