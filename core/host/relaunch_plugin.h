#pragma once
#include "host/commands.h"

namespace noorvia::host {

// "plugin:process|relaunch": starts this program again with the same arguments once this
// process has ended, then ends it with status 0.
Plugin relaunchPlugin();

} // namespace noorvia::host
