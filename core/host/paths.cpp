#include "host/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "host/relaunch.h"

namespace noorvia::host {

std::expected<std::filesystem::path, std::string> appDataDir(std::string_view appId) {
  // Relative values are invalid by the XDG rules and must be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/')
    return std::filesystem::path(dataHome) / appId;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  if (!home || home[0] != '/')
    return std::unexpected(std::string("cannot determine the home folder"));
  return std::filesystem::path(home) / ".local" / "share" / appId;
}

std::expected<std::filesystem::path, std::string> resourceDir(std::string_view installName,
                                                              std::string_view marker) {
  auto executable = currentExecutable();
  if (!executable)
    return std::unexpected(executable.error());
  const std::filesystem::path beside = std::filesystem::path(*executable).parent_path();
  std::error_code error;
  if (std::filesystem::exists(beside / marker, error))
    return beside;
  const std::filesystem::path installed = beside.parent_path() / "share" / installName;
  if (std::filesystem::exists(installed / marker, error))
    return installed;
  return beside;
}

} // namespace noorvia::host
