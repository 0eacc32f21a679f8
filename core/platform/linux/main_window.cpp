#include "platform/linux/main_window.h"

#include "host/application.h"
#include "host/window_fit.h"
#include <functional>
#include <string_view>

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

// How long a window that came back waits for its content to paint afresh before showing it anyway,
// so that a page that does not answer never keeps the window empty.
// The work area (the screen less its panels) of the monitor a new window opens on: the primary
// one, or the first; none when the display reports no monitor.
WindowSize primaryWorkArea() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display)
    return {};
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0)
    monitor = gdk_display_get_monitor(display, 0);
  if (!monitor)
    return {};
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return {.width = area.width, .height = area.height};
}

constexpr guint kFreshPaintBoundMs = 750;
// The page answers once its fresh frame has been made; the frame reaches this process later,
// 20-60 ms on a busy machine. A content whose picture is still the one it had when it went away
// this long after the answer is taken to have painted the same picture again (a page that did not
// change while hidden), and is shown.
constexpr guint kFrameArrivalMs = 250;

// What the content would put on screen now, drawn off screen at the given size and reduced to a
// fingerprint. The widget's own drawing is called, so that the opacity veiling it plays no part.
std::size_t pictureOf(GtkWidget* content, int width, int height) {
  if (width <= 0 || height <= 0)
    return 0;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  GTK_WIDGET_GET_CLASS(content)->draw(content, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const std::string_view pixels(
      reinterpret_cast<const char*>(cairo_image_surface_get_data(surface)),
      static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
          static_cast<std::size_t>(height));
  const std::size_t fingerprint = std::hash<std::string_view>{}(pixels);
  cairo_surface_destroy(surface);
  return fingerprint;
}

} // namespace

// While the window is away the content keeps the last picture it drew (the page itself draws
// nothing while hidden), and it would draw that picture again the moment the window comes back,
// before the page has redrawn: a countdown a few seconds old. The content is therefore made
// transparent, showing the window's own background, from the moment it goes out of sight until
// it holds a picture other than the one it went away with. A draw of the window alone proves
// nothing: the window manager's and focus changes' redraws come before the page's new frame as
// often as after it.
struct MainWindow::Veil {
  GtkWidget* content = nullptr;
  FreshPaint freshPaint;
  bool veiled = false;
  bool back = false;       // in sight again since it was covered
  unsigned generation = 0; // which coming back a pending answer belongs to
  guint timer = 0;
  // the picture the content held as it went out of sight, and the size it was taken at
  std::size_t stalePicture = 0;
  int staleWidth = 0;
  int staleHeight = 0;
  std::weak_ptr<Veil> weakSelf;

  void cover() {
    ++generation;
    clearTimer();
    staleWidth = gtk_widget_get_allocated_width(content);
    staleHeight = gtk_widget_get_allocated_height(content);
    stalePicture = pictureOf(content, staleWidth, staleHeight);
    veiled = true;
    back = false;
    gtk_widget_set_opacity(content, 0.0);
  }

  void uncover() {
    clearTimer();
    veiled = false;
    gtk_widget_set_opacity(content, 1.0);
  }

  void clearTimer() {
    if (timer)
      g_source_remove(timer);
    timer = 0;
  }

  void uncoverIn(guint ms) {
    clearTimer();
    timer = g_timeout_add_full(
        G_PRIORITY_DEFAULT, ms,
        [](gpointer data) {
          if (auto veil = static_cast<std::weak_ptr<Veil>*>(data)->lock()) {
            veil->timer = 0;
            veil->uncover();
          }
          return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<Veil>(weakSelf),
        [](gpointer data) { delete static_cast<std::weak_ptr<Veil>*>(data); });
  }

  // Back in sight: uncovered once the content holds a new picture; a page that has answered
  // that it painted and still shows the same picture painted the same again. The bound covers
  // a page that does not answer.
  void cameBack() {
    if (!veiled || timer)
      return;
    back = true;
    uncoverIn(kFreshPaintBoundMs);
    freshPaint([weak = weakSelf, generation = generation] {
      auto veil = weak.lock();
      if (!veil || !veil->veiled || veil->generation != generation)
        return;
      veil->uncoverIn(kFrameArrivalMs);
    });
  }

  // Every frame from the page is drawn (unseen) as it arrives.
  void drawn() {
    if (!veiled || !back)
      return;
    if (pictureOf(content, staleWidth, staleHeight) != stalePicture)
      uncoverIn(0);
  }
};

MainWindow::MainWindow(GtkApplication* app, const WindowDefinition& definition, GtkWidget* content,
                       std::function<bool()> onCloseRequested, FreshPaint freshPaint)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), onCloseRequested_(std::move(onCloseRequested)),
      veil_(std::make_shared<Veil>()) {
  veil_->content = content;
  veil_->weakSelf = veil_;
  // the window's signals reach the veil for as long as the window lives
  g_object_set_data_full(G_OBJECT(window_), "noorvia-veil", new std::shared_ptr<Veil>(veil_),
                         [](gpointer data) { delete static_cast<std::shared_ptr<Veil>*>(data); });
  veil_->freshPaint = std::move(freshPaint);
  gtk_application_add_window(app, GTK_WINDOW(window_));
  gtk_window_set_title(GTK_WINDOW(window_), definition.title.c_str());
  const WindowSize size =
      fitToWorkArea({definition.width, definition.height},
                    {definition.minWidth, definition.minHeight}, primaryWorkArea());
  gtk_window_set_default_size(GTK_WINDOW(window_), size.width, size.height);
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
  // Out of sight: hidden, or minimised (a minimised window stays mapped).
  g_signal_connect(window_, "unmap", G_CALLBACK(+[](GtkWidget*, gpointer veil) {
                     static_cast<Veil*>(veil)->cover();
                   }),
                   veil_.get());
  g_signal_connect(window_, "map", G_CALLBACK(+[](GtkWidget*, gpointer veil) {
                     static_cast<Veil*>(veil)->cameBack();
                   }),
                   veil_.get());
  g_signal_connect_after(content, "draw",
                         G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer veil) -> gboolean {
                           static_cast<Veil*>(veil)->drawn();
                           return FALSE;
                         }),
                         veil_.get());
  g_signal_connect(
      window_, "window-state-event",
      G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer self) -> gboolean {
        if (!(event->changed_mask & GDK_WINDOW_STATE_ICONIFIED))
          return FALSE;
        auto* veil = static_cast<Veil*>(self);
        if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED)
          veil->cover();
        else
          veil->cameBack();
        return FALSE;
      }),
      veil_.get());
  gtk_container_add(GTK_CONTAINER(window_), content);
  gtk_widget_show(content); // the window itself stays hidden until shown
  // Made ready for the screen now rather than on its first show, which it would otherwise hold up
  // by about 15 ms when the program starts hidden and is brought back from the tray. An unmapped
  // window is not seen, nor listed by the desktop.
  gtk_widget_realize(window_);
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
