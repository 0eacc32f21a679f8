#include "host/notifications.h"

#include <gio/gio.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace noorvia {
namespace {

// One private session bus for the whole executable: the notification code keeps its
// connection for the life of the process.
GTestDBus* testBus() {
  static GTestDBus* const bus = [] {
    GTestDBus* b = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(b);
    host::initNotifications("noorvia-test");
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
    return b;
  }();
  return bus;
}

// Runs the default main context until `done` or `limit` has passed; false on the limit.
template <typename Done> bool iterateUntil(Done done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

// A burst of alarms on a desktop with no notification server: every notification must come
// back as not shown, with no GLib critical (made fatal here) and no crash on the way.
TEST(Notifications, ABurstWithNoServerIsAnsweredInFullAndQuietly) {
  testBus();
  constexpr int burst = 2000;
  int answered = 0, shown = 0;
  for (int i = 0; i < burst; ++i)
    host::showNotification("الفجر", "حان وقت الصلاة " + std::to_string(i), [&](bool ok) {
      ++answered;
      shown += ok;
    });
  ASSERT_TRUE(iterateUntil([&] { return answered == burst; }, std::chrono::seconds(90)));
  EXPECT_EQ(shown, 0);
}

// A server that owns the name and never answers, as a stopped daemon does: the bus delivers
// every call and no reply ever comes.
class HungServer {
public:
  HungServer() {
    connection_ = g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(testBus()),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    static const char* xml = R"(<node><interface name="org.freedesktop.Notifications">
      <method name="GetCapabilities"><arg type="as" direction="out"/></method>
      <method name="GetServerInformation"><arg type="s" direction="out"/>
        <arg type="s" direction="out"/><arg type="s" direction="out"/>
        <arg type="s" direction="out"/></method>
      <method name="Notify"><arg type="s"/><arg type="u"/><arg type="s"/><arg type="s"/>
        <arg type="s"/><arg type="as"/><arg type="a{sv}"/><arg type="i"/>
        <arg type="u" direction="out"/></method>
    </interface></node>)";
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
    static const GDBusInterfaceVTable vtable{
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
           GVariant*, GDBusMethodInvocation* invocation, gpointer self) {
          static_cast<HungServer*>(self)->held_.push_back(invocation);
          static_cast<HungServer*>(self)->calls_.emplace_back(method);
        },
        nullptr,
        nullptr,
        {}};
    g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications",
                                      node->interfaces[0], &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    GVariant* owned = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    g_variant_unref(owned);
  }
  ~HungServer() {
    for (GDBusMethodInvocation* i : held_)
      g_dbus_method_invocation_return_dbus_error(i, "org.test.Gone", "gone");
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  const std::vector<std::string>& calls() const { return calls_; }

private:
  GDBusConnection* connection_ = nullptr;
  std::vector<GDBusMethodInvocation*> held_;
  std::vector<std::string> calls_;
};

// Each call waits for a stopped server at most the bound, and the waits run side by side: ten
// notifications and the permission question are all answered, as failed, within a few bounds
// (one after another they would take ten).
TEST(Notifications, AServerThatNeverAnswersCostsEachCallTheBoundAtMost) {
  HungServer server;
  constexpr int count = 10;
  int answered = 0, shown = 0;
  std::optional<bool> granted;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i)
    host::showNotification("العصر", std::to_string(i), [&](bool ok) {
      ++answered;
      shown += ok;
    });
  host::queryNotificationPermission([&](bool g) { granted = g; });
  ASSERT_TRUE(iterateUntil([&] { return answered == count && granted; }, std::chrono::seconds(60)));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(*granted);
  EXPECT_GE(took, host::NOTIFICATION_CALL_TIMEOUT);
  EXPECT_LT(took, 3 * host::NOTIFICATION_CALL_TIMEOUT);
  EXPECT_FALSE(server.calls().empty()); // the calls did reach it
}

} // namespace
} // namespace noorvia
