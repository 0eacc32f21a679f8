/*
 * Creates the web context and the web view, and wires the bridge between page and program. A
 * script injected into the page posts string messages to a named handler; onScriptMessage checks
 * which page the view shows and passes the text to the endpoint. The context must exist first,
 * since the view is built on it.
 */
#include "host/web_view.h"

#include <string_view>

#include "host/bridge_script.h"
#include "host/ui_process_gl.h"

namespace noorvia::host {
namespace {

// What the message handler needs to know. The view stays null until createWebView has built it,
// because the content manager has to exist before the view. The endpoint is only pointed to, so it
// must outlive the handler.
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
  // A view with no address yet is refused as well. The check is a plain prefix match, so its
  // strictness depends on how much of the address pagePrefix spells out.
  if (!uri || !std::string_view(uri).starts_with(target.endpoint->pagePrefix))
    return;
  // Freed when this function returns, so onCall must copy whatever it keeps.
  g_autofree char* text = jsc_value_to_string(value);
  target.endpoint->onCall(text);
}

// Finds the feature by scanning WebKit's whole list; an identifier this WebKit does not know
// changes nothing.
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
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  // A single small page gains nothing from GPU compositing, which costs about 70 MB.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

} // namespace

WebKitWebContext* createWebContext(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& cacheDir) {
  WebKitWebsiteDataManager* dataManager =
      webkit_website_data_manager_new("base-data-directory", dataDir.c_str(),
                                      "base-cache-directory", cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(dataManager);
  // The context holds its own reference to the data manager.
  g_object_unref(dataManager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  releaseEglSetting(); // the web process, started by the first load, needs EGL
  return context;
}

WebKitWebView* createWebView(WebKitWebContext* context, const BridgeEndpoint& bridge,
                             const GdkRGBA& background, bool controlledByAutomation) {
  auto* target = new BridgeTarget{nullptr, &bridge};
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The signal owns the target: the destroy callback deletes it when the handler goes away with
  // the content manager. The part after "::" must equal the name registered below, or no message
  // arrives. Connecting before registering leaves no gap in which a message could be missed.
  g_signal_connect_data(
      content, "script-message-received::noorvia", G_CALLBACK(onScriptMessage), target,
      [](gpointer data, GClosure*) { delete static_cast<BridgeTarget*>(data); },
      GConnectFlags(0));
  webkit_user_content_manager_register_script_message_handler(content, BRIDGE_MESSAGE_HANDLER);
  // Injected at document start so the bridge is there before the page's own scripts run, and in
  // the top frame only, so embedded frames do not receive it.
  WebKitUserScript* script =
      webkit_user_script_new(BRIDGE_SCRIPT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  WebKitSettings* settings = viewSettings();
  // The context, content manager and automation flag can be given only at construction, hence
  // g_object_new with all properties at once.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", controlledByAutomation ? TRUE : FALSE, nullptr));
  // The view now holds its own references to both objects.
  g_object_unref(content);
  g_object_unref(settings);
  // Completes the target; until this line the handler drops every message.
  target->view = view;

  webkit_web_view_set_background_color(view, &background);
  // As a new GTK widget the view carries a floating reference, which the container it is added to
  // takes over.
  return view;
}

} // namespace noorvia::host
