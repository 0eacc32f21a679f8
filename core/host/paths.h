#pragma once
// Where the program keeps per-user data and finds its installed resources. Any thread.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace noorvia::host {

// $XDG_DATA_HOME (when absolute) or ~/.local/share, joined with `appId`. Not created here.
std::expected<std::filesystem::path, std::string> appDataDir(std::string_view appId);

// $XDG_CACHE_HOME (when absolute) or ~/.cache, joined with `appId`: what may be thrown away.
std::expected<std::filesystem::path, std::string> cacheDir(std::string_view appId);

// The folder of installed resources: the executable's own folder (built-in recordings are
// installed beside it, in "adhan").
std::expected<std::filesystem::path, std::string> resourceDir();

} // namespace noorvia::host
