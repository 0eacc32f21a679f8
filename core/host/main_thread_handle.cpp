#include "host/main_thread_handle.h"

#include "host/bridge_messages.h"
#include "host/main_loop.h"
#include "host/notifications.h"

namespace noorvia::host {

void MainThreadHandle::emit(std::string_view event, std::string payloadJson) {
  auto script = emitScript(event, payloadJson);
  if (!script)
    return;
  onMainLoop([target = target_, script = std::move(*script)] { target->evaluate(script); });
}

void MainThreadHandle::notify(std::string title, std::string body) {
  onMainLoop([title = std::move(title), body = std::move(body)] { showNotification(title, body); });
}

void MainThreadHandle::showMainWindow() {
  onMainLoop([target = target_] { target->showMainWindow(); });
}

void MainThreadHandle::hideMainWindow() {
  onMainLoop([target = target_] { target->hideMainWindow(); });
}

void MainThreadHandle::toggleMainWindow() {
  onMainLoop([target = target_] { target->toggleMainWindow(); });
}

void MainThreadHandle::setAlwaysOnTop(bool onTop) {
  onMainLoop([target = target_, onTop] { target->setAlwaysOnTop(onTop); });
}

void MainThreadHandle::setTrayTooltip(std::string text) {
  onMainLoop([target = target_, text = std::move(text)] { target->setTrayTooltip(text); });
}

void MainThreadHandle::exit(int status) {
  onMainLoop([target = target_, status] { target->exit(status); });
}

void MainThreadHandle::settle(std::int64_t id, CommandResult result) {
  onMainLoop([target = target_, id, result = std::move(result)] {
    target->evaluate(settleScript(id, result));
  });
}

} // namespace noorvia::host
