#pragma once
// Hands work to the GTK main thread, the only thread that may touch GTK and WebKit.

#include <functional>

namespace noorvia::host {

// Runs `task` on the main thread: at once when called there, otherwise when the main loop
// next idles. Any thread may call it.
void onMainLoop(std::function<void()> task);

} // namespace noorvia::host
