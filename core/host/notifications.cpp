#include "host/notifications.h"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <utility>

#include "host/app_icon_pixbufs.h"

namespace noorvia::host {
namespace {

// A blocking job on GLib's worker pool whose boolean answer returns to the caller's context.
void runInWorker(std::function<bool()> job, std::function<void(bool)> done) {
  struct Work {
    std::function<bool()> job;
    std::function<void(bool)> done;
  };
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) {
        auto* work = static_cast<Work*>(g_task_get_task_data(G_TASK(result)));
        bool ok = g_task_propagate_boolean(G_TASK(result), nullptr);
        if (work->done) work->done(ok);
      },
      nullptr);
  g_task_set_task_data(task, new Work{std::move(job), std::move(done)},
                       [](gpointer p) { delete static_cast<Work*>(p); });
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
    g_task_return_boolean(t, static_cast<Work*>(data)->job());
  });
  g_object_unref(task);
}

} // namespace

void initNotifications(const std::string& appName) {
  if (!notify_is_initted()) notify_init(appName.c_str());
}

void queryNotificationPermission(std::function<void(bool)> done) {
  runInWorker(
      [] {
        gchar *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
        bool answered = notify_get_server_info(&name, &vendor, &version, &spec);
        g_free(name);
        g_free(vendor);
        g_free(version);
        g_free(spec);
        return answered;
      },
      std::move(done));
}

void showNotification(std::string title, std::string body, std::function<void(bool)> done) {
  runInWorker(
      [title = std::move(title), body = std::move(body)] {
        NotifyNotification* n = notify_notification_new(title.c_str(), body.c_str(), nullptr);
        // The mark travels with the notification: the program is not installed under an icon name.
        for (const PixbufPtr& p : appIconPixbufs())
          if (gdk_pixbuf_get_width(p.get()) == 64) notify_notification_set_image_from_pixbuf(n, p.get());
        bool shown = notify_notification_show(n, nullptr); // silent: best effort by design
        g_object_unref(n);
        return shown;
      },
      std::move(done));
}

} // namespace noorvia::host
