// Alarm and adhan figures against the budgets: stop → "adhan-state" false (from the queue, from
// the media player's Stop and from the notification's stop button over a private session bus),
// alarm instant → notification and sound with the real scheduler and its wall-clock sleep,
// set_schedule of 98 alarms. Run through bench/alarms_bench.sh (it starts a PulseAudio null sink as
// the default output).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "alarms/alarm_context.h"
#include "alarms/alarm_json.h"
#include "alarms/schedule.h"
#include "alarms/threads.h"
#include "host/media_player.h"
#include "host/notifications.h"
#include "recording_app_handle.h"

#include <gio/gio.h>

namespace {

using namespace noorvia;
using Clock = std::chrono::steady_clock;

using TimingHandle = noorvia::testing::RecordingAppHandle;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the samples by value, so sorting leaves the caller's order alone. There must be at least
// one sample. The median is the element at size/2, the upper of the two middle ones for an even
// count: with 20 samples it is the eleventh smallest.
void printStats(const char* what, std::vector<double> values, const char* unit,
                const char* budget) {
  std::sort(values.begin(), values.end());
  std::printf("%-48s n=%-4zu median %8.3f %s   max %8.3f %s   (budget %s)\n", what, values.size(),
              values[values.size() / 2], unit, values.back(), unit, budget);
}

void tone(const std::filesystem::path& path, int seconds) {
  const std::string command = std::string(NOORVIA_TEST_AUDIO) + " tone '" + path.string() + "' " +
                              std::to_string(seconds) + " 440 -ac 2 -ar 44100 -c:a libmp3lame";
  if (std::system(command.c_str()) != 0)
    std::exit(1);
}

// Sends the long recording to the audio thread and waits until it says the adhan plays.
void playUntilStarted(const AudioSender& sender, TimingHandle& handle,
                      const std::filesystem::path& longFile) {
  PlayCommand play;
  play.sound = longFile.string();
  play.volume = 0.5f;
  sender.send(std::move(play));
  if (!handle.waitForNext("emit adhan-state true", std::chrono::seconds(10)))
    std::exit(2);
}

void benchStop(const std::filesystem::path& longFile) {
  auto handle = std::make_shared<TimingHandle>();
  auto [sender, receiver] = makeAudioQueue();
  if (!startAudioThread(std::move(receiver), handle, std::make_shared<AlarmContext>()))
    std::exit(1);
  std::vector<double> latencies;
  for (int i = 0; i < 20; ++i) {
    playUntilStarted(sender, *handle, longFile);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(100 + 37 * i % 200)); // land anywhere in the poll
    const auto stopAt = Clock::now();
    sender.send(StopCommand{});
    auto ended = handle->waitForNext("emit adhan-state false", std::chrono::seconds(10));
    if (!ended)
      std::exit(3);
    latencies.push_back(ms(*ended - stopAt));
  }
  printStats("stop_adhan -> adhan-state false", latencies, "ms", "<= 50 ms");
}

// A private session bus for the two stops that come over D-Bus, and a second connection on it
// that plays the media keys, or the notification server.
struct PrivateBus {
  GTestDBus* bus = nullptr;
  GDBusConnection* peer = nullptr;

  PrivateBus() {
    // The private bus clears the runtime folder from the environment; the audio server is found
    // by it.
    const std::string runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    peer = g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(bus),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  }
  ~PrivateBus() { g_object_unref(peer); }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Runs the main context until `done`, which it checks between iterations.
  template <typename Done> static void iterateUntil(Done done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > end)
        std::exit(6);
      g_main_context_iteration(nullptr, FALSE);
    }
  }

  bool hasOwner(const std::string& name) const {
    GVariant* owner = g_dbus_connection_call_sync(
        peer, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean has = FALSE;
    if (owner) {
      g_variant_get(owner, "(b)", &has);
      g_variant_unref(owner);
    }
    return has == TRUE;
  }
};

// Plays `longFile`, waits a moment that lands anywhere in the audio thread's poll, calls `stop`
// and times from the instant it returns (the press) to "adhan-state" false, twenty times.
template <typename Stop>
std::vector<double> timeStops(const AudioSender& sender, TimingHandle& handle,
                              const std::filesystem::path& longFile, Stop stop) {
  std::vector<double> latencies;
  for (int i = 0; i < 20; ++i) {
    playUntilStarted(sender, handle, longFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + 37 * i % 200));
    const Clock::time_point stopAt = stop();
    std::optional<Clock::time_point> ended;
    PrivateBus::iterateUntil([&] {
      ended = handle.waitForNext("emit adhan-state false", std::chrono::milliseconds(0));
      return ended.has_value();
    });
    latencies.push_back(ms(*ended - stopAt));
  }
  return latencies;
}

// The media keys' way: a Stop call from another connection reaches the player on the main
// loop, which queues the stop.
void benchBusStop(PrivateBus& bus, const std::filesystem::path& longFile) {
  auto handle = std::make_shared<TimingHandle>();
  auto [sender, receiver] = makeAudioQueue();
  if (!startAudioThread(std::move(receiver), handle, std::make_shared<AlarmContext>()))
    std::exit(1);
  host::MediaPlayerPresence player(
      {.identity = "Noorvia", .desktopEntry = "com.zarqelvo.noorvia", .title = "العصر"},
      [audio = sender] { audio.send(StopCommand{}); });
  const std::string name = host::mediaPlayerBusName("com.zarqelvo.noorvia");
  // the player serves once it has the bus and the name
  PrivateBus::iterateUntil([&] { return bus.hasOwner(name); });
  const auto latencies = timeStops(sender, *handle, longFile, [&] {
    const auto pressed = Clock::now();
    g_dbus_connection_call(bus.peer, name.c_str(), "/org/mpris/MediaPlayer2",
                           "org.mpris.MediaPlayer2.Player", "Stop", nullptr, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    return pressed;
  });
  printStats("media player Stop over the bus -> adhan-state false", latencies, "ms", "<= 50 ms");
}

// The notification server's side, on the peer connection: it offers actions, numbers each
// notification and remembers the last number.
struct NotificationServer {
  std::uint32_t lastId = 0;
  std::uint32_t nextId = 1;

  static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant*, GDBusMethodInvocation* invocation,
                     gpointer data) {
    auto* self = static_cast<NotificationServer*>(data);
    if (g_strcmp0(method, "GetCapabilities") == 0) {
      const gchar* caps[] = {"actions", "body", nullptr};
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (g_strcmp0(method, "Notify") == 0) {
      self->lastId = self->nextId++;
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", self->lastId));
    } else {
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }
};

constexpr const char* NOTIFICATIONS_XML = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/>
      <arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
  </interface>
</node>)";

// The notification's stop button: the server's ActionInvoked reaches the program on the main
// loop, whose handler queues the stop, as the scheduler's notice does.
void benchNotificationStop(PrivateBus& bus, const std::filesystem::path& longFile) {
  NotificationServer server;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(NOTIFICATIONS_XML, nullptr);
  const GDBusInterfaceVTable vtable{NotificationServer::onCall, nullptr, nullptr, {}};
  g_dbus_connection_register_object(bus.peer, "/org/freedesktop/Notifications", node->interfaces[0],
                                    &vtable, &server, nullptr, nullptr);
  g_dbus_node_info_unref(node);
  g_bus_own_name_on_connection(bus.peer, "org.freedesktop.Notifications",
                               G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr, nullptr);
  PrivateBus::iterateUntil([&] { return bus.hasOwner("org.freedesktop.Notifications"); });

  auto handle = std::make_shared<TimingHandle>();
  auto [sender, receiver] = makeAudioQueue();
  if (!startAudioThread(std::move(receiver), handle, std::make_shared<AlarmContext>()))
    std::exit(1);
  host::initNotifications("Noorvia");
  host::NotificationTicket ticket = 0;
  const auto latencies = timeStops(sender, *handle, longFile, [&] {
    // shown first, and named by the server, as the adhan's notice is before anyone can press it
    host::closeNotification(ticket);
    const std::uint32_t before = server.lastId;
    ticket = host::showNotification(
        host::NotificationRequest{.title = "حان الآن وقت صلاة العصر",
                                  .body = "القاهرة",
                                  .actions = {{std::string(STOP_ADHAN_ACTION), "إيقاف الأذان"}},
                                  .bodyClickable = true,
                                  .onAction = [audio = sender](const std::string& key) {
                                    if (key == STOP_ADHAN_ACTION)
                                      audio.send(StopCommand{});
                                  }});
    PrivateBus::iterateUntil([&] { return server.lastId != before; });
    const auto pressed = Clock::now();
    g_dbus_connection_emit_signal(bus.peer, nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_new("(us)", server.lastId, "stop-adhan"), nullptr);
    return pressed;
  });
  printStats("notification's stop button -> adhan-state false", latencies, "ms", "<= 50 ms");
}

void benchFiring(const std::filesystem::path& resources) {
  auto handle = std::make_shared<TimingHandle>();
  auto state = std::make_shared<AlarmContext>();
  auto [sender, receiver] = makeAudioQueue();
  state->audioCommands = sender;
  state->resourceDir = resources;
  if (!startAudioThread(std::move(receiver), handle, state))
    std::exit(1);
  if (!startSchedulerThread(handle, state))
    std::exit(1);

  // Alarms at uneven offsets, so that they would fall at different points of a polling period.
  std::vector<Alarm> alarms;
  const std::int64_t now = systemNowMillis();
  const int offsets[] = {1300, 7900, 13100, 19700, 24400, 31800};
  alarms.reserve(6);
  for (int i = 0; i < 6; ++i)
    alarms.push_back(Alarm{.id = i,
                           .triggerAt = now + offsets[i],
                           .kind = "adhan",
                           .event = std::nullopt,
                           .title = "t",
                           .body = "b",
                           .sound = std::nullopt,
                           .url = std::nullopt,
                           .name = std::nullopt});
  setSchedule(*state->schedule, alarms, now);
  const auto wallToSteady = Clock::now() - std::chrono::milliseconds(systemNowMillis() - now);

  std::vector<double> toNotification, toSound;
  for (const auto& alarm : alarms) {
    const auto due = wallToSteady + std::chrono::milliseconds(alarm.triggerAt - now);
    auto notified = handle->waitForNext(
        "notice " + adhanNoticeTag(alarm.id) + " t | b [stop-adhan: ]", std::chrono::seconds(40));
    auto sounding = handle->waitForNext("emit adhan-state true", std::chrono::seconds(10));
    if (!notified || !sounding)
      std::exit(4);
    toNotification.push_back(ms(*notified - due));
    toSound.push_back(ms(*sounding - due));
  }
  printStats("alarm instant -> notification request", toNotification, "ms", "<= 100 ms");
  printStats("alarm instant -> adhan-state true (sound started)", toSound, "ms", "<= 100 ms");
}

void benchSetSchedule() {
  // Seven days of fourteen alarms, as the interface sends them.
  std::string text = "[";
  const std::int64_t now = systemNowMillis();
  for (int i = 0; i < 98; ++i) {
    if (i)
      text += ",";
    text += writeAlarm(Alarm{.id = 1'000'000 + i,
                             .triggerAt = now + i * 3'600'000LL,
                             .kind = i % 3 ? "adhan" : "reminder",
                             .event = "maghrib",
                             .title = "حان الآن موعد أذان المغرب",
                             .body = "بتوقيت المدينة المختارة",
                             .sound = "bundled:nabawi",
                             .url = std::nullopt,
                             .name = std::nullopt});
  }
  text += "]";
  ScheduleState state;
  std::vector<double> micros;
  for (int i = 0; i < 2000; ++i) {
    const auto start = Clock::now();
    auto alarms = readAlarmsText(text);
    if (!alarms || setSchedule(state, std::move(*alarms), now) != 98)
      std::exit(5);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  printStats("set_schedule of 98 alarms (decode + replace)", micros, "us", "none");
}

} // namespace

int main() {
  char pattern[] = "/tmp/noorvia-bench-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  tone(dir / "long.mp3", 30);
  std::filesystem::create_directories(dir / "adhan");
  tone(dir / "adhan" / "nabawi.mp3", 1);

  benchSetSchedule();
  benchStop(dir / "long.mp3");
  {
    PrivateBus bus;
    benchBusStop(bus, dir / "long.mp3");
    benchNotificationStop(bus, dir / "long.mp3");
  }
  benchFiring(dir);
  std::filesystem::remove_all(dir);
  std::fflush(stdout);
  std::_Exit(0); // the worker threads live for the process, as in the program
}
