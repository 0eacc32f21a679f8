#include "host/notifications.h"

#include <gio/gio.h>

#include <gtest/gtest.h>

namespace noorvia {
namespace {

// A burst of alarms on a desktop with no notification server: a session bus of our own with
// nothing on it. Every notification must come back as not shown, with no GLib critical
// (made fatal here) and no crash on the way.
TEST(Notifications, ABurstWithNoServerIsAnsweredInFullAndQuietly) {
  GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
  g_test_dbus_up(bus);
  g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
  host::initNotifications("noorvia-test");

  constexpr int burst = 2000;
  int answered = 0, shown = 0;
  for (int i = 0; i < burst; ++i)
    host::showNotification("الفجر", "حان وقت الصلاة " + std::to_string(i), [&](bool ok) {
      ++answered;
      shown += ok;
    });
  bool timedOut = false;
  const guint timer = g_timeout_add_seconds(
      90,
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (answered < burst && !timedOut)
    g_main_context_iteration(nullptr, TRUE);
  if (!timedOut)
    g_source_remove(timer);

  EXPECT_EQ(answered, burst);
  EXPECT_EQ(shown, 0);
  g_test_dbus_down(bus);
  g_object_unref(bus);
}

} // namespace
} // namespace noorvia
