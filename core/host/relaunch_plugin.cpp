/*
 * Builds the "process" plugin, whose one command reads how this process was launched, arranges the
 * next start and then asks the application to exit.
 */
#include "host/relaunch_plugin.h"

#include "common/bridge_contract.generated.h"
#include "host/relaunch.h"

namespace noorvia::host {

Plugin relaunchPlugin() {
  return Plugin{"process",
                {{contract::command::PLUGIN_PROCESS_RELAUNCH,
                  {},
                  SyncRun([](const Args&, CommandContext& context) -> CommandResult {
                    auto command = currentLaunchCommand();
                    if (!command)
                      return std::unexpected(command.error());
                    if (auto started = launchAfterExit(*command); !started)
                      return std::unexpected(started.error());
                    // Reached only after the new start is arranged; either failure above returns
                    // an error and leaves the program running.
                    context.app.exit(0);
                    return Json(nullptr);
                  })}},
                nullptr};
}

} // namespace noorvia::host
