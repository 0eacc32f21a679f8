#pragma once
// Hands work to the GTK main thread, the only thread that may touch GTK and WebKit.

#include <functional>

namespace noorvia::host {

// Runs `task` on the main thread: at once when called there while the loop runs, otherwise
// when the loop next idles. Work posted after the loop has ended never runs. Any thread.
void onMainLoop(std::function<void()> task);

} // namespace noorvia::host
