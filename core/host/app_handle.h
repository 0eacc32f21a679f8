#pragma once
// Thread-safe handle to the running application, usable from any thread.
// Window, tray and notification requests are posted to the event loop and
// carried out there; every request is best-effort and never reports failure.
#include <string>
#include <string_view>

namespace noorvia::host {

class AppHandle {
public:
  virtual ~AppHandle() = default;

  // Delivers `payloadJson` (a complete JSON text) to every listener of `event` in the page.
  virtual void emit(std::string_view event, std::string payloadJson) = 0;
  // A system notification with a title and a body only.
  virtual void notify(std::string title, std::string body) = 0;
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
  // Leaves the event loop; the process then ends with `status`.
  virtual void exit(int status) = 0;
};

} // namespace noorvia::host
