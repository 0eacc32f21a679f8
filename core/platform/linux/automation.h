#pragma once
// WebDriver sessions (WebKitWebDriver) drive the program's own page with its bridge.
// Main thread only.
#include <webkit2/webkit2.h>

#include <functional>

namespace noorvia::host {

struct AppIdentity;

// True when WebKitWebDriver launched the program; nobody else may automate it.
bool launchedByWebDriver();

// Allows automation on `context`; a session gets `pageView()` and sees `identity`, which must
// outlive the context.
void allowAutomation(WebKitWebContext* context, const AppIdentity& identity,
                     std::function<WebKitWebView*()> pageView);

// The session asks to close its window when it ends: the program then runs `onClose`.
void onSessionClose(WebKitWebView* view, std::function<void()> onClose);

} // namespace noorvia::host
