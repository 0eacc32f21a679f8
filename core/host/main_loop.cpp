/*
 * Moves a task to the heap and passes it to GLib's default main context, whose destroy callback
 * frees it once it has run or its source is dropped.
 */
#include "host/main_loop.h"

#include <glib.h>

#include <memory>

namespace noorvia::host {

void onMainLoop(std::function<void()> task) {
  using Task = std::function<void()>;
  auto owned = std::make_unique<Task>(std::move(task));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      owned.release(), [](gpointer data) { std::unique_ptr<Task>(static_cast<Task*>(data)); });
}

} // namespace noorvia::host
