/*
 * Shows desktop notifications over the session bus and routes clicks on them back to the caller. A
 * request waits for the bus, then for the server's capabilities, and only then is sent; requests
 * that arrive meanwhile queue behind the first. The caller's ticket exists at once while the
 * server's id comes later, so a map of tracked entries links the two. One state without a lock is
 * shared by all steps, which run as main loop callbacks. The name and icon should be set before
 * the first notification, since they are read when it is built.
 */
#include "host/notifications.h"

#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/linux/app_icon_pixbufs.h"

namespace noorvia::host {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Notifications kept for their actions or a close still to send; the oldest is forgotten.
constexpr std::size_t kMaxTracked = 64;

// Both start as false, which doubles as the plain text fallback when the server's answer is
// missing.
struct Capabilities {
  bool markup = false;
  bool actions = false;
};

struct Tracked {
  std::uint32_t serverId = 0; // 0 until the server has answered
  bool closeWanted = false;
  std::function<void(const std::string&)> onAction;
};

using BusWaiter = std::function<void(GDBusConnection*)>;
using CapsWaiter = std::function<void(std::optional<Capabilities>)>;

// Everything here is the main thread's.
struct State {
  std::string appName;
  AppIcon icon;
  GDBusConnection* bus = nullptr;
  // Stays set once connecting has failed: later requests get a null bus at once instead of a new
  // attempt.
  bool busFailed = false;
  std::vector<BusWaiter> waitingForBus;
  std::optional<Capabilities> caps; // asked again once the server changes
  std::vector<CapsWaiter> waitingForCaps;
  std::size_t pending = 0; // requests not yet answered
  NotificationTicket nextTicket = 1;
  std::map<NotificationTicket, Tracked> tracked;
};

State& state() {
  static State s;
  return s;
}

// Runs the task from the main loop, after the current call has returned. The heap copy is deleted
// when the idle source is destroyed.
void later(std::function<void()> task) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// One bounded method call on the service; `answer` gets the reply, or null on any failure.
void callService(GDBusConnection* bus, const char* method, GVariant* parameters,
                 const GVariantType* replyType, std::function<void(GVariant*)> answer) {
  g_dbus_connection_call(
      bus, kService, kPath, kInterface, method, parameters, replyType, G_DBUS_CALL_FLAGS_NONE,
      static_cast<gint>(NOTIFICATION_CALL_TIMEOUT.count()), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back the heap copy made below, so it is freed after this single call.
        std::unique_ptr<std::function<void(GVariant*)>> answer(
            static_cast<std::function<void(GVariant*)>*>(data));
        // The error is dropped: a timeout, an absent service and a reply of the wrong type all
        // arrive as null.
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        (*answer)(reply);
        // The reply is only lent to `answer`; strings borrowed from it with "&s" must not be kept.
        if (reply)
          g_variant_unref(reply);
      },
      new std::function<void(GVariant*)>(std::move(answer)));
}

// Null is a normal result, since signals may also concern notifications of other programs. The
// linear search stays cheap because the map is bounded by kMaxTracked.
Tracked* trackedByServerId(std::uint32_t id) {
  for (auto& [ticket, t] : state().tracked)
    if (t.serverId == id)
      return &t;
  return nullptr;
}

void forgetServerId(std::uint32_t id) {
  std::erase_if(state().tracked, [id](const auto& entry) { return entry.second.serverId == id; });
}

void onServiceSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* signal, GVariant* parameters, gpointer) {
  // The type is checked first because g_variant_get needs a format that matches the value.
  if (g_strcmp0(signal, "ActionInvoked") == 0 &&
      g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
    guint32 id = 0;
    const gchar* key = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &key);
    Tracked* t = trackedByServerId(id);
    if (t && t->onAction) {
      auto onAction = t->onAction; // the handler may close the notification
      onAction(key);
    }
  } else if (g_strcmp0(signal, "NotificationClosed") == 0 &&
             g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
    guint32 id = 0, reason = 0;
    g_variant_get(parameters, "(uu)", &id, &reason);
    // Dropped whatever the reason; from here on the ticket is unknown and closing it does nothing.
    forgetServerId(id);
  }
}

// A server that left the bus took its notifications with it; the next one may differ.
void onServiceGone(GDBusConnection*, const gchar*, gpointer) {
  state().caps.reset();
  // Entries with id 0 stay: their request is still unanswered, and its `finish` will settle them.
  std::erase_if(state().tracked, [](const auto& entry) { return entry.second.serverId != 0; });
}

void connected(GDBusConnection* bus) {
  State& s = state();
  if (bus) {
    s.bus = bus;
    // Subscribed before the waiters run, so signals are already listened for when the first
    // notification is sent.
    g_dbus_connection_signal_subscribe(bus, kService, kInterface, nullptr, kPath, nullptr,
                                       G_DBUS_SIGNAL_FLAGS_NONE, onServiceSignal, nullptr, nullptr);
    g_bus_watch_name_on_connection(bus, kService, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                   onServiceGone, nullptr, nullptr);
  } else {
    s.busFailed = true;
  }
  auto waiting = std::move(s.waitingForBus);
  s.waitingForBus.clear();
  // After a failed connection the waiters run too, with null, so that their callers still get an
  // answer.
  for (auto& w : waiting)
    w(s.bus);
}

// Runs `then` within this call when the outcome is already known and from the main loop otherwise,
// so callers must cope with both.
void withBus(BusWaiter then) {
  State& s = state();
  if (s.bus || s.busFailed) {
    then(s.bus);
    return;
  }
  s.waitingForBus.push_back(std::move(then));
  // The first waiter has started the connection; later ones only join the queue.
  if (s.waitingForBus.size() > 1)
    return;
  g_bus_get(
      G_BUS_TYPE_SESSION, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) {
        connected(g_bus_get_finish(result, nullptr));
      },
      nullptr);
}

// Hands on the cached capabilities, or asks the server once for everyone waiting. A failed query
// is not cached: the waiters get an empty optional and the next caller asks again.
void withCapabilities(GDBusConnection* bus, CapsWaiter then) {
  State& s = state();
  if (s.caps) {
    then(s.caps);
    return;
  }
  s.waitingForCaps.push_back(std::move(then));
  if (s.waitingForCaps.size() > 1)
    return;
  callService(bus, "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"), [](GVariant* reply) {
    State& s = state();
    if (reply) {
      Capabilities caps;
      GVariantIter* iter = nullptr;
      const gchar* cap = nullptr;
      g_variant_get(reply, "(as)", &iter);
      while (g_variant_iter_next(iter, "&s", &cap)) {
        // Each name can only switch a flag on: a reply of "actions", "body" ends with actions true
        // and markup false.
        caps.markup |= g_strcmp0(cap, "body-markup") == 0;
        caps.actions |= g_strcmp0(cap, "actions") == 0;
      }
      g_variant_iter_free(iter);
      s.caps = caps;
    }
    // Emptied before the waiters run: after a failed query caps is still unset, so anything queued
    // while they run must start a new list and a new call.
    auto waiting = std::move(s.waitingForCaps);
    s.waitingForCaps.clear();
    for (auto& w : waiting)
      w(s.caps);
  });
}

// The mark travels with the notification: the program is not installed under an icon name.
GVariant* imageHint() {
  for (const PixbufPtr& p : appIconPixbufs(state().icon)) {
    GdkPixbuf* pixbuf = p.get();
    // Only a 64 pixel wide image is sent; without one the result is null and the hint is left out.
    if (gdk_pixbuf_get_width(pixbuf) != 64)
      continue;
    GBytes* pixels = gdk_pixbuf_read_pixel_bytes(pixbuf);
    // The variant takes its own reference to the pixels, so ours can go right away. TRUE skips
    // validation, which an array of plain bytes does not need.
    GVariant* data = g_variant_new_from_bytes(G_VARIANT_TYPE("ay"), pixels, TRUE);
    g_bytes_unref(pixels);
    return g_variant_new("(iiibii@ay)", gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf),
                         gdk_pixbuf_get_rowstride(pixbuf), gdk_pixbuf_get_has_alpha(pixbuf),
                         gdk_pixbuf_get_bits_per_sample(pixbuf), gdk_pixbuf_get_n_channels(pixbuf),
                         data);
  }
  return nullptr;
}

// Builds the arguments of Notify as a floating variant, which the call that receives it takes
// over.
GVariant* notifyParameters(const NotificationRequest& request, const Capabilities& caps) {
  // "<" or "&" in a title or body must reach the user as written, not as markup. A server that
  // reads markup in the body may read it in the title too.
  auto text = [&](const std::string& s) { return caps.markup ? escapeNotificationMarkup(s) : s; };
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  // The server reads the list in pairs of key and label. A clickable body plus one action
  // "open"/"Open" gives body key, "", "open", "Open". Without support for actions the list stays
  // empty.
  if (caps.actions) {
    if (request.bodyClickable) {
      g_variant_builder_add(&actions, "s", NOTIFICATION_BODY_ACTION);
      g_variant_builder_add(&actions, "s", "");
    }
    for (const NotificationAction& a : request.actions) {
      g_variant_builder_add(&actions, "s", a.key.c_str());
      g_variant_builder_add(&actions, "s", a.label.c_str());
    }
  }
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "sender-pid",
                        g_variant_new_int64(static_cast<gint64>(getpid())));
  if (GVariant* image = imageHint())
    g_variant_builder_add(&hints, "{sv}", "image-data", image);
  // 0 replaces no earlier notification, the empty string names no icon, and -1 leaves the display
  // time to the server. The strings made by text() live until this call ends, and by then their
  // bytes are copied; the builders are used up by it.
  return g_variant_new("(susssasa{sv}i)", state().appName.c_str(), 0u, "",
                       text(request.title).c_str(), text(request.body).c_str(), &actions, &hints,
                       -1);
}

// The reply is ignored, so callers drop their entry without waiting for it.
void sendClose(std::uint32_t serverId) {
  if (state().bus)
    callService(state().bus, "CloseNotification", g_variant_new("(u)", serverId), nullptr,
                [](GVariant*) {});
}

void keepTrackedBounded() {
  auto& tracked = state().tracked;
  // A dropped entry loses its clicks and any later close, even if the server has not answered yet;
  // `finish` therefore has to accept a missing entry.
  while (tracked.size() > kMaxTracked)
    tracked.erase(tracked.begin()); // tickets grow, so this is the oldest
}

} // namespace

// For example, "a < b & c" becomes "a &lt; b &amp; c".
std::string escapeNotificationMarkup(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(escaped);
  g_free(escaped);
  return out;
}

// Both values are read each time a notification is built, so a change affects only those built
// later.
void initNotifications(const std::string& appName, AppIcon icon) {
  state().appName = appName;
  state().icon = icon;
}

// Counts as permitted when a notification server answers at all; no bus, a timeout or an error
// gives false. `done` is called unchecked, so it must not be empty.
void queryNotificationPermission(std::function<void(bool)> done) {
  withBus([done = std::move(done)](GDBusConnection* bus) {
    if (!bus) {
      done(false);
      return;
    }
    callService(bus, "GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"),
                [done](GVariant* reply) { done(reply != nullptr); });
  });
}

// Gives `done` true once the server has returned an id, and false on failure or when too many
// requests are pending. An empty `done` is allowed.
NotificationTicket showNotification(NotificationRequest request, std::function<void(bool)> done) {
  State& s = state();
  const NotificationTicket ticket = s.nextTicket++;
  auto answer = [done = std::move(done)](bool shown) {
    if (done)
      done(shown);
  };
  if (s.pending >= MAX_PENDING_NOTIFICATIONS) {
    // Refused through the main loop, so the caller has its ticket before the answer. The ticket is
    // not tracked, and closing it does nothing.
    later([answer] { answer(false); });
    return ticket;
  }
  // Counted down again in `finish`, so each path below has to reach `finish` exactly once or the
  // slot is lost.
  ++s.pending;
  // Tracked before anything is sent, so a close asked for in the meantime finds an entry to mark.
  s.tracked[ticket] = Tracked{.serverId = 0, .closeWanted = false, .onAction = request.onAction};
  keepTrackedBounded();
  auto finish = [ticket, answer](std::optional<std::uint32_t> serverId) {
    State& s = state();
    --s.pending;
    auto it = s.tracked.find(ticket);
    if (it != s.tracked.end()) {
      // An entry outlives the answer only with an id, a handler and no close asked for. If ticket
      // 5 was closed early and the server answers with id 7, the close for 7 goes out now and the
      // entry is erased.
      if (!serverId || it->second.closeWanted || !it->second.onAction) {
        if (serverId && it->second.closeWanted)
          sendClose(*serverId);
        s.tracked.erase(it);
      } else {
        it->second.serverId = *serverId;
      }
    }
    answer(serverId.has_value());
  };
  // Mutable, so the request can be moved on to the next step instead of copied; that is fine
  // because a waiter runs once.
  withBus([request = std::move(request), finish](GDBusConnection* bus) mutable {
    if (!bus) {
      finish(std::nullopt);
      return;
    }
    // A server that could not say what it supports (one still starting when the question
    // timed out) is still asked to show the notification: as plain text without buttons,
    // which every server shows.
    withCapabilities(
        bus, [bus, request = std::move(request), finish](std::optional<Capabilities> caps) {
          callService(bus, "Notify", notifyParameters(request, caps.value_or(Capabilities{})),
                      G_VARIANT_TYPE("(u)"), [finish](GVariant* reply) {
                        if (!reply) {
                          finish(std::nullopt);
                          return;
                        }
                        guint32 id = 0;
                        g_variant_get(reply, "(u)", &id);
                        finish(id);
                      });
        });
  });
  return ticket;
}

NotificationTicket showNotification(std::string title, std::string body,
                                    std::function<void(bool)> done) {
  return showNotification(NotificationRequest{.title = std::move(title),
                                              .body = std::move(body),
                                              .actions = {},
                                              .bodyClickable = false,
                                              .onAction = nullptr},
                          std::move(done));
}

// Tickets that were refused, already closed or forgotten are not in the map and are ignored.
void closeNotification(NotificationTicket ticket) {
  auto& tracked = state().tracked;
  auto it = tracked.find(ticket);
  if (it == tracked.end())
    return;
  if (it->second.serverId == 0) {
    it->second.closeWanted = true; // sent once the server names it
    return;
  }
  sendClose(it->second.serverId);
  // Erased without waiting for the server's signal, so a second close of the same ticket sends
  // nothing.
  tracked.erase(it);
}

} // namespace noorvia::host
