/*
 * Runs a GTK application around one WebKit page and carries messages between that page and the
 * program's commands. The chained setters fill Impl; run then opens the display and starts
 * GApplication, whose startup signal registers the commands and builds the hidden window, and
 * whose command-line signal runs the setup hook or reports a second start. Messages from the page
 * pass through onScriptMessage to the registry, and results return as scripts evaluated in the
 * view. GTK and WebKit are used on the main thread, so GtkAppHandle posts its work there.
 */
#include "host/application.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

#include "host/bridge_messages.h"
#include "host/bridge_script.h"
#include "host/local_files.h"
#include "host/notifications.h"
#include "host/tray.h"
#include "host/ui_process_gl.h"

namespace noorvia::host {

void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  // _exit does not write out stdio buffers, so the open output streams are flushed by hand first.
  std::fflush(nullptr);
  // Worker threads are never joined; ending here keeps them from racing static destructors.
  _exit(101);
}

namespace {

using Task = std::function<void()>;

// Runs `task` on the main loop: at once when called there, otherwise as soon as it idles.
void onMainLoop(Task task) {
  // GLib carries a bare pointer, so the task moves to the heap. The destroy callback at the end of
  // the call deletes it once it has run, or if the loop drops it before that.
  auto owned = std::make_unique<Task>(std::move(task));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        // Makes the source run once; G_SOURCE_CONTINUE would repeat the task.
        return G_SOURCE_REMOVE;
      },
      owned.release(), [](gpointer data) { std::unique_ptr<Task>(static_cast<Task*>(data)); });
}

// Answers a custom-scheme request from a stream. The caller keeps its own reference to the stream
// and drops it afterwards.
void finishRequest(WebKitURISchemeRequest* request, int status, const std::string& contentType,
                   const std::map<std::string, std::string>& headers, GInputStream* stream,
                   gint64 size) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
  // The MIME type alone does not produce a Content-Type header visible to fetch().
  SoupMessageHeaders* soupHeaders = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers)
    soup_message_headers_append(soupHeaders, name.c_str(), value.c_str());
  // The response takes ownership of soupHeaders here, which is why they are not freed below while
  // the response is.
  webkit_uri_scheme_response_set_http_headers(response, soupHeaders);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

// Serves the body without copying it: the vector moves to the heap and the stream reads its
// storage in place, possibly after this function has returned.
void finishWithBody(WebKitURISchemeRequest* request, AssetResponse response) {
  auto body = std::make_unique<std::vector<std::uint8_t>>(std::move(response.body));
  const gint64 size = static_cast<gint64>(body->size());
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(),
      [](gpointer data) {
        std::unique_ptr<std::vector<std::uint8_t>>(static_cast<std::vector<std::uint8_t>*>(data));
      },
      body.get());
  // From here the free function above owns the vector; keeping the unique_ptr's ownership as well
  // would delete it twice.
  body.release();
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  finishRequest(request, response.status, response.contentType, response.headers, stream, size);
  // Drops the local references; the stream keeps its own on the bytes, and the response on the
  // stream, for as long as they are read.
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

AssetResponse textResponse(int status, const std::string& text) {
  AssetResponse response;
  response.status = status;
  response.contentType = "text/plain; charset=utf-8";
  // Set beside contentType because finishRequest sends these headers separately from the MIME
  // type.
  response.headers["Content-Type"] = response.contentType;
  response.body.assign(text.begin(), text.end());
  return response;
}

// Guesses from the name alone, since no file content is passed. The comparison is case-sensitive:
// "a.mp3" gets the fixed type, while "a.MP3" goes to the system's guess. An unknown MIME type
// falls back to plain bytes.
std::string audioOrGuessedType(const std::filesystem::path& file) {
  if (file.extension() == ".mp3")
    return "audio/mpeg";
  gboolean uncertain = FALSE;
  g_autofree char* guessed = g_content_type_guess(file.c_str(), nullptr, 0, &uncertain);
  g_autofree char* mime = guessed ? g_content_type_get_mime_type(guessed) : nullptr;
  return mime ? mime : "application/octet-stream";
}

} // namespace

class GtkAppHandle;

// Everything the running application holds. The fields up to the arguments are filled before or at
// the start of run; the GTK and WebKit pointers stay null until run and createMainWindow set them,
// hence the null checks in the methods below.
struct Application::Impl {
  explicit Impl(AppConfig c) : config(std::move(c)) {}

  AppConfig config;
  CommandRegistry registry;
  StateRegistry state;
  std::vector<Plugin> plugins;
  std::vector<CommandEntry> appCommands;
  SecondStartHandler onSecondStart;
  SetupHook setupHook;
  WindowEventHandler onWindowEvent;
  std::vector<std::string> args;
  std::vector<std::unique_ptr<Tray>> trays;
  std::shared_ptr<GtkAppHandle> handle;
  std::unique_ptr<CommandContext> commandContext;
  Application* owner = nullptr;

  GtkApplication* gapp = nullptr;
  WebKitWebContext* webContext = nullptr;
  WebKitWebView* view = nullptr;
  GtkWidget* window = nullptr;
  bool automation = false;
  // Keeps the setup hook to a single run, however many command lines reach this process.
  bool setupDone = false;
  // Tells run to return exitStatus in place of GApplication's own status.
  bool exitRequested = false;
  int exitStatus = 0;

  std::string fatalPrefix() const { return "error while running " + config.identity.productName; }
  std::string pagePrefix() const {
    auto end = config.window.url.find('/', config.window.url.find("://") + 3);
    return config.window.url.substr(0, end) + "/";
  }

  // ---- window ----
  void showMainWindow() {
    if (!window)
      return;
    // Showing undoes a hide and deiconifying undoes a minimise; present then asks for the focus.
    // Both states can hold a window out of sight, so both are undone.
    gtk_widget_show(window);
    gtk_window_deiconify(GTK_WINDOW(window));
    gtk_window_present(GTK_WINDOW(window));
  }
  void hideMainWindow() {
    if (window)
      gtk_widget_hide(window);
  }
  void toggleMainWindow() {
    // An iconified window keeps its visible flag, so it counts as visible here.
    if (window && gtk_widget_get_visible(window))
      hideMainWindow();
    else
      showMainWindow();
  }
  void setAlwaysOnTop(bool onTop) {
    if (window)
      gtk_window_set_keep_above(GTK_WINDOW(window), onTop);
  }
  // The tray that belongs to the window is the one whose id equals the window's label; others keep
  // their tooltip.
  void setTrayTooltip(const std::string& text) {
    for (auto& tray : trays)
      if (tray->id() == config.window.label)
        tray->setTooltip(text);
  }

  // ---- bridge ----
  void evaluate(const std::string& script) {
    // Does nothing until the view exists. No callback is passed, so a script's result and its
    // errors are not looked at here.
    if (view)
      webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                          nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  void settle(std::int64_t id, const CommandResult& result) { evaluate(settleScript(id, result)); }
  void handleBridgeMessage(const char* text);

  // ---- build ----
  void startPrimary();
  void createMainWindow();
  int handleCommandLine(GApplicationCommandLine* commandLine);
};

// The thread-safe face of Impl. Methods move or copy their arguments into a closure and hand it to
// onMainLoop, so callers neither wait for the main thread nor need to keep their arguments alive.
// Called on the main thread itself, the work normally runs before the method returns.
class GtkAppHandle final : public AppHandle {
public:
  explicit GtkAppHandle(Application::Impl* impl) : impl_(impl) {}

  void emit(std::string_view event, std::string payloadJson) override {
    // Built on the calling thread, so just the finished script crosses over. When no script comes
    // back, the event is dropped without a report.
    auto script = emitScript(event, payloadJson);
    if (!script)
      return;
    onMainLoop([impl = impl_, script = std::move(*script)] { impl->evaluate(script); });
  }
  void notify(std::string title, std::string body) override {
    onMainLoop(
        [title = std::move(title), body = std::move(body)] { showNotification(title, body); });
  }
  void showMainWindow() override {
    onMainLoop([impl = impl_] { impl->showMainWindow(); });
  }
  void hideMainWindow() override {
    onMainLoop([impl = impl_] { impl->hideMainWindow(); });
  }
  void toggleMainWindow() override {
    onMainLoop([impl = impl_] { impl->toggleMainWindow(); });
  }
  void setAlwaysOnTop(bool onTop) override {
    onMainLoop([impl = impl_, onTop] { impl->setAlwaysOnTop(onTop); });
  }
  void setTrayTooltip(std::string text) override {
    onMainLoop([impl = impl_, text = std::move(text)] { impl->setTrayTooltip(text); });
  }
  void exit(int status) override {
    onMainLoop([impl = impl_, status] {
      // The status is stored before the quit, because run reads both fields as soon as the main
      // loop has ended.
      impl->exitRequested = true;
      impl->exitStatus = status;
      if (impl->gapp)
        g_application_quit(G_APPLICATION(impl->gapp));
    });
  }
  // Delivers a command's result to the page. handleBridgeMessage gives this to the command as its
  // way to answer, so it may be called from a worker thread.
  void settle(std::int64_t id, CommandResult result) {
    onMainLoop([impl = impl_, id, result = std::move(result)] { impl->settle(id, result); });
  }

private:
  Application::Impl* impl_; // lives as long as the process
};

// Passes one message from the page to the registry, after comparing the address the view shows at
// that moment with the page's own origin. A message from elsewhere, or one without an address, is
// dropped and gets no answer.
void Application::Impl::handleBridgeMessage(const char* text) {
  // Only our own page may call commands.
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  if (!uri || !std::string_view(uri).starts_with(pagePrefix()))
    return;
  // The callback holds a shared copy of the handle, so a command can settle its id after this
  // function has returned.
  runBridgeMessage(text, registry, *commandContext,
                   [handle = handle](std::int64_t id, CommandResult result) {
                     handle->settle(id, std::move(result));
                   });
}

namespace {

// Serves the page's embedded assets. A request outside the page's origin is looked up in a
// default-made table instead of the program's own, and so takes the same path through
// respondAsset.
void onAssetRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto* impl = static_cast<Application::Impl*>(data);
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  const bool ownOrigin = uri.starts_with(impl->pagePrefix());
  finishWithBody(request, respondAsset(ownOrigin ? impl->config.assets : AssetTable{},
                                       webkit_uri_scheme_request_get_path(request),
                                       impl->config.contentSecurityPolicy));
}

// Serves a file from the configured local root, read into memory as a whole. An address or path
// that is refused gets 403; a file whose size or content cannot be read gets 404.
void onLocalFileRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto* impl = static_cast<Application::Impl*>(data);
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  constexpr std::string_view origin = "appfile://localhost";
  if (!uri.starts_with(origin)) {
    finishWithBody(request, textResponse(403, "forbidden"));
    return;
  }
  // The raw (still encoded) path: decoding is the scope check's business.
  std::string_view path = uri.substr(origin.size());
  // Cuts off the query and fragment: "/a%20b.mp3?x=1" becomes "/a%20b.mp3", still encoded. With
  // neither mark present the search gives npos and the path stays whole.
  path = path.substr(0, path.find_first_of("?#"));
  auto file = resolveLocalFile(impl->config.localFileRoot, path);
  if (!file) {
    finishWithBody(request, textResponse(403, "forbidden"));
    return;
  }
  std::error_code error;
  // The overload with an error code does not throw, so a file that vanished after the check above
  // ends as a 404.
  const std::uint64_t size = std::filesystem::file_size(*file, error);
  if (error) {
    finishWithBody(request, textResponse(404, "not found"));
    return;
  }
  AssetResponse response;
  response.contentType = audioOrGuessedType(*file);
  response.headers["Content-Type"] = response.contentType;
  response.body.resize(size);
  std::ifstream in(*file, std::ios::binary);
  in.read(reinterpret_cast<char*>(response.body.data()), static_cast<std::streamsize>(size));
  // Also catches a file that could not be opened or became shorter after its size was taken, as
  // reading fewer bytes than asked sets the fail state.
  if (!in) {
    finishWithBody(request, textResponse(404, "not found"));
    return;
  }
  finishWithBody(request, std::move(response));
}

// Receives what the page posts through the bridge handler. Values other than strings are ignored,
// and the text is freed when this returns.
void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value))
    return;
  g_autofree char* text = jsc_value_to_string(value);
  static_cast<Application::Impl*>(data)->handleBridgeMessage(text);
}

// Lets the program decide what closing the window means. TRUE stops GTK's default, which destroys
// the window; FALSE allows it, as happens when no handler is set.
gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  auto* impl = static_cast<Application::Impl*>(data);
  if (!impl->onWindowEvent)
    return FALSE;
  WindowEvent event{impl->config.window.label, WindowEvent::Kind::CloseRequested};
  // Runs synchronously, so the handler must set preventDefault before it returns for it to count.
  impl->onWindowEvent(event);
  return event.preventDefault ? TRUE : FALSE;
}

WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
  // The session drives the real page with its bridge rather than a blank view.
  return static_cast<Application::Impl*>(data)->view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* impl = static_cast<Application::Impl*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, impl->config.identity.automationName.c_str());
  webkit_application_info_set_version(info, impl->config.identity.versionMajor,
                                      impl->config.identity.versionMinor,
                                      impl->config.identity.versionMicro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // WebKit asks for a view through this signal when the session needs a window to drive.
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), impl);
}

void onViewClose(WebKitWebView*, gpointer data) {
  // Only connected under automation: the session asks to close its window when it ends.
  static_cast<Application::Impl*>(data)->handle->exit(0);
}

// Start-up timing for the benchmark (bench/startup): monotonic microseconds of the page's
// load and of its first painted frame, on stderr.
void reportStartupMark(const char* mark) {
  std::fprintf(stderr, "noorvia-startup %s %lld\n", mark,
               static_cast<long long>(g_get_monotonic_time()));
}

// Reports the end of the first load and then the first painted frame. Earlier load events are
// passed over.
void onLoadChangedForTiming(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED)
    return;
  reportStartupMark("load-finished");
  // Disconnects itself so that a later reload is not timed as a start. The function and the null
  // data must match those given when it was connected.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onLoadChangedForTiming),
                                       nullptr);
  // The second animation frame after load runs once the first one has been painted.
  webkit_web_view_call_async_javascript_function(
      view, "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));", -1,
      nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        reportStartupMark("first-frame");
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value)
          g_object_unref(value);
      },
      nullptr);
}

// Turns off one WebKit feature by its identifier. An identifier this WebKit does not have matches
// nothing, and the settings stay as they were.
void disableFeature(WebKitSettings* settings, std::string_view identifier) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (identifier == webkit_feature_get_identifier(feature))
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
  webkit_feature_list_unref(features);
}

} // namespace

// Builds the web context, the view and the window, in an order that counts: schemes, message
// handler and user script must be in place before the load on the last line, or the page would
// start without its files or its bridge. The window is left hidden.
void Application::Impl::createMainWindow() {
  const std::string dataDir = config.webDataDir.string();
  const std::string cacheDir = config.webCacheDir.string();
  WebKitWebsiteDataManager* dataManager = webkit_website_data_manager_new(
      "base-data-directory", dataDir.c_str(), "base-cache-directory", cacheDir.c_str(), nullptr);
  webContext = webkit_web_context_new_with_website_data_manager(dataManager);
  g_object_unref(dataManager);
  // This model keeps WebKit's caching at its lowest, which costs little here as the assets come
  // from the program itself.
  webkit_web_context_set_cache_model(webContext, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  releaseEglSetting(); // the web process, started by the first load, needs EGL

  webkit_web_context_register_uri_scheme(webContext, "app", onAssetRequest, this, nullptr);
  webkit_web_context_register_uri_scheme(webContext, std::string(LOCAL_FILE_SCHEME).c_str(),
                                         onLocalFileRequest, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(webContext);
  // Secure keeps WebKit from treating these schemes as insecure content, and CORS-enabled lets a
  // page of one scheme make cross-origin requests to the other.
  for (const char* scheme : {"app", "appfile"}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }

  // WebKitWebDriver sets this variable when it launches the program; nobody else may automate it.
  automation = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  if (automation) {
    webkit_web_context_set_automation_allowed(webContext, TRUE);
    g_signal_connect(webContext, "automation-started", G_CALLBACK(onAutomationStarted), this);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Connected before the handler is registered, so no message can arrive while nobody listens. The
  // part after the colons is the handler name the signal is emitted for.
  g_signal_connect(content, "script-message-received::noorvia", G_CALLBACK(onScriptMessage), this);
  webkit_user_content_manager_register_script_message_handler(content, BRIDGE_MESSAGE_HANDLER);
  // Injected at document start, so the bridge exists before the page's own scripts run, and in the
  // top frame alone, so embedded frames do not get it.
  WebKitUserScript* script =
      webkit_user_script_new(BRIDGE_SCRIPT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  WebKitSettings* settings = webkit_settings_new();
  // Page timers must keep their rate while the window sits hidden in the tray.
  disableFeature(settings, "HiddenPageDOMTimerThrottling");
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  // A single small page gains nothing from GPU compositing, which costs about 70 MB.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  // The context, the content manager and the automation flag can be given to a view only while it
  // is constructed, so they are passed here and not through setters.
  view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", webContext, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  // The view holds its own references to both objects, so the local ones can go.
  g_object_unref(content);
  g_object_unref(settings);
  if (automation)
    g_signal_connect(view, "close", G_CALLBACK(onViewClose), this);
  if (g_getenv("NOORVIA_STARTUP_TIMING"))
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChangedForTiming), nullptr);

  GdkRGBA background{};
  // Checked before the same text is put into the CSS rule below, where a bad colour would be
  // dropped without ending the program.
  if (!gdk_rgba_parse(&background, config.window.backgroundColor.c_str()))
    fatal(fatalPrefix() + ": invalid window background colour");
  // Colours the view before the page paints; the window gets the same colour below, so no other
  // shade flashes up during the load.
  webkit_web_view_set_background_color(view, &background);

  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Ties the window to the application, which must already be registered; this runs from the
  // startup signal, when it is.
  gtk_application_add_window(gapp, GTK_WINDOW(window));
  gtk_window_set_title(GTK_WINDOW(window), config.window.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.window.width, config.window.height);
  // Zeroed, and GDK_HINT_MIN_SIZE names the two fields set here as the ones that apply.
  GdkGeometry hints{};
  hints.min_width = config.window.minWidth;
  hints.min_height = config.window.minHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkCssProvider* css = gtk_css_provider_new();
  const std::string rule = "window { background-color: " + config.window.backgroundColor + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  // Attached to this window's own style context, so other widgets and windows keep their theme.
  // The context keeps a reference, and the local one is dropped next.
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), this);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view)); // the window itself stays hidden until shown

  webkit_web_view_load_uri(view, config.window.url.c_str());
}

// Runs once, in the process that becomes the primary instance. Plugins are initialised and all
// commands registered before the window is created, so the page cannot call a command that is not
// there yet. A failure on the way ends the process through fatal.
void Application::Impl::startPrimary() {
  // Without the hold, GApplication would leave its main loop once no window and no other hold kept
  // it in use.
  g_application_hold(G_APPLICATION(gapp)); // runs on in the tray without a visible window
  // Without a session bus GApplication silently makes every start the primary one.
  if (!g_application_get_dbus_connection(G_APPLICATION(gapp)))
    std::fprintf(stderr, "%s: no session bus; a second start will not be detected\n",
                 config.identity.productName.c_str());
  for (Plugin& plugin : plugins) {
    // A plugin without an init function still has its commands registered.
    if (plugin.init)
      if (auto ready = plugin.init(*commandContext); !ready)
        fatal(fatalPrefix() + ": " + plugin.name + ": " + ready.error());
    // Moves the commands out, so the plugin's own list is not to be used after this. A refused
    // registration ends the start.
    if (auto added = registry.add(std::move(plugin.commands)); !added)
      fatal(fatalPrefix() + ": " + added.error());
  }
  if (auto added = registry.add(std::move(appCommands)); !added)
    fatal(fatalPrefix() + ": " + added.error());
  createMainWindow();
}

// Handles the command line of this process and those that later starts forward to it. The number
// returned becomes the exit status of the process that sent the command line.
int Application::Impl::handleCommandLine(GApplicationCommandLine* commandLine) {
  if (g_application_command_line_get_is_remote(commandLine)) {
    int argc = 0;
    // Freed on leaving the block; the strings are copied into remoteArgs before that.
    g_auto(GStrv) argv = g_application_command_line_get_arguments(commandLine, &argc);
    std::vector<std::string> remoteArgs(argv, argv + argc);
    // The folder the second process was started in, which relative paths in its arguments refer
    // to. It can be null, and the handler then gets an empty text.
    const char* cwd = g_application_command_line_get_cwd(commandLine);
    if (onSecondStart)
      onSecondStart(remoteArgs, cwd ? cwd : "");
    return 0;
  }
  // Sets the flag and tests its old value in one step, so it is already true while the hook runs.
  if (std::exchange(setupDone, true))
    return 0;
  // Runs after startPrimary, as GApplication emits startup before command-line, so the hook finds
  // the window and the registered commands in place.
  if (setupHook)
    if (auto ready = setupHook(*owner); !ready)
      fatal(fatalPrefix() + ": " + ready.error());
  return 0;
}

// Builds Impl first, since the handle keeps a pointer to it and the command context is made from
// the handle and the state.
Application::Application(AppConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
  impl_->owner = this;
  impl_->handle = std::make_shared<GtkAppHandle>(impl_.get());
  impl_->commandContext =
      std::make_unique<CommandContext>(CommandContext{*impl_->handle, impl_->state});
}

Application::~Application() = default;

// Like the other chained setters, stores its argument for run to use and returns the application.
// A second call replaces the handler, whereas plugin and commands add to what is there.
Application& Application::singleInstance(SecondStartHandler onSecondStart) {
  impl_->onSecondStart = std::move(onSecondStart);
  return *this;
}
Application& Application::plugin(Plugin plugin) {
  impl_->plugins.push_back(std::move(plugin));
  return *this;
}
Application& Application::setup(SetupHook hook) {
  impl_->setupHook = std::move(hook);
  return *this;
}
Application& Application::onWindowEvent(WindowEventHandler handler) {
  impl_->onWindowEvent = std::move(handler);
  return *this;
}
// Collected here and registered in startPrimary, after the commands of the plugins.
Application& Application::commands(std::vector<CommandEntry> entries) {
  for (auto& entry : entries)
    impl_->appCommands.push_back(std::move(entry));
  return *this;
}
StateRegistry& Application::state() {
  return impl_->state;
}
std::shared_ptr<AppHandle> Application::handle() {
  return impl_->handle;
}
// Empty until run has stored the arguments; the program's own name comes first.
const std::vector<std::string>& Application::arguments() const {
  return impl_->args;
}
void Application::addTray(std::unique_ptr<Tray> tray) {
  impl_->trays.push_back(std::move(tray));
}

// Blocks until the application ends and returns the process's exit status. Plugins, commands and
// handlers have to be set before this call, because startup reads them during it.
int Application::run(int argc, char** argv) {
  impl_->args.assign(argv, argv + argc);
  // Without a display GTK would abort; say what is missing instead. GTK options are left
  // in place: the program's arguments are its own.
  withholdGlFromUiProcess();
  const bool displayOpened = gtk_init_check(nullptr, nullptr);
  // Called before the result is looked at, so the setting is released whether or not the display
  // opened.
  releaseGtkGlSetting();
  if (!displayOpened) {
    std::fprintf(stderr,
                 "%s: cannot open a display. Start it inside a desktop session, or set DISPLAY "
                 "(for example under xvfb-run).\n",
                 argc > 0 ? argv[0] : "noorvia-desktop");
    return 1;
  }
  // With this flag GApplication hands the arguments to the command-line signal unparsed, and those
  // of a second start go to the primary process over the session bus.
  impl_->gapp = gtk_application_new(impl_->config.identity.applicationId.c_str(),
                                    G_APPLICATION_HANDLES_COMMAND_LINE);
  // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK needs for its
  // cast.
  g_signal_connect(impl_->gapp, "startup", G_CALLBACK(+[](GApplication*, gpointer data) {
                     static_cast<Impl*>(data)->startPrimary();
                   }),
                   impl_.get());
  g_signal_connect(
      impl_->gapp, "command-line",
      G_CALLBACK(+[](GApplication*, GApplicationCommandLine* commandLine, gpointer data) -> int {
        return static_cast<Impl*>(data)->handleCommandLine(commandLine);
      }),
      impl_.get());
  // In a second start this returns once the primary process has handled the forwarded command
  // line, without startup having run here.
  const int status = g_application_run(G_APPLICATION(impl_->gapp), argc, argv);
  // A status given through the handle's exit wins over the one from GApplication, which knows
  // nothing of it.
  return impl_->exitRequested ? impl_->exitStatus : status;
}

} // namespace noorvia::host
