/*
 * Runs a local HTTPS server as a child process for as long as the object lives. The constructor
 * makes the certificates, starts the Python script and waits until the port appears in its output.
 * After that, data passes through files in one scratch folder: serve() and rules() write below the
 * root the script was given, and requests() and lastUserAgent() read the log its output goes to.
 * The destructor ends the process before the folder goes away.
 */
#pragma once
// The loopback HTTPS verse server (data/verse_server.py) with a CA made for this run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.h"

// POSIX leaves this declaration to the program; the child gets the same environment as the test.
extern char** environ;

namespace noorvia::testing {

class VerseServer {
public:
  VerseServer() {
    const std::string data = NOORVIA_TEST_DATA;
    const std::string tls = (dir_.path() / "tls").string();
    if (std::system(("sh " + data + "/make_test_ca.sh " + tls).c_str()) != 0)
      throw std::runtime_error("openssl could not make the test CA");
    std::filesystem::create_directories(root());
    const std::string script = data + "/verse_server.py", rootArg = root().string(),
                      cert = tls + "/server.crt", key = tls + "/server.key";
    // The array only borrows these pointers, so the strings above must stay alive until the spawn
    // returns.
    std::vector<const char*> argv{"python3",       script.c_str(), "--root",
                                  rootArg.c_str(), "--cert",       cert.c_str(),
                                  "--key",         key.c_str(),    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 becomes the log: first the port, then one line per request.
    posix_spawn_file_actions_addopen(&actions, 1, logPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const int failed = posix_spawnp(&pid_, "python3", &actions, nullptr,
                                    const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
      throw std::runtime_error("python3 could not be started");
    // Waits up to 300 × 50 ms, 15 seconds.
    for (int i = 0; i < 300 && port_.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream log(logPath());
      std::string line;
      // Reaching end of file means the newline is not written yet, so a half-written port such as
      // 45 of 45123 is read again on the next round.
      if (std::getline(log, line) && !log.eof())
        port_ = line;
    }
    if (port_.empty())
      throw std::runtime_error("the verse server did not start");
  }
  ~VerseServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

  std::string base() const { return "https://127.0.0.1:" + port_; }
  std::string caFile() const { return (dir_.path() / "tls/ca.crt").string(); }
  std::filesystem::path root() const { return dir_.path() / "root"; }

  // Puts a recording on the server under /data/<folder>/<name>.
  void serve(const std::string& folder, const std::string& name, const std::string& body) const {
    dir_.write(std::filesystem::path("root/data") / folder / name, body);
  }
  void rules(const std::string& json) const { dir_.write("root/rules.json", json); }

  // The paths requested so far, in order.
  std::vector<std::string> requests() const {
    std::ifstream log(logPath());
    std::vector<std::string> paths;
    std::string line;
    std::getline(log, line); // the port
    while (std::getline(log, line)) {
      std::istringstream words(line);
      std::string method, path;
      words >> method >> path;
      paths.push_back(path);
    }
    return paths;
  }
  // Takes the last word of the last line, so an agent containing spaces would come back cut.
  // Before any request that line is the port.
  std::string lastUserAgent() const {
    std::ifstream log(logPath());
    std::string line, last;
    while (std::getline(log, line))
      last = line;
    return last.substr(last.rfind(' ') + 1);
  }

private:
  std::string logPath() const { return (dir_.path() / "requests.log").string(); }

  ScratchDir dir_;
  pid_t pid_ = -1;
  std::string port_;
};

} // namespace noorvia::testing
