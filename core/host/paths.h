#pragma once
// Where the program keeps per-user data and finds its installed resources.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace noorvia::host {

// $XDG_DATA_HOME (when absolute) or ~/.local/share, joined with `appId`. Not created here.
std::expected<std::filesystem::path, std::string> appDataDir(std::string_view appId);

// The folder of installed resources: beside the executable when `marker` (e.g. "adhan")
// is there, otherwise <prefix>/share/<installName> of an installed layout when it has
// `marker`, otherwise the executable's folder.
std::expected<std::filesystem::path, std::string> resourceDir(std::string_view installName,
                                                              std::string_view marker);

} // namespace noorvia::host
