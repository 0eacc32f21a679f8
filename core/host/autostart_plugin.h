#pragma once
#include <string>
#include <vector>

#include "host/commands.h"

namespace noorvia::host {

// "plugin:autostart|is_enabled" → bool, "|enable", "|disable": an entry that starts this
// executable with `launchArgs`.
Plugin autostartPlugin(std::string appId, std::string name, std::vector<std::string> launchArgs);

} // namespace noorvia::host
