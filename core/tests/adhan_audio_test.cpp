// The audio thread on real GStreamer, playing to a PulseAudio null sink of this test process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "alarms/alarm_json.h"
#include "alarms/threads.h"
#include "pulse_sink.h"
#include "recording_app_handle.h"
#include "scratch_dir.h"

namespace noorvia {
namespace {

using namespace std::chrono_literals;
using testing::PulseEnvironment;
using testing::RecordingAppHandle;
using testing::ScratchDir;

// Collects what the command prints on standard output until its end. A command that could not be
// started gives empty text, just like one that prints nothing.
std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Registered while the program's globals are initialised, before the tests run. GoogleTest takes
// ownership of the environment, so nothing here deletes it.
const auto* const pulse = ::testing::AddGlobalTestEnvironment(new PulseEnvironment);

// Generated tones, one per container, named without an extension so that only the
// content tells the decoder what they are.
class Tones {
public:
  // A file that exists under this name is reused without comparing codec or length, so within one
  // Tones object a name must stand for one combination. The container is passed with -f because
  // the name has no extension to derive it from.
  std::string make(const std::string& name, const std::string& codec, int seconds) {
    const auto path = dir_.path() / name;
    if (!std::filesystem::exists(path)) {
      const std::string command = std::string(NOORVIA_TEST_AUDIO) + " tone '" + path.string() +
                                  "' " + std::to_string(seconds) + " 440 -ac 2 -ar 44100 -c:a " +
                                  codec + " -f " + formatOf(codec);
      if (std::system(command.c_str()) != 0)
        throw std::runtime_error("the tone was not written: " + command);
    }
    return path.string();
  }
  std::string shortWav() { return make("short-wav", "pcm_s16le", 1); }
  // Thirty seconds outlast the 5 s and 20 s waits of the tests, so an end seen within them comes
  // from what the test did and not from the sound running out.
  std::string longMp3() { return make("long-mp3", "libmp3lame", 30); }
  // The name claims MP3 while the content is plain text, so a decoder must fail on the content.
  std::string text() {
    return dir_.write("notes.mp3", "this is not audio, only some text\n").string();
  }

private:
  static std::string formatOf(const std::string& codec) {
    if (codec == "pcm_s16le")
      return "wav";
    if (codec == "libmp3lame")
      return "mp3";
    if (codec == "flac")
      return "flac";
    return "ipod"; // .m4a
  }
  ScratchDir dir_;
};

const std::string TRUE_EVENT = "emit adhan-state true";
const std::string FALSE_EVENT = "emit adhan-state false";
// The complete call list of one playback without an alarm; comparing against it also catches extra
// or repeated calls.
const std::vector<std::string> ONE_PLAYBACK = {TRUE_EVENT, FALSE_EVENT, "top off"};

std::size_t countOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

// The server lists one line per playback stream, so empty text means that nobody is playing.
std::string sinkInputs() {
  return commandOutput("pactl list short sink-inputs 2>/dev/null");
}

// The audio loop on a thread of the test, joined once the queue closes.
class AudioRig {
public:
  explicit AudioRig(AudioClock clock = {},
                    std::optional<std::filesystem::path> resourceDir = std::nullopt) {
    // The receiver is moved into the thread's function, which must be mutable to hand it on as a
    // changeable object. The thread also uses this rig's handle and flag by reference, so it has
    // to be joined before they are destroyed.
    auto [sender, receiver] = makeAudioQueue();
    sender_ = std::move(sender);
    thread_ = std::thread([this, receiver = std::move(receiver), clock = std::move(clock),
                           resourceDir = std::move(resourceDir)]() mutable {
      runAudioLoop(receiver, handle, playing, resourceDir, clock,
                   {.stopLabel = "stop", .playerIdentity = "P", .desktopEntry = "org.example.p"},
                   [this] { stop(); });
    });
  }
  ~AudioRig() { close(); }

  // Sends a command without an alarm, which is what the tests call a preview.
  void play(const std::optional<std::string>& sound, float volume = 0.5f) {
    PlayCommand play;
    play.sound = sound;
    play.volume = volume;
    sender_.send(std::move(play));
  }
  void send(PlayCommand play) { sender_.send(std::move(play)); }
  void stop() { sender_.send(StopCommand{}); }
  void close() {
    // Assigning an empty sender drops the sending end and so closes the queue, which ends the
    // loop. Joining first would wait forever. The joinable check lets the destructor run this
    // again after an explicit close.
    sender_ = AudioSender();
    if (thread_.joinable())
      thread_.join();
  }
  // The counts are minimums over everything recorded since the rig was built, so a second playback
  // is awaited with (2, 2). Returns false when the timeout passes first.
  bool waitForEvents(std::size_t trues, std::size_t falses,
                     std::chrono::milliseconds timeout = 20s) {
    return handle.waitFor(
        [&](const auto& calls) {
          return countOf(calls, TRUE_EVENT) >= trues && countOf(calls, FALSE_EVENT) >= falses;
        },
        timeout);
  }

  RecordingAppHandle handle;
  std::atomic<bool> playing = false;

private:
  AudioSender sender_;
  std::thread thread_;
};

class AdhanAudio : public ::testing::Test {
protected:
  void SetUp() override { NOORVIA_REQUIRE_PULSE(); }
  Tones tones;
};

TEST_F(AdhanAudio, EachContainerPlaysToItsEndWithOnePairOfEvents) {
  const std::vector<std::pair<std::string, std::string>> formats = {{"tone-mp3", "libmp3lame"},
                                                                    {"tone-flac", "flac"},
                                                                    {"tone-wav", "pcm_s16le"},
                                                                    {"tone-m4a", "aac"}};
  for (const auto& [name, codec] : formats) {
    const std::string path = tones.make(name, codec, 1);
    // A fresh rig for each format starts with an empty call list, so the comparison below covers
    // this playback alone.
    AudioRig rig;
    EXPECT_TRUE(sinkInputs().empty()) << "no device held while idle";
    // Taken before the command is sent, so the measured time includes the start of the playback.
    // The 1 s tone must take at least 900 ms, which leaves a tenth for inexact timing.
    const auto started = std::chrono::steady_clock::now();
    rig.play(path);
    ASSERT_TRUE(rig.waitForEvents(1, 0)) << name;
    EXPECT_TRUE(rig.playing.load()) << name;
    EXPECT_FALSE(sinkInputs().empty()) << name << ": not playing on the default output";
    ASSERT_TRUE(rig.waitForEvents(1, 1)) << name;
    EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms)
        << name << ": ended before the sound did";
    EXPECT_FALSE(rig.playing.load()) << name;
    // The wait above returns at the false event, but "top off" comes after it. Joining the thread
    // first makes sure the list is complete.
    rig.close();
    EXPECT_EQ(rig.handle.calls(), ONE_PLAYBACK) << name;
    EXPECT_TRUE(sinkInputs().empty()) << name << ": device still held after playback";
  }
}

// Two unplayable sounds are queued ahead of a good one. Since neither may emit an event, the first
// true and false pair belongs to the good one.
TEST_F(AdhanAudio, UnplayableFilesWriteOneErrorLineEachAndEmitNothing) {
  const std::string missing =
      (std::filesystem::temp_directory_path() / "noorvia-no-such-file.mp3").string();
  ::testing::internal::CaptureStderr();
  AudioRig rig;
  rig.play(tones.text());
  rig.play(missing);
  rig.play(tones.shortWav()); // a good one afterwards shows the thread went on
  const bool ended = rig.waitForEvents(1, 1);
  // Joined before the capture is read, so everything the audio thread wrote to stderr is in it.
  rig.close();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  EXPECT_EQ(rig.handle.calls(), ONE_PLAYBACK);

  std::vector<std::string> errorLines;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("adhan audio error: "))
      errorLines.push_back(line);
  // The text file exists and fails in decoding, while the second path leads to no file at all.
  // Only the wording of the second line is pinned down.
  ASSERT_EQ(errorLines.size(), 2u) << err;
  // No fallback recording either: the reference itself could not be resolved.
  EXPECT_EQ(errorLines[1], "adhan audio error: no sound file for \"" + missing + "\"");
}

// Every field follows from the id or is constant, so the same id gives an equal alarm when the
// expected event is built; id 2 is due at 2000.
Alarm alarmNamed(std::int64_t id) {
  Alarm alarm;
  alarm.id = id;
  alarm.triggerAt = 1000 * id;
  alarm.kind = "adhan";
  alarm.title = "t";
  alarm.body = "b";
  return alarm;
}

// Leaving out the alarm makes the command a preview, and the window is not raised unless a test
// asks for it.
PlayCommand playOf(std::optional<std::string> sound, std::optional<Alarm> alarm = std::nullopt,
                   bool raiseWindow = false, std::function<void(bool)> onResolved = {}) {
  return {.sound = std::move(sound),
          .volume = 0.5f,
          .alarm = std::move(alarm),
          .raiseWindow = raiseWindow,
          .onResolved = std::move(onResolved)};
}

// Written by writeAlarm from an equal alarm, so the tests compare which alarm was announced, and
// when, without spelling out its JSON.
std::string adhanEvent(std::int64_t id) {
  return "emit adhan " + writeAlarm(alarmNamed(id));
}

// Alarm 1 has a sound that cannot play and alarm 2 a good one, both asking for the window. The
// expected list has no trace of alarm 1, and for alarm 2 "show" and "top on" follow the true
// event.
TEST_F(AdhanAudio, AnAlarmIsAnnouncedAndRaisesTheWindowOnlyOnceItsSoundPlays) {
  ::testing::internal::CaptureStderr();
  AudioRig rig;
  // A start that fails leaves the window and the overlay as they were.
  rig.send(playOf(tones.text(), alarmNamed(1), true));
  rig.send(playOf(tones.shortWav(), alarmNamed(2), true));
  const bool ended = rig.waitForEvents(1, 1);
  rig.close();
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  EXPECT_EQ(rig.handle.calls(),
            (std::vector<std::string>{adhanEvent(2), TRUE_EVENT, "show", "top on", "player t",
                                      FALSE_EVENT, "top off", "close adhan:2", "player off"}));
}

TEST_F(AdhanAudio, AnAlarmDuringAPreviewEndsItBeforeItIsAnnounced) {
  AudioRig rig;
  rig.play(tones.longMp3()); // the preview: no alarm, no window
  ASSERT_TRUE(rig.waitForEvents(1, 0));
  rig.send(playOf(tones.shortWav(), alarmNamed(3)));
  // Two pairs are awaited: one for the interrupted preview and one for the alarm's own sound,
  // which plays to its end.
  ASSERT_TRUE(rig.waitForEvents(2, 2));
  rig.close();
  // The page sees false(old) → adhan(new) → true(new): the old end cannot clear the new alarm.
  EXPECT_EQ(rig.handle.calls(),
            (std::vector<std::string>{TRUE_EVENT, FALSE_EVENT, "top off", adhanEvent(3), TRUE_EVENT,
                                      "player t", FALSE_EVENT, "top off", "close adhan:3",
                                      "player off"}));
}

// A preview started while an alarm's adhan sounds (another window, a late click) is dropped and
// answered; the adhan plays on until stopped, here by its media player's Stop.
TEST_F(AdhanAudio, APreviewDuringAnAlarmsAdhanIsDroppedAndTheAdhanPlaysOn) {
  AudioRig rig;
  rig.send(playOf(tones.longMp3(), alarmNamed(4)));
  ASSERT_TRUE(rig.waitForEvents(1, 0));
  // Atomic because the callbacks, if they were called, would run on the audio thread while this
  // test reads the flag.
  std::atomic<bool> answered = false;
  rig.send(playOf(tones.shortWav(), std::nullopt, false, [&](bool) { answered = true; }));
  rig.send(playOf(tones.shortWav(), std::nullopt, false, [&](bool) { answered = true; }));
  // the short preview would have ended by now had it replaced the adhan
  EXPECT_FALSE(rig.waitForEvents(1, 1, 1500ms));
  EXPECT_TRUE(rig.playing.load());
  rig.stop(); // what the media player's Stop sends
  // The 30 s sound cannot have run out yet, so this end comes from the stop.
  ASSERT_TRUE(rig.waitForEvents(1, 1));
  rig.close();
  EXPECT_FALSE(answered.load()) << "a dropped preview is not resolved as played";
  EXPECT_EQ(rig.handle.calls(),
            (std::vector<std::string>{adhanEvent(4), TRUE_EVENT, "player t", FALSE_EVENT, "top off",
                                      "close adhan:4", "player off"}));
}

// Each command carries a callback that notes whether its sound was found. The first rig has the
// fallback recording on disk, the second runs after it was removed.
TEST_F(AdhanAudio, ReferencesAreResolvedOnTheAudioThreadAndTheAnswerReported) {
  ScratchDir resources;
  const auto fallback = resources.path() / "adhan" / "nabawi.mp3";
  std::filesystem::create_directories(fallback.parent_path());
  std::filesystem::copy_file(tones.make("tone-mp3", "libmp3lame", 1), fallback);

  // The callbacks append from the audio thread under this lock. The final comparison needs no
  // lock, as both rigs have been joined by then.
  std::mutex mutex;
  std::vector<std::string> answers;
  auto answer = [&](const std::string& name) {
    // The name is copied because the parameter is gone when the callback runs; the mutex and the
    // list are held by reference and outlive both rigs.
    return [&, name](bool found) {
      std::lock_guard lock(mutex);
      answers.push_back(name + (found ? " found" : " missing"));
    };
  };
  {
    AudioRig rig({}, resources.path());
    rig.send(playOf("bundled:nabawi-short", std::nullopt, false, answer("short")));
    ASSERT_TRUE(rig.waitForEvents(1, 1)); // no short version: the fallback plays
    // No reference at all asks for the default sound, which is again the fallback file and is
    // reported as found.
    rig.send(playOf(std::nullopt, std::nullopt, false, answer("default")));
    ASSERT_TRUE(rig.waitForEvents(2, 2));
  }
  // With the fallback gone too, the unknown path has nothing left to fall back on, so it must be
  // reported as missing.
  std::filesystem::remove(fallback);
  ::testing::internal::CaptureStderr();
  {
    AudioRig rig({}, resources.path());
    rig.send(playOf("/no/such/file.mp3", std::nullopt, false, answer("gone")));
    // The queue is closed right after the send; the test expects the waiting command to be handled
    // before the thread ends.
    rig.close();
    EXPECT_TRUE(rig.handle.calls().empty());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("adhan audio error: no sound file for \"/no/such/file.mp3\""),
            std::string::npos)
      << err;
  EXPECT_EQ(answers, (std::vector<std::string>{"short found", "default found", "gone missing"}));
}

TEST_F(AdhanAudio, PlayDuringPlaybackEndsTheCurrentOneFirst) {
  AudioRig rig;
  rig.play(tones.longMp3());
  ASSERT_TRUE(rig.waitForEvents(1, 0));
  rig.play(tones.shortWav());
  // The first pair is complete as soon as the long sound is cut, so the second pair is what shows
  // that the short one played.
  ASSERT_TRUE(rig.waitForEvents(2, 2));
  rig.close();
  EXPECT_EQ(rig.handle.calls(), (std::vector<std::string>{TRUE_EVENT, FALSE_EVENT, "top off",
                                                          TRUE_EVENT, FALSE_EVENT, "top off"}));
}

// The first stop arrives while nothing plays and must not be kept and cut the sound that follows.
// The last one comes after the end and must add no further calls.
TEST_F(AdhanAudio, StopEndsPlaybackAndIsIgnoredWhileIdle) {
  AudioRig rig;
  rig.stop();
  rig.play(tones.longMp3());
  ASSERT_TRUE(rig.waitForEvents(1, 0));
  rig.stop();
  ASSERT_TRUE(rig.waitForEvents(1, 1, 5s)) << "the 30 s sound was not stopped";
  rig.stop();
  rig.close();
  EXPECT_EQ(rig.handle.calls(), ONE_PLAYBACK);
  EXPECT_FALSE(rig.playing.load());
}

// Records what reaches the null sink into `path`, from the moment the server lists the
// recording stream until the recorder goes out of scope.
class SinkRecorder {
public:
  explicit SinkRecorder(const std::filesystem::path& path) {
    // The child sends its standard output to the file and becomes parec, which inherits it. If
    // either step fails it leaves through _Exit, which skips the exit handlers and buffered output
    // copied from the test process.
    pid_ = ::fork();
    if (pid_ == 0) {
      if (!std::freopen(path.c_str(), "wb", stdout))
        std::_Exit(126);
      ::execlp("parec", "parec", "--latency-msec=20", "-d", "test_null.monitor", "--raw",
               "--format=s16le", "--channels=1", "--rate=44100", nullptr);
      std::_Exit(127);
    }
    // Playing before the recorder is attached would lose the start of the tone, so this waits up
    // to 10 s for it. The caller checks the outcome with connected().
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (pid_ > 0 && !connected() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(10ms);
  }
  ~SinkRecorder() {
    // A failed fork leaves -1 here, and kill with -1 would signal every process this user may
    // reach. Waiting for the child makes sure nobody writes to the file any more when it is read.
    if (pid_ > 0) {
      ::kill(pid_, SIGINT);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool connected() const {
    return !commandOutput("pactl list short source-outputs 2>/dev/null").empty();
  }

private:
  pid_t pid_ = -1;
};

// The loudest sample that reached the null sink while `path` played at `volume`.
int peakHeard(const std::string& path, float volume, ScratchDir& scratch) {
  const auto recording = scratch.path() / "heard.raw";
  {
    SinkRecorder recorder(recording);
    // The returned 0 would pass for silence in the check of the negative volume, so the failure is
    // recorded here.
    if (!recorder.connected()) {
      ADD_FAILURE() << "the recorder never connected to the sink";
      return 0;
    }
    // Declared after the recorder and so gone before it: the recording covers the playback from
    // start to end.
    AudioRig rig;
    rig.play(path, volume);
    const bool ended = rig.waitForEvents(1, 1);
    rig.close();
    EXPECT_TRUE(ended) << volume;
    EXPECT_EQ(rig.handle.calls(), ONE_PLAYBACK) << volume;
  }

  std::ifstream in(recording, std::ios::binary);
  int peak = 0;
  // Reads the raw 16-bit samples the recorder was told to write and stops at the first incomplete
  // one. Widening to int first matters for -32768, whose absolute value does not fit in 16 bits.
  for (std::int16_t sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);)
    peak = std::max(peak, std::abs(int(sample)));
  return peak;
}

TEST_F(AdhanAudio, VolumeIsClampedToTheRangeZeroToOne) {
  ScratchDir scratch;
  const std::string path = tones.make("tone-2s-wav", "pcm_s16le", 2);
  // The peak at volume 1.0 is measured and serves as the yardstick, so the test does not depend on
  // how loud the generated tone is.
  const int full = peakHeard(path, 1.0f, scratch);
  // Without this floor two silent recordings would count as equally loud.
  ASSERT_GT(full, 1000) << "the tone did not reach the sink";
  // Five percent either way: a full peak of 4000 allows 3800 to 4200.
  const int tolerance = full / 20;
  EXPECT_NEAR(peakHeard(path, 1.7f, scratch), full, tolerance)
      << "1.7 must play at full volume, no louder";
  EXPECT_LT(peakHeard(path, -0.2f, scratch), 20) << "-0.2 must play silently";
}

TEST_F(AdhanAudio, PlaybackIsCutOnceMaxPlaybackHasPassed) {
  // Injected monotonic clock: stuck exactly at the limit until the test moves it past. Every
  // reading after the first is one check of the limit.
  auto past = std::make_shared<std::atomic<bool>>(false);
  // The clock is copied on its way to the audio thread. Shared pointers let its copies and this
  // test see the same values.
  auto checks = std::make_shared<std::atomic<int>>(0);
  auto origin = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  AudioClock clock{.monotonicNow = [past, checks, origin] {
    // The first reading fixes the origin and is returned as it is. Each later one lies exactly
    // MAX_PLAYBACK after it, or 1 ms more once the test sets `past`, so no real waiting for the
    // limit is needed.
    if (!*origin) {
      *origin = std::chrono::steady_clock::now();
      return **origin;
    }
    ++*checks;
    return **origin + MAX_PLAYBACK + (past->load() ? 1ms : 0ms);
  }};
  AudioRig rig(clock);
  rig.play(tones.longMp3());
  ASSERT_TRUE(rig.waitForEvents(1, 0));
  // A third check means the first two, at exactly the limit, let the playback go on.
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (checks->load() < 3 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(10ms);
  ASSERT_GE(checks->load(), 3) << "the limit was not checked while playing";
  EXPECT_EQ(countOf(rig.handle.calls(), FALSE_EVENT), 0u) << "cut at exactly MAX_PLAYBACK";
  // One millisecond beyond the limit must be enough to cut the sound, which would otherwise run
  // for 30 s.
  past->store(true);
  ASSERT_TRUE(rig.waitForEvents(1, 1, 5s)) << "not cut after MAX_PLAYBACK";
  rig.close();
  EXPECT_EQ(rig.handle.calls(), ONE_PLAYBACK);
}

// The queue is closed in the middle of a 30 s sound with no stop sent. The thread must end, clear
// its flag and release the output.
TEST_F(AdhanAudio, ClosingTheQueueDuringPlaybackEndsTheThread) {
  AudioRig rig;
  rig.play(tones.longMp3());
  ASSERT_TRUE(rig.waitForEvents(1, 0));
  rig.close(); // joins: would hang if the thread kept playing
  EXPECT_FALSE(rig.playing.load());
  EXPECT_TRUE(sinkInputs().empty());
}

TEST_F(AdhanAudio, MissingOutputDeviceIsAnErrorNotASilentPlayback) {
  // Generated before the server address is changed, so that the tone exists and the missing device
  // is the sole reason for the failure.
  const std::string path = tones.shortWav();
  ::setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
  ::testing::internal::CaptureStderr();
  {
    AudioRig rig;
    rig.play(path);
    // Joining here keeps the changed address in force until the attempt is over, and puts its
    // error line into the capture.
    rig.close();
    EXPECT_TRUE(rig.handle.calls().empty());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  ::unsetenv("PULSE_SERVER");
  EXPECT_NE(err.find("adhan audio error: no audio output device"), std::string::npos) << err;
}

} // namespace
} // namespace noorvia
