/*
 * Works out the per-user data folder from the environment, with the password database as a
 * fallback, and the resource folder from the executable's location. Failures come back as text for
 * the caller.
 */
#include "host/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "host/relaunch.h"

namespace noorvia::host {

std::expected<std::filesystem::path, std::string> appDataDir(std::string_view appId) {
  // Relative values are invalid by the XDG rules and must be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // An empty value fails this test too. With "/data" and the id "app" the result is "/data/app".
  if (dataHome && dataHome[0] == '/')
    return std::filesystem::path(dataHome) / appId;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  // Checked again because the password database may have no entry, or one without an absolute
  // folder.
  if (!home || home[0] != '/')
    return std::unexpected(std::string("cannot determine the home folder"));
  return std::filesystem::path(home) / ".local" / "share" / appId;
}

std::expected<std::filesystem::path, std::string> resourceDir() {
  auto executable = currentExecutable();
  if (!executable)
    return std::unexpected(executable.error());
  return std::filesystem::path(*executable).parent_path();
}

} // namespace noorvia::host
