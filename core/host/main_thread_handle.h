#pragma once
// The application handle of the GTK backend: every request is posted to the main loop and
// carried out there on the application's main-thread side.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/app_handle.h"
#include "host/call_id.h"
#include "host/commands.h"
#include "host/media_player.h"
#include "host/notifications.h"

namespace noorvia::host {

// What the application does for its handle. Called on the main thread only.
class HandleTarget {
public:
  virtual void evaluate(const std::string& script) = 0;
  virtual void showMainWindow() = 0;
  virtual void hideMainWindow() = 0;
  virtual void minimiseMainWindow() = 0;
  virtual void toggleMainWindow() = 0;
  virtual void setAlwaysOnTop(bool onTop) = 0;
  virtual void setTrayTooltip(const std::string& text) = 0;
  virtual void showTrayEntry(const std::string& /*entryId*/, bool /*shown*/) {}
  virtual void exit(int status) = 0;

protected:
  ~HandleTarget() = default;
};

// Every member may be called from any thread, also after the application is gone.
class MainThreadHandle final : public AppHandle {
public:
  explicit MainThreadHandle(HandleTarget& target);

  void emit(std::string_view event, std::string payloadJson) override;
  void notify(std::string title, std::string body) override;
  void showNotice(Notice notice) override;
  void closeNotice(std::string tag) override;
  void showMediaPlayer(MediaPlayerInfo info, std::function<void()> onStop) override;
  void hideMediaPlayer() override;
  void showMainWindow() override;
  void hideMainWindow() override;
  void minimiseMainWindow() override;
  void toggleMainWindow() override;
  void setAlwaysOnTop(bool onTop) override;
  void setTrayTooltip(std::string text) override;
  void showTrayEntry(std::string entryId, bool shown) override;
  void exit(int status) override;
  // Settles the page's call `id` with `result`.
  void settle(CallId id, CommandResult result);
  // Runs `task` on the main thread unless the target is gone by then.
  void whileAttached(std::function<void()> task);
  // Main thread, when the target goes away: requests still queued or made later do nothing.
  void detach();

private:
  // Read and cleared on the main thread only, where every request runs.
  struct Link {
    HandleTarget* target;
    std::map<std::string, NotificationTicket> notices; // by tag
    std::unique_ptr<MediaPlayerPresence> player;
  };
  void post(std::function<void(HandleTarget&)> request);

  std::shared_ptr<Link> link_;
};

} // namespace noorvia::host
