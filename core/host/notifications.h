#pragma once
// System notifications through the freedesktop notification service (libnotify).
// Every call returns at once; the D-Bus work runs, one call after another, on a worker
// thread of its own and answers on the thread-default main context of the caller.
#include <functional>
#include <string>

namespace noorvia::host {

// Once, on the main thread, before any other call.
void initNotifications(const std::string& appName);

// "Permission" means a notification server answers: there is nothing to ask the user on
// this platform, and with no server a notification would be lost.
void queryNotificationPermission(std::function<void(bool granted)> done);

// Best effort: a failure is reported to `done` (if given) and otherwise dropped.
// Title and body are shown as plain text: escaped when the server reads markup.
void showNotification(std::string title, std::string body,
                      std::function<void(bool shown)> done = nullptr);

// `text` with the markup characters < > & ' " written as entities.
std::string escapeNotificationMarkup(const std::string& text);

} // namespace noorvia::host
