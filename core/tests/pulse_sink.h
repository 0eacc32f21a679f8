#pragma once
// A private PulseAudio daemon whose null sink is the default output, started once per test
// program, so that playback runs at real speed on the default device. Tests that play start
// with NOORVIA_REQUIRE_PULSE(): without the daemon they skip, or fail under CI=true, where
// every playback case has to run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "scratch_dir.h"

namespace noorvia::testing {

class PulseEnvironment : public ::testing::Environment {
public:
  static inline bool running = false;

  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    ::chmod(runtime_.path().c_str(), 0700);
    ::unsetenv("PULSE_SERVER");
    running = std::system((std::string(NOORVIA_TEST_AUDIO) + " sink test_null").c_str()) == 0;
    if (!running)
      std::fprintf(stderr, "PulseAudio could not start here: the playback tests %s\n",
                   onCi() ? "fail (CI=true)" : "are skipped");
  }
  void TearDown() override {
    if (running)
      std::system((std::string(NOORVIA_TEST_AUDIO) + " stop").c_str());
  }

  static bool onCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
  }

private:
  ScratchDir runtime_;
};

} // namespace noorvia::testing

// In a test body or SetUp(): skips the test, or fails it under CI=true, when there is no sink.
#define NOORVIA_REQUIRE_PULSE()                                                                    \
  do {                                                                                             \
    if (!::noorvia::testing::PulseEnvironment::running) {                                          \
      if (::noorvia::testing::PulseEnvironment::onCi())                                            \
        FAIL() << "PulseAudio did not start, and under CI=true the playback cases must run";       \
      GTEST_SKIP() << "no PulseAudio null sink";                                                   \
    }                                                                                              \
  } while (false)
