#include "host/notifications.h"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <cstring>
#include <optional>
#include <utility>

#include "host/app_icon_pixbufs.h"

namespace noorvia::host {
namespace {

struct Work {
  std::function<bool()> job;
  std::function<void(bool)> done;
  GMainContext* replyContext; // the caller's thread-default context, referenced
  bool answer = false;
};

// libnotify's D-Bus proxy is not safe to use from two threads at once, and two alarms due in
// one pass would otherwise race on it. One worker runs every job, in the order they came.
void runJob(gpointer data, gpointer) {
  auto* work = static_cast<Work*>(data);
  work->answer = work->job();
  g_main_context_invoke_full(
      work->replyContext, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* work = static_cast<Work*>(data);
        if (work->done)
          work->done(work->answer);
        return G_SOURCE_REMOVE;
      },
      work,
      [](gpointer data) {
        auto* work = static_cast<Work*>(data);
        g_main_context_unref(work->replyContext);
        delete work;
      });
}

GThreadPool* notificationWorker() {
  static GThreadPool* const pool = g_thread_pool_new(runJob, nullptr, 1, FALSE, nullptr);
  return pool;
}

// A blocking job on the notification worker whose boolean answer returns to the caller's context.
void runInWorker(std::function<bool()> job, std::function<void(bool)> done) {
  g_thread_pool_push(notificationWorker(),
                     new Work{std::move(job), std::move(done), g_main_context_ref_thread_default()},
                     nullptr);
}

// Asked on the worker until a server answers, then remembered. A server that reads markup in
// the body may read it in the title too.
bool serverReadsMarkup() {
  static std::optional<bool> known; // the worker is the only thread here
  if (known)
    return *known;
  GList* caps = notify_get_server_caps();
  bool found = false;
  for (GList* c = caps; c; c = c->next)
    if (std::strcmp(static_cast<const char*>(c->data), "body-markup") == 0)
      found = true;
  if (caps)
    known = found;
  g_list_free_full(caps, g_free);
  return found;
}

} // namespace

std::string escapeNotificationMarkup(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(escaped);
  g_free(escaped);
  return out;
}

void initNotifications(const std::string& appName) {
  if (!notify_is_initted())
    notify_init(appName.c_str());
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
        // "<" or "&" in a title or body must reach the user as written, not as markup.
        const bool escape = serverReadsMarkup();
        NotifyNotification* n = notify_notification_new(
            (escape ? escapeNotificationMarkup(title) : title).c_str(),
            (escape ? escapeNotificationMarkup(body) : body).c_str(), nullptr);
        // The mark travels with the notification: the program is not installed under an icon name.
        for (const PixbufPtr& p : appIconPixbufs())
          if (gdk_pixbuf_get_width(p.get()) == 64)
            notify_notification_set_image_from_pixbuf(n, p.get());
        bool shown = notify_notification_show(n, nullptr); // silent: best effort by design
        g_object_unref(n);
        return shown;
      },
      std::move(done));
}

} // namespace noorvia::host
