/*
 * Prints startup timing marks to stderr when NOORVIA_STARTUP_TIMING is set. Callers report their
 * own marks through markStartup, while probeStartup hooks a view to report load commit, load
 * finish and first frame.
 */
#include "host/startup_probe.h"

#include <cstdio>

namespace noorvia::host {
namespace {

bool timingWanted() {
  // Looked up once and remembered, so later changes to the environment have no effect. An empty
  // value still counts as set.
  static const bool wanted = g_getenv("NOORVIA_STARTUP_TIMING") != nullptr;
  return wanted;
}

void reportStartupMark(const char* mark) {
  // Microseconds of the monotonic clock: only the differences between marks carry meaning.
  std::fprintf(stderr, "noorvia-startup %s %lld\n", mark,
               static_cast<long long>(g_get_monotonic_time()));
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED)
    reportStartupMark("load-committed");
  if (event != WEBKIT_LOAD_FINISHED)
    return;
  reportStartupMark("load-finished");
  // Only the first finished load is measured; later navigations in this view report nothing.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onLoadChanged), nullptr);
  // The second animation frame after load runs once the first one has been painted.
  webkit_web_view_call_async_javascript_function(
      view, "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));", -1,
      nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        reportStartupMark("first-frame");
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, nullptr);
        // The finish call hands over a reference, or null when the script failed.
        if (value)
          g_object_unref(value);
      },
      nullptr);
}

} // namespace

void markStartup(const char* mark) {
  if (timingWanted())
    reportStartupMark(mark);
}

void probeStartup(WebKitWebView* view) {
  if (timingWanted())
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
}

} // namespace noorvia::host
