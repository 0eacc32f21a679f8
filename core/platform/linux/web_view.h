#pragma once
// The web context and the one web view of the program: storage folders, WebKit settings and
// the page side of the bridge. Main thread only.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace noorvia::host {

struct AllowedCertificate; // host/application.h

// Sets what the web process reads from the environment it is started with. Changing the
// environment races with any thread reading it, so this runs before the program starts a thread.
void prepareWebProcessEnvironment();

// A context whose local storage and caches live in the program's own folders.
WebKitWebContext* createWebContext(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& cacheDir);

struct BridgeEndpoint {
  std::string pagePrefix;                       // "app://main/": the only page that may call
  std::function<void(const char* text)> onCall; // one call message from that page
};

// The view with the bridge script injected into its main frame. It only shows pages under
// `bridge.pagePrefix`; a web link the user clicks opens in the user's browser, every other
// navigation is refused; a crashed page is reloaded.
// Messages from any other page are dropped. `bridge` must outlive the view.
// Makes the context accept each certificate for its host alone. A file that cannot be read is
// reported on stderr and skipped: loads from that host then fail as for any untrusted server.
void allowCertificates(WebKitWebContext* context, const std::vector<AllowedCertificate>& allowed);

WebKitWebView* createWebView(WebKitWebContext* context, const BridgeEndpoint& bridge,
                             const GdkRGBA& background, bool controlledByAutomation);

// Runs a script of the core's side of the bridge (a call's answer, an event) where the
// bridge's page script keeps window.__noorviaCore.
void evaluateInBridgeWorld(WebKitWebView* view, const std::string& script);

// Calls `painted` once the page has painted a frame after this call (two animation frames on), or
// once the page cannot answer. A hidden page paints nothing, so the answer waits for it to be
// shown.
void afterNextPaint(WebKitWebView* view, std::function<void()> painted);

} // namespace noorvia::host
