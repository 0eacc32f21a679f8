#pragma once
// The program's one top-level window: size, position, background and close handling.
// Main thread only.
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace noorvia::host {

struct WindowDefinition;

class MainWindow {
public:
  // `onCloseRequested` answers whether the close is refused. The window starts hidden.
  MainWindow(GtkApplication* app, const WindowDefinition& definition, GtkWidget* content,
             std::function<bool()> onCloseRequested);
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
  GtkWidget* window_;
  std::function<bool()> onCloseRequested_;
};

} // namespace noorvia::host
