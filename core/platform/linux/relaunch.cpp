#include "host/relaunch.h"

#include <gio/gio.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace noorvia::host {
namespace {

// Waits for end of file on descriptor 3, i.e. for every holder of the pipe's write end (only
// this process) to exit, then replaces itself with the command given as its own arguments.
// The command is never interpolated into the script.
constexpr const char* kWaitThenExec = "read -r _ <&3; exec 3<&-; exec \"$0\" \"$@\"";

} // namespace

std::expected<std::string, std::string> currentExecutable() {
  std::error_code ec;
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec)
    return std::unexpected("executable path: " + ec.message());
  // An executable replaced by an update still resolves to its path, marked as deleted.
  constexpr std::string_view deleted = " (deleted)";
  if (exe.ends_with(deleted))
    exe.resize(exe.size() - deleted.size());
  return exe;
}

namespace {

std::expected<LaunchCommand, std::string> readLaunchCommand() {
  auto exe = currentExecutable();
  if (!exe)
    return std::unexpected(exe.error());

  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw{std::istreambuf_iterator<char>(in), {}};
  if (raw.empty())
    return std::unexpected("relaunch: no command line");
  LaunchCommand command{*exe, {}};
  size_t start = raw.find('\0') + 1; // skip argv[0]
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos)
      end = raw.size();
    command.args.emplace_back(raw, start, end - start);
    start = end + 1;
  }
  return command;
}

} // namespace

std::expected<LaunchCommand, std::string> currentLaunchCommand() {
  static const std::expected<LaunchCommand, std::string> first = readLaunchCommand();
  return first;
}

std::expected<void, std::string> launchAfterExit(const LaunchCommand& command) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    return std::unexpected(std::string("relaunch: ") + std::strerror(errno));

  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
  g_subprocess_launcher_take_fd(launcher, fds[0], 3); // the launcher owns and closes it
  std::vector<const char*> argv{"/bin/sh", "-c", kWaitThenExec, command.executable.c_str()};
  for (const std::string& arg : command.args)
    argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* child = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
  g_object_unref(launcher);
  if (!child) {
    close(fds[1]);
    std::string message = std::string("relaunch: ") + error->message;
    g_error_free(error);
    return std::unexpected(message);
  }
  g_object_unref(child);
  // fds[1] stays open on purpose: the kernel closes it when this process exits.
  return {};
}

} // namespace noorvia::host
