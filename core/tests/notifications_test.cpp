#include "host/notifications.h"

#include <gio/gio.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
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

// A server that owns the name: one that never answers, as a stopped daemon does (the bus
// delivers every call and no reply ever comes), or one that cannot say what it supports and
// shows what it is sent.
class TestServer {
public:
  enum class Answers { Never, NotifyOnly };

  explicit TestServer(Answers answers) : answers_(answers) {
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
           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
          static_cast<TestServer*>(self)->answer(method, parameters, invocation);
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
  ~TestServer() {
    for (GDBusMethodInvocation* i : held_)
      g_dbus_method_invocation_return_dbus_error(i, "org.test.Gone", "gone");
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  const std::vector<std::string>& calls() const { return calls_; }
  /** The body and the number of action strings of each notification shown. */
  const std::vector<std::pair<std::string, std::size_t>>& shown() const { return shown_; }

private:
  void answer(const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation) {
    calls_.emplace_back(method);
    if (answers_ == Answers::Never) {
      held_.push_back(invocation);
    } else if (g_strcmp0(method, "Notify") == 0) {
      const gchar* body = nullptr;
      GVariant* actions = nullptr;
      g_variant_get(parameters, "(&su&s&s&s@asa{sv}i)", nullptr, nullptr, nullptr, nullptr, &body,
                    &actions, nullptr, nullptr);
      shown_.emplace_back(body, g_variant_n_children(actions));
      g_variant_unref(actions);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
    } else {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.test.Failed", "cannot say");
    }
  }

  Answers answers_;
  GDBusConnection* connection_ = nullptr;
  std::vector<GDBusMethodInvocation*> held_;
  std::vector<std::string> calls_;
  std::vector<std::pair<std::string, std::size_t>> shown_;
};

// Each call waits for a stopped server at most the bound, and the waits run side by side: ten
// notifications and the permission question are all answered, as failed, within a few bounds
// (one after another they would take ten).
TEST(Notifications, AServerThatNeverAnswersCostsEachCallTheBoundAtMost) {
  TestServer server(TestServer::Answers::Never);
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

// A server that cannot say what it supports still shows the notification, sent as plain text
// without buttons, which any server shows as written.
TEST(Notifications, AServerThatCannotSayWhatItSupportsStillShowsTheNotification) {
  TestServer server(TestServer::Answers::NotifyOnly);
  std::optional<bool> shown;
  host::NotificationRequest request{.title = "المغرب",
                                    .body = "حان وقت <الصلاة> & الدعاء",
                                    .actions = {{.key = "stop", .label = "إيقاف"}},
                                    .bodyClickable = true,
                                    .onAction = [](const std::string&) {}};
  host::showNotification(std::move(request), [&](bool ok) { shown = ok; });
  ASSERT_TRUE(iterateUntil([&] { return shown.has_value(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(*shown);
  ASSERT_EQ(server.shown().size(), 1u);
  EXPECT_EQ(server.shown()[0].first, "حان وقت <الصلاة> & الدعاء");
  EXPECT_EQ(server.shown()[0].second, 0u);
  EXPECT_EQ(server.calls().front(), "GetCapabilities");
}

} // namespace
} // namespace noorvia
