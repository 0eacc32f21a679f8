#pragma once
// Start-up timing for the benchmark (bench/startup): with NOORVIA_STARTUP_TIMING set, the
// monotonic microseconds of the program's own steps, of the page's commit and load and of its
// first painted frame go to stderr as "noorvia-startup <mark> <µs>", followed, once the page has
// painted its home screen, by the page's own steps (its "noorvia:" performance marks) as
// "page-<step>". Main thread only.
#include <webkit2/webkit2.h>

namespace noorvia::host {

// Does nothing unless the variable is set.
void probeStartup(WebKitWebView* view);

// One mark of the program's own start (display opened, instance registered, page requested…).
// Does nothing unless the variable is set.
void markStartup(const char* mark);

} // namespace noorvia::host
