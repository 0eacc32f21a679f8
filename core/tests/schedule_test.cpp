#include "alarms/schedule.h"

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
               .url = std::nullopt};
}

std::vector<std::int64_t> ids(const std::vector<DueAlarm>& due) {
  std::vector<std::int64_t> out;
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
    if (c.takenUp)
      EXPECT_TRUE(takeDueAlarms(state, passAt + MINUTE).empty()) << c.name << ": taken up twice";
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
  ScratchDir resources;
  std::pair<AudioSender, AudioReceiver> queue = makeAudioQueue();
  AppState app;
  RecordingAppHandle handle;

  SchedulePass() {
    app.audioCommands = queue.first;
    app.resourceDir = resources.path();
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

TEST_F(SchedulePass, AdhanPlaysNotifiesEmitsAndRaisesTheWindowInOrder) {
  const auto fallback = resources.write("adhan/nabawi.mp3");
  app.preferences.set({.volume = 0.4f, .showWindowOnAdhan = true});
  Alarm reminder = makeAlarm(1, NOW - 1000, "reminder");
  Alarm adhan = makeAlarm(2, NOW);
  setSchedule(*app.schedule, {adhan, reminder}, NOW);

  runSchedulerPass(*app.schedule, handle, app, NOW);

  EXPECT_EQ(handle.calls(),
            (std::vector<std::string>{"notify title 1 | body 1", "notify title 2 | body 2",
                                      "emit adhan " + writeAlarm(adhan), "show", "top on"}));
  const auto plays = queuedPlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].path, fallback.string()); // sound null plays the fallback
  EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
}

TEST_F(SchedulePass, WindowLeftAloneWhenNotWantedAndNoSoundStillNotifies) {
  app.preferences.set({.volume = 0.9f, .showWindowOnAdhan = false});
  Alarm adhan = makeAlarm(3, NOW);
  adhan.sound = "bundled:velmora";
  setSchedule(*app.schedule, {adhan}, NOW);

  runSchedulerPass(*app.schedule, handle, app, NOW);

  EXPECT_EQ(handle.calls(), (std::vector<std::string>{"notify title 3 | body 3",
                                                      "emit adhan " + writeAlarm(adhan)}));
  EXPECT_TRUE(queuedPlays().empty()); // no recording at all: nothing to play
}

TEST_F(SchedulePass, ThreadRunsItsFirstPassAtOnceAndThenEveryPeriod) {
  auto recorder = std::make_shared<RecordingAppHandle>();
  auto state = std::make_shared<AppState>();
  setSchedule(*state->schedule,
              {makeAlarm(1, NOW, "notification"), makeAlarm(2, NOW + MINUTE, "notification")}, NOW);
  // A long period: the first alarm can only come from the immediate first pass.
  ASSERT_TRUE(
      startSchedulerThread(recorder, state->schedule, state,
                           {.nowMillis = [] { return NOW; }, .period = std::chrono::hours(1)}));
  ASSERT_TRUE(recorder->waitForCount(1));
  EXPECT_EQ(recorder->calls()[0], "notify title 1 | body 1");

  auto fast = std::make_shared<AppState>();
  auto clockValue = std::make_shared<std::atomic<std::int64_t>>(NOW);
  setSchedule(*fast->schedule, {makeAlarm(9, NOW + MINUTE, "notification")}, NOW);
  ASSERT_TRUE(startSchedulerThread(recorder, fast->schedule, fast,
                                   {.nowMillis = [clockValue] { return clockValue->load(); },
                                    .period = std::chrono::milliseconds(10)}));
  clockValue->store(NOW + MINUTE);
  ASSERT_TRUE(recorder->waitForCount(2));
  EXPECT_EQ(recorder->calls()[1], "notify title 9 | body 9");
}

} // namespace
} // namespace noorvia
