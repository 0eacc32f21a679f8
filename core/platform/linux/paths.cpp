/*
 * Works out the current user's data and cache folders from the XDG variables or the home folder,
 * and the resource folder from the executable's location; it creates none of them.
 */
#include "host/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "host/relaunch.h"

namespace noorvia::host {

namespace {

// $<variable> when absolute (relative values are invalid by the XDG rules and ignored),
// otherwise <home>/<fallback>; joined with `appId`.
std::expected<std::filesystem::path, std::string>
xdgDir(const char* variable, std::string_view fallback, std::string_view appId) {
  const char* base = std::getenv(variable);
  if (base && base[0] == '/')
    return std::filesystem::path(base) / appId;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    // HOME missing or relative: the user database is asked instead. Its entry is static storage,
    // so it is copied into a path before anything else can overwrite it.
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  if (!home || home[0] != '/')
    return std::unexpected(std::string("cannot determine the home folder"));
  // HOME=/home/user with ".cache" and the id "app" gives /home/user/.cache/app.
  return std::filesystem::path(home) / fallback / appId;
}

} // namespace

std::expected<std::filesystem::path, std::string> appDataDir(std::string_view appId) {
  return xdgDir("XDG_DATA_HOME", ".local/share", appId);
}

std::expected<std::filesystem::path, std::string> cacheDir(std::string_view appId) {
  return xdgDir("XDG_CACHE_HOME", ".cache", appId);
}

std::expected<std::filesystem::path, std::string> resourceDir() {
  auto executable = currentExecutable();
  if (!executable)
    return std::unexpected(executable.error());
  return std::filesystem::path(*executable).parent_path();
}

} // namespace noorvia::host
