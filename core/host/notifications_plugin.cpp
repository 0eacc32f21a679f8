#include "host/notifications_plugin.h"

#include "host/notifications.h"

namespace noorvia::host {

Plugin notificationsPlugin(std::string appName, AppIcon icon) {
  return Plugin{
      "notification",
      {
          {"plugin:notification|is_permission_granted",
           {},
           AsyncRun([](const Args&, CommandContext&, Responder respond) {
             queryNotificationPermission([respond](bool granted) { respond(Json(granted)); });
           })},
          {"plugin:notification|request_permission",
           {},
           AsyncRun([](const Args&, CommandContext&, Responder respond) {
             queryNotificationPermission(
                 [respond](bool granted) { respond(Json(granted ? "granted" : "denied")); });
           })},
          {"plugin:notification|notify",
           {stringArg("title"), optionalStringArg("body")},
           AsyncRun([](const Args& args, CommandContext&, Responder respond) {
             // Shown or not, the page has nothing to do about it.
             showNotification(args.get<std::string>("title"),
                              args.get<std::optional<std::string>>("body").value_or(""),
                              [respond](bool) { respond(Json(nullptr)); });
           })},
      },
      [appName = std::move(appName), icon](CommandContext&) -> std::expected<void, std::string> {
        initNotifications(appName, icon);
        return {};
      }};
}

} // namespace noorvia::host
