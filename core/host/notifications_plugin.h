#pragma once
#include <string>

#include "host/commands.h"

namespace noorvia::host {

// "plugin:notification|is_permission_granted" → bool, "|request_permission" → "granted" or
// "denied", "|notify" {title, body} → null once the server took it (or refused it).
Plugin notificationsPlugin(std::string appName);

} // namespace noorvia::host
