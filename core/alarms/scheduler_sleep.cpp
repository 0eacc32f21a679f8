#include "alarms/scheduler_sleep.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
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
    watch(timerFd_);
    watch(wakeFd_);
  }

  ~WallClockSleep() override {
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

  bool sleepUntil(std::int64_t deadlineMillis) override {
    if (!busTried_)
      subscribeToResume();
    itimerspec when{};
    when.it_value.tv_sec = deadlineMillis / 1000;
    when.it_value.tv_nsec = (deadlineMillis % 1000) * 1'000'000;
    // Cancel-on-set: a read then fails with ECANCELED when the wall clock is set (or jumps on
    // resume), so a sleep towards a deadline on the old clock ends at once.
    if (timerfd_settime(timerFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0)
      return false;
    woken_ = false;
    while (!woken_)
      g_main_context_iteration(context_, TRUE);
    return true;
  }

  void wake() override {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
  }

private:
  void watch(int fd) {
    GSource* source = g_unix_fd_source_new(fd, G_IO_IN);
    g_source_set_callback(source,
                          G_SOURCE_FUNC(+[](gint fd, GIOCondition, gpointer self) -> gboolean {
                            std::uint64_t count = 0;
                            // Drains the counter; ECANCELED from the timer is a wake-up like any
                            // other.
                            [[maybe_unused]] auto read = ::read(fd, &count, sizeof count);
                            static_cast<WallClockSleep*>(self)->woken_ = true;
                            return G_SOURCE_CONTINUE;
                          }),
                          this, nullptr);
    g_source_attach(source, context_);
    g_source_unref(source);
  }

  // A private connection: the shared one would end the process if the bus went away.
  void subscribeToResume() {
    busTried_ = true;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    if (!address)
      return;
    bus_ = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    if (!bus_)
      return; // no system bus: the timer and the period still bound every sleep
    // Signals are delivered in the thread-default context of the subscribing call. Any client
    // may send this signal on the system bus; only the one from logind's name counts.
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
            static_cast<WallClockSleep*>(self)->woken_ = true;
        },
        this, nullptr);
    g_main_context_pop_thread_default(context_);
  }

  GMainContext* context_;
  int timerFd_;
  int wakeFd_;
  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  bool busTried_ = false;
  bool woken_ = false;
};

} // namespace

std::unique_ptr<SchedulerSleep> makeWallClockSleep() {
  return std::make_unique<WallClockSleep>();
}

} // namespace noorvia
