// A week of a far-north city's alarms, as the interface builds and resends them, replayed through
// the real scheduler loop on an injected wall clock, with the clocks going back for winter, the
// clock set forward and back and a night asleep; every adhan is played by the real audio thread
// on GStreamer. What must fire is worked out here from the clock script alone, by the late rules,
// and compared with what the scheduler did.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "alarms/alarm_json.h"
#include "alarms/schedule.h"
#include "alarms/sound_path.h"
#include "alarms/threads.h"
#include "common/json_text.h"
#include "pulse_sink.h"
#include "recording_app_handle.h"
#include "scratch_dir.h"

namespace noorvia {
namespace {

using namespace std::chrono_literals;
using testing::PulseEnvironment;
using testing::RecordingAppHandle;
using testing::ScratchDir;

const auto* const pulse = ::testing::AddGlobalTestEnvironment(new PulseEnvironment);

// The late rules, written out again rather than taken from the code they check.
constexpr std::int64_t DROPPED_AFTER_MS = 30 * 60'000LL;
constexpr std::int64_t ADHAN_AFTER_MS = 3 * 60'000LL;

// core/tests/data/soak_week.json, written by tools/gen_soak_week.ts from the interface's builder.
struct Step {
  enum class Kind { send, clockSet, resume, end };
  Kind kind = Kind::end;
  std::int64_t at = 0; // the wall-clock reading at which it happens
  std::int64_t to = 0; // clockSet, resume: the reading after it
  std::vector<Alarm> alarms;
  std::string why;
};

// A notification's body carries its alarm's id, so that what was shown names its alarm: the
// builder's bodies repeat from day to day ("Stockholm, 12:33").
std::string tagged(const std::string& body, std::int64_t id) {
  return body + " #" + std::to_string(id);
}
std::int64_t idOfBody(const std::string& body) {
  return std::stoll(body.substr(body.rfind('#') + 1));
}

std::vector<Step> loadWeek() {
  std::ifstream file(std::string(NOORVIA_TEST_DATA) + "/soak_week.json");
  std::stringstream text;
  text << file.rdbuf();
  const auto week = parseJsonRejectingDuplicateKeys(text.str());
  if (!week)
    throw std::runtime_error("soak_week.json: " + week.error());
  const Json& records = week->at("alarms");
  std::vector<Step> steps;
  for (const Json& entry : week->at("steps")) {
    Step step;
    step.at = entry.at("at").get<std::int64_t>();
    step.why = entry.at("why").get<std::string>();
    if (entry.contains("send")) {
      step.kind = Step::Kind::send;
      // Through the strict reader, as set_schedule receives it.
      Json list = Json::array();
      for (const Json& index : entry.at("send"))
        list.push_back(records.at(index.get<std::size_t>()));
      auto alarms = readAlarms(list);
      if (!alarms)
        throw std::runtime_error("a list the core refuses: " + alarms.error());
      for (Alarm& alarm : *alarms)
        alarm.body = tagged(alarm.body, alarm.id);
      step.alarms = std::move(*alarms);
    } else if (entry.contains("clockSet")) {
      step.kind = Step::Kind::clockSet;
      step.to = entry.at("clockSet").get<std::int64_t>();
    } else if (entry.contains("resume")) {
      step.kind = Step::Kind::resume;
      step.to = entry.at("resume").get<std::int64_t>();
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

enum class Outcome { adhan, notify, dropped };

struct Firing {
  std::int64_t at; // the reading of the pass that took the alarm up
  std::int64_t id;
  Outcome outcome;
  auto operator<=>(const Firing&) const = default;
};

std::string describe(const std::vector<Firing>& firings) {
  std::string out;
  for (const auto& f : firings)
    out += "  " + std::to_string(f.at) + " #" + std::to_string(f.id) + " " +
           (f.outcome == Outcome::adhan    ? "adhan"
            : f.outcome == Outcome::notify ? "notify"
                                           : "dropped") +
           "\n";
  return out;
}

// What the late rules say about the script. The clock runs between steps, so an alarm reached
// on the way fires on its instant; one the clock jumps over (set forward, or asleep) is taken up
// at the reading after the jump, as late as that makes it. A list replaces the one before,
// without what is more than 30 minutes old; an alarm that left the list has been forgotten.
std::vector<Firing> expectedFirings(const std::vector<Step>& steps) {
  std::map<std::int64_t, Alarm> present;
  std::set<std::int64_t> taken;
  std::vector<Firing> firings;
  auto takeUp = [&](const Alarm& alarm, std::int64_t now) {
    taken.insert(alarm.id);
    const std::int64_t late = now - alarm.triggerAt;
    const Outcome outcome = late > DROPPED_AFTER_MS                           ? Outcome::dropped
                            : alarm.kind == "adhan" && late <= ADHAN_AFTER_MS ? Outcome::adhan
                                                                              : Outcome::notify;
    firings.push_back({now, alarm.id, outcome});
  };
  auto dueUpTo = [&](std::int64_t from, std::int64_t until) { // (from, until], by instant
    std::vector<Alarm> due;
    for (const auto& [id, alarm] : present)
      if (!taken.contains(id) && alarm.triggerAt > from && alarm.triggerAt <= until)
        due.push_back(alarm);
    std::ranges::stable_sort(due, {}, &Alarm::triggerAt);
    return due;
  };

  std::int64_t reading = steps.front().at;
  for (const Step& step : steps) {
    for (const Alarm& alarm : dueUpTo(reading, step.at - 1))
      takeUp(alarm, alarm.triggerAt);
    reading =
        step.kind == Step::Kind::clockSet || step.kind == Step::Kind::resume ? step.to : step.at;
    if (step.kind == Step::Kind::end)
      break;
    if (step.kind == Step::Kind::send) {
      present.clear();
      for (const Alarm& alarm : step.alarms)
        if (alarm.triggerAt > step.at - DROPPED_AFTER_MS)
          present[alarm.id] = alarm;
      std::erase_if(taken, [&](std::int64_t id) { return !present.contains(id); });
    }
    for (const Alarm& alarm : dueUpTo(std::numeric_limits<std::int64_t>::min(), reading))
      takeUp(alarm, reading);
  }
  return firings;
}

// The scheduler's side of the application: each notification with the reading of the pass.
class PassRecorder : public host::AppHandle {
public:
  explicit PassRecorder(const std::int64_t& clock) : clock_(clock) {}
  std::vector<std::pair<std::int64_t, std::int64_t>> notified; // reading, alarm id
  std::vector<std::string> other;

  void notify(std::string, std::string body) override {
    notified.emplace_back(clock_, idOfBody(body));
  }
  void emit(std::string_view event, std::string) override { other.emplace_back(event); }
  void showMainWindow() override { other.emplace_back("show"); }
  void setAlwaysOnTop(bool) override { other.emplace_back("top"); }
  void hideMainWindow() override { other.emplace_back("hide"); }
  void minimiseMainWindow() override { other.emplace_back("minimise"); }
  void toggleMainWindow() override { other.emplace_back("toggle"); }
  void setTrayTooltip(std::string) override { other.emplace_back("tooltip"); }
  void exit(int) override { other.emplace_back("exit"); }

private:
  const std::int64_t& clock_;
};

const std::string STARTED = "emit adhan-state true";
const std::string ENDED = "emit adhan-state false";

// A playback is cut this long after it began, by the audio thread's own clock.
constexpr std::int64_t PLAYBACK_CAP_MS = 10 * 60'000LL;

// The week's clocks: the wall clock the scheduler reads and the monotonic one the audio thread
// times its playbacks by, which runs with it but is not moved by setting the wall clock and
// stands still while the machine sleeps. Each sleep first hands the adhans of the pass just run
// to the audio thread and waits until they sound; it ends at its deadline, or at the next step
// of the script if that comes first: a list sent (woken), the clock set, a resume, or the end
// of the week. Whenever the time it moves on crosses the end of a playback's ten minutes, it
// waits there until the audio thread has ended the playback, so that the week goes on only
// once the adhan is over, as it would in a real week.
class WeekSleep : public SchedulerSleep {
public:
  WeekSleep(std::vector<Step> steps, ScheduleState& schedule, AudioReceiver plays,
            AudioSender audio, RecordingAppHandle& audioCalls)
      : steps_(std::move(steps)), schedule_(schedule), plays_(std::move(plays)),
        audio_(std::move(audio)), audioCalls_(audioCalls) {
    clock = steps_.front().at;
  }

  std::int64_t clock = 0;
  std::atomic<std::int64_t> monotonic = 0;
  std::vector<PlayCommand> played; // in the order they were handed on
  std::vector<std::int64_t> playedAt;
  std::size_t sends = 0;
  std::size_t passes = 0;
  std::optional<std::string> fault;

  Wake sleepUntil(std::int64_t deadline) override {
    ++passes;
    if (!handOnPlays())
      return Wake::Stop;
    if (deadline <= clock) {
      fault = "asked to sleep until " + std::to_string(deadline) + " at " + std::to_string(clock);
      return Wake::Stop;
    }
    const Step& step = steps_[next_];
    if (deadline < step.at)
      return runTo(deadline) ? Wake::Deadline : Wake::Stop;
    if (step.at < clock) {
      fault = "the script goes back before \"" + step.why + "\"";
      return Wake::Stop;
    }
    ++next_;
    if (!runTo(step.at))
      return Wake::Stop;
    switch (step.kind) {
    case Step::Kind::send:
      ++sends;
      setSchedule(schedule_, step.alarms, clock);
      return Wake::Woken;
    case Step::Kind::clockSet:
      clock = step.to;
      return Wake::ClockSet;
    case Step::Kind::resume:
      clock = step.to;
      return Wake::Resumed;
    case Step::Kind::end:
      break;
    }
    return Wake::Stop;
  }
  // The lists are sent from within sleepUntil, which then ends as woken.
  void wake() override {}
  // Once the loop has ended: the audio thread ends when its queue closes.
  void closeAudio() { audio_ = AudioSender(); }

private:
  bool waitForAudio(const std::string& call, std::size_t count) {
    if (audioCalls_.waitFor([&](const auto& calls) {
          return static_cast<std::size_t>(std::ranges::count(calls, call)) >= count;
        }))
      return true;
    fault = "playback " + std::to_string(count) + " of the week never came to \"" + call + "\"";
    return false;
  }

  bool handOnPlays() {
    const std::size_t before = played.size();
    while (auto command = plays_.receiveUntil(std::chrono::steady_clock::time_point::min())) {
      auto* play = std::get_if<PlayCommand>(&*command);
      if (!play) {
        fault = "the scheduler sent the audio thread something other than a playback";
        return false;
      }
      played.push_back(*play);
      playedAt.push_back(clock);
      audio_.send(std::move(*play));
    }
    if (played.size() == before)
      return true;
    // A second adhan in one pass ends the first before it begins.
    if (!waitForAudio(STARTED, played.size()))
      return false;
    cutAt_ = monotonic.load() + PLAYBACK_CAP_MS;
    return true;
  }

  // The clocks run on until the wall clock reads `reading`.
  bool runTo(std::int64_t reading) {
    const std::int64_t until = monotonic.load() + (reading - clock);
    if (cutAt_ && until > *cutAt_) {
      monotonic.store(*cutAt_ + 1);
      if (!waitForAudio(ENDED, played.size()))
        return false;
      cutAt_.reset();
    }
    monotonic.store(until);
    clock = reading;
    return true;
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  ScheduleState& schedule_;
  AudioReceiver plays_;
  AudioSender audio_;
  RecordingAppHandle& audioCalls_;
  std::optional<std::int64_t> cutAt_; // the monotonic reading past which the playback is cut
};

TEST(SoakWeek, EveryAlarmFiresOnceOrAsTheLateRulesSayAndEveryAdhanPlaysToItsEnd) {
  NOORVIA_REQUIRE_PULSE();
  const std::vector<Step> steps = loadWeek();
  const std::vector<Firing> expected = expectedFirings(steps);

  // A tone stands in for each recording the lists name, longer than the playback is given to run
  // in real time: each ends when the audio thread's clock says its ten minutes are over.
  ScratchDir resources;
  std::set<std::string> sounds = {"nabawi"}; // the fallback
  for (const Step& step : steps)
    for (const Alarm& alarm : step.alarms)
      if (alarm.sound && alarm.sound->starts_with(BUNDLED_SOUND_PREFIX))
        sounds.insert(alarm.sound->substr(BUNDLED_SOUND_PREFIX.size()));
  std::filesystem::create_directories(resources.path() / "adhan");
  for (const std::string& id : sounds) {
    const std::string command = std::string(NOORVIA_TEST_AUDIO) + " tone '" +
                                (resources.path() / "adhan" / (id + ".mp3")).string() + "' 5";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  AlarmContext context;
  auto [playSender, playReceiver] = makeAudioQueue();
  context.audioCommands = std::move(playSender);
  auto [audioSender, audioReceiver] = makeAudioQueue();
  RecordingAppHandle audioCalls;
  WeekSleep sleep(steps, *context.schedule, std::move(playReceiver), std::move(audioSender),
                  audioCalls);

  std::atomic<bool> playing = false;
  const AudioClock audioClock{.monotonicNow =
                                  [&sleep] {
                                    return std::chrono::steady_clock::time_point(
                                        std::chrono::milliseconds(sleep.monotonic.load()));
                                  },
                              .maxPlayback = MAX_PLAYBACK};
  std::thread audioThread([&, receiver = std::move(audioReceiver)]() mutable {
    runAudioLoop(receiver, audioCalls, playing, resources.path(), audioClock);
  });

  PassRecorder scheduler(sleep.clock);
  const auto began = std::chrono::steady_clock::now();
  runSchedulerLoop(*context.schedule, scheduler, context,
                   {.nowMillis = [&] { return sleep.clock; }, .period = SCHEDULER_PERIOD}, sleep);
  sleep.closeAudio();
  audioThread.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_FALSE(sleep.fault) << *sleep.fault;
  EXPECT_EQ(sleep.clock, steps.back().at) << "the week did not run to its end";
  EXPECT_TRUE(scheduler.other.empty()) << "the scheduler itself only notifies";

  // What the scheduler did: a notification, with a playback handed on in the same pass for an
  // adhan.
  std::multiset<std::pair<std::int64_t, std::int64_t>> plays;
  for (std::size_t i = 0; i < sleep.played.size(); ++i)
    plays.insert({sleep.playedAt[i], sleep.played[i].alarm->id});
  std::vector<Firing> fired;
  for (const auto& [at, id] : scheduler.notified) {
    const auto play = plays.find({at, id});
    fired.push_back({at, id, play != plays.end() ? Outcome::adhan : Outcome::notify});
    if (play != plays.end())
      plays.erase(play);
  }
  EXPECT_TRUE(plays.empty()) << plays.size() << " playbacks without their notification";
  std::vector<Firing> shown;
  std::ranges::copy_if(expected, std::back_inserter(shown),
                       [](const Firing& f) { return f.outcome != Outcome::dropped; });
  std::ranges::sort(fired);
  std::ranges::sort(shown);
  std::vector<Firing> unexpected, missing;
  std::ranges::set_difference(fired, shown, std::back_inserter(unexpected));
  std::ranges::set_difference(shown, fired, std::back_inserter(missing));
  EXPECT_TRUE(unexpected.empty() && missing.empty())
      << "fired against the late rules:\n"
      << describe(unexpected) << "the late rules say, and did not happen:\n"
      << describe(missing);

  // Each playback started and ended once, in the order handed on, its alarm announced as it began.
  std::vector<std::string> audioExpected;
  for (const PlayCommand& play : sleep.played)
    audioExpected.insert(audioExpected.end(),
                         {"emit adhan " + writeAlarm(*play.alarm), STARTED, "show", "top on", ENDED,
                          "top off", adhanNoticeTag(play.alarm->id).insert(0, "close ")});
  const auto audio = audioCalls.calls();
  EXPECT_EQ(audio, audioExpected);
  EXPECT_FALSE(playing.load());

  // The script must keep reaching each rule, whatever the builder's times become.
  std::map<std::int64_t, Alarm> byId;
  for (const Step& step : steps)
    for (const Alarm& alarm : step.alarms)
      byId[alarm.id] = alarm;
  std::map<std::int64_t, int> takenUp;
  std::size_t lateAdhans = 0, lateNotices = 0, dropped = 0;
  for (const Firing& f : expected) {
    const Alarm& alarm = byId.at(f.id);
    ++takenUp[f.id];
    lateAdhans += f.outcome == Outcome::adhan && f.at > alarm.triggerAt;
    lateNotices += f.outcome == Outcome::notify && alarm.kind == "adhan";
    dropped += f.outcome == Outcome::dropped;
  }
  const auto again =
      std::ranges::count_if(takenUp, [](const auto& entry) { return entry.second > 1; });
  EXPECT_GT(lateAdhans, 0u) << "no adhan fired a little late";
  EXPECT_GT(lateNotices, 0u) << "no adhan too late for its sound";
  EXPECT_GT(dropped, 0u) << "nothing dropped as too old";
  EXPECT_GT(again, 0) << "nothing fired again after the clock was set back past a list without it";

  std::printf("soak week %s: %zu lists sent, %zu passes; %zu alarms fired of %zu the late rules "
              "expect (%zu adhans played, %zu adhans only notified as too late to sound), %zu "
              "dropped as too old, %td fired "
              "again after the clock was set back; %zu playbacks started, %zu ended; %.1f s\n",
              "Stockholm 22-29 Oct 2026", sleep.sends, sleep.passes, fired.size(), shown.size(),
              sleep.played.size(), lateNotices, dropped, again,
              static_cast<std::size_t>(std::ranges::count(audio, STARTED)),
              static_cast<std::size_t>(std::ranges::count(audio, ENDED)), seconds);
}

} // namespace
} // namespace noorvia
