#include "alarms/scheduler_sleep.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <gio/gio.h>
#include <glib-unix.h>

namespace noorvia {
namespace {

class WallClockSleep final : public SchedulerSleep {
public:
  WallClockSleep()
      : context_(g_main_context_new()),
        timerFd_(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)),
        wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    watch(
        timerFd_, +[](int fd, WallClockSleep& self) {
          std::uint64_t expirations = 0;
          // ECANCELED: the wall clock was set while the timer was armed.
          self.woke(::read(fd, &expirations, sizeof expirations) < 0 && errno == ECANCELED
                        ? Wake::ClockSet
                        : Wake::Deadline);
        });
    watch(
        wakeFd_, +[](int fd, WallClockSleep& self) {
          std::uint64_t count = 0;
          [[maybe_unused]] auto drained = ::read(fd, &count, sizeof count);
          self.woke(Wake::Woken);
        });
  }

  ~WallClockSleep() override {
    if (connecting_) {
      // An unfinished connection is never finished: nothing iterates the context any more.
      g_cancellable_cancel(connecting_);
      g_object_unref(connecting_);
    }
    if (bus_) {
      g_dbus_connection_signal_unsubscribe(bus_, subscription_);
      g_object_unref(bus_);
    }
    g_main_context_unref(context_); // destroys the fd sources with it
    if (timerFd_ >= 0)
      ::close(timerFd_);
    if (wakeFd_ >= 0)
      ::close(wakeFd_);
  }

  Wake sleepUntil(std::int64_t deadlineMillis) override {
    if (!busTried_)
      subscribeToResume();
    itimerspec when{};
    when.it_value.tv_sec = deadlineMillis / 1000;
    when.it_value.tv_nsec = (deadlineMillis % 1000) * 1'000'000;
    // Cancel-on-set: a read then fails with ECANCELED when the wall clock is set (or jumps on
    // resume), so a sleep towards a deadline on the old clock ends at once.
    if (timerfd_settime(timerFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0)
      return Wake::Stop;
    reason_.reset();
    while (!reason_)
      g_main_context_iteration(context_, TRUE);
    return *reason_;
  }

  void wake() override {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
  }

private:
  using Handler = void (*)(int fd, WallClockSleep& self);
  struct Watch {
    Handler handler;
    WallClockSleep* self;
  };

  void watch(int fd, Handler handler) {
    GSource* source = g_unix_fd_source_new(fd, G_IO_IN);
    g_source_set_callback(
        source, G_SOURCE_FUNC(+[](gint fd, GIOCondition, gpointer data) -> gboolean {
          auto* watch = static_cast<Watch*>(data);
          watch->handler(fd, *watch->self);
          return G_SOURCE_CONTINUE;
        }),
        new Watch{handler, this}, +[](gpointer data) { delete static_cast<Watch*>(data); });
    g_source_attach(source, context_);
    g_source_unref(source);
  }

  // The first reason seen ends the sleep; one iteration may dispatch more than one source.
  void woke(Wake reason) {
    if (!reason_)
      reason_ = reason;
  }

  // A private connection: the shared one would end the process if the bus went away. Opened
  // in the background and finished in this sleep's own context, so a system bus that takes the
  // connection but never answers costs the resume signal and never a single alarm.
  void subscribeToResume() {
    busTried_ = true;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    if (!address)
      return;
    connecting_ = g_cancellable_new();
    g_main_context_push_thread_default(context_);
    g_dbus_connection_new_for_address(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, connecting_,
        +[](GObject*, GAsyncResult* result, gpointer self) {
          // Only ever finished while a sleep iterates the context, so `self` is alive.
          GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, nullptr);
          if (bus) // none: no system bus; the timer and the period still bound every sleep
            static_cast<WallClockSleep*>(self)->listenForResume(bus);
        },
        this);
    g_main_context_pop_thread_default(context_);
    g_free(address);
  }

  // Signals are delivered in the thread-default context of the subscribing call. Any client
  // may send this signal on the system bus; only the one from logind's name counts.
  void listenForResume(GDBusConnection* bus) {
    bus_ = bus;
    g_main_context_push_thread_default(context_);
    subscription_ = g_dbus_connection_signal_subscribe(
        bus_, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
        "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
            GVariant* parameters, gpointer self) {
          gboolean goingToSleep = TRUE;
          if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)")))
            g_variant_get(parameters, "(b)", &goingToSleep);
          if (!goingToSleep)
            static_cast<WallClockSleep*>(self)->woke(Wake::Resumed);
        },
        this, nullptr);
    g_main_context_pop_thread_default(context_);
  }

  GMainContext* context_;
  int timerFd_;
  int wakeFd_;
  GCancellable* connecting_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  bool busTried_ = false;
  std::optional<Wake> reason_;
};

} // namespace

std::unique_ptr<SchedulerSleep> makeWallClockSleep() {
  return std::make_unique<WallClockSleep>();
}

} // namespace noorvia
