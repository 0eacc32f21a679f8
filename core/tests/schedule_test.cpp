#include "alarms/schedule.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "alarms/alarm_json.h"
#include "alarms/threads.h"
#include "recording_app_handle.h"
#include "scratch_dir.h"

namespace noorvia {
namespace {

using testing::RecordingAppHandle;
using testing::ScratchDir;

constexpr std::int64_t NOW = 1'767'225'600'000; // 2026-01-01T00:00:00Z
constexpr std::int64_t MINUTE = 60'000;

Alarm makeAlarm(std::int64_t id, std::int64_t triggerAt, std::string kind = "adhan") {
  return Alarm{.id = id,
               .triggerAt = triggerAt,
               .kind = std::move(kind),
               .event = "fajr",
               .title = "title " + std::to_string(id),
               .body = "body " + std::to_string(id),
               .sound = std::nullopt,
               .url = std::nullopt,
               .name = std::nullopt};
}

std::vector<std::int64_t> ids(const std::vector<DueAlarm>& due) {
  std::vector<std::int64_t> out;
  out.reserve(due.size());
  for (const auto& d : due)
    out.push_back(d.alarm.id);
  return out;
}

TEST(Schedule, SetScheduleDropsStaleAlarmsAtTheExactBoundary) {
  ScheduleState state;
  const std::size_t kept =
      setSchedule(state,
                  {makeAlarm(1, NOW - 31 * MINUTE), makeAlarm(2, NOW - 29 * MINUTE),
                   makeAlarm(3, NOW + 60 * MINUTE), makeAlarm(4, NOW - STALE_ALARM_MS),
                   makeAlarm(5, NOW - STALE_ALARM_MS + 1)},
                  NOW);
  EXPECT_EQ(kept, 3u);
  std::vector<std::int64_t> left;
  left.reserve(state.alarms.size());
  for (const auto& a : state.alarms)
    left.push_back(a.id);
  EXPECT_EQ(left, (std::vector<std::int64_t>{5, 2, 3}));

  // The alarm 29 minutes old fires at the next pass, too late for the adhan itself.
  const auto due = takeDueAlarms(state, NOW);
  ASSERT_EQ(ids(due), (std::vector<std::int64_t>{5, 2}));
  EXPECT_EQ(due[1].action, AlarmAction::notify);
  EXPECT_EQ(setSchedule(state, {}, NOW), 0u);
  EXPECT_EQ(nextAlarm(state, NOW), std::nullopt);
}

TEST(Schedule, PassDecidesByLatenessAtTheExactBoundaries) {
  struct Case {
    const char* name;
    std::string kind;
    std::int64_t late;
    std::optional<AlarmAction> expected; // none: not due, or dropped
    bool takenUp;
  };
  const std::vector<Case> cases = {
      {"on time", "adhan", 0, AlarmAction::adhan, true},
      {"adhan limit", "adhan", ADHAN_LATE_LIMIT_MS, AlarmAction::adhan, true},
      {"past the adhan limit", "adhan", ADHAN_LATE_LIMIT_MS + 1, AlarmAction::notify, true},
      {"stale limit", "adhan", STALE_ALARM_MS, AlarmAction::notify, true},
      {"stale", "adhan", STALE_ALARM_MS + 1, std::nullopt, true},
      {"stale notification", "reminder", STALE_ALARM_MS + 1, std::nullopt, true},
      {"other kind", "notification", 0, AlarmAction::notify, true},
      {"kind compared exactly", "Adhan", 0, AlarmAction::notify, true},
      {"one ms early", "adhan", -1, std::nullopt, false},
  };
  for (const auto& c : cases) {
    ScheduleState state;
    const std::int64_t passAt = NOW + 10 * MINUTE;
    // Sent before the pass so that set_schedule keeps even the stale one.
    setSchedule(state, {makeAlarm(7, passAt - c.late, c.kind)}, passAt - c.late);
    const auto due = takeDueAlarms(state, passAt);
    if (c.expected) {
      ASSERT_EQ(due.size(), 1u) << c.name;
      EXPECT_EQ(due[0].action, *c.expected) << c.name;
    } else {
      EXPECT_TRUE(due.empty()) << c.name;
    }
    EXPECT_EQ(state.firedIds.contains(7), c.takenUp) << c.name;
    if (c.takenUp) {
      EXPECT_TRUE(takeDueAlarms(state, passAt + MINUTE).empty()) << c.name << ": taken up twice";
    }
  }
}

TEST(Schedule, EqualInstantsFireInReceivedOrder) {
  ScheduleState state;
  setSchedule(state,
              {makeAlarm(30, NOW), makeAlarm(10, NOW - 1), makeAlarm(20, NOW), makeAlarm(5, NOW)},
              NOW);
  EXPECT_EQ(ids(takeDueAlarms(state, NOW)), (std::vector<std::int64_t>{10, 30, 20, 5}));
}

TEST(Schedule, ResentScheduleDoesNotRefireButDropThenReaddDoes) {
  ScheduleState state;
  const std::vector<Alarm> schedule = {makeAlarm(1, NOW), makeAlarm(2, NOW + MINUTE)};
  setSchedule(state, schedule, NOW);
  EXPECT_EQ(ids(takeDueAlarms(state, NOW)), std::vector<std::int64_t>{1});

  setSchedule(state, schedule, NOW + 1000);
  EXPECT_TRUE(takeDueAlarms(state, NOW + 2000).empty());

  setSchedule(state, {makeAlarm(2, NOW + MINUTE)}, NOW + 3000);
  setSchedule(state, schedule, NOW + 4000);
  EXPECT_EQ(ids(takeDueAlarms(state, NOW + 5000)), std::vector<std::int64_t>{1});
}

TEST(Schedule, NextAlarmIsStrictlyLaterAndNotTakenUp) {
  ScheduleState state;
  setSchedule(
      state,
      {makeAlarm(1, NOW - 1), makeAlarm(2, NOW), makeAlarm(3, NOW + 1), makeAlarm(4, NOW + 2)},
      NOW);
  EXPECT_EQ(nextAlarm(state, NOW)->id, 3);
  state.firedIds.insert(3);
  EXPECT_EQ(nextAlarm(state, NOW)->id, 4);
  EXPECT_EQ(nextAlarm(state, NOW + 2), std::nullopt);
}

struct SchedulePass : ::testing::Test {
  std::pair<AudioSender, AudioReceiver> queue = makeAudioQueue();
  AlarmContext app;
  RecordingAppHandle handle;

  SchedulePass() {
    app.audioCommands = queue.first;
    app.presence.stopLabel = "إيقاف";
  }

  std::vector<PlayCommand> queuedPlays() {
    std::vector<PlayCommand> plays;
    while (auto command = queue.second.receiveUntil(std::chrono::steady_clock::now())) {
      if (auto* play = std::get_if<PlayCommand>(&*command))
        plays.push_back(*play);
    }
    return plays;
  }
};

// A sounding adhan's notification: tagged with its alarm, with a stop button.
std::string adhanNotice(int n) {
  const std::string k = std::to_string(n);
  return "notice adhan:" + k + " title " + k + " | body " + k + " [stop-adhan: إيقاف]";
}

TEST_F(SchedulePass, AdhanIsHandedToTheAudioThreadWithItsAlarmAndNotifiedAtOnce) {
  for (const bool raise : {true, false}) {
    app.preferences.set({.volume = 0.4f, .showWindowOnAdhan = raise});
    Alarm reminder = makeAlarm(1, NOW - 1000, "reminder");
    Alarm adhan = makeAlarm(2, NOW);
    adhan.sound = "bundled:velmora";
    ScheduleState schedule;
    setSchedule(schedule, {adhan, reminder}, NOW);
    RecordingAppHandle recorder;

    runSchedulerPass(schedule, recorder, app, NOW);

    // The event and the window wait for the sound to start: the audio thread's part.
    EXPECT_EQ(recorder.calls(),
              (std::vector<std::string>{"notify title 1 | body 1", adhanNotice(2)}));
    const auto plays = queuedPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, adhan.sound);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_EQ(plays[0].alarm, adhan);
    EXPECT_EQ(plays[0].raiseWindow, raise);
    // The notification's button stops it through the same queue as every other stop.
    recorder.chooseNoticeAction("stop-adhan");
    auto stop = queue.second.receiveUntil(std::chrono::steady_clock::now());
    ASSERT_TRUE(stop);
    EXPECT_TRUE(std::holds_alternative<StopCommand>(*stop));
  }
}

// Runs the real loop against an injected clock. Each sleep is handed to `onSleep`, which
// answers with the clock's next reading (the deadline, or a jump), or none to end the loop.
class ScriptedSleep : public SchedulerSleep {
public:
  std::function<std::optional<std::int64_t>(std::int64_t deadline)> onSleep;
  std::int64_t clock = NOW;
  std::vector<std::int64_t> deadlines;

  Wake sleepUntil(std::int64_t deadline) override {
    deadlines.push_back(deadline);
    auto next = onSleep(deadline);
    if (!next)
      return Wake::Stop;
    clock = *next;
    return Wake::Deadline;
  }
  void wake() override {}
};

struct SchedulerLoop : SchedulePass {
  ScriptedSleep sleep;
  // What each pass did, keyed by the clock reading it ran at.
  std::vector<std::pair<std::int64_t, std::vector<std::string>>> passes;

  void run(std::vector<Alarm> alarms,
           std::function<std::optional<std::int64_t>(std::int64_t)> next) {
    setSchedule(*app.schedule, std::move(alarms), sleep.clock);
    std::size_t seen = 0;
    std::int64_t passAt = sleep.clock;
    sleep.onSleep = [&](std::int64_t deadline) {
      auto calls = handle.calls();
      for (const auto& play : queuedPlays())
        calls.push_back("play " + play.alarm->title);
      std::vector<std::string> fresh(calls.begin() + static_cast<long>(seen), calls.end());
      seen = handle.calls().size();
      if (!fresh.empty())
        passes.emplace_back(passAt, fresh);
      auto reading = next(deadline);
      if (reading)
        passAt = *reading;
      return reading;
    };
    runSchedulerLoop(*app.schedule, handle, app,
                     {.nowMillis = [this] { return sleep.clock; }, .period = SCHEDULER_PERIOD},
                     sleep);
  }
};

TEST_F(SchedulerLoop, AlarmsFireOnTheirInstantNotAtTheNextPoll) {
  int sleeps = 0;
  run({makeAlarm(1, NOW + 1234, "notification"), makeAlarm(2, NOW + 4234, "adhan")},
      [&](std::int64_t deadline) -> std::optional<std::int64_t> {
        if (++sleeps > 5)
          return std::nullopt;
        return deadline; // the timer rings on time
      });
  EXPECT_EQ(sleep.deadlines[0], NOW + 1234);
  EXPECT_EQ(sleep.deadlines[1], NOW + 4234); // the next alarm, sooner than a whole period
  EXPECT_EQ(sleep.deadlines[2], NOW + 4234 + SCHEDULER_PERIOD.count()); // nothing left: the period
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0], (std::pair<std::int64_t, std::vector<std::string>>{
                           NOW + 1234, {"notify title 1 | body 1"}}));
  EXPECT_EQ(passes[1], (std::pair<std::int64_t, std::vector<std::string>>{
                           NOW + 4234, {adhanNotice(2), "play title 2"}}));
}

TEST_F(SchedulerLoop, ClockSetForwardFiresWhatFellDueUnderTheLateRules) {
  int sleeps = 0;
  run({makeAlarm(1, NOW + 10 * MINUTE, "adhan"), makeAlarm(2, NOW + 15 * MINUTE, "reminder"),
       makeAlarm(3, NOW + 20 * MINUTE, "adhan"), makeAlarm(4, NOW + 60 * MINUTE, "adhan")},
      [&](std::int64_t) -> std::optional<std::int64_t> {
        if (++sleeps == 1)
          return NOW + 21 * MINUTE; // the sleep ends early: the clock was set
        return std::nullopt;
      });
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].first, NOW + 21 * MINUTE);
  // 11 minutes late: past the adhan limit, only its notification; 1 minute late: the adhan.
  EXPECT_EQ(passes[0].second,
            (std::vector<std::string>{"notify title 1 | body 1", "notify title 2 | body 2",
                                      adhanNotice(3), "play title 3"}));
  EXPECT_EQ(sleep.deadlines.back(), NOW + 21 * MINUTE + SCHEDULER_PERIOD.count());
}

TEST_F(SchedulerLoop, ClockSetBackFiresNothingTwice) {
  const std::vector<std::int64_t> readings = {NOW + MINUTE, NOW - 10 * MINUTE, NOW + MINUTE,
                                              NOW + 2 * MINUTE};
  std::size_t sleeps = 0;
  run({makeAlarm(1, NOW + MINUTE, "notification"), makeAlarm(2, NOW + 2 * MINUTE, "notification")},
      [&](std::int64_t) -> std::optional<std::int64_t> {
        if (sleeps == readings.size())
          return std::nullopt;
        return readings[sleeps++];
      });
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].second, std::vector<std::string>{"notify title 1 | body 1"});
  EXPECT_EQ(passes[1].first, NOW + 2 * MINUTE);
  EXPECT_EQ(passes[1].second, std::vector<std::string>{"notify title 2 | body 2"});
  // Set back ten minutes, the next look is a period from the new reading, not the old one.
  EXPECT_EQ(sleep.deadlines[2], NOW - 10 * MINUTE + SCHEDULER_PERIOD.count());
}

TEST_F(SchedulerLoop, ResumeAfterANightFiresOnlyWhatTheLateRulesAllow) {
  constexpr std::int64_t HOUR = 60 * MINUTE;
  int sleeps = 0;
  run({makeAlarm(1, NOW + HOUR, "adhan"),                      // isha, 8 hours late: dropped
       makeAlarm(2, NOW + 8 * HOUR + 40 * MINUTE, "reminder"), // 22 minutes late: notified
       makeAlarm(3, NOW + 9 * HOUR, "adhan"),                  // fajr, 2 minutes late: plays
       makeAlarm(4, NOW + 10 * HOUR, "adhan")},                // still to come
      [&](std::int64_t) -> std::optional<std::int64_t> {
        if (++sleeps == 1)
          return NOW + 9 * HOUR + 2 * MINUTE;
        return std::nullopt;
      });
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].second,
            (std::vector<std::string>{"notify title 2 | body 2", adhanNotice(3), "play title 3"}));
  EXPECT_TRUE(app.schedule->firedIds.contains(1));
  EXPECT_FALSE(app.schedule->firedIds.contains(4));
}

TEST_F(SchedulePass, ThreadRunsItsFirstPassAtOnceAndWakesWhenTheScheduleIsReplaced) {
  auto recorder = std::make_shared<RecordingAppHandle>();
  auto state = std::make_shared<AlarmContext>();
  const std::int64_t start = systemNowMillis();
  setSchedule(*state->schedule, {makeAlarm(1, start, "notification")}, start);
  // An hour's period and no alarm ahead: only the first pass and a wake-up can fire anything.
  ASSERT_TRUE(startSchedulerThread(recorder, state, {.period = std::chrono::hours(1)}));
  ASSERT_TRUE(recorder->waitForCount(1));
  EXPECT_EQ(recorder->calls()[0], "notify title 1 | body 1");

  setSchedule(*state->schedule,
              {makeAlarm(1, start, "notification"), makeAlarm(9, start, "notification")},
              systemNowMillis());
  ASSERT_TRUE(recorder->waitForCount(2));
  EXPECT_EQ(recorder->calls()[1], "notify title 9 | body 9");
}

// The machine the tests run on may have its wall clock set by someone else at any moment (a
// time service, a host syncing its guest) and may itself be suspended and resumed; such a sleep
// ends early for that reason, and the tests sleep again rather than take it for the one they
// are looking for.
Wake sleepThrough(SchedulerSleep& sleep, std::int64_t deadline,
                  std::initializer_list<Wake> outsideReasons) {
  Wake reason;
  do
    reason = sleep.sleepUntil(deadline);
  while (std::ranges::find(outsideReasons, reason) != outsideReasons.end());
  return reason;
}

TEST(WallClockSleep, WakesAtTheDeadlineAndOnWake) {
  auto sleep = makeWallClockSleep();
  // On the machine's own system bus, a real resume is as much from outside as a clock set.
  auto sleepPastOutsideWakes = [&](SchedulerSleep& s, std::int64_t deadline) {
    return sleepThrough(s, deadline, {Wake::ClockSet, Wake::Resumed});
  };
  const std::int64_t deadline = systemNowMillis() + 300;
  EXPECT_EQ(sleepPastOutsideWakes(*sleep, deadline), Wake::Deadline);
  EXPECT_GE(systemNowMillis(), deadline);

  // A wake() before the sleep is kept for it: a schedule replaced during a pass is not missed.
  sleep->wake();
  EXPECT_EQ(sleepPastOutsideWakes(*sleep, systemNowMillis() + 3'600'000), Wake::Woken);
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sleep->wake();
  });
  // Would hang for an hour.
  EXPECT_EQ(sleepPastOutsideWakes(*sleep, systemNowMillis() + 3'600'000), Wake::Woken);
  waker.join();
}

TEST(WallClockSleep, WakesWhenLogindReportsTheResumeAndOnlyThen) {
  // A private bus stands in for the system bus, with a resume announced on it.
  ScratchDir dir;
  const std::string address = "unix:path=" + (dir.path() / "system_bus").string();
  const std::string daemon = "dbus-daemon --session --fork --print-pid --address=" + address;
  FILE* started = ::popen(daemon.c_str(), "r");
  ASSERT_NE(started, nullptr);
  int pid = 0;
  ASSERT_EQ(std::fscanf(started, "%d", &pid), 1);
  ::pclose(started);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);

  auto sleep = makeWallClockSleep();
  // Connects to the bus, in the background.
  ASSERT_NE(sleep->sleepUntil(systemNowMillis() + 300), Wake::Stop);
  // Emitted from a registered connection (the bus routes no signal from an unregistered one),
  // by logind's name when `asLogind`, else by any other client.
  auto emit = [&](bool asLogind) {
    const std::string command =
        "/usr/bin/python3 -c 'import sys; from gi.repository import Gio, GLib; "
        "c = Gio.DBusConnection.new_for_address_sync(sys.argv[1], "
        "Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | "
        "Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None); "
        "sys.argv[2] == \"logind\" and c.call_sync(\"org.freedesktop.DBus\", "
        "\"/org/freedesktop/DBus\", \"org.freedesktop.DBus\", \"RequestName\", "
        "GLib.Variant(\"(su)\", (\"org.freedesktop.login1\", 4)), None, 0, -1, None); "
        "c.emit_signal(None, \"/org/freedesktop/login1\", \"org.freedesktop.login1.Manager\", "
        "\"PrepareForSleep\", GLib.Variant(\"(b)\", (False,))); "
        "c.flush_sync(None)' " +
        address + (asLogind ? " logind" : " other");
    return std::system(command.c_str());
  };
  // Announced until heard: the bus may take the subscription after the first announcement.
  auto sleepWhileAnnouncing = [&](bool asLogind, std::int64_t deadline) {
    std::atomic<bool> woke = false;
    std::thread resume([&] {
      while (!woke.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        emit(asLogind);
      }
    });
    const Wake reason = sleepThrough(*sleep, deadline, {Wake::ClockSet});
    woke.store(true);
    resume.join();
    return reason;
  };

  // Anyone may send a signal on the system bus; only logind's resume counts.
  const std::int64_t deadline = systemNowMillis() + 1500;
  EXPECT_EQ(sleepWhileAnnouncing(false, deadline), Wake::Deadline);
  EXPECT_GE(systemNowMillis(), deadline);
  // Would hang for an hour.
  EXPECT_EQ(sleepWhileAnnouncing(true, systemNowMillis() + 3'600'000), Wake::Resumed);
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  ::kill(pid, SIGTERM);
}

TEST(WallClockSleep, ASystemBusThatNeverAnswersCostsNoDeadline) {
  // A socket that takes the connection into its backlog and never says a word.
  ScratchDir dir;
  const std::string path = (dir.path() / "silent_bus").string();
  const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(silent, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  std::snprintf(where.sun_path, sizeof where.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(::listen(silent, 4), 0);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);

  auto sleep = makeWallClockSleep();
  for (int i = 0; i < 3; ++i) { // would hang in the first, waiting for the bus to answer
    const std::int64_t deadline = systemNowMillis() + 200;
    EXPECT_EQ(sleepThrough(*sleep, deadline, {Wake::ClockSet}), Wake::Deadline);
    EXPECT_GE(systemNowMillis(), deadline);
  }
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  sleep.reset();
  ::close(silent);
}

} // namespace
} // namespace noorvia
