#pragma once
#include <string>

#include "host/app_icon.h"
#include "host/commands.h"

namespace noorvia::host {

// "plugin:notification|is_permission_granted" → bool, "|request_permission" → "granted" or
// "denied", "|notify" {title, body} → null once the server took it (or refused it).
// Notifications carry `icon`.
Plugin notificationsPlugin(std::string appName, AppIcon icon);

} // namespace noorvia::host
