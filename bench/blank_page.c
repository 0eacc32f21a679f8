// The floor under the start-up figures: a bare GTK window with one web view, set up as the
// program sets up its own (software drawing, optionally no GL driver in this process), showing
// a blank page. It prints its first painted frame on stdout and, unless asked to stay, exits.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>
#include <stdlib.h>

static const char* PAGE =
    "<html><body style='background:#123'><p>.</p><script>"
    "requestAnimationFrame(() => requestAnimationFrame(() =>"
    " webkit.messageHandlers.painted.postMessage(1)))</script></body></html>";

static void onPainted(WebKitUserContentManager* content, WebKitJavascriptResult* result,
                      gpointer data) {
  printf("blank-page first-frame %lld\n", (long long)g_get_monotonic_time());
  fflush(stdout);
  if (!g_getenv("BLANK_PAGE_STAY"))
    exit(0);
}

// Shows the window two seconds after the page loaded in a hidden one, as the tray brings a hidden
// program back; the time of the show is printed so that show → painted frame can be read off.
static gboolean showLater(gpointer window) {
  printf("blank-page shown %lld\n", (long long)g_get_monotonic_time());
  fflush(stdout);
  gtk_widget_show(GTK_WIDGET(window));
  return G_SOURCE_REMOVE;
}

static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
  if (event == WEBKIT_LOAD_FINISHED)
    g_timeout_add(2000, showLater, window);
}

int main(int argc, char** argv) {
  const gboolean withoutGl = g_getenv("BLANK_PAGE_WITHOUT_GL") != NULL;
  if (withoutGl) {
    g_setenv("GDK_GL", "disable", TRUE);
    g_setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/dev/null", TRUE);
  }
  gtk_init(&argc, &argv);
  g_unsetenv("GDK_GL");
  WebKitWebContext* context = webkit_web_context_new();
  g_unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::painted", G_CALLBACK(onPainted), NULL);
  webkit_user_content_manager_register_script_message_handler(content, "painted");
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                 "user-content-manager", content, "settings", settings, NULL);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 460, 780);
  gtk_container_add(GTK_CONTAINER(window), view);
  if (g_getenv("BLANK_PAGE_SHOW_LATER")) {
    gtk_widget_show(view);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), window);
  } else {
    gtk_widget_show_all(window);
  }
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), PAGE, "about:blank");
  gtk_main();
  return 0;
}
