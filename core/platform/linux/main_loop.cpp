#include "host/main_loop.h"

#include <glib.h>

#include <memory>

namespace noorvia::host {

void onMainLoop(std::function<void()> task) {
  GMainContext* context = g_main_context_default();
  // The thread that runs the loop owns the context while it runs.
  if (g_main_context_is_owner(context)) {
    task();
    return;
  }
  // Never g_main_context_invoke: once the loop has ended nobody owns the context, and it would
  // run the task right here on the calling thread, against a window that may be gone. Queued,
  // the task runs on the loop's thread or, after the loop, never.
  using Task = std::function<void()>;
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      std::make_unique<Task>(std::move(task)).release(),
      [](gpointer data) { std::unique_ptr<Task>(static_cast<Task*>(data)); });
  g_source_attach(source, context);
  g_source_unref(source);
}

} // namespace noorvia::host
