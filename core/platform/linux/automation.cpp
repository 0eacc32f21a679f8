/*
 * Lets a WebDriver session drive the program's existing web view. allowAutomation() connects to
 * the context, each started session is then given the application's name and version, and its
 * request for a view is answered through pageView(). Handler data lives on the heap and is freed
 * along with its signal closure.
 */
#include "platform/linux/automation.h"

#include "host/application.h"

namespace noorvia::host {
namespace {

// The identity is borrowed, while the function is owned and called at the time a session wants its
// view.
struct AutomationTarget {
  const AppIdentity* identity;
  std::function<WebKitWebView*()> pageView;
};

template <typename T> void deleteClosureData(gpointer data, GClosure*) {
  delete static_cast<T*>(data);
}

WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
  // The session drives the real page with its bridge rather than a blank view.
  return static_cast<AutomationTarget*>(data)->pageView();
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const auto& target = *static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target.identity->automationName.c_str());
  webkit_application_info_set_version(info, target.identity->versionMajor,
                                      target.identity->versionMinor, target.identity->versionMicro);
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference, so the one from creation is released.
  webkit_application_info_unref(info);
  // The session only borrows the target, which belongs to the closure on the context.
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), data);
}

} // namespace

bool launchedByWebDriver() {
  return g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
}

void allowAutomation(WebKitWebContext* context, const AppIdentity& identity,
                     std::function<WebKitWebView*()> pageView) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect_data(context, "automation-started", G_CALLBACK(onAutomationStarted),
                        new AutomationTarget{&identity, std::move(pageView)},
                        deleteClosureData<AutomationTarget>, GConnectFlags(0));
}

void onSessionClose(WebKitWebView* view, std::function<void()> onClose) {
  using Handler = std::function<void()>;
  // The plus sign turns the lambda into a plain function pointer that G_CALLBACK can cast.
  g_signal_connect_data(
      view, "close",
      G_CALLBACK(+[](WebKitWebView*, gpointer data) { (*static_cast<Handler*>(data))(); }),
      new Handler(std::move(onClose)), deleteClosureData<Handler>, GConnectFlags(0));
}

} // namespace noorvia::host
