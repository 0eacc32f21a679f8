#pragma once
// The program's one top-level window: size, position, background and close handling.
// Main thread only.
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

namespace noorvia::host {

struct WindowDefinition;

// Asks the content to paint afresh and calls `painted` once it has (or cannot).
using FreshPaint = std::function<void(std::function<void()> painted)>;

class MainWindow {
public:
  // `onCloseRequested` answers whether the close is refused. The window starts hidden.
  // Content that was hidden or minimised is kept out of sight when the window comes back until
  // it holds a picture other than the one it went away with (or, when `freshPaint` has answered,
  // until it has had time to receive its new picture), so what it drew before going away never
  // shows again.
  MainWindow(GtkApplication* app, const WindowDefinition& definition, GtkWidget* content,
             std::function<bool()> onCloseRequested, FreshPaint freshPaint);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Show, leave the minimised state, take the focus.
  void show();
  void hide();
  void minimise();
  // An iconified window keeps its visible flag, so it counts as visible here.
  void toggle();
  void setAlwaysOnTop(bool onTop);

private:
  struct Veil;

  GtkWidget* window_;
  std::function<bool()> onCloseRequested_;
  std::shared_ptr<Veil> veil_;
};

} // namespace noorvia::host
