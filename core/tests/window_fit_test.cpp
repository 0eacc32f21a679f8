/*
 * Checks how a wanted window size is cut to a screen's work area, one table row per situation,
 * with a minimum that wins over the screen.
 */
#include "host/window_fit.h"

#include <gtest/gtest.h>

namespace noorvia {
namespace {

using host::fitToWorkArea;
using host::WindowSize;

struct FitCase {
  const char* screen;
  WindowSize workArea;
  WindowSize expected;
};

TEST(WindowFit, TheDefaultSizeFitsTheWorkAreaWithItsFrame) {
  constexpr WindowSize wanted{460, 780};
  constexpr WindowSize minimum{380, 600};
  // The frame takes 16 by 48 pixels: 476 - 460 and 828 - 780. So a height of 768 leaves 720 and
  // 736 leaves 688, while a work area of zero leaves the wanted size alone.
  const FitCase cases[] = {
      {"a large screen keeps the asked size", {1920, 1040}, {460, 780}},
      {"exactly room for the frame", {476, 828}, {460, 780}},
      {"1024x768 without a panel", {1024, 768}, {460, 720}},
      {"1366x768 less a 32-pixel panel", {1366, 736}, {460, 688}},
      {"a narrow, short work area stops at the minimum", {300, 500}, {380, 600}},
      {"no work area known", {0, 0}, {460, 780}},
  };
  for (const auto& c : cases) {
    const WindowSize fitted = fitToWorkArea(wanted, minimum, c.workArea);
    EXPECT_EQ(fitted.width, c.expected.width) << c.screen;
    EXPECT_EQ(fitted.height, c.expected.height) << c.screen;
  }
}

} // namespace
} // namespace noorvia
