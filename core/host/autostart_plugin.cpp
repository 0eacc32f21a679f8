/*
 * Exposes the autostart entry to the page as three commands that share one fixed configuration.
 * Each call works on the entry itself and keeps no state between calls, and failures go back to
 * the caller as the command's error.
 */
#include "host/autostart_plugin.h"

#include <memory>

#include "common/bridge_contract.generated.h"
#include "host/autostart.h"
#include "host/relaunch.h"

namespace noorvia::host {

Plugin autostartPlugin(std::string appId, std::string name, std::vector<std::string> launchArgs) {
  struct Config {
    std::string appId, name;
    std::vector<std::string> args;
  };
  // The handlers outlive this function, so each holds a share of the configuration; being const,
  // it needs no lock.
  auto config = std::make_shared<const Config>(
      Config{std::move(appId), std::move(name), std::move(launchArgs)});
  // A success without a value becomes JSON null, since a command must answer with some JSON.
  auto toResult = [](std::expected<void, std::string> done) -> CommandResult {
    if (!done)
      return std::unexpected(done.error());
    return Json(nullptr);
  };
  return Plugin{"autostart",
                {
                    {contract::command::PLUGIN_AUTOSTART_IS_ENABLED,
                     {},
                     SyncRun([config](const Args&, CommandContext&) -> CommandResult {
                       return Json(isAutostartEnabled(config->appId));
                     })},
                    {contract::command::PLUGIN_AUTOSTART_ENABLE,
                     {},
                     SyncRun([config, toResult](const Args&, CommandContext&) -> CommandResult {
                       // Looked up at each enable; if that fails, the existing entry is left
                       // untouched.
                       auto exe = currentExecutable();
                       if (!exe)
                         return std::unexpected(exe.error());
                       // The app id is both the entry's file name and its icon name.
                       return toResult(enableAutostart(
                           {config->appId, config->name, config->appId, *exe, config->args}));
                     })},
                    {contract::command::PLUGIN_AUTOSTART_DISABLE,
                     {},
                     SyncRun([config, toResult](const Args&, CommandContext&) -> CommandResult {
                       return toResult(disableAutostart(config->appId));
                     })},
                },
                nullptr};
}

} // namespace noorvia::host
