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

// How long a window that came back waits for its content to paint afresh before showing it anyway,
// so that a page that does not answer never keeps the window empty.
constexpr guint kFreshPaintBoundMs = 750;
// The page answers once its fresh frame has been made; the frame reaches this process a moment
// later and is drawn (still unseen). Without a draw within this time, the frame came before the
// answer.
constexpr guint kFrameArrivalMs = 100;

} // namespace

// While the window is away the content keeps the last picture it drew (the page itself draws
// nothing while hidden), and it would draw that picture again the moment the window comes back,
// before the page has redrawn: a countdown a few seconds old. The content is therefore made
// transparent, showing the window's own background, from the moment it goes out of sight until
// it has drawn its fresh frame.
struct MainWindow::Veil {
  GtkWidget* content = nullptr;
  FreshPaint freshPaint;
  bool veiled = false;
  bool answered = false;   // the page has made its fresh frame
  unsigned generation = 0; // which coming back a pending answer belongs to
  guint timer = 0;
  std::weak_ptr<Veil> weakSelf;

  void cover() {
    ++generation;
    clearTimer();
    veiled = true;
    answered = false;
    gtk_widget_set_opacity(content, 0.0);
  }

  void uncover() {
    clearTimer();
    veiled = false;
    answered = false;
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

  // Back in sight: uncovered once the content has drawn its fresh frame, or by the bound.
  void cameBack() {
    if (!veiled || timer)
      return;
    uncoverIn(kFreshPaintBoundMs);
    freshPaint([weak = weakSelf, generation = generation] {
      auto veil = weak.lock();
      if (!veil || !veil->veiled || veil->generation != generation)
        return;
      veil->answered = true;
      veil->uncoverIn(kFrameArrivalMs);
    });
  }

  // Each frame from the page is drawn as it arrives; the first after the answer is the fresh one.
  void drawn() {
    if (veiled && answered)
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
