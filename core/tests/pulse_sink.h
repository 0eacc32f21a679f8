#pragma once
// A private PulseAudio daemon whose null sink is the default output, started once per test
// program, so that playback runs at real speed on the default device. Tests that play check
// `running` and skip when it could not start.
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
      std::fprintf(stderr, "PulseAudio could not start here: the playback tests are skipped\n");
  }
  void TearDown() override {
    if (running)
      std::system((std::string(NOORVIA_TEST_AUDIO) + " stop").c_str());
  }

private:
  ScratchDir runtime_;
};

} // namespace noorvia::testing
