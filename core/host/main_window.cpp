#include "host/main_window.h"

#include "host/application.h"

namespace noorvia::host {
namespace {

// The GTK window background behind the view, seen before the first paint and while resizing.
void paintBackground(GtkWidget* window, const std::string& color) {
  GtkCssProvider* css = gtk_css_provider_new();
  const std::string rule = "window { background-color: " + color + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

} // namespace

MainWindow::MainWindow(GtkApplication* app, const WindowDefinition& definition, GtkWidget* content,
                       std::function<bool()> onCloseRequested)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), onCloseRequested_(std::move(onCloseRequested)) {
  gtk_application_add_window(app, GTK_WINDOW(window_));
  gtk_window_set_title(GTK_WINDOW(window_), definition.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), definition.width, definition.height);
  GdkGeometry hints{};
  hints.min_width = definition.minWidth;
  hints.min_height = definition.minHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  paintBackground(window_, definition.backgroundColor);
  g_signal_connect(window_, "delete-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     auto& handler = static_cast<MainWindow*>(self)->onCloseRequested_;
                     return handler && handler() ? TRUE : FALSE;
                   }),
                   this);
  gtk_container_add(GTK_CONTAINER(window_), content);
  gtk_widget_show(content); // the window itself stays hidden until shown
}

void MainWindow::show() {
  gtk_widget_show(window_);
  gtk_window_deiconify(GTK_WINDOW(window_));
  gtk_window_present(GTK_WINDOW(window_));
}

void MainWindow::hide() {
  gtk_widget_hide(window_);
}

void MainWindow::minimise() {
  gtk_window_iconify(GTK_WINDOW(window_));
}

void MainWindow::toggle() {
  if (gtk_widget_get_visible(window_))
    hide();
  else
    show();
}

void MainWindow::setAlwaysOnTop(bool onTop) {
  gtk_window_set_keep_above(GTK_WINDOW(window_), onTop);
}

} // namespace noorvia::host
