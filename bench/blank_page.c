// The floor under the start-up figures: a bare GTK window with one web view, set up as the
// program sets up its own (software drawing, optionally no GL driver in this process), showing
// a blank page. It prints its first painted frame on stdout and, unless asked to stay, exits.
//
// BLANK_PAGE_FLOOR asks instead for one of the floor pages, each adding one thing to the one
// before it, all served over a scheme of their own from a web context with data folders, as the
// program serves its page:
//   scheme    a blank page;
//   face      one line of Arabic in the interface face (BLANK_PAGE_FONTS: its Arabic and its
//             Latin file, separated by ':'), the frame waiting for both files;
//   storage   the line written by a small module script that reads it from local storage
//             (stored there by the first start; BLANK_PAGE_DATA is the data folder);
//   instance  the same, the view made only once the window's process holds its name on the
//             session bus, as a program that lets one instance run.
// Besides the first painted frame ("first-frame <µs> <what the page saw>") it prints when main
// started, the page was requested and its load committed, on the same monotonic clock.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* PAGE =
    "<html><body style='background:#123'><p>.</p><script>"
    "requestAnimationFrame(() => requestAnimationFrame(() =>"
    " webkit.messageHandlers.painted.postMessage(1)))</script></body></html>";

enum Floor { NONE, SCHEME, FACE, STORAGE, INSTANCE };
static enum Floor floor_ = NONE;

#define LINE "الفجر ٥:١٩ ص"

// The face as the interface registers it: one family over two files split by script.
static const char* FACE_STYLE =
    "<style>"
    "@font-face{font-family:Interface;src:url(/arabic.ttf) format('truetype');"
    "font-weight:100 900;unicode-range:U+0600-06FF,U+0750-077F,U+0870-08FF,U+FB50-FDFF,"
    "U+FE70-FEFC}"
    "@font-face{font-family:Interface;src:url(/latin.ttf) format('truetype');"
    "font-weight:100 900;unicode-range:U+0000-00FF,U+2000-206F}"
    "body{background:#123;color:#eee;font:600 20px Interface}"
    "</style>";

// Posts, two animation frames after the face has loaded, how many of its files did and whether
// the line came from local storage.
#define PAINTED(line, stored)                                                                    \
  "document.fonts.load('600 20px Interface', " line ").then((faces) =>"                          \
  " requestAnimationFrame(() => requestAnimationFrame(() =>"                                     \
  " webkit.messageHandlers.painted.postMessage(`faces=${faces.length} stored=${" stored "}`))))"

static const char* MODULE =
    "const key = 'floor-line';\n"
    "let line = localStorage.getItem(key);\n"
    "const stored = line !== null ? 1 : 0;\n"
    "if (!stored) localStorage.setItem(key, (line = '" LINE "'));\n"
    "document.getElementById('line').textContent = line;\n" PAINTED("line", "stored") ";\n";

static void mark(const char* name) {
  printf("blank-page %s %lld\n", name, (long long)g_get_monotonic_time());
  fflush(stdout);
}

static char* floorPage(void) {
  switch (floor_) {
  case SCHEME:
    return g_strdup(PAGE);
  case FACE:
    return g_strconcat("<html dir=rtl><head><meta charset=utf-8>", FACE_STYLE, "</head><body><p>", LINE,
                       "</p><script>", PAINTED("'" LINE "'", "'-'"), "</script></body></html>",
                       NULL);
  default:
    return g_strconcat("<html dir=rtl><head><meta charset=utf-8>", FACE_STYLE,
                       "<script type=module src=/main.js></script></head>"
                       "<body><p id=line></p></body></html>",
                       NULL);
  }
}

static void answer(WebKitURISchemeRequest* request, char* body, gsize length, const char* type) {
  GInputStream* stream = g_memory_input_stream_new_from_data(body, (gssize)length, g_free);
  webkit_uri_scheme_request_finish(request, stream, (gint64)length, type);
  g_object_unref(stream);
}

static void onFloorRequest(WebKitURISchemeRequest* request, gpointer data) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (strcmp(path, "/") == 0 || strcmp(path, "/index.html") == 0) {
    char* page = floorPage();
    answer(request, page, strlen(page), "text/html");
  } else if (strcmp(path, "/main.js") == 0) {
    answer(request, g_strdup(MODULE), strlen(MODULE), "text/javascript");
  } else if (strcmp(path, "/arabic.ttf") == 0 || strcmp(path, "/latin.ttf") == 0) {
    const char* fonts = g_getenv("BLANK_PAGE_FONTS");
    g_auto(GStrv) files = g_strsplit(fonts ? fonts : "", ":", 2);
    const char* file = files[0] && strcmp(path, "/latin.ttf") == 0 ? files[1] : files[0];
    char* contents = NULL;
    gsize length = 0;
    GError* error = NULL;
    if (!file || !g_file_get_contents(file, &contents, &length, &error)) {
      fprintf(stderr, "no face file for %s: %s\n", path, error ? error->message : "none given");
      exit(2);
    }
    answer(request, contents, length, "font/ttf");
  } else {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", path);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }
}

static void onPainted(WebKitUserContentManager* content, WebKitJavascriptResult* result,
                      gpointer data) {
  char* seen = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  printf("blank-page first-frame %lld %s\n", (long long)g_get_monotonic_time(), seen);
  fflush(stdout);
  g_free(seen);
  if (!g_getenv("BLANK_PAGE_STAY"))
    exit(0);
}

// Shows the window two seconds after the page loaded in a hidden one, as the tray brings a hidden
// program back; the time of the show is printed so that show → painted frame can be read off.
static gboolean showLater(gpointer window) {
  mark("shown");
  gtk_widget_show(GTK_WIDGET(window));
  return G_SOURCE_REMOVE;
}

static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
  if (event == WEBKIT_LOAD_COMMITTED)
    mark("load-committed");
  if (event == WEBKIT_LOAD_FINISHED && g_getenv("BLANK_PAGE_SHOW_LATER"))
    g_timeout_add(2000, showLater, window);
}

static WebKitWebContext* newContext(void) {
  if (floor_ == NONE)
    return webkit_web_context_new();
  const char* data = g_getenv("BLANK_PAGE_DATA");
  g_autofree char* cache = data ? g_build_filename(data, "cache", NULL) : NULL;
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data, "base-cache-directory", cache, NULL);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context, "floor", onFloorRequest, NULL, NULL);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "floor");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "floor");
  return context;
}

// The window and its view, the page requested. The blank page is requested once its window is
// shown; the floor pages, as the program's, before the window is shown by the caller.
static void openPage(GtkWidget* window) {
  WebKitWebContext* context = newContext();
  g_unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
  mark("context-made");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::painted", G_CALLBACK(onPainted), NULL);
  webkit_user_content_manager_register_script_message_handler(content, "painted");
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                 "user-content-manager", content, "settings", settings, NULL);
  gtk_window_set_default_size(GTK_WINDOW(window), 460, 780);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show(view);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), window);
  if (floor_ == NONE && !g_getenv("BLANK_PAGE_SHOW_LATER"))
    gtk_widget_show(window);
  mark("page-requested");
  if (floor_ == NONE)
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), PAGE, "about:blank");
  else
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "floor://page/index.html");
}

static void onInstanceStartup(GApplication* app, gpointer data) {
  mark("instance-registered");
  g_application_hold(app);
  if (!g_application_get_dbus_connection(app)) {
    fprintf(stderr, "no session bus: the single-instance floor needs one\n");
    exit(2);
  }
  openPage(gtk_application_window_new(GTK_APPLICATION(app)));
}

static int onInstanceCommandLine(GApplication* app, GApplicationCommandLine* line, gpointer data) {
  for (GList* window = gtk_application_get_windows(GTK_APPLICATION(app)); window;
       window = window->next)
    gtk_widget_show(GTK_WIDGET(window->data));
  return 0;
}

int main(int argc, char** argv) {
  mark("main");
  static const char* FLOORS[] = {"", "scheme", "face", "storage", "instance"};
  const char* chosen = g_getenv("BLANK_PAGE_FLOOR");
  for (int i = 1; chosen && i <= INSTANCE; ++i)
    if (strcmp(chosen, FLOORS[i]) == 0)
      floor_ = (enum Floor)i;
  if (chosen && floor_ == NONE) {
    fprintf(stderr, "unknown BLANK_PAGE_FLOOR %s\n", chosen);
    return 2;
  }
  if (floor_ != NONE)
    g_setenv("JSC_useDFGJIT", "false", FALSE); // as the program starts its web process
  const gboolean withoutGl = g_getenv("BLANK_PAGE_WITHOUT_GL") != NULL;
  if (withoutGl) {
    g_setenv("GDK_GL", "disable", TRUE);
    g_setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/dev/null", TRUE);
  }
  gtk_init(&argc, &argv);
  g_unsetenv("GDK_GL");
  mark("display-opened");

  if (floor_ == INSTANCE) {
    GtkApplication* app =
        gtk_application_new("page.floor.Instance", G_APPLICATION_HANDLES_COMMAND_LINE);
    g_signal_connect(app, "startup", G_CALLBACK(onInstanceStartup), NULL);
    g_signal_connect(app, "command-line", G_CALLBACK(onInstanceCommandLine), NULL);
    return g_application_run(G_APPLICATION(app), argc, argv);
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  openPage(window);
  if (floor_ != NONE && !g_getenv("BLANK_PAGE_SHOW_LATER"))
    gtk_widget_show(window);
  gtk_main();
  return 0;
}
