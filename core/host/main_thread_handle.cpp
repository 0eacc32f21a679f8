/*
 * Wraps each request in a task that looks up the target only when it runs. The tasks and the
 * handle share one small link object holding the target pointer, so a queued task stays valid even
 * if the handle is destroyed first. Detaching clears that pointer, which turns the tasks still
 * waiting into no-ops without having to find or cancel them.
 */
#include "host/main_thread_handle.h"

#include "host/bridge_messages.h"
#include "host/main_loop.h"
#include "host/notifications.h"

namespace noorvia::host {

MainThreadHandle::MainThreadHandle(HandleTarget& target)
    : link_(std::make_shared<Link>(Link{&target})) {}

// The link is captured instead of `this`. Called on the main thread while the loop runs, the
// request is carried out before this returns.
void MainThreadHandle::post(std::function<void(HandleTarget&)> request) {
  onMainLoop([link = link_, request = std::move(request)] {
    if (link->target)
      request(*link->target);
  });
}

void MainThreadHandle::whileAttached(std::function<void()> task) {
  // The target goes unused, but going through post gives the task the same check for a detached
  // target.
  post([task = std::move(task)](HandleTarget&) { task(); });
}

void MainThreadHandle::detach() {
  link_->target = nullptr;
}

// The script is built on the calling thread; if that fails, the event is dropped and the caller is
// not told.
void MainThreadHandle::emit(std::string_view event, std::string payloadJson) {
  auto script = emitScript(event, payloadJson);
  if (!script)
    return;
  post([script = std::move(*script)](HandleTarget& target) { target.evaluate(script); });
}

void MainThreadHandle::notify(std::string title, std::string body) {
  post([title = std::move(title), body = std::move(body)](HandleTarget&) {
    showNotification(title, body);
  });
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

void MainThreadHandle::exit(int status) {
  post([status](HandleTarget& target) { target.exit(status); });
}

void MainThreadHandle::settle(CallId id, CommandResult result) {
  // The id and result are moved into the task, and the script is built from them on the main
  // thread, only if the target is still attached.
  post([id = std::move(id), result = std::move(result)](HandleTarget& target) {
    target.evaluate(settleScript(id, result));
  });
}

} // namespace noorvia::host
