#pragma once
// System notifications through the freedesktop notification service, spoken to directly over
// the session bus. Every call returns at once and every call to the service is bounded
// (NOTIFICATION_CALL_TIMEOUT): a service that hangs costs each notification that long at most,
// never more. Main thread only; answers and actions arrive on the main context.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/app_icon.h"

namespace noorvia::host {

inline constexpr std::chrono::milliseconds NOTIFICATION_CALL_TIMEOUT{2000};
// Calls waiting for the service beyond this many are answered as failed at once.
inline constexpr std::size_t MAX_PENDING_NOTIFICATIONS = 32;

// The action a click on the notification's body sends.
inline constexpr const char* NOTIFICATION_BODY_ACTION = "default";

struct NotificationAction {
  std::string key;
  std::string label;
};

struct NotificationRequest {
  std::string title;
  std::string body;
  // Buttons; sent only to a server that offers actions.
  std::vector<NotificationAction> actions;
  // Whether a click on the body counts (as NOTIFICATION_BODY_ACTION).
  bool bodyClickable = false;
  // The key of an action the user chose, on the main thread.
  std::function<void(const std::string& key)> onAction;
};

// Names one notification of this process, valid before the server has answered.
using NotificationTicket = std::uint64_t;

// Once, before any other call. The notifications carry `icon`'s 64-pixel image, if it has one.
void initNotifications(const std::string& appName, AppIcon icon = {});

// "Permission" means a notification server answers: there is nothing to ask the user on
// this platform, and with no server a notification would be lost.
void queryNotificationPermission(std::function<void(bool granted)> done);

// Best effort: whether the server took it goes to `done` (if given), never anywhere else.
// Title and body are shown as plain text: escaped when the server reads markup.
NotificationTicket showNotification(NotificationRequest request,
                                    std::function<void(bool shown)> done = nullptr);
NotificationTicket showNotification(std::string title, std::string body,
                                    std::function<void(bool shown)> done = nullptr);

// Takes the notification off the screen (at once, or as soon as the server has named it);
// its actions are forgotten. A ticket already closed or unknown is ignored.
void closeNotification(NotificationTicket ticket);

// `text` with the markup characters < > & ' " written as entities.
std::string escapeNotificationMarkup(const std::string& text);

} // namespace noorvia::host
