/*
 * Checks the start, close and tray rules of the app's window. A recording handle stands in for the
 * app and lists the calls made on it as text, while stopping the sound is seen on the audio queue
 * instead. Together the two show where each request ends up.
 */
#include "lifecycle.h"

#include <gtest/gtest.h>

#include "recording_app_handle.h"

namespace noorvia {
namespace {

TEST(Lifecycle, OnlyTheExactHiddenFlagStartsHidden) {
  // The match is on whole arguments, at whatever position after the program's name: case, a single
  // dash, a trailing space or an added value each break it.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"/usr/bin/noorvia-desktop"}, false},
      {{"/usr/bin/noorvia-desktop", "--hidden"}, true},
      {{"/usr/bin/noorvia-desktop", "--other", "--hidden"}, true},
      {{"/usr/bin/noorvia-desktop", "-hidden"}, false},
      {{"/usr/bin/noorvia-desktop", "--Hidden"}, false},
      {{"/usr/bin/noorvia-desktop", "--hidden "}, false},
      {{"/usr/bin/noorvia-desktop", "--hidden=1"}, false},
  };
  for (const auto& [arguments, hidden] : cases)
    EXPECT_EQ(startsHidden(arguments), hidden) << arguments.back();
}

TEST(Lifecycle, ClosingHidesToTheTrayOrMinimisesWithoutOne) {
  for (const auto& [trayShown, action] : {std::pair{true, "hide"}, std::pair{false, "minimise"}}) {
    testing::RecordingAppHandle app;
    host::WindowEvent close{"main", host::WindowEvent::Kind::CloseRequested};
    hideOnClose(close, app, trayShown);
    // The close is cancelled in both cases; the tray decides just between hiding and minimising.
    EXPECT_TRUE(close.preventDefault);
    EXPECT_EQ(app.calls(), std::vector<std::string>{action});
  }
}

TEST(Lifecycle, TrayMenuEntriesShowStopQuietAndQuit) {
  testing::RecordingAppHandle app;
  AlarmContext alarms;
  auto [sender, receiver] = makeAudioQueue();
  alarms.audioCommands = sender;

  // The last three ids match no entry and must leave no trace in the calls or the queue.
  for (const char* id : {"show", "stop", "quiet", "quit", "Show", "", "separator"})
    trayMenuHandler(id, app, alarms);

  EXPECT_EQ(app.calls(),
            (std::vector<std::string>{"show", "emit quiet-day-requested null", "exit 0"}));
  // The deadline is already now, so an empty queue answers at once instead of blocking the test.
  auto queued = receiver.receiveUntil(std::chrono::steady_clock::now());
  ASSERT_TRUE(queued);
  EXPECT_TRUE(std::holds_alternative<StopCommand>(*queued));
  // Exactly one command was queued: neither quitting nor an unknown id adds another.
  EXPECT_FALSE(receiver.receiveUntil(std::chrono::steady_clock::now()));
}

} // namespace
} // namespace noorvia
