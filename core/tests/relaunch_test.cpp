#include "host/relaunch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool waitFor(const fs::path& p, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(p) && !readFile(p).empty())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The new program must not start while the old one lives (it would meet the old instance and
// hand its start over), and must get the arguments unchanged once the old one is gone.
TEST(Relaunch, StartsAfterTheProcessExitsWithTheSameArguments) {
  fs::path dir = fs::temp_directory_path() / ("relaunch-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path out = dir / "argv";

  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(toChild[1]);
    close(fromChild[0]);
    noorvia::host::LaunchCommand command{"/bin/sh",
                                         {"-c", "printf '%s|' \"$@\" > \"$0\"", out.string(),
                                          "two words", "it's \"q\" $HOME", "--hidden"}};
    char ok = noorvia::host::launchAfterExit(command).has_value() ? 'y' : 'n';
    (void)!write(fromChild[1], &ok, 1);
    char go;
    (void)!read(toChild[0], &go, 1); // live until the test lets go
    _exit(0);
  }
  close(toChild[0]);
  close(fromChild[1]);
  char ok = 0;
  ASSERT_EQ(read(fromChild[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  EXPECT_FALSE(waitFor(out, std::chrono::milliseconds(400)))
      << "started while the old process still ran";

  close(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(waitFor(out, std::chrono::seconds(5)));
  EXPECT_EQ(readFile(out), "two words|it's \"q\" $HOME|--hidden|");
  fs::remove_all(dir);
}

TEST(Relaunch, CurrentCommandNamesThisExecutable) {
  auto command = noorvia::host::currentLaunchCommand();
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(fs::path(command->executable).filename(), "relaunch_test");
  EXPECT_TRUE(fs::path(command->executable).is_absolute());
}

// An update moves the running tree aside; the program must still start again from where it was
// started. A copy of this test program moves its own folder and says what it would relaunch.
TEST(Relaunch, KeepsTheExecutableItStartedFromWhenItsFolderMoves) {
  noorvia::testing::ScratchDir dir;
  const fs::path copy = dir.path() / "tree/relaunch_test";
  fs::create_directories(copy.parent_path());
  fs::copy_file("/proc/self/exe", copy);
  fs::permissions(copy, fs::perms::owner_all);
  const fs::path out = dir.path() / "out";
  const std::string command = copy.string() +
                              " --gtest_also_run_disabled_tests"
                              " --gtest_filter=Relaunch.DISABLED_MovesItsOwnFolder > " +
                              out.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << readFile(out);
  EXPECT_NE(readFile(out).find("relaunches " + copy.string() + "\n"), std::string::npos)
      << readFile(out);
}

TEST(Relaunch, DISABLED_MovesItsOwnFolder) {
  ASSERT_TRUE(noorvia::host::currentLaunchCommand().has_value()); // as the program does at start
  const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
  fs::rename(folder, folder.string() + ".previous");
  auto command = noorvia::host::currentLaunchCommand();
  ASSERT_TRUE(command.has_value());
  std::printf("relaunches %s\n", command->executable.c_str());
}

} // namespace
