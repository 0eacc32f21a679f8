/*
 * Fits the wanted window size into the work area, treating width and height separately.
 */
#include "host/window_fit.h"

#include <algorithm>

namespace noorvia::host {
namespace {

int fitSide(int wanted, int minimum, int area, int frame) {
  if (area <= 0)
    return wanted;
  // The minimum wins over the area: wanted 780, minimum 600 and frame 48 give 720 in an area of
  // 768, but 600 in one of 620.
  return std::max(minimum, std::min(wanted, area - frame));
}

} // namespace

WindowSize fitToWorkArea(WindowSize wanted, WindowSize minimum, WindowSize workArea,
                         WindowSize frame) {
  return {.width = fitSide(wanted.width, minimum.width, workArea.width, frame.width),
          .height = fitSide(wanted.height, minimum.height, workArea.height, frame.height)};
}

} // namespace noorvia::host
