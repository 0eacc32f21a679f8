#pragma once
// Starting the program anew: the same executable with the arguments this process got.
// Any thread.
#include <expected>
#include <string>
#include <vector>

namespace noorvia::host {

// The file this process runs, as an absolute path.
std::expected<std::string, std::string> currentExecutable();

// This process's executable and its arguments (argv[0] excluded), from /proc/self as the
// first call found them: once an update has moved the running tree aside, /proc/self/exe
// names the old copy, yet a relaunch must start the program from where it was started.
struct LaunchCommand {
  std::string executable;
  std::vector<std::string> args;
};
std::expected<LaunchCommand, std::string> currentLaunchCommand();

// Starts `command` once this process has exited, so the new instance does not find this one
// still holding the single-instance name and hand its start over to it. The caller ends the
// process right after a success.
std::expected<void, std::string> launchAfterExit(const LaunchCommand& command);

} // namespace noorvia::host
