#include "platform/linux/web_view.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/application.h"
#include "host/bridge_script.h"
#include "platform/linux/ui_process_gl.h"

namespace noorvia::host {
namespace {

struct BridgeTarget {
  WebKitWebView* view = nullptr;
  const BridgeEndpoint* endpoint = nullptr;
};

void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value))
    return;
  const auto& target = *static_cast<BridgeTarget*>(data);
  // Only our own page may call commands.
  const char* uri = target.view ? webkit_web_view_get_uri(target.view) : nullptr;
  if (!uri || !std::string_view(uri).starts_with(target.endpoint->pagePrefix))
    return;
  g_autofree char* text = jsc_value_to_string(value);
  target.endpoint->onCall(text);
}

bool isWebAddress(std::string_view uri) {
  return uri.starts_with("https://") || uri.starts_with("http://");
}

// Web links belong in the user's browser, opened through the desktop's handler.
void openInBrowser(WebKitWebView* view, const char* uri) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, uri,
                              GDK_CURRENT_TIME, &error)) {
    std::fprintf(stderr, "cannot open %s: %s\n", uri, error->message);
    g_error_free(error);
  }
}

// A web address reaches the user's browser only when the user clicked a link the page shows:
// a script, a form, a refresh or a redirect hands nothing on.
bool isUsersLinkClick(WebKitNavigationAction* action) {
  return webkit_navigation_action_get_navigation_type(action) ==
             WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
         webkit_navigation_action_is_user_gesture(action) &&
         !webkit_navigation_action_is_redirect(action);
}

// Said once a run, so a page that keeps trying fills no log.
void noteRefused(const char* uri) {
  static bool noted = false;
  if (std::exchange(noted, true))
    return;
  std::fprintf(stderr,
               "navigation to %s refused: only a click on a web link opens the browser "
               "(further refusals are not logged)\n",
               uri);
}

// The view stays on the program's page: the bridge is injected into whatever it shows.
// Web links the user clicks go to the browser, and no page opens a window of its own.
gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const auto& bridge = *static_cast<const BridgeEndpoint*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      std::string_view(uri).starts_with(bridge.pagePrefix)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  if (isWebAddress(uri) && isUsersLinkClick(action))
    openInBrowser(view, uri);
  else
    noteRefused(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

const char* terminationCause(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
  case WEBKIT_WEB_PROCESS_CRASHED:
    return "crashed";
  case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
    return "ran out of memory";
  default:
    return "was ended";
  }
}

// A dead web process leaves a blank window; the page comes back on a new one. The alarms
// live in this process and never stop for it.
void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                            gpointer) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
    return;
  std::fprintf(stderr, "web process %s; reloading the page\n", terminationCause(reason));
  webkit_web_view_reload(view);
}

void disableFeature(WebKitSettings* settings, std::string_view identifier) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (identifier == webkit_feature_get_identifier(feature))
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
  webkit_feature_list_unref(features);
}

WebKitSettings* viewSettings() {
  WebKitSettings* settings = webkit_settings_new();
  // Page timers must keep their rate while the window sits hidden in the tray.
  disableFeature(settings, "HiddenPageDOMTimerThrottling");
  // The page connects to no host ahead of a load its policy allows.
  for (const char* hint :
       {"LinkPreconnect", "LinkPreconnectEarlyHints", "LinkDNSPrefetch", "LinkPrefetch"})
    disableFeature(settings, hint);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  // A single small page gains nothing from GPU compositing, which costs about 70 MB.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

} // namespace

// The page's script runs on JavaScriptCore's interpreter and baseline compiler only. Its hot
// code is a few small functions (the sun's position, time formatting) called some thousand times
// at start; the optimizing compiler took them on and kept about 2.5 MB of its own code and data
// in the web process for the rest of the run, while searching the Quran and opening a surah
// measured the same without it. The web process reads the setting from the environment it is
// started with; one the user has set is kept.
void prepareWebProcessEnvironment() {
  g_setenv("JSC_useDFGJIT", "false", FALSE);
}

WebKitWebContext* createWebContext(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& cacheDir) {
  WebKitWebsiteDataManager* dataManager = webkit_website_data_manager_new(
      "base-data-directory", dataDir.c_str(), "base-cache-directory", cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(dataManager);
  g_object_unref(dataManager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  releaseEglSetting(); // the web process, started by the first load, needs EGL
  return context;
}

void allowCertificates(WebKitWebContext* context, const std::vector<AllowedCertificate>& allowed) {
  for (const AllowedCertificate& entry : allowed) {
    GError* error = nullptr;
    GTlsCertificate* certificate =
        g_tls_certificate_new_from_file(entry.certificateFile.c_str(), &error);
    if (!certificate) {
      std::fprintf(stderr, "certificate for %s not accepted: %s\n", entry.host.c_str(),
                   error->message);
      g_error_free(error);
      continue;
    }
    webkit_web_context_allow_tls_certificate_for_host(context, certificate, entry.host.c_str());
    g_object_unref(certificate);
  }
}

WebKitWebView* createWebView(WebKitWebContext* context, const BridgeEndpoint& bridge,
                             const GdkRGBA& background, bool controlledByAutomation) {
  auto* target = new BridgeTarget{nullptr, &bridge};
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect_data(
      content, "script-message-received::noorvia", G_CALLBACK(onScriptMessage), target,
      [](gpointer data, GClosure*) { delete static_cast<BridgeTarget*>(data); }, GConnectFlags(0));
  // The handler is reachable from the bridge's own world only, whose script bounds what the
  // page can have posted.
  webkit_user_content_manager_register_script_message_handler_in_world(
      content, BRIDGE_MESSAGE_HANDLER, BRIDGE_WORLD);
  const std::string worldScript = bridgeWorldScript();
  const std::string pageScript = pageBridgeScript();
  for (WebKitUserScript* script :
       {webkit_user_script_new_for_world(worldScript.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, BRIDGE_WORLD,
                                         nullptr, nullptr),
        webkit_user_script_new(pageScript.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)}) {
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  WebKitSettings* settings = viewSettings();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", controlledByAutomation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  g_object_unref(settings);
  target->view = view;
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy),
                   const_cast<BridgeEndpoint*>(&bridge));
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), nullptr);

  webkit_web_view_set_background_color(view, &background);
  return view;
}

void evaluateInBridgeWorld(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      BRIDGE_WORLD, nullptr, nullptr, nullptr, nullptr);
}

void afterNextPaint(WebKitWebView* view, std::function<void()> painted) {
  // The first callback runs as the next frame is made, the second once that frame has been sent
  // to this process to be drawn.
  webkit_web_view_call_async_javascript_function(
      view, "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));", -1,
      nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(data));
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value)
          g_object_unref(value);
        (*done)();
      },
      new std::function<void()>(std::move(painted)));
}

} // namespace noorvia::host
