/*
 * Writes start-up times to stderr, the program's own directly and the page's by way of JavaScript.
 * probeStartup() listens to the view's loading; the finished load starts a wait for two animation
 * frames, and the end of that wait starts collectPageSteps(), so the page's steps are printed
 * last. The script callbacks carry no user data, as the view reaches them as the source object.
 */
#include "platform/linux/startup_probe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace noorvia::host {
namespace {

// The environment is read at the first call and the answer kept, so setting the variable later in
// the run changes nothing.
bool timingWanted() {
  static const bool wanted = g_getenv("NOORVIA_STARTUP_TIMING") != nullptr;
  return wanted;
}

void reportStartupMark(const char* mark) {
  std::fprintf(stderr, "noorvia-startup %s %lld\n", mark,
               static_cast<long long>(g_get_monotonic_time()));
}

// Waits for the page's "noorvia:first-frame" mark, then answers with the page's own steps (its
// "noorvia:" marks, and when its HTML had arrived), one "<step> <epoch ms>" a line.
constexpr const char* PAGE_STEPS_SCRIPT = R"(
await new Promise((resolve) => {
  const drawn = () => performance.getEntriesByName("noorvia:first-frame").length > 0;
  if (drawn()) return resolve();
  new PerformanceObserver((list, observer) => {
    if (drawn()) { observer.disconnect(); resolve(); }
  }).observe({ type: "mark" });
});
const steps = performance.getEntriesByType("mark")
  .filter((m) => m.name.startsWith("noorvia:"))
  .map((m) => [m.name.slice(8), m.startTime]);
const navigation = performance.getEntriesByType("navigation")[0];
if (navigation) steps.unshift(["html-received", navigation.responseEnd]);
// the wall clock of Date.now(), which the program shares, rather than the page's own origin
const origin = Date.now() - performance.now();
return steps.map(([name, at]) => `${name} ${origin + at}`).join("\n");
)";

// Prints the page's steps as marks of this clock: "page-<step>".
void reportPageSteps(std::string_view lines) {
  // the page's times are wall-clock milliseconds; the marks are monotonic microseconds
  const gint64 wallToMonotonic = g_get_real_time() - g_get_monotonic_time();
  // Each turn cuts off one line and its newline; min() covers the last line, which has none. With
  // "a 1\nb 2" the first turn removes 4 characters and leaves "b 2", the second removes min(3, 4)
  // = 3 and ends the loop.
  while (!lines.empty()) {
    const std::string_view line = lines.substr(0, lines.find('\n'));
    lines.remove_prefix(std::min(lines.size(), line.size() + 1));
    const auto space = line.find(' ');
    if (space == std::string_view::npos)
      continue;
    // strtod() needs a terminated string, which a view into the middle of the text is not, hence
    // the copy.
    const double epochMs = std::strtod(std::string(line.substr(space + 1)).c_str(), nullptr);
    // With a wall clock of 5,000,000 µs and a monotonic one of 2,000,000 the offset is 3,000,000,
    // so a step at 4500.5 ms prints as 4,500,500 - 3,000,000 = 1,500,500.
    std::fprintf(stderr, "noorvia-startup page-%.*s %lld\n", static_cast<int>(space), line.data(),
                 static_cast<long long>(epochMs * 1000) - wallToMonotonic);
  }
}

void collectPageSteps(WebKitWebView* view) {
  webkit_web_view_call_async_javascript_function(
      view, PAGE_STEPS_SCRIPT, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        // Null means the script failed or was cut short, for instance by the page going away; the
        // page steps are then left out.
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, nullptr);
        if (!value)
          return;
        if (jsc_value_is_string(value)) {
          g_autofree char* text = jsc_value_to_string(value);
          reportPageSteps(text);
        }
        g_object_unref(value);
      },
      nullptr);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED)
    reportStartupMark("load-committed");
  // The started, redirected and committed events end here.
  if (event != WEBKIT_LOAD_FINISHED)
    return;
  reportStartupMark("load-finished");
  // One load is measured: with the handler gone, later navigations in the same view print nothing.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onLoadChanged), nullptr);
  // The second animation frame after load runs once the first one has been painted.
  webkit_web_view_call_async_javascript_function(
      view, "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));", -1,
      nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        // Marked before the result is unpacked, so that work does not count towards the frame's
        // time.
        reportStartupMark("first-frame");
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value)
          g_object_unref(value);
        collectPageSteps(WEBKIT_WEB_VIEW(source));
      },
      nullptr);
}

} // namespace

void markStartup(const char* mark) {
  if (timingWanted())
    reportStartupMark(mark);
}

// Call it before the page is requested, since a load event that has already passed is not reported
// again.
void probeStartup(WebKitWebView* view) {
  if (timingWanted())
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
}

} // namespace noorvia::host
