/*
 * Carries calls from any thread over to the main thread. Each request is wrapped by post()
 * together with a shared Link, and runs only if the Link still has a target at that moment. The
 * Link also holds the notification tickets by tag and the media player, so requests touch that
 * state on the main thread without a lock. detach() clears the target there, which turns requests
 * still queued into no-ops.
 */
#include "host/main_thread_handle.h"

#include "host/bridge_messages.h"
#include "host/main_loop.h"
#include "host/notifications.h"

namespace noorvia::host {

MainThreadHandle::MainThreadHandle(HandleTarget& target)
    : link_(std::make_shared<Link>(Link{&target, {}, nullptr})) {}

void MainThreadHandle::post(std::function<void(HandleTarget&)> request) {
  // Captures the Link and not `this`, so a queued request stays valid after the handle is
  // destroyed. The target is tested when the request runs, not when it is posted.
  onMainLoop([link = link_, request = std::move(request)] {
    if (link->target)
      request(*link->target);
  });
}

void MainThreadHandle::whileAttached(std::function<void()> task) {
  post([task = std::move(task)](HandleTarget&) { task(); });
}

// Must run before the target is destroyed, since the Link holds only a bare pointer to it.
void MainThreadHandle::detach() {
  link_->target = nullptr;
  link_->player.reset();
}

void MainThreadHandle::emit(std::string_view event, std::string payloadJson) {
  // Built on the calling thread; when no script can be made for the event, it is dropped without a
  // report.
  auto script = emitScript(event, payloadJson);
  if (!script)
    return;
  post([script = std::move(*script)](HandleTarget& target) { target.evaluate(script); });
}

void MainThreadHandle::notify(std::string title, std::string body) {
  showNotice(Notice{.title = std::move(title),
                    .body = std::move(body),
                    .actions = {},
                    .onAction = nullptr,
                    .tag = {}});
}

void MainThreadHandle::showNotice(Notice notice) {
  post([link = link_, notice = std::move(notice)](HandleTarget&) mutable {
    if (!notice.tag.empty()) {
      // A notice with the same tag replaces the old one: that is closed first, and its ticket is
      // overwritten below.
      if (auto old = link->notices.find(notice.tag); old != link->notices.end())
        closeNotification(old->second);
    }
    // The body shows the window; a button is the notice's own.
    auto onAction = [link, chosen = std::move(notice.onAction)](const std::string& key) {
      if (key == NOTIFICATION_BODY_ACTION) {
        // The click may come long after this request ended, when the target may be gone, so it is
        // tested again. A button's own callback runs without that test.
        if (link->target)
          link->target->showMainWindow();
      } else if (chosen) {
        chosen(key);
      }
    };
    const NotificationTicket ticket =
        showNotification(NotificationRequest{.title = std::move(notice.title),
                                             .body = std::move(notice.body),
                                             .actions = std::move(notice.actions),
                                             .bodyClickable = true,
                                             .onAction = std::move(onAction)});
    // The ticket is valid before the server answers, so a closeNotice that follows at once finds
    // it. Notices without a tag are not kept and cannot be closed by tag.
    if (!notice.tag.empty())
      link->notices[notice.tag] = ticket;
  });
}

void MainThreadHandle::closeNotice(std::string tag) {
  post([link = link_, tag = std::move(tag)](HandleTarget&) {
    if (auto it = link->notices.find(tag); it != link->notices.end()) {
      closeNotification(it->second);
      link->notices.erase(it);
    }
  });
}

void MainThreadHandle::showMediaPlayer(MediaPlayerInfo info, std::function<void()> onStop) {
  post([link = link_, info = std::move(info), onStop = std::move(onStop)](HandleTarget&) mutable {
    link->player.reset(); // off the bus before the next one asks for the name
    // Assigning without the reset above would build the new player while the old one still
    // existed.
    link->player = std::make_unique<MediaPlayerPresence>(std::move(info), std::move(onStop));
  });
}

void MainThreadHandle::hideMediaPlayer() {
  post([link = link_](HandleTarget&) { link->player.reset(); });
}

void MainThreadHandle::showMainWindow() {
  post([](HandleTarget& target) { target.showMainWindow(); });
}

void MainThreadHandle::hideMainWindow() {
  post([](HandleTarget& target) { target.hideMainWindow(); });
}

void MainThreadHandle::minimiseMainWindow() {
  post([](HandleTarget& target) { target.minimiseMainWindow(); });
}

void MainThreadHandle::toggleMainWindow() {
  post([](HandleTarget& target) { target.toggleMainWindow(); });
}

void MainThreadHandle::setAlwaysOnTop(bool onTop) {
  post([onTop](HandleTarget& target) { target.setAlwaysOnTop(onTop); });
}

void MainThreadHandle::setTrayTooltip(std::string text) {
  post([text = std::move(text)](HandleTarget& target) { target.setTrayTooltip(text); });
}

void MainThreadHandle::showTrayEntry(std::string entryId, bool shown) {
  post([entryId = std::move(entryId), shown](HandleTarget& target) {
    target.showTrayEntry(entryId, shown);
  });
}

void MainThreadHandle::exit(int status) {
  post([status](HandleTarget& target) { target.exit(status); });
}

void MainThreadHandle::settle(CallId id, CommandResult result) {
  post([id = std::move(id), result = std::move(result)](HandleTarget& target) {
    target.evaluate(settleScript(id, result));
  });
}

} // namespace noorvia::host
