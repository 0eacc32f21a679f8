/*
 * Builds the "notification" plugin: a table of three commands, and a setup step that hands the
 * application name and icon to the notification layer. The commands are asynchronous: each passes
 * on a callback holding a copy of its responder, so the answer may be given after the handler
 * itself has returned.
 */
#include "host/notifications_plugin.h"

#include "common/bridge_contract.generated.h"
#include "host/notifications.h"

namespace noorvia::host {

Plugin notificationsPlugin(std::string appName, AppIcon icon) {
  return Plugin{
      "notification",
      {
          {contract::command::PLUGIN_NOTIFICATION_IS_PERMISSION_GRANTED,
           {},
           AsyncRun([](const Args&, CommandContext&, Responder respond) {
             queryNotificationPermission([respond](bool granted) { respond(Json(granted)); });
           })},
          {contract::command::PLUGIN_NOTIFICATION_REQUEST_PERMISSION,
           {},
           AsyncRun([](const Args&, CommandContext&, Responder respond) {
             // The same query as in the command above; only the form of the answer differs, a word
             // for the page instead of a boolean.
             queryNotificationPermission(
                 [respond](bool granted) { respond(Json(granted ? "granted" : "denied")); });
           })},
          {contract::command::PLUGIN_NOTIFICATION_NOTIFY,
           {stringArg("title"), optionalStringArg("body")},
           AsyncRun([](const Args& args, CommandContext&, Responder respond) {
             // Shown or not, the page has nothing to do about it.
             showNotification(args.get<std::string>("title"),
                              args.get<std::optional<std::string>>("body").value_or(""),
                              [respond](bool) { respond(Json(nullptr)); });
           })},
      },
      [appName = std::move(appName), icon](CommandContext&) -> std::expected<void, std::string> {
        // No result is taken from this call, so setup reports success once it returns.
        initNotifications(appName, icon);
        return {};
      }};
}

} // namespace noorvia::host
