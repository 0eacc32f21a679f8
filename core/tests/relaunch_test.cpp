#include "host/relaunch.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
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

// Whether a child of `parent` is blocked in read(2) on the pipe it was given as descriptor 3
// (its `read` takes it as standard input), as the relauncher's shell is while it waits for the
// old process to go.
bool childBlockedReadingFd3(pid_t parent) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::ifstream status(entry.path() / "status");
    bool isChild = false;
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("PPid:"))
        isChild = std::stol(line.substr(5)) == parent;
    if (!isChild)
      continue;
    // /proc/<pid>/syscall: the number of the call it is blocked in, then its arguments in hex
    std::ifstream syscall(entry.path() / "syscall");
    long number = -1;
    std::string fd;
    if (!(syscall >> number >> fd) || number != SYS_read)
      continue;
    std::error_code ec;
    const auto pipe = fs::read_symlink(entry.path() / "fd/3", ec);
    const auto read =
        fs::read_symlink(entry.path() / ("fd/" + std::to_string(std::stol(fd, nullptr, 16))), ec);
    if (!ec && pipe == read)
      return true;
  }
  return false;
}

bool waitForBlockedRead(pid_t parent, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (childBlockedReadingFd3(parent))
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

  // Once the relauncher sits in its read of the descriptor that closes with the old process,
  // nothing can have started it early.
  ASSERT_TRUE(waitForBlockedRead(child, std::chrono::seconds(10)))
      << "the relauncher never waited for the old process";
  EXPECT_FALSE(fs::exists(out)) << "started while the old process still ran";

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
  const std::string command =
      "NOORVIA_RELAUNCH_MOVE_OWN_FOLDER=1 " + copy.string() + " > " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << readFile(out);
  EXPECT_NE(readFile(out).find("relaunches " + copy.string() + "\n"), std::string::npos)
      << readFile(out);
}

// What the copy above does in place of running the tests: asks for its launch command as the
// program does at start, moves its own folder, and prints the command it would relaunch.
[[maybe_unused]] const bool movesItsOwnFolder = [] {
  if (!std::getenv("NOORVIA_RELAUNCH_MOVE_OWN_FOLDER"))
    return false;
  if (!noorvia::host::currentLaunchCommand()) {
    std::fprintf(stderr, "no launch command at start\n");
    std::_Exit(1);
  }
  const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
  fs::rename(folder, folder.string() + ".previous");
  auto command = noorvia::host::currentLaunchCommand();
  if (!command) {
    std::fprintf(stderr, "no launch command once the folder moved\n");
    std::_Exit(1);
  }
  std::printf("relaunches %s\n", command->executable.c_str());
  std::fflush(stdout);
  std::_Exit(0);
}();

} // namespace
