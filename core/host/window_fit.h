#pragma once
// The main window's first size on the screen it opens on: the size the program asks for, made
// smaller where the screen's work area (the screen less its panels) cannot hold it with the
// window manager's frame around it. Holds no GTK type in its interface. Any thread.

namespace noorvia::host {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// Room the window manager's title bar and borders take around a window, beyond its content.
inline constexpr WindowSize kFrameAllowance{.width = 16, .height = 48};

// `wanted`, each side cut to what `workArea` holds with `frame` around it, but never below
// `minimum`; a work area of no size (none known) leaves `wanted` as it is.
WindowSize fitToWorkArea(WindowSize wanted, WindowSize minimum, WindowSize workArea,
                         WindowSize frame = kFrameAllowance);

} // namespace noorvia::host
