#pragma once
// Thread-safe handle to the running application, usable from any thread.
// Window, tray and notification requests are posted to the event loop and
// carried out there; every request is best-effort and never reports failure.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/notifications.h"

namespace noorvia::host {

// A notification whose body click brings the main window back, with buttons where the
// notification server offers them.
struct Notice {
  std::string title;
  std::string body;
  std::vector<NotificationAction> actions;
  // The key of the button chosen, on the main thread.
  std::function<void(const std::string& key)> onAction;
  // closeNotice(tag) takes it away; a later notice with the same tag replaces it.
  std::string tag;
};

// What a media player on the session bus shows of the sound under way.
struct MediaPlayerInfo {
  std::string identity;     // the program's name
  std::string desktopEntry; // its desktop entry's id, which also names the player on the bus
  std::string title;
};

// The arguments are taken by value for the implementations to keep; the do-nothing defaults
// below only ignore them.
// NOLINTBEGIN(performance-unnecessary-value-param)
class AppHandle {
public:
  virtual ~AppHandle() = default;

  // Delivers `payloadJson` (a complete JSON text) to every listener of `event` in the page.
  virtual void emit(std::string_view event, std::string payloadJson) = 0;
  // A system notification with a title and a body; a click on it brings the window back.
  virtual void notify(std::string title, std::string body) = 0;
  // Where notifications have no buttons, a notice is a plain notification.
  virtual void showNotice(Notice notice) {
    notify(std::move(notice.title), std::move(notice.body));
  }
  virtual void closeNotice(std::string /*tag*/) {}
  // While something plays, a media player on the session bus that the media keys and the
  // desktop's media controls reach; its Stop, Pause and PlayPause call `onStop` on the main
  // thread. A second one replaces the first; hideMediaPlayer takes it off the bus.
  virtual void showMediaPlayer(MediaPlayerInfo /*info*/, std::function<void()> /*onStop*/) {}
  virtual void hideMediaPlayer() {}
  // Show, leave the minimised state and take the focus (each step best-effort).
  virtual void showMainWindow() = 0;
  virtual void setAlwaysOnTop(bool onTop) = 0;
  virtual void hideMainWindow() = 0;
  // Iconifies the window: the way out of sight when no tray could bring it back.
  virtual void minimiseMainWindow() = 0;
  // Hides a visible window (a minimised one counts as visible), otherwise shows it.
  virtual void toggleMainWindow() = 0;
  // Replaces the tooltip of the tray icon `main`, if there is one.
  virtual void setTrayTooltip(std::string text) = 0;
  // Shows or hides an entry of the menu of the tray icon `main`.
  virtual void showTrayEntry(std::string /*entryId*/, bool /*shown*/) {}
  // Leaves the event loop; the process then ends with `status`.
  virtual void exit(int status) = 0;
};
// NOLINTEND(performance-unnecessary-value-param)

} // namespace noorvia::host
